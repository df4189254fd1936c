/*
 * Feeds hand-built RMC, GGA and GSA packets to GpsFixes and checks what it asks of the rest of the
 * program. The fixture replaces its actions with lambdas that count calls or store arguments, and
 * some of them also change the state that the next fix will read. Time is a plain number: fix()
 * sends a packet stamped with it and then moves it on, so a run of calls makes a timeline with
 * exact intervals. The library, the recording state and the lap timer belong to the fixture, and
 * tests change them between fixes. The clock offset and the settings are globals, so SetUp gives
 * them known values before the object is built.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "controller/GpsFixes.h"
#include "controller/RecordingState.h"
#include "core/AcquisitionSettings.h"
#include "core/Edition.h"
#include "core/GPS_GGA.h"
#include "core/OpzioniSettings.h"
#include "core/VisualSettings.h"
#include "gps/GroundSpeed.h"
#include "gps/LapTimer.h"
#include "gps/TrackManager.h"
#include "tests/controller/SerialeDiProva.h"
#include "tests/support/GlobalVehicleTest.h"
#include "tests/support/LinePasses.h"
#include "tests/support/LogCapture.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"

namespace {

using namespace linePasses;

// Free storage in bytes, large enough not to matter where a test is about something else: at 58
// bytes a logged fix it lasts for over 13 million fixes.
constexpr std::int64_t kSpazio = 800000000;
// The day matches the date that fix() puts in its packets, so packet time and test clock agree and
// the offset stays 0 unless a test parts them.
const std::int64_t kInizio = QDateTime(QDate(2024, 3, 7), QTime(10, 0), Qt::UTC).toMSecsSinceEpoch();

// The GPS fix handling on the test's clock, with fixes whose UTC time is the
// clock's own, near the circuit of linePasses; lap timing, the logger and
// the race screen are recorded.
class GpsFixesTest : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    currentVisualSettings = &visualSettingsPista;
    visualSettingsPista.setTipoVel(0);  // the large field shows the GPS speed
    opzioniSettings.setFuso(0);
    gpsClockOffsetMs = 0;
    seriale.apri();
    registrazione.byteLiberi = kSpazio;
    libreria = new TrackManager(std::vector<Track>{circuit(0, "Vicino")});
    GpsFixes::Azioni a;
    // Two clocks are given: the system clock can be shifted by orologioSpostato, while the elapsed
    // time follows adesso alone. A test can thus make one jump without the other.
    a.adessoMs = [this] { return adesso + orologioSpostato; };
    a.trascorsoMs = [this] { return adesso; };
    a.pagina = [this] { return pagina; };
    a.pitVisibile = [this] { return pit; };
    a.circuitiCaricati = [this] { return circuitiCaricati; };
    a.logString = [this](const QString& s) { log.push_back(s.toStdString()); };
    a.setTrack = [this](const QString& n) { tracce.push_back(n.toStdString()); };
    a.startSession = [this] { ++sessioni; };
    a.rmcDaSalvare = [this](const GPS_RMC&, const Time&, float altezza) { altitudini.push_back(altezza); };
    a.avviaRegistrazione = [this] {
      ++avvii;
      registrazione.attiva = true;
    };
    a.fermaRegistrazione = [this] {
      ++arresti;
      registrazione.attiva = false;
    };
    a.velocita = [this](unsigned v) { velocita.push_back(v); };
    a.forzaSegnale = [this](unsigned l) { livelli.push_back(l); };
    a.gpsCollegato = [this](bool c) { collegato.push_back(c); };
    a.autotraguardo = [this] { return autotraguardo; };
    a.creaAutotraguardo = [this] { ++autotraguardi; };
    a.circuitoCaricato = [this] { return circuitoCaricato; };
    a.setCircuitoCaricato = [this](bool c) { circuitoCaricato = c; };
    // Marking the circuit as loaded is what keeps the following fixes from searching again.
    a.circuitoTrovato = [this](const Track& t) {
      trovati.push_back(t.getName());
      circuitoCaricato = true;
    };
    // With no circuit found the name is UNKNOWN, which is the track name the search cases expect
    // for a recording without one.
    a.nomeCircuito = [this] { return QString::fromStdString(trovati.empty() ? "UNKNOWN" : trovati.back()); };
    a.velocitaGiro = [this](float v) { velocitaGiro.push_back(v); };
    a.logicaGiroGps = [this](bool) { ++logiche; };
    a.tempoFinish = [this](const Time&) { ++finish; };
    // GpsFixes gets the address of the library pointer, not the library, so a test can delete the
    // library and put another in its place. The recording state is shared as well: tests set it
    // and read back what the fixes did to it.
    gps = std::make_unique<GpsFixes>(timer, &libreria, seriale.linea, registrazione, std::move(a));
  }
  void TearDown() override {
    // The object goes before the library whose pointer it can still reach.
    gps.reset();
    delete libreria;
    gpsClockOffsetMs = 0;
    GlobalVehicleTest::TearDown();
  }

  // A fix now, then the clock moves on by passo ms.
  void fix(float kmh, char stato = 'A', std::int32_t x = 0, int passo = 100) {
    // The packet carries knots, so the speed is divided by 1.852: 50 km/h becomes about 27 knots.
    // The packet is handed over and not deleted here.
    gps->handleRMC(new GPS_RMC(timeOfDay(adesso % kDayMs), stato, at(x), float(kmh / 1.852), 0.0f,
                               Date(7, 3, 2024), 0.0f));
    // The clock moves after the packet, so a check that follows fix() is already passo ms later.
    // Tests that need the exact instant pass 0.
    adesso += passo;
  }
  // A fix as the receiver gave it, its speed in knots.
  void fixNodi(float nodi, int passo = 100) {
    // No conversion here, so limits given in knots are met exactly and not through a rounded
    // division.
    gps->handleRMC(new GPS_RMC(timeOfDay(adesso % kDayMs), 'A', at(0), nodi, 0.0f, Date(7, 3, 2024), 0.0f));
    adesso += passo;
  }

  std::int64_t adesso = kInizio;
  // How far the system clock was set from the monotonic one.
  std::int64_t orologioSpostato = 0;
  LapTimer timer;
  TrackManager* libreria = nullptr;
  SerialeDiProva seriale;
  RecordingState registrazione;
  // Held by pointer so that TearDown can destroy it ahead of the members it works on.
  std::unique_ptr<GpsFixes> gps;
  int pagina = PageId::kRaceWidgetQuor;
  bool pit = false;
  bool circuitiCaricati = true;
  bool autotraguardo = false;
  bool circuitoCaricato = false;
  std::vector<std::string> log, tracce, trovati;
  std::vector<float> altitudini, velocitaGiro;
  std::vector<unsigned> velocita, livelli;
  std::vector<bool> collegato;
  int sessioni = 0, avvii = 0, arresti = 0, autotraguardi = 0, logiche = 0, finish = 0;
};

TEST_F(GpsFixesTest, TheFirstValidFixSetsTheOffsetAndTheDateAndFindsTheCircuit) {
  LogCapture righe;
  conversionSettings.setDataCertificato("2023-5-7");
  pit = true;
  fix(50, 'V');
  fix(50);
  EXPECT_FALSE(gps->isPrimoFixFatto()) << "not during the pit-time countdown, nor without a fix";
  pit = false;
  adesso = kInizio + 20000;  // the clock 1.234 s behind GPS time
  // Built by hand because fix() would stamp it with the clock's own time and show no offset.
  // 10:00:21.234 against a clock at 10:00:20.000 differs by 1234 ms, of which 1000 is kept.
  gps->handleRMC(new GPS_RMC(Time(10, 0, 21, 234), 'A', at(0), 30.0f, 0.0f, Date(7, 3, 2024), 0.0f));
  EXPECT_TRUE(gps->isPrimoFixFatto());
  EXPECT_EQ(gpsClockOffsetMs.load(), 1000) << "whole seconds of the fix minus the clock";
  EXPECT_TRUE(righe.contains("Cockpit: data per certificato=2024-3-7"));
  // The Bluetooth-only edition logs the fix's date and keeps the stored one.
  EXPECT_EQ(conversionSettings.leggiDataCertificato(), Edition::bluetoothOnly ? "2023-5-7" : "2024-3-7");
  EXPECT_TRUE(righe.contains("data: anno=2024 mese=3, giorno=7 ora=10 minuti=0 secondi=21"));
  EXPECT_EQ(trovati, std::vector<std::string>{"Vicino"});
  EXPECT_TRUE(tracce.empty()) << "not recording";
  // Once only, until the circuit is unloaded.
  fix(50);
  EXPECT_EQ(trovati.size(), 1u);
}

// The clock set after the first fix (by hand, by the network): the offset
// follows, so local times, and the names of new session files, stay the
// GPS's. The fix's own fraction of a second and its delivery move nothing.
TEST_F(GpsFixesTest, ASetClockMovesTheOffsetSoLocalTimesStayTheGps) {
  const struct {
    const char* what;
    std::int64_t passoMs;
    bool segue;
  } cases[] = {
      {"set back an hour", -3600000, true},
      {"set forward ten minutes", 600000, true},
      {"a second: the fix's own lateness", 1000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Forgetting the first fix makes the next one set the offset anew, so a case does not inherit
    // what the last jump left.
    gps->dimenticaPrimoFix();
    gpsClockOffsetMs = 0;
    // The GPS's own time, kept apart from adesso. Both start equal and move by 100 ms a fix, so a
    // difference between them comes from the case's jump alone.
    std::int64_t vero = kInizio + 60000;
    adesso = vero;
    const auto fixAlleOre = [&] {
      gps->handleRMC(
          new GPS_RMC(timeOfDay(vero % kDayMs), 'A', at(0), float(50 / 1.852), 0.0f, Date(7, 3, 2024), 0.0f));
      vero += 100;
      adesso += 100;
    };
    fixAlleOre();
    ASSERT_EQ(gpsClockOffsetMs.load(), 0);
    adesso += c.passoMs;
    LogCapture righe;
    // Three fixes but one log line expected: once the offset has followed the jump, the later
    // fixes find nothing more to correct.
    for (int i = 0; i < 3; ++i) fixAlleOre();
    if (c.segue) {
      // Within the second that the offset's whole seconds leave.
      const std::int64_t scarto = adesso + gpsClockOffsetMs.load() - vero;
      // With the clock set back an hour, an offset of 3600000 ms gives a difference of 0. Dropping
      // the fraction of a second can leave local time up to 999 ms behind the GPS, but never ahead
      // of it.
      EXPECT_TRUE(scarto > -1000 && scarto <= 0) << "the GPS's time, off by " << scarto;
      EXPECT_EQ(righe.count("Cockpit: orologio di sistema spostato di "), 1);
    } else {
      // A clock 1000 ms ahead is within what is tolerated, so the offset is left at 0 and nothing
      // is logged.
      EXPECT_EQ(gpsClockOffsetMs.load(), 0);
      EXPECT_EQ(righe.count("Cockpit: orologio di sistema spostato di "), 0);
    }
  }
}

TEST_F(GpsFixesTest, CircuitSearchOutcomes) {
  struct Caso {
    const char* what;
    std::vector<Track> libreria;
    bool caricato;  // a circuit is loaded already
    bool registrando;
    std::vector<std::string> trovati;
    std::vector<std::string> tracce;  // sessions started anew for the logger
  };
  Track lontano = circuit(0, "Lontano");
  // The finish line is moved far enough north that this circuit does not count as near. The second
  // case, which has no other circuit, depends on that.
  lontano.setFinishLine(TrackLine(Position(Latitude(kLat + 100000), Longitude(kLon)), 0));
  const Caso casi[] = {
      {"the nearest circuit, and a new session for a recording",
       {lontano, circuit(0, "Vicino")},
       false,
       true,
       {"Vicino"},
       {"Vicino"}},
      {"none near: the current circuit is kept", {lontano}, false, true, {}, {"UNKNOWN"}},
      {"an empty library: no search", {}, false, true, {}, {"UNKNOWN"}},
      {"a circuit loaded already: no search", {circuit(0, "Vicino")}, true, true, {}, {"UNKNOWN"}},
      {"not recording: nothing for the logger", {circuit(0, "Vicino")}, false, false, {"Vicino"}, {}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.what);
    // The library is swapped under the same GpsFixes, which finds the new one through the
    // pointer's address.
    delete libreria;
    libreria = new TrackManager(c.libreria);
    // The search belongs to the first fix, so without this the later cases would not search at
    // all.
    gps->dimenticaPrimoFix();
    circuitoCaricato = c.caricato;
    trovati.clear();
    tracce.clear();
    sessioni = 0;
    registrazione.attiva = c.registrando;
    acquisitionSettings.setRecordingActive(true);
    fix(50);
    EXPECT_EQ(trovati, c.trovati);
    EXPECT_EQ(tracce, c.tracce);
    // Naming the track and starting the session go together, so there must be as many sessions as
    // names.
    EXPECT_EQ(sessioni, int(c.tracce.size()));
    // A circuit counts as loaded if it was before the fix or if the search has just found one.
    EXPECT_EQ(circuitoCaricato, c.caricato || !c.trovati.empty());
  }
}

TEST_F(GpsFixesTest, TheGpsIsLostTwoSecondsAfterItsLastSentence) {
  // A step of 0 keeps the clock at the packet's instant, so the 2000 ms added below are the
  // packet's exact age.
  fix(50, 'A', 0, 0);
  EXPECT_TRUE(gps->isFixValido());
  adesso += 2000;
  gps->controllaPerdita();
  EXPECT_TRUE(collegato.empty());
  // The limit itself is still good: at 2000 ms nothing is reported, at 2001 ms the GPS is lost.
  adesso += 1;
  gps->controllaPerdita();
  EXPECT_EQ(collegato, std::vector<bool>{false});
  EXPECT_FALSE(gps->isFixValido());
  ASSERT_FALSE(velocita.empty());
  EXPECT_EQ(velocita.back(), 1000u) << "no speed";
  // A GSA sentence counts as one too.
  gps->handleGSA(new GPS_GSA('A', 3, {}, 1.5f, 1.0f, 1.0f));
  adesso += 2000;
  collegato.clear();
  gps->controllaPerdita();
  EXPECT_TRUE(collegato.empty());
}

// The GPS sets the system clock: the loss watchdog and the recording window
// run on the monotonic clock whichever way it jumps.
TEST_F(GpsFixesTest, ASetOfTheSystemClockNeitherHoldsNorHastensTheIntervals) {
  const struct {
    const char* what;
    std::int64_t salto;
  } casi[] = {{"set back an hour", -3600000}, {"set forward an hour", 3600000}};
  acquisitionSettings.setRecordingActive(true);
  acquisitionSettings.setAutoStartCriteria(1);
  acquisitionSettings.setMinSpeed(20);
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    collegato.clear();
    avvii = 0;
    registrazione.attiva = false;
    // The start window may still be open from the previous case and would shorten this one's three
    // seconds.
    registrazione.finestraGps.ferma();
    orologioSpostato = 0;
    fix(25, 'A', 0, 200);
    // The jump comes after the first fix has opened the window, so a window measured on the system
    // clock would end at once or be held for an hour.
    orologioSpostato = c.salto;
    for (int i = 0; i < 14; ++i) fix(25, 'A', 0, 200);
    EXPECT_EQ(avvii, 0) << "2.8 s at speed";
    fix(25, 'A', 0, 200);
    // The first fix is at 0 and this one at 3200 ms. The one before it, at exactly 3000 ms, is not
    // yet past the three seconds.
    fix(25, 'A', 0, 200);
    EXPECT_EQ(avvii, 1) << "3.2 s at speed";
    // The last fix already moved the clock on by 200 ms, so 1800 more make exactly 2 s since its
    // packet.
    adesso += 1800;
    gps->controllaPerdita();
    EXPECT_TRUE(collegato.empty()) << "2 s after the last sentence";
    adesso += 1;
    gps->controllaPerdita();
    EXPECT_EQ(collegato, std::vector<bool>{false});
  }
}

TEST_F(GpsFixesTest, ThePitClockIsUtcSoThatTheZoneIsAddedOnce) {
  // The clock reads 10:07:45 UTC; the GPS says 10:20:34.567. The box page
  // prints the clock with format 14, which adds the zone.
  const std::int64_t orologio = QDateTime(QDate(2024, 3, 7), QTime(10, 7, 45), Qt::UTC).toMSecsSinceEpoch();
  // Zone -11 takes 10:07 back past midnight to 23:07, so the wrap to the previous day is tried as
  // well.
  const int fusi[] = {0, 1, 2, -1, -11};
  enum class Gps { kMai, kFix, kFixDi2s, kPerso };
  const struct {
    const char* what;
    Gps gps;
    const char* utc;  // format 1
    const char* mostrato[std::size(fusi)];
  } casi[] = {
      {"no fix ever: the clock",
       Gps::kMai,
       "100745.000",
       {"10:07.4", "11:07.4", "12:07.4", "09:07.4", "23:07.4"}},
      {"a current fix: its time",
       Gps::kFix,
       "102034.567",
       {"10:20.3", "11:20.3", "12:20.3", "09:20.3", "23:20.3"}},
      {"a fix 2 s old: still its time",
       Gps::kFixDi2s,
       "102034.567",
       {"10:20.3", "11:20.3", "12:20.3", "09:20.3", "23:20.3"}},
      {"lost 2.001 s after the fix: the clock plus the GPS offset, no jump",
       Gps::kPerso,
       "102036.001",
       {"10:20.3", "11:20.3", "12:20.3", "09:20.3", "23:20.3"}},
  };
  for (const auto& c : casi) {
    for (std::size_t f = 0; f < std::size(fusi); ++f) {
      SCOPED_TRACE(std::string(c.what) + ", zone " + std::to_string(fusi[f]));
      opzioniSettings.setFuso(fusi[f]);
      gpsClockOffsetMs = 0;
      adesso = orologio;
      LapTimer fixes;
      GpsFixes::Azioni a;
      a.adessoMs = [this] { return adesso; };
      a.trascorsoMs = [this] { return adesso; };
      // A new object for each case and zone, with its own timer, so that no earlier fix can turn
      // "no fix ever" into a lost one. It is given the two clocks alone, and both read the same
      // value.
      GpsFixes g(fixes, &libreria, seriale.linea, registrazione, std::move(a));
      if (c.gps != Gps::kMai) {
        g.handleRMC(new GPS_RMC(Time(10, 20, 34, 567), 'A', at(0), 30.0f, 0.0f, Date(7, 3, 2024), 0.0f));
        // The offset is 10:20:34.567 minus 10:07:45, cut to whole seconds: 12 min 49 s. Once the
        // GPS is lost the clock reads 10:07:47.001, and adding the offset gives the expected
        // 10:20:36.001.
        adesso += c.gps == Gps::kFix ? 0 : c.gps == Gps::kFixDi2s ? 2000 : 2001;
      }
      EXPECT_EQ(g.getTempoMeccanico().toString(1), c.utc);
      // Format 14 ends with the tens of seconds, so 34.567 and 36.001 both show as .3 and the
      // display does not move when the GPS is lost.
      EXPECT_EQ(g.getTempoMeccanico().toString(14), c.mostrato[f]);
    }
  }
}

TEST_F(GpsFixesTest, CourseNeedsTwoFastValidFixes) {
  const struct {
    const char* what;
    float nodi;
    bool corso;
  } casi[] = {{"5.0 knots: no course", 5.0f, false}, {"5.1 knots", 5.1f, true}};
  // Both cases use the same GpsFixes, so the slow one runs first, while the line is still at its
  // initial position 0.
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < 2; ++i) {
      // The second fix lies 100 units east of the first at the same latitude, which gives the
      // heading 0 and the longitude kLon + 100 checked below.
      gps->handleRMC(
          new GPS_RMC(timeOfDay(adesso % kDayMs), 'A', at(100 * i), c.nodi, 0.0f, Date(7, 3, 2024), 0.0f));
      adesso += 100;
    }
    const TrackLine& linea = gps->getLineaPosizioneAttuale();
    if (c.corso) {
      EXPECT_EQ(linea.position().longitude().value(), kLon + 100);
      EXPECT_EQ(linea.heading(), 0) << "east";
    } else {
      EXPECT_EQ(linea.position().longitude().value(), 0);
    }
  }
}

TEST_F(GpsFixesTest, AutomaticFinishLineAboveOneHundredFiftyKmh) {
  autotraguardo = true;
  fix(149.9f);
  EXPECT_EQ(autotraguardi, 0);
  // The two speeds stand just either side of the limit. They travel as knots, so the comparison is
  // tried after the conversion.
  fix(150.1f);
  EXPECT_EQ(autotraguardi, 1);
}

TEST_F(GpsFixesTest, VariableBacklightByTheHour) {
  opzioniSettings.setContrast(11);
  // Each level holds until the hour with the same index: 3 before 7, 10 from 7 to 12, 8 from 12 to
  // 18, 5 from 18 to 21. From 21 on it wraps round to the first level, 3.
  const unsigned ore[4] = {7, 12, 18, 21}, livelli[4] = {3, 10, 8, 5};
  for (int i = 0; i < 4; ++i) {
    opzioniSettings.setTempoT(i, ore[i]);
    opzioniSettings.setIntens(i, livelli[i]);
  }
  const struct {
    int ora, minuti;
    // The repeated 6:59 sends nothing, while 23:10 sends level 3 again after 21:00 had already
    // sent it: a new hour brings a sentence even when the level is the same.
    const char* frase;  // nullptr: none sent
  } casi[] = {{6, 59, "$LER,4,3,"},  {6, 59, nullptr},     {7, 0, "$LER,4,10,"}, {12, 0, "$LER,4,8,"},
              {18, 30, "$LER,4,5,"}, {21, 0, "$LER,4,3,"}, {23, 10, "$LER,4,3,"}};
  for (const auto& c : casi) {
    SCOPED_TRACE(std::to_string(c.ora) + ":" + std::to_string(c.minuti));
    adesso = QDateTime(QDate(2024, 3, 7), QTime(c.ora, c.minuti), Qt::UTC).toMSecsSinceEpoch();
    fix(50);
    // Read in every case, also where nothing is expected, so that a sentence is counted for the
    // time that caused it.
    const std::vector<std::string> frasi = seriale.frasi();
    if (c.frase == nullptr)
      EXPECT_TRUE(frasi.empty());
    else
      EXPECT_EQ(frasi, std::vector<std::string>{c.frase});
  }
}

TEST_F(GpsFixesTest, RecordingByGpsSpeedStartsAndStopsAfterThreeSeconds) {
  acquisitionSettings.setRecordingActive(true);
  acquisitionSettings.setAutoStartCriteria(1);
  acquisitionSettings.setMinSpeed(20);
  // This fix opens the window at 0 and the fourteen after it reach 2800 ms, short of the three
  // seconds.
  fix(25, 'A', 0, 200);
  for (int i = 0; i < 14; ++i) fix(25, 'A', 0, 200);  // 2.8 s later
  EXPECT_EQ(avvii, 0);
  fix(25, 'V', 0, 200);  // a fix without a valid status starts the window again
  // The window opens again at the first of these fifteen, and the last is 2800 ms after it. The
  // next two fall at 3000 and 3200 ms, and the second of them starts the recording.
  for (int i = 0; i < 15; ++i) fix(25, 'A', 0, 200);
  EXPECT_EQ(avvii, 0);
  fix(25, 'A', 0, 200);
  fix(25, 'A', 0, 200);
  EXPECT_EQ(avvii, 1) << "on the first fix more than 3 s after the first one at speed";
  EXPECT_TRUE(registrazione.partenzaGps);

  // Sixteen slow fixes span exactly 3000 ms, which is not enough to stop. Of the two that follow,
  // the first is past the limit and the second must not ask for another stop.
  for (int i = 0; i < 16; ++i) fix(10, 'A', 0, 200);
  EXPECT_EQ(arresti, 0);
  fix(10, 'A', 0, 200);
  fix(10, 'A', 0, 200);
  EXPECT_EQ(arresti, 1);

  // Criterion 3: the GPS only agrees to the stop.
  acquisitionSettings.setAutoStartCriteria(3);
  registrazione.attiva = true;
  registrazione.partenzaGps = true;
  registrazione.finestraGps.ferma();
  // Eight seconds of slow fixes clear partenzaGps, yet the stop count stays at the 1 of the part
  // before.
  for (int i = 0; i < 40; ++i) fix(10, 'A', 0, 200);
  EXPECT_EQ(arresti, 1);
  EXPECT_FALSE(registrazione.partenzaGps);

  // Neither a logger fault nor a closing file lets it start.
  registrazione = RecordingState();
  // A new RecordingState also replaces the free space, so it is set again to leave the logger
  // fault as the thing under test.
  registrazione.byteLiberi = kSpazio;
  acquisitionSettings.setAutoStartCriteria(1);
  registrazione.erroreLogger = true;
  // Eight seconds at speed would be plenty for a start, so the unchanged count is due to the
  // fault.
  for (int i = 0; i < 40; ++i) fix(25, 'A', 0, 200);
  EXPECT_EQ(avvii, 1);
}

// A receiver's speed below zero, or beyond any motorcycle's, is no speed:
// the fix moves the kept fixes on, but its speed neither starts nor stops
// the recording, shows nothing, times nothing and makes no finish line.
TEST_F(GpsFixesTest, ASpeedThatIsNoSpeedCountsForNothing) {
  acquisitionSettings.setRecordingActive(true);
  acquisitionSettings.setAutoStartCriteria(1);
  acquisitionSettings.setMinSpeed(20);
  autotraguardo = true;
  const struct {
    const char* what;
    float nodi;
  } casi[] = {{"far below zero", -500.0f},
              {"just below zero", -0.01f},
              {"just beyond any motorcycle", 400.5f},
              {"far beyond", 5000.0f}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    // Every case begins with no recording and no open window, since the timings below count from
    // its first fix.
    registrazione = RecordingState();
    registrazione.byteLiberi = kSpazio;
    avvii = arresti = autotraguardi = 0;
    velocitaGiro.clear();
    for (int i = 0; i < 8; ++i) fix(25, 'A', 0, 200);
    fixNodi(c.nodi, 200);  // inside the 3 s start window
    EXPECT_EQ(timer.lastFix()->getSpeed(), c.nodi) << "the fix itself is kept";
    EXPECT_EQ(velocita.back(), 1000u) << "the race screen shows no speed";
    EXPECT_EQ(velocitaGiro.size(), 8u) << "the lap's top speed takes nothing from it";
    EXPECT_EQ(autotraguardi, 0);
    EXPECT_EQ(gps->getLineaPosizioneAttuale().position().longitude().value(), 0) << "no course";
    // The first eight fixes cover 0 to 1400 ms, the odd one comes at 1600 and these run from 1800
    // to 3200. Had the window begun again at 1800, it would hold just 1400 ms by the end and there
    // would be no start.
    for (int i = 0; i < 8; ++i) fix(25, 'A', 0, 200);
    EXPECT_EQ(avvii, 1) << "the start window ran on across the fix";
    // While recording, a run of them does not stop it.
    for (int i = 0; i < 20; ++i) fixNodi(c.nodi, 200);
    EXPECT_EQ(arresti, 0);
  }
  // The highest speed there is still counts.
  velocita.clear();
  // 400 knots are 740.8 km/h, passed on as 740 with the fraction cut off. It is also above 150
  // km/h, hence the one automatic finish line.
  fixNodi(kMaxGroundSpeedKnots);
  EXPECT_EQ(autotraguardi, 1);
  EXPECT_EQ(velocita, std::vector<unsigned>{740}) << "400 knots in km/h";
}

TEST_F(GpsFixesTest, EachLoggedFixCostsFiftyEightBytesOfTheStorage) {
  acquisitionSettings.setRecordingActive(true);
  registrazione.attiva = true;
  // The first fix takes 58 of the 100 bytes and leaves 42. The second needs more than that, so it
  // stops the recording, though its altitude is still handed over for saving.
  registrazione.byteLiberi = 100;
  // The GGA comes before the fix because the altitude saved with an RMC is taken from the GGA
  // received earlier.
  gps->handleGGA(new GPS_GGA("$GPGGA,100000.000,4537.2816,N,00919.3584,E,1,08,0.9,123.4,M,47.0,M,,*6B"));
  fix(50);
  EXPECT_EQ(registrazione.byteLiberi, 42);
  EXPECT_EQ(arresti, 0);
  gps->handleGGA(new GPS_GGA("$GPGGA,100000.000,4537.2816,N,00919.3584,E,1,08,0.9,,M,47.0,M,,*6B"));
  fix(50);
  EXPECT_EQ(arresti, 1);
  EXPECT_EQ(altitudini, (std::vector<float>{123.4f, 0.0f})) << "a GGA without altitude gives 0";
}

TEST_F(GpsFixesTest, LapTimingRunsInTheRaceViewAndOnThePitPageOnlyWhenMoving) {
  fix(15);
  EXPECT_EQ(logiche, 1);
  // On the pit page a speed is needed when no lap is running: 15 km/h does not count and 22 does.
  // The race page above took the same 15 km/h.
  pagina = PageId::kMeccanicoPage;
  fix(15);
  EXPECT_EQ(logiche, 1) << "no lap running, 15 km/h";
  fix(22);
  EXPECT_EQ(logiche, 2);
  pagina = PageId::kMenuPage;
  fix(80);
  EXPECT_EQ(logiche, 2);
  circuitiCaricati = false;
  // Back on the race page at 80 km/h, so the circuits not yet loaded are the one thing that can
  // hold lap timing back.
  pagina = PageId::kRaceWidgetQuor;
  fix(80);
  EXPECT_EQ(logiche, 2) << "not before the circuits are loaded";
}

TEST_F(GpsFixesTest, SignalLevelFromTheDilutionOfPrecision) {
  const struct {
    float dop;
    // The upper limits are inclusive: 2.0 still gives 4 and 20.0 still gives 1, while 20.5 falls
    // to 0.
    unsigned livello;
  } casi[] = {{1.0f, 5}, {2.0f, 4}, {5.0f, 3}, {10.0f, 2}, {20.0f, 1}, {20.5f, 0}, {100.0f, 0}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.dop);
    gps->livelloSegnaleGps(c.dop);
    EXPECT_EQ(livelli.back(), c.livello);
  }
  // From the packets: a GSA without a fix shows no signal and no speed; with
  // one, its PDOP at most once a second.
  livelli.clear();
  // Mode 1 is a GSA without a fix. Two calls to qualitaSegnale() follow, and the level 0 must go
  // out once.
  gps->handleGSA(new GPS_GSA('A', 1, {}, 100.0f, 100.0f, 100.0f));
  gps->qualitaSegnale();
  gps->qualitaSegnale();
  EXPECT_EQ(livelli, std::vector<unsigned>{0});
  EXPECT_EQ(velocita, std::vector<unsigned>{1000});
  gps->handleGSA(new GPS_GSA('A', 3, {}, 1.6f, 1.0f, 1.0f));
  gps->qualitaSegnale();
  EXPECT_EQ(livelli.size(), 1u) << "within the second";
  // One millisecond past the second. The PDOP of 1.6 lies between 1.0 and 2.0, so the level that
  // then goes out is 4.
  adesso += 1001;
  gps->handleGSA(new GPS_GSA('A', 3, {}, 1.6f, 1.0f, 1.0f));
  gps->qualitaSegnale();
  EXPECT_EQ(livelli.back(), 4u);
}

TEST_F(GpsFixesTest, BadRecordsAreLoggedAndMoveNothing) {
  registrazione.attiva = true;
  acquisitionSettings.setRecordingActive(true);
  // The empty record is logged with its sentence and the null one leaves no trace, so exactly one
  // log entry is expected and the timer still has no fix.
  gps->handleRMC(new GPS_RMC());
  gps->handleRMC(nullptr);
  EXPECT_EQ(log, std::vector<std::string>{GPS_RMC().getSentence().toStdString()});
  EXPECT_EQ(timer.lastFix(), nullptr);
  // Null packets of the other two kinds must be harmless as well, also when the signal quality is
  // asked for right after them.
  gps->handleGGA(nullptr);
  gps->handleGSA(nullptr);
  gps->qualitaSegnale();
  // The receiver's finish time counts only with a transponder.
  gps->handleFinish(Time(10, 0, 0));
  EXPECT_EQ(finish, 0);
  // The same finish time is passed before and after this setting, so the transponder alone decides
  // whether it counts.
  conversionSettings.setTransponder(4);
  gps->handleFinish(Time(10, 0, 0));
  EXPECT_EQ(finish, 1);
}

}  // namespace
