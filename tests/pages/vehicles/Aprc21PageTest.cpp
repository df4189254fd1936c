// Page 83, the Aprilia 2021 models' APRC levels: the six riding modes'
// packed words, one mode shown at a time, the fixed modes in grey, the
// words saved and the motorcycle's sentence asked for when the page is left.
#include <gtest/gtest.h>

#include <QLabel>
#include <string>
#include <vector>

#include "pages/vehicles/aprilia/Aprc21Page.h"
#include "tests/pages/vehicles/VehiclePageTest.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

class Aprc21PageTest : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    registerBoardPage<Aprc21Page>(PageId::kAprc21Page);
    standIns();
  }
  void apriModello(unsigned modello) {
    impostaTipoMotoSenzaSeguito(modello);
    apri(PageId::kAprc21Page);
  }
  // Rows 0..7 as shown.
  std::vector<std::string> valori() const {
    std::vector<std::string> v;
    for (int r = 0; r < 8; ++r) v.push_back(value(r).toStdString());
    return v;
  }
  QColor colore(int riga) const { return rows()->valueLabel(riga)->palette().color(QPalette::WindowText); }
  std::string parola(const char* chiave) const { return saved("conversionSettings.cfg", chiave); }
};

TEST_F(Aprc21PageTest, TheFactoryWordsOfEachModeDecode) {
  const struct {
    int modo;
    std::vector<std::string> valori;
    bool fisso;
  } cases[] = {
      {0, {"User", "2", "2", "5", "1", "2", "2", "A3"}, false},
      {1, {"Street", "3", "3", "6", "3", "3", "2", "A3"}, true},
      {3, {"Track1", "2", "2", "3", "1", "1", "1", "A1"}, false},
      {4, {"Track2", "1", "1", "2", "OFF", "1", "1", "M1"}, false},
      {5, {"Race", "2", "2", "4", "1", "1", "1", "A2"}, true},
  };
  apriModello(100);
  EXPECT_EQ(titolo(), "Aprilia APRC settings  ");
  press("D");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modo);
    press("dddddd" + std::string(std::size_t(c.modo), 'u'));
    EXPECT_EQ(valori(), c.valori);
    EXPECT_EQ(colore(1), c.fisso ? QColor(Qt::gray) : QColor(Qt::white));
  }
  press("U");
  screenshot("page83_Aprc21Page");
  // Leaving saves the six words as they were: each decodes and encodes back.
  press("U");
  EXPECT_EQ(current(), PageId::kMenuIngressi2Page);
  EXPECT_EQ(parola("APRC_APRILIA_USER"), "43354");
  EXPECT_EQ(parola("APRC_APRILIA_TRACK2"), "54309");
  EXPECT_EQ(parola("APRC_APRILIA_RACE"), "21834");
  EXPECT_EQ(cockpit->inviaFraseMotoCalls, 1);
}

TEST_F(Aprc21PageTest, InAFixedModeTheCursorOnlyReachesTheModeAndTheLastRow) {
  apriModello(100);
  press("DuU");
  ASSERT_EQ(value(0), "Street");
  EXPECT_EQ(colore(3), QColor(Qt::gray));
  EXPECT_EQ(cursori("ddu"), (std::vector<int>{8, 0, 8}));
  press("uDdU");
  EXPECT_EQ(value(0), "User");
  EXPECT_EQ(colore(3), QColor(Qt::white));
  EXPECT_EQ(cursori("dddddddddu"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 0, 8}));
}

