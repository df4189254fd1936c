// The conversions that follow the CAN channel settings and the unit option:
// water, oil and fuel, the user CAN channels, tyre values, wheel and engine
// speeds, for each kind of channel.
#include <gtest/gtest.h>

#include <limits>

#include "can/CanSettings.h"
#include "core/Edition.h"
#include "core/VisualSettings.h"
#include "tests/vehicle/ConversionFileTest.h"
#include "vehicle/ConversionSettings.h"

namespace {

// Each test starts from model 8 (no CAN presets), the factory CAN channels and
// the track units 0.
class ConversionSettingsCanTest : public ConversionFileTest {
 protected:
  void SetUp() override {
    ConversionFileTest::SetUp();
    conversionSettings = senzaFile();
    canSettings = CanSettings(PATH_SETTINGS_DIR + "canSettings.cfg");
    visualSettingsPista = VisualSettings(PATH_SETTINGS_DIR + "visualSettingsPista.cfg");
    visualSettingsStrada = VisualSettings(PATH_SETTINGS_DIR + "visualSettingsStrada.cfg");
    currentVisualSettings = &visualSettingsPista;
  }
  void TearDown() override {
    currentVisualSettings = &visualSettingsPista;
    ConversionFileTest::TearDown();
  }

  // The CAN presets of a model, built as the model selection builds them; with
  // applica the user channels that have one take it.
  static void presetDelModello(unsigned codice, bool applica) {
    conversionSettings = ConversionSettings(PATH_SETTINGS_DIR + "conversionSettings.cfg");
    conversionSettings.setTipoMoto(codice);
    canSettings.aggiornaDefaultModello(applica);
  }
  static void canale(int c, int tipo, float minimo, float massimo, int tabella = 0, int formato = 0) {
    ASSERT_TRUE(canSettings.setTipoCanale(c, tipo));
    ASSERT_TRUE(canSettings.setMinimo(c, minimo));
    ASSERT_TRUE(canSettings.setMassimo(c, massimo));
    ASSERT_TRUE(canSettings.setTipoSensore(c, tabella));
    ASSERT_TRUE(canSettings.setFormato(c, formato));
  }
};

TEST_F(ConversionSettingsCanTest, WaterTemperatureOfTheThermistorModelsByEdition) {
  const struct {
    const char* what;
    const char* modello;
    int raw;
    bool celsius;
    int registratore;
    int cruscotto;
  } cases[] = {
      {"model 9, middle", "9", 512, true, 48, 69},
      {"model 9, middle in F", "9", 512, false, 119, 157},
      {"model 9, hot", "9", 100, true, 114, 146},
      {"model 9, cold", "9", 900, true, 5, 21},
      {"model 9, colder", "9", 1000, true, -23, -11},
      {"model 9, shorted sensor", "9", 0, true, -273, -273},
      {"model 9, shorted sensor in F", "9", 0, false, -459, -459},
      // An open sensor: the corrected voltage would be 0/0, never NaN here.
      {"model 9, open sensor", "9", 1023, true, -273, -273},
      {"model 9, open sensor in F", "9", 1023, false, -459, -459},
      {"model 11, unchanged", "11", 512, true, 69, 69},
      {"model 48, unchanged", "48", 100, true, 146, 146},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ConversionSettings s = conFile(std::string("I,TIPO_SENSORE_ACQUA=") + c.modello + "\n");
    EXPECT_EQ(s.valoreTemperaturaAcqua(c.raw, c.celsius), Edition::dataLogger ? c.registratore : c.cruscotto);
  }
}

TEST_F(ConversionSettingsCanTest, WaterTemperatureByChannelKind) {
  const ConversionSettings s = conFile(kTabellaA);
  // No CAN setting: the motorcycle's own sensor.
  EXPECT_EQ(s.valoreTemperaturaAcqua(100, true), 91);
  EXPECT_EQ(s.valoreTemperaturaAcqua(100, false), 197);
  EXPECT_EQ(s.valoreTemperaturaAcqua(1023, true), -273);
  EXPECT_EQ(s.valoreTemperaturaAcqua(1023, false), -459);
  // The data logger reads model 9 through its own pull-up (below).
  EXPECT_EQ(conFile("I,TIPO_SENSORE_ACQUA=9\n").valoreTemperaturaAcqua(100, true),
            Edition::dataLogger ? 114 : 146);
  EXPECT_EQ(conFile("I,TIPO_SENSORE_ACQUA=54\n").valoreTemperaturaAcqua(0, true),
            std::numeric_limits<int>::max());
  // The dashboard's own input, linear or through table A, reversed or not.
  canale(4, 1, 0, 150);
  EXPECT_EQ(s.valoreTemperaturaAcqua(512, true), 75);
  EXPECT_EQ(s.valoreTemperaturaAcqua(512, false), 167);
  canale(4, 1, 0, 150, 1);
  EXPECT_EQ(s.valoreTemperaturaAcqua(114, true), 10);
  canale(4, 1, 100, 0, 1);
  EXPECT_EQ(s.valoreTemperaturaAcqua(909, true), 10);
  // User CAN decoding: offset + (raw - bias) x gain.
  canale(4, 2, 0.5f, -40);
  EXPECT_EQ(s.valoreTemperaturaAcqua(300, true), 110);
  EXPECT_EQ(s.valoreTemperaturaAcqua(300, false), 230);
  canale(4, 2, 0.5f, -40, 0, 1);
  EXPECT_EQ(s.valoreTemperaturaAcqua(300, true), 46);
  // A kind no page writes: the motorcycle's own sensor again.
  canale(4, 7, 0, 150);
  EXPECT_EQ(s.valoreTemperaturaAcqua(100, true), 91);
}

TEST_F(ConversionSettingsCanTest, OilAndFuelByChannelKind) {
  const ConversionSettings s = conFile("");
  EXPECT_EQ(s.valoreOlio(321), 321);
  EXPECT_FLOAT_EQ(s.valoreBenzina(700), 700);
  EXPECT_FLOAT_EQ(s.valoreBenzina(4000000000u), 4e9f);
  canale(5, 1, 0, 200);
  canale(6, 1, 0, 20);
  EXPECT_EQ(s.valoreOlio(1023), 200);
  EXPECT_NEAR(s.valoreBenzina(512), 10.00978f, 1e-4);
  canale(5, 2, 0.1f, 0, 0, 2);
  canale(6, 2, 2, 1);
  EXPECT_EQ(s.valoreOlio(33768), 100);
  EXPECT_FLOAT_EQ(s.valoreBenzina(10), 21);
  // Beyond the integer range the oil value saturates.
  canale(5, 2, 3e38f, 0);
  EXPECT_EQ(s.valoreOlio(1000), std::numeric_limits<int>::max());
}

TEST_F(ConversionSettingsCanTest, UserChannelsByKind) {
  const ConversionSettings s = conFile(kTabellaA);
  EXPECT_EQ(s.valoreCanaleCan(0, 500), 0);  // off
  canale(8, 3, -10, 10);
  EXPECT_NEAR(s.valoreCanaleCan(0, 1023), 10, 1e-4);
  canale(9, 3, -10, 10, 1);
  EXPECT_NEAR(s.valoreCanaleCan(1, 114), 10.05865f, 1e-3);
  canale(10, 9, 0.25f, 5, 0, 1);
  EXPECT_FLOAT_EQ(s.valoreCanaleCan(2, 200), 23);
  canale(11, 11, 0.25f, 5);  // a kind no page writes decodes as user CAN
  EXPECT_FLOAT_EQ(s.valoreCanaleCan(3, 200), 55);
  canale(135, 9, 1, 0);
  EXPECT_FLOAT_EQ(s.valoreCanaleCan(127, 42), 42);
  EXPECT_EQ(s.valoreCanaleCan(128, 42), 0);
  EXPECT_EQ(s.valoreLineareCanale(136, 42), 0);
  EXPECT_EQ(s.valoreLineareCanale(-1, 42), 0);
}

TEST_F(ConversionSettingsCanTest, UserChannelRawForTheLogger) {
  const ConversionSettings s = conFile(kTabellaA);
  canale(8, 3, 0, 450, 1);
  EXPECT_EQ(s.rawCanaleCan(0, 114), 22);
  canale(9, 3, 0, 450);
  EXPECT_EQ(s.rawCanaleCan(1, 114), 114);
  canale(10, 9, 0, 450, 1);
  EXPECT_EQ(s.rawCanaleCan(2, 114), 114);
  canale(11, 3, 7, 7, 1);
  EXPECT_EQ(s.rawCanaleCan(3, 1023), std::numeric_limits<int>::max());
  EXPECT_EQ(s.rawCanaleCan(3, 0), 0);
  EXPECT_EQ(s.rawCanaleCan(128, 99), 99);
}

TEST_F(ConversionSettingsCanTest, TyreValuesFollowTheUnitInUse) {
  const ConversionSettings s = conFile("");
  const struct {
    unsigned unita;
    float pressione, temperatura;
  } cases[] = {{0, 1.36224f, 25}, {1, 19.75248f, 77}, {2, 19.75248f, 25}, {3, 1.36224f, 77}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unita);
    visualSettingsPista.setUnitaVel(c.unita);
    EXPECT_NEAR(s.pressioneDaRaw(100), c.pressione, 1e-4);
    EXPECT_NEAR(s.temperaturaDaRaw(80), c.temperatura, 1e-4);
    EXPECT_EQ(s.pressioneDaRaw(0), 0);
    EXPECT_EQ(s.temperaturaDaRaw(0), 0);
  }
  // The road settings, once in use, choose.
  visualSettingsPista.setUnitaVel(0);
  visualSettingsStrada.setUnitaVel(1);
  currentVisualSettings = &visualSettingsStrada;
  EXPECT_NEAR(s.pressioneDaRaw(100), 19.75248f, 1e-4);
}

