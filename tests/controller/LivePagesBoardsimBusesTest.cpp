/*
 * Runs a full Cockpit against boardsim and checks that two rows of the CAN page follow the
 * motorcycle model as it changes. The model is saved before boardsim and the dashboard start; once
 * start-up ends, the page is opened, and each further save must show up in the rows without
 * reopening it.
 */
#include <gtest/gtest.h>

#include <QStackedWidget>
#include <QTest>
#include <memory>

#include "controller/Cockpit.h"
#include "core/Edition.h"
#include "tests/support/BoardsimCockpitTest.h"
#include "tests/support/QtPrinters.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

// The whole dashboard on boardsim's buses: the CAN page's two status rows
// follow what the simulated ECU plays, as the model changes under it.
class LivePagesBoardsimBuses : public BoardsimCockpitTest {
 protected:
  // Looks the rows up afresh on each call, so it reads whichever page is current. A page without
  // PageRows gives an empty string, which matches no expected text.
  QString row(int r) {
    const PageRows* rows = cockpit_->finestra()->currentWidget()->findChild<PageRows*>();
    return rows != nullptr ? rows->value(r) : QString();
  }
};

TEST_F(LivePagesBoardsimBuses, TheCanPageShowsTheBusesThatCarryFrames) {
  if (Edition::dataLogger) GTEST_SKIP() << "pages opened by navigation, which the data logger does not offer";
  conversionSettings.setTipoMoto(90);
  conversionSettings.salva();
  ASSERT_TRUE(avviaBoardsim(""));
  cockpit_ = std::make_unique<Cockpit>();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cockpit_->isAvvioInCorso(); }, 15000));
  gui().showPage(PageId::kCanPageKelvra3Complete);
  constexpr int kStato1 = 4, kStato2 = 5;
  const struct {
    const char* what;
    unsigned modello;
    const char* can1;
    const char* can2;
  } casi[] = {
      {"frames on both buses", 90, "Connesso", "Connesso"},
      {"frames on can0 only", 61, "Connesso", "Disconnesso"},
      {"a model without CAN presets: none", 8, "Disconnesso", "Disconnesso"},
  };
  // Order matters: from both connected, model 61 must drop can2's row and model 8 then can1's, so
  // each later case proves a change.
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    // boardsim follows the model the dashboard saves.
    conversionSettings.setTipoMoto(c.modello);
    conversionSettings.salva();
    EXPECT_TRUE(QTest::qWaitFor([&] { return row(kStato1) == c.can1 && row(kStato2) == c.can2; }, 10000))
        << row(kStato1).toStdString() << " " << row(kStato2).toStdString();
  }
}

}  // namespace
