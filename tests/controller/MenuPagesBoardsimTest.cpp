#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>

#include "controller/Cockpit.h"
#include "core/Edition.h"
#include "core/Paths.h"
#include "tests/support/BoardsimCockpitTest.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"

namespace {

// The whole dashboard on boardsim's board: the menus reached from the race
// screen by the page controller's keys, their saves in the settings files
// and their pushes in boardsim's log of the board's bus and serial line 2.
class MenuPagesBoardsim : public BoardsimCockpitTest {
 protected:
  void SetUp() override {
    BoardsimCockpitTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(avviaBoardsim(""));
  }
  void start() {
    cockpit_ = std::make_unique<Cockpit>();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !cockpit_->isAvvioInCorso() && cockpit_->isSeriale2Aperta(); }, 15000));
    notices_ = std::make_unique<NoticeRecorder>();
  }
  std::string busLog() const { return readFile("/boardsim/i2c.log"); }
};

TEST_F(MenuPagesBoardsim, OptionsFromTheMainMenuSavedAndPushedToTheBoard) {
  if (Edition::dataLogger) GTEST_SKIP() << "pages opened by navigation, which the data logger does not offer";
  start();
  gui().goToPage(PageId::kMenuPage);
  ASSERT_EQ(gui().currentPageId(), PageId::kMenuPage);
  press("uD");
  ASSERT_EQ(gui().currentPageId(), PageId::kOpzioniPage);
  const std::size_t before = busLog().size();
  // Stand-by: DN to its row, edit, three hours up, end the edit.
  press("dDuuuU");
  EXPECT_NE(readFile("/home/root/settings/opzioniSettings.cfg").find("standByTime=3\n"), std::string::npos);
  ASSERT_TRUE(QTest::qWaitFor([&] { return busLog().find(" 0x80 03", before) != std::string::npos; }, 5000));
  // Back to the menu and the race screen.
  press("UU");
  EXPECT_EQ(gui().currentPageId(), PageId::kRaceWidgetQuor);
}

TEST_F(MenuPagesBoardsim, TheInputsMenuClearsTheErrorCodesOverSerialLineTwo) {
  if (Edition::dataLogger) GTEST_SKIP() << "pages opened by navigation, which the data logger does not offer";
  writeFile("/home/root/settings/conversionSettings.cfg", "I,TIPO_SENSORE_ACQUA=93\n");
  conversionSettings = ConversionSettings(PATH_SETTINGS_DIR + "conversionSettings.cfg");
  start();
  gui().goToPage(PageId::kMenuPage);
  const std::size_t before = busLog().size();
  press("ddddD");
  ASSERT_EQ(gui().currentPageId(), PageId::kMenuIngressi2Page);
  // Every show sends the board all settings.
  ASSERT_TRUE(QTest::qWaitFor([&] { return busLog().find(" 0x80 ", before) != std::string::npos; }, 5000));
  press("uuD");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return readFile("/boardsim/serial2.log").find(" 60 $ERASE,") != std::string::npos; }, 5000));
  ASSERT_FALSE(notices_->texts.empty());
  EXPECT_EQ(notices_->texts.back(), "Comando inviato");
  // A firmware upload holds the line: nothing goes out, and the page says so.
  cockpit_->setModalitaFirmware(true);
  press("D");
  EXPECT_NE(notices_->texts.back().indexOf("Comando non inviato"), -1);
  cockpit_->setModalitaFirmware(false);
}

}  // namespace
