/*
 * Moves settings files between the device and the USB key and copies recorded sessions to it. The
 * import works file by file, so one bad file does not stop the others, and it tells the board once
 * at the end. The functions that mount the key themselves also unmount it after a failed copy.
 */
#include "controller/KeyTransfers.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDebug>
#include <QFile>
#include <exception>
#include <string>
#include <vector>

#include "acquisition/DataFileManager.h"
#include "acquisition/I2C.h"
#include "acquisition/SettingsTransfer.h"
#include "acquisition/UsbKeyMount.h"
#include "controller/Cockpit.h"
#include "core/Paths.h"

namespace KeyTransfers {

namespace {

const std::vector<SettingsTransfer::File> kFiles = {
    {"conversionSettings.cfg"}, {"acquisitionSettings.cfg"}, {"opzioniSettings.cfg"}, {"canSettings.cfg"}};

}  // namespace

void esportaSettaggi() {
  qDebug("DEBUG: Esporto settaggi Vosk");
  // Exceptions end here, which lets esportaSettaggiAvvio reach its unmount. The results of mkdir
  // are not looked at, as the folders may already exist.
  try {
    ::mkdir(PATH_USB_SETTINGS.str().c_str(), 0775);
    ::mkdir(PATH_USB_NEW_SETTINGS.str().c_str(), 0775);
    ::sync();
    std::string errore;
    if (!SettingsTransfer::esporta(kFiles, errore)) {
      qDebug("DEBUG: esportazione settaggi non riuscita: %s", errore.c_str());
      return;
    }
    qDebug("DEBUG:  Settaggi Vosk esportati correttamente");
  } catch (const std::exception&) {
  }
}

std::vector<std::string> importaSettaggi(I2C& board) {
  qDebug("DEBUG: Importo settaggi Vandrel");
  std::vector<std::string> nomi;
  // Counted outside the try block, so that the files installed before an exception are still
  // reported, synced and sent to the board.
  int importati = 0;
  try {
    for (const SettingsTransfer::File& file : kFiles) {
      SettingsTransfer::Preparato preparato;
      std::string motivo;
      const SettingsTransfer::Esito esito = SettingsTransfer::prepara(file.nome, preparato, motivo);
      if (esito == SettingsTransfer::Esito::Assente) continue;
      // The installation is tried only on a file that passed the check; either step leaves its
      // reason in motivo for the log. A refused file stays on the key.
      if (esito == SettingsTransfer::Esito::NonValido || !SettingsTransfer::installa(preparato, motivo)) {
        qDebug("DEBUG: settaggi non importati: %s", motivo.c_str());
        continue;
      }
      ++importati;
      nomi.push_back(file.nome);
      // Removed only once the installation has succeeded; before that the key's copy must remain
      // for another attempt.
      QFile::remove(QString::fromStdString(PATH_USB_SETTINGS_DIR + file.nome));
    }
    qDebug("DEBUG:  Settaggi Vandrel importati , file importati=%d", importati);
  } catch (const std::exception&) {
    qDebug("DEBUG:  Eccezione in importa settaggi Vandrel  , file importati=%d", importati);
  }
  ::sync();
  // One resend after the loop serves all the imported files, and none is made when nothing
  // changed.
  if (importati != 0) board.reinviaSettaggi();
  return nomi;
}

void esportaSettaggiAvvio() {
  qDebug("START: controllo presenza chiavetta %d ", Cockpit::msDelGiorno());
  if (!UsbKeyMount::montaChiavetta()) return;
  qDebug("START: chiavetta montata %d", Cockpit::msDelGiorno());
  esportaSettaggi();
  UsbKeyMount::smontaChiavetta();
  qDebug("START: fine gestione settaggi Vosk %d ", Cockpit::msDelGiorno());
}

void scaricaUltimeSessioni(DataFileManager& dati) {
  qDebug("Cockpit: Scarico ultime sessioni su chiavetta");
  // The index was read at start-up: the sessions of this run are not in it.
  dati.carica();
  // Without a key the index has still been refreshed by the call above.
  if (!UsbKeyMount::montaChiavetta()) return;
  qDebug("Cockpit: Download sessioni: chiavetta montata ms=%d", Cockpit::msDelGiorno());
  ::mkdir(PATH_USB_DATI.str().c_str(), 0775);
  std::string errore;
  if (!dati.scaricaUltimeSessioni(errore))
    qDebug("Cockpit: download sessioni non riuscito: %s", errore.c_str());
  UsbKeyMount::smontaChiavetta();
  qDebug("Cockpit: Fine scarico sessioni: ms=%d", Cockpit::msDelGiorno());
}

}  // namespace KeyTransfers
