/*
 * Checks the ten channels 126 to 135 that impostaDefaultTpms fills in the global canSettings, and
 * how resetUltimiCanali clears them. The model type set beforehand decides between two layouts,
 * each given as ten records in file form. Filling the block saves the file at once, while clearing
 * it changes memory only until salva is called. Channel 125, just below the block, has to keep its
 * name in both cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "can/CanSettings.h"
#include "tests/support/CanSettingsGetters.h"
#include "tests/support/GlobalVehicleTest.h"

namespace {

const std::string kFile = "/home/root/settings/canSettings.cfg";

class CanSettingsTpmsTest : public GlobalVehicleTest {
 protected:
  static std::string record(int c) { return canChannelRecordToText(canChannelFromGetters(canSettings, c)); }
};

// The receiver's ten records as the file keeps them, for the two layouts.
TEST_F(CanSettingsTpmsTest, TheBlockOfEachLayout) {
  const std::string unFrame[] = {
      "9,Reserved,1,1.000000,0.000000,0,223,1,1,0000000000000000,0,0,8,0,1",
      "9,FrontID,1,1.000000,0.000000,0,223,1,0,1111111111111111,0,0,8,0,1",
      "9,Reserved,1,1.000000,0.000000,0,223,5,5,0000000000000000,0,0,8,0,1",
      "9,FrontTemp,1,1.000000,-50.000000,0,223,2,2,0000000011111111,0,0,8,0,1",
      "9,FrontPress,1,0.013760,-0.013760,0,223,3,3,0000000011111111,0,0,8,0,1",
      "9,Reserved,1,1.000000,0.000000,0,223,1,1,0000000000000000,0,0,8,0,1",
      "9,RearID,1,1.000000,0.000000,0,223,5,4,1111111111111111,0,0,8,0,1",
      "9,Reserved,1,1.000000,0.000000,0,223,5,5,0000000000000000,0,0,8,0,1",
      "9,RearTemp,1,1.000000,-50.000000,0,223,6,6,0000000011111111,0,0,8,0,1",
      "9,RearPress,1,0.013760,-0.013760,0,223,7,7,0000000011111111,0,0,8,0,1",
  };
  const std::string dueFrame[] = {
      "9,MsbFrontID,1,1.000000,0.000000,0,1688,1,1,0000000011111111,0,0,8,0,2",
      "9,LsbFrontID,1,1.000000,0.000000,0,1688,3,2,1111111111111111,0,0,8,0,2",
      "9,FrontBattery,1,1.000000,0.000000,0,1688,5,5,0000000011111111,0,0,8,0,2",
      "9,FrontTemp,1,1.000000,-55.000000,0,1688,6,6,0000000011111111,0,0,8,0,2",
      "9,FrontPress,1,0.013760,-0.013760,0,1688,7,7,0000000011111111,0,0,8,0,2",
      "9,MsbRearID,1,1.000000,0.000000,0,1689,1,1,0000000011111111,0,0,8,0,2",
      "9,LsbRearID,1,1.000000,0.000000,0,1689,3,2,1111111111111111,0,0,8,0,2",
      "9,RearBattery,1,1.000000,0.000000,0,1689,5,5,0000000011111111,0,0,8,0,2",
      "9,RearTemp,1,1.000000,-55.000000,0,1689,6,6,0000000011111111,0,0,8,0,2",
      "9,RearPress,1,0.013760,-0.013760,0,1689,7,7,0000000011111111,0,0,8,0,2",
  };
  const struct {
    const char* what;
    unsigned tipoMoto;
    const std::string* records;
  } cases[] = {{"model 71", 71, unFrame},
               {"model 99", 99, unFrame},
               {"model 14", 14, dueFrame},
               {"no model", 0, dueFrame},
               {"model 98", 98, dueFrame}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Must come before impostaDefaultTpms, which picks the layout by the model. Types 71 and 99
    // get the single identifier; 14, 98 and 0 get the pair.
    impostaTipoMotoSenzaSeguito(c.tipoMoto);
    // What a record held before does not survive: each is reset first.
    for (int r = 126; r <= 135; ++r) {
      // None of these values matches the expected records, which hold division 0, format 0 and
      // multiplexer byte 8, so a leftover would show.
      canSettings.setDivisione(r, 3);
      canSettings.setFormato(r, 2);
      canSettings.setByteMultiplex(r, 4);
      canSettings.setTipoSensore(r, 1);
    }
    canSettings.setNomeCanale(125, "Mine");
    canSettings.impostaDefaultTpms();
    // Read without a salva in between, which proves that filling the block writes the file itself.
    const std::string file = readFile(kFile);
    for (int r = 126; r <= 135; ++r) {
      SCOPED_TRACE(r);
      EXPECT_EQ(record(r), c.records[r - 126]);
      EXPECT_NE(file.find("canale" + std::to_string(r) + "=" + c.records[r - 126] + "\n"), std::string::npos)
          << "written at once";
    }
    // Compared exactly, because the record text has six decimals and would hide a small difference
    // in the float.
    EXPECT_EQ(canSettings.getMinimo(130), 0.01376f) << "the single-precision gain";
    EXPECT_EQ(canSettings.getNomeCanale(125), "Mine") << "the channel below the block stays";
  }
}

TEST_F(CanSettingsTpmsTest, TheResetTakesTheBlockAwayInMemoryOnly) {
  impostaTipoMotoSenzaSeguito(14);
  canSettings.setNomeCanale(125, "Mine");
  canSettings.impostaDefaultTpms();
  // Kept from before the reset, to show afterwards that the file did not change.
  const std::string scritto = readFile(kFile);
  canSettings.resetUltimiCanali();
  for (int r = 126; r <= 135; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(record(r), canChannelRecordToText(canChannelResetRecord(r)));
    EXPECT_EQ(canSettings.getTipoCanale(r), 0) << "switched off";
  }
  EXPECT_EQ(canSettings.getNomeCanale(125), "Mine");
  EXPECT_EQ(readFile(kFile), scritto) << "nothing written";
  canSettings.salva();
  // After the explicit save the cleared record is in the file, under the default name: 130 - 7 =
  // 123.
  EXPECT_NE(readFile(kFile).find("canale130=0,canale123,"), std::string::npos);
}

}  // namespace
