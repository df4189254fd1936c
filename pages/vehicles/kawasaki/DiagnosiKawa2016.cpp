/*
 * Gives the shared error code page the OLIO sample and the 2016 texts, with an empty string for a
 * code that has none. A long press of the down key opens the corner-by-corner page through the
 * controller.
 */
#include "pages/vehicles/kawasaki/DiagnosiKawa2016.h"

#include "core/SensorSample.h"
#include "core/Style.h"
#include "pages/vehicles/kawasaki/CodiciKawasaki.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"

DiagnosiKawa2016::DiagnosiKawa2016(QWidget* parent, GuiController* controller)
    : EcuCodePage(tr("Diagnosi ZX10R "), controller, parent, SensorSample::OLIO, font36Bold,
                  QStringLiteral(":gui/res/kawasaki.png")) {}

void DiagnosiKawa2016::handleKeyDownLong() { controller->goToPage(PageId::kCurvaCurvaPage); }

QString DiagnosiKawa2016::testoCodice(int codice) const {
  const char* testo = testoCodiceKawasaki(codice, true);
  return testo != nullptr ? tr(testo) : QString();
}
