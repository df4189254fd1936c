#include <gtest/gtest.h>

#include <QStackedWidget>
#include <QTest>
#include <memory>
#include <string>

#include "controller/Cockpit.h"
#include "core/Edition.h"
#include "tests/support/BoardsimCockpitTest.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"

namespace {

// The whole dashboard on boardsim's board, whose analog input 3 and fuel
// level sensor the scenario holds at one raw value and then at another:
// the alarm page learns a threshold from the two readings and the
// auto-calibration page the fuel lamp's, as a mechanic does it on the bike;
// the settings files keep the results and boardsim's write log the pushes.
class SetupPagesBoardsim : public BoardsimCockpitTest {
 protected:
  static constexpr unsigned kInput3 = 2;
  static constexpr unsigned kFuelLevel = 13;

  void SetUp() override {
    BoardsimCockpitTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(avviaBoardsim("analog 3 200\nat 20 analog 3 800\nlevel fuel 400\nat 24 level fuel 600\n"));
    cockpit_ = std::make_unique<Cockpit>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cockpit_->isAvvioInCorso(); }, 15000));
    notices_ = std::make_unique<NoticeRecorder>();
  }
  std::string busLog() const { return readFile("/boardsim/i2c.log"); }
  PageRows* rows() const { return cockpit_->finestra()->currentWidget()->findChild<PageRows*>(); }
  void toRow(int row) {
    for (int i = 0; i < 12 && rows()->cursorRow() != row; ++i) press("d");
    ASSERT_EQ(rows()->cursorRow(), row);
  }
  // The board's raw reading as the controller holds it, once it is this.
  ::testing::AssertionResult reads(unsigned channel, int raw) {
    if (QTest::qWaitFor([&] { return cockpit_->getValoreIntero(channel) == raw; }, 30000))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "raw channel " << channel << " reads " << cockpit_->getValoreIntero(channel) << ", not " << raw;
  }
};

TEST_F(SetupPagesBoardsim, ThresholdsLearnedFromTheBoardsLiveReadings) {
  if (Edition::dataLogger) GTEST_SKIP() << "pages opened by navigation, which the data logger does not offer";
  // The alarm page, from the main menu: slot 0 watches analog input 3.
  gui().goToPage(PageId::kMenuPage);
  press("dddddD");
  ASSERT_EQ(gui().currentPageId(), PageId::kAllarmiPage);
  enum { kChannel = 6, kDirection = 7, kThreshold = 8 };
  toRow(kChannel);
  press("DuuU");
  EXPECT_EQ(rows()->value(kChannel), QString::fromStdString(conversionSettings.canaleAnalogico(3).nome));
  // "Auto": the LED off, then on.
  toRow(kDirection);
  ASSERT_TRUE(reads(kInput3, 200));
  press("DuU");
  press("d");
  ASSERT_TRUE(reads(kInput3, 800));
  press("d");
  EXPECT_EQ(rows()->value(kDirection), "Maggiore");
  EXPECT_EQ(rows()->value(kThreshold), "500.0");
  const std::size_t before = busLog().size();
  press("U");
  EXPECT_EQ(gui().currentPageId(), PageId::kMenuPage);
  const std::string alarms = readFile("/home/root/settings/alarmSettings.cfg");
  EXPECT_NE(alarms.find("canaleAssociato_0=2\n"), std::string::npos);
  EXPECT_NE(alarms.find("dirSoglia_0=3\n"), std::string::npos);
  EXPECT_NE(alarms.find("soglia_0=500\n"), std::string::npos);
  // The LED power (the default, medium: 2), the contrast, 1.
  ASSERT_TRUE(QTest::qWaitFor([&] { return busLog().find(" 0x84 02 ", before) != std::string::npos; }, 5000));

  // The fuel lamp by the auto-calibration page: reserve, then full.
  press("uD");
  ASSERT_EQ(gui().currentPageId(), PageId::kMenuIngressi2Page);
  press("D");
  ASSERT_EQ(gui().currentPageId(), PageId::kMenuConfiguraPage);
  press("dD");
  ASSERT_EQ(gui().currentPageId(), PageId::kAutoPage);
  press("D");
  for (int i = 0; i < 10 && rows()->value(0) != "Livello benzina"; ++i) press("u");
  press("U");
  toRow(2);
  ASSERT_TRUE(reads(kFuelLevel, 400));
  press("Dd");
  ASSERT_TRUE(reads(kFuelLevel, 600));
  press("d");
  const std::string vehicle = readFile("/home/root/settings/conversionSettings.cfg");
  EXPECT_NE(vehicle.find("I,SOGLIA_BENZINA=500\n"), std::string::npos);
  EXPECT_NE(vehicle.find("I,VERSO_BENZINA=1\n"), std::string::npos);
  ASSERT_FALSE(notices_->texts.empty());
  EXPECT_EQ(notices_->texts.back(), "<P ALIGN=CENTER><br> Sensore  configurato <br></P>");

  // The pulse counts from the input page, the brightness test from the alarm page.
  press("U");
  ASSERT_EQ(gui().currentPageId(), PageId::kMenuConfiguraPage);
  press("uD");
  ASSERT_EQ(gui().currentPageId(), PageId::kIngressiPage);
  const unsigned vel1 = conversionSettings.leggiVeloc1Impu() + 1;
  toRow(1);
  const std::size_t beforePulses = busLog().size();
  press("DuU");
  const std::string pulses =
      QString::asprintf(" 0x82 %02X %02X ", conversionSettings.leggiMotoreImpu(), vel1).toStdString();
  EXPECT_TRUE(QTest::qWaitFor([&] { return busLog().find(pulses, beforePulses) != std::string::npos; }, 5000))
      << pulses;
  press("UUUdD");
  ASSERT_EQ(gui().currentPageId(), PageId::kAllarmiPage);
  toRow(4);
  const std::size_t beforeTest = busLog().size();
  press("D");
  EXPECT_TRUE(QTest::qWaitFor([&] { return busLog().find(" 0x81", beforeTest) != std::string::npos; }, 5000));
}

}  // namespace
