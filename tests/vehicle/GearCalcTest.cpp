/*
 * Builds synthetic recordings in memory and checks the six gear ratios that GearCalc finds in them
 * and stores in the settings. Giro writes lines on a clock that runs on from gear to gear,
 * seiMarce joins six such stretches, and calcola streams the text to a new GearCalc that works on
 * the fixture's settings object. The answer is 1 when the six ratios were stored, 0 when they were
 * not, and kNonSalvate when they were found but their file could not be written. The line parser
 * and the ratio cluster are also tested alone.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <cstdio>
#include <sstream>

#include "core/Paths.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RootTest.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/GearBucket.h"
#include "vehicle/GearCalc.h"

namespace {

// One "$VAL,100," line of a recording at 100 Hz, at ms.
std::string riga100(std::uint32_t ms, int motore, int ruota) {
  // The longest possible line, with a ten-digit clock and three eleven-character numbers, takes 84
  // characters plus the closing null, so it fits. A cut line would lose its line feed and run into
  // the next one.
  char testo[96];
  std::snprintf(testo, sizeof testo, "$VAL,100,%u.%u,%d,%d,%d,512,0,0,0,0,0,0,0,0,0,0,0,\n", ms / 10, ms % 10,
                motore, ruota, ruota + 40);
  return testo;
}

// A ride through the gears, each held for the given seconds at 100 lines a
// second, the ratio within 1 % of its gear's; a 10 Hz line every 100 ms.
struct Giro {
  // The clock keeps its value between calls to marcia, so gears follow each other without a gap;
  // being unsigned and 32 bits wide, it wraps to 0.
  std::uint32_t inizio = 1000000;
  std::string testo;
  void marcia(int motore, int ruota, double secondi) {
    const int righe = static_cast<int>(secondi * 100);
    for (int i = 0; i < righe; ++i, inizio += 10) {
      // Runs from -3 to 3: for 6025 the widest step is 6025 * 3 / 400 = 45, or 0.75 %, which keeps
      // a gear's lines in one cluster.
      const int scarto = (i % 7) - 3;  // a few per mille either way
      testo += riga100(inizio, motore + motore * scarto / 400, ruota);
      if (inizio % 100 == 0) testo += "$VAL,10," + std::to_string(inizio / 10) + ".0,28,29,30,\n";
    }
  }
};

// Engine and wheel periods whose ratios x 10 are 120.5, 85.5, 65.5, 52.5, 44.5 and 38.5.
const int kMotore[6] = {6025, 4275, 3275, 2625, 2225, 1925};
constexpr int kRuota = 500;

class GearCalcTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    QDir().mkpath(QString::fromStdString(root() + "/home/root/settings"));
    impostazioni = std::make_unique<ConversionSettings>(PATH_SETTINGS_DIR + "conversionSettings.cfg");
    // With 2 pulses the ratio is ten times the engine period over the wheel period: 6025 * 10 /
    // 500 = 120.5.
    impostazioni->setMotoreImpu(2);
  }
  int calcola(const std::string& testo) {
    std::istringstream in(testo);
    return GearCalc(*impostazioni).calcola(in);
  }
  static std::string seiMarce(double ultima = 10) {
    Giro giro;
    for (int g = 0; g < 6; ++g) giro.marcia(kMotore[g], kRuota, g == 5 ? ultima : 10);
    return giro.testo;
  }
  std::unique_ptr<ConversionSettings> impostazioni;
};

TEST(GearCalcRighe, TimeAndRatioOfTheHundredHertzLines) {
  // A result of -1 marks a field that could not be read. Time and ratio fail independently: a bad
  // clock still gives a ratio, and a zero period still gives a time. A negative period is not
  // refused, so -500 over 100 gives -50.
  const struct {
    std::string riga;
    std::int32_t tempo;
    float rapporto;
  } casi[] = {
      {"$VAL,100,12345.6,6452,2742,2784,", 12345, 64520.0f / 2742},
      {"$VAL,100,0.0,100,200", 0, 5.0f},
      {"$VAL,100,429496729.5,1,1,", 429496729, 10.0f},
      {"$VAL,100,12345.6,0,2742,", 12345, -1},
      {"$VAL,100,12345.6,6452,0,", 12345, -1},
      {"$VAL,100,12345.6,6452,x,", 12345, -1},
      {"$VAL,100,12345.6,6452, 2742,", 12345, -1},
      {"$VAL,100,12345.6,-500,100,", 12345, -50.0f},
      {"$VAL,100,500", 500, -1},
      {"$VAL,100,,6452,2742,", -1, 64520.0f / 2742},
      {"$VAL,100,abc,6452,2742,", -1, 64520.0f / 2742},
      {"$VAL,100,-3.0,6452,2742,", -1, 64520.0f / 2742},
      {"$VAL,100,1e300,6452,2742,", -1, 64520.0f / 2742},
      {"$VAL,10,12345.6,6452,2742,", -1, -1},
      {"$VAL,1000,12345.6,6452,2742,", -1, -1},
      {"$GPS,12345.6,A,4351.2087,N,01115.6842,E,12.35,140307.000,220.00", -1, -1},
      {"$VAL", -1, -1},
      {"", -1, -1},
  };
  for (const auto& caso : casi) {
    EXPECT_EQ(GearCalc::valoreDaRiga(caso.riga), caso.tempo) << caso.riga;
    EXPECT_FLOAT_EQ(GearCalc::rapportoDaRiga(caso.riga), caso.rapporto) << caso.riga;
  }
}

TEST(GearBucketTest, ClustersHoldRatiosWithinThreePerCent) {
  GearBucket gruppo(100, 1);
  EXPECT_TRUE(gruppo.contiene(102.5f));
  EXPECT_FALSE(gruppo.contiene(104));
  // 100 / 0.97 is about 103.09, so this value lies just past the upper edge of the cluster.
  EXPECT_FALSE(gruppo.contiene(100 / 0.97f * 1.0001f));
  gruppo.aggiornaMedia(102.5f);
  // The new ratio is weighted by the count: (100 + 102.5) / 2 = 101.25. Adding to the count alone,
  // as below, leaves the mean as it is.
  EXPECT_FLOAT_EQ(gruppo.getMedia(), 101.25f);
  EXPECT_EQ(gruppo.getConteggio(), 2);
  gruppo.aggiungiConteggio(5);
  EXPECT_FLOAT_EQ(gruppo.getMedia(), 101.25f);
  EXPECT_EQ(gruppo.getConteggio(), 7);
}

TEST_F(GearCalcTest, SixGearsRiddenLongEnoughAreStoredLargestFirst) {
  EXPECT_EQ(calcola(seiMarce()), 1);
  const float attesi[6] = {120.5f, 85.5f, 65.5f, 52.5f, 44.5f, 38.5f};
  for (int n = 1; n <= 6; ++n) EXPECT_NEAR(impostazioni->leggiGears(n), attesi[n - 1], 0.01f * attesi[n - 1]);
  // Saved: a fresh object reads them back.
  ConversionSettings letto(PATH_SETTINGS_DIR + "conversionSettings.cfg");
  EXPECT_FLOAT_EQ(letto.leggiGears(6), impostazioni->leggiGears(6));
}

// In the last check the first ride's sixth gear ends at 1055000 while the second's spans only
// 1050000 to 1052600, so its 2.6 s are not added to the 5 s; together they would pass 7.5 s.
TEST_F(GearCalcTest, ASixthGearHeldUnderSevenAndAHalfSecondsStoresNothing) {
  LogCapture log;
  const float prima = impostazioni->leggiGears(1);
  EXPECT_EQ(calcola(seiMarce(7)), 0);
  // Seven seconds are 700 lines, of which one in ten is used, hence 70.
  EXPECT_TRUE(log.contains("Tempo minimo per marcia attuale=70"));
  EXPECT_EQ(impostazioni->leggiGears(1), prima);
  EXPECT_FALSE(exists("/home/root/settings/conversionSettings.cfg"));
  // A second ride whose clock starts again adds nothing until its time passes the first's.
  EXPECT_EQ(calcola(seiMarce(5) + seiMarce(2.6)), 0);
}

TEST_F(GearCalcTest, TheLastLineCountsOnlyWithItsLineFeed) {
  // 75 used lines in sixth gear: the 75th is the file's last line.
  std::string testo = seiMarce(7.4);
  testo += riga100(2000000, kMotore[5], kRuota);
  testo.pop_back();
  EXPECT_EQ(calcola(testo), 0);
  EXPECT_EQ(calcola(testo + "\n"), 1);
}

TEST_F(GearCalcTest, CommentsOtherGroupsAndLinesWithoutARatioAreSkipped) {
  Giro giro;
  giro.testo = "\n# recorded on a bench\n$NEW SESSION\n$CANALI,100,1,2,3,\n";
  for (int g = 0; g < 6; ++g) {
    giro.marcia(kMotore[g], kRuota, 8);
    // A line without an engine period still moves the time on.
    giro.testo += riga100(giro.inizio, 0, kRuota);
    giro.inizio += 2000;
  }
  EXPECT_EQ(calcola(giro.testo), 1);
}

TEST_F(GearCalcTest, TheTimeMayWrapWithTheThirtyTwoBitClock) {
  Giro giro;
  // This start is 24000 below 2^32, so three gears of 8 s fill the clock exactly and the fourth
  // begins at 0.
  giro.inizio = 4294967295u - 3 * 8000 + 1;
  for (int g = 0; g < 6; ++g) giro.marcia(kMotore[g], kRuota, 8);
  EXPECT_EQ(calcola(giro.testo), 1);
}

TEST_F(GearCalcTest, WithoutEnginePulsesPerTurnEveryRatioIsDoubled) {
  impostazioni->setMotoreImpu(0);
  EXPECT_EQ(calcola(seiMarce()), 1);
  EXPECT_NEAR(impostazioni->leggiGears(1), 241, 2.41);
  EXPECT_NEAR(impostazioni->leggiGears(6), 77, 0.77);
}

TEST_F(GearCalcTest, ModelsSeventeenAndEighteenStoreTheirOwnGearValue) {
  impostazioni->setVeloc1Pign(15);
  impostazioni->setVeloc1Coro(39);
  impostazioni->setVeloc1Circ(1950);
  EXPECT_EQ(GearCalc(*impostazioni).valoreMarciaDucati(100), 35);
  EXPECT_EQ(GearCalc(*impostazioni).valoreMarciaDucati(0), 3555);
  impostazioni->setTipoMoto(17);
  EXPECT_EQ(calcola(seiMarce()), 1);
  // The ratio loses its decimals before the integer division: 120.5 becomes 120 and 3555 / 120
  // gives 29, while sixth gear gives 3555 / 38 = 93. These values therefore rise with the gear,
  // unlike the ratios.
  EXPECT_EQ(impostazioni->leggiGears(1), static_cast<float>(3555 / 120));
  EXPECT_EQ(impostazioni->leggiGears(6), static_cast<float>(3555 / 38));
  // A pinion of 0 gives no infinite value.
  impostazioni->setVeloc1Pign(0);
  EXPECT_EQ(GearCalc(*impostazioni).valoreMarciaDucati(100), 2147483647);
}

// Six gears found but their settings file not replaced (a folder where its
// temporary file goes): the caller must not tell them as stored.
TEST_F(GearCalcTest, SixGearsWhoseFileIsNotWrittenAreAnsweredAsNotSaved) {
  blockSave("/home/root/settings/conversionSettings.cfg");
  EXPECT_EQ(calcola(seiMarce()), GearCalc::kNonSalvate);
  EXPECT_FALSE(exists("/home/root/settings/conversionSettings.cfg"));
}

TEST_F(GearCalcTest, AFileThatCannotBeOpenedGivesZero) {
  LogCapture log;
  EXPECT_EQ(GearCalc(*impostazioni).calcolaDaFile(root() + "/home/root/dati/none.dat"), 0);
  EXPECT_TRUE(log.contains("Inizio calcolo Marce su file:"));
  EXPECT_TRUE(log.contains("impossibile aprire file dati"));
}

}  // namespace
