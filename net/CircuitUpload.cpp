/*
 * Collects uploaded circuits and releases them only as a complete, valid set; inizio, aggiungi and
 * fine share the buffer and its count.
 */
#include "net/CircuitUpload.h"

#include <set>

#include "gps/CircuitsFile.h"
#include "net/ProtocolFields.h"

void CircuitUpload::inizio() {
  circuiti_.clear();
  ricevuti_ = 0;
}

void CircuitUpload::aggiungi(const std::string& record) {
  ++ricevuti_;
  // Tested before adding, so 21 can be kept: after 25 records circuiti_ holds 21 and ricevuti_ is
  // 25.
  if (circuiti_.size() > kCircuiti) return;
  Track circuito;
  circuito.fromRecord(record);
  circuiti_.push_back(circuito);
}

std::optional<std::vector<Track>> CircuitUpload::fine(std::string& motivo) {
  motivo.clear();
  if (ricevuti_ != kCircuiti) {
    motivo = std::to_string(ricevuti_) + " circuiti invece di 20";
  } else {
    std::set<std::string> nomi;
    for (const Track& t : circuiti_) {
      // A name the circuits file cannot hold would leave the library short of the upload.
      if (!ProtocolFields::nomeSicuro(t.getName()) || !fitsCircuitsFile(t.getName()))
        motivo = "nome non valido: " + t.getName();
      else if (!nomi.insert(t.getName()).second)
        motivo = "nome ripetuto: " + t.getName();
      if (!motivo.empty()) break;
    }
  }
  if (motivo.empty()) return circuiti_;
  // After a refusal, a repeated end line finds 0 records and is refused too.
  inizio();
  return std::nullopt;
}
