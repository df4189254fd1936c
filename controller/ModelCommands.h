#pragma once

#include <array>
#include <cstdint>

class GuiController;
class I2C;
class RaceWidgetQuor;
class SensorDataPacket;
class SerialLine2;

// The mode commands of the motorcycles whose rider changes ECU settings
// from the handlebar: the key bits that reach the dashboard inside the
// packet step the mode tables of the vehicle settings, the race screen
// shows the result and the new parameter sentence goes to the ECU on
// serial line 2 (the Aprilia RSV4 2021 and RS660); the Ducati V4 and the MV
// Agusta F3 report their state and get their sentences on every packet.
// Also the model sentence and the RSV4 page's key sentences. A key acts on
// its rising edge. Sentences are lost while the line is closed or muted;
// the tables are stepped all the same. GUI thread only.
class ModelCommands {
 public:
  ModelCommands(RaceWidgetQuor& schermo, I2C& i2c, SerialLine2& seriale2, GuiController& gui);

  // Per packet, as the model dispatch calls them.
  void gestisciComandiAprilia(const SensorDataPacket& p);
  void gestisciComandiV4(const SensorDataPacket& p);
  void gestisciComandiMv(const SensorDataPacket& p);

  // The model's sentence, when serial line 2 opens, after the start-up and
  // a stand-by, and after a model page changed a setting.
  static void inviaFraseMoto(SerialLine2& seriale2, const I2C& i2c);
  // The seven keys of the RSV4 page.
  void inviaRsvUp();
  void inviaRsvPit();
  void inviaRsvAbs();
  void inviaRsvQs();
  void inviaRsvSpeed();
  void inviaRsvOut();
  void inviaRsvDn();

  // The Ducati V4 settings of the current riding mode into the vehicle
  // settings, saved; the race screen asks for it from its keys.
  void salvaParametriMoto();

  // The V4 word (sample 5 word 19), for the V4 page.
  int getValoreV4() const { return valoreV4_; }
  // The V4 values of the last report: riding mode, ABS, EBC, DTC, DQS, DWC, DSC.
  const std::array<int, 7>& valoriV4() const { return valoriV4_; }
  // The MV Agusta diagnosis words (word 20 of samples 1 to 8).
  const std::array<std::uint32_t, 8>& getErroriMv() const { return erroriMv_; }
  int getValoreSospV4() const { return valoreSospV4_; }
  void setValoreSospV4(int valore) { valoreSospV4_ = valore; }

 private:
  enum V4 { kModo, kAbs, kEbc, kDtc, kDqs, kDwc, kDsc };

  RaceWidgetQuor& schermo_;
  I2C& i2c_;
  SerialLine2& seriale2_;
  GuiController& gui_;

  bool latchAprilia_ = false;
  int valoreV4_ = 0;
  std::array<int, 7> valoriV4_{1, 1, 1, 1, 1, 1, 1};
  std::array<std::uint32_t, 8> erroriMv_{};
  std::uint32_t dtcMv_ = 0;
  int valoreSospV4_ = 0;
};
