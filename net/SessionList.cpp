#include "net/SessionList.h"

#include "acquisition/DataFileManager.h"
#include "core/Paths.h"

namespace SessionList {

std::vector<QByteArray> righe(DataFileManager& dati) {
  dati.carica();
  std::vector<QByteArray> righe;
  for (const EventEntry& e : dati.eventi()) {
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

bool valido(const DataFileManager* dati, std::optional<int> n) {
  return dati != nullptr && n && *n >= 0 && static_cast<std::size_t>(*n) < dati->eventi().size();
}

std::vector<std::string> parti(const DataFileManager& dati, int n) {
  std::vector<std::string> percorsi;
  for (const FileEntry& parte : dati.partiEvento(static_cast<std::size_t>(n)))
    percorsi.push_back(PATH_DATI_DIR + DataFileManager::nomeFile(parte));
  return percorsi;
}

}  // namespace SessionList
