#pragma once

#include <array>
#include <cstdint>
#include <vector>

class DatiTempoT;
class ImpostazioniRegistrazione;
class SensorDataPacket;

// The value of every logged channel, brought up to date for each
// millisecond of a packet from the board's 10-ms samples and the CAN records
// of that millisecond: what the sample lines of that millisecond carry. A
// value that has no fresh sample keeps the last one.
class TabellaValoriCanali {
 public:
  static constexpr int NUMERO_VALORI = 158;
  // Entries: the 128 CAN channels, analog inputs 1..12, the three periods,
  // the ten multi values, the heart rate and the four tyre values.
  static constexpr int CAN = 0;
  static constexpr int ANALOGICI = 128;
  static constexpr int RPM = 140;
  static constexpr int VEL1 = 141;
  static constexpr int VEL2 = 142;
  static constexpr int MULTI = 143;
  static constexpr int CUORE = 153;
  static constexpr int PNEUMATICI = 154;

  // The entry holding file id 1..193, or -1 for an id no line carries.
  static int indiceDaId(int id);

  // The settings the updates read; kept by reference, set before any update.
  void setImpostazioni(const ImpostazioniRegistrazione& impostazioni) { impostazioni_ = &impostazioni; }

  // Zero everywhere, the periods as no pulse.
  void azzera();
  // The controller's 32 channel values and 128 CAN values; entries of
  // shorter vectors stay as they were.
  void impostaValoriIniziali(const std::vector<int>& valori, const std::vector<int>& valoriCan);
  // Millisecond m of the packet with one CAN record of it, or none.
  void aggiornaValoriCorrenti(const SensorDataPacket& pacchetto, const DatiTempoT* record, std::uint32_t m,
                              int battito);

  // Board word of `tipo` (0..11 analog inputs, 12 engine, 13 and 14 the wheels)
  // of the sample that covers millisecond m; -1 before the packet's 100 ms.
  static std::int32_t valoreAnalogico(const SensorDataPacket& pacchetto, int tipo, std::uint32_t m);
  // Tyre value 0..3: word 13 of samples 0, 1, 3 and 4.
  static std::int32_t valorePneumatico(const SensorDataPacket& pacchetto, int n);
  // Multi value 0..9 by the model's rules; -1 when its source has no value.
  std::int32_t valoreCanaleSpeciale(const SensorDataPacket& pacchetto, const DatiTempoT& record, int n) const;
  // Gear 0 (neutral) to 6 of a voltage reading, by the nearest threshold.
  std::int32_t marciaDaTensione(std::int32_t raw) const;

  const std::int32_t* valori() const { return valori_.data(); }
  std::int32_t valore(int indice) const { return valori_.at(indice); }

 private:
  std::int32_t acqua(const SensorDataPacket& pacchetto, const DatiTempoT& record) const;
  std::int32_t olio(const SensorDataPacket& pacchetto, const DatiTempoT& record) const;
  std::int32_t marcia(const SensorDataPacket& pacchetto, const DatiTempoT& record) const;

  const ImpostazioniRegistrazione* impostazioni_ = nullptr;
  std::array<std::int32_t, NUMERO_VALORI> valori_{};
};
