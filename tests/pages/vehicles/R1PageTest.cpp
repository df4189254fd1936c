/*
 * Checks the Yamaha settings page across six model codes and its four riding modes, A to D. The
 * model decides which rows can be reached, what rows 7 to 9 mean and whether a long DN there edits
 * a value or opens another page. The page opens on the motorcycle's mode; choosing another one
 * only changes which values are shown and edited. Edits are held in the page until a long UP
 * outside an edit leaves it, when they are stored and pushed to the board.
 */
#include <gtest/gtest.h>

#include "pages/vehicles/yamaha/R1Page.h"
#include "tests/pages/vehicles/VehiclePageTest.h"
#include "vehicle/ConversionSettings.h"

namespace {

// Names follow the 2015 layout. On 72 and 81 the rows kErs, kPagina1 and kPagina2 hold Blip,
// Engine brake and Abs; on 63 and 73 kErs is Blip too.
enum Riga { kModo, kPotenza, kTcs, kScs, kLcs, kQss, kLif, kErs, kPagina1, kPagina2, kYec };

class R1PageTest : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    registerBoardPage<R1Page>(PageId::kR1Page);
    standIns();
  }
  void apriPer(unsigned modello) {
    impostaTipoMotoSenzaSeguito(modello);
    apri(PageId::kR1Page);
  }
  // DN short to a row, DN long, the keys, UP long.
  void modifica(int riga, const std::string& tasti) {
    vaiA(riga);
    press("D" + tasti + "U");
  }
  // Stops at kErs: the rows after it are links on some models.
  std::vector<QString> valori() const {
    std::vector<QString> v;
    for (int r = kModo; r <= kErs; ++r) v.push_back(value(r));
    return v;
  }
};

TEST_F(R1PageTest, TheRowsOfEachModel) {
  const struct {
    unsigned modello;
    // Rows a model lacks are jumped: 45 goes from 6 to 9, 63 and 73 from 7 to 9.
    std::vector<int> giu;  // the cursor after DN short from row 0, eleven times
    std::vector<int> su;   // and after UP short from row 0, four times
    const char* caption7;
    const char* value7;
    const char* caption8;
    const char* value8;
    const char* caption9;
    const char* value9;
  } cases[] = {
      {44,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0},
       {10, 9, 8, 7},
       "ERS: [A-2]",
       "A-2",
       "Pagina settings ERS",
       "",
       "Pagina codici errori",
       ""},
      {45,
       {1, 2, 3, 4, 5, 6, 9, 10, 0, 1, 2},
       {10, 9, 6, 5},
       "ERS: [---]",
       "---",
       "Pagina settings ERS",
       "",
       "Pagina codici errori",
       ""},
      {63,
       {1, 2, 3, 4, 5, 6, 7, 9, 10, 0, 1},
       {10, 9, 7, 6},
       "Blip",
       "OFF",
       "",
       "",
       "Pagina codici errori",
       ""},
      {73,
       {1, 2, 3, 4, 5, 6, 7, 9, 10, 0, 1},
       {10, 9, 7, 6},
       "Blip",
       "OFF",
       "",
       "",
       "Pagina codici errori",
       ""},
      {72,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0},
       {10, 9, 8, 7},
       "Blip",
       "OFF",
       "Engine brake",
       "1",
       "Abs",
       "BC1"},
      {81,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0},
       {10, 9, 8, 7},
       "Blip",
       "OFF",
       "Engine brake",
       "1",
       "Abs",
       "BC1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modello);
    apriPer(c.modello);
    EXPECT_EQ(titolo(), "YRC Settings ");
    EXPECT_EQ(caption(kErs), c.caption7);
    EXPECT_EQ(value(kErs), c.value7);
    EXPECT_EQ(caption(kPagina1), c.caption8);
    EXPECT_EQ(value(kPagina1), c.value8);
    EXPECT_EQ(caption(kPagina2), c.caption9);
    EXPECT_EQ(value(kPagina2), c.value9);
    EXPECT_EQ(cursori("ddddddddddd"), c.giu);
    // Eleven steps do not end on row 0 for every model, 45 stops at row 2, so the cursor is taken
    // back before counting upwards.
    vaiA(kModo);
    EXPECT_EQ(cursori("uuuu"), c.su);
    vaiA(kModo);
    press("U");
    EXPECT_EQ(current(), PageId::kMenuIngressi2Page);
  }
  screenshot("page34_R1Page");
}

// Only the 2015 models link to their pages; the 2020 models edit there.
TEST_F(R1PageTest, TheLinksOfEachModel) {
  const struct {
    unsigned modello;
    int riga;
    int pagina;  // opened by DN long, or the R1 page when it edits
  } cases[] = {
      {44, kPagina1, PageId::kSospR1},     {44, kPagina2, PageId::kDiagnosiR1},
      {45, kPagina2, PageId::kDiagnosiR1}, {63, kPagina2, PageId::kDiagnosiR1},
      {72, kPagina1, PageId::kR1Page},     {81, kPagina2, PageId::kR1Page},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.modello << " row " << c.riga);
    apriPer(c.modello);
    vaiA(c.riga);
    press("D");
    EXPECT_EQ(current(), c.pagina);
    if (current() == PageId::kR1Page) {
      EXPECT_TRUE(isEditing(c.riga));
      // The first UP long ends the edit, the second leaves the page for the next case.
      press("UU");
    }
  }
}

