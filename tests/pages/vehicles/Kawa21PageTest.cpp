/*
 * Checks the ZX10R 2021 settings page by pressing keys and reading back its four rows, the
 * settings file and the sentence for the motorcycle. Opening the page loads the stored settings, a
 * long DN starts editing a row and a long UP ends the edit. A second long UP leaves the page, and
 * only then are the values stored and the sentence sent. Tests that want a fresh start must
 * therefore leave by another way.
 */
#include <gtest/gtest.h>

#include "controller/SerialLine2.h"
#include "pages/vehicles/kawasaki/Kawa21Page.h"
#include "tests/pages/vehicles/VehiclePageTest.h"
#include "vehicle/ConversionSettings.h"

namespace {

// In the page's row order, since the values double as row indices for value() and vaiA().
enum Riga { kKqs, kKebc, kKlcm, kRider };

class Kawa21PageTest : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    registerBoardPage<Kawa21Page>(PageId::kKawa21Page);
    standIns();
    impostaTipoMotoSenzaSeguito(94);
  }
  std::vector<QString> valori() const { return {value(kKqs), value(kKebc), value(kKlcm), value(kRider)}; }
};

TEST_F(Kawa21PageTest, EachRowSteppedWithinItsValues) {
  const struct {
    const char* what;
    int riga;
    const char* tasti;  // while editing
    std::vector<QString> valori;
  } cases[] = {
      {"KQS on", kKqs, "u", {"ON", "OFF", "1", "OFF"}},
      {"UP on a switch already on", kKqs, "uu", {"ON", "OFF", "1", "OFF"}},
      {"DN on a switch already off", kKebc, "d", {"OFF", "OFF", "1", "OFF"}},
      {"engine brake light", kKebc, "u", {"OFF", "Light", "1", "OFF"}},
      {"launch to its third mode, no further", kKlcm, "uuu", {"OFF", "OFF", "3", "OFF"}},
      {"launch down to its first", kKlcm, "ud", {"OFF", "OFF", "1", "OFF"}},
      {"rider mode", kRider, "ud", {"OFF", "OFF", "1", "OFF"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    apri(PageId::kKawa21Page);
    vaiA(c.riga);
    press(std::string("D") + c.tasti);
    EXPECT_EQ(valori(), c.valori);
    // A second long UP would store the edit and the next case would no longer start from the
    // defaults.
    press("U");
    EXPECT_EQ(current(), PageId::kKawa21Page) << "the first UP long only ends the edit";
    // Leaving unsaved: the next show reloads.
    controller->showPage(PageId::kMenuIngressi2Page);
  }
}

TEST_F(Kawa21PageTest, LeavingStoresTheAidsAndSendsTheSentenceChangedOrNot) {
  apri(PageId::kKawa21Page);
  EXPECT_EQ(titolo(), "ZX10R 2021 Settings ");
  screenshot("page80_Kawa21Page");
  press("U");
  EXPECT_EQ(current(), PageId::kMenuIngressi2Page);
  EXPECT_EQ(cockpit->inviaFraseMotoCalls, 1);
  EXPECT_EQ(saved("conversionSettings.cfg", "I,ZX10R_KQS"), "0");
  const QString frase = SerialLine2::paddaFrase(conversionSettings.fraseZX10R21(), 60);
  // 9 characters of header, 13 fields of 2 characters, 24 spaces and the carriage return make the
  // 60.
  EXPECT_EQ(frase, "$ZX10R21,1,0,0,1,0,1,1,1,1,1,1,1,1," + QString(24, ' ') + "\r");
  EXPECT_EQ(frase.size(), 60);

  apri(PageId::kKawa21Page);
  press(
      "DuU"
      "dDuU"
      "dDuuU"
      "U");
  EXPECT_EQ(cockpit->inviaFraseMotoCalls, 2);
  EXPECT_EQ(saved("conversionSettings.cfg", "I,ZX10R_KQS"), "1");
  EXPECT_EQ(saved("conversionSettings.cfg", "I,ZX10R_EBC"), "1");
  // The launch mode is stored from 0 and shown from 1: the third mode is 2 in the file and 3 in
  // the sentence.
  EXPECT_EQ(saved("conversionSettings.cfg", "I,ZX10R_KLCM"), "2");
  EXPECT_TRUE(conversionSettings.fraseZX10R21().startsWith("$ZX10R21,1,1,1,3,0,"))
      << conversionSettings.fraseZX10R21().toStdString();
}

TEST_F(Kawa21PageTest, ALaunchModeOutsideTheThreeKeepsTheTextShown) {
  apri(PageId::kKawa21Page);
  EXPECT_EQ(value(kKlcm), "1");
  conversionSettings.setZX10RKlcm(7);
  controller->loadCurrentPage();
  EXPECT_EQ(value(kKlcm), "1");
  // Four steps down take 7 to 3, still outside 0..2, so the label does not change. The fifth
  // reaches 2, shown as "3".
  press("ddDdddd");
  EXPECT_EQ(value(kKlcm), "1");
  press("d");
  EXPECT_EQ(value(kKlcm), "3") << "brought back by the steps towards the range";
}

}  // namespace
