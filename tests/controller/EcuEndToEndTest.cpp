// A mode change on the handlebar, end to end: boardsim plays the Aprilia
// RSV4 2021's ECU, the dashboard steps the ride from the key the ECU
// reports, sends the parameter sentence on serial line 2, and the ECU's
// answer in the next packets shows on the race screen.
#include <gtest/gtest.h>

#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <memory>
#include <sstream>
#include <string>

#include "controller/Cockpit.h"
#include "core/Edition.h"
#include "display/RaceWidgetQuor.h"
#include "tests/support/BoardsimCockpitTest.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"

namespace {

class CockpitBoardsimEcu : public BoardsimCockpitTest {
 protected:
  CockpitBoardsimEcu() { dialogTimeScale_ = 0.01; }
  std::string shown(const char* name) const {
    const QLabel* l = cockpit_->finestra()->findChild<QLabel*>(name);
    return l != nullptr && !l->isHidden() ? l->text().toStdString() : std::string("(hidden)");
  }

  // Whether the board's write log holds a ride-mode command of this mode.
  bool comandoModo(int modo) const {
    std::istringstream righe(readFile("/boardsim/i2c.log"));
    for (std::string riga; std::getline(righe, riga);) {
      std::istringstream campi(riga);
      std::string ms, comando;
      unsigned primo = 0;
      if (campi >> ms >> comando >> std::hex >> primo && comando == "0x8A" && primo >> 6 == unsigned(modo))
        return true;
    }
    return false;
  }
};

TEST_F(CockpitBoardsimEcu, AnApriliaRideChangedOnTheHandlebarShowsTheEcusNewMode) {
  if (Edition::dataLogger)
    GTEST_SKIP() << "the race screen's values, which the data logger neither lays out nor refreshes";
  conversionSettings.setTipoMoto(100);
  conversionSettings.setApriliaRide(false);
  conversionSettings.setApriliaCurrentRide(0);
  conversionSettings.salva();
  ASSERT_TRUE(avviaBoardsim("at 7 ecu key ride\n"));
  cockpit_ = std::make_unique<Cockpit>();
  // Ride 0 as the line opened: the ECU reports its riding mode 0.
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown("labelEcu58") == "US"; }, 10000)) << shown("labelEcu58");
  EXPECT_EQ(cockpit_->guiController()->currentPageId(), 0);
  // The ride key: ride 1 in the settings, its sentence, the ECU in mode 1.
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown("labelEcu58") == "ST"; }, 15000)) << shown("labelEcu58");
  EXPECT_EQ(conversionSettings.getApriliaCurrentRide(), 1u);
  const std::string log = readFile("/boardsim/serial2.log");
  const std::size_t frase = log.find(" 60 PAR-RSV4,1,");
  ASSERT_NE(frase, std::string::npos) << log;
  EXPECT_EQ(log.find(" 60 PAR-RSV4,0,", frase), std::string::npos) << "one ride change, one sentence";
  sim_.ferma();
}

// A Ducati V4's riding mode chosen on the handlebar: a temporary map, drawn
// red, then the new mode saved and its settings pushed to the board.
TEST_F(CockpitBoardsimEcu, ADucatiModeChosenOnTheHandlebarIsSavedAndPushedToTheBoard) {
  if (Edition::dataLogger)
    GTEST_SKIP() << "the race screen's values, which the data logger neither lays out nor refreshes";
  conversionSettings.setTipoMoto(61);
  conversionSettings.salva();
  ASSERT_TRUE(avviaBoardsim("at 7 ecu mode 2\n"));
  cockpit_ = std::make_unique<Cockpit>();
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown("labelEcu08") == "Sport"; }, 10000)) << shown("labelEcu08");
  EXPECT_FALSE(comandoModo(2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown("labelEcu08") == " Wet"; }, 15000)) << shown("labelEcu08");
  ASSERT_TRUE(QTest::qWaitFor([&] { return conversionSettings.leggiMappaPanigale() == 2u; }, 5000))
      << conversionSettings.leggiMappaPanigale();
  // The mode's settings as the board command that carries the mode in its
  // first byte's two top bits.
  ASSERT_TRUE(QTest::qWaitFor([&] { return comandoModo(2); }, 5000));
  sim_.ferma();
}

