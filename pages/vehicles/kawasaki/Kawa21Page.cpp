/*
 * Edits four riding aids of one motorcycle as rows of text. The values are read from the vehicle
 * settings into plain members, changed there by the short keys while stato is 1, and written back
 * by savePageData. Otherwise the short keys move the cursor. The labels are redrawn from the
 * members after a load or a change.
 */
#include "pages/vehicles/kawasaki/Kawa21Page.h"

#include "core/Style.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr int kGapAbove = 5;
constexpr int kGapBelow = 375;
constexpr int kWideCaption = 585;
constexpr int kNarrowValue = 160;
// Levels are held from 0 to 2 and shown one higher, as 1 to 3.
constexpr int kMassimoKlcm = 2;

QString acceso(int v, const char* testoAcceso) {
  return v != 0 ? QString::fromLatin1(testoAcceso) : QStringLiteral("OFF");
}

}  // namespace

Kawa21Page::Kawa21Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c)
    : VehicleSettingsPage(tr("ZX10R 2021 Settings "), controller, parent), cockpit(cockpit), i2c(i2c) {
  // The rows have to exist before aggiornaEtichette writes into them.
  creaInterfaccia();
  aggiornaEtichette();
}

void Kawa21Page::creaInterfaccia() {
  rows = new PageRows(this, layout, font36Bold, kGapAbove, kGapBelow);
  creaRighe();
}

// The rows are added in the order of Riga, because its values serve as row indexes in setValue.
void Kawa21Page::creaRighe() {
  rows->addValueRow(tr("KQS:"));
  rows->addValueRow(tr("KEBC:"));
  rows->addValueRow(QStringLiteral("KLCM:"));
  rows->addValueRow(QStringLiteral("Rider Mode:"));
  PagePattern::setRowWidths(*rows, kRider, kWideCaption, kNarrowValue);
  setCursore(riga);
}

void Kawa21Page::loadPageData() {
  kebc = int(conversionSettings.getZX10REbc());
  kqs = int(conversionSettings.getZX10RKqs());
  klcm = int(conversionSettings.getZX10RKlcm());
  riderMode = int(conversionSettings.getZX10RRider());
  aggiornaEtichette();
}

void Kawa21Page::savePageData() {
  conversionSettings.setZX10REbc(unsigned(kebc));
  conversionSettings.setZX10RKqs(unsigned(kqs));
  conversionSettings.setZX10RKlcm(unsigned(klcm));
  conversionSettings.setZX10RRider(unsigned(riderMode));
  conversionSettings.salva();
  // The sentence is requested last, once the four new values are set and saved.
  cockpit->inviaFraseMoto();
}

void Kawa21Page::aggiornaEtichette() {
  rows->setValue(kKqs, acceso(kqs, "ON"));
  rows->setValue(kKebc, acceso(kebc, "Light"));
  // A stored level outside the three leaves the text as it was.
  if (klcm >= 0 && klcm <= kMassimoKlcm) rows->setValue(kKlcm, QString::number(klcm + 1));
  rows->setValue(kRider, acceso(riderMode, "ON"));
}

// The switches do not toggle: up sets 1 and down sets 0, whatever the value was. Only the launch
// level moves in steps, between 0 and kMassimoKlcm.
void Kawa21Page::modifica(bool su) {
  switch (riga) {
    case kKqs:
      kqs = su ? 1 : 0;
      break;
    case kKebc:
      kebc = su ? 1 : 0;
      break;
    case kKlcm:
      klcm = su ? PagePattern::increased(klcm, kMassimoKlcm) : PagePattern::decreased(klcm, 0);
      break;
    case kRider:
      riderMode = su ? 1 : 0;
      break;
    default:
      break;
  }
  aggiornaEtichette();
}

void Kawa21Page::handleKeyUpShort() {
  if (stato == 1) {
    modifica(true);
    return;
  }
  riga = PagePattern::rowAbove(riga, 0, kRighe - 1);
  setCursore(riga);
}

void Kawa21Page::handleKeyDownShort() {
  if (stato == 1) {
    modifica(false);
    return;
  }
  riga = PagePattern::rowBelow(riga, 0, kRighe - 1);
  setCursore(riga);
}
