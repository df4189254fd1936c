/*
 * Checks the page that sums up the laps ridden today on the current circuit: lap count, top speed,
 * best and ideal lap, gaps to the circuit's times and average. The fixture moves the local clock
 * to noon and puts a circuit with two split lines in the library. Tests add sessions, call imposta
 * to store the circuit's times and load it, open the page with mostra and compare the label texts
 * from valori. A page already open is left and entered again before its new texts are read.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <string>
#include <vector>

#include "core/Time.h"
#include "core/VisualSettings.h"
#include "pages/laps/DettagliDayPage.h"
#include "tests/pages/laps/LapPageFixture.h"

namespace {

constexpr std::int64_t kGiornoMs = 86400000;
// Stands for "no time", both as a sector of a lap and as a best or ideal time of the circuit.
constexpr unsigned N = 359900;

class DettagliDayPageTest : public LapPageFixture {
 protected:
  void SetUp() override {
    LapPageFixture::SetUp();
    // The local clock at noon: "today" cannot change under the test.
    offsetPrima_ = gpsClockOffsetMs;
    // Time since local midnight. Adding half a day minus this puts the clock at 12:00: at 15:00
    // the offset goes back three hours, at 09:00 it goes forward three.
    const std::int64_t ora = localClockMs(systemClockMs()) % kGiornoMs;
    gpsClockOffsetMs = gpsClockOffsetMs + kGiornoMs / 2 - ora;
    oggi = Date();
    ieri = oggi;
    --ieri;
    Track pista = circuito("Pista", 2);
    libreria().addTrack(pista);
  }
  void TearDown() override {
    gpsClockOffsetMs = offsetPrima_;
    LapPageFixture::TearDown();
  }
  // Replaces the circuit in the library before loading it, so the page sees the new times. The
  // circuit must already be in the library.
  void imposta(const Time& best, const Time& ideal) {
    Track t = libreria().getTrack(Track("Pista"));
    t.setBestLap(best);
    t.setIdealLap(ideal);
    libreria().replaceTrack(t);
    carica("Pista");
  }
  void mostra() {
    apri<DettagliDayPage>(PageId::kDettagliDayPage);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(current(), PageId::kDettagliDayPage);
  }
  // The seven value labels, top to bottom.
  std::vector<QString> valori() const {
    std::vector<QString> testi;
    // The value labels are told apart from the others by their maximum width alone, so a changed
    // width in the page's layout drops a value here and shifts the indexes the tests use.
    for (const QLabel* l : top()->findChildren<QLabel*>())
      if (l->maximumWidth() == 245 || l->maximumWidth() == 235) testi.push_back(l->text());
    return testi;
  }

  Date oggi;
  Date ieri;

 private:
  std::int64_t offsetPrima_ = 0;
};

TEST_F(DettagliDayPageTest, OnlyTodaysSessionsCountWhereverTheyStand) {
  const Track pista("Pista");
  Date altroGiorno = ieri;
  --altroGiorno;
  // Begun before midnight: its laps are yesterday's.
  sessione(pista, {giro(9000, {3000, 3000, 3000, N}, 250)}, ieri, Time(23, 50, 0));
  sessione(pista, {giro(10000, {3300, 3400, 3300, N}, 201.4f), giro(9850, {3200, 3500, 3150, N}, 199)}, oggi,
           Time(0, 10, 0));
  sessione(pista, {giro(8000, {2000, 2000, 2000, N}, 300)}, altroGiorno, Time(9, 0, 0));
  sessione(pista, {giro(9900, {3250, 3300, 3350, N}, 205.34f)}, oggi, Time(15, 0, 0));
  imposta(centesimi(9700), centesimi(9600));
  mostra();
  // Three laps count: 100.00, 98.50 and 99.00 s. The ideal lap adds the best sectors, 32.00 +
  // 33.00 + 31.50 = 96.50 s, across both sessions of today. The gaps are 98.50 - 97.00 and 96.50 -
  // 96.00, and the average 99.166 s is cut to 99.16, not rounded.
  EXPECT_EQ(valori(), (std::vector<QString>{"  3", "205.3 Km/h", "01:38.50", "01:36.50", "+ 00:01.50",
                                            "+ 00:00.50", "01:39.16"}));
  currentVisualSettings->setUnitaVel(1);
  controller->back();
  controller->goToPage(PageId::kDettagliDayPage);
  EXPECT_EQ(valori().at(1), "205.3 Mph") << "as stored, only the unit follows";
  currentVisualSettings->setUnitaVel(0);
  screenshot("page20_DettagliDayPage");
}

TEST_F(DettagliDayPageTest, TheIdealLapOfTheSectorsThatWereTimed) {
  const struct {
    const char* what;
    std::vector<Lap> laps;
    const char* ideal;
  } cases[] = {
      {"four sectors",
       {giro(10000, {2500, 2500, 2500, 2400}), giro(10100, {2400, 2600, 2500, 2600})},
       "01:38.00"},
      {"three sectors (split lines 1 and 2)",
       {giro(9900, {3000, 3600, 3300, N}), giro(9950, {3100, 3500, 3350, N})},
       "01:38.00"},
      {"two sectors (one split line)",
       {giro(9900, {4000, 5900, N, N}), giro(9800, {4100, 5700, N, N})},
       "01:37.00"},
      {"no split line: the best lap", {giro(9900), giro(9800)}, "01:38.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Sectors of the case before would otherwise enter the minimum and spoil the sum.
    libreria().clearSessions(Track("Pista"));
    sessione(Track("Pista"), c.laps, oggi);
    imposta(noTime(), noTime());
    mostra();
    EXPECT_EQ(valori().at(3), c.ideal);
    EXPECT_EQ(valori().at(5), "---") << "the circuit's ideal lap unset";
    controller->back();
  }
}

TEST_F(DettagliDayPageTest, TheGapsToTheCircuitsBestAndIdeal) {
  // The sectors add up to 98.00 s while the lap is 98.50 s, so best and ideal differ and a mix-up
  // of the two gaps shows. A gap of zero is still written as a gap; only a faster time or an unset
  // one gives dashes.
  sessione(Track("Pista"), {giro(9850, {3000, 3500, 3300, N})}, oggi);
  const struct {
    const char* what;
    unsigned best, ideal;
    const char* gapBest;
    const char* gapIdeal;
  } cases[] = {
      {"slower than the circuit's", 9700, 9700, "+ 00:01.50", "+ 00:01.00"},
      {"faster than the circuit's best", 9900, 9900, "---", "---"},
      {"the circuit's times unset", N, N, "---", "---"},
      {"equal", 9850, 9800, "+ 00:00.00", "+ 00:00.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    imposta(centesimi(c.best), centesimi(c.ideal));
    mostra();
    EXPECT_EQ(valori().at(4), c.gapBest);
    EXPECT_EQ(valori().at(5), c.gapIdeal);
    controller->back();
  }
}

TEST_F(DettagliDayPageTest, NoLapTodayAndNoCircuit) {
  cockpit->scaricaCircuito();
  mostra();
  EXPECT_EQ(valori(), (std::vector<QString>{"399", "299 km/h", "1:23.99", "1.59.99", "+ 1:45.00", "+ 1:32.89",
                                            "1.59.99"}))
      << "without a circuit the first texts stay";
  sessione(Track("Pista"), giri(3, 9000), ieri);
  imposta(centesimi(9700), centesimi(9600));
  controller->back();
  controller->goToPage(PageId::kDettagliDayPage);
  // The circuit has both times, yet the gaps are dashes because the day has no lap to compare.
  EXPECT_EQ(valori(), (std::vector<QString>{"  0", "0.0 Km/h", "---", "---", "---", "---", "---"}));
  // Small letters are short presses of UP and DN, capitals long ones. Of the four, only UP long
  // leaves the page.
  press("udD");
  EXPECT_EQ(current(), PageId::kDettagliDayPage);
  press("U");
  EXPECT_EQ(current(), PageId::kMenuCronoPage);
}

}  // namespace
