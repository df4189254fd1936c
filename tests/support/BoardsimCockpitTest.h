#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/GlobalVehicleTest.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/ProcessoBoardsim.h"

class Cockpit;
class GuiController;

// The whole dashboard in-process on boardsim's board and buses: a root whose
// SD card and USB key read as mounted, the simulated keys' devices, no
// power-off; boardsim on a scenario and the Cockpit as the test starts them.
// At the end the notices, the Cockpit and boardsim stop in that order, then
// the simulated mounts.
class BoardsimCockpitTest : public GlobalVehicleTest {
 protected:
  BoardsimCockpitTest();
  ~BoardsimCockpitTest() override;

  void SetUp() override;
  void TearDown() override;

  // boardsim on the root, playing these scenario lines (/scenario.txt), its
  // buses on this program's virtual-bus port.
  ::testing::AssertionResult avviaBoardsim(const std::string& scenario);
  GuiController& gui();
  // Key events as the key threads hand them over: u, U, d, D.
  void press(const std::string& keys);

  // The time scale of the timed message dialogs while the test runs.
  double dialogTimeScale_ = 1;
  ProcessoBoardsim sim_;
  std::unique_ptr<Cockpit> cockpit_;
  std::unique_ptr<NoticeRecorder> notices_;
};
