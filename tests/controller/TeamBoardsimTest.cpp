// The superbike team's display, the tyre sensors and the ZX10R 2021's
// sentence end to end: the whole dashboard on boardsim's board.
#include <gtest/gtest.h>

#include <QStackedWidget>
#include <QTest>
#include <string>

#include "controller/Cockpit.h"
#include "core/AcquisitionSettings.h"
#include "core/Edition.h"
#include "core/Paths.h"
#include "pages/vehicles/sensors/TpmsPageNew.h"
#include "tests/support/BoardsimCockpitTest.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"

namespace {

class CockpitBoardsimTeam : public BoardsimCockpitTest {
 protected:
  CockpitBoardsimTeam() { dialogTimeScale_ = 0.01; }
  bool pagina(int id, int ms) {
    return QTest::qWaitFor([&] { return gui().currentPageId() == id; }, ms);
  }
  int conta(const std::string& testo, const std::string& cosa) const {
    int n = 0;
    for (std::size_t at = testo.find(cosa); at != std::string::npos; at = testo.find(cosa, at + 1)) ++n;
    return n;
  }
};

// Set up for the team: the race page in place of the race screen, the pit
// page while slow, the race page once fast again, the STOP sign for a stop
// code once the start-up is over, and once more after a stand-by.
TEST_F(CockpitBoardsimTeam, TheTeamPagesHandOverBySpeedAndStop) {
  if (Edition::dataLogger) GTEST_SKIP() << "pages opened by navigation, which the data logger does not offer";
  writeFile("/home/root/settings/conversionSettings.cfg", "I,TIPO_SENSORE_ACQUA=65\n");
  conversionSettings = ConversionSettings(PATH_SETTINGS_DIR + "conversionSettings.cfg");
  ASSERT_TRUE(
      avviaBoardsim("ride constant 120 4\n"
                    "at 5 team speed 20\n"
                    "at 9 team speed 80\n"
                    "at 12 team stop 35\n"
                    "at 16 key off\n"
                    "at 19 key on\n"));
  cockpit_ = std::make_unique<Cockpit>();
  EXPECT_EQ(gui().currentPageId(), PageId::kSbkRacePage) << "from the start";
  ASSERT_TRUE(pagina(PageId::kSbk1Page, 15000)) << gui().currentPageId();
  ASSERT_TRUE(pagina(PageId::kSbkRacePage, 15000)) << gui().currentPageId();
  ASSERT_TRUE(pagina(PageId::kStopPage, 20000)) << gui().currentPageId();
  EXPECT_TRUE(cockpit_->getValoreSbk());
  press("u");
  EXPECT_EQ(gui().currentPageId(), PageId::kSbkRacePage);
  QTest::qWait(500);
  EXPECT_EQ(gui().currentPageId(), PageId::kSbkRacePage) << "once per latch";
  // A stand-by rearms the latch: the race page again, and its STOP sign.
  ASSERT_TRUE(pagina(PageId::kNeroPage, 10000)) << gui().currentPageId();
  ASSERT_TRUE(pagina(PageId::kStopPage, 10000)) << gui().currentPageId();
  press("d");
  EXPECT_EQ(gui().currentPageId(), PageId::kSbkRacePage);
  sim_.ferma();
}

// The identifiers of the tyre sensors in use go to the board at start; the
// board then reports the front sensor of that identifier and not the rear
// one, which is another's.
TEST_F(CockpitBoardsimTeam, TheTyreSensorsOfTheIdentifiersSentShowOnTheirPage) {
  if (Edition::dataLogger) GTEST_SKIP() << "pages opened by navigation, which the data logger does not offer";
  acquisitionSettings.setId1Code("1193046");
  acquisitionSettings.setId2Code("0000001");
  acquisitionSettings.save();
  ASSERT_TRUE(avviaBoardsim("tpms front battery 87\n"));
  cockpit_ = std::make_unique<Cockpit>();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return readFile("/boardsim/i2c.log").find(" 0x8E 12 34 56 00 00 01 ") != std::string::npos; },
      10000))
      << readFile("/boardsim/i2c.log");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cockpit_->isAvvioInCorso(); }, 20000));
  gui().showPage(PageId::kMenuConfiguraPage);
  gui().goToPage(PageId::kTpmsPageNew);
  auto* tpms = dynamic_cast<TpmsPageNew*>(cockpit_->finestra()->currentWidget());
  ASSERT_NE(tpms, nullptr);
  // The Bluetooth-only edition reads its tyres from the CAN receiver's
  // channels, not from the board's packet (TpmsPageCanTest).
  if (Edition::bluetoothOnly) {
    sim_.ferma();
    return;
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return tpms->display(0, 0) == "3.15"; }, 5000))
      << tpms->display(0, 0).toStdString();
  EXPECT_EQ(tpms->display(0, 1), "20.0");
  EXPECT_EQ(tpms->display(0, 2), "87");
  EXPECT_EQ(tpms->display(1, 0), "0.00") << "another sensor's identifier";
  sim_.ferma();
}

// Leaving the ZX10R 2021 page sends its sentence on serial line 2, padded
// to 60 characters, changed or not.
TEST_F(CockpitBoardsimTeam, LeavingTheZx10r2021PageSendsItsSentence) {
  if (Edition::dataLogger) GTEST_SKIP() << "pages opened by navigation, which the data logger does not offer";
  conversionSettings.setTipoMoto(94);
  conversionSettings.salva();
  ASSERT_TRUE(avviaBoardsim(""));
  cockpit_ = std::make_unique<Cockpit>();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cockpit_->isAvvioInCorso(); }, 20000));
  // Its fields are the ECU's and the page's: the sentence as a line of 60.
  const std::string frase = " 60 $ZX10R21,";
  ASSERT_TRUE(QTest::qWaitFor([&] { return conta(readFile("/boardsim/serial2.log"), frase) >= 1; }, 10000))
      << readFile("/boardsim/serial2.log");
  const int prima = conta(readFile("/boardsim/serial2.log"), frase);
  gui().showPage(PageId::kMenuIngressi2Page);
  gui().goToPage(PageId::kKawa21Page);
  ASSERT_EQ(gui().currentPageId(), PageId::kKawa21Page);
  press("U");
  EXPECT_EQ(gui().currentPageId(), PageId::kMenuIngressi2Page);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return conta(readFile("/boardsim/serial2.log"), frase) == prima + 1; }, 5000))
      << readFile("/boardsim/serial2.log");
  sim_.ferma();
}

}  // namespace
