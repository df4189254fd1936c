/*
 * Brings a Cockpit up and down inside the test process, with the simulator started on the same
 * root. SetUp lays out the files and key devices and changes two process-wide hooks, which
 * TearDown sets again. The derived test calls avviaBoardsim and fills cockpit_ itself; gui() and
 * press() dereference that pointer, so they come after it.
 */
#include "tests/support/BoardsimCockpitTest.h"

#include "controller/Cockpit.h"
#include "platform/Mount.h"
#include "platform/ShellCommand.h"
#include "sim/SimulatedKeys.h"
#include "tests/support/PortaBusVirtuale.h"
#include "ui/GuiController.h"
#include "ui/TimeoutMessageDialog.h"

BoardsimCockpitTest::BoardsimCockpitTest() = default;

BoardsimCockpitTest::~BoardsimCockpitTest() = default;

void BoardsimCockpitTest::SetUp() {
  GlobalVehicleTest::SetUp();
  writeFile("/dev/mmcblk2p3/sd.txt", "");
  writeFile("/media/sd1/mountpoint.txt", "");
  writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
  ASSERT_TRUE(SimulatedKeys(root()).prepara());
  // Read once here: a derived class that wants another scale sets dialogTimeScale_ before calling
  // this SetUp.
  TimeoutMessageDialog::setTimeScale(dialogTimeScale_);
  ShellCommand::setPowerOffHandler([] {});
}

void BoardsimCockpitTest::TearDown() {
  notices_.reset();
  cockpit_.reset();
  sim_.ferma();
  // A test may have installed its own handler; the empty one replaces it before the test object
  // goes.
  ShellCommand::setPowerOffHandler([] {});
  TimeoutMessageDialog::setTimeScale(1);
  Mount::unmountAllSimulated();
  GlobalVehicleTest::TearDown();
}

::testing::AssertionResult BoardsimCockpitTest::avviaBoardsim(const std::string& scenario) {
  writeFile("/scenario.txt", scenario);
  std::string errore;
  if (!sim_.avvia(KELVRA_BOARDSIM, root(), root() + "/scenario.txt", usaPortaBusVirtuale(), errore))
    return ::testing::AssertionFailure() << errore;
  return ::testing::AssertionSuccess();
}

GuiController& BoardsimCockpitTest::gui() { return *cockpit_->guiController(); }

void BoardsimCockpitTest::press(const std::string& keys) {
  for (char key : keys) {
    if (key == 'u') gui().keyUpShort();
    if (key == 'U') gui().keyUpLong();
    if (key == 'd') gui().keyDownShort();
    if (key == 'D') gui().keyDownLong();
  }
}
