#include <gtest/gtest.h>

#include <QCanBusFrame>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "can/CanSettings.h"
#include "can/DatiTempoT.h"
#include "can/gestorecanbus.h"
#include "controller/Alarms.h"
#include "controller/CanMerge.h"
#include "controller/ChannelTable.h"
#include "controller/PacketDispatch.h"
#include "controller/RecordingControl.h"
#include "core/AcquisitionSettings.h"
#include "core/Contatori.h"
#include "core/Edition.h"
#include "core/VisualSettings.h"
#include "tests/controller/SerialeDiProva.h"
#include "tests/support/DeviceCanFinto.h"
#include "tests/support/GlobalVehicleTest.h"
#include "tests/support/LogCapture.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr std::int64_t kT0 = 1000000000;

// Engine speed, speed 1 and fuel decoded with gain 1, so that the values the
// steps compare are the raw ones.
void canaliDiretti() {
  for (int c : {1, 3, 6}) {
    canSettings.setTipoCanale(c, 2);
    canSettings.setMinimo(c, 1);
    canSettings.setMassimo(c, 0);
    canSettings.setFormato(c, 0);
  }
}

// The packet handling alone: the channel merge stand-in puts a packet's
// engine speed (word 14 of sample 0) and speed 1 in km/h (word 15) into the
// table; what the steps ask of the rest is recorded.
class PacketDispatchTest : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    currentVisualSettings = &visualSettingsPista;
    canaliDiretti();
    registrazione.byteLiberi = 800000000;
    contatori = std::make_unique<Contatori>();
    PacketDispatch::Azioni a;
    a.adessoMs = [this] { return adesso + orologioSpostato; };
    a.trascorsoMs = [this] { return adesso; };
    a.pagina = [this] { return pagina; };
    a.vaiAPagina = [this](int id) {
      pagine.push_back(id);
      if (id != nonCostruibile) pagina = id;
    };
    a.inviaSettaggi = [this] { ++settaggi; };
    a.fraseBmw = [] { return QStringLiteral("PAR-BWW,1\r"); };
    a.loopReceived = [this](const QString& s) { loop.push_back(s.toStdString()); };
    a.aggiornaFrequenzaCan = [this] { ++frequenze; };
    a.unisciCanali = [this](const SensorDataPacket& p) {
      tabella.grezzi[ChannelTable::kGiri] = std::int32_t(p.campioni[0].parole[SensorSample::MOTORE]);
      tabella.grezzi[ChannelTable::kVelocita1] = std::int32_t(p.campioni[0].parole[SensorSample::VELOCITA_1]);
    };
    a.avviaRegistrazione = [this] {
      ++avvii;
      registrazione.attiva = true;
    };
    a.fermaRegistrazione = [this] {
      ++arresti;
      registrazione.attiva = false;
    };
    a.fineSessione = [this] { ++fineSessioni; };
    a.statoGiro = [this] { return statoGiro; };
    a.spiaBenzina = [this] { return benzina; };
    a.logString = [this](const QString& s) { log.push_back(s.toStdString()); };
    a.aggiornaSchermo = [this](const SensorDataPacket&) { ++schermo; };
    a.campioneAfr = [this] { campioniAfr.push_back(tabella.grezzi[ChannelTable::kGiri]); };
    a.giri = [this](unsigned g) { giri.push_back(g); };
    a.gestisciComandiMoto = [this](const SensorDataPacket&, float distanza) { distanze.push_back(distanza); };
    seriale.apri();
    d = std::make_unique<PacketDispatch>(tabella, *contatori, seriale.linea, registrazione, std::move(a));
  }

  // A packet at the clock, which then moves on by passo ms.
  void pacchetto(unsigned kmh = 0, unsigned rpm = 0, int passo = 100) {
    SensorDataPacket p;
    p.campioni[0].parole[SensorSample::MOTORE] = rpm;
    p.campioni[0].parole[SensorSample::VELOCITA_1] = kmh;
    pacchetto(p, passo);
  }
  void pacchetto(const SensorDataPacket& p, int passo = 100) {
    d->handleSensorData(p);
    adesso += passo;
  }

  std::int64_t adesso = kT0;
  // How far the system clock was set from the monotonic one.
  std::int64_t orologioSpostato = 0;
  ChannelTable tabella;
  std::unique_ptr<Contatori> contatori;
  SerialeDiProva seriale;
  RecordingState registrazione;
  std::unique_ptr<PacketDispatch> d;
  int pagina = PageId::kRaceWidgetQuor;
  std::vector<int> pagine;
  // A page the factory cannot build: asked for, it does not open.
  int nonCostruibile = -1;
  int settaggi = 0, frequenze = 0, avvii = 0, arresti = 0, fineSessioni = 0, schermo = 0, statoGiro = 0;
  bool benzina = false;
  std::vector<std::string> loop, log;
  std::vector<unsigned> giri;
  std::vector<float> distanze;
  // The engine speed in the table when the air/fuel matrix took its sample.
  std::vector<int> campioniAfr;
};

