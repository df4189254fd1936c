/*
 * Shows the states the motorcycle reports and asks it to change them, without keeping settings of
 * its own. Packets reach the display through aggiornaValori, which also remembers the three on/off
 * states; passo uses those to choose the request to send. An edit is a sequence: handleKeyDownLong
 * sends the row's own request, passo sends the steps, and handleKeyUpLong closes with inviaRsvOut.
 */
#include "pages/vehicles/aprilia/RSV4Page.h"

#include "core/SensorDataPacket.h"
#include "core/Style.h"
#include "pages/vehicles/aprilia/ApriliaRows.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"

namespace {

constexpr int kGapBelow = 150;
constexpr int kVelocitaMinima = 50;

QString onOff(bool acceso) { return acceso ? QStringLiteral("ON") : QStringLiteral("OFF"); }

}  // namespace

RSV4Page::RSV4Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c)
    : Page(tr("Aprilia settings  "), controller, parent),
      cockpit(cockpit),
      i2c(i2c),
      rows(new PageRows(this, layout, font36Bold, 0, kGapBelow)) {
  ApriliaRows::add(*rows,
                   {tr("ABS:"), tr("Pit limiter:"), tr("Velocita pit limiter:"), tr("Aprilia quick shift:")});
  setCursor(kAbs);
}

// The first word holds ABS in bit 0, the pit limiter in bit 1 and the speed in the six bits from
// bit 2, counted from 50. For example 0x53 gives ABS on, pit limiter on and 0x14 = 20, shown as
// 70; the six bits reach 113 at most.
void RSV4Page::aggiornaValori(const SensorDataPacket& p) {
  const std::uint32_t w = p.parola(7, 18);
  absAttivo = (w & 1) != 0;
  pitAttivo = (w & 2) != 0;
  quickShiftAttivo = (p.parola(9, 18) & 1) != 0;
  rows->setValue(kAbs, onOff(absAttivo));
  rows->setValue(kPit, onOff(pitAttivo));
  rows->setValue(kVelocita, QString::asprintf("%d", kVelocitaMinima + int((w >> 2) & 63)));
  rows->setValue(kQuickShift, onOff(quickShiftAttivo));
}

void RSV4Page::setCursor(int riga) { rows->setRowCursor(riga); }

void RSV4Page::evidenzia(int riga, bool acceso) {
  if (riga >= kAbs && riga <= kQuickShift) rows->setEditing(riga, acceso);
}

// Changes neither the members nor the display: the new state appears when a packet reports it.
// Until then a further press on an on/off row repeats the same request, because the choice rests
// on the last reported state.
void RSV4Page::passo(bool su) {
  bool acceso = false;
  switch (rigaSelezionata) {
    case kVelocita:
      if (su)
        cockpit->inviaRsvUp();
      else
        cockpit->inviaRsvDn();
      return;
    case kAbs:
      acceso = absAttivo;
      break;
    case kPit:
      acceso = pitAttivo;
      break;
    // Only the quick shift row is left here, since the calibration row never enters editing.
    default:
      acceso = quickShiftAttivo;
      break;
  }
  // Either key asks the motorcycle for the other state.
  if (acceso)
    cockpit->inviaRsvDn();
  else
    cockpit->inviaRsvUp();
}

void RSV4Page::handleKeyUpShort() {
  if (inModifica) {
    passo(true);
    return;
  }
  rigaSelezionata = rows->selectAbove(rigaSelezionata);
}

void RSV4Page::handleKeyDownShort() {
  if (inModifica) {
    passo(false);
    return;
  }
  rigaSelezionata = rows->selectBelow(rigaSelezionata);
}

void RSV4Page::handleKeyDownLong() {
  if (inModifica) return;
  if (rigaSelezionata == kCalibrazione) {
    ApriliaRows::avviaCalibrazione(this, cockpit);
    return;
  }
  inModifica = true;
  evidenzia(rigaSelezionata, true);
  // The up and down requests carry no row, so the row's own request has to go out before passo
  // sends any of them.
  switch (rigaSelezionata) {
    case kAbs:
      cockpit->inviaRsvAbs();
      break;
    case kPit:
      cockpit->inviaRsvPit();
      break;
    case kVelocita:
      cockpit->inviaRsvSpeed();
      break;
    default:
      cockpit->inviaRsvQs();
      break;
  }
}

void RSV4Page::handleKeyUpLong() {
  if (!inModifica) {
    controller->back();
    return;
  }
  inModifica = false;
  evidenzia(rigaSelezionata, false);
  cockpit->inviaRsvOut();
}

// Nothing to load: the values arrive with the packets, and the rows keep their initial blank text
// until the first one.
void RSV4Page::loadPageData() {}

void RSV4Page::savePageData() {}
