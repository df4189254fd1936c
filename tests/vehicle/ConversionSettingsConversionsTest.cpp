// The conversions of the vehicle settings on settings files: analog inputs
// with scales and sensor tables, values by model code, the sentences for the
// board.
#include <gtest/gtest.h>

#include <limits>

#include "core/SensorDataPacket.h"
#include "tests/vehicle/ConversionFileTest.h"

namespace {

using ConversionSettingsConversionsTest = ConversionFileTest;

TEST_F(ConversionSettingsConversionsTest, AnalogInputsByScaleAndTable) {
  const ConversionSettings s = conFile(kTabellaA +
                                       "I,ANALOG1_MIN=0\nI,ANALOG1_MAX=1023\n"
                                       "I,ANALOG2_MIN=100\nI,ANALOG2_MAX=50\n"
                                       "I,ANALOG3_MIN=0\nI,ANALOG3_MAX=450\nP,SENSOR-2=1\n"
                                       "I,ANALOG4_MIN=100\nI,ANALOG4_MAX=0\nP,SENSOR-3=1\n"
                                       "I,ANALOG10_MIN=0\nI,ANALOG10_MAX=1\nP,SENSOR-9=1\n"
                                       "I,ANALOG12_MIN=-10\nI,ANALOG12_MAX=10\n");
  const struct {
    int n, raw;
    float valore;
  } cases[] = {
      {1, 512, 512},
      {2, 0, 100},
      {2, 1023, 50},
      {3, 114, 10.05865f},  // table A, whatever the scale
      {3, 1100, 510.9677f},
      {4, 909, 10.05865f},  // a reversed input reads the table from its other end
      {10, 114, 10.05865f},
      // Input 5 carries the internal lambda sensor's scale.
      {5, 0, 8},
      {5, 1023, 22},
      {12, 0, -10},
      {12, 1023, 10},
      // Beyond the twelve inputs: the nearest.
      {13, 1023, 10},
      {1000, 0, -10},
      {0, 512, 512},
      {-4, 512, 512},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "input " << c.n << " raw " << c.raw);
    EXPECT_NEAR(s.valoreAnalogico(c.raw, c.n), c.valore, 1e-3);
  }
}

TEST_F(ConversionSettingsConversionsTest, SensorTablesAndTheirSize) {
  EXPECT_NEAR(conFile(kTabellaA).valoreTabellaSensore(1, 114), 10.05865f, 1e-3);
  // Two points: the line from 0 to 10.
  EXPECT_NEAR(conFile(kTabellaA + "NUMERO_SENSOR_A=2\n").valoreTabellaSensore(1, 512), 5.004888f, 1e-4);
  // Sizes an edited file may hold: brought into 2..10.
  EXPECT_NEAR(conFile(kTabellaA + "NUMERO_SENSOR_A=0\n").valoreTabellaSensore(1, 512), 5.004888f, 1e-4);
  EXPECT_NEAR(conFile(kTabellaA + "NUMERO_SENSOR_A=1\n").valoreTabellaSensore(1, 1023), 10, 1e-4);
  EXPECT_NEAR(conFile(kTabellaA + "NUMERO_SENSOR_A=4000000000\n").valoreTabellaSensore(1, 1023), 450, 1e-3);
  // Tables B and C keep their factory points (681.7 at 682, 795.3 at 795.67).
  const ConversionSettings s = conFile(kTabellaA);
  EXPECT_NEAR(s.valoreTabellaSensore(2, 700), 699.6894f, 1e-3);
  EXPECT_NEAR(s.valoreTabellaSensore(3, 1023), 1023, 1e-3);
  EXPECT_EQ(s.valoreTabellaSensore(0, 700), 0);
  EXPECT_EQ(s.valoreTabellaSensore(4, 700), 0);
  EXPECT_EQ(s.valoreTabellaSensore(-1, 700), 0);
}

TEST_F(ConversionSettingsConversionsTest, UnknownTableSelectorScalesLinearly) {
  const ConversionSettings s = conFile(kTabellaA + "I,ANALOG1_MIN=0\nI,ANALOG1_MAX=100\nP,SENSOR-0=7\n");
  EXPECT_NEAR(s.valoreAnalogico(1023, 1), 100, 1e-4);
  EXPECT_EQ(s.rawDaTabellaSensore(0, 600), 600);
}

TEST_F(ConversionSettingsConversionsTest, RawMadeLinearForTheLogger) {
  const ConversionSettings s = conFile(kTabellaA +
                                       "I,ANALOG1_MIN=0\nI,ANALOG1_MAX=450\nP,SENSOR-0=1\n"
                                       "I,ANALOG2_MIN=0\nI,ANALOG2_MAX=100\n"
                                       "I,ANALOG3_MIN=5\nI,ANALOG3_MAX=5\nP,SENSOR-2=1\n"
                                       "I,ANALOG4_MIN=200\nI,ANALOG4_MAX=900\nP,SENSOR-3=1\n");
  // 10.0587 on 0..450 is raw 22.87.
  EXPECT_EQ(s.rawDaTabellaSensore(0, 114), 22);
  EXPECT_EQ(s.rawDaTabellaSensore(0, 1023), 1023);
  // No table: the raw value itself.
  EXPECT_EQ(s.rawDaTabellaSensore(1, 600), 600);
  // An empty scale: above it the largest value, below it 0.
  EXPECT_EQ(s.rawDaTabellaSensore(2, 1023), std::numeric_limits<int>::max());
  EXPECT_EQ(s.rawDaTabellaSensore(2, 0), 0);
  // Below the scale's minimum: 0.
  EXPECT_EQ(s.rawDaTabellaSensore(3, 114), 0);
  // Inputs 11 and 12 have no table, nor anything outside 0..9.
  EXPECT_EQ(s.rawDaTabellaSensore(10, 77), 77);
  EXPECT_EQ(s.rawDaTabellaSensore(-1, 77), 77);
}

