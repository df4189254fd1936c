#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "can/CanFrame.h"
#include "can/ConfigurazioneCan.h"
#include "can/DatiTempoT.h"

// The decoding half of the CAN manager: identifier lists, decoders, latest
// channel values and the time-stamped groups of one collection period.
// No Qt type: frames come in as plain records.
class DecodificatoreCan {
 public:
  static constexpr int kIdentificatori = 4096;
  // Index 1..135 the channels, 136 + i MD entry i; 0 unused.
  static constexpr int kValori = 151;
  static constexpr int kIndiceMd = 136;

  DecodificatoreCan();
  ~DecodificatoreCan();
  DecodificatoreCan(const DecodificatoreCan&) = delete;
  DecodificatoreCan& operator=(const DecodificatoreCan&) = delete;

  void costruisciElenchi(const ConfigurazioneCan& configurazione);
  bool getListaPiena() const { return listaPiena_; }

  void setModalitaBuffer(bool attiva) { modalitaBuffer_ = attiva; }
  bool getModalitaBuffer() const { return modalitaBuffer_; }

  // The frames of one read of a bus (1 can0, 2 can1), in reading order. In
  // buffered mode can0's bursts are re-timed before they are decoded.
  void elaboraLettura(std::vector<CanFrame>& frames, int bus);
  void elaboraFrame(const CanFrame& frame, int bus);

  // The period's records, sorted by time; the caller owns the vector and its
  // records, and the manager starts a new one at once.
  std::vector<DatiTempoT*>* prendiElencoPacchetti();
  // Clears the latest values for the next period.
  void chiudiElencoPacchetto();

  int getValoreCanale(int indice) const;
  int getValoreCanaleMD(int indice) const;
  bool getCanAttivo() const { return canAttivo_; }
  int getRpmCan() const { return rpmCan_; }
  int getMarciaCan() const { return marciaCan_; }

 private:
  struct Voce {
    VoceElenco::Tipo tipo;
    int indice;
    CampoMd campo;
  };

  void ritempo(std::vector<CanFrame>& frames);
  // Ends the burst of the frames at posizioni_[primo..fine) whose last time
  // is `corrente`; `ultimo` is the identifier's end of its previous burst.
  void chiudiRaffica(std::vector<CanFrame>& frames, std::size_t primo, std::size_t fine,
                     std::int64_t corrente, std::int64_t& ultimo) const;
  void memorizza(int indice, int valore, std::int64_t tempoMs);

  // Every list of one identifier lies in one run of `voci_`: user entries,
  // then preset entries, then MD entries, each in ascending channel order.
  std::vector<Voce> voci_;
  std::array<std::uint32_t, kIdentificatori + 1> inizio_{};
  bool listaPiena_ = false;
  int tipoMoto_ = 0;

  std::array<int, kValori> valori_;
  int rpmCan_ = -1;
  int marciaCan_ = -1;
  bool canAttivo_ = false;
  float filtroVelocita_ = 0.0f;

  std::vector<DatiTempoT*>* elencoPacchetti_;
  DatiTempoT* pacchettoCorrente_ = nullptr;
  std::int64_t tempoCorrente_ = 0;

  bool modalitaBuffer_ = false;
  // Buffered mode: end of the last completed burst of each identifier (µs),
  // and the decodable frames of one read, by identifier.
  std::array<std::int64_t, kIdentificatori> ultimoTempoId_{};
  std::vector<std::uint32_t> posizioni_;
};
