/*
 * Copies the newest recorded session to the USB key in two stages. downloadRapido() mounts the
 * key, raises the busy state and books the copy; ciclo(), called from the refresh, waits for the
 * session file to close and then runs copiaSessione() in one blocking go. Whatever the result,
 * fine() unmounts the key, drops the busy state and shows the outcome. copiaRichiesta_ covers the
 * wait alone, copiaInCorso_ the whole span from booking to unmounting.
 */
#include "display/QuickSessionCopy.h"

#include <sys/stat.h>
#include <QCoreApplication>
#include <QDebug>
#include <QProgressDialog>
#include <exception>
#include <utility>

#include "acquisition/DataFileManager.h"
#include "acquisition/UsbKeyMount.h"
#include "core/Paths.h"
#include "ui/TimeoutMessageDialog.h"
#include "ui/UsbKeyNotice.h"

namespace {

constexpr int kCopiatoMs = 2000;
constexpr int kFallitoMs = 4000;

QString testo(const char* sorgente) { return QCoreApplication::translate("RaceWidgetQuor", sorgente); }

}  // namespace

QuickSessionCopy::QuickSessionCopy(QWidget* schermo, DataFileManager* fileManager, Azioni azioni)
    : schermo_(schermo), fileManager_(fileManager), azioni_(std::move(azioni)) {}

void QuickSessionCopy::downloadRapido() {
  if (copiaInCorso_) return;
  // A failed mount leaves before a flag is raised, so the key can be pressed again.
  if (montaChiavettaConAvviso(schermo_) != 0) return;
  // An existing folder is no error.
  ::mkdir(PATH_USB_DATI.str().c_str(), 0775);
  copiaInCorso_ = true;
  azioni_.downloadInCorso(true);
  azioni_.mostraCopiaInCorso(true);
  // The copy waits for the next refresh, so that the notice is painted first.
  copiaRichiesta_ = true;
  richiesta_ = azioni_.trascorsoMs();
}

void QuickSessionCopy::ciclo() {
  if (!copiaRichiesta_) return;
  const bool aperto = azioni_.fileInScrittura();
  // A file still being written would be copied cut short.
  if (aperto && azioni_.trascorsoMs() - richiesta_ < kAttesaChiusuraMs) return;
  // Cleared before the copy, so that one booking runs one copy. A file still open after 10000 ms
  // gets here with aperto true and ends as a failure message.
  copiaRichiesta_ = false;
  copiaSessione(aperto);
}

int QuickSessionCopy::sessioneRecente(const std::vector<EventEntry>& eventi) {
  long long dataMigliore = 0;
  std::int32_t numeroMigliore = 0;
  int scelta = -1;
  for (int i = 0; i < static_cast<int>(eventi.size()); ++i) {
    const EventEntry& e = eventi[static_cast<std::size_t>(i)];
    // stoll throws on text that does not start with a number; copiaSessione() calls this inside
    // its try block and reports the exception as the failure.
    const long long d = std::stoll(e.date.toString(8));
    qDebug("DEBUG: file=%d data=%lld numero=%d numero recente=%d", i, d, e.session, numeroMigliore);
    if (d < dataMigliore) continue;
    // A later date lowers the session number to beat to 0, an equal date keeps the best one so
    // far. After session 5 of one day, session 1 of the next day wins (1 against 0); a second
    // session 1 of that day wins too, as 1 is not below 1.
    const std::int32_t confronto = d > dataMigliore ? 0 : numeroMigliore;
    if (e.session < confronto) continue;
    qDebug("DEBUG: trovato recente %d", i);
    numeroMigliore = e.session;
    dataMigliore = d;
    scelta = i;
  }
  return scelta;
}

void QuickSessionCopy::copiaSessione(bool fileAperto) {
  QString avviso;
  int durata = kFallitoMs;
  std::string errore;
  bool copiato = false;
  bool nessuna = false;
  if (fileAperto) {
    errore = "file della sessione ancora aperto";
  } else if (fileManager_ == nullptr) {
    nessuna = true;
  } else {
    QProgressDialog* progresso = nullptr;
    try {
      fileManager_->carica();
      const int scelta = sessioneRecente(fileManager_->eventi());
      if (scelta == -1) {
        nessuna = true;
      } else {
        progresso = new QProgressDialog(schermo_);
        fileManager_->setProgressDialog(progresso);
        copiato = fileManager_->scaricaEvento(static_cast<std::size_t>(scelta), errore);
      }
    } catch (const std::exception& e) {
      errore = e.what();
    }
    // The index must not keep a window that goes with this copy.
    fileManager_->setProgressDialog(nullptr);
    if (progresso != nullptr) progresso->deleteLater();
  }
  if (copiato) {
    avviso = testo("   File Copiato correttamente   ");
    durata = kCopiatoMs;
  } else if (nessuna) {
    avviso = testo("<P ALIGN=CENTER><br>   Nessuna sessione da copiare   <br></P>");
    durata = kCopiatoMs;
  } else {
    avviso = testo("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Copia non riuscita<br>%1</P>")
                 .arg(QString::fromStdString(errore).toHtmlEscaped());
  }
  fine(avviso, durata);
}

void QuickSessionCopy::fine(const QString& avviso, int durataMs) {
  // A failed unmount is logged and no more: the busy state must still fall, or the race screen
  // would stay frozen.
  if (UsbKeyMount::smonta() != 0) qDebug("errore smontaggio USB");
  copiaInCorso_ = false;
  azioni_.downloadInCorso(false);
  azioni_.mostraCopiaInCorso(false);
  TimeoutMessageDialog(avviso, schermo_, durataMs, false);
}
