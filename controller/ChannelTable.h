#pragma once

#include <QString>
#include <array>
#include <cstdint>

class SensorDataPacket;

// The controller's channel table, filled once per packet by the CAN merge:
// the raw values of the 32 logical channels, the 128 user CAN channels, the
// 10 model values taken from the packet words and the two signal-strength
// words. Everything that shows, compares, logs or sends a measured value
// reads it here in engineering units; the conversions are the vehicle
// configuration's. The gear read everywhere and the live-data sentences for
// the PC application are built here too. GUI thread only.
class ChannelTable {
 public:
  static constexpr int kCanaliCan = 128;
  static constexpr int kCanaliGrezzi = 32;
  static constexpr int kValoriDerivati = 10;
  // Raw channels by meaning.
  static constexpr int kGiri = 8;
  static constexpr int kVelocita2 = 9;
  static constexpr int kVelocita1 = 10;
  static constexpr int kAcqua = 11;
  static constexpr int kOlio = 12;
  static constexpr int kBenzina = 13;
  static constexpr int kBatteria = 14;
  static constexpr int kMarcia = 19;

  // Engineering value of logical channel 0..23; 0 for any other.
  float valoreCanale(unsigned canale) const;
  // Engineering value of user CAN channel 0..127 by its source; 0 above 127.
  float valoreCanaleCan(unsigned indice) const;
  // Raw channel 0..31 unconverted; 0 for any other.
  int valoreIntero(unsigned canale) const;
  // The signal-strength word of sample 6 (true) or 7 (false).
  int rssi(bool primo) const { return primo ? rssi_[0] : rssi_[1]; }
  void setRssi(int primo, int secondo) { rssi_ = {primo, secondo}; }
  // Every value back to 0.
  void azzera();
  // The ten model values of the packet words.
  void leggiValoriCan(const SensorDataPacket& packet);

  // The gear from the source the CAN settings give channel 7: 0 neutral,
  // -1 when no source exists.
  int marcia() const;
  // Gear 0..6 from the gear sensor's raw reading: the calibrated voltage nearest to it.
  static int marciaDaTensione(int raw);

  // Live-data sentences, each one line ending ",\n".
  QString fraseOnlineRaw() const;
  // Page 0..6 of 20 CAN values; a single space for any other page.
  QString fraseOnlineCan(int pagina) const;
  QString fraseRssi() const;
  QString fraseOnlineMulti() const;
  QString fraseOnlineAnalogici() const;
  QString fraseOnlineDigitali() const;
  QString fraseOnlineTpms() const;

  std::array<std::int32_t, kCanaliGrezzi> grezzi{};
  std::array<std::int32_t, kCanaliCan> can{};
  std::array<std::int32_t, kValoriDerivati> derivati{};

 private:
  // A gear code of the model's preset decoding of channel 7 as a gear.
  static int marciaDaPreset(int g);
  // The gear of "$ON_MULTI": 0 where the gear has no source.
  float marciaOnline() const;

  std::array<int, 2> rssi_{};
};
