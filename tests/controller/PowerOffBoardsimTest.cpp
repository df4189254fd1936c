// The full dashboard's program on boardsim with a failing board: the power
// goes off while transfers fail, and the program ends in its time all the same.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <string>

#include "core/Edition.h"
#include "tests/support/BoardsimProgramTest.h"

namespace {

constexpr int kInizioGuastoMs = 4000;  // the dashboard is up and reading by then
constexpr int kFineGuastoMs = 16000;
constexpr int kSpegnimentoMs = 6000;
// Seven readings of the power state and the shutdown's saves, with room for
// a loaded machine; far less than the failing stretch after the power-off.
constexpr int kTempoSpegnimentoMs = 3000;

class PowerOffBoardsim : public BoardsimProgramTest {};

TEST_F(PowerOffBoardsim, ABoardThatFailsATransferOfEveryReadIsPoweredOffInTime) {
  if constexpr (!Edition::fullDashboard) GTEST_SKIP() << "the full dashboard's program";
  if (std::string(KELVRA_BRASK).empty()) GTEST_SKIP() << "built without the programs";
  // Two failing transfers every 100 ms: each read of the board fails once
  // or twice before a retry gets the buffer through.
  std::string scenario;
  for (int ms = kInizioGuastoMs; ms < kFineGuastoMs; ms += 50)
    scenario += "at " + std::to_string(ms / 1000.0) + " fail 1\n";
  scenario += "at " + std::to_string(kSpegnimentoMs / 1000.0) + " power off\n";
  QElapsedTimer orologio;
  orologio.start();
  ASSERT_TRUE(avviaBoardsim(scenario));
  ASSERT_TRUE(avviaProgramma(KELVRA_BRASK));
  ASSERT_TRUE(programma_.waitForFinished(kFineGuastoMs + 20000)) << "the power-off ends the program";
  const qint64 finito = orologio.elapsed();
  EXPECT_LT(finito, kSpegnimentoMs + kTempoSpegnimentoMs)
      << "ended " << finito - kSpegnimentoMs << " ms after the power-off";
  // boardsim's lines of the failures it played until the power-off.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return sim_.uscita().count(" ms fail\n") >= (kSpegnimentoMs - kInizioGuastoMs) / 50; }, 5000));
  const std::string registro = log();
  EXPECT_NE(registro.find("Data Acquisition: emetto spegni"), std::string::npos);
  EXPECT_NE(registro.find("SHELL: poweroff"), std::string::npos);
}

}  // namespace
