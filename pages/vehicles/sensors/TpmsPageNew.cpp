/*
 * Lets the rider edit the tyre sensor identifiers of two wheels and shows their live readings.
 * loadPageData() copies the stored sets and identifiers into members and labels, the key handlers
 * change those copies, and savePageData() writes them back and sends them to the board. The keys
 * work in two modes, told apart by inModifica: outside editing short presses move riga, while
 * editing they change the value on that row, which stays fixed until a long UP confirms. Readings
 * take a separate path, from aggiornaValori() through TyreReadings to mostraLetture(), and leave
 * the edited values alone. tpmsSpento is one switch for both wheels.
 */
#include "pages/vehicles/sensors/TpmsPageNew.h"

#include <QFrame>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>

#include "acquisition/I2C.h"
#include "can/CanSettings.h"
#include "core/AcquisitionSettings.h"
#include "core/Edition.h"
#include "core/Style.h"
#include "core/VisualSettings.h"
#include "display/widgets/LCDNumber.h"
#include "ui/CockpitAccess.h"
#include "ui/EditablePinLabel.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "vehicle/TpmsSwitch.h"

namespace {

constexpr int kUltimoSet = 3;
const char* const kLettere[] = {"A", "B", "C", "D"};
const char* const kNessunSensore = "0000000";
constexpr int kAreaDisplay = 300;
constexpr int kXDisplay[] = {120, 510};
// One height per quantity, in the order of Grandezza: pressure, temperature, battery.
// disegnaSfondo() draws the units 50 pixels below these, at 310, 380 and 450, so the two have to
// move together.
constexpr int kYDisplay[] = {260, 330, 400};

// The set in use as stored (an int key); a hand-edited file may hold any
// number, a negative one too: taken within A..D.
int setMemorizzato(unsigned valore) { return std::clamp(int(std::int32_t(valore)), 0, kUltimoSet); }

}  // namespace

TpmsPageNew::TpmsPageNew(QWidget* parent, GuiController* controller, I2C* i2c, CockpitAccess* cockpit)
    : Page(tr("Configurazione sensori TPMS "), controller, parent), i2c(i2c), cockpit(cockpit) {
  creaInterfaccia();
  // This empty frame reserves room under the rows, since the displays are placed by coordinates
  // and the layout does not know of them.
  auto* area = new QFrame(this);
  area->setFrameShape(QFrame::NoFrame);
  area->setFixedSize(PageRows::kFrameWidth, kAreaDisplay);
  layout->addWidget(area);
  creaDisplay();
  disegnaSfondo();
}

void TpmsPageNew::creaInterfaccia() {
  rows = new PageRows(this, layout, font26Bold, 0, 0);
  setAnteriore = new QLabel(QStringLiteral("A"), this);
  idAnteriore = new EditablePinLabel(QString::fromLatin1(kNessunSensore), this);
  setPosteriore = new QLabel(QStringLiteral("A"), this);
  idPosteriore = new EditablePinLabel(QString::fromLatin1(kNessunSensore), this);
  rows->addRowWithValue(tr("Sensore anteriore in uso:"), setAnteriore);
  rows->addRowWithValue(tr("ID sensore anteriore:"), idAnteriore);
  rows->addRowWithValue(tr("Sensore posteriore in uso:"), setPosteriore);
  rows->addRowWithValue(tr("ID sensore posteriore:"), idPosteriore);
  setCursore(0);
}

void TpmsPageNew::creaDisplay() {
  for (int ruota = 0; ruota < 2; ++ruota) {
    for (int g = 0; g < 3; ++g) {
      LCDNumber*& d = displays[ruota][g];
      d = new LCDNumber(this);
      d->move(kXDisplay[ruota], kYDisplay[g]);
    }
  }
  azzeraDisplay();
}

// mostraLetture() skips a wheel without valid readings, so after a change of sensor the old
// numbers would stay up. Confirming a set row in the Bluetooth-only edition therefore passes
// through here again.
void TpmsPageNew::azzeraDisplay() {
  for (const auto& ruota : displays) {
    for (int g = 0; g < 3; ++g) {
      if (g == kPressione)
        ruota[g]->display(0.0);
      else
        ruota[g]->display(0);
    }
  }
}

QString TpmsPageNew::display(int ruota, int grandezza) const { return displays[ruota][grandezza]->text(); }

QString TpmsPageNew::set(int ruota) const { return (ruota == 0 ? setAnteriore : setPosteriore)->text(); }

