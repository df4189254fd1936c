/*
 * Checks lap timing from single GPS fixes up to laps, deltas, sentences and stored sessions. The
 * fixture turns passes over the lines into fixes, gives each to the timer and then runs the lap
 * logic on it, while recording hooks and a serial line on a pipe show what came out. Two times run
 * side by side and do not move each other: the GPS time inside the fixes, which gives laps and
 * sectors, and the injected clock, which gives the running lap time and the standstill. Where laps
 * and maps are stored depends on the edition, so several tests end early or are skipped on the
 * data logger.
 */
#include <gtest/gtest.h>

#include <QTime>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "controller/LapTiming.h"
#include "core/Edition.h"
#include "core/VisualSettings.h"
#include "gps/StopWatch.h"
#include "gps/TrackManager.h"
#include "tests/controller/SerialeDiProva.h"
#include "tests/support/GlobalVehicleTest.h"
#include "tests/support/LinePasses.h"
#include "tests/support/LogCapture.h"
#include "ui/PageId.h"

namespace {

using namespace linePasses;
// What a sector without a time holds in a stored lap.
constexpr std::int32_t kNo = LapTiming::kNessunTempo;
// Crossing times are in hundredths of a second since midnight, while fix() takes milliseconds:
// hence the factor 10 wherever a test goes from one to the other.
constexpr std::int32_t kT0 = 3600000;  // 10:00:00.00

// Lap timing on a circuit of the library, fed with the fixes of passes over
// its lines; the lap service's signals, the race screen and the board's
// sentences are recorded.
class LapTimingTest : public GlobalVehicleTest {
 protected:
  struct Split {
    int n;
    unsigned tempo;
  };

  void SetUp() override {
    GlobalVehicleTest::SetUp();
    seriale.apri();
    // A raw pointer because lap timing is given the address of this member, not the library
    // itself: a test can put another library behind it.
    libreria = new TrackManager();
  }
  void TearDown() override {
    // Lap timing goes first, since it still points at the library through the member.
    giri.reset();
    delete libreria;
    GlobalVehicleTest::TearDown();
  }

  // With nellaLibreria the circuit is added and loaded from the library's own entry, so its
  // results can be written back. Without it the circuit is set directly and counts as foreign to
  // the library. A second call replaces the lap timing of the first, which then starts without a
  // session.
  void crea(const Track& circuito, bool nellaLibreria = true) {
    if (nellaLibreria) libreria->addTrack(circuito);
    LapTiming::Azioni a;
    // Two clocks: adessoMs is the system clock, which a test can shift with orologioSpostato, and
    // trascorsoMs is the monotonic one. Only adesso moves both.
    a.adessoMs = [this] { return adesso + orologioSpostato; };
    a.trascorsoMs = [this] { return adesso; };
    a.nuovaSessione = [this] { ++sessioni; };
    a.nuovoSplit = [this](int n, unsigned t) { split.push_back({n, t}); };
    a.nuovoTragardo = [this](unsigned t, double) { giriEmessi.push_back(t); };
    a.etichettaSettore = [this](int s) { etichetta = s; };
    a.nomeCircuito = [this](const QString& n) { nome = n.toStdString(); };
    a.pagina = [this] { return pagina; };
    a.vaiAPagina = [this](int id) { pagine.push_back(id); };
    a.pitArmato = [this] { return armato; };
    a.setPitArmato = [this](bool b) { armato = b; };
    a.fineSessioneDaFermo = [this] { ++finiDaFermo; };
    a.bst = [this](int n) { bst.push_back(n); };
    a.lineaPosizione = [this] { return posizione; };
    giri = std::make_unique<LapTiming>(&libreria, seriale.linea, cronometro, std::move(a));
    if (nellaLibreria)
      giri->caricaCircuito(libreria->getTrack(circuito));
    else
      giri->setCircuito(circuito);
  }

