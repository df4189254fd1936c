#include <gtest/gtest.h>

#include <QLCDNumber>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <memory>
#include <string>

#include "can/CanSettings.h"
#include "controller/Cockpit.h"
#include "core/Edition.h"
#include "core/VisualSettings.h"
#include "display/DisplayItems.h"
#include "display/widgets/LCDNumber.h"
#include "pages/live/MeccanicoPage.h"
#include "pages/live/OnlinePage.h"
#include "pages/live/OnlinePage2.h"
#include "pages/live/OnlinePageQuor.h"
#include "pages/setup/CanPageKelvra3Complete.h"
#include "platform/ShellCommand.h"
#include "tests/support/BoardsimCockpitTest.h"
#include "tests/support/QtPrinters.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

// The Ducati whose ECU boardsim plays on the buses, with user channels of
// its preset and one decoded by hand.
constexpr unsigned kModel = 61;
constexpr int kUserChannel = 17;

// The whole dashboard on boardsim's board and buses: the live data, box and
// CAN pages reached from their menus by the keys, refreshed by the packets.
class LivePagesBoardsim : public BoardsimCockpitTest {
 protected:
  void SetUp() override {
    BoardsimCockpitTest::SetUp();
    if (HasFatalFailure()) return;
    conversionSettings.setTipoMoto(kModel);
    conversionSettings.salva();
    // The engine speed frame's bytes 3 (low) and 2 (high), halved: the engine speed.
    canSettings.setTipoCanale(kUserChannel, 9);
    canSettings.setNomeCanale(kUserChannel, "Revs");
    canSettings.setIndirizzo(kUserChannel, "36");
    canSettings.setByteLsb(kUserChannel, 3);
    canSettings.setByteMsb(kUserChannel, 2);
    canSettings.setDivisione(kUserChannel, 1);
    canSettings.setMinimo(kUserChannel, 1);
    canSettings.setMassimo(kUserChannel, 0);
    canSettings.salva();
    const unsigned cells[] = {23, 21, 24, 0};
    for (int c = 0; c < 4; ++c) visualSettingsPista.setSceltaPagina(0, c, cells[c]);
    visualSettingsPista.save();
    ASSERT_TRUE(avviaBoardsim(""));
    cockpit_ = std::make_unique<Cockpit>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cockpit_->isAvvioInCorso(); }, 15000));
    notices_ = std::make_unique<NoticeRecorder>();
  }
  template <typename Page>
  Page* top() {
    return dynamic_cast<Page*>(cockpit_->finestra()->currentWidget());
  }
  QString row(int r) {
    const PageRows* rows = cockpit_->finestra()->currentWidget()->findChild<PageRows*>();
    return rows != nullptr ? rows->value(r) : QString();
  }
  void screenshot(const QString& name) {
    const QString folder = qEnvironmentVariable("KELVRA_SCREENSHOTS");
    if (!folder.isEmpty()) cockpit_->finestra()->grab().save(folder + "/" + name + ".png");
  }
};

TEST_F(LivePagesBoardsim, TheLiveDataPagesFromTheInputsMenu) {
  if (Edition::dataLogger) GTEST_SKIP() << "pages opened by navigation, which the data logger does not offer";
  gui().goToPage(PageId::kMenuPage);
  press("ddddD");
  ASSERT_EQ(gui().currentPageId(), PageId::kMenuIngressi2Page);
  press("dD");
  ASSERT_EQ(gui().currentPageId(), PageId::kOnlinePage);
  // The ride's engine speed reaches the page with the packets.
  OnlinePage* acquisition = top<OnlinePage>();
  ASSERT_NE(acquisition, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return acquisition->cella(8)->text().toDouble() > 500; }, 5000));
  screenshot("page16_boardsim");

  press("D");
  ASSERT_EQ(gui().currentPageId(), PageId::kOnlinePage2);
  OnlinePage2* ecu = top<OnlinePage2>();
  // The battery.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ecu->cella(4)->text().toDouble() > 11; }, 5000));
  screenshot("page24_boardsim");

  // The CAN channels: the preset's and the one decoded by hand, their values
  // as the controller's channel table has them.
  press("D");
  ASSERT_EQ(gui().currentPageId(), PageId::kOnlinePageQuor);
  OnlinePageQuor* can = top<OnlinePageQuor>();
  const int enabled = canSettings.getNumeroCanaliAttivi();
  ASSERT_GT(enabled, 1);
  const int last = canSettings.getCanaleAttivo(enabled - 1);
  EXPECT_EQ(last, kUserChannel);
  EXPECT_EQ(can->nome(enabled - 1)->text(), "Revs");
  EXPECT_EQ(can->nome(0)->text(),
            QString::fromStdString(canSettings.getNomeCanale(canSettings.getCanaleAttivo(0))));
  ASSERT_TRUE(QTest::qWaitFor([&] { return can->cella(enabled - 1)->text().toDouble() > 500; }, 5000))
      << can->cella(enabled - 1)->text().toStdString();
  screenshot("page68_boardsim");
  press("U");
  EXPECT_EQ(gui().currentPageId(), PageId::kOnlinePage2);
}