void TpmsPageNew::disegnaSfondo() {
  QPixmap sfondo(QStringLiteral(":gui/res/tpmsSfondo.png"));
  // By value of u: 1 gives F and PSI, 2 gives C and PSI, 3 gives F and bar, anything else C and
  // bar. TyreReadings::dalCan() converts by the same tests, so changing only one side would put
  // the wrong unit beside the numbers.
  const unsigned u = currentVisualSettings->getUnitaVel();
  QPainter p(&sfondo);
  p.setPen(Qt::white);
  p.setFont(font36Bold);
  if (u == 1 || u == 3) {
    p.drawText(330, 380, QStringLiteral("F"));
    p.drawText(720, 380, QStringLiteral("F"));
  } else {
    p.drawText(330, 380, QStringLiteral("C"));
    p.drawText(730, 380, QStringLiteral("C"));
  }
  const QString pressione = u == 1 || u == 2 ? QStringLiteral("PSI") : QStringLiteral("bar");
  p.drawText(330, 310, pressione);
  p.drawText(720, 310, pressione);
  p.drawText(330, 450, QStringLiteral("%"));
  p.drawText(720, 450, QStringLiteral("%"));
  p.end();
  PagePattern::setBackground(this, sfondo);
}

void TpmsPageNew::aggiornaValori(SensorDataPacket dataPacket) {
  // In the Bluetooth-only edition the packet only sets the pace: the
  // receiver on the CAN bus delivers the readings.
  if constexpr (Edition::bluetoothOnly)
    mostraLetture(TyreReadings::dalCan(*cockpit));
  else
    mostraLetture(TyreReadings::dalPacchetto(dataPacket));
}

void TpmsPageNew::mostraLetture(const TyreReadings& letture) {
  for (int ruota = 0; ruota < 2; ++ruota) {
    if (!letture.valida[ruota]) continue;
    displays[ruota][kPressione]->display(QString::asprintf("%.2f", double(letture.pressione[ruota])));
    displays[ruota][kTemperatura]->display(QString::asprintf("%.1f", double(letture.temperatura[ruota])));
    displays[ruota][kBatteria]->display(QString::asprintf("%.0f", double(letture.batteria[ruota])));
  }
}

void TpmsPageNew::setCursore(int r) { rows->setRowCursor(r); }

void TpmsPageNew::evidenziaValore(int r, bool on) { rows->setEditing(r, on); }

// Brings the labels in line with the chosen sets and the switch. With the sensors off the
// identifier labels keep their text and only turn grey, because savePageData() reads the
// identifiers from them. With the sensors on, each identifier is replaced by the one stored for
// the chosen set.
void TpmsPageNew::aggiornaSet() {
  const QColor colore = tpmsSpento ? Qt::gray : Qt::white;
  if (tpmsSpento) {
    setAnteriore->setText(QStringLiteral("OFF"));
    setPosteriore->setText(QStringLiteral("OFF"));
  } else {
    setAnteriore->setText(QString::fromLatin1(kLettere[sensoreAnteriore]));
    idAnteriore->setText(QString::fromStdString(acquisitionSettings.getId1CodeSet(sensoreAnteriore)));
    setPosteriore->setText(QString::fromLatin1(kLettere[sensorePosteriore]));
    idPosteriore->setText(QString::fromStdString(acquisitionSettings.getId2CodeSet(sensorePosteriore)));
  }
  // With the sensors off only the first row stays bright.
  for (int r : {kIdAnteriore, kSetPosteriore, kIdPosteriore})
    PagePattern::setTextColour(rows->captionLabel(r), colore);
  for (QLabel* l : {static_cast<QLabel*>(setPosteriore), static_cast<QLabel*>(idAnteriore),
                    static_cast<QLabel*>(idPosteriore)})
    PagePattern::setTextColour(l, colore);
  // The value being edited keeps its yellow.
  if (inModifica) evidenziaValore(riga, true);
}

void TpmsPageNew::loadPageData() {
  disegnaSfondo();
  // Clamped before aggiornaSet() uses them as indices into kLettere: a stored -1 becomes 0 (A), a
  // 7 becomes 3 (D).
  sensoreAnteriore = setMemorizzato(acquisitionSettings.getCode_corrente_front());
  sensorePosteriore = setMemorizzato(acquisitionSettings.getCode_corrente_rear());
  if (acquisitionSettings.getTpms_attivo() == 0) tpmsSpento = true;
  aggiornaSet();
  // These follow aggiornaSet(), which may have filled the same labels from the sets: the
  // identifiers in use have the last word.
  idAnteriore->setText(QString::fromStdString(acquisitionSettings.getId1Code()));
  idPosteriore->setText(QString::fromStdString(acquisitionSettings.getId2Code()));
}

