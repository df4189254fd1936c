#include "ui/GuiController.h"

#include <QDebug>
#include <QStackedWidget>
#include <algorithm>
#include <exception>
#include <iterator>

#include "core/CurrentModel.h"
#include "core/Edition.h"
#include "ui/CockpitAccess.h"
#include "ui/KeyInputHandler.h"
#include "ui/LoadingNotice.h"
#include "ui/NavigationTable.h"
#include "ui/Page.h"
#include "ui/RaceScreenSettings.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/TipoMoto.h"

using NavigationTable::BackWay;
using NavigationTable::Guard;

namespace {

// Marks the screen on top busy for a scope, and gives the mark back as it
// was (a key handler may open a page, whose preparation is busy too).
class Busy {
 public:
  explicit Busy(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~Busy() { flag_ = was_; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

GuiController::GuiController(QStackedWidget* stack, CockpitAccess* cockpit)
    : QObject(nullptr), stack_(stack), cockpit_(cockpit) {
  std::fill(std::begin(pageIndex_), std::end(pageIndex_), -1);
  pageIndex_[PageId::kRaceWidgetQuor] = 0;
}

int GuiController::currentPageId() const { return currentId_; }

bool GuiController::isVideoViewFromRace() const {
  return enteredFromRaceScreen_ && currentId_ == PageId::kVideoViewPage;
}

bool GuiController::isEnteredFromRaceScreen() const { return enteredFromRaceScreen_; }

void GuiController::showPage(int id) {
  if (!PageId::isScreen(id)) return;
  if (pageIndex_[id] == -1) {
    const int before = stack_->count();
    cockpit_->creaPagina(id);
    // A factory that built nothing must not leave the id pointing at
    // whichever page happens to be last in the stack.
    if (stack_->count() == before) {
      qWarning() << "GuiController: no page" << id;
      return;
    }
    pageIndex_[id] = stack_->count() - 1;
  }
  currentId_ = id;
  stack_->setCurrentIndex(pageIndex_[id]);
  try {
    const Busy busy(busy_);
    prepare(id);
  } catch (const std::exception& e) {
    qWarning("GuiController: eccezione preparando la pagina %d: %s", id, e.what());
  }
}

void GuiController::prepare(int id) {
  switch (id) {
    case PageId::kRaceWidgetQuor:
      if (auto* race = dynamic_cast<RaceScreenSettings*>(stack_->widget(0))) race->loadSettings();
      break;
    case PageId::kTempiPage:
      // The notice first; the controller loads the lap times with the next
      // sensor packet, once the notice has been painted.
      if (auto* page = dynamic_cast<LoadingNotice*>(stack_->currentWidget())) page->mostraCaricamento(true);
      cockpit_->setPaginaCorrenteGui(true);
      break;
    case PageId::kCancellaPage:
    case PageId::kMenuConnessioni:
      break;
    default:
      loadCurrentPage();
  }
}

void GuiController::goToPage(int id) {
  // The data logger offers no interaction on its display: no page opens by
  // navigation (the controller still shows its own pages).
  if constexpr (Edition::dataLogger) return;
  if (!PageId::isScreen(id)) return;
  if (currentId_ == PageId::kRaceWidgetQuor && NavigationTable::setsRaceScreenFlag(id)) {
    enteredFromRaceScreen_ = true;
  }
  if (currentId_ == PageId::kMenuConnessioni && cockpit_->isAvvioInCorso()) {
    cockpit_->mostraAvvioInCorso();
    return;
  }
  const NavigationTable::Move* move = NavigationTable::findMove(currentId_, id);
  if (move == nullptr) return;
  if ((move->guard == Guard::kStartUp && cockpit_->isAvvioInCorso()) ||
      (move->guard == Guard::kCircuits && !cockpit_->getFlagGui())) {
    cockpit_->mostraAvvioInCorso();
    return;
  }
  showPage(id);
}

void GuiController::back() {
  if (!PageId::isScreen(currentId_)) return;
  const NavigationTable::BackRule rule = NavigationTable::backRule(currentId_);
  switch (rule.way) {
    case BackWay::kNoMove:
      break;
    case BackWay::kRaceScreenClearingFlag:
      showPage(PageId::kRaceWidgetQuor);
      enteredFromRaceScreen_ = false;
      break;
    case BackWay::kRaceScreenKeepingFlag:
      showPage(PageId::kRaceWidgetQuor);
      break;
    case BackWay::kPage:
      showPage(rule.target);
      break;
    case BackWay::kRaceScreenOrPage:
      if (enteredFromRaceScreen_) {
        showPage(PageId::kRaceWidgetQuor);
        enteredFromRaceScreen_ = false;
      } else {
        showPage(rule.target);
      }
      break;
    case BackWay::kPageByModel: {
      // The team's code 65 is read as 8 by every reader of the code: its
      // rules also look at the stored code.
      const bool modello = CurrentModel::code() == rule.model ||
                           (rule.model == TipoMoto::kSquadraSbk && conversionSettings.isSquadraSbk());
      showPage(modello ? rule.modelTarget : rule.target);
      break;
    }
  }
}

void GuiController::loadCurrentPage() {
  const Busy busy(busy_);
  if (auto* page = dynamic_cast<Page*>(stack_->currentWidget())) page->loadPageData();
}

template <typename Call>
void GuiController::deliverKey(Call call) {
  // A handler or a page load that shows a notice runs the notice's own
  // event loop, which would hand the screen the next key while it is still
  // busy: keys pressed while a notice is up are dropped, as a modal notice
  // should.
  if (busy_) return;
  auto* handler = dynamic_cast<KeyInputHandler*>(stack_->currentWidget());
  if (handler == nullptr) return;
  const Busy busy(busy_);
  // No key ends the program: a page that fails on one is left for the race
  // screen, which needs nothing of the page's state.
  const int id = currentId_;
  try {
    call(handler);
    return;
  } catch (const std::exception& e) {
    qWarning("GuiController: eccezione nel tasto della pagina %d: %s", id, e.what());
  } catch (...) {
    qWarning("GuiController: eccezione nel tasto della pagina %d", id);
  }
  enteredFromRaceScreen_ = false;
  showPage(PageId::kRaceWidgetQuor);
}

void GuiController::keyUpShort() {
  deliverKey([](KeyInputHandler* h) { h->handleKeyUpShort(); });
}

void GuiController::keyUpLong() {
  deliverKey([](KeyInputHandler* h) { h->handleKeyUpLong(); });
}

void GuiController::keyDownShort() {
  deliverKey([](KeyInputHandler* h) { h->handleKeyDownShort(); });
}

void GuiController::keyDownLong() {
  deliverKey([](KeyInputHandler* h) { h->handleKeyDownLong(); });
}
