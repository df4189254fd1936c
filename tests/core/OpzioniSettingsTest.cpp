/*
 * Checks how a file of options becomes values and how values go back to the file: defaults,
 * correction of bad values, four cached bands, saving and assignment. Most tests write a text,
 * build the object from it and read through the getters. Bands are numbered 0 to 3 in the code but
 * 1 to 4 in the file's keys.
 */
#include <gtest/gtest.h>

#include "core/Edition.h"
#include "core/OpzioniSettings.h"
#include "core/Paths.h"
#include "tests/support/RootTest.h"

namespace {

class OpzioniSettingsTest : public RootTest {
 protected:
  // The file has to be written before the object is built, because the constructor reads it. Keys
  // the text does not name get their defaults.
  OpzioniSettings withFile(const std::string& text) {
    writeFile("/home/root/settings/opzioniSettings.cfg", text);
    return OpzioniSettings(PATH_SETTINGS_DIR + "opzioniSettings.cfg");
  }
};

TEST_F(OpzioniSettingsTest, DefaultsWithoutAFile) {
  const OpzioniSettings options(PATH_SETTINGS_DIR + "opzioniSettings.cfg");
  EXPECT_EQ(options.getLanguage(), 0u);
  EXPECT_EQ(options.getContrast(), 10u);
  EXPECT_EQ(options.getFuso(), 1);
  EXPECT_EQ(options.getStandByTime(), 0u);
  EXPECT_EQ(options.getTempoSms(), 3u);
  // The data logger's keys run no action ("Niente", 6).
  EXPECT_EQ(options.getTastoUpLungo(), Edition::dataLogger ? 6u : 2u);
  EXPECT_EQ(options.getTastoUpCorto(), Edition::dataLogger ? 6u : 1u);
  EXPECT_EQ(options.getTastoDnLungo(), Edition::dataLogger ? 6u : 0u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(options.getTempoT(i), 24u);
    EXPECT_EQ(options.getIntens(i), 10u);
  }
  EXPECT_FALSE(exists("/home/root/settings/opzioniSettings.cfg"));
}

TEST_F(OpzioniSettingsTest, StoredValuesAreCorrectedWhenRead) {
  // The rows sit on the edges of the ranges: fuso -12 to 12, standByTime 0 to 10, contrast up to
  // 11, language 0 or 1. A value outside is replaced by the default, not moved to the nearest
  // limit: fuso=13 gives 1, not 12.
  const struct {
    const char* line;
    int fuso;
    unsigned standBy;
    unsigned contrast;
    unsigned language;
  } cases[] = {
      {"fuso=-12\n", -12, 0, 10, 0},      {"fuso=12\n", 12, 0, 10, 0},
      {"fuso=-13\n", 1, 0, 10, 0},        {"fuso=13\n", 1, 0, 10, 0},
      {"standByTime=10\n", 1, 10, 10, 0}, {"standByTime=11\n", 1, 0, 10, 0},
      {"standByTime=-1\n", 1, 0, 10, 0},  {"contrast=11\n", 1, 0, 11, 0},
      {"contrast=12\n", 1, 0, 10, 0},     {"language=1\n", 1, 0, 10, 1},
      {"language=2\n", 1, 0, 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const OpzioniSettings options = withFile(c.line);
    EXPECT_EQ(options.getFuso(), c.fuso);
    EXPECT_EQ(options.getStandByTime(), c.standBy);
    EXPECT_EQ(options.getContrast(), c.contrast);
    EXPECT_EQ(options.getLanguage(), c.language);
  }
}

TEST_F(OpzioniSettingsTest, BandAccessorsIgnoreOutOfRangeIndexesButRefresh) {
  OpzioniSettings options = withFile("");
  EXPECT_EQ(options.getTempoT(4), 0u);
  EXPECT_EQ(options.getIntens(-1), 0u);
  options.setTempoT(2, 18);
  EXPECT_EQ(options.getTempoT(2), 18u);
  // The file changed behind the cache: an out-of-range set still refreshes.
  writeFile("/home/root/settings/opzioniSettings.cfg", "intens1=3\n");
  options.load();
  // The load has replaced the store, but this getter still answers from the cache: 10, although
  // the file says 3.
  EXPECT_EQ(options.getIntens(0), 10u);
  // Index 4 names no band, so 99 is dropped, yet the call copies the store into the cache and band
  // 0 becomes 3.
  options.setIntens(4, 99);
  EXPECT_EQ(options.getIntens(0), 3u);
}

TEST_F(OpzioniSettingsTest, SaveWritesEveryKeyAndLoadRestoresIt) {
  OpzioniSettings options = withFile("");
  options.setFuso(-3);
  options.setContrast(11);
  options.setTastoDnLungo(7);
  options.save();
  EXPECT_EQ(readFile("/home/root/settings/opzioniSettings.cfg"),
            "contrast=11\nfuso=-3\nintens1=10\nintens2=10\nintens3=10\nintens4=10\nlanguage=0\n"
            "standByTime=0\ntastoDnLungo=7\ntastoUpCorto=1\ntastoUpLungo=2\ntempoSms=3\n"
            "tempoT1=24\ntempoT2=24\ntempoT3=24\ntempoT4=24\n");
  const OpzioniSettings again(PATH_SETTINGS_DIR + "opzioniSettings.cfg");
  EXPECT_EQ(again.getFuso(), -3);
  EXPECT_EQ(again.getContrast(), 11u);
  // The data logger's getter answers 6 although the file holds 7: the edition overrides the key
  // when it is read, not when it is stored.
  EXPECT_EQ(again.getTastoDnLungo(), Edition::dataLogger ? 6u : 7u);
}

TEST_F(OpzioniSettingsTest, AssignmentCarriesTheTimeZoneAndCache) {
  OpzioniSettings options = withFile("");
  const OpzioniSettings imported = withFile("fuso=5\ncontrast=4\n");
  // Both objects use the same path, but options read it while the file was empty, so 5 and 4 come
  // from the assignment.
  options = imported;
  EXPECT_EQ(options.getFuso(), 5);
  EXPECT_EQ(options.getContrast(), 4u);
  options.restoreDefaults();
  EXPECT_EQ(options.getFuso(), 1);
}

}  // namespace
