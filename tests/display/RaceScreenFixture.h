#pragma once

#include <QLabel>
#include <QStackedWidget>
#include <cstdint>
#include <memory>

#include "core/SensorDataPacket.h"
#include "core/VisualSettings.h"
#include "display/RaceScreenStyles.h"
#include "display/RaceWidgetQuor.h"
#include "display/widgets/LcdReadout.h"
#include "tests/support/FakeCockpit.h"
#include "tests/support/GlobalVehicleTest.h"
#include "ui/GuiController.h"

// The race screen as the controller builds it, offscreen, at index 0 of an
// 800 x 480 page stack with the page controller, a fake controller whose
// factory builds a stand-in page for every id, and a clock the test moves.
// Settings are the test's own; the track settings are in force.
//
// The data logger's race screen is neither laid out nor refreshed, and its
// keys stop no recording: the dashboards' tests of all that are skipped
// there; a fixture for the data logger's own says so with perRegistratore.
class RaceScreenFixture : public GlobalVehicleTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Moves the clock on and hands the race screen one packet.
  void refresh(std::int64_t afterMs = 100, const SensorDataPacket& packet = SensorDataPacket());
  // Applies the style (and the settings as they are now).
  void style(int code);
  // A style of the full edition that this one lacks: the Bluetooth-only
  // edition has no Tech styles, so their cases say nothing there.
  static bool lacks(int code) {
    return code >= int(VisualSettings::kStiliSfondo) && code < RaceScreenStyles::kStili;
  }

  template <typename W = QLabel>
  W* child(const char* name) const {
    return race->findChild<W*>(name);
  }
  QLabel* label(const char* name) const { return child<QLabel>(name); }
  LcdReadout* lcd(const char* name) const { return child<LcdReadout>(name); }
  int current() const { return controller->currentPageId(); }

  std::int64_t now = 1000000;
  std::unique_ptr<QStackedWidget> stack;
  std::unique_ptr<FakeCockpit> cockpit;
  std::unique_ptr<GuiController> controller;
  RaceWidgetQuor* race = nullptr;
  bool perRegistratore = false;
};

// A packet whose ECU words (18 and 20) are set per sample.
SensorDataPacket packetWith(std::initializer_list<std::tuple<int, int, std::uint32_t>> words);