// A packet's 100 ms at 100 km/h (54 knots in the table) cover 2.78 m. The
// corner-by-corner setting gets the distance after it has been advanced;
// the finish line or the main menu set it back to 0.
TEST_F(PacketDispatchTest, TheDistanceGrowsByTheMetresOfAPacketBeforeTheCornerSetting) {
  const float passo = 100.0f / 3.6f * 0.1f;
  pacchetto(100);
  pacchetto(100);
  pacchetto(0);
  pacchetto(50);
  ASSERT_EQ(distanze.size(), 4u);
  EXPECT_NEAR(distanze[0], passo, 1e-4);
  EXPECT_NEAR(distanze[1], 2 * passo, 1e-4);
  EXPECT_NEAR(distanze[2], 2 * passo, 1e-4);
  EXPECT_NEAR(distanze[3], 2.5f * passo, 1e-4);
  EXPECT_EQ(d->getDistanzaPercorsa(), distanze[3]);
  d->azzeraDistanzaPercorsa();
  pacchetto(100);
  EXPECT_NEAR(distanze.back(), passo, 1e-4);
}

TEST_F(PacketDispatchTest, TransponderEventsFireOnceOnTheirFirstPacket) {
  impostaTipoMotoSenzaSeguito(99);
  struct Caso {
    const char* what;
    unsigned transponder;
    std::vector<unsigned> codici;
    std::vector<std::string> righe;
  } casi[] = {
      {"the same code twice: one line", 5, {22, 22}, {"$X2T_SPLIT1,66051"}},
      {"22, 0, 22: two lines", 4, {22, 0, 22}, {"$X2T_SPLIT1,66051", "$X2T_SPLIT1,66051"}},
      {"finish and lap", 5, {30, 34}, {"$X2T_FINISH,66051", "$X2T_LAP,66051"}},
      {"transponder 6 sends no line", 6, {22}, {}},
      {"the pit code sends no line", 5, {3}, {}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.what);
    conversionSettings.setTransponder(c.transponder);
    loop.clear();
    pacchetto();  // code 0 first
    for (unsigned codice : c.codici) {
      SensorDataPacket p;
      p.campioni[1].parole[SensorSample::DATO_SCHEDA] = codice;
      p.campioni[2].parole[SensorSample::DATO_SCHEDA] = 3;
      p.campioni[3].parole[SensorSample::DATO_SCHEDA] = 2;
      p.campioni[4].parole[SensorSample::DATO_SCHEDA] = 1;
      pacchetto(p);
    }
    EXPECT_EQ(loop, c.righe);
  }
  // Only on the race screen.
  conversionSettings.setTransponder(5);
  pagina = PageId::kMeccanicoPage;
  loop.clear();
  SensorDataPacket p;
  p.campioni[1].parole[SensorSample::DATO_SCHEDA] = 30;
  pacchetto(p);
  EXPECT_TRUE(loop.empty());
}

