// The corner-by-corner setting end to end: boardsim plays a Kawasaki ZX10R
// 2016 ridden at a steady speed and its ECU, which takes the dashboard's
// step commands on serial line 2 and reports its traction level in the
// packets; the dashboard follows the sections of its corner file by the
// distance ridden and steps the ECU to each section's level, one step at a
// time, each after the ECU has reported the one before.
#include <gtest/gtest.h>

#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controller/Cockpit.h"
#include "core/Edition.h"
#include "core/Paths.h"
#include "tests/support/BoardsimCockpitTest.h"
#include "tests/support/PortaBusVirtuale.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"

namespace {

struct Comando {
  long ms;
  int lunghezza;
  std::string testo;
};

class CockpitBoardsimKds : public BoardsimCockpitTest {
 protected:
  CockpitBoardsimKds() { dialogTimeScale_ = 0.01; }
  std::string shown(const char* name) const {
    const QLabel* l = cockpit_->finestra()->findChild<QLabel*>(name);
    return l != nullptr && !l->isHidden() ? l->text().toStdString() : std::string("(hidden)");
  }
  // The corner-by-corner commands the board received, with its times.
  std::vector<Comando> comandi() const {
    std::vector<Comando> trovati;
    std::istringstream righe(readFile("/boardsim/serial2.log"));
    for (std::string riga; std::getline(righe, riga);) {
      std::istringstream campi(riga);
      Comando c;
      if (!(campi >> c.ms >> c.lunghezza >> c.testo)) continue;
      for (const char* nome : {"SKTRC_UP", "SKTRC_DN", "POWER_UP", "POWER_DN", "KEBC__UP", "KEBC__DN"})
        if (c.testo == nome) trovati.push_back(c);
    }
    return trovati;
  }
};

TEST_F(CockpitBoardsimKds, TheEcusTractionFollowsTheSectionsOneReportedStepASecond) {
  if (Edition::dataLogger) GTEST_SKIP() << "the data logger has no corner-by-corner setting";
  conversionSettings.setTipoMoto(47);
  conversionSettings.setKdsAttiva(true);
  conversionSettings.salva();
  // Level 1 (code 0) from the finish line, level 4 (code 3) from 400 m;
  // power and engine brake left as they are.
  writeFile(PATH_DYNAMIC_MAP.boardText(),
            "KDS_N,Prova,\nKDS_T,0,\nKDS_S,0,0,3,0,2,1,1,\nKDS_S,400,400,3,3,2,1,1,\n");
  // 100 km/h on the wheel sensor; the GPS rider stands at the start, so
  // that no finish line cuts the lap short.
  writeFile("/scenario.txt", "ride constant 100 2\n");
  std::string errore;
  ASSERT_TRUE(sim_.avvia(KELVRA_BOARDSIM, root(), root() + "/scenario.txt", usaPortaBusVirtuale(), errore,
                         {"--gps-hold", "600"}))
      << errore;
  cockpit_ = std::make_unique<Cockpit>();
  // The ECU starts at level 3: two steps down, then three up past 400 m.
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown("labelEcu09") == "1"; }, 20000)) << shown("labelEcu09");
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown("labelEcu09") == "4"; }, 30000)) << shown("labelEcu09");
  // The main menu from the race screen starts the lap's distance again.
  press("d");
  ASSERT_EQ(gui().currentPageId(), PageId::kMenuPage);
  press("U");
  ASSERT_EQ(gui().currentPageId(), PageId::kRaceWidgetQuor);
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown("labelEcu09") == "1"; }, 15000)) << shown("labelEcu09");
  // Nothing more once the ECU reports the section's level.
  QTest::qWait(2500);
  sim_.ferma();

  const std::vector<Comando> c = comandi();
  std::vector<std::string> testi;
  for (const Comando& x : c) testi.push_back(x.testo);
  EXPECT_EQ(testi, (std::vector<std::string>{"SKTRC_DN", "SKTRC_DN", "SKTRC_UP", "SKTRC_UP", "SKTRC_UP",
                                             "SKTRC_DN", "SKTRC_DN", "SKTRC_DN"}));
  for (std::size_t i = 1; i < c.size(); ++i) {
    SCOPED_TRACE(i);
    // A second apart, give or take the line's delivery.
    EXPECT_GE(c[i].ms - c[i - 1].ms, 950);
  }
  for (const Comando& x : c) EXPECT_EQ(x.lunghezza, 60) << x.testo << ": padded to 60 bytes with its CR";
}

}  // namespace
