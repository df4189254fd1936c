/*
 * Checks the running counters and the session number, which follow different rules. Counter
 * setters change memory and wait for a save, and in the data logger edition they change nothing at
 * all. Session number operations save the whole store at once, report a failed reset and keep the
 * number within 1..INT_MAX. The last test uses one object from two threads, so a number step and a
 * save must each act as a whole.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <climits>
#include <functional>
#include <thread>

#include "core/ContatoriSettings.h"
#include "core/Edition.h"
#include "core/Paths.h"
#include "tests/support/RootTest.h"

namespace {

const char* const kFile = "/home/root/settings/contatoriSettings.cfg";

class ContatoriSettingsTest : public RootTest {
 protected:
  // The file has to exist before the object is built, because the constructor reads it.
  ContatoriSettings withFile(const std::string& text) {
    writeFile(kFile, text);
    return ContatoriSettings(PATH_SETTINGS_DIR + "contatoriSettings.cfg");
  }
};

TEST_F(ContatoriSettingsTest, DefaultsWithoutAFile) {
  const ContatoriSettings counters(PATH_SETTINGS_DIR + "contatoriSettings.cfg");
  EXPECT_EQ(counters.store().entries().size(), 11u);
  EXPECT_EQ(counters.getContA(), 0.0f);
  EXPECT_EQ(counters.getMot2Time(), 0.0f);
  EXPECT_EQ(counters.getLap(), 0);
  // This and the session number are the two defaults checked here that are not 0.
  EXPECT_EQ(counters.getKawaPower(), 5);
  EXPECT_EQ(counters.getNumeroSessione(), 1);
  EXPECT_FALSE(exists(kFile));
}

// Each setter writes its own key and the getter answers the new value.
TEST_F(ContatoriSettingsTest, EverySetterWritesItsOwnKey) {
  using C = ContatoriSettings;
  // Only the float counters fit this table; lap and kawaPower are integers and are checked after
  // the loop.
  const struct {
    const char* key;
    std::function<void(C&)> set;
    std::function<float(const C&)> get;
  } cases[] = {
      {"contA", [](C& c) { c.setContA(3.5f); }, &C::getContA},
      {"contB", [](C& c) { c.setContB(3.5f); }, &C::getContB},
      {"contC", [](C& c) { c.setContC(3.5f); }, &C::getContC},
      {"contR", [](C& c) { c.setContR(3.5f); }, &C::getContR},
      {"contBmw", [](C& c) { c.setContBmw(3.5f); }, &C::getContBmw},
      {"contNR", [](C& c) { c.setContNR(3.5f); }, &C::getContNR},
      {"mot1Time", [](C& c) { c.setMot1Time(3.5f); }, &C::getMot1Time},
      {"mot2Time", [](C& c) { c.setMot2Time(3.5f); }, &C::getMot2Time},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    ContatoriSettings counters = withFile("");
    // The expected text is made by a copy of the store itself, so the number is formatted the same
    // way on both sides. In the data logger edition the copy stays untouched, which demands that
    // the setter changed nothing.
    SettingsStore expected = counters.store();
    // The data logger's counters never reach the store: each run counts on
    // from the file.
    if (!Edition::dataLogger) expected.setFloat(c.key, 3.5f);
    c.set(counters);
    EXPECT_EQ(c.get(counters), Edition::dataLogger ? 0.0f : 3.5f);
    EXPECT_EQ(counters.store().toText(), expected.toText());
  }
  ContatoriSettings counters = withFile("");
  SettingsStore expected = counters.store();
  if (!Edition::dataLogger) {
    expected.setInt("lap", 9);
    expected.setInt("kawaPower", 2);
  }
  counters.setLap(9);
  counters.setKawaPower(2);
  EXPECT_EQ(counters.getLap(), Edition::dataLogger ? 0 : 9);
  // The data logger goes on answering what was read at the start, here the default 5.
  EXPECT_EQ(counters.getKawaPower(), Edition::dataLogger ? 5 : 2);
  EXPECT_EQ(counters.store().toText(), expected.toText());
}

TEST_F(ContatoriSettingsTest, SessionNumberOperationsSaveAtOnce) {
  ContatoriSettings counters = withFile("numeroSessione=41\ncontA=3\n");
  counters.setContA(9.0f);
  counters.nextNumeroSessione();
  // A second object reads the file next, to prove that the new number is on disk without any call
  // to save.
  EXPECT_EQ(counters.getNumeroSessione(), 42);
  // The whole store is saved with it, the counter too.
  EXPECT_EQ(ContatoriSettings(PATH_SETTINGS_DIR + "contatoriSettings.cfg").getNumeroSessione(), 42);
  EXPECT_NE(readFile(kFile).find(Edition::dataLogger ? "contA=3\n" : "contA=9\n"), std::string::npos);
  EXPECT_TRUE(counters.setNumeroSessione());
  EXPECT_EQ(counters.getNumeroSessione(), 1);
  EXPECT_NE(readFile(kFile).find("numeroSessione=1\n"), std::string::npos);
}

// The reset tells its caller when the file keeps the old number: a folder
// where the save's temporary file goes stops even root.
TEST_F(ContatoriSettingsTest, AResetNotWrittenIsAnsweredFalse) {
  ContatoriSettings counters = withFile("numeroSessione=41\n");
  // Has to come after withFile, which still needs to write the file, and before the reset that is
  // meant to fail.
  blockSave(kFile);
  EXPECT_FALSE(counters.setNumeroSessione());
  // A failed save leaves the old file whole, neither emptied nor half written.
  EXPECT_EQ(readFile(kFile), "numeroSessione=41\n");
}

// Session numbers name the session files: from a garbage file, and past the
// largest one, they stay within 1..INT_MAX (numbering starts again at 1).
TEST_F(ContatoriSettingsTest, TheSessionNumberStaysWithinItsRangeOnEveryRead) {
  // The number read and the number after one step are separate columns. A value of 0, a negative
  // one or 4294967295 reads as 1 and so steps to 2; INT_MAX is valid and reads as itself, but
  // steps to 1 where adding one would overflow the int.
  const struct {
    const char* what;
    const char* file;
    int read;
    int next;
  } cases[] = {
      {"ordinary", "numeroSessione=41\n", 41, 42},
      {"zero", "numeroSessione=0\n", 1, 2},
      {"negative", "numeroSessione=-7\n", 1, 2},
      {"unsigned beyond INT_MAX", "numeroSessione=4294967295\n", 1, 2},
      {"the largest", "numeroSessione=2147483647\n", INT_MAX, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ContatoriSettings counters = withFile(c.file);
    EXPECT_EQ(counters.getNumeroSessione(), c.read);
    counters.nextNumeroSessione();
    EXPECT_EQ(counters.getNumeroSessione(), c.next);
    // The step saves by itself, so the corrected number is in the file at once. The line break
    // keeps 1 from matching a longer number such as 12.
    EXPECT_NE(readFile(kFile).find("numeroSessione=" + std::to_string(c.next) + "\n"), std::string::npos);
  }
}

TEST_F(ContatoriSettingsTest, BadValuesKeepTheDefaults) {
  // Text without digits, an empty value and a number too large for a double keep the default.
  // "12x" is different: its leading digits count, so lap reads 12.
  const ContatoriSettings counters = withFile("contB=abc\nkawaPower=\nlap=12x\nmot1Time=1.5e400\n");
  EXPECT_EQ(counters.getContB(), 0.0f);
  EXPECT_EQ(counters.getKawaPower(), 5);
  EXPECT_EQ(counters.getLap(), 12);
  EXPECT_EQ(counters.getMot1Time(), 0.0f);
}

TEST_F(ContatoriSettingsTest, FileRoundTripsByteExact) {
  const std::string fixture = testData("contatoriSettings.cfg");
  ASSERT_FALSE(fixture.empty());
  const ContatoriSettings counters = withFile(fixture);
  EXPECT_FLOAT_EQ(counters.getContBmw(), 6.5e6f);
  EXPECT_EQ(counters.getNumeroSessione(), 41);
  // Emptied first, so the old content cannot pass for a successful save.
  writeFile(kFile, "");
  counters.save();
  EXPECT_EQ(readFile(kFile), fixture);
}

TEST_F(ContatoriSettingsTest, AssignmentTakesStoreAndPath) {
  ContatoriSettings global = withFile("");
  const ContatoriSettings imported = withFile(testData("contatoriSettings.cfg"));
  global = imported;
  EXPECT_EQ(global.path(), imported.path());
  // The target was built from an empty file, so 17 can only have come from the assignment.
  EXPECT_EQ(global.getLap(), 17);
  EXPECT_FLOAT_EQ(global.getContA(), 12.5f);
}

// The logger advances the session number while the GUI thread writes and
// saves the counters: no step may be lost and every save must be whole.
TEST_F(ContatoriSettingsTest, LoggerAndGuiThreadsDoNotLoseUpdates) {
  ContatoriSettings counters = withFile("");
  constexpr int kSessions = 20;
  // Each step adds one and saves, while the other thread changes and saves the same store. Without
  // a lock around both, a step could be lost or a save could mix two states.
  std::thread logger([&] {
    for (int i = 0; i < kSessions; ++i) counters.nextNumeroSessione();
  });
  for (int i = 0; i < kSessions; ++i) {
    counters.setContA(static_cast<float>(i));
    counters.setLap(i);
    counters.save();
  }
  // Needed before the checks: the count is final only once the thread has ended, and destroying a
  // thread that was not joined ends the program.
  logger.join();
  // The number starts at 1 and takes 20 steps, so it must be exactly 21.
  EXPECT_EQ(counters.getNumeroSessione(), 1 + kSessions);
  const ContatoriSettings again(PATH_SETTINGS_DIR + "contatoriSettings.cfg");
  // Whichever thread saved last, its file must hold the final state of both: the number from one
  // and the counters from the other.
  EXPECT_EQ(again.store().toText(), counters.store().toText());
}

}  // namespace