TEST_F(PacketDispatchTest, BoardSettingsAndTheBmwSentenceAreServedByTheNextPacket) {
  pacchetto();
  EXPECT_EQ(frequenze, 1) << "the first packet finds the model changed from none";
  EXPECT_EQ(settaggi, 0);
  d->prenotaInvioSettaggi();
  pacchetto();
  pacchetto();
  EXPECT_EQ(settaggi, 1);

  impostaTipoMotoSenzaSeguito(76);
  seriale.linea.setMuto(true);
  d->setFlagBmw();
  pacchetto();
  EXPECT_EQ(frequenze, 2);
  seriale.linea.setMuto(false);
  EXPECT_TRUE(seriale.frasi().empty()) << "pending while muted";
  pacchetto();
  pacchetto();
  const std::vector<std::string> frasi = seriale.frasi();
  EXPECT_EQ(std::count(frasi.begin(), frasi.end(), "PAR-BWW,1"), 1);
}

TEST_F(PacketDispatchTest, RecordingBySpeedOrEngineSpeedWindows) {
  acquisitionSettings.setRecordingActive(true);
  acquisitionSettings.setMinSpeed(20);
  struct Caso {
    const char* what;
    unsigned criterio;
    bool dravok;
    unsigned kmhSopra, rpmSopra;  // a packet over the threshold
    unsigned kmhSotto, rpmSotto;  // one below it
    int pacchettiArresto;         // packets below the threshold before the stop
  } casi[] = {
      {"speed 1", 2, false, 25, 0, 10, 0, 31},
      {"engine speed, even at standstill", 4, false, 0, 1000, 0, 0, 31},
      {"engine off with the 30 s window", 4, true, 0, 1000, 0, 800, 301},
  };
  // The data logger has no team display: its window is always 3 s.
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.what);
    if (Edition::dataLogger && c.dravok) continue;
    acquisitionSettings.setAutoStartCriteria(c.criterio);
    conversionSettings.setDravok(c.dravok);
    avvii = arresti = 0;
    registrazione.attiva = false;
    for (int i = 0; i < 31; ++i) pacchetto(c.kmhSopra, c.rpmSopra);
    EXPECT_EQ(avvii, 0) << "3.0 s are not more than 3 s";
    pacchetto(c.kmhSopra, c.rpmSopra);
    EXPECT_EQ(avvii, 1);
    for (int i = 0; i < c.pacchettiArresto; ++i) pacchetto(c.kmhSotto, c.rpmSotto);
    EXPECT_EQ(arresti, 0);
    pacchetto(c.kmhSotto, c.rpmSotto);
    EXPECT_EQ(arresti, 1);
  }
  // No start during start-up's flags: a logger fault or a file closing.
  acquisitionSettings.setAutoStartCriteria(2);
  registrazione.erroreLogger = true;
  avvii = 0;
  for (int i = 0; i < 40; ++i) pacchetto(30);
  EXPECT_EQ(avvii, 0);
}

// The GPS sets the system clock: the recording window and the late-packet
// line run on the monotonic clock whichever way it jumps.
TEST_F(PacketDispatchTest, ASetOfTheSystemClockNeitherHoldsNorHastensTheIntervals) {
  acquisitionSettings.setRecordingActive(true);
  acquisitionSettings.setMinSpeed(20);
  acquisitionSettings.setAutoStartCriteria(2);
  const struct {
    const char* what;
    std::int64_t salto;
  } casi[] = {{"set back an hour", -3600000}, {"set forward an hour", 3600000}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    avvii = 0;
    registrazione.attiva = false;
    registrazione.finestraSensori.ferma();
    log.clear();
    orologioSpostato = 0;
    pacchetto(25);
    orologioSpostato = c.salto;
    for (int i = 0; i < 30; ++i) pacchetto(25);
    EXPECT_EQ(avvii, 0) << "3.0 s at speed";
    pacchetto(25);
    EXPECT_EQ(avvii, 1) << "3.1 s at speed";
    orologioSpostato = 2 * c.salto;
    pacchetto(25);
    pacchetto(25);
    EXPECT_TRUE(log.empty()) << "no packet was late";
  }
}

