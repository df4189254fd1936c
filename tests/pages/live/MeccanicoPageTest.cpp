/*
 * Tests the mechanic's page, whose cells are chosen by numeric codes in the track display
 * settings. A test writes codes with cell(), opens the page from the race screen and reads titles
 * or values back; aggiornaValori() is what fills in the values. Codes must be written before
 * opening, because that is when the page decides which of its screens are in use, and with none in
 * use it does not open at all. Model, unit and channel values come from shared settings and from
 * the cockpit, so table-driven tests set what they vary for every case.
 */
#include <gtest/gtest.h>

#include <QLCDNumber>
#include <QLabel>

#include "can/CanSettings.h"
#include "core/OpzioniSettings.h"
#include "core/VisualSettings.h"
#include "pages/live/MeccanicoPage.h"
#include "tests/pages/live/LivePageFixture.h"
#include "ui/PageId.h"

namespace {

constexpr int kEmpty = 22;

class MeccanicoPageTest : public LivePageFixture {
 protected:
  void SetUp() override {
    LivePageFixture::SetUp();
    registerCockpitPage<MeccanicoPage>(PageId::kMeccanicoPage);
    standIns();
  }
  // Page and cell both count from 0, so cell(3, 5, 23) fills the sixth cell of the fourth page.
  static void cell(int page, int c, unsigned code) { visualSettingsPista.setSceltaPagina(page, c, code); }
  // From the race screen, as its key action opens it.
  MeccanicoPage* openFromRaceScreen() {
    open(PageId::kRaceWidgetQuor);
    controller->goToPage(PageId::kMeccanicoPage);
    return dynamic_cast<MeccanicoPage*>(top());
  }
  // The text cell 0 of page 0 shows for a code, with a packet.
  QString value(unsigned code, const SensorDataPacket& packet = SensorDataPacket()) {
    cell(0, 0, code);
    MeccanicoPage* p = openFromRaceScreen();
    p->aggiornaValori(packet);
    return p->valoreMostrato(0);
  }
  QString title(unsigned code) {
    cell(0, 0, code);
    return openFromRaceScreen()->titolo(0)->text();
  }
};

TEST_F(MeccanicoPageTest, EveryCellEmptyStaysOnTheRaceScreen) {
  openFromRaceScreen();
  EXPECT_EQ(current(), PageId::kRaceWidgetQuor);
}

// With a single page in use, the keys that change page come back to the same one.
TEST_F(MeccanicoPageTest, OnlyTheFourthPageInUse) {
  cell(3, 5, 23);
  MeccanicoPage* p = openFromRaceScreen();
  ASSERT_EQ(current(), PageId::kMeccanicoPage);
  EXPECT_EQ(p->getPaginaCorrente(), 3);
  for (const char* keys : {"u", "d", "D"}) {
    press(keys);
    EXPECT_EQ(p->getPaginaCorrente(), 3) << keys;
  }
  press("U");
  EXPECT_EQ(current(), PageId::kRaceWidgetQuor);
}

// Pages 0 and 2 are in use. Moving forward from 0 skips 1, moving on from 2 skips 3 and wraps to
// 0, and moving back from 0 wraps to 2.
TEST_F(MeccanicoPageTest, KeysSkipThePagesWithoutCells) {
  cell(0, 0, 23);
  cell(2, 0, 21);
  MeccanicoPage* p = openFromRaceScreen();
  EXPECT_EQ(p->getPaginaCorrente(), 0);
  press("d");
  EXPECT_EQ(p->getPaginaCorrente(), 2);
  press("D");
  EXPECT_EQ(p->getPaginaCorrente(), 0);
  press("u");
  EXPECT_EQ(p->getPaginaCorrente(), 2);
  // Each showing starts again at the first page in use.
  openFromRaceScreen();
  EXPECT_EQ(p->getPaginaCorrente(), 0);
}

// Hidden cells do not make the others close up. Cells run in rows of three: cell 2 ends the first
// row and cell 11 the fourth, so both displays have x = 560 and differ in height on the screen.
TEST_F(MeccanicoPageTest, EmptyCellsAreHiddenAndTheOthersKeepTheirPlace) {
  cell(0, 0, 23);
  cell(0, 2, 21);
  MeccanicoPage* p = openFromRaceScreen();
  EXPECT_TRUE(p->titolo(0)->isVisibleTo(p));
  EXPECT_FALSE(p->titolo(1)->isVisibleTo(p));
  EXPECT_FALSE(p->display(1)->isVisibleTo(p));
  EXPECT_TRUE(p->display(2)->isVisibleTo(p));
  EXPECT_EQ(p->titolo(2)->pos(), QPoint(550, 10));
  EXPECT_EQ(p->display(2)->geometry(), QRect(560, 50, 220, 65));
  EXPECT_EQ(p->display(11)->geometry(), QRect(560, 404, 220, 65));
  EXPECT_EQ(p->display(0)->digitCount(), 9);
}

// Code 10 depends on the model: a counter on model 8, the running time on model 70. Codes 13 and
// 35 take their titles from the names given to analog input 1 and CAN channel 8 just above.
TEST_F(MeccanicoPageTest, TitlesOfTheBoxPages) {
  analogico(1, "OIL P", 0, 10);
  canSettings.setNomeCanale(8, "Lambda");
  const struct {
    const char* what;
    unsigned model;
    unsigned code;
    const char* title;
  } cases[] = {
      {"GPS time", 8, 8, "GPS time:"},
      {"counter A", 8, 10, "Counter A:"},
      {"the total running time", 70, 10, "Total Running time:"},
      {"counter B", 8, 11, "Counter B:"},
      {"counter C", 8, 12, "Counter C:"},
      {"an analog input", 8, 13, "OIL P"},
      {"engine speed", 8, 23, "Rpm"},
      {"water temperature", 8, 24, "Temperatura"},
      {"front pressure", 8, 31, "Press. Ant."},
      {"a CAN channel", 8, 35, "Lambda"},
      {"engine time", 8, 163, "Engine Time 1:"},
      {"the predictive lap has no box title", 8, 165, ""},
      {"a code outside the catalogue", 8, 400, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    conversionSettings.setTipoMoto(c.model);
    EXPECT_EQ(title(c.code), c.title);
  }
}

TEST_F(MeccanicoPageTest, ValuesOfTheBoxPages) {
  opzioniSettings.setFuso(2);
  // With the time zone of 2 hours, 10:05:37 becomes 12:05, and the 37 seconds are cut to their
  // tens digit, 3.
  cockpit->tempoMeccanico = Time(10, 5, 37, 800);
  Contatori& counters = cockpit->contatori;
  counters.setContA(10);
  counters.setContB(4);
  counters.setContC(10);
  // A value that no counter cell may show; it would stand out if the reserve were taken for
  // counter B.
  counters.setContR(99);
  analogico(1, "OIL P", 0, 5);
  cockpit->valoriCanale = {{0, 2.1234f}, {8, 12345.7f}, {11, 20.9f}, {14, 13.24f}};
  cockpit->valoriCanaleCan[0] = 1.234f;
  conversionSettings.setDecimali(12, 4);
  const struct {
    const char* what;
    unsigned model;
    unsigned unit;
    unsigned code;
    const char* shown;
  } cases[] = {
      {"GPS time with the time zone, minutes and tens of seconds", 8, 0, 8, "12:05.3"},
      {"counter A in km/h", 8, 0, 10, "18.52"},
      {"counter A in mph", 8, 1, 10, "11.51"},
      {"model 108 counts whole units", 108, 0, 10, "   19"},
      {"model 14 without the unit", 14, 0, 10, "10.00"},
      {"model 70 the running time", 70, 0, 10, "    10"},
      {"counter B, never the reserve", 8, 0, 11, " 7.41"},
      {"counter C in mph", 8, 2, 12, "11.51"},
      {"counter C in km/h", 8, 3, 12, "18.52"},
      {"an analog input from 0 to 5: three decimals", 8, 0, 13, "2.123"},
      {"battery", 8, 0, 21, "13.2"},
      {"engine speed: the channel's integer part", 8, 0, 23, "12345"},
      {"water temperature without the L0 form", 8, 0, 24, "20"},
      {"a CAN channel, automatic decimals as two", 8, 0, 35, "1.23"},
      {"the predictive lap: blank", 8, 0, 165, ""},
      {"a code outside the catalogue: blank", 8, 0, 1000, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    conversionSettings.setTipoMoto(c.model);
    visualSettingsPista.setUnitaVel(c.unit);
    EXPECT_EQ(value(c.code), c.shown);
  }
}

// The field holds 100 + 10 * i, so samples 0, 1, 3 and 4 give 100, 110, 130 and 140 and a mixed-up
// sample shows at once. Expected texts use the same conversion functions as the settings, so this
// checks which sample is read and the number of decimals, not the scale itself.
TEST_F(MeccanicoPageTest, TyreValuesFromTheBoardsWords) {
  // Word 13 of samples 0, 1, 3 and 4 (board field 20): front pressure and
  // temperature, rear pressure and temperature.
  const SensorDataPacket packet =
      pacchettoDallaScheda([](int i, int f) { return f == 20 ? 100 + 10 * i : 0; });
  const struct {
    unsigned code;
    QString shown;
  } cases[] = {
      {31, QString::asprintf("%.2f", double(conversionSettings.pressioneDaRaw(100)))},
      {32, QString::asprintf("%.1f", double(conversionSettings.temperaturaDaRaw(110)))},
      {33, QString::asprintf("%.2f", double(conversionSettings.pressioneDaRaw(130)))},
      {34, QString::asprintf("%.1f", double(conversionSettings.temperaturaDaRaw(140)))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(value(c.code, packet), c.shown);
  }
}

TEST_F(MeccanicoPageTest, AFullPage) {
  const unsigned codes[] = {0, 1, 2, 7, 8, 10, 13, 21, 23, 24, 26, 35};
  for (int c = 0; c < 12; ++c) cell(0, c, codes[c]);
  cockpit->valoriCanale = {{8, 11000.0f}, {11, 86.0f}, {14, 13.6f}};
  MeccanicoPage* p = openFromRaceScreen();
  p->aggiornaValori(SensorDataPacket());
  screenshot("page69_MeccanicoPage");
  // Cell 8 holds codes[8], which is 23, engine speed, and so shows channel 8.
  EXPECT_EQ(p->valoreMostrato(8), "11000");
}

}  // namespace
