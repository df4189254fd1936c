/*
 * Logs a warning and shows a timed message for each of the two failures, so that a notice gone
 * with its timeout still leaves a trace in the log.
 */
#include "pages/setup/SetupNotices.h"

#include <QCoreApplication>
#include <QDebug>
#include <QWidget>

#include "ui/TimeoutMessageDialog.h"
#include "ui/WarningText.h"

namespace {

constexpr int kAvvisoMs = 2000;

// Free functions have no tr() of their own, so the translation context is named here.
QString tradotto(const char* testo) { return QCoreApplication::translate("SetupNotices", testo); }

}  // namespace

namespace SetupNotices {

void salvataggioFallito(QWidget* pagina) {
  qWarning("ERROR: impostazioni non salvate");
  TimeoutMessageDialog(warningText(tradotto("Impostazioni non salvate:<br>memoria non scrivibile")), pagina,
                       kAvvisoMs, false);
}

void schedaNonRaggiungibile(QWidget* pagina) {
  qWarning("ERROR: la scheda non ha ricevuto le impostazioni");
  TimeoutMessageDialog(
      warningText(
          tradotto("Scheda non raggiungibile:<br>le impostazioni salvate<br>verranno inviate di nuovo")),
      pagina, kAvvisoMs, false);
}

}  // namespace SetupNotices