TEST_F(PacketDispatchTest, CriterionThreeStopsARecordingTheGpsStartedOnlyOnceTheGpsAgrees) {
  acquisitionSettings.setRecordingActive(true);
  acquisitionSettings.setAutoStartCriteria(3);
  acquisitionSettings.setMinSpeed(20);
  registrazione.attiva = true;
  registrazione.partenzaGps = true;
  for (int i = 0; i < 50; ++i) pacchetto(0);
  EXPECT_EQ(arresti, 0);
  registrazione.partenzaGps = false;
  pacchetto(0);
  EXPECT_EQ(arresti, 1);
}

TEST_F(PacketDispatchTest, GuardsStopTheRecording) {
  acquisitionSettings.setRecordingActive(true);
  const struct {
    const char* what;
    std::function<void()> imposta;
  } casi[] = {
      {"recording switched off", [] { acquisitionSettings.setRecordingActive(false); }},
      {"a menu page", [this] { pagina = PageId::kMenuPage; }},
      {"no storage left", [this] { registrazione.byteLiberi = 0; }},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    acquisitionSettings.setRecordingActive(true);
    pagina = PageId::kRaceWidgetQuor;
    registrazione.byteLiberi = 800000000;
    registrazione.attiva = true;
    arresti = 0;
    c.imposta();
    pacchetto(50);
    // The data logger records whatever page is shown, and always: storage alone stops it.
    const bool ferma = !Edition::dataLogger || registrazione.byteLiberi == 0;
    EXPECT_EQ(arresti, ferma ? 1 : 0);
  }
}

TEST_F(PacketDispatchTest, TheAirFuelMatrixSamplesThisPacketWhileTheAnalysisIsOn) {
  if (Edition::dataLogger) GTEST_SKIP() << "the data logger has no air/fuel analysis";
  pacchetto(50, 3000);
  EXPECT_EQ(campioniAfr, std::vector<int>{3000}) << "after the merge, with this packet's values";
  pagina = PageId::kMenuPage;
  pacchetto(50, 4000);
  EXPECT_EQ(campioniAfr.size(), 2u) << "on every page";
  pagina = PageId::kAutodiagnosiR1Page;
  pacchetto(50, 5000);
  EXPECT_EQ(campioniAfr.size(), 2u) << "but the R1's self-diagnosis";
  pagina = PageId::kRaceWidgetQuor;
  conversionSettings.setStechioAttiva(false);
  pacchetto(50, 6000);
  EXPECT_EQ(campioniAfr.size(), 2u) << "the analysis off";
}

TEST_F(PacketDispatchTest, TheRaceScreenIsRefreshedAndAMenuEndsTheSession) {
  pacchetto(50);
  EXPECT_EQ(schermo, 1);
  EXPECT_EQ(fineSessioni, 0);
  registrazione.finestraSensori.attiva = registrazione.finestraGps.attiva = true;
  pagina = PageId::kMenuPage;
  pacchetto(50);
  EXPECT_EQ(schermo, 1);
  EXPECT_EQ(fineSessioni, 1);
  EXPECT_FALSE(registrazione.finestraSensori.attiva);
  EXPECT_FALSE(registrazione.finestraGps.attiva);
  pagina = PageId::kMeccanicoPage;
  pacchetto(50);
  EXPECT_EQ(fineSessioni, 1) << "the pit page keeps the session";
}

