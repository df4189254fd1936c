/*
 * Lets the rider pick four mode names and hands them to the settings and the board. Values are
 * copied from the conversion settings into int members, changed there by the short keys, and drawn
 * again after each change. A long down press opens the selected row for editing and a long up
 * press closes it. A second long up press stores the values, sends them and goes back, so until
 * then edits live in the members alone.
 */
#include "pages/vehicles/bmw/UserBmwPage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "acquisition/I2C.h"
#include "core/Style.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr int kGapAbove = 5;
constexpr int kSpazioLogo = 120;
constexpr int kMassimo = 3;

// The motorcycle's mode names by value, null where the row has none.
const char* const kNomi[4] = {"Rain", "Sport", "Race", "Slick"};

// Returns null both for a value outside 0..3, which would index past kNomi, and for a name the row
// lacks: nome(0, 0) is null, nome(1, 0) is "Rain".
const char* nome(int riga, int valore) {
  if (valore < 0 || valore > 3) return nullptr;
  // ABS and DDC have no "Rain", the engine response no "Sport".
  if ((riga == 0 || riga == 2) && valore == 0) return nullptr;
  if (riga == 3 && valore == 1) return nullptr;
  return kNomi[valore];
}

}  // namespace

UserBmwPage::UserBmwPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c)
    : Page(tr("BMW User Map "), controller, parent), cockpit(cockpit), i2c(i2c) {
  // Runs before the rows exist, so inizializza may set members but must not draw or move the
  // cursor.
  inizializza();
  rows = new PageRows(this, layout, font36Bold, kGapAbove, 0);
  // Rows are added in the order of Riga, because the enumerators serve directly as row numbers in
  // setValue, setEditing and setRowCursor.
  for (const char* nome : {"Settings ABS:", "Settings DTC:", "Settings DDC:"}) rows->addValueRow(nome);
  PagePattern::setRowWidths(*rows, rows->addValueRow(QStringLiteral("Engine response:")), 585, 160);
  auto* spazio = new QFrame(this);
  spazio->setFrameShape(QFrame::NoFrame);
  spazio->setFixedSize(PageRows::kFrameWidth, kSpazioLogo);
  layout->addWidget(spazio);
  auto* rigaLogo = new QHBoxLayout;
  rigaLogo->setAlignment(Qt::AlignRight);
  auto* logo = new QLabel(this);
  logo->setPixmap(QPixmap(QStringLiteral(":gui/res/HP4logo.png")));
  rigaLogo->addWidget(logo);
  layout->addLayout(rigaLogo);
  setCursor(kAbs);
  loadPageData();
}

void UserBmwPage::inizializza() {
  inModifica = false;
  rigaSelezionata = kAbs;
  abs = 1;
  ddc = 1;
  dtc = 0;
  motore = 0;
  limiter = 0;
}

void UserBmwPage::loadPageData() {
  abs = int(conversionSettings.leggiUserAbs());
  dtc = int(conversionSettings.leggiUserDtc());
  ddc = int(conversionSettings.leggiUserDdc());
  motore = int(conversionSettings.leggiUserEngine());
  limiter = int(conversionSettings.leggiUserLimiter());
  // What the settings hold now, not what the page showed before.
  aggiornaPagina();
}

void UserBmwPage::savePageData() {
  conversionSettings.setUserAbs(unsigned(abs));
  conversionSettings.setUserDtc(unsigned(dtc));
  conversionSettings.setUserDdc(unsigned(ddc));
  conversionSettings.setUserEngine(unsigned(motore));
  conversionSettings.setUserLimiter(unsigned(limiter));
  // The setters come first, then the file is written, and the send comes last: it is given no
  // values from the page.
  conversionSettings.salva();
  i2c->inviaUserMap();
}

void UserBmwPage::aggiornaPagina() {
  const int valori[kRighe] = {abs, dtc, ddc, motore};
  for (int r = 0; r < kRighe; ++r) {
    // A value without a name shows none, rather than the name shown before.
    const char* testo = nome(r, valori[r]);
    rows->setValue(r, testo != nullptr ? QString::fromLatin1(testo) : QString());
  }
}

void UserBmwPage::evidenzia(int riga, bool acceso) { rows->setEditing(riga, acceso); }

void UserBmwPage::setCursor(int riga) { rows->setRowCursor(riga); }

// The lower limit is 1 for ABS and DDC, which have no "Rain", and 0 for the other two, in step
// with the names that nome refuses.
void UserBmwPage::cambia(bool su) {
  switch (rigaSelezionata) {
    case kAbs:
      abs = su ? PagePattern::increased(abs, kMassimo) : PagePattern::decreased(abs, 1);
      break;
    case kDtc:
      dtc = su ? PagePattern::increased(dtc, kMassimo) : PagePattern::decreased(dtc, 0);
      break;
    case kDdc:
      ddc = su ? PagePattern::increased(ddc, kMassimo) : PagePattern::decreased(ddc, 1);
      break;
    default:
      // The engine response has no "Sport": Rain, Race, Slick.
      motore = su ? PagePattern::increased(motore, kMassimo) : PagePattern::decreased(motore, 0);
      // Steps over the missing value in the direction of the key: from 0 up gives 1, then 2; from
      // 2 down gives 1, then 0.
      if (motore == 1) motore = su ? 2 : 0;
      break;
  }
  aggiornaPagina();
}

void UserBmwPage::handleKeyUpShort() {
  if (inModifica) {
    cambia(true);
    return;
  }
  rigaSelezionata = rows->selectAbove(rigaSelezionata);
}

void UserBmwPage::handleKeyDownShort() {
  if (inModifica) {
    cambia(false);
    return;
  }
  rigaSelezionata = rows->selectBelow(rigaSelezionata);
}

void UserBmwPage::handleKeyDownLong() {
  if (inModifica) return;
  inModifica = true;
  evidenzia(rigaSelezionata, true);
}

// The first press while editing just closes the row; storing and leaving need another one.
void UserBmwPage::handleKeyUpLong() {
  if (inModifica) {
    inModifica = false;
    evidenzia(rigaSelezionata, false);
    return;
  }
  rigaSelezionata = kAbs;
  setCursor(rigaSelezionata);
  savePageData();
  controller->back();
}
