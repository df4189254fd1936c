/*
 * Checks the alarm settings: 45 channels of four keys each, plus six keys for the LEDs. Channel
 * reads come from a cache built from the store, with bad values corrected and, in rpm mode 0,
 * channels 1 to 7 replaced by a fixed engine speed alarm. The store keeps the raw values, so the
 * tests compare both. Setters rebuild the cache, whereas load and restoreDefaults change the store
 * alone, so after those two the getters go on giving the earlier values until a setter runs.
 */
#include <gtest/gtest.h>
#include <functional>
#include <vector>

#include "core/AlarmSettings.h"
#include "core/Paths.h"
#include "tests/core/SettingsKeys.h"
#include "tests/support/RootTest.h"

namespace {

const char* const kFile = "/home/root/settings/alarmSettings.cfg";

class AlarmSettingsTest : public RootTest {
 protected:
  // Writes the file first, since the constructor reads it. Keys missing from the text keep their
  // defaults.
  AlarmSettings withFile(const std::string& text) {
    writeFile(kFile, text);
    return AlarmSettings(PATH_SETTINGS_DIR + "alarmSettings.cfg");
  }
};

// Compares all four fields, so that a test about one of them also notices a change in the others.
void expectChannel(const AlarmChannel& c, unsigned code, unsigned dir, float soglia, bool flash) {
  EXPECT_EQ(c.canaleAssociato, code);
  EXPECT_EQ(c.dirSoglia, dir);
  EXPECT_FLOAT_EQ(c.soglia, soglia);
  EXPECT_EQ(c.ledEffect, flash);
}

TEST_F(AlarmSettingsTest, DefaultsWithoutAFile) {
  const AlarmSettings alarms(PATH_SETTINGS_DIR + "alarmSettings.cfg");
  // Six LED keys plus 45 channels with four keys each: 6 + 45 * 4 = 186.
  EXPECT_EQ(alarms.store().entries().size(), 186u);
  for (int n = 0; n < AlarmSettings::kChannels; ++n) {
    SCOPED_TRACE(n);
    expectChannel(alarms.getCanaleAllarme(n), 0, 0, 1000.0f, false);
  }
  EXPECT_EQ(alarms.getLedPower(), 1u);
  EXPECT_EQ(alarms.getModRpm(), 1u);
  EXPECT_EQ(alarms.getFuorigiri(), 1u);
  EXPECT_FALSE(alarms.getSingleLed());
  EXPECT_EQ(alarms.getSpegnimenti(), 0u);
  EXPECT_FALSE(exists(kFile));
}

TEST_F(AlarmSettingsTest, EveryKeyHasItsTypeAndDefault) {
  using T = SettingType;
  std::vector<SettingsKey> keys = {
      {"ledPower", T::UInt, "1"},  {"modRpm", T::UInt, "1"},   {"singleLed", T::Bool, "0"},
      {"fuorigiri", T::UInt, "1"}, {"gearDown", T::Bool, "0"}, {"spegnimenti", T::Int, "0"},
  };
  for (int n = 0; n < 45; ++n) {
    const std::string number = std::to_string(n);
    keys.push_back({"canaleAssociato_" + number, T::UInt, "0"});
    keys.push_back({"dirSoglia_" + number, T::UInt, "0"});
    keys.push_back({"soglia_" + number, T::Float, "1000"});
    keys.push_back({"ledEffect_" + number, T::UInt, "0"});
  }
  // An LED key, a channel key and a count start away from their defaults, so the restore has
  // something to undo.
  AlarmSettings alarms = withFile("ledPower=2\nsoglia_9=12\nspegnimenti=4\n");
  alarms.restoreDefaults();
  expectKeys(alarms.store(), keys);
}

// Each LED setter writes its own key and the getter answers the new value.
TEST_F(AlarmSettingsTest, EveryLedSetterWritesItsOwnKey) {
  using A = AlarmSettings;
  // The getters return unsigned or bool; std::function turns both into unsigned, so true compares
  // equal to 1.
  const struct {
    const char* key;
    unsigned value;
    std::function<void(A&)> set;
    std::function<unsigned(const A&)> get;
  } cases[] = {
      {"ledPower", 0, [](A& a) { a.setLedPower(0); }, &A::getLedPower},
      {"modRpm", 0, [](A& a) { a.setModRpm(0); }, &A::getModRpm},
      {"fuorigiri", 0, [](A& a) { a.setFuorigiri(0); }, &A::getFuorigiri},
      {"gearDown", 1, [](A& a) { a.setGearDown(true); }, &A::getGearDown},
      {"spegnimenti", 7, [](A& a) { a.setSpegnimenti(7); }, &A::getSpegnimenti},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    AlarmSettings alarms = withFile("");
    const std::string before = alarms.store().toText();
    c.set(alarms);
    EXPECT_EQ(c.get(alarms), c.value);
    EXPECT_EQ(alarms.store().toText(), withLine(before, c.key, std::to_string(c.value)));
  }
  // Tested apart from the table because the getter answers true only in rpm mode 0, and an empty
  // file gives mode 1.
  AlarmSettings alarms = withFile("modRpm=0\n");
  alarms.setSingleLed(true);
  EXPECT_TRUE(alarms.getSingleLed());
  EXPECT_TRUE(alarms.store().getBool("singleLed"));
}

TEST_F(AlarmSettingsTest, RpmModeZeroMakesChannelsOneToSevenEngineSpeedAbove) {
  AlarmSettings alarms = withFile(
      "modRpm=0\ncanaleAssociato_3=12\ndirSoglia_3=2\nsoglia_3=11500\n"
      "canaleAssociato_0=12\ndirSoglia_0=2\ncanaleAssociato_8=40\ndirSoglia_8=2\n");
  // The stored code 12 and direction 2 are replaced by 8 and 3, while the threshold from the file
  // stays in force.
  expectChannel(alarms.getCanaleAllarme(3), 8, 3, 11500.0f, false);
  // The last channel the mode covers. It is overridden even with nothing stored for it; channels 0
  // and 8, just outside, keep their own values.
  expectChannel(alarms.getCanaleAllarme(7), 8, 3, 1000.0f, false);
  expectChannel(alarms.getCanaleAllarme(0), 12, 2, 1000.0f, false);
  expectChannel(alarms.getCanaleAllarme(8), 40, 2, 1000.0f, false);
  // The store keeps what the file said.
  EXPECT_EQ(alarms.store().getUInt("canaleAssociato_3"), 12u);
  // Because the override never reached the store, leaving mode 0 brings back the code 12 and
  // direction 2 of the file.
  alarms.setModRpm(1);
  expectChannel(alarms.getCanaleAllarme(3), 12, 2, 11500.0f, false);
}

TEST_F(AlarmSettingsTest, StoredValuesAreCorrectedWhenRead) {
  // Codes go up to 155 and directions up to 4, and anything above reads as 0. An LED power of 9
  // becomes 2, not the default 1, and any effect number other than 0 means on.
  const struct {
    const char* text;
    unsigned code, dir;
    bool flash;
    unsigned ledPower, modRpm, fuorigiri;
  } cases[] = {
      {"canaleAssociato_5=155\n", 155, 0, false, 1, 1, 1},
      {"canaleAssociato_5=156\n", 0, 0, false, 1, 1, 1},
      {"dirSoglia_5=4\n", 0, 4, false, 1, 1, 1},
      {"dirSoglia_5=5\n", 0, 0, false, 1, 1, 1},
      {"ledEffect_5=7\n", 0, 0, true, 1, 1, 1},
      {"ledPower=0\n", 0, 0, false, 0, 1, 1},
      {"ledPower=9\n", 0, 0, false, 2, 1, 1},
      {"modRpm=2\n", 0, 0, false, 1, 0, 1},
      {"fuorigiri=0\n", 0, 0, false, 1, 1, 0},
      {"fuorigiri=-1\n", 0, 0, false, 1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const AlarmSettings alarms = withFile(c.text);
    // Channel 5 lies within the range that rpm mode 0 overrides. The row with modRpm=2 therefore
    // also shows that a mode merely corrected to 0 does not switch the override on.
    const AlarmChannel channel = alarms.getCanaleAllarme(5);
    EXPECT_EQ(channel.canaleAssociato, c.code);
    EXPECT_EQ(channel.dirSoglia, c.dir);
    EXPECT_EQ(channel.ledEffect, c.flash);
    EXPECT_EQ(alarms.getLedPower(), c.ledPower);
    EXPECT_EQ(alarms.getModRpm(), c.modRpm);
    EXPECT_EQ(alarms.getFuorigiri(), c.fuorigiri);
  }
}

TEST_F(AlarmSettingsTest, SingleLedOnlyInRpmModeZeroAsStored) {
  EXPECT_TRUE(withFile("modRpm=0\nsingleLed=1\n").getSingleLed());
  EXPECT_FALSE(withFile("modRpm=1\nsingleLed=1\n").getSingleLed());
  // A mode of 2 reads as 0 but is not mode 0: the answer stays the same
  // however often the mode is read.
  const AlarmSettings alarms = withFile("modRpm=2\nsingleLed=1\n");
  EXPECT_FALSE(alarms.getSingleLed());
  EXPECT_EQ(alarms.getModRpm(), 0u);
  EXPECT_FALSE(alarms.getSingleLed());
  expectChannel(alarms.getCanaleAllarme(1), 0, 0, 1000.0f, false);
}

TEST_F(AlarmSettingsTest, ChannelWriteAndRefresh) {
  AlarmSettings alarms = withFile("");
  // The last channel that exists, with the highest code allowed, so nothing is corrected on the
  // way back.
  alarms.setCanaleAllarme(44, AlarmChannel{155, 2, 98.5f, true});
  expectChannel(alarms.getCanaleAllarme(44), 155, 2, 98.5f, true);
  EXPECT_EQ(alarms.store().getUInt("ledEffect_44"), 1u);
  // Channels that do not exist are neither read nor written.
  alarms.setCanaleAllarme(45, AlarmChannel{1, 1, 1.0f, true});
  alarms.setCanaleAllarme(-1, AlarmChannel{1, 1, 1.0f, true});
  // A channel outside the range answers all zeros, with a threshold of 0 and not the default 1000.
  expectChannel(alarms.getCanaleAllarme(45), 0, 0, 0.0f, false);
  EXPECT_EQ(alarms.store().entries().size(), 186u);
}

TEST_F(AlarmSettingsTest, LoadAndRestoreDefaultsLeaveTheCache) {
  AlarmSettings alarms = withFile("soglia_2=5000\n");
  alarms.restoreDefaults();
  // The store is already back at its default, but the getter still gives the cached 5000.
  EXPECT_FLOAT_EQ(alarms.getCanaleAllarme(2).soglia, 5000.0f);
  // Any setter rebuilds the whole cache, so writing an LED key is what makes the restored
  // threshold of channel 2 visible.
  alarms.setGearDown(true);
  EXPECT_FLOAT_EQ(alarms.getCanaleAllarme(2).soglia, 1000.0f);
  EXPECT_TRUE(alarms.getGearDown());
  writeFile(kFile, "soglia_2=7000\n");
  alarms.load();
  // The 7000 just loaded is in the store only; the getter repeats the value from the last rebuild.
  EXPECT_FLOAT_EQ(alarms.getCanaleAllarme(2).soglia, 1000.0f);
}

TEST_F(AlarmSettingsTest, FileRoundTripsByteExact) {
  const std::string fixture = testData("alarmSettings.cfg");
  ASSERT_FALSE(fixture.empty());
  AlarmSettings alarms = withFile(fixture);
  expectChannel(alarms.getCanaleAllarme(1), 8, 3, 9999.9f, false);
  expectChannel(alarms.getCanaleAllarme(7), 8, 3, 15000.0f, true);
  expectChannel(alarms.getCanaleAllarme(44), 155, 3, -12.5f, false);
  EXPECT_EQ(alarms.getSpegnimenti(), 3u);
  // Emptied so that the match below can only come from save.
  writeFile(kFile, "");
  alarms.save();
  EXPECT_EQ(readFile(kFile), fixture);
}

TEST_F(AlarmSettingsTest, AssignmentTakesStoreAndCache) {
  AlarmSettings global = withFile("");
  // Reuses the same file, which is harmless to the first object because it has already read its
  // values.
  const AlarmSettings imported = withFile(testData("alarmSettings.cfg"));
  global = imported;
  EXPECT_EQ(global.store().toText(), imported.store().toText());
  expectChannel(global.getCanaleAllarme(3), 8, 3, 11000.0f, false);
  // True only if the rpm mode came over as well, since the getter needs a stored mode of 0.
  EXPECT_TRUE(global.getSingleLed());
  EXPECT_EQ(global.getFuorigiri(), 0u);
}

}  // namespace