// The lap-times page booked by the page controller is served between the
// channel merge and the GPS quality, on every packet that finds it booked.
TEST_F(PacketDispatchTest, TheBookedLapTimesLoadComesAfterTheMergeAndBeforeTheGpsQuality) {
  std::vector<std::string> passi;
  PacketDispatch::Azioni a;
  a.adessoMs = [this] { return adesso; };
  a.trascorsoMs = [this] { return adesso; };
  a.unisciCanali = [&passi](const SensorDataPacket&) { passi.push_back("merge"); };
  a.caricamentoTempi = [&passi] { passi.push_back("lap times"); };
  a.qualitaGps = [&passi] { passi.push_back("gps"); };
  PacketDispatch solo(tabella, *contatori, seriale.linea, registrazione, std::move(a));
  solo.handleSensorData(SensorDataPacket());
  solo.handleSensorData(SensorDataPacket());
  EXPECT_EQ(passi, (std::vector<std::string>{"merge", "lap times", "gps", "merge", "lap times", "gps"}));
}

TEST_F(PacketDispatchTest, PitPageByChangeModeOne) {
  visualSettingsPista.setPaginabox(1);
  visualSettingsPista.setCambio(1);
  pacchetto(30);
  EXPECT_TRUE(d->isPitArmato());
  pacchetto(5);
  EXPECT_EQ(pagine, std::vector<int>{PageId::kMeccanicoPage});
  EXPECT_FALSE(d->isPitArmato());
  pacchetto(15);
  EXPECT_EQ(pagine.back(), PageId::kRaceWidgetQuor);
  EXPECT_TRUE(d->isPitArmato());
  // Change mode 0: lap timing arms it, the end of the session opens the page.
  visualSettingsPista.setCambio(0);
  pacchetto(50);
  EXPECT_EQ(pagine.back(), PageId::kMeccanicoPage);
}

TEST_F(PacketDispatchTest, CountersAdvanceWithSpeedAndForgetTheReserve) {
  contatori->setContNR(2.68f);
  contatori->setContR(1.0f);
  const float a = contatori->getContA();
  // 36 knots: 0.001 nautical miles a packet.
  const unsigned kmh = unsigned(std::lround(36 * 1.852));
  pacchetto(kmh, 5000);
  const float miglia = tabella.valoreCanale(ChannelTable::kVelocita1) / 36000.0f;
  EXPECT_FLOAT_EQ(contatori->getContA(), a + miglia);
  EXPECT_NEAR(contatori->getContNR(), 2.681f, 1e-4);
  int pacchetti = 1;
  while (contatori->getContNR() > 1.0f && pacchetti < 30) {
    pacchetto(kmh, 5000);
    ++pacchetti;
  }
  EXPECT_EQ(contatori->getContNR(), 0.0f) << "2.69 nautical miles without the lamp";
  EXPECT_EQ(contatori->getContR(), 0.0f);
  EXPECT_NEAR(float(pacchetti) * miglia, 0.01f, 0.0015f);
  EXPECT_NEAR(contatori->getMot1Time(), float(pacchetti) / 36000.0f, 1e-6);
  // On reserve the distance counts there.
  benzina = true;
  pacchetto(kmh, 0);
  EXPECT_NEAR(contatori->getContR(), miglia, 1e-6);
  EXPECT_NEAR(contatori->getMot1Time(), float(pacchetti) / 36000.0f, 1e-6) << "the engine stopped";
}

TEST_F(PacketDispatchTest, ALatePacketWritesAHandleLineWhileRecording) {
  pacchetto(0, 0, 350);
  pacchetto();
  EXPECT_TRUE(log.empty()) << "not recording";
  registrazione.attiva = true;
  acquisitionSettings.setRecordingActive(true);
  pacchetto(0, 0, 350);
  pacchetto(0, 0, 200);
  pacchetto();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].substr(0, 19), "Handle:350  R:500  ") << "the drift counts the late packet before too";
  EXPECT_EQ(d->derivaMs(), 500);
}

