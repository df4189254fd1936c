/*
 * Gives the shared error code page its title, sample and logo, and translates the older range's
 * text for a code; an unlisted code gives an empty string.
 */
#include "pages/vehicles/kawasaki/DiagnosiKawa.h"

#include "core/SensorSample.h"
#include "core/Style.h"
#include "pages/vehicles/kawasaki/CodiciKawasaki.h"

DiagnosiKawa::DiagnosiKawa(QWidget* parent, GuiController* controller)
    : EcuCodePage(tr("Diagnosi ZX10R "), controller, parent, SensorSample::ACQUA, font36Bold,
                  QStringLiteral(":gui/res/kawasaki.png")) {}

QString DiagnosiKawa::testoCodice(int codice) const {
  const char* testo = testoCodiceKawasaki(codice, false);
  return testo != nullptr ? tr(testo) : QString();
}
