#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>

#include "controller/Cockpit.h"
#include "core/Paths.h"
#include "platform/Mount.h"
#include "platform/ShellCommand.h"
#include "sim/SimulatedKeys.h"
#include "tests/support/BoardPageFixture.h"
#include "tests/support/GlobalVehicleTest.h"
#include "tests/support/PortaBusVirtuale.h"
#include "tests/support/ProcessoBoardsim.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"

namespace {

// The whole dashboard on boardsim's board: the menus reached from the race
// screen by the page controller's keys, their saves in the settings files
// and their pushes in boardsim's log of the board's bus and serial line 2.
class MenuPagesBoardsim : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    writeFile("/dev/mmcblk2p3/sd.txt", "");
    writeFile("/media/sd1/mountpoint.txt", "");
    writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
    ASSERT_TRUE(SimulatedKeys(root()).prepara());
    writeFile("/scenario.txt", "");
    std::string error;
    ASSERT_TRUE(sim_.avvia(KELVRA_BOARDSIM, root(), root() + "/scenario.txt", usaPortaBusVirtuale(), error))
        << error;
    ShellCommand::setPowerOffHandler([] {});
  }
  void TearDown() override {
    cockpit_.reset();
    sim_.ferma();
    ShellCommand::setPowerOffHandler([] {});
    Mount::unmountAllSimulated();
    GlobalVehicleTest::TearDown();
  }
  void start() {
    cockpit_ = std::make_unique<Cockpit>();
    QTRY_VERIFY_WITH_TIMEOUT(!cockpit_->isAvvioInCorso() && cockpit_->isSeriale2Aperta(), 15000);
    notices_ = std::make_unique<NoticeRecorder>();
  }
  GuiController& gui() { return *cockpit_->guiController(); }
  // Key events as the key threads hand them over: u, U, d, D.
  void press(const std::string& keys) {
    for (char key : keys) {
      if (key == 'u') gui().keyUpShort();
      if (key == 'U') gui().keyUpLong();
      if (key == 'd') gui().keyDownShort();
      if (key == 'D') gui().keyDownLong();
    }
  }
  std::string busLog() const { return readFile("/boardsim/i2c.log"); }

  ProcessoBoardsim sim_;
  std::unique_ptr<Cockpit> cockpit_;
  std::unique_ptr<NoticeRecorder> notices_;
};

TEST_F(MenuPagesBoardsim, OptionsFromTheMainMenuSavedAndPushedToTheBoard) {
  start();
  gui().goToPage(PageId::kMenuPage);
  ASSERT_EQ(gui().currentPageId(), PageId::kMenuPage);
  press("uD");
  ASSERT_EQ(gui().currentPageId(), PageId::kOpzioniPage);
  const std::size_t before = busLog().size();
  // Stand-by: DN to its row, edit, three hours up, end the edit.
  press("dDuuuU");
  EXPECT_NE(readFile("/home/root/settings/opzioniSettings.cfg").find("standByTime=3\n"), std::string::npos);
  QTRY_VERIFY_WITH_TIMEOUT(busLog().find(" 0x80 03", before) != std::string::npos, 5000);
  // Back to the menu and the race screen.
  press("UU");
  EXPECT_EQ(gui().currentPageId(), PageId::kRaceWidgetQuor);
}

TEST_F(MenuPagesBoardsim, TheInputsMenuClearsTheErrorCodesOverSerialLineTwo) {
  writeFile("/home/root/settings/conversionSettings.cfg", "I,TIPO_SENSORE_ACQUA=93\n");
  conversionSettings = ConversionSettings(PATH_SETTINGS_DIR + "conversionSettings.cfg");
  start();
  gui().goToPage(PageId::kMenuPage);
  const std::size_t before = busLog().size();
  press("ddddD");
  ASSERT_EQ(gui().currentPageId(), PageId::kMenuIngressi2Page);
  // Every show sends the board all settings.
  QTRY_VERIFY_WITH_TIMEOUT(busLog().find(" 0x80 ", before) != std::string::npos, 5000);
  press("uuD");
  QTRY_VERIFY_WITH_TIMEOUT(readFile("/boardsim/serial2.log").find(" 60 $ERASE,") != std::string::npos, 5000);
  ASSERT_FALSE(notices_->texts.empty());
  EXPECT_EQ(notices_->texts.back(), "Comando inviato");
  // A firmware upload holds the line: nothing goes out, and the page says so.
  cockpit_->setModalitaFirmware(true);
  press("D");
  EXPECT_NE(notices_->texts.back().indexOf("Comando non inviato"), -1);
  cockpit_->setModalitaFirmware(false);
}

}  // namespace
