/*
 * Builds and tears down the race screen that the display tests drive. The page stack, the fake
 * cockpit and the page controller come first, then the race screen, which takes all three and a
 * clock that reads the test's own time. Tests then call refresh, which moves that clock before
 * handing over a packet, or style, which stores a code in the track settings and has the screen
 * rebuilt.
 */
#include "tests/display/RaceScreenFixture.h"

#include "core/Edition.h"
#include "core/ModalitaGlobale.h"
#include "core/VisualSettings.h"
#include "tests/support/PageStandIn.h"
#include "ui/PageId.h"
#include "ui/TimeoutMessageDialog.h"

void RaceScreenFixture::SetUp() {
  GlobalVehicleTest::SetUp();
  currentVisualSettings = &visualSettingsPista;
  modalitaGlobale = 0;
  // Notices close at once.
  TimeoutMessageDialog::setTimeScale(0.0);
  stack = std::make_unique<QStackedWidget>();
  stack->setFixedSize(800, 480);
  cockpit = std::make_unique<FakeCockpit>(stack.get());
  controller = std::make_unique<GuiController>(stack.get(), cockpit.get());
  for (int id = PageId::kFirstPage; id <= PageId::kLastPage; ++id) {
    cockpit->registerPage(id, [this, id](QStackedWidget* parent) -> QWidget* {
      return new PageStandIn(id, controller.get(), parent);
    });
  }
  race = new RaceWidgetQuor(controller.get(), cockpit.get(), nullptr, stack.get(), [this] { return now; });
  stack->addWidget(race);
  stack->setCurrentIndex(0);
  // A skip here keeps the test body from running, but TearDown still follows.
  if (Edition::dataLogger && !perRegistratore) GTEST_SKIP() << "the dashboards' race screen";
}

void RaceScreenFixture::TearDown() {
  // The controller goes before the stack and cockpit it was given. The stack deletes the race
  // screen, its child, while the cockpit still exists.
  controller.reset();
  stack.reset();
  cockpit.reset();
  TimeoutMessageDialog::setTimeScale(1.0);
  currentVisualSettings = &visualSettingsPista;
  modalitaGlobale = 0;
  GlobalVehicleTest::TearDown();
}

void RaceScreenFixture::refresh(std::int64_t afterMs, const SensorDataPacket& packet) {
  now += afterMs;
  race->updateDisplayAreas(cockpit.get(), packet, Time(14, 5, 0));
}

void RaceScreenFixture::style(int code) {
  visualSettingsPista.setColoreSfondo(unsigned(code));
  race->aggiornaSfondo();
}

SensorDataPacket packetWith(std::initializer_list<std::tuple<int, int, std::uint32_t>> words) {
  SensorDataPacket packet;
  for (const auto& [sample, word, value] : words) packet.campioni[sample].parole[word] = value;
  return packet;
}