// A Yamaha R1's riding mode stepped with its handlebar keys: the next-item
// key selects the mode, the up key steps the R1 table, the parameter
// sentence goes to the ECU, whose new mode the box then shows.
TEST_F(CockpitBoardsimEcu, AYamahaModeSteppedOnTheHandlebarShowsTheEcusNewMode) {
  if (Edition::dataLogger)
    GTEST_SKIP() << "the race screen's values, which the data logger neither lays out nor refreshes";
  conversionSettings.setTipoMoto(72);
  conversionSettings.setR1Mappa(0);
  conversionSettings.salva();
  ASSERT_TRUE(avviaBoardsim("at 7 ecu key next\nat 9 ecu key up\n"));
  cockpit_ = std::make_unique<Cockpit>();
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown("labelEcu08") == "A"; }, 10000)) << shown("labelEcu08");
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown("labelEcu08") == "B"; }, 15000)) << shown("labelEcu08");
  EXPECT_EQ(conversionSettings.getR1Mappa(), 1u);
  EXPECT_EQ(cockpit_->modelli().manubrio().itemSelezionato(), 0);
  // Two key actions, two sentences: the item, then the new mode.
  const std::string log = readFile("/boardsim/serial2.log");
  const std::size_t prima = log.find(" 60 PAR-R1,");
  ASSERT_NE(prima, std::string::npos) << log;
  const std::size_t seconda = log.find(" 60 PAR-R1,", prima + 1);
  ASSERT_NE(seconda, std::string::npos) << log;
  EXPECT_EQ(log.find(" 60 PAR-R1,", seconda + 1), std::string::npos) << log;
  sim_.ferma();
}

// The Kawasaki's ECU reports four error codes, then none: page 25 lists
// three with the warning of more, and two seconds after the last report the
// list is empty again.
TEST_F(CockpitBoardsimEcu, TheKawasakiErrorCodesArriveOnPage25AndAgeOut) {
  if (Edition::dataLogger) GTEST_SKIP() << "pages opened by navigation, which the data logger does not offer";
  conversionSettings.setTipoMoto(14);
  conversionSettings.salva();
  ASSERT_TRUE(avviaBoardsim("at 1 ecu errors 11 12 13 14\nat 13 ecu errors none\n"));
  cockpit_ = std::make_unique<Cockpit>();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cockpit_->isAvvioInCorso(); }, 15000));
  cockpit_->guiController()->showPage(PageId::kMenuIngressi2Page);
  cockpit_->guiController()->goToPage(PageId::kDiagnosiKawa);
  ASSERT_EQ(cockpit_->guiController()->currentPageId(), PageId::kDiagnosiKawa);
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown("avviso") != ""; }, 5000));
  EXPECT_EQ(shown("avviso"), "Attenzione: sono visualizzati i primi tre errori");
  for (const char* codice : {"codice0", "codice1", "codice2"}) EXPECT_NE(shown(codice), " ") << codice;
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown("codice0") == " "; }, 15000)) << shown("codice0");
  EXPECT_EQ(shown("avviso"), "");
  sim_.ferma();
}

// The R1 2015 enters its dashboard's diagnosis mode: the controller opens
// page 47 by itself, which shows the item the ECU reports; when the mode
// ends the race screen comes back.
TEST_F(CockpitBoardsimEcu, TheR1DiagnosisModeOpensPage47AndItsEndLeavesIt) {
  if (Edition::dataLogger) GTEST_SKIP() << "pages opened by navigation, which the data logger does not offer";
  conversionSettings.setTipoMoto(45);
  conversionSettings.salva();
  ASSERT_TRUE(avviaBoardsim("at 8 ecu diagnosis 61 89\nat 13 ecu diagnosis off\n"));
  cockpit_ = std::make_unique<Cockpit>();
  GuiController* gui = cockpit_->guiController();
  ASSERT_TRUE(QTest::qWaitFor([&] { return gui->currentPageId() == PageId::kAutodiagnosiR1Page; }, 20000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown("monitor") == "(61) Storico guasti"; }, 5000))
      << shown("monitor");
  EXPECT_EQ(shown("guasto"), "Cominicazione CAN con tevrano");
  ASSERT_TRUE(QTest::qWaitFor([&] { return gui->currentPageId() == PageId::kRaceWidgetQuor; }, 10000));
  sim_.ferma();
}

}  // namespace
