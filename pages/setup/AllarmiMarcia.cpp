/*
 * Edits a table of engine speed thresholds, one per gear and LED, with two switches beside it. The
 * page works on its own copies: loadPageData fills them from the settings, the keys change them,
 * and savePageData writes them back to two separate stores. The gear and LED lines only choose
 * which cell of the table the value line shows. One flag separates browsing from editing, and it
 * decides what each key does and whether aggiorna may touch the value text.
 */
#include "pages/setup/AllarmiMarcia.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/AlarmSettings.h"
#include "core/Style.h"
#include "pages/setup/SetupNotices.h"
#include "pages/setup/SetupNumbers.h"
#include "ui/EditableNumericLabel.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "vehicle/SbkSettings.h"

namespace {

// The values are row numbers in PageRows, so they must follow the order in which the constructor
// adds the rows.
enum Riga { kScalata, kTabella, kMarcia, kNumeroLed, kValore, kUltimaRiga = kValore };

constexpr int kGapAbove = 10;
constexpr int kLarghezzaDidascalia = 270;
constexpr int kLarghezzaValore = 170;

QString acceso(bool on) { return on ? QStringLiteral("ON") : QStringLiteral("OFF"); }

}  // namespace

AllarmiMarcia::AllarmiMarcia(QWidget* parent, GuiController* controller, I2C* /*i2c*/,
                             CockpitAccess* /*cockpit*/)
    : Page(tr("Allarmi Rpm  "), controller, parent),
      valore(new EditableNumericLabel(QStringLiteral("0"), this)),
      figura(new QLabel(this)) {
  for (int l = 0; l < kLed; ++l) figure[l] = QPixmap(QStringLiteral(":gui/res/alarm%1.png").arg(l + 1));
  for (auto& marcia : soglie)
    for (QString& soglia : marcia) soglia = QStringLiteral("0");
  figura->setObjectName(QStringLiteral("figura"));
  valore->setIntegerMode(true);
  // The lines on the left, the dashboard with the selected LED lit beside them.
  auto* affiancati = new QHBoxLayout;
  auto* colonna = new QVBoxLayout;
  affiancati->addLayout(colonna);
  affiancati->addWidget(figura, 0, Qt::AlignTop);
  layout->addLayout(affiancati);
  layout->addStretch();
  // The rows must exist before loadPageData runs at the end of the constructor, since it writes
  // their values through aggiorna.
  righe = new PageRows(this, colonna, font26Bold, kGapAbove, 0);
  const char* const didascalie[] = {QT_TR_NOOP("Mostra scalata:"), QT_TR_NOOP("Rpm per marcia:"),
                                    QT_TR_NOOP("Marcia:"), QT_TR_NOOP("Numero led")};
  for (const char* d : didascalie) righe->addValueRow(tr(d), QStringLiteral(" "));
  righe->addRowWithValue(tr("Valore:"), valore);
  for (int r = 0; r <= kUltimaRiga; ++r)
    PagePattern::setRowWidths(*righe, r, kLarghezzaDidascalia, kLarghezzaValore);
  figura->setPixmap(figure[0]);
  PagePattern::setBackground(this, ":gui/res/sfondoOpzioni.png");
  righe->setRowCursor(rigaCorrente);
  loadPageData();
}

void AllarmiMarcia::loadPageData() {
  qDebug("DEBUG: aggiorno settaggi");
  for (int g = 0; g < kMarce; ++g)
    for (int l = 0; l < kLed; ++l)
      soglie[g][l] = QString::number(sbkSettings.getGearLed(unsigned(g + 1), unsigned(l + 1)));
  tabellaAttiva = sbkSettings.getGEAR_ACTIVE();
  gearDown = alarmSettings.getGearDown();
  aggiorna();
}

void AllarmiMarcia::savePageData() {
  for (int g = 0; g < kMarce; ++g)
    for (int l = 0; l < kLed; ++l)
      sbkSettings.setGearLed(unsigned(g + 1), unsigned(l + 1), SetupNumbers::toUnsigned(soglie[g][l]));
  alarmSettings.setGearDown(gearDown);
  bool salvato = alarmSettings.save();
  sbkSettings.setGEAR_ACTIVE(tabellaAttiva);
  // The save call stands first so that it runs even when the alarm settings failed; one notice
  // then covers either failure.
  salvato = sbkSettings.save() && salvato;
  if (!salvato) SetupNotices::salvataggioFallito(this);
}

void AllarmiMarcia::aggiorna() {
  righe->setValue(kScalata, acceso(gearDown));
  righe->setValue(kTabella, acceso(tabellaAttiva));
  righe->setValue(kMarcia, QString::number(marcia + 1));
  righe->setValue(kNumeroLed, QString::number(led + 1));
  // The value being edited keeps its edit cursor.
  if (!(inModifica && rigaCorrente == kValore)) valore->setText(soglie[marcia][led]);
}

void AllarmiMarcia::modifica(bool su) {
  switch (rigaCorrente) {
    case kScalata:
      gearDown = !gearDown;
      break;
    case kTabella:
      tabellaAttiva = !tabellaAttiva;
      break;
    case kMarcia:
      marcia = su ? PagePattern::increased(marcia, kMarce - 1) : PagePattern::decreased(marcia, 0);
      break;
    case kNumeroLed:
      led = su ? PagePattern::increased(led, kLed - 1) : PagePattern::decreased(led, 0);
      break;
    case kValore:
      if (su) {
        valore->nextChar();
      } else {
        valore->prevChar();
      }
      // The cell is updated at every step, so the table already matches the text on the screen
      // before the edit is closed.
      soglie[marcia][led] = valore->getText();
      break;
    default:
      break;
  }
  aggiorna();
  figura->setPixmap(figure[led]);
}

void AllarmiMarcia::handleKeyUpShort() {
  if (inModifica) {
    modifica(true);
    return;
  }
  rigaCorrente = righe->selectAbove(rigaCorrente);
}

void AllarmiMarcia::handleKeyDownShort() {
  if (inModifica) {
    modifica(false);
    return;
  }
  rigaCorrente = righe->selectBelow(rigaCorrente);
}

void AllarmiMarcia::handleKeyDownLong() {
  if (inModifica) {
    if (rigaCorrente == kValore) valore->nextPos();
    return;
  }
  inModifica = true;
  if (rigaCorrente != kScalata) righe->setEditing(rigaCorrente, true);
  // inModifica is already set here, so on the value line aggiorna leaves the text alone and
  // startEdit begins from the cell's text as shown.
  aggiorna();
  if (rigaCorrente == kValore) valore->startEdit();
}

void AllarmiMarcia::handleKeyUpLong() {
  if (!inModifica) {
    savePageData();
    controller->back();
    return;
  }
  // The edit is closed first, then the final text is copied into its cell, because savePageData
  // reads the thresholds from soglie and not from the label.
  inModifica = false;
  righe->setEditing(rigaCorrente, false);
  if (rigaCorrente == kValore) {
    valore->endEdit();
    soglie[marcia][led] = valore->getText();
  }
  savePageData();
}
