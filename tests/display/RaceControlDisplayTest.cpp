/*
 * Checks how the race screen shows race control's flags, messages and pit countdown. The three
 * share one frame, labelMessaggioX2, which covers some of the screen's areas depending on the
 * style, so much of the checking is about who puts the frame up and who may take it down. Flag
 * changes also reach the cockpit double, which records the lamp sentences in flagInviati. The
 * countdown takes over from flag and text and ends by itself as refresh() moves the clock on.
 */
#include <gtest/gtest.h>

#include <QLCDNumber>
#include <QLabel>
#include <vector>

#include "core/VisualSettings.h"
#include "display/RaceControlDisplay.h"
#include "tests/display/RaceScreenFixture.h"
#include "vehicle/ConversionSettings.h"

namespace {

using RaceControlDisplayTest = RaceScreenFixture;

// Label picture and resource are both brought to ARGB32, because images in different formats do
// not compare equal even when they look the same.
QImage picture(const QLabel* label) {
  return label->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);
}
QImage resource(const char* name) {
  return QImage(QString(":/gui/res/") + name).convertToFormat(QImage::Format_ARGB32);
}

// The board's flag lamp follows the flags: one sentence when it goes on,
// one when it goes off, none for green.
TEST_F(RaceControlDisplayTest, FlagSentencesAndPictures) {
  // sentences holds the lamp states sent, true for on. Yellow then red gives a single true, since
  // the lamp is already on when the red comes. Green then none gives a false although no true came
  // before it. Numbers outside the table, such as 13 and -1, send and show nothing.
  struct Case {
    const char* what;
    std::vector<int> flags;
    std::vector<bool> sentences;
    bool shown;
  } cases[] = {
      {"green alone", {1}, {}, true},
      {"green, then none", {1, 0}, {false}, false},
      {"yellow, then red", {8, 9}, {true}, true},
      {"yellow, red, clear", {8, 9, 0}, {true, false}, false},
      {"none alone", {0}, {}, false},
      {"red, green, none", {9, 1, 0}, {true, false}, false},
      {"beyond the table", {13, -1}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from no flag, and before the record is cleared, because taking down the previous
    // case's flag can send a sentence of its own.
    race->mostraBandieraX2(nessuna);
    cockpit->flagInviati.clear();
    for (int flag : c.flags) race->mostraBandieraX2(tipiBandiera(flag));
    EXPECT_EQ(cockpit->flagInviati, c.sentences);
    EXPECT_EQ(!label("labelBandiera")->isHidden(), c.shown);
    EXPECT_EQ(race->isBandieraVisibile(), c.shown);
    EXPECT_EQ(!label("labelMessaggioX2")->isHidden(), c.shown) << "the frame";
  }
  race->mostraBandieraX2(croce);
  EXPECT_EQ(picture(label("labelBandiera")), resource("bandieraCroce.png"));
}

TEST_F(RaceControlDisplayTest, TheFrameCoversAreasByStyle) {
  // area2 to area4 tell which digits stay visible while the frame is up. In style 0 only area 3
  // does; in style 7 all three do, and only the title of area 2 gives way.
  struct Case {
    int style;
    QPoint frame;
    bool area2, area3, area4;
  } cases[] = {{0, {465, 220}, false, true, false},
               {5, {-10, 10}, false, false, true},
               {6, {-10, 10}, false, false, true},
               {7, {235, 250}, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    if (lacks(c.style)) continue;
    style(c.style);
    race->mostraFrameX2(true);
    EXPECT_EQ(label("labelMessaggioX2")->pos(), c.frame);
    EXPECT_TRUE(label("labelTitoloArea2")->isHidden());
    EXPECT_EQ(!lcd("lcdArea2")->isHidden(), c.area2);
    EXPECT_EQ(!lcd("lcdArea3")->isHidden(), c.area3);
    EXPECT_EQ(!lcd("lcdArea4")->isHidden(), c.area4);
    race->mostraFrameX2(false);
    EXPECT_TRUE(label("labelMessaggioX2")->isHidden());
    for (const char* area : {"lcdArea2", "lcdArea3", "lcdArea4"}) EXPECT_FALSE(lcd(area)->isHidden()) << area;
    EXPECT_FALSE(label("labelTitoloArea2")->isHidden());
  }
}

// With doppia set, flag and text must both fit: the flag moves up 18 pixels, as from y 280 to 262
// in style 7, the text goes below it, its box is halved from 160 to 80 pixels in height, and the
// font drops from 40 to 32.
TEST_F(RaceControlDisplayTest, FlagAndMessageAloneOrTogether) {
  struct Case {
    int style;
    bool doppia;
    QPoint flag, text;
    QSize box;
    int pixels;
  } cases[] = {
      {5, false, {70, 40}, {40, 70}, {270, 160}, 40},     {7, false, {320, 280}, {290, 310}, {270, 160}, 40},
      {0, false, {550, 250}, {520, 280}, {270, 160}, 40}, {6, true, {70, 22}, {10, 205}, {270, 80}, 32},
      {7, true, {320, 262}, {260, 445}, {270, 80}, 32},   {3, true, {550, 232}, {490, 415}, {270, 80}, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << (c.doppia ? " both" : " one"));
    if (lacks(c.style)) continue;
    style(c.style);
    race->setComunicazioneX2Doppia(c.doppia);
    const QLabel* text = label("labelComunicazioneX2");
    EXPECT_EQ(label("labelBandiera")->pos(), c.flag);
    EXPECT_EQ(text->pos(), c.text);
    EXPECT_EQ(text->size(), c.box);
    EXPECT_EQ(text->font().pixelSize(), c.pixels);
    EXPECT_TRUE(text->wordWrap());
    EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor(Qt::white));
  }
}

TEST_F(RaceControlDisplayTest, TextAndFlagShareTheFrame) {
  race->mostraComunicazioneX2(true, "PENALTY: 2.5s");
  EXPECT_EQ(label("labelComunicazioneX2")->text(), "PENALTY: 2.5s");
  EXPECT_TRUE(race->isComunicazioneX2Visibile());
  race->mostraBandieraX2(gialla);
  race->mostraComunicazioneX2(false, "");
  EXPECT_TRUE(label("labelComunicazioneX2")->isHidden());
  EXPECT_FALSE(label("labelMessaggioX2")->isHidden()) << "the flag keeps the frame";
  EXPECT_TRUE(lcd("lcdArea2")->isHidden());

  // A flag of type 0 takes the frame down even under a text; the text that
  // follows it in the same report puts it back.
  race->mostraComunicazioneX2(true, "LONG LAP");
  race->mostraBandieraX2(nessuna);
  EXPECT_TRUE(label("labelMessaggioX2")->isHidden());
  race->mostraComunicazioneX2(true, "LONG LAP");
  EXPECT_FALSE(label("labelMessaggioX2")->isHidden());

  // A rider message gives way.
  for (const char* w : {"labelMessaggio", "labelTitoloMessaggio", "labelTestoMessaggio"}) label(w)->show();
  // Type 13 is used because it has no flag of its own: it clears the rider message but leaves the
  // race control text up.
  race->mostraBandieraX2(tipiBandiera(13));
  for (const char* w : {"labelMessaggio", "labelTitoloMessaggio", "labelTestoMessaggio"})
    EXPECT_TRUE(label(w)->isHidden()) << w;
  EXPECT_FALSE(label("labelComunicazioneX2")->isHidden()) << "type 13 changes nothing else";
}

TEST_F(RaceControlDisplayTest, ThePitCountdown) {
  conversionSettings.setTempopit(60);
  race->mostraBandieraX2(rossa);
  race->mostraComunicazioneX2(true, "ENTER PIT LANE");
  // The red flag above has already sent its on sentence; clearing the record leaves only what the
  // countdown sends.
  cockpit->flagInviati.clear();
  race->mostraTempoPitX2(true);
  EXPECT_EQ(cockpit->flagInviati, std::vector<bool>{false}) << "the lamp goes off with the flag";
  EXPECT_TRUE(label("labelBandiera")->isHidden());
  EXPECT_TRUE(label("labelComunicazioneX2")->isHidden());
  EXPECT_TRUE(race->isPitVisibile());
  const QLabel* caption = label("labelTestoPit");
  EXPECT_EQ(caption->text(), "Pit Time Remaining");
  EXPECT_EQ(caption->font().pixelSize(), 23);
  EXPECT_EQ(caption->pos(), QPoint(520, 415));
  const QLCDNumber* digits = lcd("lcdTempoPit");
  EXPECT_EQ(digits->pos(), QPoint(440, 240));
  EXPECT_FALSE(digits->isHidden());

  // Reports during the countdown change nothing.
  race->mostraBandieraX2(gialla);
  race->mostraComunicazioneX2(true, "LONG LAP");
  EXPECT_TRUE(label("labelBandiera")->isHidden());
  EXPECT_TRUE(label("labelComunicazioneX2")->isHidden());
  EXPECT_EQ(cockpit->flagInviati.size(), 1u);

  refresh(1000);
  EXPECT_EQ(digits->intValue(), 59);
  // 1 + 57.5 seconds have passed of 60, and the 1.5 left are shown as 1, rounded down. The next
  // 0.6 leave 0.9, less than a whole second, which ends the countdown and gives the covered areas
  // back.
  refresh(57500);
  EXPECT_EQ(digits->intValue(), 1) << "1.5 s left";
  EXPECT_TRUE(race->isPitVisibile());
  refresh(600);
  EXPECT_FALSE(race->isPitVisibile()) << "under a second left";
  EXPECT_TRUE(digits->isHidden());
  EXPECT_TRUE(caption->isHidden());
  EXPECT_TRUE(label("labelMessaggioX2")->isHidden());
  EXPECT_FALSE(lcd("lcdArea2")->isHidden());
  EXPECT_EQ(digits->intValue(), 0) << "the last digits are written as it goes";

  // The countdown runs on the monotonic clock: neither midnight nor a set
  // of the system clock cuts it short.
  now = 86400000 - 30000;
  refresh(0);
  race->mostraTempoPitX2(true);
  refresh(20000);
  refresh(20000);
  EXPECT_TRUE(race->isPitVisibile()) << "20 s left";
  EXPECT_EQ(digits->intValue(), 20);
}

// With a pit time of 0 the event starts no countdown but still clears flag, text and rider
// message. The true in the record comes from the blue flag and the false from the event.
TEST_F(RaceControlDisplayTest, WithoutAPitTimeTheEventOnlyClears) {
  conversionSettings.setTempopit(0);
  race->mostraBandieraX2(blu);
  race->mostraComunicazioneX2(true, "GOTO POS: 4");
  label("labelMessaggio")->show();
  race->mostraTempoPitX2(true);
  EXPECT_FALSE(race->isPitVisibile());
  EXPECT_TRUE(label("labelBandiera")->isHidden());
  EXPECT_TRUE(label("labelComunicazioneX2")->isHidden());
  EXPECT_TRUE(label("labelMessaggio")->isHidden());
  EXPECT_TRUE(lcd("lcdTempoPit")->isHidden());
  EXPECT_EQ(cockpit->flagInviati, (std::vector<bool>{true, false}));
}

}  // namespace
