#include "app/WindowClose.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QWidget>

#include "tests/support/RootTest.h"

namespace {

class WindowCloseTest : public RootTest {};

// The dashboard's window closed in simulation is the power switched off:
// it stays, and the shutdown runs once the close is over. A notice over it
// closes as ever; on the board a close is no power-off.
TEST_F(WindowCloseTest, OnlyTheDashboardsWindowClosedInSimulationShutsDown) {
  struct Caso {
    const char* what;
    bool simulazione;
    bool avviso;  // the notice over the window is closed, not the window
    bool chiusa;
    int spegnimenti;
  };
  const Caso casi[] = {
      {"the window, in simulation", true, false, false, 1},
      {"a notice over the window", true, true, true, 0},
      {"the window, on the board (last: the root stays unset)", false, false, true, 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.what);
    if (!c.simulazione) qunsetenv("KELVRA_ROOT");
    int spegnimenti = 0;
    const WindowClose chiusura([&spegnimenti] { ++spegnimenti; });
    QWidget finestra;
    finestra.setFixedSize(80, 48);
    finestra.show();
    QDialog avviso(&finestra);
    if (c.avviso) avviso.show();
    QWidget& chiusa = c.avviso ? static_cast<QWidget&>(avviso) : finestra;
    EXPECT_EQ(chiusa.close(), c.chiusa);
    EXPECT_EQ(spegnimenti, 0) << "not inside the close event";
    QCoreApplication::processEvents();
    EXPECT_EQ(chiusa.isVisible(), !c.chiusa);
    EXPECT_EQ(spegnimenti, c.spegnimenti);
  }
}

}  // namespace
