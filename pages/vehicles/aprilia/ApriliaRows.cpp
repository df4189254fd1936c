/*
 * Builds the rows the Aprilia settings pages share and starts the calibration with its message.
 * The pages' own row enums count on the order in which add appends to a still empty PageRows: the
 * four value rows first, then the calibration link.
 */
#include "pages/vehicles/aprilia/ApriliaRows.h"

#include <QCoreApplication>

#include "ui/CockpitAccess.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"

namespace {

constexpr int kCalibrazioneMs = 4000;
// Entry i goes with caption i passed to add. The two widths of an entry add up to 745, as in 500 +
// 245 or 585 + 160.
constexpr struct {
  int larghezza;
  int larghezzaValore;
  const char* valore;
} kRighe[ApriliaRows::kAiuti] = {{500, 245, ""}, {400, 345, " "}, {585, 160, " "}, {585, 160, " "}};

QString tradotto(const char* testo) { return QCoreApplication::translate("ApriliaRows", testo); }

}  // namespace

namespace ApriliaRows {

void add(PageRows& rows, const QString (&aiuti)[kAiuti]) {
  for (int i = 0; i < kAiuti; ++i)
    PagePattern::setRowWidths(rows, rows.addValueRow(aiuti[i], QString::fromLatin1(kRighe[i].valore)),
                              kRighe[i].larghezza, kRighe[i].larghezzaValore);
  PagePattern::setRowWidths(rows, rows.addLinkRow(tradotto("Calibration")), PageRows::kCaptionWidth);
}

void avviaCalibrazione(QWidget* pagina, CockpitAccess* cockpit) {
  cockpit->attivaCalibrazioneAprilia();
  TimeoutMessageDialog(
      tradotto("<P ALIGN=CENTER><font color=#FF0000>CALIBRATION:</font><br>Calibration ON</P>"), pagina,
      kCalibrazioneMs, false);
}

}  // namespace ApriliaRows
