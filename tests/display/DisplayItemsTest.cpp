#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "can/CanSettings.h"
#include "core/SensorDataPacket.h"
#include "core/VisualSettings.h"
#include "display/DisplayItems.h"
#include "tests/support/FakeCockpit.h"
#include "tests/support/GlobalVehicleTest.h"
#include "vehicle/ConversionSettings.h"

namespace {

// What a case sets beside the controller's values.
struct Inputs {
  SensorDataPacket packet;
  bool reserve = false;
};

class DisplayItemsTest : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    currentVisualSettings = &visualSettingsPista;
    cockpit = std::make_unique<FakeCockpit>(nullptr);
  }
  void TearDown() override {
    cockpit.reset();
    GlobalVehicleTest::TearDown();
  }

  std::optional<QString> value(int code) const {
    const DisplayItem::Contesto contesto{*cockpit, in.packet, Time(14, 5, 33), in.reserve, decimals, 9000};
    return DisplayItem::testo(code, contesto);
  }

  std::unique_ptr<FakeCockpit> cockpit;
  Inputs in;
  std::array<int, 12> decimals{0, 1, 2, 3, 0, 0, 0, 0, 3, 3, 3, 3};
};

struct Case {
  const char* what;
  int code;
  std::function<void(Inputs&, FakeCockpit&)> given;
  QString title;
  std::optional<QString> value;
};

// Helpers of the table: settings changes the cases make.
void unit(unsigned u) { visualSettingsPista.setUnitaVel(u); }
void model(unsigned code) { conversionSettings.setTipoMoto(code); }

