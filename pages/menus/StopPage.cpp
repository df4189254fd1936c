#include "pages/menus/StopPage.h"

#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"

namespace {

constexpr int kFlashMs = 500;
constexpr int kShownMs = 60 * 1000;

}  // namespace

StopPage::StopPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(controller, parent), cockpit(cockpit) {
  showImage(true);
  flashTimer.setSingleShot(true);
  flashTimer.setInterval(kFlashMs);
  connect(&flashTimer, &QTimer::timeout, this, &StopPage::cambiaSfondo);
}

void StopPage::showImage(bool yellow) {
  yellowShown = yellow;
  PagePattern::setBackground(this, yellow ? ":gui/res/stopGiallo.png" : ":gui/res/stopRosso.png");
}

// Any key: the rider has seen the sign.
void StopPage::handleKeyUpShort() { controller->back(); }
void StopPage::handleKeyUpLong() { controller->back(); }
void StopPage::handleKeyDownShort() { controller->back(); }
void StopPage::handleKeyDownLong() { controller->back(); }

void StopPage::loadPageData() {
  shownAt = clock();
  flashTimer.start();
}

void StopPage::cambiaSfondo() {
  flashTimer.stop();
  showImage(!yellowShown);
  // A step still pending when the rider left must not send back the page
  // shown since.
  if (controller->currentPageId() != PageId::kStopPage) return;
  if (clock() - shownAt > kShownMs) {
    controller->back();
    return;
  }
  flashTimer.start();
}
