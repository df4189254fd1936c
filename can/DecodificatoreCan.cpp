#include "can/DecodificatoreCan.h"

#include <algorithm>
#include <memory>

DecodificatoreCan::DecodificatoreCan() : elencoPacchetti_(new std::vector<DatiTempoT*>) { valori_.fill(-1); }

DecodificatoreCan::~DecodificatoreCan() {
  for (DatiTempoT* dati : *elencoPacchetti_) delete dati;
  delete elencoPacchetti_;
}

void DecodificatoreCan::costruisciElenchi(const ConfigurazioneCan& configurazione) {
  tipoMoto_ = configurazione.tipoMoto;
  std::vector<const VoceElenco*> ordinate;
  for (const VoceElenco& voce : configurazione.voci) {
    const bool indiceValido = voce.tipo == VoceElenco::Tipo::Md
                                  ? voce.indice >= 0 && voce.indice < kValori - kIndiceMd
                                  : voce.indice >= 1 && voce.indice < kIndiceMd;
    if (indiceValido && voce.identificatore >= 0 && voce.identificatore < kIdentificatori)
      ordinate.push_back(&voce);
  }
  // Stable: within one identifier and list the channels stay in the given order.
  std::stable_sort(ordinate.begin(), ordinate.end(), [](const VoceElenco* a, const VoceElenco* b) {
    if (a->identificatore != b->identificatore) return a->identificatore < b->identificatore;
    return static_cast<int>(a->tipo) < static_cast<int>(b->tipo);
  });
  voci_.clear();
  voci_.reserve(ordinate.size());
  inizio_.fill(0);
  for (const VoceElenco* voce : ordinate) {
    voci_.push_back({voce->tipo, voce->indice, voce->campo});
    ++inizio_[voce->identificatore + 1];
  }
  for (int id = 0; id < kIdentificatori; ++id) inizio_[id + 1] += inizio_[id];
  listaPiena_ = !voci_.empty();
}

void DecodificatoreCan::elaboraLettura(std::vector<CanFrame>& frames, int bus) {
  if (modalitaBuffer_ && bus == 1) ritempo(frames);
  for (const CanFrame& frame : frames) elaboraFrame(frame, bus);
}

void DecodificatoreCan::ritempo(std::vector<CanFrame>& frames) {
  // A burst of frames of one identifier read together is spread over the time
  // since that identifier's previous burst. Identifiers do not affect each
  // other: each one's frames are taken in reading order.
  posizioni_.clear();
  for (std::uint32_t p = 0; p < frames.size(); ++p)
    if (frames[p].decodificabile()) posizioni_.push_back(p);
  std::stable_sort(posizioni_.begin(), posizioni_.end(), [&frames](std::uint32_t a, std::uint32_t b) {
    return frames[a].identificatore < frames[b].identificatore;
  });
  for (std::size_t inizio = 0; inizio < posizioni_.size();) {
    const std::uint32_t id = frames[posizioni_[inizio]].identificatore;
    std::size_t fine = inizio;
    while (fine < posizioni_.size() && frames[posizioni_[fine]].identificatore == id) ++fine;
    std::size_t primoRaffica = inizio;
    std::int64_t tempoRaffica = frames[posizioni_[inizio]].tempoUs;
    for (std::size_t i = inizio + 1; i < fine; ++i) {
      const CanFrame& frame = frames[posizioni_[i]];
      if (frame.tempoMs() != tempoRaffica / 1000) {
        chiudiRaffica(frames, primoRaffica, i, tempoRaffica, ultimoTempoId_[id]);
        primoRaffica = i;
      }
      tempoRaffica = frame.tempoUs;
    }
    // The last burst may go on in the next read: it keeps its times.
    inizio = fine;
  }
}

