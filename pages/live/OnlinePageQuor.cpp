/*
 * Shows the enabled user channels on a grid of name and value cells that is built once and
 * refilled in place. Loading the page and paging with the keys both lead to aggiornaValori, which
 * works out from schermo and the current channel count what goes in the cells. The keys change
 * schermo without checking the upper end; aggiornaValori brings it back, so it has to follow each
 * change.
 */
#include "pages/live/OnlinePageQuor.h"

#include <QLabel>
#include <algorithm>

#include "can/CanSettings.h"
#include "display/DisplayItems.h"
#include "display/widgets/LCDNumber.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr int kColonne = 3;
constexpr int kPassoX = 270;
constexpr int kPassoY = 120;
constexpr QPoint kNome{25, 10};
constexpr QPoint kValore{40, 50};
// The first user channel; its decimals setting is at its channel + 4.
constexpr int kPrimoCanaleUtente = 8;
constexpr unsigned kSlotDecimali = 4;
constexpr unsigned kDecimaliAutomatici = 4;

}  // namespace

OnlinePageQuor::OnlinePageQuor(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(controller, parent), cockpit(cockpit) {
  PagePattern::setBackground(this, ":gui/res/sfondoOnlineGrigio.png");
  QFont font = this->font();
  font.setFamily("Bitstream Vera Sans");
  font.setPixelSize(26);
  font.setWeight(75);
  for (int i = 0; i < kCelle; ++i) {
    // Cells run left to right, then down: cell 7 is in column 7 % 3 = 1 and row 7 / 3 = 2, so its
    // offset is 270, 240 and its value sits at 310, 290.
    const QPoint passo(kPassoX * (i % kColonne), kPassoY * (i / kColonne));
    nomi[i] = new QLabel(QStringLiteral("Nome"), this);
    nomi[i]->setFont(font);
    PagePattern::setTextColour(nomi[i], Qt::yellow);
    nomi[i]->move(kNome + passo);
    celle[i] = new LCDNumber(this);
    celle[i]->display(0);
    celle[i]->move(kValore + passo);
  }
  // Must come last, as it fills the labels and cells created above.
  loadPageData();
}

void OnlinePageQuor::loadPageData() {
  schermo = 0;
  aggiornaValori();
}

void OnlinePageQuor::savePageData() {}

void OnlinePageQuor::handleKeyUpShort() {
  if (schermo == 0) {
    controller->back();
    return;
  }
  --schermo;
  aggiornaValori();
}

void OnlinePageQuor::handleKeyUpLong() { handleKeyUpShort(); }

// With 12 channels the step from screen 0 makes primo 12, not below n, and aggiornaValori sets
// schermo back to 0.
void OnlinePageQuor::handleKeyDownShort() {
  ++schermo;
  aggiornaValori();
}

void OnlinePageQuor::handleKeyDownLong() { handleKeyDownShort(); }

void OnlinePageQuor::aggiornaValori() {
  const int n = canSettings.getNumeroCanaliAttivi();
  int primo = kCelle * schermo;
  if (primo >= n) {
    if (schermo > 0) {
      // The last screen with channels stays in view.
      --schermo;
      primo -= kCelle;
    } else {
      // No channel enabled: the page closes (not while the factory builds
      // it, when another page is still on screen).
      if (controller->currentPageId() == PageId::kOnlinePageQuor) controller->back();
      primo = 0;
    }
  }
  // i counts filled cells while k walks the channels, so a skipped channel leaves no gap; the
  // cells left over are hidden below.
  int i = 0;
  for (int k = primo; k < primo + kCelle && k < n; ++k) {
    const int canale = canSettings.getCanaleAttivo(k);
    if (canale < 0 || canSettings.getTipoCanale(canale) == 0) continue;
    nomi[i]->setText(QString::fromStdString(canSettings.getNomeCanale(canale)));
    nomi[i]->adjustSize();
    nomi[i]->show();
    celle[i]->show();
    celle[i]->display(testoValore(canale));
    ++i;
  }
  for (; i < kCelle; ++i) {
    nomi[i]->hide();
    celle[i]->hide();
  }
}

// Channel 8 reads value index 0 and decimals slot 12. A setting of 4 gives two decimals, and
// higher ones are cut to 9.
QString OnlinePageQuor::testoValore(int canale) const {
  const float valore = cockpit->getValoreCanaleCan(canale - kPrimoCanaleUtente);
  unsigned decimali = conversionSettings.getDecimali(unsigned(canale) + kSlotDecimali);
  if (decimali == kDecimaliAutomatici) decimali = 2;
  return formatoDecimali(valore, int(std::min(decimali, 9u)));
}
