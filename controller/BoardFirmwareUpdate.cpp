/*
 * Takes one firmware upload from the HEX file on the key to the closing line on the cable. The
 * checks come before any state changes; then the modes are switched and the upload starts. From
 * there the signals of upload_ drive it: a request sends the next item, and success and failure
 * both end in fine, which undoes the switches.
 */
#include "controller/BoardFirmwareUpdate.h"

#include <QDebug>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/HexFile.h"
#include "acquisition/I2C.h"
#include "core/Paths.h"

BoardFirmwareUpdate::BoardFirmwareUpdate(I2C* board, Azioni azioni)
    : board_(board), azioni_(std::move(azioni)) {
  connect(&upload_, &FirmwareUpload::richiesta, this, &BoardFirmwareUpdate::avanzaRiga);
  connect(&upload_, &FirmwareUpload::progresso, this, &BoardFirmwareUpdate::progresso);
  connect(&upload_, &FirmwareUpload::concluso, this, [this] { fine("$UpdateConcluso\n"); });
  connect(&upload_, &FirmwareUpload::fallito, this, [this] { fine("$ErroreUpdateFirmware\n"); });
}

bool BoardFirmwareUpdate::aggiornaFirmwareScheda(bool serialeAperta, int fd) {
  qDebug("DEBUG: controllo aggiornamento firmware");
  // A second command during an upload stops here, before setRighe could replace the rows in use.
  if (upload_.isInCorso()) return false;
  std::vector<std::string> righe;
  std::string motivo;
  const HexFile::Esito esito = HexFile::leggi(PATH_USB_FIRMWARE.str(), righe, motivo);
  if (esito == HexFile::Esito::NonApribile) return false;
  if (esito == HexFile::Esito::NonValido) {
    // A damaged image never reaches the bootloader.
    qDebug("DEBUG: file aggiornamento non valido: %s", motivo.c_str());
    return false;
  }
  if (!serialeAperta) {
    qDebug("DEBUG: seriale 2 chiusa, aggiornamento non avviato");
    return false;
  }
  azioni_.setModalitaFirmware(true);
  qDebug("DEBUG: file aggiornamento presente");
  azioni_.setTastiVeloci(true);
  board_->setDisabilitato(true);
  board_->azzeraRapportiCambio();
  // Starting from 0 percent and the present time holds back a line for 0 percent until more than
  // 500 ms have passed.
  ultimaPercentuale_ = 0;
  ultimoProgressoMs_ = azioni_.trascorsoMs();
  upload_.setRighe(std::move(righe));
  upload_.avvia(fd);
  avanzaRiga();
  return true;
}

void BoardFirmwareUpdate::avanzaRiga() { upload_.avanzaRiga(); }

void BoardFirmwareUpdate::progresso(int inviati, int totale) {
  // The cast truncates: 299 of 300 gives 99. An empty total gives 0 instead of a division by zero.
  const int percentuale = totale == 0 ? 0 : static_cast<int>(static_cast<float>(inviati) / totale * 100.0f);
  const std::int64_t ora = azioni_.trascorsoMs();
  // With 42 percent sent at 1000 ms, another 42 is dropped up to 1500 and sent from 1501; a 43
  // goes out at once.
  if (percentuale == ultimaPercentuale_ && ora - ultimoProgressoMs_ <= kIntervalloProgressoMs) return;
  ultimoProgressoMs_ = ora;
  ultimaPercentuale_ = percentuale;
  azioni_.scriviCavo(QString::asprintf("$Perc,%d,\n", percentuale));
}

void BoardFirmwareUpdate::fine(const char* rigaCavo) {
  board_->setDisabilitato(false);
  azioni_.setModalitaFirmware(false);
  azioni_.setTastiVeloci(false);
  azioni_.scriviCavo(QString::fromLatin1(rigaCavo));
  azioni_.smontaChiavetta();
}
