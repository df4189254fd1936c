/*
 * The USB key is mounted and unmounted through UsbKeyMount, and the outcome becomes a return code,
 * a notice or a log line. The direct mount call is tried only when the key is still not mounted
 * after the shell attempt, and its error code is the one logged.
 */
#include "ui/UsbKeyNotice.h"

#include <QCoreApplication>
#include <QDebug>
#include <QWidget>
#include <exception>

#include "acquisition/UsbKeyMount.h"
#include "platform/Mount.h"
#include "ui/TimeoutMessageDialog.h"

namespace {
constexpr int kAvvisoMs = 4000;
}

int montaChiavettaConAvviso(QWidget* pagina) {
  try {
    UsbKeyMount::montaConShell();
    if (UsbKeyMount::isMontata()) return 0;
    const int errore = UsbKeyMount::montaConChiamata();
    if (errore == 0) return 0;
    // The class name of the actual page is the translation context, so the text is looked up
    // separately for each page class.
    const char* contesto = pagina != nullptr ? pagina->metaObject()->className() : "QWidget";
    // The constructor blocks until the notice closes, so the log lines below are written after
    // that.
    TimeoutMessageDialog avviso(
        QCoreApplication::translate(
            contesto,
            "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Chiavetta non "
            "accessibile.<br>Collegare la chiavetta e attendere <br>qualche secondo prima di "
            "riprovare</P>"),
        pagina, kAvvisoMs, false);
    qDebug(" ATTENZIONE:non sono riuscito a montare la chiavetta....");
    qDebug("Messaggio relativo al montaggio:  %s\n", Mount::errorText(errore).c_str());
    return -1;
  } catch (const std::exception&) {
    return -1;
  }
}

void smontaChiavettaConLog(bool conMessaggio) {
  const int errore = UsbKeyMount::smonta();
  if (errore != 0) qDebug(" ATTENZIONE:non sono riuscito a smontare la chiavetta....");
  if (errore != 0 || conMessaggio)
    qDebug("Messaggio relativo allo  smontaggio:  %s\n", Mount::errorText(errore).c_str());
}
