/*
 * Copies update files from the key to the device and reports a failure as a short reason.
 * preparaAggiornamento runs copiaFile for the program and then for the translation; only the
 * program's outcome and reason reach the caller, while a translation failure goes just to the
 * debug log.
 */
#include "acquisition/SoftwareStaging.h"

#include <sys/stat.h>
#include <QDebug>

#include "acquisition/UsbKeyMount.h"
#include "core/Paths.h"
#include "platform/AtomicFile.h"

namespace SoftwareStaging {

bool copiaFile(const char* SRC, const char* DEST, std::string& motivo) {
  struct stat sorgente {};
  // stat follows symbolic links, so a link to a regular file is accepted, while a folder or a
  // device node is refused.
  if (::stat(SRC, &sorgente) != 0 || !S_ISREG(sorgente.st_mode)) {
    motivo = "file non accessibile";
    return false;
  }
  if (sorgente.st_size == 0) {
    motivo = "file vuoto";
    return false;
  }
  int errore = 0;
  if (!copyFileAtomically(SRC, DEST, errore)) {
    motivo = UsbKeyMount::motivoErrore(errore);
    return false;
  }
  struct stat copia {};
  if (::stat(DEST, &copia) != 0 || copia.st_size != sorgente.st_size) {
    motivo = "copia incompleta";
    return false;
  }
  return true;
}

bool preparaAggiornamento(std::string& motivo) {
  const std::string programma = PATH_USB_PROGRAM.str();
  const std::string nuovo = PATH_PROGRAM_NEW.str();
  const bool staged = copiaFile(programma.c_str(), nuovo.c_str(), motivo);
  if (!staged) qDebug("Aggiornamento software non riuscito: %s", motivo.c_str());
  const std::string traduzione = PATH_USB_TRANSLATION.str();
  struct stat info {};
  if (::stat(traduzione.c_str(), &info) == 0) {
    // A separate reason keeps a translation failure from overwriting the program's motivo.
    std::string motivoTraduzione;
    const std::string destinazione = PATH_TRANSLATION.str();
    if (!copiaFile(traduzione.c_str(), destinazione.c_str(), motivoTraduzione))
      qDebug("Traduzione non copiata: %s", motivoTraduzione.c_str());
  }
  return staged;
}

}  // namespace SoftwareStaging
