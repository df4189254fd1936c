/*
 * Checks that the ten counter values load from the settings file, go back to it under their own
 * keys, and can be reset by index or all together. SetUp points the global contatoriSettings at
 * the test's root, a test then puts its file in place, and building a Contatori picks the values
 * up from there. Results are compared through the getters, flattened into one vector, or as text
 * on disk.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <vector>

#include "core/Contatori.h"
#include "core/ContatoriSettings.h"
#include "core/Edition.h"
#include "core/Paths.h"
#include "tests/support/RootTest.h"

namespace {

const char* const kFile = "/home/root/settings/contatoriSettings.cfg";

class ContatoriTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    // Point the global at this test's root, as the settings import does.
    contatoriSettings = ContatoriSettings(PATH_SETTINGS_DIR + "contatoriSettings.cfg");
  }

  // Gives the ten fields the different values 1 to 10, so a key or getter mixed up with another
  // shows in the comparison.
  static Contatori filled() {
    Contatori c;
    c.setContA(1);
    c.setContB(2);
    c.setContC(3);
    c.setMot1Time(4);
    c.setMot2Time(5);
    c.setLap(6);
    c.setContR(7);
    c.setContNR(8);
    c.setContBmw(9);
    c.setKawaPower(10);
    return c;
  }
  // Positions 0 to 8 are the indexes azzera() takes, and kawaPower stands last because no index
  // resets it. The float casts are needed since a braced list refuses narrowing from an integer.
  static std::vector<float> values(const Contatori& c) {
    return {c.getContA(),      c.getContB(), c.getContC(),  c.getMot1Time(), c.getMot2Time(),
            float(c.getLap()), c.getContR(), c.getContNR(), c.getContBmw(),  float(c.getKawaPower())};
  }
};

TEST_F(ContatoriTest, WithoutAFileEverythingIsZeroButThePowerMode) {
  Contatori counters;
  EXPECT_EQ(values(counters), (std::vector<float>{0, 0, 0, 0, 0, 0, 0, 0, 0, 5}));
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(root() + "/home/root/settings")));
  counters.salva();
  EXPECT_EQ(readFile(kFile),
            "contA=0\ncontB=0\ncontBmw=0\ncontC=0\ncontNR=0\ncontR=0\nkawaPower=5\nlap=0\n"
            "mot1Time=0\nmot2Time=0\nnumeroSessione=1\n");
}

// Each field comes from its own key and goes back to it.
TEST_F(ContatoriTest, EveryFieldKeepsItsOwnKey) {
  const std::string file =
      "contA=1\ncontB=2\ncontBmw=9\ncontC=3\ncontNR=8\ncontR=7\nkawaPower=10\nlap=6\n"
      "mot1Time=4\nmot2Time=5\nnumeroSessione=11\n";
  writeFile(kFile, file);
  Contatori counters;
  EXPECT_EQ(values(counters), values(filled()));
  // Emptying the file shows that salva() writes from memory: numeroSessione=11 comes back although
  // values() does not carry it.
  writeFile(kFile, "");
  counters.salva();
  EXPECT_EQ(readFile(kFile), file);
}

TEST_F(ContatoriTest, ResetByIndex) {
  // The reset index of each value in the order of values(): out-of-range
  // indexes, a negative one read as unsigned included, change nothing.
  const struct {
    unsigned index;
    std::vector<float> after;
  } cases[] = {
      {0, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {1, {1, 0, 3, 4, 5, 6, 7, 8, 9, 10}},
      {2, {1, 2, 0, 4, 5, 6, 7, 8, 9, 10}},
      {3, {1, 2, 3, 0, 5, 6, 7, 8, 9, 10}},
      {4, {1, 2, 3, 4, 0, 6, 7, 8, 9, 10}},
      {5, {1, 2, 3, 4, 5, 0, 7, 8, 9, 10}},
      {6, {1, 2, 3, 4, 5, 6, 0, 8, 9, 10}},
      {7, {1, 2, 3, 4, 5, 6, 7, 0, 9, 10}},
      {8, {1, 2, 3, 4, 5, 6, 7, 8, 0, 10}},
      {9, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {static_cast<unsigned>(-1), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    // A new object for each index, so one reset cannot hide the effect of another.
    Contatori counters = filled();
    counters.azzera(c.index);
    EXPECT_EQ(values(counters), c.after);
  }
  Contatori counters = filled();
  counters.azzeraTutti();
  EXPECT_EQ(values(counters), (std::vector<float>{0, 0, 0, 0, 0, 0, 0, 0, 0, 10}));
}

TEST_F(ContatoriTest, StartsFromTheFileOnDiskAndSavesRounded) {
  writeFile(kFile, testData("contatoriSettings.cfg"));
  Contatori counters;
  EXPECT_FLOAT_EQ(counters.getContA(), 12.5f);
  EXPECT_EQ(counters.getLap(), 17);
  EXPECT_EQ(counters.getKawaPower(), 2);
  // The text keeps six significant digits, so 2718.2818 is stored as 2718.28 and a restart begins
  // from the rounded value.
  counters.setMot2Time(2718.2818f);
  counters.salva();
  EXPECT_EQ(contatoriSettings.getNumeroSessione(), 41);
  if (Edition::dataLogger) {
    // The data logger counts in memory only: the next start begins from the file again.
    EXPECT_EQ(readFile(kFile).find("mot2Time=2718.28\n"), std::string::npos);
    EXPECT_FLOAT_EQ(counters.getMot2Time(), 2718.2818f);
    EXPECT_FLOAT_EQ(Contatori().getContA(), 12.5f);
    return;
  }
  EXPECT_NE(readFile(kFile).find("mot2Time=2718.28\n"), std::string::npos);
  EXPECT_FLOAT_EQ(Contatori().getMot2Time(), 2718.28f);
}

}  // namespace