  void fix(std::int64_t ms, std::int32_t x) {
    // The fix must be in the timer before the lap logic runs, as that works on the fixes stored
    // there. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(giri->timer().addFix(fixAt(ms, x)));
    giri->logicaGiroGps(true);
  }
  void ride(const std::vector<Pass>& passate) {
    for (const Pass& p : passate)
      linePasses::ride(p, [this](std::int64_t ms, std::int32_t x) { fix(ms, x); });
  }
  // A lap from finish to finish with the split crossings given as sectors.
  void giro(std::int32_t inizio, const std::vector<std::int32_t>& settori) {
    // The sectors are durations, not times of day: {2000, 2500, 2500, 3530} crosses the splits at
    // +2000, +4500 and +7000 and the finish at +10530. The list must not be empty, and the finish
    // at inizio must have been ridden already.
    std::int32_t t = inizio;
    for (std::size_t i = 0; i + 1 < settori.size(); ++i) {
      t += settori[i];
      ride({over(int(i) + 1, t)});
    }
    ride({over(0, t + settori.back())});
  }

  // Laps of all sessions in one list, in stored order. A circuit must be loaded, since circuito()
  // is dereferenced.
  std::vector<Lap> giriNellaLibreria() const {
    std::vector<Lap> tutti;
    for (const Session& s : libreria->getSessions(*giri->circuito()))
      tutti.insert(tutti.end(), s.getLaps().begin(), s.getLaps().end());
    return tutti;
  }

