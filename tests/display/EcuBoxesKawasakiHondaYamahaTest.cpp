// The ECU mode boxes of the Kawasaki, Honda, Suzuki, Yamaha, championship,
// Mectronik and Motec models as the controller feeds them: texts, colours,
// pictures and visibility per model code, the Kawasaki settings window, the
// last-value rule.
#include <gtest/gtest.h>

#include <QDialog>
#include <memory>
#include <vector>

#include "core/VisualSettings.h"
#include "display/ecu/BoxKawasaki.h"
#include "display/ecu/EcuBoxes.h"
#include "display/ecu/StatoEcu.h"
#include "tests/display/EcuBoxesFixture.h"
#include "vehicle/ConversionSettings.h"

namespace {

using Testi = std::vector<std::pair<const char*, const char*>>;
using Colori = std::vector<std::pair<const char*, Qt::GlobalColor>>;
using Visibili = std::vector<std::pair<const char*, bool>>;
using Figure = std::vector<std::pair<const char*, const char*>>;

// What a box shows after a report.
struct Atteso {
  // Label name and the exact text it must hold; the comparison is by content, spaces included, so
  // "PWR  2" needs both blanks.
  Testi testi;
  // Compared with the WindowText colour of the label's palette, the place the fixture's colour()
  // reads.
  Colori colori;
  // True means the label itself is not hidden. The fixture asks isHidden(), so the answer does not
  // depend on the window around it being on screen.
  Visibili visibili;
  // File names below :gui/res/. Label picture and resource are both converted to ARGB32 first, so
  // the comparison is of pixels and not of storage formats.
  Figure figure;
};

// Adds to the fixture one check that takes a whole table row, and access to the Kawasaki settings
// window through the boxes owned by the screen.
class EcuBoxesKawasakiHondaYamahaTest : public EcuBoxesTest {
 protected:
  // Checks the labels a row names and says nothing about the others, so an empty list skips that
  // kind of check. The EXPECT macros let it go on after a mismatch: one call reports all wrong
  // labels of the row, with their names.
  void verifica(const Atteso& a) const {
    for (const auto& [nome, testo] : a.testi) EXPECT_EQ(text(nome), testo) << nome;
    for (const auto& [nome, c] : a.colori) EXPECT_EQ(colour(nome), QColor(c)) << nome;
    for (const auto& [nome, v] : a.visibili) EXPECT_EQ(shown(nome), v) << nome;
    for (const auto& [nome, figura] : a.figure) EXPECT_EQ(picture(nome), resource(figura)) << nome;
  }
  const BoxKawasaki& kawasaki() const { return race->boxEcu().kawasaki(); }
  // Counts by object name in the tree of children, hidden windows included. A count still at 1
  // after the window was hidden and shown again therefore proves that no second one was created.
  int finestre() const { return race->findChildren<QDialog*>("finestraKawa").size(); }
  // With no window yet the result is a null string, which makes the text comparison fail instead
  // of reading through a null pointer. An existing window must have a QLabel child, whose text is
  // taken directly.
  QString testoFinestra() const {
    const QDialog* d = kawasaki().finestra();
    return d != nullptr ? d->findChild<QLabel*>()->text() : QString();
  }
};

// Checks how power and traction levels choose their pictures by model and style, then how level 0
// and a change of style treat a strip already drawn.
TEST_F(EcuBoxesKawasakiHondaYamahaTest, KawasakiPowerAndTractionStrips) {
  // The same level can draw different pictures: power 2 is M on model 22 but F on model 69. Levels
  // beyond the strips are held at the last one, so power 7 gives L and traction 9 gives 3. Styles
  // 4 and 7 expect the files starting with W, styles 0 and 5 the others.
  const struct {
    const char* what;
    unsigned modello;
    int stile;
    int potenza;
    int tc;
    const char* figuraPotenza;
    const char* figuraTc;
  } cases[] = {
      {"power 0 reads F", 14, 0, 0, 1, "kawaFTrasp.png", "kawa1Trasp.png"},
      {"the middle power reads M", 22, 0, 2, 3, "kawaMTras.png", "kawa3Trasp.png"},
      {"the ZX6R has no middle: F", 69, 0, 2, 2, "kawaFTrasp.png", "kawa2Trasp.png"},
      {"above 3: L and 3", 14, 0, 7, 9, "kawaLTrasp.png", "kawa3Trasp.png"},
      {"Carbon takes the white strips", 14, 4, 3, 2, "WkawaLTrasp.png", "Wkawa2Trasp.png"},
      {"so does Tech2", 14, 7, 1, 1, "WkawaFTrasp.png", "Wkawa1Trasp.png"},
      {"Classic the plain ones", 14, 5, 1, 1, "kawaFTrasp.png", "kawa1Trasp.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A row is passed over when lacks() answers true for its style, so it checks nothing in that
    // run.
    if (lacks(c.stile)) continue;
    // The model is stored before style() is called, because style() builds a new layout and that
    // layout must already find the row's model. modello() is not needed here for the same reason.
    conversionSettings.setTipoMoto(c.modello);
    style(c.stile);
    // The levels come after the layout, so the pictures checked next are the ones these two
    // setters draw.
    race->setIndicatorePower(c.potenza);
    race->setIndicatoreTC(c.tc);
    verifica({{},
              {},
              {{"labelEcu02", true}, {"labelEcu01", true}},
              {{"labelEcu02", c.figuraPotenza}, {"labelEcu01", c.figuraTc}}});
  }
  // Traction off (ECU values 17 to 19) has no strip: the label is empty.
  race->setIndicatoreTC(0);
  // The rows above left a strip in this label, so the null pixmap shows that level 0 removes the
  // old picture and does not merely refrain from drawing a new one.
  EXPECT_TRUE(label("labelEcu01")->pixmap(Qt::ReturnByValue).isNull());
  EXPECT_EQ(text("labelEcu01"), "");
  // A new layout draws the last levels again, in the new style's pictures.
  race->setIndicatorePower(2);
  // Levels 2 and 3 are set under the style of the last row run. No setter follows style(4), so the
  // white M and 3 must come from levels the boxes kept across the layout.
  race->setIndicatoreTC(3);
  style(4);
  verifica({{}, {}, {}, {{"labelEcu02", "WkawaMTras.png"}, {"labelEcu01", "Wkawa3Trasp.png"}}});
}

// No level is reported in this test. The strips F and 1 come from the layout alone, which fixes
// the levels the boxes start with before the first report.
TEST_F(EcuBoxesKawasakiHondaYamahaTest, TheFirstLayoutShowsLevelOne) {
  modello(14);
  verifica({{}, {}, {}, {{"labelEcu02", "kawaFTrasp.png"}, {"labelEcu01", "kawa1Trasp.png"}}});
}

// Decodes two packed words for two models: 47 shows rows with lamps and background pictures, 68
// shows power and launch as letters.
TEST_F(EcuBoxesKawasakiHondaYamahaTest, Zx10r2016AndEwcBoxes) {
  // dato1: power, KLCM << 2, QS-U 0x10, QS-D 0x20, KLCM row 0x40, launch 0x80;
  // dato2: KTRC, row being edited << 3.
  const struct {
    // Some raw values are shown shifted. 0x7D is 0x40 + 0x20 + 0x10 + (3 << 2) + 1: row active,
    // both QS bits, KLCM 3 and power 1. KLCM 3 reads OFF, while KLCM 0 in 0x82 reads 1. KTRC 2
    // reads 3, but KTRC 5 reads 0.
    const char* what;
    unsigned modello;
    // Bits 3 and up of dato2 tell what the rider is editing: 6 the power, 5 the launch, 4 KTRC, 3
    // the KLCM row. Editing wins over the active state: 0x71 has the row bit 0x40 set, yet with 3
    // << 3 its picture is the red R-box and not the N-box of 0x41.
    uint dato1, dato2;
    Atteso atteso;
  } cases[] = {
      {"KTRC 5 reads 0, KLCM 3 off, every row active",
       47,
       0x7D,
       5,
       {{{"labelEcu09", "0"},
         {"labelEcu10", "KLCM OFF"},
         {"labelEcu11", "QS-U ON"},
         {"labelEcu12", "QS-D ON"}},
        {},
        {{"labelEcu22", true}, {"labelEcu25", true}, {"labelEcu27", false}, {"labelEcu26", false}},
        {{"labelEcu13", "N-box-kawa.png"},
         {"labelEcu14", "N-box-kawa.png"},
         {"labelEcu15", "N-box-kawa.png"}}}},
      {"the power being edited: its red lamp",
       47,
       0x82,
       2 | 6 << 3,
       {{{"labelEcu09", "3"},
         {"labelEcu10", "KLCM 1"},
         {"labelEcu11", "QS-U OFF"},
         {"labelEcu12", "QS-D OFF"}},
        {},
        {{"labelEcu28", true}, {"labelEcu23", false}, {"labelEcu26", true}, {"labelEcu31", false}},
        {{"labelEcu13", "G-box-kawa.png"}, {"labelEcu14", "G-box-kawa.png"}}}},
      {"the launch being edited",
       47,
       0x01,
       5 << 3,
       {{},
        {{"labelEcu21", Qt::red}, {"labelEcu09", Qt::black}},
        {{"labelEcu30", true}, {"labelEcu25", false}},
        {}}},
      {"KTRC being edited, the KLCM row red",
       47,
       0x41,
       1 | 4 << 3,
       {{}, {{"labelEcu09", Qt::red}, {"labelEcu17", Qt::red}}, {}, {{"labelEcu13", "N-box-kawa.png"}}}},
      {"a row being edited turns red", 47, 0x71, 3 << 3, {{}, {}, {}, {{"labelEcu13", "R-box-kawa.png"}}}},
      {"EWC: letters for power and launch",
       68,
       0x83,
       2,
       {{{"labelEcu04", "L"}, {"labelEcu05", "L"}, {"labelEcu09", "3"}},
        {{"labelEcu04", Qt::white}, {"labelEcu05", Qt::white}},
        {},
        {}}},
      {"EWC: power 0 reads F, the power being edited red",
       68,
       0x00,
       6 << 3,
       {{{"labelEcu04", "F"}, {"labelEcu05", "0"}},
        {{"labelEcu04", Qt::red}, {"labelEcu32", Qt::red}},
        {},
        {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh layout for each row forgets the last report, so a row does not depend on the words
    // sent by the row before it.
    modello(c.modello);
    race->setParametriZX10R(c.dato1, c.dato2, 0);
    verifica(c.atteso);
  }
}

// Follows one window through a series of reports. Each step builds on the report before it,
// because the window opens on a difference from the last known settings; reordering the calls
// would change what counts as a change.
TEST_F(EcuBoxesKawasakiHondaYamahaTest, TheSettingsWindowShowsAChangeOnATeamDisplayInOneWindow) {
  // The team setting that allows the window; the last part of the test clears it to show the
  // opposite.
  conversionSettings.setDravok(true);
  modello(47);
  // Power M, KTRC 2, launch on; the first report opens nothing.
  race->setParametriZX10R(0x82, 1, 0);
  // The first report has nothing to be compared with: it only gives the starting values M, 2 and
  // launch on.
  EXPECT_EQ(finestre(), 0);
  // Power L while the rider edits it: nothing yet.
  race->setParametriZX10R(0x83, 1 | 6 << 3, 0);
  // 0x82 to 0x83 moves the power from 2 to 3, but 6 << 3 says the power row is still open, and
  // that holds the window back.
  EXPECT_EQ(finestre(), 0);
  // The editing left: the window, in large letters.
  race->setParametriZX10R(0x83, 1, 0);
  // ASSERT and not EXPECT, since the lines below read through the pointer to the window.
  ASSERT_EQ(finestre(), 1);
  EXPECT_TRUE(kawasaki().isFinestraVisibile());
  EXPECT_FALSE(kawasaki().finestra()->isHidden());
  // Built from the report just sent: power 3 gives L, raw KTRC 1 gives 2, and the launch bit 0x80
  // gives the L after the dash.
  EXPECT_EQ(testoFinestra(), "<P ALIGN=CENTER><font size=70> L2-L </font></P>");
  // The cockpit counts the timer requests it gets from the screen. Opening the window makes one
  // request; the hiding itself is done later by mostraFinestraKawa(false).
  EXPECT_EQ(cockpit->finestraKawaTimers, 1);
  // Kept to compare addresses after the next change: the same pointer means the window was reused.
  const QDialog* prima = kawasaki().finestra();
  // The controller hides it; the next change shows the same window again.
  race->mostraFinestraKawa(false);
  EXPECT_TRUE(kawasaki().finestra()->isHidden());
  // Two settings change in one report: raw KTRC goes from 1 to 4, shown as 5, and the launch bit
  // drops, shown as OFF. The window opens once for both.
  race->setParametriZX10R(0x03, 4, 0);
  EXPECT_EQ(finestre(), 1);
  EXPECT_EQ(kawasaki().finestra(), prima);
  EXPECT_FALSE(kawasaki().finestra()->isHidden());
  EXPECT_EQ(testoFinestra(), "<P ALIGN=CENTER><font size=70> L5-OFF </font></P>");
  // The count rose by one for one showing, although two settings had changed.
  EXPECT_EQ(cockpit->finestraKawaTimers, 2);
  // Without the team setting, no window.
  race->mostraFinestraKawa(false);
  conversionSettings.setDravok(false);
  // Power 3 becomes 1 with no row being edited, a change that opened the window before. With the
  // team setting off, neither the window nor a timer request follows.
  race->setParametriZX10R(0x01, 4, 0);
  EXPECT_TRUE(kawasaki().finestra()->isHidden());
  EXPECT_EQ(cockpit->finestraKawaTimers, 2);
}

// Decodes the three words of model 94, where the riding mode decides whether the power and KTRC
// labels are shown at all.
TEST_F(EcuBoxesKawasakiHondaYamahaTest, Zx10r2021Box) {
  // dato1: riding mode << 4; dato2: KEBC, KTRC << 2, KLCM row 0x40, KQS << 7;
  // dato3: KLCM, row being edited << 3, power << 5.
  const struct {
    // Mode 5 << 4 reads R2, 4 << 4 reads R1 and 2 << 4 reads ROAD, which hides power and KTRC.
    // Unlike the 2016 box, raw KTRC 2 reads 2, and 6 is shown as dashes.
    const char* what;
    // KQS has three readings in the bits from 7 up: 2 is ON, 1 is OFF and 0 is dashes. KEBC goes
    // the other way, with 0 as OFF, 1 as ON and 3 as dashes. KLCM 2 reads 2, 4 reads OFF and 7
    // dashes.
    uint dato1, dato2, dato3;
    Atteso atteso;
  } cases[] = {
      {"rider mode R2 with power L and KTRC 6",
       5 << 4,
       6 << 2,
       3 << 5,
       {{{"labelEcu09", "R2"}, {"labelEcu02", "PWR: L"}, {"labelEcu17", "KTRC:--"}},
        {{"labelEcu02", Qt::white}},
        {{"labelEcu02", true}, {"labelEcu17", true}},
        {}}},
      {"the power being edited",
       4 << 4,
       2 << 2,
       1 << 3 | 1 << 5,
       {{{"labelEcu09", "R1"}, {"labelEcu02", "PWR: F"}, {"labelEcu17", "KTRC: 2"}},
        {{"labelEcu02", Qt::red}, {"labelEcu17", Qt::white}},
        {},
        {}}},
      {"the road modes by name, without power and KTRC",
       2 << 4,
       0,
       0,
       {{{"labelEcu09", "ROAD"}}, {}, {{"labelEcu02", false}, {"labelEcu17", false}}, {}}},
      {"no mode", 0, 0, 0, {{{"labelEcu09", "----"}}, {}, {}, {}}},
      {"KEBC, KQS and KLCM on",
       1 << 4,
       1 | 0x40 | 2 << 7,
       2,
       {{{"labelEcu11", "KEBC ON"}, {"labelEcu12", "KQS ON"}, {"labelEcu10", "KLCM 2"}},
        {},
        {},
        {{"labelEcu13", "N-box-kawa.png"},
         {"labelEcu14", "N-box-kawa.png"},
         {"labelEcu15", "N-box-kawa.png"}}}},
      {"off, and values outside",
       1 << 4,
       3 | 1 << 7,
       4,
       {{{"labelEcu11", "KEBC --"}, {"labelEcu12", "KQS OFF"}, {"labelEcu10", "KLCM OFF"}}, {}, {}, {}}},
      {"nothing reported",
       1 << 4,
       0,
       7,
       {{{"labelEcu11", "KEBC OFF"}, {"labelEcu12", "KQS --"}, {"labelEcu10", "KLCM --"}},
        {},
        {},
        {{"labelEcu13", "G-box-kawa.png"},
         {"labelEcu14", "G-box-kawa.png"},
         {"labelEcu15", "G-box-kawa.png"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    modello(94);
    // The mode written before the one reported: each case starts from R2's last.
    race->setParametriZX10R_21(5 << 4, 6 << 2, 3 << 5);
    // For the first row this repeats the report just sent, so its texts are those already drawn
    // and must stand. The other rows bring a different mode, so the box must replace what R2 left,
    // for instance by hiding power and KTRC in ROAD.
    race->setParametriZX10R_21(c.dato1, c.dato2, c.dato3);
    verifica(c.atteso);
  }
}

// Runs the same reports with the cockpit's flag off and on, and reads the outcome from the phrase
// the settings produce.
TEST_F(EcuBoxesKawasakiHondaYamahaTest, Zx10r2021RiderModesGoIntoTheSettingsOnlyWithTheFlag) {
  for (bool flag : {false, true}) {
    SCOPED_TRACE(flag);
    // Set before the reports, which are what would write into the settings.
    cockpit->flagZx10r = flag;
    // Both passes start from the same stored values, mode 1 and, for the second rider mode, power
    // 3 and traction 0. What the phrase shows afterwards can then be told from what was there.
    conversionSettings.setZX10RModo(1);
    conversionSettings.setZX10RP(3, 2);
    conversionSettings.setZX10RK(0, 2);
    modello(95);
    // Starts in mode 1, so that the step to mode 5 below is a real change of mode.
    race->setParametriZX10R_21(1 << 4, 0, 0);
    // R2 (mode 5) with power F and KTRC 4, its power being edited, then left.
    race->setParametriZX10R_21(5 << 4, 4 << 2, 1 << 3 | 1 << 5);
    // The same mode, power and KTRC as the report before, with the editing field back to 0: the
    // rider has left the setting.
    race->setParametriZX10R_21(5 << 4, 4 << 2, 1 << 5);
    const QString frase = conversionSettings.fraseZX10R21();
    // The field after the header is the riding mode: 5 when the flag let it through, otherwise
    // still the stored one.
    EXPECT_EQ(frase.startsWith("$ZX10R21,5,"), flag) << frase.toStdString();
    // P1, K1, then P2 and K2.
    EXPECT_EQ(frase.section(',', 8, 9), flag ? "1,4" : "3,0") << frase.toStdString();
  }
}

// Decodes the three words of model 66 and checks that values without a text leave the label as it
// was.
TEST_F(EcuBoxesKawasakiHondaYamahaTest, HondaCbr2017Box) {
  // dato1: P, T << 3, QS up 0x80; dato2: mode, EB << 3, suspension << 5;
  // dato3: QS down, field being edited << 1.
  const struct {
    // In the first row 3 | 5 << 3 gives P 3 and T 5, and 0x63 is mode 3 with suspension 3: U1 and
    // M1. The field in dato3 turns one setting red: 0 the mode, 1 P, 3 EB, 4 the suspension. Bit 0
    // of the same word is the down shifter.
    const char* what;
    uint dato1, dato2, dato3;
    Atteso atteso;
  } cases[] = {
      {"user mode U1, EB 0, the suspension M1 being edited",
       3 | 5 << 3,
       0x63,
       4 << 1,
       {{{"labelEcu08", "U1"},
         {"labelEcu35", "3"},
         {"labelEcu33", "5"},
         {"labelEcu34", "0"},
         {"labelEcu36", "M1"}},
        {{"labelEcu36", Qt::red}, {"labelEcu08", Qt::white}, {"labelEcu35", Qt::white}},
        {{"labelEcu43", false}, {"labelEcu44", false}, {"labelEcu45", false}},
        {}}},
      {"the mode being edited, T off, both shifters",
       2 | 0x80,
       0x01 | 2 << 3,
       1,
       {{{"labelEcu08", "2"}, {"labelEcu33", "OFF"}, {"labelEcu34", "2"}},
        {{"labelEcu08", Qt::red}, {"labelEcu17", Qt::red}},
        {{"labelEcu45", true}, {"labelEcu43", false}},
        {}}},
      {"up only; a mode and suspension outside leave their texts",
       0x80 | 1,
       0x07 | 7 << 5,
       1 << 1,
       {{{"labelEcu08", "2"}, {"labelEcu36", "A1"}},
        {{"labelEcu35", Qt::red}},
        {{"labelEcu43", true}, {"labelEcu45", false}},
        {}}},
      {"down only", 1, 0, 1 | 3 << 1, {{}, {{"labelEcu34", Qt::red}}, {{"labelEcu44", true}}, {}}},
  };
  // One layout serves all rows, and their order matters. The third row sends mode 7 and suspension
  // 7, which have no text, and expects the 2 and A1 that the second row left there.
  modello(66);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    race->setParametriCbr(c.dato1, c.dato2, c.dato3);
    verifica(c.atteso);
  }
}

// Covers model 84 and the HRC models 90 and 101, which read the same words but show different
// things.
TEST_F(EcuBoxesKawasakiHondaYamahaTest, HondaCbr2020Box) {
  // dato1: P, T << 3, mode << 8; dato2: EB << 3, QS up << 5, slick 0x100;
  // dato3: W, suspension mode << 8; dato4: launch, QS down << 4, yellow
  // 0x80, setting << 8.
  const struct {
    // Zero reads OFF for T and W, but mode 1 reads 2. In dato3, 4 << 8 is M2 and 1 << 8 is A2; the
    // underline appears for A2 alone. On model 84, 1 << 5 and 1 << 4 together show the picture for
    // both shifters, while model 90 gets the same bits and shows none.
    const char* what;
    unsigned modello;
    // The last argument names the field being edited: 1 turns P red, 5 the suspension group. The
    // yellow bit 0x80 of dato4 wins over that red, as the A2 row shows with field 5.
    uint dato1, dato2, dato3, dato4, campo;
    Atteso atteso;
  } cases[] = {
      {"launch 2: the green L in the suspension group's place",
       84,
       3 | 4 << 3,
       2 << 3,
       2,
       2,
       1,
       {{{"labelEcu35", "3"}, {"labelEcu33", "4"}, {"labelEcu34", "2"}, {"labelEcu36", "2"}},
        {{"labelEcu35", Qt::red}},
        {{"labelLuceVerde", true},
         {"labelLuceArancio", false},
         {"labelEcu18", false},
         {"labelEcu19", false},
         {"labelEcu20", false}},
        {}}},
      {"M2: no automatic-mode underline",
       84,
       1 << 8,
       0,
       4 << 8,
       1 << 8,
       5,
       {{{"labelEcu08", "2"},
         {"labelEcu18", "M2"},
         {"labelEcu20", "Sport"},
         {"labelEcu33", "OFF"},
         {"labelEcu36", "OFF"}},
        {{"labelEcu18", Qt::red}, {"labelEcu20", Qt::red}},
        {{"labelEcu18", true}, {"labelEcu19", false}, {"labelEcu20", true}},
        {}}},
      {"A2 with its underline, yellow over red",
       84,
       0,
       0,
       1 << 8,
       0x80 | 2 << 8,
       5,
       {{{"labelEcu18", "A2"}, {"labelEcu20", "Rain"}},
        {{"labelEcu18", Qt::yellow}, {"labelEcu19", Qt::yellow}},
        {{"labelEcu19", true}},
        {}}},
      {"both shifters on the 2020", 84, 0, 1 << 5, 0, 1 << 4, 0, {{}, {}, {{"labelEcu45", true}}, {}}},
      {"HRC: slick, no shifter picture",
       90,
       0,
       0x100 | 1 << 5,
       0,
       1 << 4,
       0,
       {{},
        {},
        {{"labelEcu46", true}, {"labelEcu47", false}, {"labelEcu45", false}, {"labelEcu43", false}},
        {}}},
      {"HRC: rain", 101, 0, 0, 0, 0, 0, {{}, {}, {{"labelEcu46", false}, {"labelEcu47", true}}, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    modello(c.modello);
    // The fifth word, which drives the badges, stays 0 here; the two badge tests below vary it.
    race->setParametriCbr2020(c.dato1, c.dato2, c.dato3, c.dato4, 0, c.campo);
    verifica(c.atteso);
  }
}

// Moves the fixture's clock by hand to check that a badge outlives the bit that lit it and goes
// grey after its time, separately for A and B.
TEST_F(EcuBoxesKawasakiHondaYamahaTest, HrcBadgesStayLitForASecond) {
  modello(90);
  // dato3 differs from dato4: every report redraws.
  auto badge = [this](uint dato5) { race->setParametriCbr2020(0, 0, 2, 0, dato5, 0); };
  // Bit 0x40 lights badge A green. Badge B is not grey yet either, although its bit was never
  // sent.
  badge(0x40);
  verifica(
      {{}, {}, {{"labelInfoAVerde", true}, {"labelInfoAGrigio", false}, {"labelInfoBGrigio", false}}, {}});
  // 600 is within the time, so the badge stays green though the next report no longer has the bit.
  now += 600;
  badge(0);
  verifica({{}, {}, {{"labelInfoAVerde", true}, {"labelInfoAGrigio", false}}, {}});
  // 600 + 401 = 1001, just past the second since 0x40. The report at 600 did not renew the time:
  // counted from there only 401 have passed, and the badge goes grey all the same.
  now += 401;
  badge(0);
  // Badge B counts from the building of the screen, on the same clock.
  verifica({{},
            {},
            {{"labelInfoAVerde", false},
             {"labelInfoARosso", false},
             {"labelInfoAGrigio", true},
             {"labelInfoBGrigio", true}},
            {}});
  // Badge B: red by bit 5, on its own time.
  badge(0x20);
  // Badge B turns red while A stays grey, so lighting one does not restart the other.
  verifica(
      {{}, {}, {{"labelInfoBRosso", true}, {"labelInfoBGrigio", false}, {"labelInfoAGrigio", true}}, {}});
}

// Swaps the clock after the boxes have taken their first time from the old one. Left unconverted,
// those times would lie far ahead of the new clock and the ages computed from them would be
// meaningless.
TEST_F(EcuBoxesKawasakiHondaYamahaTest, HrcBadgesKeepTheirTimesWhenTheScreenChangesClock) {
  modello(90);
  // A clock far behind the screen's: what the boxes stamped stays a moment ago.
  auto altro = std::make_shared<std::int64_t>(5);
  // The function holds its own share of the counter, so the clock stays valid for as long as the
  // screen keeps it, even after this test has returned.
  race->setOrologio([altro] { return *altro; });
  auto badge = [this](uint dato5) { race->setParametriCbr2020(0, 0, 2, 0, dato5, 0); };
  badge(0x40);
  verifica({{}, {}, {{"labelInfoAVerde", true}, {"labelInfoBGrigio", false}}, {}});
  *altro += 1001;
  // The new clock now reads 5 + 1001 = 1006. Both badges are past their second: A since the report
  // at 5, B since its converted starting time.
  badge(0);
  verifica({{}, {}, {{"labelInfoAGrigio", true}, {"labelInfoBGrigio", true}}, {}});
}

// The repeat check for this model compares the new dato4 with the last dato3, so whether an
// identical report is skipped depends on those two words being equal.
TEST_F(EcuBoxesKawasakiHondaYamahaTest, Cbr2020RedrawsUnlessTheFourthWordRepeatsTheLastThird) {
  modello(84);
  race->setParametriCbr2020(3, 0, 5, 5, 0, 1);
  // A marker the box would never write: if it survives the next report, nothing was drawn.
  label("labelEcu35")->setText("x");
  race->setParametriCbr2020(3, 0, 5, 5, 0, 1);
  EXPECT_EQ(text("labelEcu35"), "x") << "the same report with dato4 equal to the last dato3";
  // Now dato4 is 6 against a last dato3 of 5, so the box draws and the marker gives way to P 3.
  race->setParametriCbr2020(3, 0, 5, 6, 0, 1);
  EXPECT_EQ(text("labelEcu35"), "3");
  label("labelEcu35")->setText("x");
  race->setParametriCbr2020(3, 0, 5, 6, 0, 1);
  EXPECT_EQ(text("labelEcu35"), "3") << "a fourth word unlike the third always redraws";
}

// Decodes four plain arguments of model 57, with the menu choosing what turns red.
TEST_F(EcuBoxesKawasakiHondaYamahaTest, SuzukiGsxrBox) {
  const struct {
    const char* what;
    // Mode 0, 1 and 2 read A, B and C; 3 is the launch and puts L in both labels, hiding the
    // reported traction 4. Menu 1 is traction, 3 the quickshifter and 4 the injection, which
    // reuses the QS label with the text FI.
    uint menu, qs, tc, modo;
    Atteso atteso;
  } cases[] = {
      {"launch: traction and mode read L",
       0,
       1,
       4,
       3,
       {{{"labelEcu03", "L"}, {"labelEcu05", "L"}, {"labelEcu07", "QS"}}, {}, {{"labelEcu07", true}}, {}}},
      {"no quickshifter and no menu: QS hidden",
       0,
       0,
       4,
       1,
       {{{"labelEcu03", "4"}, {"labelEcu05", "B"}},
        {{"labelEcu03", Qt::white}, {"labelEcu05", Qt::white}},
        {{"labelEcu07", false}},
        {}}},
      {"the traction menu, traction off",
       1,
       0,
       0,
       0,
       {{{"labelEcu03", "-"}, {"labelEcu05", "A"}}, {{"labelEcu03", Qt::red}}, {}, {}}},
      {"the quickshifter menu: QS and its level red",
       3,
       2,
       1,
       2,
       {{{"labelEcu07", "QS"}, {"labelEcu06", "2"}, {"labelEcu05", "C"}},
        {{"labelEcu07", Qt::red}, {"labelEcu06", Qt::red}, {"labelEcu05", Qt::white}},
        {{"labelEcu07", true}},
        {}}},
      {"the quickshifter menu, off", 3, 0, 1, 0, {{{"labelEcu06", "OFF"}}, {}, {}, {}}},
      {"fuel injection", 4, 0, 1, 0, {{{"labelEcu07", "FI"}}, {}, {{"labelEcu07", true}}, {}}},
  };
  // The layout is built once, so a row must also undo what the previous one did: the traction
  // label is checked as red in the menu row, and the QS label hidden in the second row must come
  // back in the fourth.
  modello(57);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    race->setParametriGsxr(c.menu, c.qs, c.tc, c.modo);
    verifica(c.atteso);
  }
}

// Decodes the shared three words for several models, which differ in mode names, in the suspension
// label and in the use of the down shifter bit.
TEST_F(EcuBoxesKawasakiHondaYamahaTest, YamahaBoxes) {
  // dato1: SCS, TCS << 2, PWR - 1 << 6, mode << 8; dato2: R1M suspension,
  // launch 0x10/0x30, lift 0xC0, QS up 0x300; dato3: field, alarm 0x08, QS
  // down 0x10, BC 0x20, EBM - 1 << 6.
  const struct {
    const char* what;
    unsigned modello;
    // PWR and EBM are sent one lower than shown: 1 << 6 in dato1 reads PWR 2, and 2 << 6 in dato3
    // reads EBM 3. TCS 0 forces SCS to OFF even when, as in the second row, SCS is 2. Model 45
    // gets the down bit 0x10 too, yet shows the picture for up alone.
    uint dato1, dato2, dato3;
    Atteso atteso;
  } cases[] = {
      {"2020: BC2, SCS being edited",
       72,
       1 | 5 << 2 | 1 << 6 | 1 << 8,
       0x300,
       0x23,
       {{{"labelEcu08", "B"},
         {"labelEcu02", "PWR  2"},
         {"labelEcu01", "TCS   5"},
         {"labelEcu56", "SCS   1"},
         {"labelEcu57", "EBM   1"}},
        {{"labelEcu56", Qt::red}, {"labelEcu02", Qt::white}, {"labelEcu08", Qt::white}},
        {{"labelEcu49", true}, {"labelEcu48", false}, {"labelEcu43", true}, {"labelEcu50", false}},
        {}}},
      {"TCS off: both off, whatever SCS",
       63,
       2,
       0xC0,
       0x10 | 2 << 6,
       {{{"labelEcu01", "TCS OFF"},
         {"labelEcu56", "SCS OFF"},
         {"labelEcu57", "EBM   3"},
         {"labelEcu08", "A"}},
        {{"labelEcu08", Qt::red}, {"labelEcu17", Qt::red}},
        {{"labelEcu44", true}, {"labelEcu50", true}, {"labelEcu49", false}},
        {}}},
      {"GMT94 model: the team's mode names",
       73,
       3 << 8,
       0x300,
       0x10,
       {{{"labelEcu08", "KDS"}}, {}, {{"labelEcu45", true}}, {}}},
      {"R1M: the suspension in black, launch and its second state",
       44,
       3 << 8,
       4 | 0x30,
       4,
       {{{"labelEcu08", "D"}, {"labelEcu55", "M-1"}},
        {{"labelEcu55", Qt::black}, {"labelEcu57", Qt::red}},
        {{"labelEcu55", true}, {"labelEcu53", true}, {"labelEcu52", true}, {"labelEcu51", false}},
        {}}},
      {"R1 2015: launch, no down shifter",
       45,
       0,
       0x10 | 0x100,
       0x10,
       {{},
        {},
        {{"labelEcu51", true},
         {"labelEcu43", true},
         {"labelEcu45", false},
         {"labelEcu55", false},
         {"labelEcu53", false}},
        {}}},
      {"R6: power 1 reads STD", 55, 3 << 2, 0, 0, {{{"labelEcu04", "STD"}, {"labelEcu03", "3"}}, {}, {}, {}}},
      {"R6: traction off, power B",
       55,
       2 << 6,
       0,
       0,
       {{{"labelEcu04", "B"}, {"labelEcu03", "-"}}, {}, {}, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    modello(c.modello);
    race->setParametriYamaha(c.dato1, c.dato2, c.dato3);
    verifica(c.atteso);
  }
}

// Checks state that the table above leaves out: the alarm flag, the YEC indicator in two styles,
// and the mode names under the team setting.
TEST_F(EcuBoxesKawasakiHondaYamahaTest, YamahaAlarmAndYec) {
  modello(72);
  race->setParametriYamaha(0, 0, 0x08);
  EXPECT_TRUE(race->boxEcu().stato().allarmeEcu);
  // The YEC indicator only with the kit ECU set; its value by the style.
  race->setYec(true);
  // The value is already stored as true, but the indicator stays hidden until the settings also
  // declare the kit ECU.
  EXPECT_FALSE(shown("labelEcu58"));
  conversionSettings.setYec(true);
  // Changing the settings draws nothing by itself; this refresh makes the box read them again and
  // show the value it had kept.
  race->aggiornaBoxYamaha();
  verifica({{{"labelEcu58", "2"}}, {}, {{"labelEcu58", true}, {"labelEcu21", true}}, {}});
  EXPECT_EQ(label("labelEcu58")->font().pixelSize(), 45);
  // The new style draws the same value again with no new report: the caption moves into the text,
  // so the separate label is hidden and the font drops from 45 to 18 pixels.
  style(5);
  verifica({{{"labelEcu58", "YEC 2"}},
            {{"labelEcu58", Qt::white}},
            {{"labelEcu58", true}, {"labelEcu21", false}},
            {}});
  EXPECT_EQ(label("labelEcu58")->font().pixelSize(), 18);
  // Here the setter redraws on its own, as the indicator is already allowed: false reads 1 where
  // true read 2.
  race->setYec(false);
  EXPECT_EQ(text("labelEcu58"), "YEC 1");
  // With the team setting every model names its modes the team's way.
  conversionSettings.setGmt94(true);
  modello(72);
  // Mode 1 on this model read B in the table above; with the team setting it reads DRY2.
  race->setParametriYamaha(1 << 8, 0, 0);
  EXPECT_EQ(text("labelEcu08"), "DRY2");
}

// Decodes model 89, whose switches read A or B and whose error raises the alarm flag as well as a
// text.
TEST_F(EcuBoxesKawasakiHondaYamahaTest, ChampionshipBox) {
  // dato1: TM 0x02, QS 0x04, FM 0x08, EB 0x20, IM 0x40; dato2: traction + 8,
  // rain 0x40, launch 0x80; dato3: 0x20 in bits 4-5, the error.
  const struct {
    const char* what;
    // Traction is sent with 8 added, so 0x08 reads 0, the zero low bits of 0xC0 read -8, and 0x0F
    // reads 7. The error is a match of the two-bit field and not a test of one bit: 0x30 also
    // contains 0x20, yet it is no error.
    uint dato1, dato2, dato3;
    Atteso atteso;
  } cases[] = {
      {"traction 0, every switch A",
       0,
       0x08,
       0,
       {{{"labelEcu02", "TC 0"},
         {"labelEcu01", "TM:A"},
         {"labelEcu56", "IM:A"},
         {"labelEcu57", "FM:A"},
         {"labelEcu33", "EB:A"}},
        {},
        {{"labelEcu43", false}, {"labelEcu51", false}, {"labelLuceVerde", false}, {"labelDiagEwc", false}},
        {}}},
      {"traction -8, every switch B, quickshifter, rain, launch",
       0x6E,
       0xC0,
       0,
       {{{"labelEcu02", "TC -8"},
         {"labelEcu01", "TM:B"},
         {"labelEcu56", "IM:B"},
         {"labelEcu57", "FM:B"},
         {"labelEcu33", "EB:B"}},
        {},
        {{"labelEcu43", true}, {"labelEcu51", true}, {"labelLuceVerde", true}},
        {}}},
      {"the traction-control error",
       0,
       0x0F,
       0x20,
       {{{"labelErroreDiagnosi", "TRACTION CONTROL ERR."}, {"labelEcu02", "TC 7"}},
        {},
        {{"labelDiagEwc", true}, {"labelErroreDiagnosi", true}},
        {}}},
      {"0x30 is no error",
       0,
       0x0F,
       0x30,
       {{}, {}, {{"labelDiagEwc", false}, {"labelErroreDiagnosi", false}}, {}}},
  };
  // One layout for all rows. The last row differs from the third in dato3 alone, so that word has
  // to count as a change, or the error would stay on the screen.
  modello(89);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    race->setParametriCIV2020(c.dato1, c.dato2, c.dato3);
    verifica(c.atteso);
    // The alarm flag must drop again with the error and not latch, which the last row checks.
    EXPECT_EQ(race->boxEcu().stato().allarmeEcu, c.dato3 == 0x20);
  }
}

// Two boxes that turn raw numbers into levels: model 91 with an offset, models 37 and 46 with
// readings taken from a sensor packet.
TEST_F(EcuBoxesKawasakiHondaYamahaTest, Mectronik2019AndMotecBoxes) {
  modello(91);
  // The levels are sent with 20 added and held at 20: 63 - 20 = 43 shows 20, and 15 - 20 shows -5.
  // The last argument marks the setting being edited, 2 for the second and 1 for the first.
  race->setParametriBike19(63, 15, 2);
  verifica({{{"labelEcu33", "20"}, {"labelEcu34", "-5"}},
            {{"labelEcu34", Qt::red},
             {"labelEcu18", Qt::red},
             {"labelEcu33", Qt::white},
             {"labelEcu17", Qt::white}},
            {},
            {}});
  // The two ends of the range, 0 - 20 = -20 and 40 - 20 = 20, with the red passing to the other
  // pair of labels.
  race->setParametriBike19(0, 40, 1);
  verifica({{{"labelEcu33", "-20"}, {"labelEcu34", "20"}},
            {{"labelEcu33", Qt::red}, {"labelEcu17", Qt::red}},
            {},
            {}});

  modello(37);
  // The reading numbered 7 goes to labelEcu09 and the one numbered 2 to labelEcu08. The value 3
  // has no level to show and reads as a dash.
  race->setLivelloMotec(packetWith({{7, SensorSample::ACQUA, 3}, {2, SensorSample::ACQUA, 4}}));
  verifica({{{"labelEcu09", "-"}, {"labelEcu08", "4"}}, {}, {{"labelTc", true}}, {}});
  race->setLivelloMotec(packetWith({{7, SensorSample::ACQUA, 12}, {2, SensorSample::ACQUA, 4}}));
  EXPECT_EQ(text("labelEcu09"), "5");
  // Neither changed: nothing drawn.
  label("labelEcu09")->setText("x");
  // 10 is a different raw value from 12, but both read 5. The comparison is therefore made on the
  // level shown, and the marker survives.
  race->setLivelloMotec(packetWith({{7, SensorSample::ACQUA, 10}, {2, SensorSample::ACQUA, 4}}));
  EXPECT_EQ(text("labelEcu09"), "x");
  // A new layout forgets the last ones.
  modello(46);
  // The same packet as before, now drawn, because the layout for model 46 cleared the remembered
  // levels.
  race->setLivelloMotec(packetWith({{7, SensorSample::ACQUA, 10}, {2, SensorSample::ACQUA, 4}}));
  EXPECT_EQ(text("labelEcu09"), "5");
}

// The boxes sharing the last-value set draw a repeated report once; a new
// layout forgets it.
TEST_F(EcuBoxesKawasakiHondaYamahaTest, ARepeatedReportDrawsOnceUntilTheNextLayout) {
  // Each row names one label its report writes and a report fit for its model, so the steps below
  // can be the same for all the boxes.
  const struct {
    const char* what;
    unsigned modello;
    const char* label;
    std::function<void(RaceWidgetQuor*)> report;
  } cases[] = {
      {"CBR 2017", 66, "labelEcu35", [](RaceWidgetQuor* r) { r->setParametriCbr(3, 0, 0); }},
      {"Yamaha", 72, "labelEcu02", [](RaceWidgetQuor* r) { r->setParametriYamaha(0, 0, 0); }},
      {"championship", 89, "labelEcu02", [](RaceWidgetQuor* r) { r->setParametriCIV2020(0, 8, 0); }},
      {"2019 Mectronik", 91, "labelEcu33", [](RaceWidgetQuor* r) { r->setParametriBike19(20, 20, 0); }},
      {"GSX-R", 57, "labelEcu03", [](RaceWidgetQuor* r) { r->setParametriGsxr(0, 1, 1, 1); }},
      {"ZX10R 2016", 47, "labelEcu09", [](RaceWidgetQuor* r) { r->setParametriZX10R(1, 1, 0); }},
      {"ZX10R 2021", 94, "labelEcu09", [](RaceWidgetQuor* r) { r->setParametriZX10R_21(1 << 4, 0, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    modello(c.modello);
    c.report(race);
    // The text is taken from the first drawing and not written in the table, so the test is about
    // repeating and not about what the value should read.
    const std::string disegnato = text(c.label);
    // The marker stands in for the drawn text: the second, identical report must leave it alone.
    label(c.label)->setText("x");
    c.report(race);
    EXPECT_EQ(text(c.label), "x");
    // The model is unchanged; rebuilding the layout is enough to make the same report draw again.
    race->aggiornaSfondo();
    c.report(race);
    // The ZX10R boxes redraw from their refresh routines with the layout.
    EXPECT_EQ(text(c.label), disegnato);
  }
}

}  // namespace
