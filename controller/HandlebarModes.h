#pragma once

#include <array>

class GuiController;
class I2C;
class RaceWidgetQuor;
class SensorDataPacket;
class SerialLine2;

// The mode commands of the Yamaha R1 and the Honda CBR models, whose rider
// changes the ECU's settings from the handlebar: keys that reach the
// dashboard inside the packet choose an item and step it in the mode tables
// of the vehicle settings; the race screen shows the result and the model's
// parameter sentence goes to the ECU on serial line 2. Also the CBR 2020
// HRC and R6 values, which carry the selected item the same way. A key
// acts on its rising edge; the tables are stepped even while the line is
// closed or muted, and the sentence is then lost. GUI thread only.
class HandlebarModes {
 public:
  // The selected item that means none: the Yamaha models start with it.
  static constexpr int kNessunItem = 6;

  HandlebarModes(RaceWidgetQuor& schermo, I2C& i2c, SerialLine2& seriale2, GuiController& gui);

  // Every packet, before the model's rows: a change to a Yamaha model
  // forgets the selected item.
  void modelloCorrente(unsigned modello);

  // Per packet, as the model dispatch calls them.
  void gestisciComandiYamaha(const SensorDataPacket& p);
  void gestisciComandiCbr(const SensorDataPacket& p);
  void gestisciComandiCbr2020(const SensorDataPacket& p);
  void inoltraParametriCbr2020(const SensorDataPacket& p);
  void inoltraParametriYamaha(const SensorDataPacket& p);

  int itemSelezionato() const { return item_; }

 private:
  bool suSchermoGara() const;

  RaceWidgetQuor& schermo_;
  I2C& i2c_;
  SerialLine2& seriale2_;
  GuiController& gui_;

  unsigned ultimoModello_ = 0;
  int item_ = 0;
  // Yamaha: next item, previous item, up, down. Honda: next item, up, down.
  std::array<bool, 4> latchYamaha_{};
  std::array<bool, 3> latchCbr_{};
};
