/*
 * Sends packets to the race screen through the fixture's refresh and checks what each refresh
 * cycle writes to the areas, the centre, the rev counter and the indicators. Values come from two
 * sources: channel values set on the fake cockpit, and ECU words carried in the packet; the
 * settings choose which of them is shown where. The screen limits its own rate by the fixture's
 * clock, so a packet sent too soon after the last cycle changes nothing. That is why refresh moves
 * the clock by 100 ms unless told otherwise. A few setters only store a value that the next cycle
 * shows.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <cstring>
#include <string>

#include "core/AcquisitionSettings.h"
#include "core/Paths.h"
#include "core/VisualSettings.h"
#include "display/widgets/GpsStrengthIndicator.h"
#include "display/widgets/RevCounter.h"
#include "tests/display/RaceScreenFixture.h"
#include "vehicle/ConversionSettings.h"

namespace {

using RaceScreenRefreshTest = RaceScreenFixture;

// The label shows the compiled-in picture of that name.
bool shows(const QLabel* label, const char* picture) {
  const QPixmap shown = label->pixmap(Qt::ReturnByValue);
  // A label without a picture never counts as a match.
  if (shown.isNull()) return false;
  const QImage expected = QImage(QString(":gui/res/") + picture).convertToFormat(QImage::Format_ARGB32);
  return shown.toImage().convertToFormat(QImage::Format_ARGB32) == expected;
}

TEST_F(RaceScreenRefreshTest, TwoPackets50MsApartGiveOneRefresh) {
  // Item 21 in area 2 shows channel 14 with one decimal, so 12.0f reads "12.0".
  visualSettingsPista.setVisualItemArea(21, 2);
  cockpit->valoriCanale[14] = 12.0f;
  refresh(100);
  EXPECT_EQ(race->cicliRefresh(), 1u);
  EXPECT_EQ(race->testoArea(2), "12.0");

  cockpit->valoriCanale[14] = 13.0f;
  refresh(50);
  // The cycle count and the old text together show that the early packet was left out as a whole,
  // not merely drawn late.
  EXPECT_EQ(race->cicliRefresh(), 1u);
  EXPECT_EQ(race->testoArea(2), "12.0");

  // 90 ms after the last refresh the next one runs.
  refresh(40);
  // The 50 ms of the skipped packet count too: 50 + 40 = 90 ms since the cycle that ran.
  EXPECT_EQ(race->cicliRefresh(), 2u);
  EXPECT_EQ(race->testoArea(2), "13.0");
}

TEST_F(RaceScreenRefreshTest, AnAreaIsWrittenOnlyWhenItsTextChanges) {
  LcdReadout* area1 = lcd("lcdArea1");
  race->setDisplayValue(1, "12");
  EXPECT_EQ(area1->value(), 12);
  // Something else on the LCD shows whether the same text is written again.
  area1->display("99");
  race->setDisplayValue(1, "12");
  EXPECT_EQ(area1->value(), 99);
  // A layout rebuild forgets the last texts.
  race->aggiornaSfondo();
  race->setDisplayValue(1, "12");
  EXPECT_EQ(area1->value(), 12);

  // Areas are numbered from 1 to 4. The numbers just outside, 5 and 0, must be ignored and not
  // spill into a neighbouring area.
  race->setDisplayValue(5, "7");
  race->setDisplayValue(0, "7");
  for (const char* name : {"lcdArea1", "lcdArea2", "lcdArea3", "lcdArea4"}) EXPECT_NE(lcd(name)->value(), 7);
}

// An area repaints only the digits whose character changed: the screen's
// picture after such paints is the picture of a whole paint, in every style.
TEST_F(RaceScreenRefreshTest, AnAreaRepaintsOnlyItsChangedDigitsAndShowsWhatAWholePaintShows) {
  // Counts the paint events that cover only part of the widget: the paint region is taken away
  // from the widget's rectangle, and anything left over means a partial paint. It returns false so
  // that the event still reaches the widget.
  struct Paints : QObject {
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Paint && !QRegion(static_cast<QWidget*>(o)->rect())
                                             .subtracted(static_cast<QPaintEvent*>(e)->region())
                                             .isEmpty())
        ++partial;
      return false;
    }
    int partial = 0;
  } paints;
  // The texts run from a change in the last digit to changes of length, an empty text and a lone
  // dash, so that digits appear, vanish and move.
  const char* laps[] = {"1:23.45", "1:23.46", "1:23.51", "1:24.00", "10:00.00", "59.99", "", "-", "2:00.00"};
  // A hidden window gets no paint events, so the stack has to be shown here.
  stack->show();
  for (int code : {0, 4, 5, 7}) {
    SCOPED_TRACE(code);
    style(code);
    // Lets the full paint after the style change finish before counting starts.
    QCoreApplication::processEvents();
    lcd("lcdArea1")->installEventFilter(&paints);
    paints.partial = 0;
    for (const char* lap : laps) {
      race->setDisplayValue(1, lap);
      // Area 3 changes along with area 1, by the length of the text: "1:23.45" has 7 characters
      // and gives 7777, "59.99" gives 5555.
      race->setDisplayValue(3, QString::number(QString(lap).size() * 1111));
      // Events are handled after each text; otherwise several changes would merge into one paint.
      QCoreApplication::processEvents();
    }
    lcd("lcdArea1")->removeEventFilter(&paints);
    EXPECT_GT(paints.partial, 0);
    // This picture is what the partial paints have left on the screen, while grab below draws
    // everything anew. A digit not erased or not repainted makes the two differ.
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(stack->winId()).toImage();
    const QImage whole = stack->grab().toImage();
    EXPECT_TRUE(shown.convertToFormat(QImage::Format_RGB32) == whole.convertToFormat(QImage::Format_RGB32));
  }
}

TEST_F(RaceScreenRefreshTest, TheRevCounterTakesTheEngineSpeedOfTheModelAndTeamRules) {
  writeFile("/home/root/settings/acquisitionSettings.cfg", "calibrazione=250\n");
  // The calibration is read from the file just written, so the settings object is built again from
  // it.
  acquisitionSettings = AcquisitionSettings(PATH_SETTINGS_DIR + "acquisitionSettings.cfg");
  // Leaves room above the highest speed expected here, 10800.
  visualSettingsPista.setRpmMax(20000);
  race->loadSettings();
  // The fraction is cut, not rounded: 8999.7 gives 8999. Model 68 multiplies by 1.2 with the wheel
  // at 3 but not at 5, so 9000 becomes 10800 or stays. The team flag adds the calibration of 250
  // on the road alone, giving 9250, and leaves 500 as it is.
  struct Case {
    const char* what;
    unsigned model;
    bool dravok;
    bool road;
    float rpm, wheel;
    unsigned expected;
  } cases[] = {
      {"the channel's whole revolutions", 8, false, false, 8999.7f, 0.0f, 8999},
      {"model 68 at a standstill scales by 1.2", 68, false, false, 9000.0f, 3.0f, 10800},
      {"model 68 riding", 68, false, false, 9000.0f, 5.0f, 9000},
      {"team flag on the road adds the calibration", 8, true, true, 9000.0f, 0.0f, 9250},
      {"team flag on the track", 8, true, false, 9000.0f, 0.0f, 9000},
      {"team flag on the road near idle", 8, true, true, 500.0f, 0.0f, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    conversionSettings.setTipoMoto(c.model);
    conversionSettings.setDravok(c.dravok);
    cockpit->modalitaStrada = c.road;
    cockpit->valoriCanale[8] = c.rpm;
    cockpit->valoriCanale[9] = c.wheel;
    visualSettingsPista.setVisualItemArea(23, 1);
    refresh();
    EXPECT_EQ(child<RevCounter>("contagiri")->rpmAttuale(), c.expected);
    // Item 23 must show the corrected speed, the same as the rev counter and not the raw channel
    // 8.
    EXPECT_EQ(race->testoArea(1), QString::number(c.expected));
  }
}

TEST_F(RaceScreenRefreshTest, TheCentreValueFollowsItsSetting) {
  LcdReadout* centre = lcd("lcdCentrale");
  // The setter only stores the speed; the refresh after it writes the centre.
  race->setSpeed(187);
  refresh();
  EXPECT_EQ(centre->value(), 187);
  // A speed is shown once: the next refresh leaves the centre alone.
  centre->display("5");
  refresh();
  EXPECT_EQ(centre->value(), 5);

  visualSettingsPista.setTipoVel(2);
  cockpit->valoriCanale[11] = 88.7f;
  race->setSpeed(120);
  refresh();
  // The centre now follows channel 11, cut to 88, and the new speed of 120 must not appear.
  EXPECT_EQ(centre->value(), 88);

  // The ECU's work mode replaces a new speed in the same refresh.
  visualSettingsPista.setTipoVel(3);
  race->setSpeed(140);
  // Word 18 of sample 9 carries the value 7, which has to win over the 140 set just before.
  refresh(100, packetWith({{9, 18, 7}}));
  EXPECT_EQ(centre->value(), 7);

  visualSettingsPista.setTipoVel(4);
  cockpit->marcia = 3;
  refresh();
  EXPECT_EQ(centre->value(), 3);
}

TEST_F(RaceScreenRefreshTest, TheHeartBeatsInPhasesOfTheRate) {
  race->setFasciaAttiva(true);
  race->setBattito(120);
  QLabel* heart = label("labelCuore");
  // 120 beats a minute: 5 refreshes per beat, small for phases 0 to 2.
  for (int cycle = 1; cycle <= 10; ++cycle) {
    SCOPED_TRACE(cycle);
    refresh();
    // With 100 ms between refreshes a beat of 60000 / 120 = 500 ms takes 5 cycles. The large heart
    // shows in cycles 3, 4, 8 and 9; cycles 5 and 10 begin a new beat with the small one.
    const int phase = cycle % 5;
    EXPECT_TRUE(shows(heart, phase <= 2 ? "cuorePiccolo.png" : "cuore.png"));
  }
  // No rate: the Bluetooth state.
  race->setBattito(-5);
  race->setErroreBt();
  refresh();
  EXPECT_TRUE(shows(heart, "bluetoothRed.png"));
  // The search takes precedence over the error, which nobody has cleared.
  race->setRicercaBt(true);
  refresh();
  EXPECT_TRUE(shows(heart, "bluetooth.png"));
}

TEST_F(RaceScreenRefreshTest, TheKdsIndicatorFollowsTheFeatureAndTheModel) {
  QLabel* kds = label("labelKds");
  conversionSettings.setKdsAttiva(true);
  refresh();
  EXPECT_FALSE(kds->isHidden());
  // Model 61 shows it only in the Ducati riding mode 1, and no box has
  // reported one.
  conversionSettings.setTipoMoto(61);
  refresh();
  EXPECT_TRUE(kds->isHidden());
  // Back to a model without that condition: the indicator returns with no other change, so the
  // feature setting was left alone.
  conversionSettings.setTipoMoto(8);
  refresh();
  EXPECT_FALSE(kds->isHidden());
  conversionSettings.setKdsAttiva(false);
  refresh();
  EXPECT_TRUE(kds->isHidden());
}

TEST_F(RaceScreenRefreshTest, ModelReadoutsComeFromTheEcuWords) {
  conversionSettings.setTipoMoto(99);
  // The shown number is the word minus 10, padded to three characters: 20 gives " 10", 15 gives "
  // 5" and 0 gives "-10".
  struct Mode {
    std::uint32_t word;
    const char* text;
  } modes[] = {{20, " 10"}, {0, "-10"}, {15, "  5"}, {5, " -5"}};
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.text);
    refresh(100, packetWith({{8, 18, m.word}}));
    EXPECT_EQ(label("labelEcu09")->text(), m.text);
  }

  conversionSettings.setTipoMoto(68);
  // Word 20 of sample 5 holds the diagnosis code for model 68. Code 15 has no text of its own and
  // gets the general one, 62 and 63 share a text, and 0 hides both labels.
  refresh(100, packetWith({{5, 20, 15}}));
  EXPECT_FALSE(label("labelDiagEwc")->isHidden());
  EXPECT_EQ(label("labelErroreDiagnosi")->text(), "Codice sconosciuto");
  refresh(100, packetWith({{5, 20, 62}}));
  const QString shared = label("labelErroreDiagnosi")->text();
  refresh(100, packetWith({{5, 20, 63}}));
  EXPECT_EQ(label("labelErroreDiagnosi")->text(), shared);
  EXPECT_EQ(shared, "Att. valvola secondaria");
  refresh(100, packetWith({{5, 20, 0}}));
  EXPECT_TRUE(label("labelDiagEwc")->isHidden());
  EXPECT_TRUE(label("labelErroreDiagnosi")->isHidden());

  conversionSettings.setTipoMoto(64);
  // For model 64 the word going from 1 to 0 must lead to one call in all, not one per packet.
  refresh(100, packetWith({{8, 18, 1}}));
  refresh(100, packetWith({{8, 18, 0}}));
  EXPECT_EQ(cockpit->inviaRsvOutCalls, 1);
}

TEST_F(RaceScreenRefreshTest, TheGpsStrengthReachesTheBarsAtTheNextRefresh) {
  auto* gps = child<GpsStrengthIndicator>("indicatoreGps");
  race->setGpsStrength(3);
  // Stored but not drawn yet; the bars change at the refresh.
  EXPECT_EQ(gps->getForza(), 0);
  refresh();
  EXPECT_EQ(gps->getForza(), 3);
  // Here false means not connected. Unlike the strength, this takes effect at once and also sets
  // the bars back to 0.
  race->setGpsScollegato(false);
  EXPECT_FALSE(gps->isCollegato());
  EXPECT_EQ(gps->getForza(), 0);
}

TEST_F(RaceScreenRefreshTest, SettingsOutOfRangeAndSentinelPacketsShowTheFallback) {
  writeFile("/home/root/settings/visualSettingsPista.cfg",
            "visualItem_area1=500\nvisualItem_area2=166\ncoloreSfondo=42\ntipoVel=9\nunitaVel=7\n");
  // The file is written behind the settings object's back, so it has to be read again before the
  // screen loads from it.
  visualSettingsPista.reload();
  race->loadSettings();
  SensorDataPacket sentinels;
  for (SensorSample& s : sentinels.campioni) {
    // Every word of every sample says "no data", so nothing on the screen can come from the
    // packet.
    for (std::uint32_t& w : s.parole) w = SensorSample::NESSUN_DATO;
  }
  refresh(100, sentinels);
  // An area code beyond the catalogue reads as code 0, the lap clock.
  EXPECT_EQ(race->testoArea(1), "00:00.00");
  // Titles are counted from 0 and texts from 1, so this is the title of area 1, the area checked
  // just above.
  EXPECT_EQ(race->titoloArea(0), "Lap Time:");
  EXPECT_EQ(race->testoArea(2), "");
  // Item 166 gives neither a text nor a title, unlike 500, which falls back to the lap clock.
  EXPECT_EQ(race->titoloArea(1), "");
  EXPECT_EQ(child<RevCounter>("contagiri")->modalita(), 1);
}

// A rider must never read a wrong value: every display item's longest text
// is shown whole (no leading character dropped) in every area of every style.
TEST_F(RaceScreenRefreshTest, EveryItemsLongestTextFitsEveryAreaOnEveryStyle) {
  // The number of decimals lengthens the text: three turn -1000 into "-1000.000", nine characters.
  conversionSettings.setDecimali(0, 3);   // analog input 1
  conversionSettings.setDecimali(12, 2);  // CAN value index 0
  cockpit->tempoCronometro = Time(0, 9, 0, 0);
  cockpit->ultimoGiro = cockpit->bestLap = cockpit->idealLap = "59:59.99";
  cockpit->deltaPrecedente = cockpit->deltaBest = cockpit->deltaIdeal = "+59.99";
  cockpit->numeroGiri = 1000000;
  cockpit->tempoGiroCorrente = "99:59:59";
  cockpit->testoDisplay = "59:59.99";
  // 11112 km: 6000 nautical miles.
  cockpit->contatori.setContA(6000.0f);
  cockpit->contatori.setContB(6000.0f);
  cockpit->contatori.setContC(6000.0f);
  cockpit->contatori.setMot1Time(99999.99f);
  cockpit->contatori.setMot2Time(99999.99f);
  cockpit->valoriCanale = {{0, -1000.0f}, {8, 17000.0f}, {11, 150.0f}, {14, 16.0f}, {15, 10.5f}};
  cockpit->valoriCanaleCan = {{0, -32768.0f}};
  // Run after the decimals and the values are in place, and before the first style.
  race->loadSettings();
  const struct {
    const char* what;
    int codice;
    const char* testo;
  } casi[] = {
      {"running lap", 0, "09:00.00"},
      {"last lap", 1, "59:59.99"},
      {"best lap", 2, "59:59.99"},
      {"ideal lap", 3, "59:59.99"},
      {"gap to the last lap", 4, "+59.99"},
      {"lap count", 7, "1000000"},
      {"session time", 9, "99:59:59"},
      {"counter A", 10, "11112.00"},
      {"counter B", 11, "11112.00"},
      {"counter C", 12, "11112.00"},
      {"analog input 1 with 3 decimals", 13, "-1000.000"},
      {"engine speed", 23, "17000"},
      {"lean angle", 26, "-90.0"},
      {"CAN user channel 1 with 2 decimals", 35, "-32768.00"},
      {"engine time 1", 163, "99999.99"},
      {"predictive lap", 165, "59:59.99"},
  };
  for (int stile = 0; stile <= 7; ++stile) {
    for (const auto& c : casi) {
      SCOPED_TRACE(std::string(c.what) + ", style " + std::to_string(stile));
      // All four areas get the same item, so that one refresh tests its text in each of them.
      for (int area = 1; area <= 4; ++area) visualSettingsPista.setVisualItemArea(unsigned(c.codice), area);
      style(stile);
      refresh(100);
      for (int area = 1; area <= 4; ++area) {
        // Stops the test at the first wrong text, since the room checked below would then be
        // measured against a text that is not shown.
        ASSERT_EQ(race->testoArea(area), c.testo) << "area " << area;
        const QLCDNumber* cifre = lcd(("lcdArea" + std::to_string(area)).c_str());
        // The point and the minus sign are counted as characters too, so "-32768.00" asks for at
        // least 9 places. With fewer, a leading character could be lost.
        EXPECT_GE(cifre->digitCount(), int(std::strlen(c.testo))) << "area " << area;
        // The digits are centred in the area: all of it lies on the screen.
        EXPECT_TRUE(race->rect().contains(cifre->geometry())) << "area " << area;
      }
    }
  }
}

}  // namespace