TEST_F(DisplayItemsTest, EachCodeHasItsTitleAndValueText) {
  using T = Inputs;
  using F = FakeCockpit;
  const Case cases[] = {
      {"running lap clock, minutes seconds hundredths", 0,
       [](T&, F& c) { c.tempoCronometro = Time(0, 1, 23, 450); }, "Lap Time:", "01:23.45"},
      {"last lap before any", 1, nullptr, "Last Lap:", "-:--.--"},
      {"best lap as the controller gives it", 2, [](T&, F& c) { c.bestLap = "1:52.07"; },
       "Best Lap:", "1:52.07"},
      {"ideal lap", 3, [](T&, F& c) { c.idealLap = "1:51.90"; }, "Ideal Lap:", "1:51.90"},
      {"gap to the previous lap, not available", 4, nullptr, "Last Lap Gap:", "--.--"},
      {"gap to the best lap, ahead", 5, [](T&, F& c) { c.deltaBest = "-0.42"; }, "Best Lap Gap:", "-0.42"},
      {"gap to the ideal lap beyond a minute", 6, [](T&, F& c) { c.deltaIdeal = "-----"; },
       "Ideal Lap Gap:", "-----"},
      {"lap count", 7, [](T&, F& c) { c.numeroGiri = 12; }, "Lap Count:", "12"},
      {"GPS time in hours and minutes", 8, nullptr, "GPS time:", "14:05"},
      {"session time before the first crossing", 9, nullptr, "Session time:", "-:--:--"},
      {"counter A in km", 10, [](T&, F& c) { c.contatori.setContA(10.0f); }, "Counter A:", "18.52"},
      {"counter A in miles", 10,
       [](T&, F& c) {
         unit(1);
         c.contatori.setContA(10.0f);
       },
       "Counter A:", "11.51"},
      {"odometer of model 43 in whole km", 10,
       [](T&, F& c) {
         model(43);
         c.contatori.setContA(10.0f);
       },
       "ODO:", "   19"},
      {"model 14 counts A without the unit", 10,
       [](T&, F& c) {
         model(14);
         c.contatori.setContA(10.0f);
       },
       "Counter A:", "10.00"},
      {"model 70: engine running time", 10,
       [](T&, F& c) {
         model(70);
         c.contatori.setContA(1234.4f);
       },
       "Total Running time:", "  1234"},
      {"fuel reserve takes over counter A", 10,
       [](T& t, F& c) {
         t.reserve = true;
         c.contatori.setContR(2.0f);
       },
       "Counter Fuel:", " 3.70"},
      {"model 70 keeps its title and counter in reserve", 10,
       [](T& t, F& c) {
         model(70);
         t.reserve = true;
         c.contatori.setContA(50.0f);
       },
       "Total Running time:", "    50"},
      {"counter B in km", 11, [](T&, F& c) { c.contatori.setContB(1.0f); }, "Counter B:", " 1.85"},
      {"consumption of model 38, already in its unit", 11,
       [](T&, F& c) {
         model(38);
         c.contatori.setContB(6.5f);
       },
       "Consumo:", " 6.50"},
      {"counter C in reserve", 12,
       [](T& t, F& c) {
         t.reserve = true;
         c.contatori.setContR(1.0f);
         c.contatori.setContC(9.0f);
       },
       "Counter Fuel:", " 1.85"},
      {"analog input 2 with its decimals", 14,
       [](T&, F& c) {
         conversionSettings.setCanaleAnalogico(2, {"Gas", 0.0f, 100.0f});
         c.valoriCanale[1] = 42.26f;
       },
       "Gas", "42.3"},
      {"battery voltage", 21, [](T&, F& c) { c.valoriCanale[14] = 12.36f; }, "V Batt.", "12.4"},
      {"the empty item", 22, nullptr, " ", " "},
      {"engine speed of the rev counter", 23, nullptr, "Rpm", "9000"},
      {"water temperature below 21 reads L0", 24, [](T&, F& c) { c.valoriCanale[11] = 20.9f; }, " ", "L0"},
      {"water temperature from 21", 24, [](T&, F& c) { c.valoriCanale[11] = 21.0f; }, " ", "21"},
      {"lean angle upright", 26,
       [](T& t, F&) {
         t.packet.campioni[2].parole[20] = 128;
         t.packet.campioni[3].parole[20] = 0;
       },
       "Angolo", "0.0"},
      {"lean angle 25.3 degrees", 26,
       [](T& t, F&) {
         t.packet.campioni[2].parole[20] = 164;
         t.packet.campioni[3].parole[20] = 0;
       },
       "Angolo", "25.3"},
      {"analog input 9 is channel 20", 27,
       [](T&, F& c) {
         conversionSettings.setCanaleAnalogico(9, {"Susp", 0.0f, 5.0f});
         c.valoriCanale[20] = 1.23456f;
       },
       "Susp", "1.235"},
      {"front tyre pressure", 31, [](T&, F& c) { c.valoriCanale[15] = 2.1f; }, "Press. Ant.", "2.10"},
      {"front tyre temperature", 32, [](T&, F& c) { c.valoriCanale[16] = 61.24f; }, "Temp. Ant.", "61.2"},
      {"rear tyre pressure", 33, [](T&, F& c) { c.valoriCanale[17] = 1.9f; }, "Press. Post.", "1.90"},
      {"rear tyre temperature", 34, [](T&, F& c) { c.valoriCanale[18] = 70.0f; }, "Temp. Post.", "70.0"},
      {"CAN user channel 1, automatic decimals show two", 35,
       [](T&, F& c) {
         canSettings.setNomeCanale(8, "Boost");
         conversionSettings.setDecimali(12, 4);
         c.valoriCanaleCan[0] = 3.14159f;
       },
       "Boost", "3.14"},
      {"CAN user channel 128 with no decimals", 162,
       [](T&, F& c) {
         canSettings.setNomeCanale(135, "Last");
         conversionSettings.setDecimali(139, 0);
         c.valoriCanaleCan[127] = 7.6f;
       },
       "Last", "8"},
      {"engine time 1", 163, [](T&, F& c) { c.contatori.setMot1Time(12.5f); }, "Engine Time 1:", "12.50"},
      {"engine time 2", 164, [](T&, F& c) { c.contatori.setMot2Time(3.0f); }, "Engine Time 2:", " 3.00"},
      {"predictive gap", 165, [](T&, F& c) { c.testoDisplay = "+0.31"; }, "Predictive Gap:", "+0.31"},
      {"predictive lap", 165,
       [](T&, F& c) {
         visualSettingsPista.setPredictiveMode(1);
         c.testoDisplay = "1:52.3";
       },
       "Predictive Lap:", "1:52.3"},
      {"code 166 writes nothing", 166, nullptr, "", std::nullopt},
      {"a code beyond the catalogue writes nothing", 167, nullptr, "", std::nullopt},
      {"a negative code writes nothing", -1, nullptr, "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    in = Inputs();
    SetUp();
    if (c.given) c.given(in, *cockpit);
    EXPECT_EQ(DisplayItem::titolo(c.code, in.reserve), c.title);
    EXPECT_EQ(value(c.code), c.value);
  }
}

TEST_F(DisplayItemsTest, APacketOfNoDataSentinelsGivesFormattedValuesAndTheGettersDashes) {
  for (SensorSample& s : in.packet.campioni) {
    for (std::uint32_t& w : s.parole) w = SensorSample::NESSUN_DATO;
  }
  for (int code = 0; code < DisplayItem::kCodici; ++code) {
    SCOPED_TRACE(code);
    const std::optional<QString> text = value(code);
    EXPECT_EQ(text.has_value(), code != DisplayItem::kNessuno);
  }
  EXPECT_EQ(value(1), "-:--.--");
  EXPECT_EQ(value(26), QString::asprintf("%.1f", (70000.0 * 256 + 70000 - 32768) / 364));
}

TEST_F(DisplayItemsTest, DecimalsOfAnAnalogInputFollowItsScaleUnlessSet) {
  struct Scale {
    const char* what;
    float minimum, maximum;
    unsigned setting;
    int decimals;
  } scales[] = {
      {"0..5 V: steps of 0.0049", 0.0f, 5.0f, 4, 3},
      {"0..2000: steps of 1.96", 0.0f, 2000.0f, 4, 0},
      {"0..1023: steps of exactly 1", 0.0f, 1023.0f, 4, 1},
      {"reversed scale: steps of 0.098", 100.0f, 0.0f, 4, 2},
      {"no scale at all", 0.0f, 0.0f, 4, 6},
      {"a setting replaces the scale's", 0.0f, 2000.0f, 2, 2},
      {"an absurd setting is kept to nine", 0.0f, 5.0f, 4000000000u, 9},
  };
  for (const Scale& s : scales) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(decimaliAnalogico(s.minimum, s.maximum, s.setting), s.decimals);
  }
  EXPECT_FLOAT_EQ(arrotonda(1.25f, 1), 1.3f);
  EXPECT_FLOAT_EQ(arrotonda(2.5f, -3), 3.0f);
  EXPECT_EQ(formatoDecimali(1.5f, -2), "2");
}

}  // namespace