TEST_F(ConversionSettingsConversionsTest, BatteryByModel) {
  EXPECT_NEAR(modello(8).tensioneBatteria(500), 9.108895f, 1e-5);
  EXPECT_FLOAT_EQ(modello(71).tensioneBatteria(500), 16.0f);
  EXPECT_FLOAT_EQ(modello(99).tensioneBatteria(1000), 32.0f);
  EXPECT_FLOAT_EQ(modello(8).valoreGrezzo(-17), -17.0f);
}

TEST_F(ConversionSettingsConversionsTest, EngineTemperatureFromThePacket) {
  SensorDataPacket p;
  p.campioni[1].parole[SensorSample::ACQUA] = 200;
  p.campioni[9].parole[SensorSample::ACQUA] = 100;
  const struct {
    unsigned codice;
    int gradi;
  } cases[] = {
      {49, 20},  {44, 95},  {15, 102}, {94, 36},  {47, 40},
      {61, 160}, {14, 140}, {8, 200},  {65, 200},  // a stored 65 is model 8
      {57, 78},                                    // the NTC on sample 9
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codice);
    EXPECT_EQ(modello(c.codice).temperaturaMotore(p), c.gradi);
  }
}

TEST_F(ConversionSettingsConversionsTest, EngineSpeedInTheBoardsForm) {
  EXPECT_EQ(modello(61).rpmPerModello(12000), 12000);
  EXPECT_EQ(modello(15).rpmPerModello(12000), 48000);
  EXPECT_EQ(modello(44).rpmPerModello(12000), 30768);
  EXPECT_EQ(modello(43).rpmPerModello(12000), 2400);
  EXPECT_EQ(modello(60).rpmPerModello(12000), 195);
  EXPECT_EQ(modello(96).rpmPerModello(12000), 30720);
  EXPECT_EQ(modello(8).rpmPerModello(12000), 3124);
}

TEST_F(ConversionSettingsConversionsTest, ModelValuesFollowTheCachedModel) {
  SensorDataPacket p;
  p.campioni[0].parole[SensorSample::OLIO] = 55;
  p.campioni[0].parole[SensorSample::BATTERIA] = 500;
  p.campioni[4].parole[SensorSample::ACQUA] = 321;
  EXPECT_EQ(modello(8).valoreDaPacchettoCan(1, p), 55);
  EXPECT_EQ(modello(8).valoreDaPacchettoCan(2, p), 91);
  EXPECT_EQ(modello(89).valoreDaPacchettoCan(2, p), 0);
  EXPECT_EQ(modello(49).valoreDaPacchettoCan(6, p), 321);
  EXPECT_EQ(modello(65).valoreDaPacchettoCan(6, p), 0);
}

TEST_F(ConversionSettingsConversionsTest, ChassisNumberSentence) {
  EXPECT_EQ(conFile("numeroTelaio=ZCGF3ABC123456789\n").fraseF3Vin(), QString("$F3VIN,ZCGF3ABC123456789,\r"));
  EXPECT_EQ(conFile("").fraseF3Vin(), QString("$F3VIN,00000000000000000,\r"));
  // Not trimmed: a carriage return read from a CR LF file stays inside.
  EXPECT_EQ(conFile("numeroTelaio=ABC\r\n").fraseF3Vin(), QString("$F3VIN,ABC\r,\r"));
}

TEST_F(ConversionSettingsConversionsTest, KawasakiSentence) {
  EXPECT_EQ(conFile("").fraseZX10R21(), QString("$ZX10R21,1,0,0,1,0,1,1,1,1,1,1,1,1,\r"));
  const ConversionSettings s = conFile(
      "I,ZX10R_EBC=0\nI,ZX10R_KLCM=1\nI,ZX10R_KQS=2\nI,ZX10R_RIDER=3\nI,ZX10R_MODO=4\n"
      "I,ZX10R_P1=5\nI,ZX10R_P2=6\nI,ZX10R_P3=7\nI,ZX10R_P4=8\n"
      "I,ZX10R_K1=9\nI,ZX10R_K2=10\nI,ZX10R_K3=11\nI,ZX10R_K4=12\n");
  EXPECT_EQ(s.fraseZX10R21(), QString("$ZX10R21,4,2,0,2,3,5,9,6,10,7,11,8,12,\r"));
  // The fields are signed, as the board reads them.
  EXPECT_EQ(conFile("I,ZX10R_RIDER=4294967295\n").fraseZX10R21(),
            QString("$ZX10R21,1,0,0,1,-1,1,1,1,1,1,1,1,1,\r"));
}

TEST_F(ConversionSettingsConversionsTest, SuspensionSentenceByRidingMode) {
  const ConversionSettings s = conFile("");
  EXPECT_EQ(s.fraseSospV4(0), QString("$SOSP_V4,57,88,172,120,73,134,128,\r"));
  EXPECT_EQ(s.fraseSospV4(1), QString("$SOSP_V4,147,34,80,200,89,136,128,\r"));
  EXPECT_EQ(s.fraseSospV4(7), QString("$SOSP_V4,0,12,6,3,1,51,48,\r"));
  // The damping word of the mode chooses field 5's low bit.
  EXPECT_EQ(conFile("I,DES_PANIGALE_RACE=2\n").fraseSospV4(0),
            QString("$SOSP_V4,57,88,172,120,72,134,128,\r"));
  EXPECT_EQ(conFile("I,FIXED_PANIGALE_WET=0\nI,DYNAMIC_PANIGALE_WET=31\n").fraseSospV4(2),
            QString("$SOSP_V4,0,52,6,3,1,51,48,\r"));
}

}  // namespace
