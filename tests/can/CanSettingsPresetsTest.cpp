/*
 * Exercises the live CAN settings when the motorcycle model changes, through the global
 * canSettings and conversionSettings. A model can change in two ways: setTipoMoto chooses it,
 * which rebuilds the presets and retypes the channels, while impostaTipoMotoSenzaSeguito changes
 * the code and leaves the rebuild to a later aggiornaDefaultModello or allineaDefaultModello. The
 * tests follow the results in the getters and in the saved file. They also cover out-of-range
 * reads, the data logger's own presets and reads from a second thread during rebuilds.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "can/CanSettings.h"
#include "core/Edition.h"
#include "tests/support/GlobalVehicleTest.h"
#include "vehicle/ConversionSettings.h"

namespace {

const std::string kFile = "/home/root/settings/canSettings.cfg";

class CanSettingsPresetsTest : public GlobalVehicleTest {};

TEST_F(CanSettingsPresetsTest, ARebuildWritesTheModelsBitratesAndTheFile) {
  // Channel 0 holds the bitrates: its type is the can0 code and its rate the can1 code. Both start
  // at values that model 57 does not give, so the type must go from 3 to 2, while the rate stays 1
  // because the model has no can1 bitrate.
  canSettings.setTipoCanale(0, 3);
  canSettings.setFrequenza(0, 1);
  impostaTipoMotoSenzaSeguito(57);
  canSettings.aggiornaDefaultModello(false);
  EXPECT_FALSE(canSettings.isDefaultPresente(1));
  EXPECT_TRUE(canSettings.isDefaultPresente(4));
  EXPECT_TRUE(canSettings.isDefaultPresente(7));
  EXPECT_EQ(canSettings.getTipoCanale(0), 2);
  EXPECT_EQ(canSettings.getFrequenza(0), 1);
  EXPECT_EQ(canSettings.getTipoMotoPreset(), 57);
  EXPECT_NE(readFile(kFile).find("canale0=2,canaleBase,1,"), std::string::npos);

  // The test bike leaves can0 as it is and sets can1.
  impostaTipoMotoSenzaSeguito(50);
  canSettings.aggiornaDefaultModello(false);
  EXPECT_EQ(canSettings.getTipoCanale(0), 2);
  // The can1 code of model 50 replaces the 1 set at the start.
  EXPECT_EQ(canSettings.getFrequenza(0), 2);
  EXPECT_EQ(canSettings.getLineaCanDefault(8), 2);

  // A model without presets touches neither.
  canSettings.setTipoCanale(0, 1);
  impostaTipoMotoSenzaSeguito(12);
  canSettings.aggiornaDefaultModello(false);
  EXPECT_EQ(canSettings.getTipoCanale(0), 1);
  for (int c = 0; c < CanSettings::kNumeroCanali; ++c) EXPECT_FALSE(canSettings.isDefaultPresente(c)) << c;
}

TEST_F(CanSettingsPresetsTest, ChoosingAModelRetypesTheChannels) {
  // These starting types show who gets overwritten. Model 44 has no preset for channels 5 and 6,
  // which keep theirs. Channel 7 has one and goes back to 0, and channel 20 is a user channel
  // without one, so it is switched off.
  canSettings.setTipoCanale(5, 1);
  canSettings.setTipoCanale(6, 2);
  canSettings.setTipoCanale(7, 2);
  canSettings.setTipoCanale(20, 9);
  conversionSettings.setTipoMoto(44);
  const char* nomi[] = {"AX", "AY", "AZ", "Ang_rate_X", "Ang_rate_Y", "Ang_rate_Z"};
  for (int c = 8; c <= 13; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(canSettings.getTipoCanale(c), 10);
    EXPECT_EQ(canSettings.getNomeCanale(c), nomi[c - 8]);
    // For a channel of type 10, the minimum field holds the preset's gain and the maximum field
    // its offset, so a minimum above the maximum is normal here.
    EXPECT_FLOAT_EQ(canSettings.getMinimo(c), c <= 10 ? 0.001f : 0.01f);
    EXPECT_FLOAT_EQ(canSettings.getMassimo(c), c <= 10 ? -7.0f : -300.0f);
  }
  for (int c = 14; c < CanSettings::kNumeroCanali; ++c) EXPECT_EQ(canSettings.getTipoCanale(c), 0) << c;
  for (int c : {1, 2, 3, 4, 7}) EXPECT_EQ(canSettings.getTipoCanale(c), 0) << c;
  EXPECT_EQ(canSettings.getTipoCanale(5), 1);
  EXPECT_EQ(canSettings.getTipoCanale(6), 2);
  EXPECT_EQ(canSettings.getFrequenzaDefault(8), 2);
  EXPECT_TRUE(canSettings.isMDPresente(7));
  EXPECT_EQ(canSettings.getDivisioneMD(7), 3);
  EXPECT_EQ(canSettings.getMascheraMD(7), "0000000000111000");
  // Saved at once, the new types included.
  EXPECT_NE(readFile(kFile).find("canale8=10,AX,1,0.001000,-7.000000,"), std::string::npos);

  // Another model without user presets switches them off again.
  conversionSettings.setTipoMoto(14);
  for (int c = 8; c < CanSettings::kNumeroCanali; ++c) EXPECT_EQ(canSettings.getTipoCanale(c), 0) << c;
}

TEST_F(CanSettingsPresetsTest, GearFromTheOwnInputForTwoModels) {
  // For these two models choosing the model also sets the seven gear thresholds, in rising order
  // from 0 to 5, and gives channel 7 type 1 instead of the 0 it gets from model 44.
  const struct {
    unsigned tipoMoto;
    float soglie[7];
  } casi[] = {{67, {0, 1.417f, 1.51f, 2.331f, 3.333f, 4.139f, 5}},
              {96, {0, 0.611f, 1.305f, 2.063f, 3.053f, 4.247f, 5}}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.tipoMoto);
    // Set again for each model, so that what the previous one left cannot satisfy the checks.
    canSettings.setTipoCanale(0, 1);
    canSettings.setTipoCanale(30, 9);
    conversionSettings.setTipoMoto(c.tipoMoto);
    EXPECT_EQ(canSettings.getTipoCanale(7), 1);
    EXPECT_EQ(canSettings.getTipoCanale(30), 0);
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(canSettings.getSoglia(i), c.soglie[i]) << i;
    // Searches for the start of the number only, so the count of decimals in the file does not
    // matter.
    EXPECT_NE(readFile(kFile).find("soglia1=" + std::string(c.tipoMoto == 67 ? "1.417" : "0.611")),
              std::string::npos);
  }
  // 67 has no presets and leaves the bitrate; 96 brings its own.
  EXPECT_EQ(canSettings.getTipoCanale(0), 2);
}

TEST_F(CanSettingsPresetsTest, AModelChangedWithoutChoosingItKeepsTheChannels) {
  // Choosing 44 builds its six user channels; the next call changes the code to 55, which has
  // none, without a rebuild.
  conversionSettings.setTipoMoto(44);
  impostaTipoMotoSenzaSeguito(55);
  // The getters never rebuild: they answer for the tables as built.
  EXPECT_TRUE(canSettings.isDefaultPresente(8));
  EXPECT_EQ(canSettings.getTipoMotoPreset(), 44);
  canSettings.allineaDefaultModello();
  EXPECT_EQ(canSettings.getTipoMotoPreset(), 55);
  EXPECT_FALSE(canSettings.isDefaultPresente(8));
  // Aligning replaces the preset tables but not the channels in use: channel 8 keeps the type,
  // name, gain and offset it took from model 44, although its preset is now absent.
  EXPECT_EQ(canSettings.getTipoCanale(8), 10);
  EXPECT_EQ(canSettings.getNomeCanale(8), "AX");
  EXPECT_FLOAT_EQ(canSettings.getMinimo(8), 0.001f);
  EXPECT_FLOAT_EQ(canSettings.getMassimo(8), -7.0f);
  // An absent entry keeps the name and rate it had; everything else is cleared.
  EXPECT_EQ(canSettings.getFrequenzaDefault(8), 2);
  EXPECT_EQ(canSettings.getIndirizzoDefault(8), "0000");
}

TEST_F(CanSettingsPresetsTest, AligningRebuildsOnlyWhenTheModelChanged) {
  // After start-up the presets are not built: the first alignment builds
  // them and writes the file, the next ones do nothing.
  EXPECT_EQ(canSettings.getTipoMotoPreset(), 0);
  EXPECT_FALSE(exists(kFile));
  canSettings.allineaDefaultModello();
  EXPECT_EQ(canSettings.getTipoMotoPreset(), 8);
  EXPECT_TRUE(exists(kFile));
  // Overwriting the file with a marker makes a write visible: if the marker survives, neither the
  // alignment nor the getters saved anything.
  writeFile(kFile, "marker\n");
  canSettings.allineaDefaultModello();
  EXPECT_EQ(readFile(kFile), "marker\n");
  (void)canSettings.isDefaultPresente(1);
  (void)canSettings.getTipoCanale(1);
  EXPECT_EQ(readFile(kFile), "marker\n");

  // A factory reset applies the model and asks for one more build.
  impostaTipoMotoSenzaSeguito(61);
  canSettings.scriviDefault();
  EXPECT_TRUE(canSettings.isDefaultPresente(16));
  EXPECT_EQ(canSettings.getTipoCanale(16), 10);
  EXPECT_EQ(canSettings.getNomeCanale(16), "Roll rate");
  // The reset has already filled the tables, yet it leaves the recorded model at 0, so the next
  // alignment builds once more.
  EXPECT_EQ(canSettings.getTipoMotoPreset(), 0);
  // -163.84 has no exact float form, and six decimals show the nearest one, -163.839996.
  EXPECT_NE(readFile(kFile).find("canale16=10,Roll rate,1,0.005000,-163.839996,"), std::string::npos);
}

TEST_F(CanSettingsPresetsTest, PresetGettersAndTheirLimits) {
  conversionSettings.setTipoMoto(90);
  // The data logger's own set of this model is below.
  const bool r = Edition::dataLogger;
  EXPECT_EQ(canSettings.getLineaCanDefault(3), 1);
  EXPECT_EQ(canSettings.getLineaCanDefault(8), r ? 1 : 2);
  EXPECT_EQ(canSettings.getIndirizzoDefault(8), "1696");
  EXPECT_TRUE(canSettings.getFormatoDefault(8));
  EXPECT_FLOAT_EQ(canSettings.getGuadagnoDefault(8), 0.12207f);
  EXPECT_FLOAT_EQ(canSettings.getOffsetDefault(8), -3999.9897f);
  EXPECT_EQ(canSettings.getMascheraDefault(4), r ? "1111111111111111" : "1111111111000000");
  EXPECT_EQ(canSettings.getDivisioneDefault(4), r ? 0 : 6);
  EXPECT_EQ(canSettings.getByteLsbDefault(4), r ? 0 : 2);
  EXPECT_EQ(canSettings.getByteMsbDefault(4), 1);
  // The logger's set has no MD entries, so the getter gives the address of a cleared entry.
  EXPECT_EQ(canSettings.getIndirizzoMD(0), r ? "0000" : "347");
  for (int i : {12, 13, 14}) EXPECT_FALSE(canSettings.isMDPresente(i));
  // Outside the tables: an absent entry, never a read past them.
  for (int c : {-1, 136, 100000}) {
    EXPECT_FALSE(canSettings.isDefaultPresente(c));
    EXPECT_EQ(canSettings.getIndirizzoDefault(c), "0000");
  }
  for (int i : {-1, 15}) EXPECT_FALSE(canSettings.isMDPresente(i));

  // Model 89 has multiplexed and signed entries, so these getters must return values other than
  // the cleared ones. The differing LSB and MSB positions of MD 3 would also reveal a swap.
  conversionSettings.setTipoMoto(89);
  EXPECT_EQ(canSettings.getByteMultiplexDefault(1), 1);
  EXPECT_EQ(canSettings.getValoreMultiplexDefault(2), 3);
  EXPECT_EQ(canSettings.getByteMultiplexMD(3), 1);
  EXPECT_EQ(canSettings.getValoreMultiplexMD(3), 7);
  EXPECT_TRUE(canSettings.getFormatoMD(3));
  EXPECT_FLOAT_EQ(canSettings.getOffsetMD(3), -32668.0f);
  EXPECT_FLOAT_EQ(canSettings.getGuadagnoMD(3), 1.0f);
  EXPECT_EQ(canSettings.getByteLsbMD(3), 3);
  EXPECT_EQ(canSettings.getByteMsbMD(3), 2);
}

TEST_F(CanSettingsPresetsTest, TheDataLoggerHearsTheHrcModelsOnLineOneAlone) {
  if (!Edition::dataLogger) GTEST_SKIP() << "the data logger's presets";
  struct Base {
    int canale;
    const char* id;
    int lsb, msb;
    const char* maschera;
    float guadagno, offset;
    bool signed16;
  };
  // Channel 4 is the signed entry here, and its offset is 0.016 times -32768, or -524.288.
  const Base basi[] = {
      {1, "1696", 0, 1, "1111111111111111", 1, 0, false},
      {2, "1697", 0, 1, "1111111111111111", 0.0078125f, 0, false},
      {3, "1696", 6, 7, "1111111111111111", 0.0078125f, 0, false},
      {4, "1708", 0, 1, "1111111111111111", 0.016f, -524.288f, true},
      {7, "1698", 5, 5, "0000000011111111", 1, 0, false},
  };
  for (unsigned modello : {90u, 101u}) {
    SCOPED_TRACE(modello);
    canSettings.setTipoCanale(0, 0);
    canSettings.setFrequenza(0, 1);
    conversionSettings.setTipoMoto(modello);
    // Line 1 at 1000000 bit/s, line 2 left as it was.
    EXPECT_EQ(canSettings.getTipoCanale(0), 3);
    EXPECT_EQ(canSettings.getFrequenza(0), 1);
    for (const Base& b : basi) {
      SCOPED_TRACE(b.canale);
      EXPECT_TRUE(canSettings.isDefaultPresente(b.canale));
      EXPECT_EQ(canSettings.getIndirizzoDefault(b.canale), b.id);
      EXPECT_EQ(canSettings.getLineaCanDefault(b.canale), 1);
      EXPECT_EQ(canSettings.getByteLsbDefault(b.canale), b.lsb);
      EXPECT_EQ(canSettings.getByteMsbDefault(b.canale), b.msb);
      EXPECT_EQ(canSettings.getMascheraDefault(b.canale), b.maschera);
      EXPECT_EQ(canSettings.getDivisioneDefault(b.canale), 0);
      EXPECT_FLOAT_EQ(canSettings.getGuadagnoDefault(b.canale), b.guadagno);
      EXPECT_FLOAT_EQ(canSettings.getOffsetDefault(b.canale), b.offset);
      EXPECT_EQ(canSettings.getFormatoDefault(b.canale), b.signed16);
    }
    for (int c : {5, 6}) EXPECT_FALSE(canSettings.isDefaultPresente(c)) << c;
    EXPECT_FALSE(canSettings.isMDPresente(0));
    // The extended channels keep their own frames, on line 1.
    for (int c = 8; c <= 37; ++c) {
      EXPECT_TRUE(canSettings.isDefaultPresente(c)) << c;
      EXPECT_EQ(canSettings.getLineaCanDefault(c), 1) << c;
    }
  }
  // The loop ends with model 101, so these values are that model's: its channel 8 is named
  // differently from the one of model 90.
  EXPECT_EQ(canSettings.getIndirizzoDefault(8), "1696");
  EXPECT_EQ(canSettings.getByteLsbDefault(8), 6);
  EXPECT_EQ(canSettings.getNomeCanale(8), "Thr pos TH");
}

TEST_F(CanSettingsPresetsTest, ALoggerThreadNeverSeesAHalfBuiltTable) {
  impostaTipoMotoSenzaSeguito(14);
  // The first build must finish before the reader starts, or the reader would count an address
  // from before model 14 as strange.
  canSettings.aggiornaDefaultModello(false);
  std::atomic<bool> fine{false};
  std::atomic<int> strani{0};
  std::thread lettore([&] {
    while (!fine.load()) {
      const std::string id = canSettings.getIndirizzoDefault(1);
      // 256 is channel 1's address for model 14 and 268 for model 15. Any other text, such as the
      // 0000 of a cleared entry, means the reader caught a rebuild midway.
      if (id != "256" && id != "268") ++strani;
    }
  });
  for (int i = 0; i < 20; ++i) {
    // Alternates the two models so that the address really changes between rebuilds.
    impostaTipoMotoSenzaSeguito(i % 2 == 0 ? 14 : 15);
    canSettings.aggiornaDefaultModello(false);
  }
  // Must be set before the join, since the reader loops until it sees it; the count is read after
  // the join, when it can no longer change.
  fine = true;
  lettore.join();
  EXPECT_EQ(strani.load(), 0);
}

}  // namespace