TEST_F(LivePagesBoardsim, TheBoxPagesFromTheRaceScreen) {
  if (Edition::dataLogger) GTEST_SKIP() << "pages opened by navigation, which the data logger does not offer";
  gui().goToPage(PageId::kMeccanicoPage);
  ASSERT_EQ(gui().currentPageId(), PageId::kMeccanicoPage);
  MeccanicoPage* box = top<MeccanicoPage>();
  // Engine speed, once the ride has begun (slow on a loaded machine under the sanitizers).
  ASSERT_TRUE(QTest::qWaitFor([&] { return box->valoreMostrato(0).toInt() > 500; }, 20000));
  EXPECT_EQ(box->titolo(1)->text(), "V Batt.");
  ASSERT_TRUE(QTest::qWaitFor([&] { return box->valoreMostrato(1).toDouble() > 11; }, 20000));
  screenshot("page69_boardsim");
  press("U");
  EXPECT_EQ(gui().currentPageId(), PageId::kRaceWidgetQuor);
}

TEST_F(LivePagesBoardsim, TheCanPagesFromTheConfigurationMenu) {
  if (Edition::dataLogger) GTEST_SKIP() << "pages opened by navigation, which the data logger does not offer";
  gui().goToPage(PageId::kMenuPage);
  press("ddddDD");
  ASSERT_EQ(gui().currentPageId(), PageId::kMenuConfiguraPage);
  press("ddddD");
  ASSERT_EQ(gui().currentPageId(), PageId::kCanPageKelvra3Complete);
  EXPECT_EQ(row(0), "Generale");
  // The controller tells the page once a second that can0 carries frames.
  ASSERT_TRUE(QTest::qWaitFor([&] { return row(4) == QString("Connesso"); }, 5000)) << row(4).toStdString();
  screenshot("page53_boardsim");

  // A bitrate change: saved, the buses down and up again, and back to work.
  ShellCommand::clearRecorded();
  const int before = canSettings.getTipoCanale(0);
  press("dD");
  press(before < 3 ? "u" : "d");
  press("U");
  const int after = canSettings.getTipoCanale(0);
  EXPECT_NE(readFile("/home/root/settings/canSettings.cfg").find("canale0=" + std::to_string(after) + ","),
            std::string::npos);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ShellCommand::recorded().size() >= 4; }, 5000));
  const std::vector<std::string> lines = ShellCommand::recorded();
  EXPECT_EQ(lines[0], "ip link set down can0 ");
  EXPECT_EQ(lines[1], "ip link set down can1 ");
  EXPECT_EQ(lines[2].rfind("ip link set up can0 type can bitrate ", 0), 0u);
  EXPECT_EQ(lines[3].rfind("ip link set up can1 type can bitrate ", 0), 0u);
  // Reconnected: the traffic comes back on the page, in a second that began
  // after the restart.
  auto* page = top<CanPageKelvra3Complete>();
  for (int report = 0; report < 2; ++report) {
    page->setCan1Connesso(false);
    ASSERT_EQ(row(4), "Disconnesso");
    ASSERT_TRUE(QTest::qWaitFor([&] { return row(4) == QString("Connesso"); }, 5000));
  }

  // The channel decoded by hand, and its options.
  press("uD" + std::string(std::size_t(kUserChannel), 'u') + "U");
  EXPECT_EQ(row(0), QString("Can channel %1").arg(kUserChannel - 7));
  EXPECT_EQ(row(2), "Revs");
  press("uD");
  ASSERT_EQ(gui().currentPageId(), PageId::kCanOptionPage);
  EXPECT_EQ(row(0), "1111111111111111");
  screenshot("page73_boardsim");
  press("U");
  EXPECT_EQ(gui().currentPageId(), PageId::kCanPageKelvra3Complete);
  press("U");
  EXPECT_EQ(gui().currentPageId(), PageId::kMenuConfiguraPage);
}

TEST_F(LivePagesBoardsim, TheDisplayConfigurationFromTheMainMenu) {
  if (Edition::dataLogger) GTEST_SKIP() << "pages opened by navigation, which the data logger does not offer";
  gui().goToPage(PageId::kMenuPage);
  press("dD");
  ASSERT_EQ(gui().currentPageId(), PageId::kVisualizzaPageQuor);
  EXPECT_EQ(row(0), "PISTA 1");
  // The style, saved into both race pages, reaches the race screen.
  press("ddddDuU");
  EXPECT_NE(readFile("/home/root/settings/visualSettingsStrada.cfg").find("coloreSfondo=1\n"),
            std::string::npos);
  screenshot("page6_boardsim");
  press("U");
  press("U");
  EXPECT_EQ(gui().currentPageId(), PageId::kRaceWidgetQuor);
  EXPECT_EQ(currentVisualSettings->getColoreSfondo(), 1u);
}

}  // namespace
