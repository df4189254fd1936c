#include <gtest/gtest.h>

#include <climits>

#include "can/CanSettings.h"
#include "core/AlarmSettings.h"
#include "core/Paths.h"
#include "platform/RootFolder.h"
#include "tests/support/RootTest.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/SbkSettings.h"

namespace {

const char* const kFile = "/home/root/settings/sbkSettings.cfg";
const char* const kAlarmFile = "/home/root/settings/alarmSettings.cfg";

// The sentence reads the global alarm, CAN and vehicle settings: each test
// puts back the objects it found.
class SbkSettingsTest : public RootTest {
 protected:
  void TearDown() override {
    alarmSettings = alarmBefore_;
    conversionSettings = conversionBefore_;
    canSettings = canBefore_;
    RootTest::TearDown();
  }

  SbkSettings withFile(const std::string& text) {
    writeFile(kFile, text);
    return SbkSettings(PATH_SETTINGS_DIR + "sbkSettings.cfg");
  }
  SbkSettings withoutFile() { return SbkSettings(PATH_SETTINGS_DIR + "sbkSettings.cfg"); }
  void alarmsFromFile(const std::string& text) {
    writeFile(kAlarmFile, text);
    alarmSettings = AlarmSettings(PATH_SETTINGS_DIR + "alarmSettings.cfg");
  }

