// The indexed ECU option groups, sensor-table points and sizes and gear
// ratios of the vehicle settings.
#include <gtest/gtest.h>

#include "tests/vehicle/ConversionFileTest.h"

namespace {

// Each test changes or loads indexed options, then checks them through the readers and, where the
// stored form matters, in the text of the saved file.
class ConversionSettingsOptionGroupsTest : public ConversionFileTest {
 protected:
  // Matches a whole line, either between two newlines or at the very start of the text, so "I,X=1"
  // is not found inside "I,X=10". A last line without a newline does not count.
  static bool haRiga(const std::string& text, const std::string& line) {
    return text.find("\n" + line + "\n") != std::string::npos || text.rfind(line + "\n", 0) == 0;
  }
};

// The setter takes the value first and the mode second, so this stores 5 for mode 1, SPORT. The
// reader sees it at once, while the file appears only with the save.
TEST_F(ConversionSettingsOptionGroupsTest, PanigaleGroupWritesTheStoreOnly) {
  ConversionSettings settings = senzaFile();
  settings.setDtcPanigale(5, 1);
  EXPECT_EQ(settings.leggiDtcPanigale(1), 5u);
  EXPECT_FALSE(exists(kFile));
  // The refresh keeps it: the key itself was written.
  settings.aggiorna();
  EXPECT_EQ(settings.leggiDtcPanigale(1), 5u);
  EXPECT_TRUE(haRiga(salvato(settings), "I,DTC_PANIGALE_SPORT=5"));
}

TEST_F(ConversionSettingsOptionGroupsTest, PanigaleGroupsByModeWithTheirDefaults) {
  using Setter = void (ConversionSettings::*)(unsigned, unsigned);
  using Reader = unsigned (ConversionSettings::*)(unsigned) const;
  const struct {
    const char* gruppo;
    Setter set;
    Reader leggi;
    // Indexed by mode in the order of modi below: RACE, SPORT, WET, MAP4.
    unsigned defaults[4];
  } groups[] = {
      {"APS", &ConversionSettings::setApsPanigale, &ConversionSettings::leggiApsPanigale, {0, 0, 0, 0}},
      {"ABS", &ConversionSettings::setAbsPanigale, &ConversionSettings::leggiAbsPanigale, {1, 2, 3, 1}},
      {"EBC", &ConversionSettings::setEbcPanigale, &ConversionSettings::leggiEbcPanigale, {2, 2, 2, 2}},
      {"DTC", &ConversionSettings::setDtcPanigale, &ConversionSettings::leggiDtcPanigale, {3, 4, 5, 3}},
      {"DWC", &ConversionSettings::setDwcPanigale, &ConversionSettings::leggiDwcPanigale, {3, 4, 5, 3}},
      {"DSC", &ConversionSettings::setDscPanigale, &ConversionSettings::leggiDscPanigale, {2, 2, 2, 2}},
      {"DQS", &ConversionSettings::setDqsPanigale, &ConversionSettings::leggiDqsPanigale, {0, 1, 0, 0}},
  };
  const char* const modi[4] = {"RACE", "SPORT", "WET", "MAP4"};
  for (const auto& g : groups) {
    SCOPED_TRACE(g.gruppo);
    ConversionSettings settings = senzaFile();
    for (unsigned m = 0; m < 4; ++m) EXPECT_EQ((settings.*g.leggi)(m), g.defaults[m]);
    // The baseline is itself a save, since fresh settings have no file yet. Comparing two saves
    // leaves only the effect of the setter between them.
    const std::string before = salvato(settings);
    (settings.*g.set)(9, 4);
    // Mode 4 is one past the last: the 9 written there is dropped, the reader gives 0 and the
    // saved text stays the same.
    EXPECT_EQ((settings.*g.leggi)(4), 0u);
    EXPECT_EQ(salvato(settings), before);
    // Every mode gets a different value, so a setter that mixed up two keys would fail. Mode 2,
    // for example, must end up as 12 on the WET line.
    for (unsigned m = 0; m < 4; ++m) (settings.*g.set)(10 + m, m);
    const std::string after = salvato(settings);
    for (unsigned m = 0; m < 4; ++m) {
      EXPECT_EQ((settings.*g.leggi)(m), 10 + m);
      EXPECT_TRUE(haRiga(
          after, std::string("I,") + g.gruppo + "_PANIGALE_" + modi[m] + "=" + std::to_string(10 + m)));
    }
  }
}

// The two accessors differ on 257, which is 256 + 1: leggiDdaPanigale returns the whole word,
// getDdaPanigale only 1. Mode 4 is outside the group and reads 0.
TEST_F(ConversionSettingsOptionGroupsTest, DdaReaderReadsTheStoredWord) {
  ConversionSettings settings = conFile("I,DDA_PANIGALE_RACE=257\nI,DDA_PANIGALE_MAP4=6\n");
  EXPECT_EQ(settings.leggiDdaPanigale(0), 257u);
  EXPECT_EQ(settings.getDdaPanigale(0), 1u);
  EXPECT_EQ(settings.leggiDdaPanigale(3), 6u);
  EXPECT_EQ(settings.leggiDdaPanigale(4), 0u);
}

// With model 93 a stored 3 reads as 2, while 2 and 1 come back as stored. Model 61 returns 3 from
// the same key, so the limit depends on the model code and not on the group.
TEST_F(ConversionSettingsOptionGroupsTest, EngineBrakeOfTheV4RHasThreeLevels) {
  EXPECT_EQ(conFile("I,TIPO_SENSORE_ACQUA=93\nI,EBC_PANIGALE_WET=3\n").leggiEbcPanigale(2), 2u);
  EXPECT_EQ(conFile("I,TIPO_SENSORE_ACQUA=93\nI,EBC_PANIGALE_WET=2\n").leggiEbcPanigale(2), 2u);
  EXPECT_EQ(conFile("I,TIPO_SENSORE_ACQUA=93\nI,EBC_PANIGALE_WET=1\n").leggiEbcPanigale(2), 1u);
  EXPECT_EQ(conFile("I,TIPO_SENSORE_ACQUA=61\nI,EBC_PANIGALE_WET=3\n").leggiEbcPanigale(2), 3u);
}

TEST_F(ConversionSettingsOptionGroupsTest, CachedGroupsFollowAtOnceAndKeepTheirKey) {
  using Setter = void (ConversionSettings::*)(unsigned, unsigned);
  using Getter = unsigned (ConversionSettings::*)(unsigned) const;
  const struct {
    Setter set;
    Getter get;
    // Valid indexes run from 0 to count - 1; chiaveUltimo is the key of the last one.
    unsigned count;
    unsigned fallback;  // the getter's value outside the group, before any change
    const char* chiaveUltimo;
  } groups[] = {
      {&ConversionSettings::setR1MappaN, &ConversionSettings::getR1MappaN, 4, 0, "I,R1_MAPPA_D"},
      {&ConversionSettings::setR1Blip, &ConversionSettings::getR1Blip, 4, 0, "I,R1_BLIP_D"},
      {&ConversionSettings::setR1Ebm, &ConversionSettings::getR1Ebm, 4, 0, "I,R1_EBM_D"},
      {&ConversionSettings::setR1Abs, &ConversionSettings::getR1Abs, 4, 0, "I,R1_ABS_D"},
      {&ConversionSettings::setR1Sospensioni, &ConversionSettings::getR1Sospensioni, 6, 0,
       "I,R1_SOSPENSIONI_M3"},
      {&ConversionSettings::setCbrMappaN, &ConversionSettings::getCbrMappaN, 5, 401, "I,CBR_MAPPA_5"},
      {&ConversionSettings::setCbrSospensioni, &ConversionSettings::getCbrSospensioni, 6, 169125,
       "I,CBR_SOSPENSIONI_M3"},
      {&ConversionSettings::setCbrMappa20N, &ConversionSettings::getCbrMappa20N, 3, 401, "I,CBR_MAPPA20_3"},
      {&ConversionSettings::setCbrSospensioni20, &ConversionSettings::getCbrSospensioni20, 6, 169125,
       "I,CBR_SOSPENSIONI20_M3"},
      {&ConversionSettings::setBmwPro, &ConversionSettings::getBmwPro, 3, 0, "I,BMW_PRO_3"},
  };
  for (const auto& g : groups) {
    SCOPED_TRACE(g.chiaveUltimo);
    ConversionSettings settings = senzaFile();
    const std::string before = salvato(settings);
    (settings.*g.set)(77, g.count);
    // The index equal to count is the first one outside. The 77 written there must neither show up
    // in the getter nor change the saved file.
    EXPECT_EQ((settings.*g.get)(g.count), g.fallback);
    EXPECT_EQ(salvato(settings), before);
    // No refresh comes between the set and the get, so the getter's own copy has to change
    // together with the key.
    for (unsigned i = 0; i < g.count; ++i) {
      (settings.*g.set)(1000 + i, i);
      EXPECT_EQ((settings.*g.get)(i), 1000 + i);
    }
    // A refresh reads the same values back: each went to its own key.
    settings.aggiorna();
    for (unsigned i = 0; i < g.count; ++i) EXPECT_EQ((settings.*g.get)(i), 1000 + i);
    // The last index holds 1000 + (count - 1), which is 999 + count: 1003 for a group of four.
    EXPECT_TRUE(haRiga(salvato(settings), std::string(g.chiaveUltimo) + "=" + std::to_string(999 + g.count)));
  }
}

// The setter takes a signed value and the getter returns it unsigned, so -5 reads as 4294967296 -
// 5 = 4294967291 although the file keeps "-5". Index 6 is outside the group: the 1 is dropped and
// the getter falls back to 21834. These keys carry no "I," prefix.
TEST_F(ConversionSettingsOptionGroupsTest, ApriliaTractionWordsAreInts) {
  ConversionSettings settings = senzaFile();
  settings.setAprcAprilia(43354, 0);
  settings.setAprcAprilia(-5, 5);
  settings.setAprcAprilia(1, 6);
  EXPECT_EQ(settings.getAprcAprilia(0), 43354u);
  EXPECT_EQ(settings.getAprcAprilia(5), 4294967291u);
  EXPECT_EQ(settings.getAprcAprilia(6), 21834u);
  const std::string text = salvato(settings);
  EXPECT_TRUE(haRiga(text, "APRC_APRILIA_USER=43354"));
  EXPECT_TRUE(haRiga(text, "APRC_APRILIA_RACE=-5"));
  EXPECT_EQ(settings.getAprcAprilia(5), 4294967291u);
}

TEST_F(ConversionSettingsOptionGroupsTest, SensorTablePointsAndSizes) {
  ConversionSettings settings = senzaFile();
  EXPECT_EQ(settings.leggiNumeroSensor(0), 10u);
  // Value first, then table: table C gets 3 points. The next call names table 3, which does not
  // exist, so its 4 is dropped and the reader gives 0.
  settings.setNumeroSensor(2, 3);
  settings.setNumeroSensor(3, 4);
  EXPECT_EQ(settings.leggiNumeroSensor(2), 3u);
  EXPECT_EQ(settings.leggiNumeroSensor(3), 0u);
  EXPECT_FLOAT_EQ(settings.leggiTabellaSensore(1, 4), 454.5f);
  // Here the order is table, point, value. Tables count from 0 in these accessors but from 1 in
  // valoreTabellaSensore, so table B is 1 here and 2 in the conversions below.
  settings.setTabellaSensore(1, 4, 0);
  EXPECT_FLOAT_EQ(settings.leggiTabellaSensore(1, 4), 0);
  // The same point of table A keeps its value, so the write reached table B alone.
  EXPECT_FLOAT_EQ(settings.leggiTabellaSensore(0, 4), 454.5f);
  // The conversion sees the point only after the next refresh: near point 4
  // (at 454.67) table B reads about 455 before and 1.67 after.
  EXPECT_NEAR(settings.valoreTabellaSensore(2, 455), 454.83f, 0.01f);
  settings.aggiorna();
  // Raw 455 lies 0.33 past point 4 on a step of 113.67. Going from the new 0 towards about 568 at
  // point 5 gives 0.33 / 113.67 x 568, about 1.67.
  EXPECT_NEAR(settings.valoreTabellaSensore(2, 455), 1.666f, 0.01f);
  const std::string text = salvato(settings);
  EXPECT_TRUE(haRiga(text, "4,SENSOR_B=0"));
  EXPECT_TRUE(haRiga(text, "NUMERO_SENSOR_C=3"));
}

// Tables run from 0 to 2 and points from 0 to 9. The first write misses by table and the second by
// point; both are dropped, and reading the same places gives 0.
TEST_F(ConversionSettingsOptionGroupsTest, IndexesOutsideTheTablesAndGearsWriteNothing) {
  ConversionSettings settings = senzaFile();
  const std::string before = salvato(settings);
  settings.setTabellaSensore(3, 0, 5);
  settings.setTabellaSensore(0, 10, 5);
  EXPECT_EQ(settings.leggiTabellaSensore(3, 0), 0);
  EXPECT_EQ(settings.leggiTabellaSensore(0, 10), 0);
  EXPECT_EQ(salvato(settings), before);
  // Gears count from 1 to 6, and the two checked here start with their own number as ratio. Gears
  // 0 and 7 read 0.
  EXPECT_FLOAT_EQ(settings.leggiGears(3), 3);
  EXPECT_FLOAT_EQ(settings.leggiGears(6), 6);
  EXPECT_EQ(settings.leggiGears(0), 0);
  EXPECT_EQ(settings.leggiGears(7), 0);
  // The gear comes first and the ratio second, the reverse of the option group setters.
  settings.setGears(2, 1.75f);
  EXPECT_FLOAT_EQ(settings.leggiGears(2), 1.75f);
}

}  // namespace