TEST_F(PacketDispatchTest, TheR1DiagnosisPageOpensAndClosesByTheEcusMarker) {
  impostaTipoMotoSenzaSeguito(44);
  SensorDataPacket marcatore;
  marcatore.campioni[0].parole[SensorSample::VELOCITA_1] = 48000;
  marcatore.campioni[0].parole[SensorSample::MOTORE] = 480;
  LogCapture righe;
  pacchetto(marcatore);
  EXPECT_EQ(pagine, std::vector<int>{PageId::kAutodiagnosiR1Page});
  pacchetto(marcatore);
  EXPECT_EQ(pagine.size(), 1u);
  pacchetto();
  EXPECT_EQ(pagine.back(), PageId::kRaceWidgetQuor);
  EXPECT_TRUE(righe.contains("Vado in diagnosi"));
  EXPECT_TRUE(righe.contains("Esco  diagnosi R1"));
}

// While the marker lasts, a page that did not open (the page on screen
// refused it) is asked for again once a second by the monotonic clock,
// whatever the packets' pace; a new marker, or leaving the open page while it
// lasts, asks at once.
TEST_F(PacketDispatchTest, TheR1DiagnosisPageIsAskedForOnceASecondWhileTheMarkerLasts) {
  impostaTipoMotoSenzaSeguito(44);
  SensorDataPacket marcatore;
  marcatore.campioni[0].parole[SensorSample::VELOCITA_1] = 48000;
  marcatore.campioni[0].parole[SensorSample::MOTORE] = 480;
  nonCostruibile = PageId::kAutodiagnosiR1Page;
  const struct {
    const char* what;
    int passoMs;
    int pacchetti;
    std::size_t richieste;
  } casi[] = {
      {"every 100 ms for 3 s", 100, 30, 3},
      {"every 10 ms for 1 s", 10, 100, 1},
      {"every 999 ms", 999, 3, 2},
      {"every 1000 ms", 1000, 3, 3},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    pacchetto();
    pagine.clear();
    LogCapture righe;
    for (int i = 0; i < c.pacchetti; ++i) pacchetto(marcatore, c.passoMs);
    EXPECT_EQ(pagine, std::vector<int>(c.richieste, PageId::kAutodiagnosiR1Page));
    EXPECT_EQ(righe.count("Vado in diagnosi"), int(c.richieste));
    EXPECT_EQ(pagina, PageId::kRaceWidgetQuor);
  }

  // Refused, then the page on screen lets it open: it does at the next second.
  pacchetto();
  pagine.clear();
  const std::int64_t inizio = adesso;
  pacchetto(marcatore);
  nonCostruibile = -1;
  while (pagina != PageId::kAutodiagnosiR1Page && adesso - inizio < 5000) pacchetto(marcatore);
  EXPECT_EQ(adesso - inizio, 1100) << "opened by the packet at the second";
  EXPECT_EQ(pagine.size(), 2u);

  // A new marker asks at once.
  nonCostruibile = PageId::kAutodiagnosiR1Page;
  pagina = PageId::kRaceWidgetQuor;
  pacchetto();
  pagine.clear();
  pacchetto(marcatore);
  pacchetto();
  pacchetto(marcatore);
  EXPECT_EQ(pagine.size(), 2u) << "a new marker";

  // The page opens; the rider leaves it while the ECU is still in diagnosis.
  nonCostruibile = -1;
  pacchetto();
  pacchetto(marcatore);
  ASSERT_EQ(pagina, PageId::kAutodiagnosiR1Page);
  pacchetto(marcatore);
  pagina = PageId::kMenuPage;
  pacchetto(marcatore);
  EXPECT_EQ(pagina, PageId::kAutodiagnosiR1Page);
}

TEST_F(PacketDispatchTest, TheEngineSpeedTickBetweenPackets) {
  visualSettingsPista.setRpmMax(16000);
  pacchetto(0, 4000);
  pacchetto(0, 5000);
  EXPECT_EQ(d->giriPrevisti(), 5500);
  // From CAN: a missing packet refreshes the rev counter.
  d->scriviRpm();
  d->scriviRpm();
  EXPECT_EQ(giri.size(), 1u);
  // On background 5 the prediction shows between packets, when the engine speed is the board's.
  canSettings.setTipoCanale(1, 1);
  visualSettingsPista.setColoreSfondo(5);
  d->scriviRpm();
  EXPECT_EQ(giri.back(), 5500u);
}