  const AlarmSettings alarmBefore_ = alarmSettings;
  const ConversionSettings conversionBefore_ = conversionSettings;
  const CanSettings canBefore_ = canSettings;
};

TEST_F(SbkSettingsTest, DefaultsWithoutAFile) {
  const SbkSettings sbk = withoutFile();
  EXPECT_EQ(sbk.store().entries().size(), 45u);
  for (unsigned g = 1; g <= 6; ++g)
    for (unsigned n = 1; n <= 7; ++n) {
      SCOPED_TRACE(testing::Message() << "gear " << g << " LED " << n);
      EXPECT_EQ(sbk.getGearLed(g, n), static_cast<int>(8000 + 1000 * n));
    }
  EXPECT_EQ(sbk.getFREEZE(), 20u);
  EXPECT_EQ(sbk.getGAP(), 1u);
  EXPECT_FALSE(sbk.getGEAR_ACTIVE());
  EXPECT_EQ(sbk.store().getInt("GEAR_ACTIVE"), 0);
  EXPECT_FALSE(exists(kFile));
}

// Keys whose reading carries logic: the unsigned thresholds, the int keys
// read as unsigned, and the per-gear switch that only the sentence sees.
TEST_F(SbkSettingsTest, StoredValuesAsRead) {
  conversionSettings.setTipoMoto(61);  // thresholds reach the board unchanged
  const struct {
    const char* text;
    int gear2Led3;
    unsigned freeze;
    bool perGear;
  } cases[] = {
      {"GEAR2_LED3=12345\n", 12345, 20, false},
      {"GEAR2_LED3=12abc\n", 12, 20, false},
      {"GEAR2_LED3=\n", 11000, 20, false},
      {"GEAR2_LED3=rpm\n", 11000, 20, false},
      {"GEAR2_LED3=2147483647\n", INT_MAX, 20, false},
      // An unsigned -1: never a negative engine speed.
      {"GEAR2_LED3=-1\n", INT_MAX, 20, false},
      {"GEAR2_LED3=4294967296\n", 11000, 20, false},
      {"GEAR2_LED3=13000\r\n", 13000, 20, false},
      {"GEAR2_LED3=13000", 11000, 20, false},
      {"GEAR7_LED3=1\nGEAR2_LED8=1\nGEAR0_LED0=1\n", 11000, 20, false},
      {"FREEZE=-5\n", 11000, 4294967291u, false},
      {"GEAR_ACTIVE=1\n", 11000, 20, true},
      {"GEAR_ACTIVE=7\n", 11000, 20, true},
      {"GEAR_ACTIVE=-1\n", 11000, 20, true},
      {"GEAR_ACTIVE=yes\n", 11000, 20, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const SbkSettings sbk = withFile(c.text);
    EXPECT_EQ(sbk.getGearLed(2, 3), c.gear2Led3);
    EXPECT_EQ(sbk.getFREEZE(), c.freeze);
    EXPECT_FALSE(sbk.getGEAR_ACTIVE());
    // Per gear, gear 2 LED 3 is the threshold; otherwise alarm channel 3.
    EXPECT_EQ(sbk.buildFamLedSentence(2).section(',', 4, 4).toInt(), c.perGear ? c.gear2Led3 : 1000);
    EXPECT_EQ(sbk.store().entries().size(), 45u);
  }
}

TEST_F(SbkSettingsTest, GearAndLedOutsideTheTableAreCorrected) {
  SbkSettings sbk = withFile("");
  for (unsigned g = 1; g <= 6; ++g)
    for (unsigned n = 1; n <= 7; ++n) sbk.setGearLed(g, n, 100 * g + n);
  EXPECT_EQ(sbk.getGearLed(0, 0), 101);
  EXPECT_EQ(sbk.getGearLed(9, 8), 607);
  EXPECT_EQ(sbk.getGearLed(static_cast<unsigned>(-1), 3), 603);
  EXPECT_EQ(sbk.getGearLed(2, static_cast<unsigned>(-1)), 207);

  sbk.setGearLed(7, 9, 16000);
  EXPECT_EQ(sbk.store().getUInt("GEAR6_LED7"), 16000u);
  EXPECT_EQ(sbk.getGearLed(6, 7), 16000);
  sbk.setGearLed(0, 0, 8500);
  EXPECT_EQ(sbk.store().getUInt("GEAR1_LED1"), 8500u);
  EXPECT_EQ(sbk.store().entries().size(), 45u);

  conversionSettings.setTipoMoto(61);
  sbk.setGEAR_ACTIVE(true);
  EXPECT_EQ(sbk.buildFamLedSentence(0), sbk.buildFamLedSentence(1));
  EXPECT_EQ(sbk.buildFamLedSentence(7), sbk.buildFamLedSentence(6));
  EXPECT_TRUE(sbk.buildFamLedSentence(7).startsWith("$FAM_LED,6,601,602,"));
}

TEST_F(SbkSettingsTest, SettersWriteTheirKeyAndRefresh) {
  SbkSettings sbk = withFile("");
  sbk.setFREEZE(35);
  sbk.setGAP(4294967295u);
  EXPECT_EQ(sbk.getFREEZE(), 35u);
  EXPECT_EQ(sbk.getGAP(), 4294967295u);
  EXPECT_EQ(sbk.store().getInt("GAP"), -1);

  conversionSettings.setTipoMoto(61);
  sbk.setGearLed(3, 1, 7777);
  sbk.setGEAR_ACTIVE(true);
  EXPECT_EQ(sbk.store().getInt("GEAR_ACTIVE"), 1);
  EXPECT_FALSE(sbk.getGEAR_ACTIVE());
  EXPECT_TRUE(sbk.buildFamLedSentence(3).startsWith("$FAM_LED,3,7777,"));
  sbk.setGEAR_ACTIVE(false);
  EXPECT_EQ(sbk.store().getInt("GEAR_ACTIVE"), 0);
  EXPECT_TRUE(sbk.buildFamLedSentence(3).startsWith("$FAM_LED,3,1000,"));
  // No setter writes the file.
  EXPECT_EQ(readFile(kFile), "");
}

TEST_F(SbkSettingsTest, LoadAndRestoreDefaultsLeaveTheCache) {
  SbkSettings sbk = withFile("GEAR4_LED4=11111\nFREEZE=3\n");
  sbk.restoreDefaults();
  EXPECT_EQ(sbk.store().getUInt("GEAR4_LED4"), 12000u);
  EXPECT_EQ(sbk.getGearLed(4, 4), 11111);
  EXPECT_EQ(sbk.getFREEZE(), 3u);
  writeFile(kFile, "GEAR4_LED4=13131\n");
  sbk.load();
  EXPECT_EQ(sbk.store().getUInt("GEAR4_LED4"), 13131u);
  EXPECT_EQ(sbk.getGearLed(4, 4), 11111);
  sbk.setGAP(1);
  EXPECT_EQ(sbk.getGearLed(4, 4), 13131);
  EXPECT_EQ(sbk.getFREEZE(), 20u);
}

TEST_F(SbkSettingsTest, FileRoundTripsByteExact) {
  const std::string fixture = testData("sbkSettings.cfg");
  ASSERT_FALSE(fixture.empty());
  SbkSettings sbk = withFile(fixture);
  EXPECT_EQ(sbk.getGearLed(1, 1), 0);
  EXPECT_EQ(sbk.getGearLed(3, 7), 10700);
  EXPECT_EQ(sbk.getGearLed(6, 1), 11750);
  EXPECT_EQ(sbk.getFREEZE(), 35u);
  EXPECT_EQ(sbk.getGAP(), 2u);
  writeFile(kFile, "");
  sbk.save();
  EXPECT_EQ(readFile(kFile), fixture);

  // Defaults written whole, in key order.
  const SbkSettings defaults = withFile("");
  defaults.save();
  const std::string text = readFile(kFile);
  EXPECT_EQ(text.substr(0, 40), "FREEZE=20\nGAP=1\nGEAR1_LED1=9000\nGEAR1_LE");
  EXPECT_EQ(text.substr(text.size() - 31), "GEAR6_LED7=15000\nGEAR_ACTIVE=0\n");
}

// Thresholds worked out from the conversion table of each model: 61 sends
// rpm, 15 four times the rpm, 44 the rpm times 2.564 and 43 a fifth, both
// truncated; 60 divides by 61.35; 8 sends the engine period 60 / rpm / 1.6 us
// (in single precision, so 12000 rpm gives 3124, not 3125), and 0 rpm 65535.
// The alarm fixture has thresholds 9999.9 and 10000 to 15000 on channels 1..7,
// rpm-LED mode 0, over-rev flashing on (fuorigiri 0) and the single LED.
TEST_F(SbkSettingsTest, SentenceThresholdsByModel) {
  const std::string alarmFixture = testData("alarmSettings.cfg");
  const std::string sbkFixture = testData("sbkSettings.cfg");
  ASSERT_FALSE(alarmFixture.empty());
  ASSERT_FALSE(sbkFixture.empty());
  const struct {
    const char* name;
    unsigned model;
    bool alarms;
    bool sbk;
    unsigned gear;
    const char* sentence;
  } cases[] = {
      // No files: the alarm channels' 1000 rpm, every flag 0.
      {"defaults", 61, false, false, 1, "$FAM_LED,1,1000,1000,1000,1000,1000,1000,1000,0,0,0\r"},
      // The alarm thresholds, 9999.9 cut to 9999. These models decode the
      // engine speed from their CAN preset, which channels 1 and 7 take when
      // the model is chosen: with rpm mode 0 the ninth number is 1.
      {"alarms unchanged", 61, true, false, 2, "$FAM_LED,2,9999,10000,11000,12000,13000,14000,15000,1,1,1\r"},
      {"alarms fifth", 43, true, false, 2, "$FAM_LED,2,1999,2000,2200,2400,2600,2800,3000,1,1,1\r"},
      {"alarms x2.564", 44, true, false, 5, "$FAM_LED,5,25637,25640,28204,30768,33332,35896,38460,1,1,1\r"},
      // Per gear: the table of the asked gear, the alarm thresholds ignored.
      {"gear 3 unchanged", 61, true, true, 3, "$FAM_LED,3,10100,10200,10300,10400,10500,10600,10700,1,1,1\r"},
      {"gear 6 x4", 15, false, true, 6, "$FAM_LED,6,47000,48000,49000,50000,51000,52000,53000,0,0,0\r"},
      {"gear 4 /61.35", 60, false, true, 4, "$FAM_LED,4,146,162,179,195,211,228,244,0,0,0\r"},
      {"gear 1 period", 8, false, true, 1, "$FAM_LED,1,65535,3750,3409,3124,2884,2678,2500,0,0,0\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    alarmsFromFile(c.alarms ? alarmFixture : "");
    const SbkSettings sbk = c.sbk ? withFile(sbkFixture) : withFile("");
    // Chosen after the object was built: the sentence follows the model at once.
    conversionSettings.setTipoMoto(c.model);
    EXPECT_EQ(sbk.buildFamLedSentence(c.gear).toStdString(), c.sentence);
    EXPECT_FALSE(sbk.getGEAR_ACTIVE());
  }
}

// The pages show and write back engine speeds: whatever the model, the getter
// answers what the setter stored.
TEST_F(SbkSettingsTest, GetterAnswersTheStoredRpmForEveryModel) {
  SbkSettings sbk = withFile("");
  for (unsigned model : {8u, 15u, 44u, 60u, 61u}) {
    SCOPED_TRACE(model);
    conversionSettings.setTipoMoto(model);
    sbk.setGearLed(4, 4, 12000);
    sbk.setGearLed(4, 4, static_cast<unsigned>(sbk.getGearLed(4, 4)));
    EXPECT_EQ(sbk.getGearLed(4, 4), 12000);
    EXPECT_EQ(sbk.store().getUInt("GEAR4_LED4"), 12000u);
  }
}

// The ninth number: rpm mode 0, engine speed and gear from the model's CAN
// preset (kind 0 on channels 1 and 7), and a preset for the engine speed.
TEST_F(SbkSettingsTest, SentenceFlagsFromTheAlarmAndCanSettings) {
  const SbkSettings sbk = withFile("");
  const struct {
    unsigned model;
    const char* alarms;
    int canale, tipo;  // a CAN channel kind changed after the model's choice
    const char* tail;
  } cases[] = {
      {61, "", 0, 0, ",0,0,0\r"},
      {61, "fuorigiri=0\n", 0, 0, ",0,1,0\r"},
      {61, "fuorigiri=2\n", 0, 0, ",0,1,0\r"},  // read as 0
      {61, "modRpm=0\nsingleLed=1\n", 0, 0, ",1,0,1\r"},
      {61, "modRpm=1\nsingleLed=1\n", 0, 0, ",0,0,0\r"},
      {61, "modRpm=2\n", 0, 0, ",1,0,0\r"},  // read as 0
      {61, "modRpm=0\n", 1, 1, ",0,0,0\r"},  // engine speed from the own input
      {61, "modRpm=0\n", 7, 2, ",0,0,0\r"},  // gear from a user decoding
      {8, "modRpm=0\n", 0, 0, ",0,0,0\r"},   // no CAN preset for this model
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.model << " " << c.alarms << " " << c.canale);
    canSettings = canBefore_;
    conversionSettings.setTipoMoto(c.model);
    if (c.canale != 0) {
      ASSERT_TRUE(canSettings.setTipoCanale(c.canale, c.tipo));
    }
    alarmsFromFile(c.alarms);
    EXPECT_TRUE(sbk.buildFamLedSentence(1).endsWith(c.tail)) << sbk.buildFamLedSentence(1).toStdString();
  }
}

TEST_F(SbkSettingsTest, AlarmThresholdsOutsideTheIntRangeAreSaturated) {
  conversionSettings.setTipoMoto(61);
  alarmsFromFile("soglia_1=-12.7\nsoglia_2=1e30\nsoglia_3=-1e30\nsoglia_4=nan\n");
  const SbkSettings sbk = withFile("");
  EXPECT_EQ(sbk.buildFamLedSentence(1).toStdString(),
            "$FAM_LED,1,-12,2147483647,-2147483648,1000,1000,1000,1000,0,0,0\r");
}

TEST_F(SbkSettingsTest, AssignmentTakesStorePathAndCache) {
  conversionSettings.setTipoMoto(61);
  SbkSettings global = withoutFile();
  writeFile("/media/usbkey/KelvraSettings/sbkSettings.cfg", testData("sbkSettings.cfg"));
  const SbkSettings imported(RootFolder::resolve("/media/usbkey/KelvraSettings/sbkSettings.cfg"));
  global = imported;
  EXPECT_EQ(global.store().toText(), imported.store().toText());
  EXPECT_EQ(global.path(), imported.path());
  EXPECT_EQ(global.getGearLed(3, 2), 10200);
  EXPECT_EQ(global.getFREEZE(), 35u);
  EXPECT_EQ(global.getGAP(), 2u);
  EXPECT_EQ(global.buildFamLedSentence(3), imported.buildFamLedSentence(3));
  EXPECT_TRUE(global.buildFamLedSentence(3).startsWith("$FAM_LED,3,10100,"));
}

}  // namespace