// The labels are the source of the identifiers. With the sensors off this leaves the settings in
// memory different from what was saved, so each call first writes the labels' text back.
void TpmsPageNew::savePageData() {
  acquisitionSettings.setId1Code(idAnteriore->text().toStdString());
  acquisitionSettings.setId2Code(idPosteriore->text().toStdString());
  acquisitionSettings.setCode_corrente_front(unsigned(sensoreAnteriore));
  acquisitionSettings.setCode_corrente_rear(unsigned(sensorePosteriore));
  TpmsSwitch().imposta(tpmsSpento ? 0 : 1);
  acquisitionSettings.save();
  // After the save: the board hears of no sensor, the file keeps the identifiers.
  if (tpmsSpento) {
    acquisitionSettings.setId1Code(kNessunSensore);
    acquisitionSettings.setId2Code(kNessunSensore);
  }
  i2c->inviaParametriAcquisizione();
}

// Steps one wheel's set through the reference. In the Bluetooth-only edition, UP with sensore at 3
// (D) sets tpmsSpento, so both wheels read OFF whichever was stepped; DOWN on either wheel clears
// it. The test for D comes before the step, which may change sensore.
void TpmsPageNew::cambiaSet(int& sensore, bool su) {
  // UP at D switches the sensors off where the switch is the rider's.
  if (Edition::bluetoothOnly && su && sensore == kUltimoSet) tpmsSpento = true;
  sensore = su ? PagePattern::increased(sensore, kUltimoSet) : PagePattern::decreased(sensore, 0);
  if (!su) tpmsSpento = false;
  aggiornaSet();
}

void TpmsPageNew::handleKeyUpShort() {
  if (!inModifica) {
    riga = PagePattern::rowAbove(riga, 0, kRighe - 1);
    setCursore(riga);
    return;
  }
  switch (riga) {
    case kSetAnteriore:
      cambiaSet(sensoreAnteriore, true);
      break;
    case kIdAnteriore:
      idAnteriore->nextChar();
      break;
    case kSetPosteriore:
      cambiaSet(sensorePosteriore, true);
      break;
    default:
      idPosteriore->nextChar();
      break;
  }
}

void TpmsPageNew::handleKeyDownShort() {
  if (!inModifica) {
    riga = PagePattern::rowBelow(riga, 0, kRighe - 1);
    setCursore(riga);
    return;
  }
  switch (riga) {
    case kSetAnteriore:
      cambiaSet(sensoreAnteriore, false);
      break;
    case kIdAnteriore:
      idAnteriore->prevChar();
      break;
    case kSetPosteriore:
      cambiaSet(sensorePosteriore, false);
      break;
    default:
      idPosteriore->prevChar();
      break;
  }
}

// The first long DOWN starts editing the current row; further ones call nextPos() on an identifier
// and do nothing on a set row.
void TpmsPageNew::handleKeyDownLong() {
  if (inModifica) {
    if (riga == kIdAnteriore) idAnteriore->nextPos();
    if (riga == kIdPosteriore) idPosteriore->nextPos();
    return;
  }
  inModifica = true;
  evidenziaValore(riga, true);
  if (riga == kIdAnteriore) idAnteriore->startEdit();
  if (riga == kIdPosteriore) idPosteriore->startEdit();
}

// Outside editing this saves and leaves the page. While editing it confirms the value and stays,
// so leaving from an edit takes two long presses. Both sets are written before savePageData(), so
// that its save() runs after them.
void TpmsPageNew::handleKeyUpLong() {
  if (!inModifica) {
    savePageData();
    controller->back();
    return;
  }
  if (riga == kIdAnteriore) idAnteriore->endEdit();
  if (riga == kIdPosteriore) idPosteriore->endEdit();
  // Both wheels' identifiers go to their sets in use, and become the ones in use.
  acquisitionSettings.setId1CodeSet(idAnteriore->text().toStdString(), sensoreAnteriore);
  acquisitionSettings.setId2CodeSet(idPosteriore->text().toStdString(), sensorePosteriore);
  inModifica = false;
  evidenziaValore(riga, false);
  savePageData();
  // A set row may have switched the CAN receiver's channels: the displays
  // start again and the CAN manager takes the channels as they now stand.
  if (Edition::bluetoothOnly && (riga == kSetAnteriore || riga == kSetPosteriore)) {
    azzeraDisplay();
    canSettings.salva();
    cockpit->creaElencoIndirizzi();
  }
}