TEST_F(PacketDispatchTest, PacketsFullOfSentinelsBreakNothing) {
  for (std::uint32_t valore : {70000u, 71000u, 72000u, 0xFFFFu, 0xFFFFFFFFu, 0u}) {
    SCOPED_TRACE(valore);
    SensorDataPacket p;
    for (auto& campione : p.campioni)
      for (auto& parola : campione.parole) parola = valore;
    p.tempo = -1;
    pacchetto(p);
    for (unsigned c = 0; c < 24; ++c) EXPECT_TRUE(std::isfinite(tabella.valoreCanale(c))) << c;
    EXPECT_TRUE(std::isfinite(contatori->getContA()));
  }
}

// The road of packets to the logger with the real parts: the CAN merge on
// test buses, recording control, and a logger stand-in that writes down
// what reaches it, in order.
class DispatchOrderTest : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    currentVisualSettings = &visualSettingsPista;
    canaliDiretti();
    canSettings.setTipoCanale(3, 1);  // speed 1 from the board, below
    acquisitionSettings.setRecordingActive(true);
    acquisitionSettings.setAutoStartCriteria(2);
    acquisitionSettings.setMinSpeed(20);
    visualSettingsPista.setUnitaVel(0);
    seriale.apri();
    contatori = std::make_unique<Contatori>();
    // The wheel's pulse period of about 60 km/h.
    for (std::uint32_t periodo = 1; periodo < 0xFFFF && periodoVeloce == 0; ++periodo)
      if (conversionSettings.velocitaDaRaw(int(periodo), 1) * 1.852f < 60.0f) periodoVeloce = periodo;

    AmbienteCan ambiente;
    ambiente.adessoMs = [this] { return adesso; };
    ambiente.dopo = [](int, QObject*, std::function<void()>) {};
    ambiente.pluginPresente = [] { return true; };
    ambiente.creaDevice = [](const QString&) -> QCanBusDevice* { return new DeviceCanFinto; };
    can = std::make_unique<gestorecanbus>(ambiente);

    CanMerge::Azioni m;
    m.adessoMs = [this] { return adesso; };
    m.trascorsoMs = [this] { return adesso; };
    m.registrazioneAttiva = [this] { return registrazione->isRegistrazioneAttiva(); };
    m.logString = [this](const QString& s) { scrivi("riga " + s.left(7).toStdString()); };
    m.nuoviDatiCan = [this](std::vector<DatiTempoT*>* g) {
      scrivi("can");
      libera(g);
    };
    m.nuoviDati = [this](std::vector<DatiTempoT*>* g, const SensorDataPacket& p) {
      scrivi("dati " + std::to_string(p.tempo));
      consegnati.push_back(p.tempo);
      libera(g);
    };
    merge = std::make_unique<CanMerge>(*can, tabella, std::move(m));

    RecordingControl::Azioni r;
    r.adessoMs = [this] { return adesso; };
    r.kilobyteLiberi = [] { return 800000.0f; };
    r.collega = [this] {
      collegato = true;
      return std::vector<QMetaObject::Connection>();
    };
    r.svuotaCoda = [this] { merge->svuotaCoda(); };
    r.scaricaCoda = [this] { merge->scaricaCoda(); };
    r.setTrack = [this](const QString&) { scrivi("setTrack"); };
    r.startSession = [this] { scrivi("startSession"); };
    r.faiSync = [this] { scrivi("faiSync"); };
    r.chiudiDatalogger = [this] {
      scrivi("chiudiDatalogger");
      collegato = false;
    };
    registrazione = std::make_unique<RecordingControl>(tabella, std::move(r));

    PacketDispatch::Azioni a;
    a.adessoMs = [this] { return adesso; };
    a.trascorsoMs = [this] { return adesso; };
    a.unisciCanali = [this](const SensorDataPacket& p) { merge->unisciCanali(p); };
    a.avviaRegistrazione = [this] { registrazione->avviaRegistrazione(); };
    a.fermaRegistrazione = [this] { registrazione->fermaRegistrazione(); };
    a.logString = [this](const QString& s) { scrivi("riga " + s.left(7).toStdString()); };
    d = std::make_unique<PacketDispatch>(tabella, *contatori, seriale.linea, registrazione->stato(),
                                         std::move(a));
  }

  void scrivi(const std::string& cosa) {
    // Only the flush and close requests reach the logger unconnected.
    if (!collegato && cosa != "chiudiDatalogger" && cosa != "faiSync") persi.push_back(cosa);
    ricevuto.push_back(cosa);
  }
  static void libera(std::vector<DatiTempoT*>* g) {
    if (g == nullptr) return;
    for (DatiTempoT* r : *g) delete r;
    delete g;
  }
  // A packet numbered by its time; riding: speed 1 well over the threshold.
  void pacchetto(bool inMoto, int passo = 100) {
    SensorDataPacket p;
    p.tempo = ++numero;
    p.campioni[0].parole[SensorSample::VELOCITA_1] = inMoto ? periodoVeloce : 0xFFFF;
    p.campioni[0].parole[SensorSample::MOTORE] = 0xFFFF;
    d->handleSensorData(p);
    adesso += passo;
  }

  std::int64_t adesso = kT0;
  int numero = 0;
  std::uint32_t periodoVeloce = 0;
  ChannelTable tabella;
  std::unique_ptr<Contatori> contatori;
  SerialeDiProva seriale;
  std::unique_ptr<gestorecanbus> can;
  std::unique_ptr<CanMerge> merge;
  std::unique_ptr<RecordingControl> registrazione;
  std::unique_ptr<PacketDispatch> d;
  bool collegato = false;
  std::vector<std::string> ricevuto, persi;
  std::vector<int> consegnati;
};

