#pragma once

#include <QString>
#include <array>
#include <cstdint>

class I2C;
class RaceWidgetQuor;
class SensorDataPacket;
class SensorSample;

// The ECU values that the board passes inside the sensor packet for the
// Ducati, BMW, MV Agusta (F3 Mectronik) and Aprilia RSV4 models: riding
// modes, maps, levels, launch, calibration, diagnosis words and texts,
// decoded per model and forwarded to the race screen (which decides how to
// show them), to the board and to the vehicle settings. A value forwarded
// only when it changed is compared with the last one this part forwarded.
// Vehicle settings written here are not saved. GUI thread only.
class ModelValues {
 public:
  ModelValues(RaceWidgetQuor& schermo, I2C& i2c);

  // Per packet, as the model dispatch calls them.
  // BMW launch state (2 bits) or, while the ECU reports one, the work-mode
  // level; the 2019-and-later models use it as well.
  void inoltraLanchBmw(const SensorSample& s7);
  void inoltraLanchLivelloBmw(const SensorSample& s7);
  // MK7: the level limited to 0..3, every packet.
  void inoltraLivelloBmw(const SensorSample& s3);
  void gestisciSospensioniAttive(const SensorSample& s8);
  void inoltraMappa(const SensorDataPacket& p);
  void inoltraMappa2(const SensorDataPacket& p);
  void inoltraMappa3(const SensorDataPacket& p);
  void inoltraParametriF3Mek(const SensorDataPacket& p);
  // False before the board has its settings: nothing decoded then.
  bool inoltraParametriPanigale(const SensorDataPacket& p);
  void inoltraParametriAprilia(const SensorDataPacket& p);
  void inoltraDtcDqs(const SensorSample& s2);
  void inoltraDda(const SensorSample& s3);
  void inoltraDatiDucati(const SensorDataPacket& p);

  // The Panigale ride-mode group of the settings to the board (A: the
  // Panigale box, B: the V4 box).
  void inviaModoPanigaleA();
  void inviaModoPanigaleB();
  void azzeraSospensioniHp4();
  bool getFlagHp4() const { return flagHp4_; }
  // The work-mode level the BMW ECU reported last (-7..7), for the
  // corner-by-corner setting.
  int getLivelloBmw() const { return livelloBmw_; }
  // The rider starts an ECU calibration from the menu; it ends when the ECU
  // reports it.
  void attivaCalibrazioneAprilia();
  // Stand-by and shutdown forget a calibration still running; the race
  // screen's indication goes with it, or it would outlive the stand-by.
  void azzeraCalibrazioneAprilia();

  // For the vehicle pages.
  std::array<std::uint32_t, 8> getErroriDucati() const { return erroriDucati_; }
  // The 15 ECU characters and one space; "Diagnosi Ducati " until the ECU
  // has sent them.
  QString getTestoDucati() const { return testoDucati_; }
  // Word 19 of samples 4 to 8, word 20 of samples 1 to 8, sample 3 word 19
  // shifted right by one, bit 7 of sample 2 word 18.
  std::array<std::uint32_t, 15> getRecordPanigale() const { return recordPanigale_; }

 private:
  // The launch state 4 and a work-mode level read from four bits.
  void livelloAlto(std::uint32_t quattroBit);

  RaceWidgetQuor& schermo_;
  I2C& i2c_;

  int statoLanchBmw_ = 4;
  int livelloBmw_ = 0;
  int sospensioniAttive_ = -1;
  bool flagHp4_ = false;
  bool calibrazioneAprilia_ = false;
  std::uint32_t ultimaMappa_[2] = {1, 1};
  std::uint32_t ultimoDda_ = 0;
  std::array<std::uint32_t, 15> recordPanigale_{};
  std::array<std::uint32_t, 8> erroriDucati_{};
  std::array<char, 15> caratteriDucati_;
  QString testoDucati_;
};