TEST_F(ConversionSettingsCanTest, WheelSpeedsByChannelKind) {
  const ConversionSettings s = conFile(
      "I,VELOC1_CIRC=1950\nI,VELOC1_PIGN=1\nI,VELOC1_CORO=1\n"
      "I,VELOC2_CIRC=1980\nI,VELOC2_PIGN=1\nI,VELOC2_CORO=1\n");
  // Measured by the board (no preset, or the dashboard's own input).
  EXPECT_NEAR(s.velocitaDaRaw(1000, 1), 148.0663f, 2e-3);
  EXPECT_NEAR(s.velocitaDaRaw(1000, 2), 150.3442f, 2e-3);
  EXPECT_NEAR(s.velocitaDaRaw(1000, 0), 150.3442f, 2e-3);  // any other sensor is input 2
  EXPECT_EQ(s.velocitaDaRaw(400, 1), 350);
  EXPECT_EQ(s.velocitaDaRaw(65535, 1), 0);
  EXPECT_EQ(s.rawDaVelocita(1000, 1), 999);
  EXPECT_EQ(s.rawDaVelocita(0, 1), 65535);
  canale(3, 1, 0, 1023);
  EXPECT_NEAR(s.velocitaDaRaw(1000, 1), 148.0663f, 2e-3);
  // User CAN decoding of km/h on input 1 (channel 3); input 2 (channel 2) keeps its pulses.
  canale(3, 2, 0.5f, 10);
  EXPECT_NEAR(s.velocitaDaRaw(100, 1), 32.39741f, 1e-4);
  EXPECT_EQ(s.rawDaVelocita(100, 1), 4570);
  EXPECT_NEAR(s.velocitaDaRaw(1000, 2), 150.3442f, 2e-3);
  canale(3, 2, 0.5f, -100);
  EXPECT_EQ(s.velocitaDaRaw(10, 1), 0);
  EXPECT_EQ(s.rawDaVelocita(10, 1), 65535);
  canale(2, 2, 1.852f, 0);
  EXPECT_NEAR(s.velocitaDaRaw(40, 2), 40, 1e-4);
}