TEST_F(DispatchOrderTest, EveryPacketOfARecordingReachesTheLoggerOnceInOrderBeforeTheClose) {
  ASSERT_GT(periodoVeloce, 0u);
  for (int i = 0; i < 5; ++i) pacchetto(false);
  while (!registrazione->isRegistrazioneAttiva() && numero < 100) pacchetto(true);
  ASSERT_TRUE(registrazione->isRegistrazioneAttiva());
  // The packet that started it was handled before; the next is the recording's first.
  const int primo = numero + 1;
  ASSERT_EQ(ricevuto.size(), 2u);
  EXPECT_EQ(ricevuto[0], "setTrack");
  EXPECT_EQ(ricevuto[1], "startSession");

  for (int i = 0; i < 20; ++i) pacchetto(true);
  pacchetto(true, 350);  // a late packet
  for (int i = 0; i < 20; ++i) pacchetto(true);
  while (registrazione->isRegistrazioneAttiva() && numero < 200) pacchetto(false);
  ASSERT_FALSE(registrazione->isRegistrazioneAttiva());
  const int ultimo = numero;
  EXPECT_EQ(ricevuto[2], "can") << "five packets held back";

  std::vector<int> attesi;
  for (int t = primo; t <= ultimo; ++t) attesi.push_back(t);
  EXPECT_EQ(consegnati, attesi) << "from the first to the last, none missing, none twice";
  // The last ones come at the stop, before the close.
  const auto chiusura = std::find(ricevuto.begin(), ricevuto.end(), "chiudiDatalogger");
  ASSERT_NE(chiusura, ricevuto.end());
  EXPECT_EQ(*(chiusura - 1), "faiSync");
  EXPECT_EQ(*(chiusura - 2), "dati " + std::to_string(ultimo));
  EXPECT_EQ(ricevuto.back(), "faiSync");
  EXPECT_EQ(std::count(ricevuto.begin(), ricevuto.end(), "riga Handle:"), 1);
  EXPECT_TRUE(persi.empty()) << persi.front();
  pacchetto(true);
  EXPECT_EQ(consegnati.back(), ultimo) << "nothing after the stop";
}

}  // namespace
