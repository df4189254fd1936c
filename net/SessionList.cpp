/*
 * Turns the data-file index into list lines for a PC and keeps its own copy, from which a number
 * sent back later is resolved.
 */
#include "net/SessionList.h"

#include "acquisition/DataFileManager.h"

std::vector<QByteArray> SessionList::invia(DataFileManager& dati) {
  dati.carica();
  // Taken after the rescan, so place n here is line n of the list sent.
  sessioni_ = dati.eventi();
  std::vector<QByteArray> righe;
  righe.reserve(sessioni_.size());
  for (const EventEntry& e : sessioni_) {
    QByteArray riga = QByteArray::fromStdString(e.circuit) + ',';
    riga += QByteArray::fromStdString(e.date.toString(6)) + ',';
    riga += QByteArray::number(e.sizeKb) + ',';
    riga += QByteArray::fromStdString(DataFileManager::nomeDestinazione(e)) + ',';
    riga += QByteArray::fromStdString(e.startTime.toString(0)) + ',';
    riga += QByteArray::number(e.session) + ",\n";
    righe.push_back(riga);
  }
  return righe;
}

std::optional<EventEntry> SessionList::sessione(std::optional<int> n) const {
  // Places count from 0: with 3 sessions listed, 2 is the last.
  if (!n || *n < 0 || static_cast<std::size_t>(*n) >= sessioni_.size()) return std::nullopt;
  return sessioni_[static_cast<std::size_t>(*n)];
}
