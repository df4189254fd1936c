#pragma once

#include <QStackedWidget>
#include <memory>

#include "tests/support/FakeCockpit.h"
#include "tests/support/GlobalVehicleTest.h"
#include "tests/support/PageStandIn.h"
#include "ui/GuiController.h"

class PageRows;

// A page stack as the controller builds it, offscreen: 800 x 480, the race
// screen stand-in at index 0, the page controller, and a fake controller
// whose factory builds what the test registers (standIns() fills every other
// id with a PageStandIn). Keys go in as the key threads send them. Settings
// are the test's own (GlobalVehicleTest).
class PageFixture : public GlobalVehicleTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Registers a page class for an id: built as Class(stack, controller, args...).
  template <typename Class, typename... Args>
  void registerPage(int id, Args... args) {
    cockpit->registerPage(id, [this, args...](QStackedWidget* parent) -> QWidget* {
      return new Class(parent, controller.get(), args...);
    });
  }
  // A PageStandIn for every page id with no page registered.
  void standIns();

  // Shows a page (building it) without the navigation table.
  void open(int id);
  int current() const { return controller->currentPageId(); }
  QWidget* top() const { return stack->currentWidget(); }
  // The stand-in on top, null when the page on top is not one.
  PageStandIn* standIn() const { return dynamic_cast<PageStandIn*>(top()); }
  // The stand-in built for an id, null when none was.
  PageStandIn* standIn(int id) const;
  // The rows of the page on top, null when it has none.
  PageRows* rows() const;

  // One key event, as the key threads deliver it.
  void upShort() { controller->keyUpShort(); }
  void upLong() { controller->keyUpLong(); }
  void downShort() { controller->keyDownShort(); }
  void downLong() { controller->keyDownLong(); }

  std::unique_ptr<QStackedWidget> stack;
  RaceScreenStandIn* race = nullptr;
  std::unique_ptr<FakeCockpit> cockpit;
  std::unique_ptr<GuiController> controller;
};