  // Milliseconds from an arbitrary start. Riding does not advance it; a test that needs time to
  // pass adds to it by hand.
  std::int64_t adesso = 1000000000;
  // How far the system clock was set from the monotonic one.
  std::int64_t orologioSpostato = 0;
  SerialeDiProva seriale;
  StopWatch cronometro{[] { return std::int64_t{36000000}; }};
  TrackManager* libreria = nullptr;
  std::unique_ptr<LapTiming> giri;
  int sessioni = 0;
  std::vector<Split> split;
  std::vector<unsigned> giriEmessi;
  int etichetta = 0;
  std::string nome;
  int pagina = PageId::kRaceWidgetQuor;
  std::vector<int> pagine;
  bool armato = false;
  int finiDaFermo = 0;
  std::vector<int> bst;
  // Not a valid line until a test sets it, which stands for a rider whose position is not known.
  TrackLine posizione;
};

TEST_F(LapTimingTest, SessionLapsSplitsRecordsAndTheirSentences) {
  crea(circuit(3));
  EXPECT_EQ(nome, "Prova");
  EXPECT_EQ(giri->getTempoGiroCorrenteTesto(), "-:--:--");
  EXPECT_EQ(giri->getNumeroGiri(), 0);
  for (const QString& t : {giri->getUltimoGiroTesto(), giri->getBestLapTesto(), giri->getIdealLapTesto()})
    EXPECT_EQ(t, "-:--.--");
  for (const QString& t :
       {giri->getDeltaPrecedenteTesto(), giri->getDeltaBestTesto(), giri->getDeltaIdealTesto()})
    EXPECT_EQ(t, "--.--");

  // The first crossing only opens the session: state 1 means a lap is running and none is
  // complete, 2 that at least one is, 0 that no session is open.
  ride({over(0, kT0)});
  EXPECT_EQ(sessioni, 1);
  EXPECT_EQ(giri->statoGiro(), 1);
  EXPECT_EQ(giri->timer().expectedSplit(), 1);
  EXPECT_EQ(etichetta, 1);
  EXPECT_EQ(libreria->getSessionCount(*giri->circuito()), 1u);

  // First lap 1:45.30: a new best, no previous lap to compare with.
  giro(kT0, {2000, 2500, 2500, 3530});
  ASSERT_EQ(split.size(), 3u);
  EXPECT_EQ(split[0].tempo, 2000u);
  EXPECT_EQ(split[2].n, 3);
  EXPECT_EQ(giriEmessi, std::vector<unsigned>{10530});
  // Reading the sentences also empties the recorder, so each check sees just what was sent since
  // the one before. Here the splits sent nothing, as there was no lap to compare with.
  EXPECT_EQ(seriale.frasi(), std::vector<std::string>{"$BST1"});
  EXPECT_EQ(giri->statoGiro(), 2);
  EXPECT_EQ(giri->getBestLapTesto(), "01:45.30");
  EXPECT_EQ(giri->getDeltaBestTesto(), "--.--") << "0 at the finish: the lap is the best";
  EXPECT_EQ(giri->getDeltaPrecedenteTesto(), "--.--") << "one lap only";
  EXPECT_EQ(giri->getIdealLapTesto(), "01:45.30");

  // Second lap 1:44.00, 10 hundredths ahead at each split: better than the
  // previous and the best at each, a new best at the finish.
  giro(kT0 + 10530, {1990, 2500, 2500, 3410});
  // Four crossings with two sentences each: $BST2 for the gain on the previous lap, then $BST1 for
  // the gain on the best. The lap is 1990 + 2500 + 2500 + 3410 = 10400, and 10400 - 10530 gives
  // the -01.30 below.
  EXPECT_EQ(seriale.frasi(), (std::vector<std::string>{"$BST2", "$BST1", "$BST2", "$BST1", "$BST2", "$BST1",
                                                       "$BST2", "$BST1"}));
  EXPECT_EQ(giri->getNumeroGiri(), 2);
  EXPECT_EQ(giri->getUltimoGiroTesto(), "01:44.00");
  EXPECT_EQ(giri->getDeltaPrecedenteTesto(), "-01.30");
  EXPECT_EQ(giri->getIdealLapTesto(), "01:44.00");
  // Index 4 is the sector from split 3 to the finish, and its value is that sector's own time, not
  // the time since the start of the lap.
  EXPECT_EQ(giri->circuito()->getBestLapSplit(4).hundredths(), 3410u);

  // Third lap 1.10 s behind at split 1.
  ride({over(1, kT0 + 20930 + 2100)});
  // The lap began at kT0 + 10530 + 10400 = kT0 + 20930 and takes 2100 to split 1, against 1990 in
  // the second lap: 110 behind. The three deltas agree because that lap is the previous one, the
  // best one and the holder of the best first sector. The sentences for being behind are $BST4 and
  // $BST3.
  EXPECT_EQ(giri->getDeltaBestTesto(), "+01.10");
  EXPECT_EQ(giri->getDeltaPrecedenteTesto(), "+01.10");
  EXPECT_EQ(giri->getDeltaIdealTesto(), "+01.10");
  EXPECT_EQ(seriale.frasi(), (std::vector<std::string>{"$BST4", "$BST3"}));
  EXPECT_EQ(etichetta, 2);

  const std::vector<Lap> memorizzati = giriNellaLibreria();
  if (Edition::dataLogger) {
    // The data logger's laps and best times live in the current circuit alone.
    EXPECT_TRUE(memorizzati.empty());
    // The library still has the best lap the circuit came with, while the loaded circuit has the
    // new one.
    EXPECT_EQ(libreria->getBestLap(*giri->circuito()).hundredths(), circuit(3).getBestLap().hundredths());
    EXPECT_FALSE(libreria->getTrack(*giri->circuito()).hasMap());
    EXPECT_EQ(giri->circuito()->getBestLap().hundredths(), 10400u);
    return;
  }
  ASSERT_EQ(memorizzati.size(), 2u);
  EXPECT_EQ(memorizzati[1].lapTime.hundredths(), 10400u);
  EXPECT_EQ(memorizzati[1].sectorTime[0].hundredths(), 1990u);
  EXPECT_EQ(libreria->getBestLap(*giri->circuito()).hundredths(), 10400u);
}

TEST_F(LapTimingTest, FinishCrossingsCloserThanThreeSecondsAreIgnored) {
  // The limit itself counts as a lap. In the first case the ignored crossing must not restart the
  // lap either: the result is 9000 from the first crossing, not 8701 from the second.
  const struct {
    const char* what;
    std::vector<Pass> passate;
    std::vector<unsigned> giri;
  } casi[] = {
      {"2.99 s: ignored, the lap goes on from the first",
       {over(0, kT0), over(0, kT0 + 299), over(0, kT0 + 9000)},
       {9000}},
      {"3.00 s: a lap", {over(0, kT0), over(0, kT0 + 300)}, {300}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    // The old lap timing still exists here but is not used before crea() replaces it. The new
    // library keeps the laps of one case out of the next.
    delete libreria;
    libreria = new TrackManager();
    giriEmessi.clear();
    seriale.frasi();
    crea(circuit(0));
    ride(c.passate);
    EXPECT_EQ(giriEmessi, c.giri);
    EXPECT_EQ(giri->getIdealLapTesto(), "-:--.--") << "no split lines: no ideal lap";
    EXPECT_EQ(seriale.frasi(), std::vector<std::string>{"$BST1"}) << "only the lap-level sentence";
  }
}

TEST_F(LapTimingTest, ALapAcrossMidnightIsTimedAcrossIt) {
  crea(circuit(1));
  // A day has 8640000 hundredths, so the lap to 4000 takes 6000 up to midnight and 4000 after it,
  // 10000 in all. The second sector, from 23:59:30 to 00:00:40, is 7000.
  const std::int32_t primaDiMezzanotte = 8634000;  // 23:59:00.00
  ride({over(0, primaDiMezzanotte)});
  ride({over(1, primaDiMezzanotte + 3000)});  // 23:59:30.00
  ride({over(0, 4000)});                      // 00:00:40.00
  EXPECT_EQ(giriEmessi, std::vector<unsigned>{10000});
  EXPECT_EQ(giri->getBestLapTesto(), "01:40.00");
  // The data logger keeps no laps in the library.
  if (Edition::dataLogger) {
    EXPECT_TRUE(giriNellaLibreria().empty());
    return;
  }
  ASSERT_EQ(giriNellaLibreria().size(), 1u);
  EXPECT_EQ(giriNellaLibreria()[0].sectorTime[1].hundredths(), 7000u);
}

TEST_F(LapTimingTest, AFinishInAGpsGapIsMissedAndAFixOnTheLineCountsOnce) {
  crea(circuit(0));
  // A fix exactly on the line, between two others: one crossing.
  fix(std::int64_t{kT0} * 10 - 100, -100);
  // This fix ends one stretch and begins the next, so both touch the line; counting it in both
  // would give two crossings.
  fix(std::int64_t{kT0} * 10, 0);
  fix(std::int64_t{kT0} * 10 + 100, 100);
  fix(std::int64_t{kT0} * 10 + 200, 200);
  EXPECT_EQ(sessioni, 1);
  EXPECT_EQ(giri->timer().lapStart(), kT0);
  // The next pass falls in a gap of fixes without a fix: no crossing there.
  const std::int64_t ms = std::int64_t{kT0 + 9000} * 10;
  // The positions do pass over the line, from -100 to 100, but status V marks the fixes as not
  // valid. The timer still takes them, and no crossing may come of them.
  for (std::int64_t t : {ms - 100, ms, ms + 100}) {
    ASSERT_TRUE(giri->timer().addFix(
        std::make_unique<GPS_RMC>(timeOfDay(t), 'V', at(int(t - ms)), 0.0f, 0.0f, Date(7, 3, 2024), 0.0f)));
    giri->logicaGiroGps(false);
  }
  EXPECT_TRUE(giriEmessi.empty());
  // The one after closes a lap of both.
  ride({over(0, kT0 + 18000)});
  EXPECT_EQ(giriEmessi, std::vector<unsigned>{18000});
}

TEST_F(LapTimingTest, AMissedSplitGivesNoSectorTimeAndTimingGoesOnAtTheNextLine) {
  crea(circuit(3));
  // The finish is followed by a split crossing at +499, under the limit, so split 1 stays the
  // expected one.
  ride({over(0, kT0)});
  // Split 1 only 4.99 s after the finish: ignored, still expected.
  ride({over(1, kT0 + 499)});
  EXPECT_TRUE(split.empty());
  EXPECT_EQ(giri->timer().expectedSplit(), 1);
  // Split 1 missed altogether: split 2 is found, and sectors 1 and 2 have no time.
  ride({over(2, kT0 + 4500)});
  EXPECT_TRUE(split.empty()) << "the lap service gets no record for a sector without a time";
  EXPECT_EQ(giri->timer().expectedSplit(), 3);
  EXPECT_EQ(etichetta, 3);
  ride({over(3, kT0 + 7000)});
  ASSERT_EQ(split.size(), 1u);
  EXPECT_EQ(split[0].n, 3);
  EXPECT_EQ(split[0].tempo, 2500u);
  ride({over(0, kT0 + 9000)});
  const std::vector<Lap> memorizzati = giriNellaLibreria();
  if (Edition::dataLogger) {
    EXPECT_TRUE(memorizzati.empty()) << "the data logger keeps no laps in the library";
    return;
  }
  ASSERT_EQ(memorizzati.size(), 1u);
  // The lap is stored in spite of the gaps, with the marker in the first two sectors and 9000 -
  // 7000 = 2000 in the last.
  const std::array<unsigned, 4> attesi{unsigned(kNo), unsigned(kNo), 2500, 2000};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(memorizzati[0].sectorTime[i].hundredths(), attesi[std::size_t(i)]) << i;
  EXPECT_EQ(giri->getIdealLapTesto(), "-:--.--") << "sectors 1 and 2 have no best yet";
}

TEST_F(LapTimingTest, GapsOfAMinuteOrMoreSendNoIndication) {
  crea(circuit(1));
  ride({over(0, kT0)});
  giro(kT0, {4000, 6000});
  // Drops the first lap's sentences, so that the empty list below speaks of the next crossing
  // alone.
  seriale.frasi();
  // 60.00 s behind the best lap and the last one at split 1.
  ride({over(1, kT0 + 10000 + 10000)});
  EXPECT_TRUE(seriale.frasi().empty());
  EXPECT_EQ(giri->getDeltaBestTesto(), "-----");
  ride({over(0, kT0 + 20000 + 20000)});
  EXPECT_EQ(giri->getDeltaPrecedenteTesto(), "-----") << "beyond 59.99 s";
}

TEST_F(LapTimingTest, WithTheLineClosedTheIndicationsStillCount) {
  SerialeDiProva chiusa;
  LapTiming::Azioni a;
  a.adessoMs = [this] { return adesso; };
  a.trascorsoMs = [this] { return adesso; };
  a.bst = [this](int n) { bst.push_back(n); };
  LapTiming senzaLinea(&libreria, chiusa.linea, cronometro, a);
  // With the line closed the hook still gets the 3, but the sentence is dropped, not kept for
  // later: once the line is open, only $FLAG_OFF arrives.
  senzaLinea.inviaBst(3);
  senzaLinea.inviaFlag(true);
  EXPECT_EQ(bst, std::vector<int>{3});
  chiusa.apri();
  senzaLinea.inviaFlag(false);
  EXPECT_EQ(chiusa.frasi(), std::vector<std::string>{"$FLAG_OFF"});
}

TEST_F(LapTimingTest, TheSessionEndsAfterThreeSecondsStoppedAndLapsBeyondFiveHundredAreNotStored) {
  Track pieno = circuit(0);
  libreria->addTrack(pieno);
  libreria->appendSession(pieno, Date(7, 3, 2024), Time(9, 0, 0));
  // Fills the circuit up to the limit, so the next lap is the 501st.
  for (int i = 0; i < 500; ++i) libreria->addLap(pieno, Lap());
  crea(pieno, false);
  giri->caricaCircuito(libreria->getTrack(pieno));
  EXPECT_EQ(giri->giriMemorizzati(), 500);
  ride({over(0, kT0), over(0, kT0 + 9000)});
  EXPECT_EQ(giriEmessi.size(), 1u) << "timed and emitted";
  EXPECT_EQ(libreria->getLapCount(pieno), 500u) << "not stored";

  // Two calls 5 s apart, longer than the window, so the session would end here if 2 km/h counted
  // as standing.
  for (unsigned kmh : {2u, 2u}) {
    giri->verificaFineSessione(kmh);
    adesso += 5000;
  }
  EXPECT_EQ(giri->statoGiro(), 2) << "2 km/h is riding";
  // This first call at 1 km/h starts the window. After exactly 3000 ms the session still runs; one
  // millisecond more ends it.
  giri->verificaFineSessione(1);
  adesso += 3000;
  giri->verificaFineSessione(1);
  EXPECT_EQ(giri->statoGiro(), 2) << "not before the 3 s are over";
  adesso += 1;
  giri->verificaFineSessione(0);
  EXPECT_EQ(giri->statoGiro(), 0);
  EXPECT_EQ(finiDaFermo, 1);
  EXPECT_EQ(giri->getTempoGiroCorrenteTesto(), "-:--:--");
}

// A fix whose speed is no speed says nothing of standing still or riding
// on: the standstill that ends the session runs on across it.
TEST_F(LapTimingTest, AFixWithoutASpeedNeitherEndsNorHoldsTheSession) {
  for (const float nodi : {-500.0f, 5000.0f}) {
    SCOPED_TRACE(nodi);
    crea(circuit(0));
    ride({over(0, kT0)});
    ASSERT_EQ(giri->statoGiro(), 1);
    std::int64_t ms = std::int64_t{kT0} * 10 + 2000;
    // Gives one fix with the speed in knots, then moves GPS time and clock on together. The fixes
    // lie at kAway, so that none crosses a line.
    const auto fermo = [this, &ms](float velocita, std::int64_t dopoMs) {
      ASSERT_TRUE(giri->timer().addFix(fixAt(ms, kAway, velocita)));
      giri->logicaGiroGps(true);
      ms += dopoMs;
      adesso += dopoMs;
    };
    fermo(0.0f, 1000);
    // Falls inside the standstill. Taken as riding, it would restart the window at 2000 ms, and
    // the session would still be open at 3001 ms, when the last check expects it ended.
    fermo(nodi, 1000);
    fermo(0.0f, 1001);
    EXPECT_EQ(giri->statoGiro(), 1) << "stopped for 2 s";
    fermo(0.0f, 0);
    EXPECT_EQ(giri->statoGiro(), 0) << "stopped for 3.001 s";
  }
}

// The GPS sets the system clock: the session time and the standstill window
// run on the monotonic clock whichever way it jumps.
TEST_F(LapTimingTest, ASetOfTheSystemClockNeitherHoldsNorHastensTheIntervals) {
  const struct {
    const char* what;
    std::int64_t salto;
  } casi[] = {{"set back an hour", -3600000}, {"set forward an hour", 3600000}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    orologioSpostato = 0;
    crea(circuit(0));
    ride({over(0, kT0)});
    ASSERT_EQ(giri->statoGiro(), 1);
    // The jump falls inside the running lap: a time taken from the system clock would be an hour
    // off instead of 65 s.
    orologioSpostato = c.salto;
    adesso += 65000;
    EXPECT_EQ(giri->getTempoGiroCorrenteTesto(), "00:01:05");
    // The standstill starts on the unshifted clock and is checked on the shifted one, so the jump
    // lies within the window.
    orologioSpostato = 0;
    giri->verificaFineSessione(0);
    orologioSpostato = c.salto;
    adesso += 3000;
    giri->verificaFineSessione(0);
    EXPECT_EQ(giri->statoGiro(), 1) << "stopped for 3 s";
    adesso += 1;
    giri->verificaFineSessione(0);
    EXPECT_EQ(giri->statoGiro(), 0) << "stopped for 3.001 s";
  }
}

TEST_F(LapTimingTest, ACircuitNotFromTheLibraryIsTimedButNotStored) {
  crea(circuit(0, "Sconosciuto"), false);
  ride({over(0, kT0), over(0, kT0 + 9000)});
  EXPECT_EQ(giriEmessi.size(), 1u);
  EXPECT_EQ(libreria->getTrackCount(), 0u);
  // Unloading leaves no circuit at all, so circuito() is null from here on and the next crossing
  // has no line to meet.
  giri->scaricaCircuito();
  EXPECT_EQ(giri->circuito(), nullptr);
  EXPECT_EQ(nome, "circuito non trovato");
  ride({over(0, kT0 + 20000)});
  EXPECT_EQ(giriEmessi.size(), 1u) << "without a circuit nothing is timed";
}

// The library replaced under a loaded circuit (the PC's 20 circuits, a
// USB import): its write-backs find no circuit of its name and are dropped,
// logged once; the library keeps its 20 circuits.
TEST_F(LapTimingTest, AWriteBackOfACircuitTheLibraryNoLongerHoldsIsDropped) {
  if (Edition::dataLogger) GTEST_SKIP() << "the data logger stores nothing in the library";
  // Starts out empty, so that any save of the library would show in it.
  writeFile("/home/root/circuiti.txt", "");
  crea(circuit(0));
  std::vector<Track> venti;
  for (int i = 1; i <= 20; ++i) venti.push_back(circuit(0, "Pc " + std::to_string(i)));
  *libreria = TrackManager(venti);
  LogCapture righe;
  // Opening the session and closing two laps each have something to write back, yet the log may
  // hold one line only.
  ride({over(0, kT0), over(0, kT0 + 9000), over(0, kT0 + 18000)});
  EXPECT_EQ(giriEmessi.size(), 2u) << "still timed";
  EXPECT_EQ(libreria->getTrackCount(), 20u);
  EXPECT_FALSE(libreria->contains(Track("Prova")));
  EXPECT_EQ(righe.count("circuito Prova non piu' nella libreria, non salvato"), 1);
  // Nor does the automatic finish line bring it back.
  posizione = TrackLine(at(kLineX[2]), 90);
  giri->setAutotraguardo(true);
  giri->creaAutotraguardo();
  EXPECT_TRUE(giri->circuito()->getFinishLine().isValid()) << "timed on it all the same";
  EXPECT_EQ(libreria->getTrackCount(), 20u);
  EXPECT_EQ(readFile("/home/root/circuiti.txt"), "") << "nothing to save";
  // Nor of a circuit that is not the library's own, whatever its name.
  libreria->addTrack(circuit(0, "Fuori"));
  crea(circuit(0, "Fuori"), false);
  giri->setAutotraguardo(true);
  giri->creaAutotraguardo();
  EXPECT_EQ(libreria->getTrack(Track("Fuori")).getFinishLine().position().longitude().value(), kLon);
}

TEST_F(LapTimingTest, PitPageArmedByLapTiming) {
  visualSettingsPista.setPaginabox(1);
  visualSettingsPista.setCambio(0);
  crea(circuit(0));
  // A session starting on the pit page brings the race screen back and arms the pit page.
  pagina = PageId::kMeccanicoPage;
  ride({over(0, kT0)});
  EXPECT_EQ(pagine, std::vector<int>{PageId::kRaceWidgetQuor});
  EXPECT_TRUE(armato);
  // Its end on the race screen opens it.
  pagina = PageId::kRaceWidgetQuor;
  giri->fineSessione();
  EXPECT_EQ(pagine.back(), PageId::kMeccanicoPage);
  EXPECT_FALSE(armato);
}

TEST_F(LapTimingTest, TheFirstLapOfACircuitWithoutAMapRecordsIt) {
  if (Edition::dataLogger) GTEST_SKIP() << "the data logger stores no map in the library";
  crea(circuit(0));
  ride({over(0, kT0)});
  // A fix a second for 30 s, clear of the line, gives the map its points; they are stored once the
  // finish closes the lap.
  for (int i = 1; i <= 30; ++i) fix(std::int64_t{kT0} * 10 + 1000 * i, 1000 + 100 * i);
  ride({over(0, kT0 + 9000)});
  const Track stored = libreria->getTrack(*giri->circuito());
  EXPECT_TRUE(stored.hasMap());
  EXPECT_GE(stored.getMapPointCount(), 30u);
}

TEST_F(LapTimingTest, TheMapOfAFirstLapAcrossMidnightGoesOnAfterIt) {
  if (Edition::dataLogger) GTEST_SKIP() << "the data logger stores no map in the library";
  crea(circuit(0));
  const std::int32_t primaDiMezzanotte = 8634000;  // 23:59:00.00
  ride({over(0, primaDiMezzanotte)});
  // A fix a second for 80 s, the last 20 of them after 00:00:00.
  for (int i = 1; i <= 80; ++i) fix(std::int64_t{primaDiMezzanotte} * 10 + 1000 * i, 1000 + 100 * i);
  ride({over(0, 4000)});  // 00:00:40.00
  EXPECT_EQ(giriEmessi, std::vector<unsigned>{10000});
  const Track stored = libreria->getTrack(*giri->circuito());
  EXPECT_TRUE(stored.hasMap());
  EXPECT_GE(stored.getMapPointCount(), 80u) << "points after midnight are kept too";
}

TEST_F(LapTimingTest, ANewSessionIsStampedWithTheDayAndTimeOfTheClockGiven) {
  crea(circuit(3));
  // 2024-03-07 10:00:00 UTC, far from the machine's own day.
  const std::int64_t giorno = 1709805600000;
  // Makes adesso plus the shift equal giorno exactly, without touching the monotonic clock.
  orologioSpostato = giorno - adesso;
  ride({over(0, kT0)});
  // This local list hides the fixture's session counter of the same name.
  const std::vector<Session> sessioni = libreria->getSessions(*giri->circuito());
  ASSERT_EQ(sessioni.size(), 1u);
  EXPECT_EQ(sessioni[0].getDate(), Date::fromClock(giorno));
  EXPECT_EQ(sessioni[0].getOra(), Time::fromClock(giorno));
}

TEST_F(LapTimingTest, TheAutomaticFinishLineLiesWhereTheRiderIs) {
  writeFile("/home/root/circuiti.txt", "");
  crea(circuit(0));
  giri->setAutotraguardo(true);
  EXPECT_EQ(nome, "autotraguardo >150km/h");
  // Without a valid position the request stays armed and can be tried again. The second call, with
  // a position, sets the line, ends the request, shows the circuit's name again and saves the
  // library.
  giri->creaAutotraguardo();
  EXPECT_TRUE(giri->isAutotraguardo()) << "no position yet";
  posizione = TrackLine(at(kLineX[2]), 90);
  giri->creaAutotraguardo();
  EXPECT_FALSE(giri->isAutotraguardo());
  EXPECT_EQ(nome, "Prova");
  EXPECT_EQ(giri->circuito()->getFinishLine().heading(), 90);
  EXPECT_TRUE(giri->circuito()->getFinishLine().isValid());
  EXPECT_NE(readFile("/home/root/circuiti.txt").find("Prova"), std::string::npos) << "saved";
}

}  // namespace
