#include <gtest/gtest.h>

#include "core/AcquisitionSettings.h"
#include "core/Paths.h"
#include "tests/support/RootTest.h"

namespace {

const char* const kFile = "/home/root/settings/acquisitionSettings.cfg";

class AcquisitionSettingsTest : public RootTest {
 protected:
  AcquisitionSettings withFile(const std::string& text) {
    writeFile(kFile, text);
    return AcquisitionSettings(PATH_SETTINGS_DIR + "acquisitionSettings.cfg");
  }
};

TEST_F(AcquisitionSettingsTest, DefaultsWithoutAFile) {
  const AcquisitionSettings settings(PATH_SETTINGS_DIR + "acquisitionSettings.cfg");
  EXPECT_EQ(settings.store().entries().size(), 53u);
  // The default rate of 20 Hz is not one the logger runs at.
  EXPECT_EQ(settings.getAcquisitionFrequency(), 10u);
  EXPECT_EQ(settings.getMinSpeed(), 20u);
  EXPECT_EQ(settings.getAutoStartCriteria(), 1u);
  EXPECT_EQ(settings.getQualitaVideo(), 2);
  EXPECT_EQ(settings.getModelloGopro(), 3);
  EXPECT_EQ(settings.getPrefisso(), "Ostrel");
  EXPECT_EQ(settings.getNomeRete(), " ");
  EXPECT_EQ(settings.getNomeBt(), " 00:00:00:00:00:00  NoDevice");
  EXPECT_EQ(settings.getMAC_addressCached(), "xxxxxxxxxxxx");
  EXPECT_EQ(settings.getId2CodeSet(3), "0000000");
  EXPECT_EQ(settings.getCodeIMAPCached(), "907384");
  EXPECT_TRUE(settings.getSaturaBT());
  EXPECT_EQ(settings.getUltimaSessioneSalvata(), -1);
  EXPECT_FALSE(exists(kFile));
}

TEST_F(AcquisitionSettingsTest, StoredValuesAreCorrectedWhenRead) {
  const struct {
    const char* line;
    unsigned frequency, minSpeed, criteria, calibrazione;
    int gopro;
  } cases[] = {
      {"acquisitionFrequency=100\n", 100, 20, 1, 0, 3},
      {"acquisitionFrequency=10\n", 10, 20, 1, 0, 3},
      {"acquisitionFrequency=50\n", 10, 20, 1, 0, 3},
      {"acquisitionFrequency=7\n", 10, 20, 1, 0, 3},
      {"minSpeed=100\n", 10, 100, 1, 0, 3},
      {"minSpeed=101\n", 10, 10, 1, 0, 3},
      {"minSpeed=-1\n", 10, 10, 1, 0, 3},
      {"autoStartCriteria=5\n", 10, 20, 5, 0, 3},
      {"autoStartCriteria=6\n", 10, 20, 2, 0, 3},
      {"calibrazione=5000\n", 10, 20, 1, 5000, 3},
      {"calibrazione=5001\n", 10, 20, 1, 0, 3},
      {"calibrazione=-5\n", 10, 20, 1, 0, 3},
      {"modelloGopro=0\n", 10, 20, 1, 0, 1},
      {"modelloGopro=5\n", 10, 20, 1, 0, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const AcquisitionSettings settings = withFile(c.line);
    EXPECT_EQ(settings.getAcquisitionFrequency(), c.frequency);
    EXPECT_EQ(settings.getMinSpeed(), c.minSpeed);
    EXPECT_EQ(settings.getAutoStartCriteria(), c.criteria);
    EXPECT_EQ(settings.getCalibrazione(), c.calibrazione);
    EXPECT_EQ(settings.getModelloGopro(), c.gopro);
  }
}

TEST_F(AcquisitionSettingsTest, TextsLoseOneCarriageReturnExceptTheMailTexts) {
  const AcquisitionSettings settings =
      withFile("prefisso=Giro\r\nMAC_address=a1b2c3d4e5f6\r\nid1Code_B=7654321\r\nuserIMAP=rider\r\n");
  EXPECT_EQ(settings.getPrefisso(), "Giro");
  EXPECT_EQ(settings.getMAC_addressCached(), "a1b2c3d4e5f6");
  EXPECT_EQ(settings.getId1CodeSet(1), "7654321");
  EXPECT_EQ(settings.getUserIMAPCached(), "rider\r");
}

TEST_F(AcquisitionSettingsTest, FixedAnswersAndRefusedWrites) {
  AcquisitionSettings settings = withFile("tpms_attivo=0\nqualitaVideo=2\n");
  EXPECT_EQ(settings.getTpms_attivo(), 1);
  settings.setGoProPeriodico(true);
  EXPECT_TRUE(settings.store().getBool("goProPeriodico"));
  EXPECT_FALSE(settings.getGoProPeriodico());
  for (int refused : {0, 4, -1}) {
    settings.setQualitaVideo(refused);
    EXPECT_EQ(settings.getQualitaVideo(), 2);
    EXPECT_EQ(settings.store().getInt("qualitaVideo"), 2);
  }
  settings.setQualitaVideo(3);
  EXPECT_EQ(settings.getQualitaVideo(), 3);
}

TEST_F(AcquisitionSettingsTest, SensorIdsByIndex) {
  AcquisitionSettings settings = withFile("id1Code=1111111\nid2Code=2222222\n");
  settings.setId1CodeSet("3333333", 2);
  settings.setId2CodeSet("4444444", 7);
  settings.setId2CodeSet("5555555", -1);
  EXPECT_EQ(settings.getId1CodeSet(2), "3333333");
  EXPECT_EQ(settings.store().getString("id1Code_C"), "3333333");
  EXPECT_EQ(settings.getId1CodeSet(4), "1111111");
  EXPECT_EQ(settings.getId2CodeSet(-1), "2222222");
  EXPECT_EQ(settings.getId2CodeSet(7), "2222222");
  EXPECT_EQ(settings.getId2Code(), "2222222");
  for (const char* key : {"id2Code_A", "id2Code_B", "id2Code_C", "id2Code_D"})
    EXPECT_EQ(settings.store().getString(key), "0000000") << key;
}

TEST_F(AcquisitionSettingsTest, SettersRefreshTheCacheAndOnlySaveWrites) {
  AcquisitionSettings settings = withFile("");
  settings.setAcquisitionFrequency(100);
  settings.setMinSpeed(150);
  settings.setMAC_address("0a0b0c0d0e0f");
  settings.setPrefisso("Sessione");
  EXPECT_EQ(settings.getAcquisitionFrequency(), 100u);
  EXPECT_EQ(settings.getMinSpeed(), 10u);
  EXPECT_EQ(settings.getMAC_addressCached(), "0a0b0c0d0e0f");
  EXPECT_EQ(settings.getPrefisso(), "Sessione");
  EXPECT_EQ(readFile(kFile), "");
  settings.restoreDefaults();
  EXPECT_EQ(settings.getAcquisitionFrequency(), 10u);
  EXPECT_EQ(settings.getMinSpeed(), 20u);
  EXPECT_EQ(settings.getPrefisso(), "Ostrel");
}

TEST_F(AcquisitionSettingsTest, ReloadTakesTheFileAgain) {
  AcquisitionSettings settings = withFile("wifiActive=0\nprefisso=Uno\n");
  writeFile(kFile, "wifiActive=1\nprefisso=Due\n");
  EXPECT_FALSE(settings.getWifiActive());
  settings.reload();
  EXPECT_TRUE(settings.getWifiActive());
  EXPECT_EQ(settings.getPrefisso(), "Due");
}

TEST_F(AcquisitionSettingsTest, FileRoundTripsByteExact) {
  const std::string fixture = testData("acquisitionSettings.cfg");
  ASSERT_FALSE(fixture.empty());
  AcquisitionSettings settings = withFile(fixture);
  EXPECT_EQ(settings.getPrefisso(), "Pista Nord");
  EXPECT_EQ(settings.getNomeRete(), "box=7");
  EXPECT_EQ(settings.getTipoMemoria(), 2u);
  EXPECT_TRUE(settings.getAttivaZr5());
  writeFile(kFile, "");
  settings.save();
  EXPECT_EQ(readFile(kFile), fixture);
}

TEST_F(AcquisitionSettingsTest, AssignmentTakesStorePathAndCache) {
  AcquisitionSettings global = withFile("");
  writeFile("/media/usbkey/KelvraSettings/acquisitionSettings.cfg", testData("acquisitionSettings.cfg"));
  const AcquisitionSettings imported(PATH_USB_SETTINGS_DIR + "acquisitionSettings.cfg");
  global = imported;
  EXPECT_EQ(global.path(), imported.path());
  EXPECT_EQ(global.store().toText(), imported.store().toText());
  EXPECT_EQ(global.getAcquisitionFrequency(), 100u);
  EXPECT_EQ(global.getCalibrazione(), 250u);
  EXPECT_EQ(global.getPrefisso(), "Pista Nord");
  EXPECT_EQ(global.getPasswordIMAPCached(), "mailpass");
  EXPECT_TRUE(global.getRecordingActive());
}

}  // namespace
