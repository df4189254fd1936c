/*
 * Feeds raw numbers into the channel table and checks the engineering values, gears and live text
 * sentences that come out. The tests write the table's arrays directly, set the global channel
 * types, conversions or units where needed, then read back through the table. Those settings stay
 * as set between the cases of a test, so the order of cases can matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "can/CanSettings.h"
#include "controller/ChannelTable.h"
#include "core/VisualSettings.h"
#include "tests/support/GlobalVehicleTest.h"
#include "vehicle/ConversionSettings.h"

namespace {

// The channel table on the default vehicle, with the track display settings in use.
class ChannelTableTest : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    // The table follows the settings this points to, so a test can change units through
    // visualSettingsPista while it runs.
    currentVisualSettings = &visualSettingsPista;
  }
  // Channel 1..7 decoded from CAN by the user's own gain 1 and offset 0: the
  // raw value is the engineering value.
  static void canaleDiretto(int canale) {
    canSettings.setTipoCanale(canale, 2);
    // Minimo serves as the gain and Massimo as the offset for a user's CAN channel, so 1 and 0
    // leave the number as it is.
    canSettings.setMinimo(canale, 1);
    canSettings.setMassimo(canale, 0);
    canSettings.setFormato(canale, 0);
  }
  // The model's preset decoding of the gear, which the test needs usable.
  void marciaDaPresetDelModello(unsigned modello) {
    // The model comes first because the refresh that follows loads the presets of the model in
    // force; type 0 then selects the preset for channel 7.
    impostaTipoMotoSenzaSeguito(modello);
    canSettings.aggiornaDefaultModello(false);
    canSettings.setTipoCanale(7, 0);
    ASSERT_TRUE(canSettings.isDefaultPresente(7)) << modello;
  }

  ChannelTable t;
};

TEST_F(ChannelTableTest, EachLogicalChannelReadsItsRawChannelThroughItsConversion) {
  for (int i = 0; i < ChannelTable::kCanaliGrezzi; ++i) t.grezzi[std::size_t(i)] = 100 + 7 * i;
  const ConversionSettings& c = conversionSettings;
  const struct {
    unsigned canale;
    float atteso;
  } casi[] = {
      {0, c.valoreAnalogico(100, 1)},
      {7, c.valoreAnalogico(149, 8)},
      {8, float(c.rpmDaRaw(156))},
      {9, c.velocitaDaRaw(163, 2)},
      {10, c.velocitaDaRaw(170, 1)},
      {11, float(c.valoreTemperaturaAcqua(177, true))},
      {12, float(c.valoreOlio(184))},
      {13, c.valoreBenzina(191)},
      {14, c.tensioneBatteria(198)},
      {15, c.pressioneDaRaw(205)},
      {16, c.temperaturaDaRaw(212)},
      {17, c.pressioneDaRaw(219)},
      {18, c.temperaturaDaRaw(226)},
      {19, 233},
      {20, c.valoreAnalogico(240, 9)},
      {23, c.valoreAnalogico(261, 12)},
      {24, 0},
      {99, 0},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.canale);
    EXPECT_FLOAT_EQ(t.valoreCanale(caso.canale), caso.atteso);
  }
  // The whole-number reading skips the conversions: 100 + 7 * 31 = 317 comes back raw, although
  // valoreCanale gives 0 for channel 24, whose raw value is 268.
  EXPECT_EQ(t.valoreIntero(31), 317);
  EXPECT_EQ(t.valoreIntero(32), 0);

  // Degrees F for the units 1 and 3.
  visualSettingsPista.setUnitaVel(1);
  EXPECT_FLOAT_EQ(t.valoreCanale(11), float(c.valoreTemperaturaAcqua(177, false)));
}

TEST_F(ChannelTableTest, CanChannelsReadTheirSource) {
  t.can[5] = 4321;
  t.grezzi[2] = 11;   // analog input 3 as merged (a multi-data channel may replace it)
  t.grezzi[26] = 22;  // analog input 3 as the board read it
  const struct {
    const char* what;
    int tipo;
    int grezzo;  // -1: no value at all
  } casi[] = {
      {"off", 0, -1},
      {"board input 3: the board's own reading", 3, 22},
      {"user CAN", 9, 4321},
      {"preset", 10, 4321},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    // CAN channel 5 has its settings at index 5 + 8 = 13. Type 3 means board input 3, whose own
    // reading sits at raw index 24 + 3 - 1 = 26.
    canSettings.setTipoCanale(5 + 8, c.tipo);
    EXPECT_FLOAT_EQ(t.valoreCanaleCan(5),
                    c.grezzo == -1 ? 0 : conversionSettings.valoreCanaleCan(5, c.grezzo));
  }
  EXPECT_EQ(t.valoreCanaleCan(128), 0);
}

TEST_F(ChannelTableTest, GearBySourceAndModel) {
  struct Caso {
    const char* what;
    unsigned modello;  // 0: the default vehicle, no preset
    int tipo;
    int grezzo;
    int marcia;
    const char* online;  // the gear field of "$ON_MULTI"
  };
  // The codes of model 89 lie around 32768: 32771 - 32768 = 3 is third gear, and 32767, one below,
  // is neutral.
  const Caso casi[] = {
      {"preset without a usable one", 0, 0, 3, -1, "0.00"},
      {"user CAN", 0, 2, 4, 4, "4.00"},
      {"model 19 code 7", 19, 0, 7, 3, "3.00"},
      {"model 19 code 2 is neutral", 19, 0, 2, 0, "0.00"},
      {"model 19 code 14 is out of the table", 19, 0, 14, 0, "0.00"},
      {"model 89 offset code", 89, 0, 32771, 3, "3.00"},
      {"model 89 neutral", 89, 0, 32767, 0, "0.00"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.what);
    // Rows with model 0 leave the model alone, so they have to stay ahead of the rows that set
    // one.
    if (c.modello != 0) marciaDaPresetDelModello(c.modello);
    canSettings.setTipoCanale(7, c.tipo);
    t.grezzi[ChannelTable::kMarcia] = c.grezzo;
    EXPECT_EQ(t.marcia(), c.marcia);
    const std::string multi = t.fraseOnlineMulti().toStdString();
    int campo = 0;
    std::size_t inizio = 0;
    // The gear is the seventh field after the sentence name, so inizio lands just past the seventh
    // comma. With fewer commas it stays 0 and the name is compared instead, which fails.
    for (std::size_t i = 0; i < multi.size() && campo < 7; ++i)
      if (multi[i] == ',' && ++campo == 7) inizio = i + 1;
    EXPECT_EQ(multi.substr(inizio, multi.find(',', inizio) - inizio), c.online) << multi;
  }
}

TEST_F(ChannelTableTest, GearFromTheSensorVoltageIsTheNearestCalibratedOne) {
  const float tensioni[7] = {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f};  // gears 1, 0, 2, 3, 4, 5, 6
  for (int i = 0; i < 7; ++i) canSettings.setSoglia(i, tensioni[i]);
  const struct {
    int raw;
    int marcia;
  } casi[] = {{0, 1}, {204, 0}, {306, 2}, {409, 3}, {511, 4}, {614, 5}, {1023, 6}};
  // Taken as 5 V over 1023 counts, 306 is about 1.5 V, gear 2. Readings beyond either end go to
  // the end gear: 0 is nearest to 0.5 V, gear 1, and 1023 to 3.5 V, gear 6.
  for (const auto& c : casi) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(ChannelTable::marciaDaTensione(c.raw), c.marcia);
  }
  canSettings.setTipoCanale(7, 1);
  t.grezzi[ChannelTable::kMarcia] = 306;
  EXPECT_EQ(t.marcia(), 2);
}

TEST_F(ChannelTableTest, LiveSentences) {
  for (int i = 0; i < 8; ++i) t.grezzi[std::size_t(i)] = i + 1;
  t.setRssi(-61, 7);
  EXPECT_EQ(t.fraseOnlineRaw().toStdString(), "$ON_RAW,1,2,3,4,5,6,7,8,\n");
  EXPECT_EQ(t.fraseRssi().toStdString(), "$RSSI,-61,7,\n");

  // With the CAN channels off every field is 0.00, which leaves the layout to check: twenty values
  // a page, and a number in the name one above the argument.
  for (int k = 0; k < ChannelTable::kCanaliCan; ++k) canSettings.setTipoCanale(k + 8, 0);
  std::string pagina0 = t.fraseOnlineCan(0).toStdString();
  std::string zeri;
  for (int i = 0; i < 20; ++i) zeri += "0.00,";
  EXPECT_EQ(pagina0, "$ON_CAN1," + zeri + "\n");
  EXPECT_EQ(t.fraseOnlineCan(6).toStdString().substr(0, 8), "$ON_CAN7");
  EXPECT_EQ(t.fraseOnlineCan(7).toStdString(), " ");
  EXPECT_EQ(t.fraseOnlineCan(-1).toStdString(), " ");

  // Speeds in km/h for the units 0 and 3, mph otherwise: 10 knots (a CAN
  // speed of 18.52 km/h) go out as 18.5 or 11.5.
  canaleDiretto(1);
  canaleDiretto(2);
  canaleDiretto(3);
  // Gain 1.852 turns knots into km/h: 10 * 1.852 = 18.52, sent as 18.5, and 18.52 / 1.609 = 11.51,
  // sent as 11.5.
  canSettings.setMinimo(3, 1.852f);
  t.grezzi[ChannelTable::kVelocita1] = 10;
  t.grezzi[ChannelTable::kGiri] = 9000;
  const char* attese[] = {"$ON_DIGI,0.0,18.5,9000,\n", "$ON_DIGI,0.0,11.5,9000,\n",
                          "$ON_DIGI,0.0,11.5,9000,\n", "$ON_DIGI,0.0,18.5,9000,\n"};
  for (unsigned unita = 0; unita < 4; ++unita) {
    SCOPED_TRACE(unita);
    visualSettingsPista.setUnitaVel(unita);
    EXPECT_EQ(t.fraseOnlineDigitali().toStdString(), attese[unita]);
  }
  EXPECT_EQ(t.fraseOnlineTpms().left(9), QStringLiteral("$ON_TPMS,"));
  EXPECT_EQ(t.fraseOnlineAnalogici().count(','), 9);
}

TEST_F(ChannelTableTest, ZeroingClearsEveryValue) {
  // The three arrays start non-zero, so one that azzera left out would fail its loop.
  t.grezzi.fill(5);
  t.can.fill(6);
  t.derivati.fill(7);
  t.azzera();
  for (int v : t.grezzi) EXPECT_EQ(v, 0);
  for (int v : t.can) EXPECT_EQ(v, 0);
  for (int v : t.derivati) EXPECT_EQ(v, 0);
}

}  // namespace