TEST_F(R1PageTest, TheDefaultsOfModesAAndD) {
  apriPer(44);
  EXPECT_EQ(valori(), (std::vector<QString>{"A", "1", "2", "1", "2", "OFF", "OFF", "A-2"}));
  EXPECT_EQ(caption(kPotenza), "Power: [1]");
  // Three steps from A to D, still editing, and each row already shows the new mode's values.
  press("Duuu");
  EXPECT_EQ(valori(), (std::vector<QString>{"D", "4", "6", "2", "2", "1", "2", "A-3"}));
  // The bracketed number is not always the value label's: for TCS and LIF it is one higher, 7
  // beside 6 and 3 beside 2, while power and ERS repeat the label.
  EXPECT_EQ(caption(kTcs), "Traction Control System (TCS): [7]");
  EXPECT_EQ(caption(kLif), "Lift Control System          (LIF):  [3]");
  EXPECT_EQ(caption(kErs), "ERS: [A-3]");
  press("u");
  EXPECT_EQ(value(kModo), "D") << "no mode past D";
}

TEST_F(R1PageTest, LeavingStoresTheFourModeWordsAndPushesEverySettingButNotTheActiveMode) {
  impostaTipoMotoSenzaSeguito(44);
  // Modes count from 0 for A, so 1 is B.
  conversionSettings.setR1Mappa(1);
  apri(PageId::kR1Page);
  EXPECT_EQ(value(kModo), "B") << "the motorcycle's mode is shown first";
  // One step down shows A, so that the edits below go to a mode other than the motorcycle's.
  press("Dd");
  press("U");
  modifica(kPotenza, "uuu");
  // Nine steps from 2 stop at 9, the highest level; the slide and ERS edits below overshoot in the
  // same way.
  modifica(kTcs, "uuuuuuuuu");
  modifica(kScs, "uuuu");
  modifica(kQss, "uu");
  modifica(kLif, "uuu");
  modifica(kErs, "uuuuuu");
  EXPECT_EQ(valori(), (std::vector<QString>{"A", "4", "9", "3", "2", "2", "3", "M-3"}));
  pushes();
  vaiA(kModo);
  press("U");
  EXPECT_EQ(current(), PageId::kMenuIngressi2Page);
  // One word per mode, with power stored one below the level shown: 3 + 4 x 9 (TCS) + 64 x 3 (SCS)
  // + 256 x 2 (LCS) + 1024 x 2 (QSS) + 4096 x 3 (LIF) + 16384 x 5 (ERS M-3) = 96999.
  EXPECT_EQ(saved("conversionSettings.cfg", "I,R1_MAPPA_A"), "96999");
  EXPECT_EQ(saved("conversionSettings.cfg", "I,R1_MAPPA"), "1") << "only the ECU changes the mode in use";
  const std::vector<int> inviati = pushedCommands();
  EXPECT_NE(std::find(inviati.begin(), inviati.end(), 0x83), inviati.end());
  EXPECT_NE(std::find(inviati.begin(), inviati.end(), 0x8E), inviati.end()) << "every setting";
  // The next show selects the motorcycle's mode again.
  apri(PageId::kR1Page);
  EXPECT_EQ(value(kModo), "B");
}

TEST_F(R1PageTest, TractionOffShowsSlideOffAndComesBackAtLevelOne) {
  impostaTipoMotoSenzaSeguito(44);
  // The second argument is the mode, 0 for A. Slide control sits from bit 6 up, traction control
  // in the four bits below it.
  conversionSettings.setR1MappaN(0u | 2u << 6, 0);  // TCS 0, SCS 2
  apri(PageId::kR1Page);
  EXPECT_EQ(value(kTcs), "OFF");
  EXPECT_EQ(value(kScs), "OFF") << "slide control needs traction control";
  modifica(kTcs, "u");
  EXPECT_EQ(value(kTcs), "1");
  // The stored slide level was only hidden while traction was off, and returns unchanged.
  EXPECT_EQ(value(kScs), "2");
  modifica(kTcs, "ddd");
  EXPECT_EQ(value(kTcs), "1") << "never back to off";
}

TEST_F(R1PageTest, AStoredModePastDShowsModeD) {
  impostaTipoMotoSenzaSeguito(44);
  // D is 3, so anything above it falls back to D, with D's own values such as power 4.
  conversionSettings.setR1Mappa(7);
  apri(PageId::kR1Page);
  EXPECT_EQ(value(kModo), "D");
  EXPECT_EQ(value(kPotenza), "4");
}

TEST_F(R1PageTest, The2020ModelsEditEngineBrakeAbsAndBlip) {
  apriPer(72);
  modifica(kErs, "u");
  modifica(kPagina1, "uuu");
  // On this row DN goes from BC1 to BC2, and on the next one DN switches YEC on.
  modifica(kPagina2, "d");
  modifica(kYec, "d");
  EXPECT_EQ(value(kErs), "ON");
  EXPECT_EQ(value(kPagina1), "3");
  EXPECT_EQ(value(kPagina2), "BC2");
  EXPECT_EQ(value(kYec), "ON");
  // Enters the edit again without a change, to show that ending it does not leave the page or
  // store the rows edited before.
  press("D");
  EXPECT_TRUE(isEditing(kYec));
  press("U");
  EXPECT_EQ(current(), PageId::kR1Page) << "the first UP long only ends the edit";
  EXPECT_EQ(conversionSettings.getYec(), 0u) << "nothing stored";
  press("U");
  EXPECT_EQ(current(), PageId::kMenuIngressi2Page);
  EXPECT_EQ(saved("conversionSettings.cfg", "I,R1_BLIP_A"), "1");
  // Engine brake is stored from 0 and shown from 1, so level 3 is 2 in the file.
  EXPECT_EQ(saved("conversionSettings.cfg", "I,R1_EBM_A"), "2");
  EXPECT_EQ(saved("conversionSettings.cfg", "I,R1_ABS_A"), "1");
  EXPECT_EQ(saved("conversionSettings.cfg", "I,YEC"), "1");
}

}  // namespace
