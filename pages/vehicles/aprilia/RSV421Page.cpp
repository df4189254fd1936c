/*
 * Edits a copy of the Aprilia settings: loadPageData reads them from conversionSettings into the
 * members, the keys change the members, and savePageData writes them back and stores them. The
 * flag inModifica gives the keys their meaning: while it is set, short presses go to cambia and a
 * long up ends the edit; otherwise short presses move the cursor and a long up saves and leaves.
 * The motorcycle type decides through ultimaRiga how far down the cursor may go.
 */
#include "pages/vehicles/aprilia/RSV421Page.h"

#include "core/Style.h"
#include "pages/vehicles/aprilia/ApriliaRows.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr int kGapBelow = 100;
constexpr unsigned kRs660 = 102;

QString onOff(bool acceso) { return acceso ? QStringLiteral("ON") : QStringLiteral("OFF"); }

}  // namespace

RSV421Page::RSV421Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c)
    : Page(tr("Aprilia settings  "), controller, parent),
      cockpit(cockpit),
      i2c(i2c),
      rows(new PageRows(this, layout, font36Bold, 0, kGapBelow)) {
  ApriliaRows::add(*rows, {tr("Riding mode:"), tr("Pit limiter:"), tr("Velocita pit limiter:"),
                           tr("Aprilia down shift:")});
  // The sixth row starts without a caption because its text depends on the motorcycle type;
  // loadPageData fills it in.
  PagePattern::setRowWidths(*rows, rows->addLinkRow(QString()), PageRows::kCaptionWidth);
  setCursor(kModalita);
  // Shows the members' defaults, such as a limiter speed of 50, until loadPageData replaces them.
  aggiornaPagina();
}

int RSV421Page::ultimaRiga() const {
  // The RS660 has no suspension presets.
  return conversionSettings.getTipoMoto() == kRs660 ? kCalibrazione : kSospensioni;
}

void RSV421Page::loadPageData() {
  velocitaLimiter = int(conversionSettings.getApriliaLimiter());
  livelloAbs = int(conversionSettings.getApriliaAbsLevel());
  limiterAttivo = conversionSettings.isApriliaPit();
  downShiftAttivo = conversionSettings.isApriliaAqs();
  modalitaRide = conversionSettings.isApriliaRide();
  // The row itself stays in place on the RS660; a blank caption makes it look empty, and
  // ultimaRiga keeps the cursor off it.
  rows->setCaption(kSospensioni,
                   ultimaRiga() == kSospensioni ? tr("Aprilia Suspension Control") : QStringLiteral(" "));
  // If the type has become 102 since the cursor was left on kSospensioni, index 5, the last row is
  // now 4, so the cursor goes back to the top.
  if (rigaSelezionata > ultimaRiga()) {
    rigaSelezionata = kModalita;
    setCursor(rigaSelezionata);
  }
  aggiornaPagina();
}

// Expects loadPageData to have run; before that it would store the members' defaults over the
// saved settings.
void RSV421Page::savePageData() {
  conversionSettings.setApriliaLimiter(unsigned(velocitaLimiter));
  conversionSettings.setApriliaAbsLevel(unsigned(livelloAbs));
  conversionSettings.setApriliaPit(limiterAttivo);
  conversionSettings.setApriliaAqs(downShiftAttivo);
  conversionSettings.setApriliaRide(modalitaRide);
  conversionSettings.salva();
}

void RSV421Page::aggiornaPagina() {
  rows->setValue(kModalita, modalitaRide ? QStringLiteral("Race") : QStringLiteral("Road"));
  rows->setValue(kPit, onOff(limiterAttivo));
  rows->setValue(kVelocita, QString::asprintf("%d", velocitaLimiter));
  rows->setValue(kDownShift, onOff(downShiftAttivo));
}

void RSV421Page::setCursor(int riga) { rows->setRowCursor(riga); }

void RSV421Page::evidenzia(int riga, bool acceso) {
  if (riga >= kModalita && riga <= kDownShift) rows->setEditing(riga, acceso);
}

void RSV421Page::cambia(bool su) {
  switch (rigaSelezionata) {
    case kModalita:
      modalitaRide = !modalitaRide;
      break;
    case kPit:
      limiterAttivo = !limiterAttivo;
      break;
    case kDownShift:
      downShiftAttivo = !downShiftAttivo;
      break;
    case kVelocita:
      // A stored speed outside 30..90 is shown as it is; a key only brings it back.
      if (su && velocitaLimiter <= kVelocitaMassima - 1) ++velocitaLimiter;
      // With 120 stored, down gives 119 and up does nothing; with 20 stored, up gives 21 and down
      // does nothing.
      if (!su && velocitaLimiter >= kVelocitaMinima + 1) --velocitaLimiter;
      break;
    default:
      break;
  }
  aggiornaPagina();
}

void RSV421Page::handleKeyUpShort() {
  if (inModifica) {
    cambia(true);
    return;
  }
  rigaSelezionata = PagePattern::rowAbove(rigaSelezionata, kModalita, ultimaRiga());
  setCursor(rigaSelezionata);
}

void RSV421Page::handleKeyDownShort() {
  if (inModifica) {
    cambia(false);
    return;
  }
  rigaSelezionata = PagePattern::rowBelow(rigaSelezionata, kModalita, ultimaRiga());
  setCursor(rigaSelezionata);
}

void RSV421Page::handleKeyDownLong() {
  if (inModifica) return;
  if (rigaSelezionata == kCalibrazione) {
    ApriliaRows::avviaCalibrazione(this, cockpit);
    return;
  }
  if (rigaSelezionata == kSospensioni) {
    if (conversionSettings.getTipoMoto() != kRs660) controller->goToPage(PageId::kAcs21Page);
    return;
  }
  // Only the four value rows get this far, as the calibration and suspension rows have returned
  // above.
  inModifica = true;
  evidenzia(rigaSelezionata, true);
}

void RSV421Page::handleKeyUpLong() {
  // Ending the edit keeps the new value in its member only; it takes a second long up to store it,
  // and there is no way to cancel.
  if (inModifica) {
    inModifica = false;
    evidenzia(rigaSelezionata, false);
    return;
  }
  savePageData();
  controller->back();
}