TEST_F(ConversionSettingsCanTest, WheelWithoutCrownOrPinion) {
  const ConversionSettings s = conFile("I,VELOC1_CIRC=1950\nI,VELOC1_PIGN=1\nI,VELOC1_CORO=0\n");
  EXPECT_NEAR(s.velocitaDaRaw(1000, 1), 148.0663f, 2e-3);
  EXPECT_EQ(s.rawDaVelocita(1000, 1), 65535);
  const ConversionSettings senzaPignone = conFile("I,VELOC1_PIGN=0\n");
  EXPECT_EQ(senzaPignone.velocitaDaRaw(1000, 1), 0);
  EXPECT_EQ(senzaPignone.rawDaVelocita(1000, 1), 65535);
}

TEST_F(ConversionSettingsCanTest, EngineSpeedByChannelKind) {
  const ConversionSettings s = conFile("I,MOTORE_IMPU=2\n");
  EXPECT_EQ(s.rpmDaRaw(1250), 29999);
  EXPECT_EQ(s.rpmDaRaw(35000), 1071);
  EXPECT_EQ(s.rpmDaRaw(0), 37500000);
  EXPECT_EQ(s.rpmDaRaw(65535), 0);
  EXPECT_EQ(s.rawDaRpm(1250), 1250);
  EXPECT_EQ(s.rawDaRpm(100), 99);
  EXPECT_EQ(s.rawDaRpm(32766), 32779);
  EXPECT_EQ(s.rawDaRpm(65535), 65535);
  EXPECT_EQ(s.rawDaRpm(0), 1);  // 37.5 million rpm: the shortest period
  EXPECT_EQ(conFile("I,MOTORE_IMPU=0\n").rpmDaRaw(35000), 0);
  EXPECT_EQ(conFile("I,MOTORE_IMPU=0\n").rpmDaRaw(32766), 1144);
  canale(1, 1, 0, 1023);
  EXPECT_EQ(s.rpmDaRaw(1250), 29999);
  canale(1, 2, 1, 0);
  EXPECT_EQ(s.rpmDaRaw(12000), 12000);
  EXPECT_EQ(s.rawDaRpm(12000), 3124);
  EXPECT_EQ(s.rawDaRpm(0), 65535);
  canale(1, 2, 1, 0, 0, 2);
  EXPECT_EQ(s.rpmDaRaw(40000), 7232);
  EXPECT_EQ(s.rpmDaRaw(100), 0);  // negative: 0
  canale(1, 2, 3e38f, 0);
  EXPECT_EQ(s.rpmDaRaw(100), std::numeric_limits<int>::max());
  EXPECT_EQ(s.rawDaRpm(100), 1);
}

