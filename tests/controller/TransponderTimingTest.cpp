/*
 * Feeds $X2T_ lines to the transponder handler of a LapRig and checks the laps, splits, sector
 * label, session log and serial sentences that come out. Times in the lines are hundredths of a
 * second of the day, so 10530 is a lap of 1:45.30. The transponder type decides which line times a
 * lap: FINISH for 2 and 4, LAP for 3 and 5, none for 0 and 6. The last test also rides over the
 * lines by GPS, which must time nothing while the transponder does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/controller/LapRig.h"

namespace {

using TransponderTimingTest = LapRig;

// Laps and splits timed from the lines of each transponder type.
TEST_F(TransponderTimingTest, LapsFromEventSequences) {
  // tempo runs from the line before, not from the start of the lap: lines at 8000, 10000, 13000
  // and 15500 give 2000, 3000 and 2500.
  struct Split {
    int n;
    unsigned tempo;
  };
  // The limits are tried at their edges: a split 499 after the finish is dropped and one 500 after
  // it is taken, and a finish after 299 is dropped. Of the four values around the day's end only
  // 8639999, its last hundredth, starts a lap.
  struct Case {
    const char* what;
    unsigned tipo;
    std::vector<const char*> righe;
    std::vector<unsigned> giri;
    std::vector<Split> split;
    // 0 until a line is accepted, 1 during the first lap, then one more for each lap closed.
    int statoGiro;
  } cases[] = {
      {"type 4 times finish lines, not lap lines",
       4,
       {"$X2T_FINISH,8000", "$X2T_LAP,8500", "$X2T_FINISH,18530"},
       {10530},
       {},
       2},
      {"type 2 likewise", 2, {"$X2T_FINISH,8000", "$X2T_FINISH,18000"}, {10000}, {}, 2},
      {"type 5 times lap lines, not finish lines",
       5,
       {"$X2T_LAP,8000", "$X2T_FINISH,9000", "$X2T_LAP,18000", "$X2T_LAP,28100"},
       {10000, 10100},
       {},
       3},
      {"type 3 likewise", 3, {"$X2T_LAP,8000", "$X2T_LAP,18000"}, {10000}, {}, 2},
      {"a split before the first finish is ignored", 4, {"$X2T_SPLIT1,7000", "$X2T_FINISH,8000"}, {}, {}, 1},
      {"splits of a lap",
       4,
       {"$X2T_FINISH,8000", "$X2T_SPLIT1,10000", "$X2T_SPLIT2,13000", "$X2T_SPLIT3,15500",
        "$X2T_FINISH,18000"},
       {10000},
       {{1, 2000}, {2, 3000}, {3, 2500}},
       2},
      {"split 2 with split 1 missed has no sector: nothing for the lap service",
       4,
       {"$X2T_FINISH,8000", "$X2T_SPLIT2,13000"},
       {},
       {},
       1},
      {"a split under 5 s after the line before is ignored",
       4,
       {"$X2T_FINISH,8000", "$X2T_SPLIT1,8499", "$X2T_SPLIT1,8500"},
       {},
       {{1, 500}},
       1},
      {"a finish under 3 s after the start is ignored",
       4,
       {"$X2T_FINISH,8000", "$X2T_FINISH,8299"},
       {},
       {},
       1},
      {"type 0: no transponder", 0, {"$X2T_FINISH,8000", "$X2T_FINISH,18000"}, {}, {}, 0},
      {"type 6: the pit event only", 6, {"$X2T_FINISH,8000", "$X2T_LAP,18000"}, {}, {}, 0},
      {"no value", 4, {"$X2T_FINISH,", "$X2T_FINISH"}, {}, {}, 0},
      {"not a number", 4, {"$X2T_FINISH,abc"}, {}, {}, 0},
      {"the prefix is case-sensitive", 4, {"$x2t_finish,8000"}, {}, {}, 0},
      {"values past the day time nothing",
       4,
       {"$X2T_FINISH,4294967295", "$X2T_FINISH,8640000", "$X2T_FINISH,8639999", "$X2T_FINISH,16777215"},
       {},
       {},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    conversionSettings.setTransponder(c.tipo);
    // The loop clears no results itself, so the expectations rely on crea to start each case with
    // empty laps and splits.
    crea(linePasses::circuit(0));
    for (const char* riga : c.righe) transponder->handleX2Signal(riga);
    EXPECT_EQ(giriEmessi, c.giri);
    // ASSERT, because the loop below indexes both lists by the size of the first.
    ASSERT_EQ(split.size(), c.split.size());
    for (std::size_t i = 0; i < split.size(); ++i) {
      EXPECT_EQ(split[i].n, c.split[i].n) << i;
      EXPECT_EQ(split[i].tempo, c.split[i].tempo) << i;
    }
    EXPECT_EQ(giri->statoGiro(), c.statoGiro);
  }
}

TEST_F(TransponderTimingTest, EveryLineGoesToTheSessionFileAndAFinishStartsSectorOne) {
  conversionSettings.setTransponder(4);
  crea(linePasses::circuit(0));
  transponder->handleX2Signal("$X2T_FINISH,8000");
  EXPECT_EQ(etichetta, 1);
  // Split n opens sector n + 1, so split 2 sets the label to 3 even with split 1 missed.
  transponder->handleX2Signal("$X2T_SPLIT2,13000");
  EXPECT_EQ(etichetta, 3) << "the transponder names the split";
  EXPECT_EQ(log, (std::vector<std::string>{"$X2,handleSignal,1,0,1", "$X2,doTimingX2,8000,1",
                                           "$X2,handleSignal,1,0,0", "$X2,doTimingSplitX2,13000,2"}));

  // During start-up, with the option off or without a circuit: logged only.
  log.clear();
  // A lap has been open since 8000, so this finish would close one of 10000 if start-up did not
  // hold it back; giriEmessi is still empty at the end.
  avvio = true;
  transponder->handleX2Signal("$X2T_FINISH,18000");
  avvio = false;
  // The type changes without another crea: the handler goes by the setting in force when a line
  // arrives.
  conversionSettings.setTransponder(6);
  transponder->handleX2Signal("$X2T_FINISH,18000");
  conversionSettings.setTransponder(4);
  // Without a circuit the finish still gets as far as doTimingX2 in the log, but no lap starts and
  // statoGiro is 0.
  giri->fineSessione();
  giri->scaricaCircuito();
  transponder->handleX2Signal("$X2T_FINISH,18000");
  EXPECT_EQ(log, (std::vector<std::string>{"$X2,handleSignal,1,1,0", "$X2,handleSignal,0,0,0",
                                           "$X2,handleSignal,1,0,1", "$X2,doTimingX2,18000,1"}));
  EXPECT_EQ(giri->statoGiro(), 0);
  EXPECT_TRUE(giriEmessi.empty());
}

TEST_F(TransponderTimingTest, TheGpsLooksForNoLineWhileTheTransponderTimes) {
  conversionSettings.setTransponder(5);
  crea(linePasses::circuit(1));
  EXPECT_EQ(giri->numeroLineeSplit(), 3) << "the board reports three splits";
  // Passes over the finish and split line on the fixes: no crossing taken.
  for (const linePasses::Pass& p :
       {linePasses::over(0, 360000), linePasses::over(1, 361000), linePasses::over(0, 372000)})
    linePasses::ride(p, [this](std::int64_t ms, std::int32_t x) { fix(ms, x); });
  EXPECT_EQ(giri->statoGiro(), 0);
  // The same passes now come as transponder lines: the first starts the lap and the second closes
  // it, 372000 - 360000 = 12000.
  transponder->handleX2Signal("$X2T_LAP,360000");
  transponder->handleX2Signal("$X2T_LAP,372000");
  EXPECT_EQ(giriEmessi, std::vector<unsigned>{12000});
  // The whole list is compared, so the passes on the fixes must not have sent a sentence either.
  EXPECT_EQ(seriale.frasi(), std::vector<std::string>{"$BST1"}) << "a new best lap";
}

}  // namespace
