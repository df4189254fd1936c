/*
 * Checks where the race screen puts its widgets and which pictures, fonts, colours and captions it
 * gives them. A test changes the global settings and then calls style or loadSettings, which
 * rebuild the screen from them; the widgets are found by object name and compared with fixed
 * values. Some setters, such as those for the cable, the strap and the fuel reserve, act without a
 * rebuild, and the tests call them alone to show it. Pictures are compared pixel by pixel with the
 * compiled-in resources.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "core/AcquisitionSettings.h"
#include "core/Edition.h"
#include "core/VisualSettings.h"
#include "display/widgets/GpsStrengthIndicator.h"
#include "display/widgets/RevCounter.h"
#include "tests/display/RaceScreenFixture.h"
#include "vehicle/ConversionSettings.h"

namespace {

using RaceScreenLayoutTest = RaceScreenFixture;

// Images in different pixel formats do not compare equal even when they look the same, so both
// sides are brought to one format first.
QImage comparable(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// The picture behind the whole screen.
QImage background(const QWidget* race) {
  return comparable(race->palette().brush(race->backgroundRole()).texture().toImage());
}
QImage resource(const char* name) { return comparable(QImage(QString(":gui/res/") + name)); }
QImage picture(const QLabel* label) { return comparable(label->pixmap(Qt::ReturnByValue).toImage()); }

// One past the last pixel, unlike QRect::right(), which is one less. A label at x 285 and 100 wide
// gives 385.
int rightEdge(const QWidget* w) { return w->x() + w->width(); }

TEST_F(RaceScreenLayoutTest, EachStylePlacesTheWidgetsOfItsLayout) {
  // One row per style. Styles 0 to 3 differ in the background alone, and 4 also in the rev
  // counter's look; 5 and 6 share a second layout, and 7 has a third. Row 9 expects exactly the
  // values of row 0.
  struct Case {
    int style;
    const char* background;
    int look;
    QRect centre, area1, area3;
    QPoint gps, circuit;
    int title1Right, title1Y, title3Pixels;
  } cases[] = {
      {0,
       "sfondoContagiri.png",
       1,
       {600, 15, 200, 110},
       {50, 245, 400, 80},
       {50, 375, 400, 80},
       {20, 30},
       {15, 455},
       385,
       215,
       25},
      {1,
       "R_sfondoContagiri.png",
       1,
       {600, 15, 200, 110},
       {50, 245, 400, 80},
       {50, 375, 400, 80},
       {20, 30},
       {15, 455},
       385,
       215,
       25},
      {2,
       "V_sfondoContagiri.png",
       1,
       {600, 15, 200, 110},
       {50, 245, 400, 80},
       {50, 375, 400, 80},
       {20, 30},
       {15, 455},
       385,
       215,
       25},
      {3,
       "B_sfondoContagiri.png",
       1,
       {600, 15, 200, 110},
       {50, 245, 400, 80},
       {50, 375, 400, 80},
       {20, 30},
       {15, 455},
       385,
       215,
       25},
      {4,
       "sfondoContagiriCarbonio.png",
       2,
       {600, 15, 200, 110},
       {50, 245, 400, 80},
       {50, 375, 400, 80},
       {20, 30},
       {15, 455},
       385,
       215,
       25},
      {5,
       "sfondoAnalogico2.png",
       3,
       {610, 232, 200, 110},
       {450, 390, 400, 80},
       {-50, 175, 400, 80},
       {725, 5},
       {15, 455},
       780,
       360,
       25},
      {6,
       "sfondoTecno.png",
       4,
       {610, 232, 200, 110},
       {450, 390, 400, 80},
       {-50, 175, 400, 80},
       {725, 5},
       {15, 455},
       780,
       360,
       25},
      {7,
       "sfondoTecnoart4.png",
       5,
       {360, 167, 120, 110},
       {5, 329, 155, 46},
       {200, 307, 400, 73},
       {738, 145},
       {330, 385},
       155,
       316,
       25},
      {9,
       "sfondoContagiri.png",
       1,
       {600, 15, 200, 110},
       {50, 245, 400, 80},
       {50, 375, 400, 80},
       {20, 30},
       {15, 455},
       385,
       215,
       25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    // Skipped before style is called, as the edition would not give the layout of this row.
    if (lacks(c.style)) continue;
    style(c.style);
    EXPECT_EQ(child<RevCounter>("contagiri")->modalita(), c.look);
    EXPECT_EQ(background(race), resource(c.background));
    EXPECT_EQ(lcd("lcdCentrale")->geometry(), c.centre);
    // An area keeps only its part on the screen.
    EXPECT_EQ(lcd("lcdArea1")->geometry(), c.area1 & race->rect());
    // Styles 5 and 6 place area 3 at x -50 with a width of 400; cut to the screen, this leaves x 0
    // and a width of 350. Area 1 loses its right end in the same way: 450 + 400 passes 800, so 350
    // remains.
    EXPECT_EQ(lcd("lcdArea3")->geometry(), c.area3 & race->rect());
    EXPECT_EQ(child<QWidget>("indicatoreGps")->pos(), c.gps);
    EXPECT_EQ(label("labelCircuito")->pos(), c.circuit);
    QLabel* title1 = label("labelTitoloArea1");
    EXPECT_EQ(rightEdge(title1), c.title1Right);
    EXPECT_EQ(title1->y(), c.title1Y);
    EXPECT_EQ(label("labelTitoloArea3")->font().pixelSize(), c.title3Pixels);
    // The right edge is 423 for style 7, 785 for 5 and 6, and 780 for the rest. Style 9 has to be
    // excluded by name, because it is above 5 yet laid out as style 0.
    EXPECT_EQ(rightEdge(label("labelUnitaCentrale")), c.style == 7                   ? 423
                                                      : c.style >= 5 && c.style != 9 ? 785
                                                                                     : 780);
  }
}

TEST_F(RaceScreenLayoutTest, StylesGiveTheirPicturesAndTextColours) {
  style(4);
  EXPECT_EQ(picture(label("labelBarra1")), resource("barraCarbonioGrigio.png"));
  EXPECT_EQ(lcd("lcdArea1")->palette().color(QPalette::WindowText), QColor(Qt::white));
  // The missing styles form one run of codes, so the checks of style 7 further down are left out
  // together with those of 6.
  if (lacks(6)) return;
  style(6);
  EXPECT_EQ(picture(label("labelBarra1")), resource("barraCarbonioGrigioFlip.png"));
  EXPECT_EQ(lcd("lcdArea1")->palette().color(QPalette::WindowText), QColor(Qt::black));
  // Style 6 does not use one text colour throughout: area 1 is black and area 2 white.
  EXPECT_EQ(lcd("lcdArea2")->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_EQ(label("labelCircuito")->palette().color(QPalette::WindowText), QColor(Qt::black));
  style(7);
  EXPECT_EQ(label("labelSettore")->palette().color(QPalette::WindowText), QColor(Qt::gray));
  EXPECT_EQ(label("labelSettore")->font().pixelSize(), 12);
  EXPECT_EQ(rightEdge(label("labelSettore")), 783);
}

TEST_F(RaceScreenLayoutTest, TeamModelsAreForcedToTheCarbonStyle) {
  struct Case {
    const char* what;
    unsigned model;
    bool gmt94;
    const char* background;
  } cases[] = {
      // The team's own background comes with its model layout.
      {"model 73 with the white style", 73, false, "sfondoContagiriNero.png"},
      {"the team display", 8, true, "sfondoContagiriNero.png"},
      {"model 89: the getter answers Carbon", 89, false, "sfondoContagiriCarbonio.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    conversionSettings.setTipoMoto(c.model);
    // Both the model and the flag are set in every row, so that nothing is left over from the row
    // before.
    conversionSettings.setGmt94(c.gmt94);
    style(3);
    // Look 2 is the one that style 4 has, although style 3 was just asked for.
    EXPECT_EQ(child<RevCounter>("contagiri")->modalita(), 2);
    EXPECT_EQ(picture(label("labelIconaTemperatura")), resource("WtempTrasp.png"));
    EXPECT_EQ(lcd("lcdArea1")->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(background(race), resource(c.background));
    // Areas 3 and 4 have smaller titles, 20 pixels higher.
    EXPECT_EQ(label("labelTitoloArea3")->font().pixelSize(), 14);
    EXPECT_EQ(label("labelTitoloArea4")->y(), 325);
  }
}

TEST_F(RaceScreenLayoutTest, StatusBarsFollowRecordingWifiCableAndStrap) {
  acquisitionSettings.setRecordingActive(false);
  acquisitionSettings.setWifiActive(true);
  acquisitionSettings.setGoProActive(false);
  // The bars take the stored recording, WiFi and camera settings at a rebuild, so style follows
  // each change of them.
  style(0);
  EXPECT_TRUE(label("labelBarra1")->isHidden());
  // WiFi stored on: its bar, never in the Bluetooth-only edition.
  EXPECT_EQ(label("labelBarra2")->isHidden(), Edition::bluetoothOnly);
  EXPECT_TRUE(label("labelBarra3")->isHidden());

  acquisitionSettings.setGoProActive(true);
  style(0);
  // The camera's bar needs WiFi, which the Bluetooth-only edition lacks.
  EXPECT_EQ(label("labelBarra1")->isHidden(), Edition::bluetoothOnly);

  acquisitionSettings.setWifiActive(false);
  // No rebuild from here on: the cable setters change the bar themselves. The bar goes out with
  // the cable because the stored WiFi setting is now off; with WiFi on it would have a reason to
  // stay.
  race->setCavoConnesso();
  EXPECT_FALSE(label("labelBarra2")->isHidden());
  race->setCavoDisconnesso();
  EXPECT_TRUE(label("labelBarra2")->isHidden());

  race->setFasciaAttiva(true);
  EXPECT_FALSE(label("labelBarra3")->isHidden());
  EXPECT_EQ(label("labelCuore")->pos(), QPoint(5, 173));
  style(5);
  // The heart moves with the layout while the strap stays connected; the rebuild must keep the
  // strap's state.
  EXPECT_EQ(label("labelCuore")->pos(), QPoint(772, 148));
}

// The heart shows only with the strap connected (no outline at the corner
// of the screen without it), and the status bars lie under the icons they
// carry, so that "Rec" and the others read on them.
TEST_F(RaceScreenLayoutTest, TheHeartShowsWithTheStrapAndTheBarsLieUnderTheirIcons) {
  acquisitionSettings.setRecordingActive(true);
  acquisitionSettings.setWifiActive(true);
  for (int stile : {0, 4, 5, 7}) {
    SCOPED_TRACE(stile);
    style(stile);
    EXPECT_TRUE(label("labelCuore")->isHidden()) << "no strap";
    race->setFasciaAttiva(true);
    EXPECT_FALSE(label("labelCuore")->isHidden());
    // Qt draws siblings in the order of this list, so a lower index lies underneath. The list is
    // read after style, since a rebuild may raise or lower widgets.
    const QObjectList figli = race->children();
    for (const char* barra : {"labelBarra1", "labelBarra2", "labelBarra3"}) {
      for (const char* icona : {"labelRec", "labelGopro", "labelConnessione", "labelCuore"}) {
        EXPECT_LT(figli.indexOf(label(barra)), figli.indexOf(label(icona))) << barra << " under " << icona;
      }
    }
    // Ends each pass without the strap, which the first check of the next style relies on.
    race->setFasciaAttiva(false);
    EXPECT_TRUE(label("labelCuore")->isHidden()) << "strap gone";
  }
}

TEST_F(RaceScreenLayoutTest, WaterTemperatureInAreaOneShowsItsUnitLetter) {
  // The item code comes first and the area second: item 24 goes to area 1. Swapped numbers would
  // still compile.
  visualSettingsPista.setVisualItemArea(24, 1);
  visualSettingsPista.setUnitaVel(3);
  style(0);
  EXPECT_FALSE(label("labelTemperatura")->isHidden());
  EXPECT_FALSE(label("labelIconaTemperatura")->isHidden());
  EXPECT_EQ(label("labelTemperatura")->text(), "F");
  // The letter follows the speed unit setting: 3 gives F and 2 gives C. With item 21 in the area
  // the label goes away again.
  visualSettingsPista.setUnitaVel(2);
  style(0);
  EXPECT_EQ(label("labelTemperatura")->text(), "C");
  visualSettingsPista.setVisualItemArea(21, 1);
  style(0);
  EXPECT_TRUE(label("labelTemperatura")->isHidden());
}

TEST_F(RaceScreenLayoutTest, TheCentreCaptionFollowsUnitsAndCentreValue) {
  // Both settings decide the caption. Unit 3 gives F when the centre value is 2, but Km/h when it
  // is 0; the centre values 3 and 4 have captions of their own.
  struct Case {
    unsigned unit, centre;
    const char* caption;
  } cases[] = {{2, 2, "  C"}, {3, 2, "  F"}, {3, 0, "Km/h"}, {1, 1, "Mph"}, {0, 3, "WM."}, {0, 4, "Gear"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    visualSettingsPista.setUnitaVel(c.unit);
    visualSettingsPista.setTipoVel(c.centre);
    race->loadSettings();
    EXPECT_EQ(label("labelUnitaCentrale")->text(), c.caption);
  }
  EXPECT_EQ(cockpit->sospendiBluetoothCalls.back(), false);
  // Only a lower bound is checked, since loadSettings has run once for each of the six rows by
  // now.
  EXPECT_GT(cockpit->inviaFraseMotoCalls, 0);
  EXPECT_GT(cockpit->reinviaFrasiSbkCalls, 0);
}

TEST_F(RaceScreenLayoutTest, OutsideTextsStayPlainText) {
  // A label left to detect the format itself would take these tags as markup and show the name in
  // bold without them.
  race->setTrackName("<b>Mugello</b>");
  QLabel* circuit = label("labelCircuito");
  EXPECT_EQ(circuit->textFormat(), Qt::PlainText);
  EXPECT_TRUE(circuit->text().contains("<b>Mugello</b>"));
  // Channel name 8 is the title of display item 35, which goes to area 2.
  canSettings.setNomeCanale(8, "<img src=x>");
  visualSettingsPista.setVisualItemArea(35, 2);
  style(0);
  EXPECT_EQ(label("labelTitoloArea2")->text(), "<img src=x>");
  EXPECT_EQ(label("labelTitoloArea2")->textFormat(), Qt::PlainText);
}

TEST_F(RaceScreenLayoutTest, TheFuelReserveRetitlesTheCounterAreas) {
  visualSettingsPista.setVisualItemArea(10, 3);
  visualSettingsPista.setVisualItemArea(12, 4);
  style(0);
  EXPECT_EQ(label("labelTitoloArea3")->text(), "Counter A:");
  // The titles change at once, without style being called again.
  race->setSpiaBenzina(true);
  EXPECT_EQ(label("labelTitoloArea3")->text(), "Counter Fuel:");
  EXPECT_EQ(label("labelTitoloArea4")->text(), "Counter Fuel:");
  EXPECT_FALSE(label("labelSpiaBenzina")->isHidden());
  // Model 68 shows its reserve only in the areas.
  race->setSpiaBenzina(false);
  // The model changes while the reserve is off, so that the next call switches it on under the new
  // model.
  conversionSettings.setTipoMoto(68);
  race->setSpiaBenzina(true);
  EXPECT_TRUE(label("labelSpiaBenzina")->isHidden());
  EXPECT_EQ(label("labelTitoloArea3")->text(), "Counter Fuel:");
}

}  // namespace