TEST_F(ConversionSettingsCanTest, PresetsOfTheModel) {
  presetDelModello(61, true);
  // Ducati V4: engine speed as sent, wheel speeds in 1/16 km/h for wheels of
  // 1950 and 1980 mm, water - 40, fuel alarm bit x 1023, no oil preset.
  const ConversionSettings s = modello(61, "I,VELOC1_CIRC=2000\nI,VELOC2_CIRC=1980\n");
  EXPECT_EQ(s.rpmDaRaw(12000), 12000);
  EXPECT_EQ(s.rawDaRpm(12000), 3124);
  EXPECT_NEAR(s.velocitaDaRaw(1600, 1), 55.38018f, 1e-4);  // 100 km/h on a 2000 mm wheel
  EXPECT_NEAR(s.velocitaDaRaw(1600, 2), 53.99568f, 1e-4);
  EXPECT_EQ(s.valoreTemperaturaAcqua(130, true), 90);
  EXPECT_EQ(s.valoreTemperaturaAcqua(130, false), 194);
  EXPECT_EQ(s.valoreOlio(77), 77);
  EXPECT_FLOAT_EQ(s.valoreBenzina(1), 1023);
  // User channel 2 (channel 9), "Atm. pressure": x 0.4 + 15.
  EXPECT_EQ(canSettings.getTipoCanale(9), 10);
  EXPECT_NEAR(s.valoreCanaleCan(1, 100), 55, 1e-4);
  EXPECT_NEAR(s.valoreLineareCanale(9, 100), 55, 1e-4);
  // A channel set to the dashboard's own input leaves the preset.
  canale(4, 1, 0, 150);
  EXPECT_EQ(s.valoreTemperaturaAcqua(512, true), 75);
}

TEST_F(ConversionSettingsCanTest, ModelWithoutPresetsUsesTheBoardsInputs) {
  presetDelModello(8, true);
  const ConversionSettings s = modello(8, "I,VELOC1_CIRC=1950\nI,VELOC1_PIGN=1\nI,VELOC1_CORO=1\n");
  EXPECT_EQ(s.rpmDaRaw(1250), 29999);
  EXPECT_NEAR(s.velocitaDaRaw(1000, 1), 148.0663f, 2e-3);
  EXPECT_EQ(s.valoreTemperaturaAcqua(100, true), 91);
  EXPECT_EQ(s.valoreCanaleCan(1, 100), 0);
}

// A bound copy converts with the CAN settings and unit it was given, whatever
// the process's become; a copy of it is unbound again, and an object
// assigned to keeps its binding.
TEST_F(ConversionSettingsCanTest, BoundConversionsReadTheirOwnSettings) {
  canale(4, 1, 0, 150);
  const CanSettings congelate(canSettings);
  ConversionSettings legata = conFile("");
  legata.bindConversions(congelate, 1);
  visualSettingsPista.setUnitaVel(1);
  const float psi = conFile("").pressioneDaRaw(100);
  visualSettingsPista.setUnitaVel(0);
  ASSERT_NE(conFile("").pressioneDaRaw(100), psi);
  canale(4, 1, 0, 300);
  EXPECT_EQ(legata.valoreTemperaturaAcqua(512, true), 75);
  EXPECT_FLOAT_EQ(legata.pressioneDaRaw(100), psi);
  const ConversionSettings copia(legata);
  EXPECT_EQ(copia.valoreTemperaturaAcqua(512, true), 150);
  legata = conFile("");
  EXPECT_EQ(legata.valoreTemperaturaAcqua(512, true), 75);
}

}  // namespace