TEST_F(Aprc21PageTest, TheLevelsStopAtTheirLimitsAndTrafficOffTurnsWheelieOff) {
  apriModello(100);
  // User: ATC 5 down to OFF, AWC with it; then up to 8 and no further.
  press("dddDddddd");
  EXPECT_EQ(value(3), "OFF");
  EXPECT_EQ(value(4), "OFF") << "no wheelie control without traction control";
  press(std::string(9, 'u'));
  EXPECT_EQ(value(3), "8");
  press("UdDuuuuU");
  EXPECT_EQ(value(4), "3");
  press("ddDuU");
  EXPECT_EQ(value(6), "3") << "ABS 2 up to 3";
  press("dDuuuuU");
  EXPECT_EQ(value(7), "M3");
  // Leaving an edit saves nothing; leaving the page saves all six.
  EXPECT_EQ(parola("APRC_APRILIA_USER"), "");
  press("U");
  const unsigned user = 2 + 2 * 4 + 8 * 16 + 3 * 256 + 2 * 1024 + 3 * 4096 + 5 * 16384;
  EXPECT_EQ(parola("APRC_APRILIA_USER"), std::to_string(user));
}

TEST_F(Aprc21PageTest, TheRs660HasNeitherAlcNorAscAndItsWheelieIsOnOrOff) {
  impostaTipoMotoSenzaSeguito(102);
  conversionSettings.setAprcAprilia(3 << 8 | 1 | 1 << 2 | 1 << 10 | 1 << 12, 2);
  apri(PageId::kAprc21Page);
  press("DuuU");
  EXPECT_EQ(valori(), (std::vector<std::string>{"Individual", "1", "1", "OFF", "ON", " ", "1", " "}));
  EXPECT_EQ(caption(5), " ");
  EXPECT_EQ(caption(7), " ");
  EXPECT_EQ(caption(8), "Vehicle menu");
  EXPECT_EQ(cursori("dddddddd"), (std::vector<int>{1, 2, 3, 4, 6, 8, 0, 1}));
  EXPECT_EQ(cursori("uuuu"), (std::vector<int>{0, 8, 6, 4}));
  press("uuuuDuuuu");
  EXPECT_EQ(value(0), "Time Attack") << "four is the RS660's last mode";
  press("uU");
  EXPECT_EQ(value(0), "Time Attack");
  screenshot("page83_Aprc21Page_rs660");
  press("U");
  EXPECT_EQ(parola("APRC_APRILIA_SPORT"), std::to_string(1 | 1 << 2 | 1 << 8 | 1 << 10 | 1 << 12))
      << "a stored wheelie of 3 is saved as 1";
}

// A hand-edited word with levels outside the page's ranges is read within
// them, so the sentence never carries them.
TEST_F(Aprc21PageTest, StoredLevelsOutsideTheirRangesReadAsTheNearest) {
  impostaTipoMotoSenzaSeguito(100);
  conversionSettings.setAprcAprilia(0 | 0 << 2 | 15 << 4 | 0 << 10 | 0 << 12 | 7 << 14, 0);
  apri(PageId::kAprc21Page);
  EXPECT_EQ(valori(), (std::vector<std::string>{"User", "1", "1", "8", "OFF", "1", "1", "M3"}));
}

TEST_F(Aprc21PageTest, TheLastRowOpensTheSettingsPageWithoutSaving) {
  apriModello(100);
  press("dDuU");
  EXPECT_EQ(value(1), "3");
  press("uuD");
  EXPECT_EQ(current(), PageId::kRSV421Page);
  EXPECT_EQ(parola("APRC_APRILIA_USER"), "");
  controller->back();
  EXPECT_EQ(current(), PageId::kAprc21Page);
  EXPECT_EQ(value(1), "2") << "shown again from the settings";
  EXPECT_EQ(cursor(), 8) << "the cursor stays";
  EXPECT_EQ(cockpit->inviaFraseMotoCalls, 0);
}

// The model changed (a settings import) while the page lives: the next show
// takes the new model's modes, names and rows.
TEST_F(Aprc21PageTest, AModelChangeTakesEffectAtTheNextShow) {
  apriModello(100);
  press("DuuuuuU");
  ASSERT_EQ(value(0), "Race");
  press("dD");
  impostaTipoMotoSenzaSeguito(102);
  controller->back();
  EXPECT_EQ(current(), PageId::kAprc21Page);
  EXPECT_EQ(value(0), "Time Attack") << "the RS660 has five modes";
  EXPECT_EQ(caption(8), "Vehicle menu");
  EXPECT_EQ(value(5), " ");
}

}  // namespace
