/*
 * Builds and takes down the widget stack, fake cockpit and page controller around each test, and
 * finds pages on the stack by their id.
 */
#include "tests/support/PageFixture.h"

#include "core/Style.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"

void PageFixture::SetUp() {
  // The settings are replaced first, before any widget or controller that could read them is
  // built.
  GlobalVehicleTest::SetUp();
  stack = std::make_unique<QStackedWidget>();
  stack->setWindowFlags(Qt::FramelessWindowHint);
  stack->setFixedSize(800, 480);
  stack->setPalette(paletteHighlightTransparent);
  race = new RaceScreenStandIn(stack.get());
  stack->addWidget(race);
  stack->setCurrentIndex(0);
  cockpit = std::make_unique<FakeCockpit>(stack.get());
  controller = std::make_unique<GuiController>(stack.get(), cockpit.get());
}

void PageFixture::TearDown() {
  // The controller goes first, as it was given raw pointers to the other two; the stack then
  // deletes its child widgets, race included.
  controller.reset();
  stack.reset();
  cockpit.reset();
  GlobalVehicleTest::TearDown();
}

void PageFixture::standIns() {
  for (int id = PageId::kFirstPage; id <= PageId::kLastPage; ++id) {
    // Ids the test has already registered keep their own page.
    if (cockpit->hasPage(id)) continue;
    cockpit->registerPage(id, [this, id](QStackedWidget* parent) -> QWidget* {
      return new PageStandIn(id, controller.get(), parent);
    });
  }
}

void PageFixture::open(int id) { controller->showPage(id); }

PageStandIn* PageFixture::standIn(int id) const {
  for (int i = 0; i < stack->count(); ++i) {
    auto* page = dynamic_cast<PageStandIn*>(stack->widget(i));
    if (page != nullptr && page->id == id) return page;
  }
  return nullptr;
}

PageRows* PageFixture::rows() const { return top() != nullptr ? top()->findChild<PageRows*>() : nullptr; }
