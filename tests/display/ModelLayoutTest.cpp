// The model step of the race screen's layout for the Ducati, BMW, MV Agusta
// and Aprilia codes: where each box's labels stand in layouts A, B and C,
// which are shown, and the common layout for codes without a box.
#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QRect>
#include <functional>
#include <map>
#include <vector>

#include "core/VisualSettings.h"
#include "display/ModelLayout.h"
#include "tests/display/ModelLayoutFixture.h"
#include "tests/support/QtPrinters.h"
#include "vehicle/ConversionSettings.h"

namespace {

// A table row holds a name, the model codes that share the box, and its labels. Each label has one
// point for layout A, one for B and one for C, then whether the layout itself shows it; false
// means placed but left hidden until the box's values call for it. Style 0 gives the first point
// and style 7 the third, so the 1198's labelDqs goes from (660, 185) to (357, 443).
TEST_F(ModelLayoutTest, EveryModelPlacesItsBoxInEachLayout) {
  const std::vector<unsigned> bmw = {15, 16, 19, 20, 43, 108};
  // Kept apart from the other BMW codes because labelEcu09 stands 12 pixels further right here, at
  // 671 instead of 659 in layout A, and because this row checks labelEcu08 in place of the mode
  // and level labels.
  const std::vector<unsigned> bmw2019 = {76, 106, 107};
  const std::vector<unsigned> panigale = {38, 39};
  // The R is not a variant of the two codes above: its column picture sits 4 pixels higher, at y
  // 363 instead of 367, and labelCircuito moves to x 115 in layout A, where the plain Panigale
  // leaves it at 15.
  const std::vector<unsigned> panigaleR = {51, 52, 82};
  const std::vector<unsigned> v4 = {61, 85, 87, 88, 92, 93, 97, 98, 104, 105};
  const std::vector<unsigned> mv = {29, 58};
  const std::vector<unsigned> rsv4 = {40, 56, 64, 75};
  const std::vector<unsigned> aprilia2021 = {100, 102};
  // The BMW box moves as one piece: labelModo1 is 14 right of and 44 below labelModello1 in all
  // three layouts. The Panigale box does not, since labelEcu08 is 66 right of labelModello7 in
  // layout A but 74 in B. A new position therefore can't be worked out from another layout by one
  // shift. An x of -200 puts the column picture's left edge outside the screen in layout B,
  // although the label still counts as shown.
  verificaBox({
      {"BMW",
       bmw,
       {{"labelModello1", {{653, 157}, {250, 415}, {350, 415}}, true},
        {"labelEcu09", {{659, 175}, {256, 433}, {356, 433}}, true},
        {"labelModo1", {{667, 201}, {264, 459}, {364, 459}}, false},
        {"labelModo4", {{667, 165}, {264, 423}, {364, 423}}, false},
        {"labelLivello", {{685, 169}, {282, 427}, {382, 427}}, false}}},
      {"BMW 2019",
       bmw2019,
       {{"labelModello1", {{653, 157}, {250, 415}, {350, 415}}, true},
        {"labelEcu09", {{671, 175}, {268, 433}, {368, 433}}, true},
        {"labelEcu08", {{708, 165}, {305, 423}, {405, 423}}, false}}},
      {"Ducati 1198",
       {17},
       {{"labelModello1", {{653, 157}, {250, 415}, {350, 415}}, true},
        {"labelEcu09", {{730, 155}, {327, 413}, {427, 413}}, false},
        {"labelDda", {{660, 160}, {257, 418}, {357, 418}}, true},
        {"labelDqs", {{660, 185}, {257, 443}, {357, 443}}, true}}},
      {"Panigale",
       panigale,
       {{"labelModello7", {{634, 158}, {221, 423}, {328, 415}}, true},
        {"labelEcu16", {{0, 367}, {-200, 367}, {0, 438}}, true},
        {"labelEcu01", {{10, 370}, {500, 290}, {30, 452}}, true},
        {"labelEcu56", {{10, 430}, {500, 330}, {170, 452}}, true},
        {"labelEcu08", {{700, 168}, {295, 428}, {397, 425}}, true},
        {"labelDqs", {{640, 188}, {235, 448}, {337, 445}}, false},
        {"labelCircuito", {{15, 455}, {15, 455}, {330, 385}}, true}}},
      {"Panigale R",
       panigaleR,
       {{"labelEcu60", {{0, 363}, {-200, 363}, {0, 434}}, true},
        {"labelEcu01", {{10, 366}, {500, 286}, {30, 448}}, true},
        {"labelEcu21", {{10, 456}, {500, 346}, {680, 448}}, true},
        {"labelEcu59", {{265, 158}, {417, 205}, {190, 32}}, false},
        {"labelCircuito", {{115, 455}, {15, 455}, {330, 385}}, true}}},
      {"V4 and V2",
       v4,
       {{"labelModello7", {{634, 158}, {221, 423}, {328, 415}}, true},
        {"labelEcu60", {{0, 363}, {-200, 363}, {0, 439}}, true},
        {"labelEcu02", {{10, 377}, {500, 297}, {30, 454}}, true},
        {"labelEcu01", {{10, 415}, {500, 335}, {170, 452}}, true},
        {"labelEcu37", {{645, 163}, {265, 423}, {345, 420}}, false},
        {"labelEcu61", {{755, 186}, {375, 446}, {455, 443}}, false},
        {"labelEcu39", {{340, 455}, {340, 455}, {340, 455}}, false},
        {"labelEcu41", {{230, 385}, {230, 385}, {230, 385}}, false},
        {"labelCircuito", {{115, 455}, {15, 455}, {330, 385}}, true}}},
      {"MV Agusta",
       mv,
       {{"labelModello1", {{653, 157}, {250, 415}, {350, 415}}, true},
        {"labelEcu08", {{663, 155}, {260, 413}, {360, 413}}, true},
        {"labelEcu09", {{730, 155}, {327, 413}, {427, 413}}, true}}},
      {"Aprilia RSV4",
       rsv4,
       {{"labelEcu35", {{565, 165}, {695, 135}, {375, 405}}, false},
        {"labelEcu33", {{10, 369}, {500, 289}, {30, 451}}, true},
        {"labelEcu36", {{10, 429}, {500, 329}, {170, 451}}, true},
        {"labelEcu09", {{655, 163}, {275, 423}, {355, 420}}, true},
        {"labelEcu38", {{600, 163}, {220, 423}, {300, 420}}, false}}},
      {"Aprilia 2021",
       aprilia2021,
       {{"labelModello7", {{634, 158}, {221, 423}, {328, 415}}, true},
        {"labelEcu60", {{0, 363}, {-200, 363}, {0, 438}}, true},
        {"labelEcu57", {{10, 459}, {500, 349}, {685, 452}}, true},
        {"labelEcu19", {{743, 169}, {329, 432}, {433, 425}}, true},
        {"labelEcu58", {{673, 164}, {259, 427}, {363, 420}}, true},
        {"labelLuceArancio", {{578, 159}, {388, 422}, {268, 415}}, false},
        {"labelPitAprilia", {{578, 189}, {388, 452}, {268, 445}}, false},
        {"labelEcu40", {{113, 337}, {113, 337}, {113, 337}}, true}}},
  });
}

// Covers what the table above can't say, because codes sharing a box differ in one label. A row
// gives the code, the style, the label, its place and whether it is shown. Codes 98 and 97 both
// put labelDyn at (645, 163), but only 98 shows it; code 18 shows labelEcu09 where code 17 keeps
// it hidden. kNonPiazzato marks a label that the style leaves without a place of its own, as with
// labelEcu16 for code 64 in style 5.
TEST_F(ModelLayoutTest, TheLabelsAModelShowsOnlyForSomeCodesOrStyles) {
  verificaPosti({
      {"1198 TC: its level where the 1198 has it, shown", 18, 0, "labelEcu09", {730, 155}, true},
      {"1198 TC in layout C", 18, 7, "labelDqs", {357, 443}, true},
      {"V4 S: the suspension mode", 98, 0, "labelDyn", {645, 163}, true},
      {"V4: placed, left to the box", 97, 0, "labelDyn", {645, 163}, false},
      {"RSV4: the value column's picture", 64, 0, "labelEcu16", {0, 363}, true},
      {"RSV4 in Classic: no column picture", 64, 5, "labelEcu16", kNonPiazzato, false},
      {"RSV4 in Tech: no map box picture", 64, 6, "labelModello7", kNonPiazzato, false},
      {"RSV4 in Tech2: the map box", 64, 7, "labelModello7", {334, 415}, true},
      {"RS660: the R left of the quickshifter", 102, 0, "labelAqsR", {556, 159}, false},
      {"RS660 in layout B", 102, 5, "labelAqsR", {443, 422}, false},
  });
}

// The 2021 leaves the RS660's R where the common layout has it, hidden.
TEST_F(ModelLayoutTest, TheRsv42021LeavesTheRs660sRAlone) {
  // Read before a model is chosen, so it is the place the label starts from. Comparing with this
  // value instead of fixed numbers lets the common layout move without breaking the test.
  const QPoint comune = label("labelAqsR")->pos();
  modello(100, 0);
  EXPECT_EQ(label("labelAqsR")->pos(), comune);
  EXPECT_FALSE(shown("labelAqsR"));
}

// Checks what a layout sets besides positions: texts, fonts, colours, pictures and stacking. It
// goes through several models on one screen, so each later check also depends on the model change
// having replaced what the previous box set on the same labels.
TEST_F(ModelLayoutTest, FixedCaptionsFontsAndPicturesComeWithTheLayout) {
  modello(100, 0);
  EXPECT_EQ(label("labelEcu02")->text(), "AA");
  EXPECT_EQ(label("labelEcu57")->text(), "DD");
  EXPECT_EQ(label("labelEcu21")->text(), "ABS 0");
  EXPECT_EQ(label("labelEcu08")->font().pixelSize(), 45);
  EXPECT_EQ(label("labelEcu08")->font().family(), "Bitstream Vera Sans");
  EXPECT_TRUE(label("labelEcu08")->font().bold());
  EXPECT_EQ(label("labelEcu55")->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_EQ(picture(label("labelEcu40")), resource("sfondoCalib.png"));
  // The quickshifter lamp in front of the icons at its place.
  EXPECT_GT(stackIndex("labelLuceArancio"), stackIndex("labelAqsBianco"));
  // The box's pictures behind its values, in every layout.
  EXPECT_LT(stackIndex("labelEcu60"), stackIndex("labelEcu01"));
  // Sibling widgets are painted in the order of the parent's child list, so a higher index is in
  // front. If the map box picture came after labelEcu08, it would cover the value.
  EXPECT_LT(stackIndex("labelModello7"), stackIndex("labelEcu08"));

  modello(61, 0);
  EXPECT_EQ(picture(label("labelEcu60")), resource("rettangoloV4_3.png")) << "the second column picture";
  // Style 7 is checked only where the fixture does not report it as lacking. The same V4 code
  // takes a different column picture there, so the picture depends on the style as well as the
  // model.
  if (!lacks(7)) {
    modello(61, 7);
    EXPECT_EQ(picture(label("labelEcu60")), resource("rettangoliR1.png"));
    EXPECT_EQ(label("labelEcu41")->palette().color(QPalette::WindowText), QColor(Qt::red));
  }
  modello(38, 4);
  EXPECT_EQ(label("labelDda")->text(), "DDA");
  EXPECT_EQ(label("labelDqs")->text(), "DQS");
  EXPECT_EQ(picture(label("labelModello7")), resource("mapBlack.png"));
  modello(40, 0);
  EXPECT_EQ(label("labelEcu35")->text(), "PIT ON");
  EXPECT_EQ(label("labelEcu39")->text(), "... Calibrating ...");
}

TEST_F(ModelLayoutTest, ModelsWithoutALayoutShowTheCommonOne) {
  // For these codes perModello() returns a null pointer, which callers must expect: it means the
  // common layout, not an error. The list mixes low codes, codes between those that have a box,
  // and one far above them, 4000.
  for (unsigned codice : {8u, 21u, 42u, 36u, 109u, 127u, 128u, 4000u}) {
    SCOPED_TRACE(codice);
    EXPECT_EQ(ModelLayout::perModello(codice), nullptr);
    // The Panigale R comes first so that there is a box to clear. Without it the labels could be
    // hidden simply because nothing had shown them, and labelCircuito would not have to come back
    // from (115, 455) to (15, 455).
    modello(51, 0);
    modello(codice, 0);
    for (const QLabel* l : race->findChildren<QLabel*>()) {
      if (l->objectName().startsWith("labelEcu") || l->objectName().startsWith("labelModello")) {
        EXPECT_TRUE(l->isHidden()) << l->objectName().toStdString();
      }
    }
    EXPECT_EQ(label("labelCircuito")->pos(), QPoint(15, 455));
    EXPECT_TRUE(shown("labelSettore"));
  }
  // From a Panigale R to a BMW: only the BMW box.
  modello(51, 0);
  // Goes straight from one box to another, without a common layout between them. The BMW row has
  // no labelCircuito, so its return to (15, 455) shows that the old model's shift is undone even
  // when the new layout does not place that label.
  modello(15, 0);
  EXPECT_TRUE(label("labelEcu01")->isHidden());
  EXPECT_TRUE(label("labelModello7")->isHidden());
  EXPECT_TRUE(shown("labelModello1"));
  EXPECT_EQ(label("labelCircuito")->pos(), QPoint(15, 455));
}

// What a label of the race screen shows and where.
struct Aspetto {
  QString testo;
  QImage figura;
  QColor colore;
  QFont font;
  QRect posto;
  // Taken from isHidden(), the label's own flag, and not from isVisible(), which would be false
  // for all labels while their screen is not on display.
  bool visibile;
  int livello;  // its place in the stack of the screen's children
};

// Takes a snapshot keyed by object name, so two labels with the same name would leave only the
// later one. Only direct children are read, which leaves out labels inside a child window. The
// stack index counts all children of the screen, not just labels, so a digit display that changed
// place also shows up as a difference.
std::map<QString, Aspetto> aspetto(const RaceWidgetQuor& schermo) {
  std::map<QString, Aspetto> tutte;
  for (const QLabel* l : schermo.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    tutte[l->objectName()] = {l->text(),
                              picture(l),
                              l->palette().color(QPalette::WindowText),
                              l->font(),
                              l->geometry(),
                              !l->isHidden(),
                              int(schermo.children().indexOf(const_cast<QLabel*>(l)))};
  }
  return tutte;
}

// A model change starts the new box from its labels as they were made: the
// screen after model A, its box driven, then model B shows B exactly as a
// screen that never showed A.
TEST_F(ModelLayoutTest, AModelChangeLeavesNothingOfThePreviousModelsBox) {
  using Azione = std::function<void(RaceWidgetQuor&)>;
  // da and a are the codes before and after the change, both shown in style stile. primo fills the
  // first box and secondo the second. The values given to primo are there to change texts,
  // pictures or colours that a bare model change might then fail to restore.
  const struct {
    const char* what;
    unsigned da, a;
    int stile;
    Azione primo, secondo;
  } casi[] = {
      {"CBR 2017, torque field edited, to the championship ECU", 66, 89, 0,
       [](RaceWidgetQuor& r) { r.setParametriCbr(0x1f, 0x0b, 2 << 1); },
       [](RaceWidgetQuor& r) { r.setParametriCIV2020(0x26, 0x89, 0); }},
      {"R1 2020 with the launch icon to the R1 GMT94", 72, 73, 0,
       [](RaceWidgetQuor& r) { r.setParametriYamaha(0x10c, 0xc3, 0x21); },
       [](RaceWidgetQuor& r) { r.setParametriYamaha(0x10c, 0xc3, 0x21); }},
      {"Ducati V4 to the Aprilia RSV4 2021", 61, 100, 5,
       [](RaceWidgetQuor& r) {
         r.setMappaV4(2);
         r.setParametriV4(3, 2, 1, 4, 1, 2, 3, 1);
       },
       [](RaceWidgetQuor& r) { r.setParametriAprilia2021(0x12, 0x34, 0x05); }},
      {"ZX10R 2021 to the GSX-R 1000", 94, 57, 7,
       [](RaceWidgetQuor& r) { r.setParametriZX10R_21(0x21, 0x13, 0x42); },
       [](RaceWidgetQuor& r) { r.setParametriGsxr(1, 1, 3, 2); }},
      {"Panigale 1299 to the BMW S1000RR 2019", 51, 76, 6,
       [](RaceWidgetQuor& r) {
         r.setMappaPanigale(2);
         r.setParametriPanigale(0x21, 0x13, 0x42);
       },
       [](RaceWidgetQuor& r) {
         r.setMappaAttuale(2);
         r.setLivelloBmw(3);
       }},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    modello(c.da, c.stile);
    c.primo(*race);
    modello(c.a, c.stile);
    c.secondo(*race);
    const std::map<QString, Aspetto> dopoIlCambio = aspetto(*race);

    // Created while the settings still hold the second model and style, so this screen has never
    // shown the first. It gets the same secondo() call as the used screen, which leaves their
    // history as the only difference between the two snapshots.
    RaceWidgetQuor nuovo(controller.get(), cockpit.get(), nullptr, stack.get(), [this] { return now; });
    c.secondo(nuovo);
    const std::map<QString, Aspetto> mai = aspetto(nuovo);
    // Stops here if the counts differ, because at() below throws for a name that is not in the
    // map.
    ASSERT_EQ(dopoIlCambio.size(), mai.size());
    for (const auto& [nome, atteso] : mai) {
      SCOPED_TRACE(nome.toStdString());
      const Aspetto& visto = dopoIlCambio.at(nome);
      EXPECT_EQ(visto.testo, atteso.testo);
      EXPECT_TRUE(visto.figura == atteso.figura) << "picture";
      // name() gives the colour as #RRGGBB, so a difference in alpha alone would not be noticed.
      EXPECT_EQ(visto.colore.name().toStdString(), atteso.colore.name().toStdString());
      EXPECT_EQ(visto.font.pixelSize(), atteso.font.pixelSize());
      EXPECT_EQ(visto.posto, atteso.posto);
      EXPECT_EQ(visto.visibile, atteso.visibile);
      EXPECT_EQ(visto.livello, atteso.livello);
    }
  }
}

}  // namespace
