/*
 * Brings a scenario up in a fixed order: its file, boardsim, the simulated keys, then the
 * controller, whose start-up is polled while Qt events run, for about 15 s at most.
 */
#include "bench/support/CockpitOnBoardsim.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTest>
#include <fstream>

#include "controller/Cockpit.h"
#include "platform/RootFolder.h"
#include "sim/SimulatedKeys.h"
#include "tests/support/PortaBusVirtuale.h"

CockpitOnBoardsim::~CockpitOnBoardsim() {
  // The controller goes first, so that boardsim is still running while it shuts down.
  cockpit_.reset();
  sim_.ferma();
}

bool CockpitOnBoardsim::avvia(const std::string& scenario, std::string& errore) {
  const std::string root = RootFolder::resolve("/");
  const std::string file = RootFolder::resolve("/scenario.txt");
  // The temporary stream closes at the end of this statement, so the file is complete before
  // boardsim starts.
  std::ofstream(file) << scenario;
  if (!sim_.avvia(KELVRA_BOARDSIM, root, file, usaPortaBusVirtuale(), errore)) return false;
  SimulatedKeys(root).prepara();
  cockpit_ = std::make_unique<Cockpit>();
  QDeadlineTimer avvio(15000);
  while (cockpit_->isAvvioInCorso() && !avvio.hasExpired()) QTest::qWait(50);
  if (cockpit_->isAvvioInCorso()) {
    errore = "the start-up stages did not end";
    return false;
  }
  return true;
}
