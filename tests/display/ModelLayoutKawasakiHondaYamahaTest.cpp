// The model step of the race screen's layout for the Kawasaki, Honda,
// Suzuki, Yamaha, championship and other ECU codes and the GMT94 team:
// where each box's labels stand in layouts A, B and C, which are shown, the
// team layouts' fixed places and backgrounds.
#include <gtest/gtest.h>

#include <QLCDNumber>
#include <vector>

#include "display/ModelLayout.h"
#include "display/ecu/EcuBoxes.h"
#include "display/ecu/StatoEcu.h"
#include "tests/display/ModelLayoutFixture.h"
#include "vehicle/ConversionSettings.h"

namespace {

// Adds to the model layout checks what a label's position alone can't tell: the picture behind the
// whole screen, the rectangle of a number display and a label's right edge. The tests share one
// pattern: set a code and a style with modello(), then read the same screen back, so switching
// from one model to the next is tested along with each layout.
class ModelLayoutKawasakiHondaYamahaTest : public ModelLayoutTest {
 protected:
  // The background is read back from the texture of the palette's background brush, the picture
  // the widget is filled with. It is converted to ARGB32 as resource() does, because QImage's
  // comparison also takes the pixel format into account and equal pictures stored differently
  // would not match.
  QImage sfondo() const {
    return race->palette()
        .brush(race->backgroundRole())
        .texture()
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
  }
  // The geometry is in the parent's coordinates. It is compared with a rectangle passed through
  // sulloSchermo(), since an area that would run past the screen is expected cut at its edge.
  QRect area(const char* name) const { return child<QLCDNumber>(name)->geometry(); }
  // An area keeps only its part on the screen.
  static QRect sulloSchermo(const QRect& r) { return r & QRect(0, 0, 800, 480); }
  // One past the last pixel column, not QRect::right(), which is one less. Checking this edge
  // instead of x() makes the expectation independent of the label's width.
  int bordoDestro(const char* name) const { return label(name)->x() + label(name)->width(); }
};

// Runs each box through verificaBox(), one screen taking all the codes in turn. A label left over
// from the box before would therefore show up as a wrong place or a wrong visibility. Codes 90 and
// 101 stand in two boxes: they must satisfy the rows they share with 84 as well as their own.
TEST_F(ModelLayoutKawasakiHondaYamahaTest, EveryModelPlacesItsBoxInEachLayout) {
  // The three places of a row follow kStili, so code 14 in style 5 expects labelModello5 at (260,
  // 415). The last flag holds for all three layouts. A hidden label still has its place checked,
  // ready for when it is shown. A label can also count as shown while standing off the screen, as
  // labelModello2 of code 77 does at x 805 on a screen 800 wide.
  verificaBox({
      {"ZX10R 2011 and ZX6R",
       {14, 22, 69},
       {{"labelModello5", {{680, 158}, {260, 415}, {350, 415}}, true},
        {"labelEcu02", {{687, 165}, {267, 422}, {356, 422}}, true},
        {"labelEcu01", {{687, 189}, {267, 446}, {356, 446}}, true}}},
      {"ZX10R 2016",
       {47},
       {{"labelModello5", {{688, 158}, {268, 415}, {358, 415}}, true},
        {"labelEcu13", {{0, 388}, {500, 290}, {30, 452}}, true},
        {"labelEcu15", {{0, 434}, {500, 336}, {535, 452}}, true},
        {"labelEcu10", {{2, 392}, {502, 294}, {32, 456}}, true},
        {"labelEcu12", {{6, 438}, {506, 340}, {541, 456}}, true},
        {"labelEcu09", {{647, 154}, {227, 411}, {317, 412}}, true},
        {"labelEcu21", {{696, 202}, {276, 459}, {366, 460}}, true},
        {"labelEcu24", {{754, 164}, {334, 421}, {424, 422}}, false},
        {"labelEcu22", {{697, 164}, {277, 421}, {367, 422}}, true},
        {"labelEcu26", {{754, 188}, {334, 445}, {424, 446}}, true}}},
      {"ZX10R 2021",
       {94, 95},
       {{"labelModello7", {{633, 157}, {225, 420}, {330, 412}}, true},
        {"labelEcu14", {{0, 411}, {500, 313}, {180, 452}}, true},
        {"labelEcu11", {{6, 415}, {506, 317}, {186, 456}}, true},
        {"labelEcu02", {{705, 162}, {291, 425}, {395, 418}}, true},
        {"labelEcu17", {{705, 186}, {291, 449}, {395, 442}}, true},
        {"labelEcu09", {{645, 164}, {231, 427}, {335, 420}}, true}}},
      {"CBR 2017 SP",
       {66},
       {{"labelModello1", {{-5, 365}, {480, 275}, {0, 436}}, true},
        {"labelEcu42", {{634, 158}, {221, 423}, {325, 413}}, true},
        {"labelEcu17", {{715, 198}, {301, 461}, {405, 454}}, true},
        {"labelEcu08", {{640, 161}, {226, 424}, {330, 417}}, true},
        {"labelEcu34", {{60, 430}, {550, 342}, {600, 449}}, true},
        {"labelEcu36", {{60, 456}, {550, 368}, {735, 447}}, true},
        {"labelEcu45", {{719, 161}, {305, 424}, {409, 417}}, false},
        {"labelCircuito", {{115, 455}, {15, 455}, {330, 385}}, true}}},
      {"CBR 2020",
       {84, 90, 101},
       {{"labelEcu17", {{695, 198}, {281, 461}, {385, 454}}, true},
        {"labelEcu18", {{759, 162}, {345, 425}, {449, 418}}, true},
        {"labelEcu19", {{743, 167}, {329, 430}, {433, 423}}, true},
        {"labelEcu20", {{741, 189}, {327, 452}, {431, 445}}, true},
        {"labelEcu08", {{650, 159}, {236, 422}, {340, 415}}, true},
        {"labelEcu35", {{60, 370}, {550, 282}, {80, 449}}, true},
        {"labelEcu34", {{60, 428}, {550, 340}, {600, 447}}, true},
        {"labelEcu43", {{693, 161}, {279, 424}, {383, 417}}, false}}},
      {"CBR 2020 HRC",
       {90, 101},
       {{"labelLuceVerde", {{576, 159}, {386, 421}, {739, 5}}, false},
        {"labelInfoARosso", {{577, 162}, {387, 424}, {740, 8}}, false},
        {"labelInfoBGrigio", {{577, 189}, {387, 451}, {740, 35}}, false},
        {"labelEcu47", {{693, 161}, {279, 424}, {383, 417}}, false}}},
      {"Bike 2019",
       {91},
       {{"labelModello7", {{634, 158}, {221, 423}, {328, 415}}, true},
        {"labelEcu17", {{700, 197}, {286, 460}, {390, 453}}, true},
        {"labelEcu18", {{780, 197}, {366, 460}, {470, 453}}, true},
        {"labelEcu33", {{640, 157}, {226, 420}, {330, 413}}, true},
        {"labelEcu34", {{720, 157}, {306, 420}, {410, 413}}, true},
        {"labelLuceGrigia", {{577, 159}, {387, 421}, {740, 5}}, false}}},
      {"GSX-R",
       {57},
       {{"labelModello7", {{653, 157}, {220, 420}, {350, 415}}, true},
        {"labelEcu03", {{665, 159}, {251, 422}, {355, 415}}, true},
        {"labelEcu06", {{750, 182}, {336, 445}, {440, 438}}, true}}},
      {"R1",
       {44, 45, 63},
       {{"labelModello7", {{634, 158}, {221, 423}, {328, 415}}, true},
        {"labelEcu16", {{0, 367}, {-200, 367}, {0, 438}}, true},
        {"labelEcu43", {{719, 161}, {305, 424}, {409, 417}}, true},
        {"labelEcu50", {{759, 161}, {345, 424}, {449, 417}}, true},
        {"labelEcu02", {{10, 370}, {500, 290}, {30, 452}}, true},
        {"labelEcu56", {{10, 430}, {500, 330}, {170, 452}}, true},
        {"labelEcu21", {{597, 206}, {500, 397}, {285, 457}}, false},
        {"labelEcu58", {{597, 161}, {500, 352}, {285, 412}}, false},
        {"labelCircuito", {{15, 455}, {15, 455}, {330, 385}}, true}}},
      {"R1 2020",
       {72},
       {{"labelEcu60", {{0, 363}, {-200, 363}, {0, 438}}, true},
        {"labelEcu44", {{720, 161}, {306, 424}, {410, 417}}, false},
        {"labelEcu48", {{720, 187}, {306, 450}, {410, 443}}, true},
        {"labelEcu57", {{10, 459}, {500, 349}, {685, 452}}, true},
        {"labelCircuito", {{115, 455}, {15, 455}, {330, 385}}, true}}},
      {"R6 2017",
       {55},
       {{"labelModello6", {{634, 158}, {221, 423}, {322, 410}}, true},
        {"labelEcu04", {{682, 156}, {268, 419}, {372, 412}}, true}}},
      {"R6 Mectronik",
       {78},
       {{"labelEcu03", {{645, 156}, {231, 419}, {335, 412}}, true},
        {"labelEcu04", {{760, 156}, {346, 419}, {450, 412}}, true},
        {"labelModello4", {{735, 201}, {321, 464}, {425, 457}}, true}}},
      {"R7", {96}, {{"labelEcu43", {{709, 161}, {295, 424}, {399, 417}}, false}}},
      {"R1 Mectronik",
       {77},
       {{"labelTc20", {{8, 380}, {488, 300}, {35, 453}}, true},
        {"labelWc20", {{8, 430}, {488, 330}, {170, 453}}, true},
        {"labelModello2", {{0, 365}, {805, 365}, {0, 437}}, true}}},
      {"Mectronik 2023",
       {71, 99},
       {{"labelModello1", {{653, 157}, {250, 415}, {350, 415}}, true},
        {"labelEcu08", {{657, 177}, {254, 435}, {354, 435}}, true},
        {"labelEcu09", {{701, 167}, {298, 425}, {398, 425}}, true}}},
      {"Motec",
       {37, 46},
       {{"labelEcu09", {{730, 155}, {335, 412}, {430, 410}}, true},
        {"labelEcu08", {{680, 190}, {285, 447}, {380, 445}}, true},
        {"labelDda", {{660, 165}, {265, 422}, {360, 420}}, true}}},
      {"MK7", {49}, {{"labelEcu09", {{668, 175}, {265, 433}, {365, 433}}, true}}},
      {"engine",
       {60, 70},
       {{"labelMotore", {{661, 167}, {258, 425}, {358, 425}}, false},
        {"labelMotoreTesto", {{723, 169}, {320, 427}, {420, 427}}, false}}},
  });
}

// Covers what the table of three layouts can't express: styles outside kStili, and pairs of codes
// or styles that differ by a few pixels. For example, code 94 has labelModello7 at y 422 in style
// 6 and 420 in style 5, and labelTc20 of code 77 moves from x 488 in style 5 to 458 in style 6.
TEST_F(ModelLayoutKawasakiHondaYamahaTest, PlacesThatDependOnTheStyleOrTheCode) {
  // Each place is given by two numbers, so piazzato keeps its default of true and the position is
  // checked. The visibility is left out of every row, so these cases say nothing about whether a
  // label shows.
  verificaPosti({
      {"ZX10R 2021 in Tech: its box 2 pixels lower", 94, 6, "labelModello7", {225, 422}},
      {"ZX10R 2021 in Classic", 94, 5, "labelModello7", {225, 420}},
      {"GSX-R in Tech", 57, 6, "labelModello7", {250, 415}},
      {"R1 Mectronik in Tech: the values further left", 77, 6, "labelTc20", {458, 300}},
      {"R1 Mectronik in Tech", 77, 6, "labelWc20", {458, 330}},
      {"R1 Mectronik in Classic: its picture outside the screen", 77, 5, "labelModello2", {805, 365}},
      {"CBR 2017 SP: its shifter further right", 66, 0, "labelEcu44", {719, 161}},
      {"CBR 2017 SP: 48-pixel mode", 66, 0, "labelEcu08", {640, 161}},
      {"R1 2020: its shifter one pixel right", 72, 7, "labelEcu45", {410, 417}},
      {"CBR 2020: the orange lamp", 84, 5, "labelLuceArancio", {387, 421}},
      {"CBR HRC: the orange lamp one pixel left", 101, 5, "labelLuceArancio", {386, 421}},
      {"EWC: the lamps together", 68, 0, "labelSpiaOlio", {320, 145}},
      {"EWC: the map letter", 68, 0, "labelEcu04", {672, 148}},
  });
  // Sets the model again so that the checks below don't rest on which row ended the table. This
  // label is held by its right edge, 20 pixels in from the 800-pixel screen's side, and not by its
  // x.
  modello(68, 0);
  EXPECT_EQ(bordoDestro("labelUnitaCentrale"), 780);
  EXPECT_EQ(label("labelUnitaCentrale")->y(), 114);
}

// The team layout is reached in two ways, by the code (73, 81) or by the team setting with an
// unrelated code (8). All of them must give the same places whatever the style, here 3 and 0. Only
// the bar's picture and labelEcu57 differ between the cases.
TEST_F(ModelLayoutKawasakiHondaYamahaTest, TheTeamLayoutsIgnoreTheStylesGeometry) {
  const struct {
    const char* what;
    unsigned codice;
    bool gmt94;
    int stile;
    const char* barra;
  } cases[] = {
      {"GMT94 2018-19 in Bianco", 73, false, 3, "barraGMT.png"},
      {"any model with the team setting", 8, true, 0, "barraGMT.png"},
      {"GMT94 2020", 81, false, 0, "barraGMT20.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The setting has to be in place before modello(), which applies the style: nothing later in
    // the loop lays the screen out again.
    conversionSettings.setGmt94(c.gmt94);
    modello(c.codice, c.stile);
    EXPECT_EQ(picture(label("labelModello7")), resource("mapBig.png"));
    EXPECT_EQ(label("labelModello7")->pos(), QPoint(580, 145));
    EXPECT_EQ(picture(label("labelEcu16")), resource(c.barra));
    EXPECT_EQ(label("labelEcu08")->pos(), QPoint(581, 143));
    EXPECT_EQ(label("labelEcu08")->font().pixelSize(), 57);
    EXPECT_EQ(label("labelCircuito")->pos(), QPoint(5, 395));
    EXPECT_EQ(bordoDestro("labelUnitaCentrale"), 780);
    EXPECT_EQ(label("labelUnitaCentrale")->y(), 113);
    EXPECT_EQ(area("lcdArea3"), sulloSchermo(QRect(80, 340, 400, 60)));
    // The nominal area ends at 475 + 400 = 875, beyond the screen, so the expected rectangle is
    // cut to a width of 325. The one above ends at 480 and stays whole.
    EXPECT_EQ(area("lcdArea4"), sulloSchermo(QRect(475, 340, 400, 60)));
    EXPECT_FALSE(shown("labelSettore"));
    // The same black background is expected in every case, including the one in style 3.
    EXPECT_EQ(sfondo(), resource("sfondoContagiriNero.png"));
    // The Yamaha box with the team's mode names, the values on the bar.
    EXPECT_EQ(label("labelEcu08")->text(), "DRY1");
    EXPECT_TRUE(shown("labelEcu02"));
    // Compares two flags, so it checks both directions: shown for code 81 and hidden for the other
    // two cases.
    EXPECT_EQ(shown("labelEcu57"), c.codice == 81);
    // The bar behind its values.
    EXPECT_LT(stackIndex("labelEcu16"), stackIndex("labelEcu01"));
  }
  // From here on the code alone must choose the layout. With the setting on, even code 8 gets the
  // team layout, so code 15 at the end could not show the common places.
  conversionSettings.setGmt94(false);
  modello(73, 0);
  // The bar's values are placed by code: 73 and 81 share the rest of the layout but not the
  // position of labelEcu02.
  EXPECT_EQ(label("labelEcu02")->pos(), QPoint(50, 422));
  modello(81, 0);
  EXPECT_EQ(label("labelEcu02")->pos(), QPoint(10, 430));
  EXPECT_EQ(label("labelEcu57")->pos(), QPoint(630, 430));
  // Another model brings the common places back.
  modello(15, 0);
  // The common area is lower and taller than the team's, and fits whole: it ends at x 450 and y
  // 455. Together with labelSettore showing again, this proves that a later layout undoes what the
  // team layout moved and hid.
  EXPECT_EQ(area("lcdArea3"), sulloSchermo(QRect(50, 375, 400, 80)));
  EXPECT_TRUE(shown("labelSettore"));
}

// Follows one screen through its states, so the order of the steps matters: each background is
// checked both when its cause appears and when it goes away.
TEST_F(ModelLayoutKawasakiHondaYamahaTest, TheTeamsBackgroundByTheAlarmAndTheEwcsByTheFuelLamp) {
  modello(73, 0);
  // Bit 0x08 of the third argument raises the alarm, and 0 clears it. The background is checked
  // after an explicit aggiornaSfondo().
  race->setParametriYamaha(0, 0, 0x08);
  race->aggiornaSfondo();
  EXPECT_EQ(sfondo(), resource("R_sfondoContagiri.png")) << "the ECU's alarm";
  race->setParametriYamaha(0, 0, 0);
  race->aggiornaSfondo();
  EXPECT_EQ(sfondo(), resource("sfondoContagiriNero.png"));
  // The 2020 forgets the alarm and stays black.
  race->setParametriYamaha(0, 0, 0x08);
  // The alarm has been raised again without a call to aggiornaSfondo(), so it is the change of
  // model itself that must clear the flag and leave the black picture.
  modello(81, 0);
  EXPECT_FALSE(race->boxEcu().stato().allarmeEcu);
  EXPECT_EQ(sfondo(), resource("sfondoContagiriNero.png"));

  modello(68, 0);
  EXPECT_EQ(sfondo(), resource("sfondoContagiriCarbonio.png"));
  // No aggiornaSfondo() here, unlike with the alarm: setting the lamp must change the background
  // by itself, and switching it off must bring the first picture back.
  race->setSpiaBenzina(true);
  EXPECT_EQ(sfondo(), resource("sfondoContagiriCarbonioGiallo.png"));
  race->setSpiaBenzina(false);
  EXPECT_EQ(sfondo(), resource("sfondoContagiriCarbonio.png"));
}

// Code 79 shares places with the team layout of code 73, such as labelEcu02 at (50, 422), but
// labelEcu55 and labelUnitaCentrale follow the style. Style 7 is checked only where it exists;
// style 5 comes second, so both labels must also move back from their style 7 places.
TEST_F(ModelLayoutKawasakiHondaYamahaTest, Code79KeepsItsStyleAndMovesTwoLabelsWithIt) {
  if (!lacks(7)) {
    modello(79, 7);
    EXPECT_EQ(label("labelEcu55")->pos(), QPoint(450, 445));
    EXPECT_EQ(bordoDestro("labelUnitaCentrale"), 423);
    EXPECT_EQ(label("labelUnitaCentrale")->y(), 246);
    EXPECT_EQ(label("labelModello7")->pos(), QPoint(580, 145));
    EXPECT_EQ(label("labelEcu02")->pos(), QPoint(50, 422));
    EXPECT_EQ(area("lcdArea3"), sulloSchermo(QRect(80, 340, 400, 60)));
  }
  modello(79, 5);
  EXPECT_EQ(label("labelEcu55")->pos(), QPoint(346, 452));
  EXPECT_EQ(bordoDestro("labelUnitaCentrale"), 785);
  EXPECT_EQ(label("labelUnitaCentrale")->y(), 322);
  EXPECT_EQ(sfondo(), resource("sfondoContagiriNero.png"));
}

TEST_F(ModelLayoutKawasakiHondaYamahaTest, TheChampionshipLayout) {
  modello(89, 0);
  EXPECT_EQ(picture(label("labelEcu16")), resource("barraCiv.png"));
  EXPECT_EQ(picture(label("labelEcu43")), resource("qsBig.png"));
  EXPECT_EQ(picture(label("labelEcu51")), resource("rain_civ.png"));
  // Style 0 is set, yet the Carbon picture is expected: this layout fixes its own look.
  EXPECT_EQ(picture(label("labelModello7")), resource("mapBlack.png")) << "always Carbon";
  // The five values share one row at y 430, but their steps are uneven (160, 170, 150 and 170
  // pixels), so each x is listed and not computed.
  for (const auto& [nome, x] : std::vector<std::pair<const char*, int>>{{"labelEcu02", 10},
                                                                        {"labelEcu01", 170},
                                                                        {"labelEcu56", 340},
                                                                        {"labelEcu57", 490},
                                                                        {"labelEcu33", 660}}) {
    SCOPED_TRACE(nome);
    EXPECT_EQ(label(nome)->pos(), QPoint(x, 430));
    EXPECT_TRUE(shown(nome));
  }
  EXPECT_EQ(label("labelCircuito")->pos(), QPoint(5, 397));
  EXPECT_EQ(label("labelLuceVerde")->pos(), QPoint(577, 159));
  EXPECT_FALSE(shown("labelSettore"));
  EXPECT_EQ(area("lcdArea4"), sulloSchermo(QRect(475, 340, 400, 60)));
  EXPECT_EQ(sfondo(), resource("sfondoContagiriCarbonio.png"));
}

// The same labels are reused from model to model: labelEcu17 reads "S-KTRC" for code 47, "MODE"
// for 66 and "TC" for 91. Each layout must therefore set its own captions, pictures and fonts, or
// those of the model before would stay.
TEST_F(ModelLayoutKawasakiHondaYamahaTest, CaptionsPicturesAndFontsComeWithTheLayout) {
  modello(47, 0);
  EXPECT_EQ(label("labelEcu21")->text(), "KEBC");
  EXPECT_EQ(label("labelEcu17")->text(), "S-KTRC");
  // Font sizes are read in pixels. Qt returns -1 here for a font whose size was set in points, so
  // the layout has to set it in pixels.
  EXPECT_EQ(label("labelEcu21")->font().pixelSize(), 10);
  EXPECT_EQ(picture(label("labelEcu27")), resource("R-kawa-F.png"));
  // The row bars behind their captions.
  EXPECT_LT(stackIndex("labelEcu13"), stackIndex("labelEcu10"));
  // Style 4 is outside the three layouts of the tables. Here the picture must lie below
  // labelEcu04, or it would cover the letter.
  modello(68, 4);
  EXPECT_EQ(picture(label("labelModello5")), resource("mappaEWC.png"));
  EXPECT_LT(stackIndex("labelModello5"), stackIndex("labelEcu04"));
  modello(94, 0);
  EXPECT_EQ(label("labelEcu09")->font().pixelSize(), 40);
  EXPECT_EQ(label("labelEcu09")->palette().color(QPalette::WindowText), QColor(Qt::white));
  modello(66, 0);
  EXPECT_EQ(picture(label("labelModello1")), resource("honda4.png")) << "the first column picture";
  EXPECT_EQ(label("labelEcu17")->text(), "MODE");
  EXPECT_EQ(label("labelEcu35")->font().pixelSize(), 18);
  if (!lacks(7)) {
    // The column changes more than places: between styles 0 and 7 the picture goes from honda4 to
    // honda7 and the font of labelEcu35 from 18 to 20 pixels.
    modello(84, 7);
    EXPECT_EQ(picture(label("labelModello1")), resource("honda7.png")) << "the third, in Tech2";
    EXPECT_EQ(label("labelEcu19")->text(), "______");
    EXPECT_EQ(label("labelEcu35")->font().pixelSize(), 20);
  }
  modello(90, 0);
  EXPECT_EQ(picture(label("labelEcu46")), resource("slickCbr.png"));
  // The lamps raised over their neighbours.
  EXPECT_GT(stackIndex("labelLuceArancio"), stackIndex("labelEcu42"));
  modello(91, 0);
  EXPECT_EQ(label("labelEcu17")->text(), "TC");
  EXPECT_EQ(label("labelEcu18")->text(), "W");
  modello(72, 0);
  EXPECT_EQ(picture(label("labelEcu50")), resource("lif.png"));
  EXPECT_EQ(picture(label("labelEcu52")), resource("lcsB.png"));
  EXPECT_EQ(label("labelEcu21")->text(), "YEC");
  modello(78, 0);
  EXPECT_EQ(label("labelModello3")->text(), "TC");
  EXPECT_EQ(label("labelModello4")->text(), "WM");
  modello(96, 0);
  EXPECT_EQ(picture(label("labelEcu43")), resource("qsR7.png"));
  modello(37, 0);
  EXPECT_EQ(label("labelDda")->text(), "MAP");
  modello(71, 0);
  EXPECT_EQ(label("labelEcu08")->text(), "EB");
}

// Both lookups, for the places and for the box's contents, must return null for these codes. A
// code known to only one of them would get half a layout.
TEST_F(ModelLayoutKawasakiHondaYamahaTest, CodesWithoutALayoutShowTheCommonOne) {
  for (unsigned codice : {21u, 23u, 28u, 42u, 48u, 59u, 62u, 65u, 67u, 74u, 80u, 83u, 86u, 103u, 13u, 109u}) {
    SCOPED_TRACE(codice);
    EXPECT_EQ(ModelLayout::perModello(codice), nullptr);
    EXPECT_EQ(race->boxEcu().perModello(codice), nullptr);
  }
  // A model with a full box comes first, so that its labels are showing when code 42 is set.
  // Without this step the labels might be hidden from the start and the check below would prove
  // nothing.
  modello(72, 0);
  modello(42, 0);
  // Goes through all the labels of the screen by the prefix of their names, so a label added later
  // with such a name is covered without touching this test.
  for (const QLabel* l : race->findChildren<QLabel*>()) {
    if (l->objectName().startsWith("labelEcu") || l->objectName().startsWith("labelModello")) {
      // isHidden() reads the label's own state, while isVisible() would also be false whenever the
      // screen itself isn't on view.
      EXPECT_TRUE(l->isHidden()) << l->objectName().toStdString();
    }
  }
  // Code 72 had moved this label to (115, 455) in style 0, so its return to x 15 shows that the
  // common place is set again, not just left alone.
  EXPECT_EQ(label("labelCircuito")->pos(), QPoint(15, 455));
}

}  // namespace
