#include <gtest/gtest.h>

#include "core/AcquisitionSettings.h"
#include "core/Paths.h"
#include "core/VisualSettings.h"
#include "pages/vehicles/sensors/TpmsPageNew.h"
#include "tests/pages/vehicles/VehiclePageTest.h"

namespace {

enum Riga { kSetAnteriore, kIdAnteriore, kSetPosteriore, kIdPosteriore };

// Page 52 from the inputs-and-gears menu.
class TpmsPageNewTest : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    registerPage<TpmsPageNew>(PageId::kTpmsPageNew, i2c.get(), static_cast<CockpitAccess*>(cockpit.get()));
    standIns();
  }
  TpmsPageNew* apriTpms() {
    controller->showPage(PageId::kMenuConfiguraPage);
    controller->goToPage(PageId::kTpmsPageNew);
    return dynamic_cast<TpmsPageNew*>(top());
  }
  // The two identifiers of the board's last 0x8E command.
  std::pair<unsigned, unsigned> identificativiScheda() {
    unsigned a = 0, b = 0;
    for (const SimulatedBoard::Scrittura& s : pushes()) {
      if (s.comando != 0x8E) continue;
      a = unsigned(s.dati[0]) << 16 | unsigned(s.dati[1]) << 8 | s.dati[2];
      b = unsigned(s.dati[3]) << 16 | unsigned(s.dati[4]) << 8 | s.dati[5];
    }
    return {a, b};
  }
};

TEST_F(TpmsPageNewTest, TheSensorsReadingsInTheUnitsOfTheSettings) {
  SensorDataPacket p;
  const int grezzi[6] = {230, 75, 87, 0, 0, 100};
  for (int s = 0; s < 6; ++s) p.campioni[s].parole[SensorSample::MULTIPLEX] = std::uint32_t(grezzi[s]);
  const struct {
    unsigned unita;
    std::vector<QString> anteriore;
    std::vector<QString> posteriore;
  } cases[] = {
      {0, {"3.15", "20.0", "87"}, {"0.00", "0.0", "100"}},
      {1, {"45.69", "68.0", "87"}, {"0.00", "0.0", "100"}},
      {2, {"45.69", "20.0", "87"}, {"0.00", "0.0", "100"}},
      {3, {"3.15", "68.0", "87"}, {"0.00", "0.0", "100"}},
  };
  TpmsPageNew* pagina = apriTpms();
  ASSERT_NE(pagina, nullptr);
  EXPECT_EQ(titolo(), "Configurazione sensori TPMS ");
  EXPECT_EQ(pagina->display(0, 0), "0") << "nothing before the first packet";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unita);
    currentVisualSettings->setUnitaVel(c.unita);
    controller->loadCurrentPage();
    pagina->aggiornaValori(p);
    for (int g = 0; g < 3; ++g) {
      EXPECT_EQ(pagina->display(0, g), c.anteriore[std::size_t(g)]);
      EXPECT_EQ(pagina->display(1, g), c.posteriore[std::size_t(g)]);
    }
    if (c.unita == 0) screenshot("page52_TpmsPageNew");
  }
}

TEST_F(TpmsPageNewTest, ASetStepShowsItsIdentifierAndTheSetsNeverWrap) {
  acquisitionSettings.setId1CodeSet("1111111", 0);
  acquisitionSettings.setId1CodeSet("2222222", 1);
  acquisitionSettings.setId1CodeSet("4444444", 3);
  acquisitionSettings.setId1Code("1111111");
  TpmsPageNew* pagina = apriTpms();
  EXPECT_EQ(pagina->set(0), "A");
  EXPECT_EQ(value(kIdAnteriore), "1111111");
  press("Dd");
  EXPECT_EQ(pagina->set(0), "A") << "DN at A keeps A";
  press("u");
  EXPECT_EQ(pagina->set(0), "B");
  EXPECT_EQ(value(kIdAnteriore), "2222222");
  press("uuu");
  EXPECT_EQ(pagina->set(0), "D") << "UP at D keeps D";
  EXPECT_EQ(value(kIdAnteriore), "4444444");
  EXPECT_TRUE(isEditing(kSetAnteriore));
  pushes();
  press("U");
  EXPECT_EQ(current(), PageId::kTpmsPageNew) << "confirming keeps the page";
  EXPECT_EQ(saved("acquisitionSettings.cfg", "code_corrente_front"), "3");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "id1Code"), "4444444");
  EXPECT_EQ(identificativiScheda(), std::make_pair(4444444u, 0u));
}

TEST_F(TpmsPageNewTest, ATypedIdentifierGoesToTheSetInUseOfBothWheelsAndToTheBoard) {
  acquisitionSettings.setCode_corrente_rear(2);
  acquisitionSettings.setId2Code("7654321");
  apriTpms();
  // The front's last digit 0 -> 2, the one left of it 0 -> 9.
  press(
      "dD"
      "uu"
      "D"
      "d"
      "U");
  EXPECT_EQ(value(kIdAnteriore), "0000092");
  EXPECT_FALSE(isEditing(kIdAnteriore));
  EXPECT_EQ(saved("acquisitionSettings.cfg", "id1Code_A"), "0000092");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "id2Code_C"), "7654321") << "the rear's too, under its set";
  EXPECT_EQ(identificativiScheda(), std::make_pair(92u, 7654321u));
  press("U");
  EXPECT_EQ(current(), PageId::kMenuConfiguraPage);
}

// A set index from a hand-edited file, negative or past D, is taken within A..D.
TEST_F(TpmsPageNewTest, AStoredSetOutsideTheFourIsTakenWithinThem) {
  const struct {
    const char* what;
    const char* anteriore;
    const char* posteriore;
    const char* setAnteriore;
    const char* setPosteriore;
  } cases[] = {{"negative", "-1", "-7", "A", "A"}, {"past D", "4", "99", "D", "D"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(
        "/home/root/settings/acquisitionSettings.cfg",
        std::string("code_corrente_front=") + c.anteriore + "\ncode_corrente_rear=" + c.posteriore + "\n");
    acquisitionSettings = AcquisitionSettings(PATH_SETTINGS_DIR + "acquisitionSettings.cfg");
    TpmsPageNew* pagina = apriTpms();
    EXPECT_EQ(pagina->set(0), c.setAnteriore);
    EXPECT_EQ(pagina->set(1), c.setPosteriore);
    // Stepped down it stops at A.
    press(
        "ddD"
        "dddddd"
        "U");
    EXPECT_EQ(pagina->set(1), "A");
    EXPECT_EQ(cursori("dd"), (std::vector<int>{kIdPosteriore, kSetAnteriore}));
    press("U");
    EXPECT_EQ(saved("acquisitionSettings.cfg", "code_corrente_rear"), "0");
  }
}

// What the board receives of identifiers from a file: 24 bits at most, 0 for no number.
TEST_F(TpmsPageNewTest, IdentifiersAtTheLimitsReachTheBoardCapped) {
  const struct {
    const char* id1;
    const char* id2;
    unsigned a;
    unsigned b;
  } cases[] = {{"16777215", "16777216", 16777215, 16777215},
               {"99999999999", "0000000", 16777215, 0},
               {"12x", "", 12, 0},
               {"abc", "0000001", 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id1);
    acquisitionSettings.setId1Code(c.id1);
    acquisitionSettings.setId2Code(c.id2);
    apriTpms();
    EXPECT_EQ(value(kIdAnteriore), c.id1);
    pushes();
    press("U");
    EXPECT_EQ(identificativiScheda(), std::make_pair(c.a, c.b));
  }
}

}  // namespace
