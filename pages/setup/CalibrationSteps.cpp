/*
 * Builds the rows in step order, so that a page can address each row by its step's index. The
 * value rows start blank and are for the page to fill.
 */
#include "pages/setup/CalibrationSteps.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/Style.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"

void CalibrationSteps::add(PageRows& rows, QWidget* page, QVBoxLayout* layout, const Step (&steps)[kSteps],
                           int titleWidth, int captionWidth, int valueWidth) {
  for (int r = 0; r < kSteps; ++r) {
    QLabel* titolo = PagePattern::addSeparator(rows, page, steps[r].titolo, titleWidth, font26Bold);
    PagePattern::setTextColour(titolo, Qt::yellow);
    if (r == kSteps - 1) {
      rows.addLinkRow(steps[r].didascalia);
    } else {
      PagePattern::setRowWidths(rows, rows.addValueRow(steps[r].didascalia, QStringLiteral(" ")),
                                captionWidth, valueWidth);
    }
  }
  // Added after the last row, so that the spare height gathers below the rows.
  layout->addStretch();
  PagePattern::setBackground(page, ":gui/res/sfondoOpzioni.png");
}