void DecodificatoreCan::chiudiRaffica(std::vector<CanFrame>& frames, std::size_t primo, std::size_t fine,
                                      std::int64_t corrente, std::int64_t& ultimo) const {
  const std::size_t k = fine - primo;
  if (k >= 2) {
    const std::int64_t precedente = ultimo;
    // A clock set back, or a time far from the previous one, leaves the frames
    // their times. Compared first, so that the difference of two times from
    // anywhere in the range is taken only when it cannot overflow.
    if (corrente >= precedente &&
        static_cast<std::uint64_t>(corrente) - static_cast<std::uint64_t>(precedente) <= 999999u) {
      const std::int64_t intervallo = corrente - precedente;
      const std::int64_t passo = intervallo / static_cast<std::int64_t>(k);
      for (std::size_t i = 0; i < k; ++i)
        frames[posizioni_[primo + i]].tempoUs = precedente + static_cast<std::int64_t>(i + 1) * passo;
    }
  }
  ultimo = corrente;
}

void DecodificatoreCan::elaboraFrame(const CanFrame& frame, int bus) {
  if (!frame.decodificabile()) return;
  const std::uint32_t fine = inizio_[frame.identificatore + 1];
  for (std::uint32_t i = inizio_[frame.identificatore]; i < fine; ++i) {
    const Voce& voce = voci_[i];
    switch (voce.tipo) {
      case VoceElenco::Tipo::Utente:
        if (const std::optional<int> v = decodificaCampo(frame, voce.campo.campo, bus)) {
          canAttivo_ = true;
          memorizza(voce.indice, *v, frame.tempoMs());
        }
        break;
      case VoceElenco::Tipo::Preset:
        if (const std::optional<int> r = decodificaCampo(frame, voce.campo.campo, bus)) {
          canAttivo_ = true;
          memorizza(voce.indice, elaboraValoreModello(*r, voce.indice, tipoMoto_, filtroVelocita_),
                    frame.tempoMs());
        }
        break;
      case VoceElenco::Tipo::Md:
        if (const std::optional<int> r = decodificaMd(frame, voce.campo)) {
          canAttivo_ = true;
          // MD entries replace analog inputs of can0 only.
          if (bus == 1)
            memorizza(kIndiceMd + voce.indice, elaboraValoreMD(*r, voce.indice, tipoMoto_), frame.tempoMs());
        }
        break;
    }
  }
}

void DecodificatoreCan::memorizza(int indice, int valore, std::int64_t tempoMs) {
  valori_[indice] = valore;
  if (indice == 1) rpmCan_ = valore;
  if (indice == 7) marciaCan_ = valore;
  if (pacchettoCorrente_ == nullptr || tempoCorrente_ != tempoMs) {
    auto nuovo = std::make_unique<DatiTempoT>(tempoMs);
    elencoPacchetti_->push_back(nuovo.get());
    pacchettoCorrente_ = nuovo.release();
  }
  pacchettoCorrente_->inserisci(indice, valore);
  tempoCorrente_ = tempoMs;
}

std::vector<DatiTempoT*>* DecodificatoreCan::prendiElencoPacchetti() {
  std::vector<DatiTempoT*>* elenco = elencoPacchetti_;
  if (!elenco->empty()) {
    // Keyed by the distance from the first record, so that the order holds
    // across the wrap of the 32-bit clock.
    const std::uint32_t riferimento = elenco->front()->getTempo();
    std::stable_sort(elenco->begin(), elenco->end(), [riferimento](const DatiTempoT* a, const DatiTempoT* b) {
      return DatiTempoT::differenza(a->getTempo(), riferimento) <
             DatiTempoT::differenza(b->getTempo(), riferimento);
    });
  }
  elencoPacchetti_ = new std::vector<DatiTempoT*>;
  pacchettoCorrente_ = nullptr;
  return elenco;
}

void DecodificatoreCan::chiudiElencoPacchetto() {
  pacchettoCorrente_ = nullptr;
  valori_.fill(-1);
  rpmCan_ = -1;
  marciaCan_ = -1;
  canAttivo_ = false;
}

int DecodificatoreCan::getValoreCanale(int indice) const {
  return indice >= 1 && indice < kIndiceMd ? valori_[indice] : -1;
}

int DecodificatoreCan::getValoreCanaleMD(int indice) const {
  return indice >= 0 && indice < kValori - kIndiceMd ? valori_[kIndiceMd + indice] : -1;
}
