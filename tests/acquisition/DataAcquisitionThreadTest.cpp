// The acquisition schedule on a clock of the test's own, against the board
// link on the simulated board.
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "acquisition/DataAcquisitionThread.h"
#include "acquisition/I2C.h"
#include "acquisition/OrologioAcquisizione.h"
#include "tests/acquisition/SchedaDiProva.h"
#include "tests/support/LogCapture.h"

namespace {

// Virtual wall clock: sleeping moves it on; a test may make it jump, or
// let every reading of it take a while, as the bus transfers between them do.
class OrologioFinto : public OrologioAcquisizione {
 public:
  std::uint32_t adesso() override {
    tempo += prossimoSalto + passoPerLettura;
    prossimoSalto = 0;
    if (alTempo) alTempo(tempo);
    return tempo;
  }
  void dormi(std::uint32_t ms) override {
    sonni.push_back(ms);
    tempo += ms;
    if (dopoSonno) dopoSonno(tempo);
    if (alTempo) alTempo(tempo);
  }
  std::uint32_t tempo = 4000000000u;  // close to the 32-bit wrap on purpose
  std::uint32_t prossimoSalto = 0;
  std::uint32_t passoPerLettura = 0;
  std::vector<std::uint32_t> sonni;
  std::function<void(std::uint32_t)> dopoSonno;
  std::function<void(std::uint32_t)> alTempo;  // whenever the time moves
};

std::int32_t differenza(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b); }

class Acquisizione : public SchedaDiProva {
 protected:
  void SetUp() override {
    SchedaDiProva::SetUp();
    registro = std::make_unique<LogCapture>();
    qRegisterMetaType<SensorDataPacket>("SensorDataPacket");
  }
  void TearDown() override {
    registro.reset();
    SchedaDiProva::TearDown();
  }
  // A fresh buffer in the given power state before every read.
  void semprePronta(int alimentazione = 0) {
    stato.alimentazione = static_cast<std::uint8_t>(alimentazione);
    orologio.dopoSonno = [this](std::uint32_t) { pubblicaUniforme(1000, stato); };
    pubblicaUniforme(1000, stato);
  }
  void cicli(int n) {
    for (int i = 0; i < n; ++i) thread.ciclo();
  }

  // For the log lines the schedule promises.
  std::unique_ptr<LogCapture> registro;
  BufferScheda::Stato stato;
  OrologioFinto orologio;
  I2C link;
  DataAcquisitionThread thread{&link, &orologio};
  QSignalSpy pacchetti{&thread, &DataAcquisitionThread::dataReady};
  QSignalSpy rpm{&thread, &DataAcquisitionThread::aggiornaRpm};
  QSignalSpy spegni{&thread, &DataAcquisitionThread::spegni};
  QSignalSpy sospendi{&thread, &DataAcquisitionThread::sospendi};
};

TEST_F(Acquisizione, OnePacketEvery100MsTimedByTheScheduleAndARefreshBetween) {
  semprePronta();
  const std::uint32_t t0 = orologio.tempo;
  thread.inizia();
  cicli(20);
  ASSERT_EQ(pacchetti.count(), 10);
  EXPECT_EQ(rpm.count(), 10);
  for (int k = 0; k < 10; ++k) {
    const SensorDataPacket p = pacchetti[k][0].value<SensorDataPacket>();
    // Read tick 2 (k + 1) is due at t0 + 100 (k + 1); the packet is stamped 100 ms before.
    EXPECT_EQ(static_cast<std::uint32_t>(p.tempo), t0 + 100 * k) << k;
  }
  // The first refresh tick is already due when the start-up sleep ends.
  EXPECT_EQ(orologio.tempo, t0 + 100 + 50 * 19) << "no drift: every sleep ends on the schedule";
}

TEST_F(Acquisizione, NoNewBufferRereadsTheSameTickAtOnce) {
  pubblicaUniforme(1000);
  thread.inizia();
  cicli(3);  // refresh tick, the read of tick 2, refresh tick
  ASSERT_EQ(pacchetti.count(), 1);
  const int letture = scheda->letture();
  const std::uint32_t prima = orologio.tempo;
  cicli(3);  // three reads find nothing new
  EXPECT_EQ(scheda->letture(), letture + 3);
  EXPECT_EQ(orologio.tempo, prima) << "no sleep between them";
  pubblicaUniforme(1000);
  cicli(1);
  EXPECT_EQ(pacchetti.count(), 2);
  const SensorDataPacket p = pacchetti[1][0].value<SensorDataPacket>();
  EXPECT_EQ(static_cast<std::uint32_t>(p.tempo), pacchetti[0][0].value<SensorDataPacket>().tempo + 100u);
}

TEST_F(Acquisizione, AClockStepRestartsTheScheduleWithoutABurst) {
  semprePronta();
  thread.inizia();
  cicli(6);
  int passi = 0;
  for (std::int32_t passo : {10000, -10000}) {
    const int prima = pacchetti.count();
    orologio.prossimoSalto = static_cast<std::uint32_t>(passo);
    cicli(20);
    EXPECT_EQ(registro->count("Data Acquisition: riaggiusto il tempo"), ++passi) << passo;
    EXPECT_EQ(registro->count("DEBUG: Saltato frase"), 0) << passo;
    EXPECT_EQ(pacchetti.count() - prima, 10) << passo << ": one packet per 100 ms after the step too";
  }
}

TEST_F(Acquisizione, AWakeUpLateByMoreThan390MsSkipsAheadAndDropsOneRead) {
  semprePronta();
  thread.inizia();
  cicli(4);
  const int prima = pacchetti.count();
  orologio.prossimoSalto = 500;
  cicli(1);  // a refresh tick 500 ms late, then the catch-up
  EXPECT_EQ(registro->count("DEBUG: Saltato frase"), 1);
  cicli(2);  // the first read after the skip is not decoded
  EXPECT_EQ(pacchetti.count(), prima);
  cicli(2);
  EXPECT_EQ(pacchetti.count(), prima + 1);
}

TEST_F(Acquisizione, PowerOffOnSixReadsThenOnIsForgotten) {
  semprePronta(2);
  thread.inizia();
  cicli(12);  // six reads
  semprePronta(0);
  cicli(2);
  semprePronta(2);
  cicli(12);
  EXPECT_EQ(spegni.count(), 0);
}

TEST_F(Acquisizione, PowerOffOnTheSeventhReadIsReportedOncePerEpisode) {
  semprePronta(2);
  thread.inizia();
  // The first read is a short one, late from the start-up sleep: it keeps
  // the last state. Reads 2..8 fall on cycles 4, 6, ..., 16.
  cicli(15);
  EXPECT_EQ(spegni.count(), 0);
  cicli(1);
  EXPECT_EQ(spegni.count(), 1);
  link.setDisabilitato(true);  // what shutdown does
  cicli(40);
  EXPECT_EQ(spegni.count(), 1);
  EXPECT_EQ(registro->count("Data Acquisition: emetto spegni"), 1);
  link.setDisabilitato(false);
  semprePronta(0);
  cicli(2);
  semprePronta(2);
  cicli(14);
  EXPECT_EQ(spegni.count(), 2) << "a new episode after the board was on again";
}

// Readings of the other condition do not restart a count: only a board
// that is on again does.
TEST_F(Acquisizione, KeyOffAndPowerOffCountIndependently) {
  semprePronta(1);
  thread.inizia();
  cicli(10);  // reads 1..5; the first, short, keeps the start state: four key-off readings
  semprePronta(2);
  cicli(4);  // two power-off readings
  semprePronta(1);
  cicli(4);  // key-off readings 5 and 6
  EXPECT_EQ(sospendi.count(), 0);
  cicli(2);
  ASSERT_EQ(sospendi.count(), 1) << "the 7th key-off reading";
  EXPECT_TRUE(sospendi[0][0].toBool());
  semprePronta(2);
  cicli(8);  // power-off readings 3..6
  EXPECT_EQ(spegni.count(), 0);
  cicli(2);
  EXPECT_EQ(spegni.count(), 1) << "the 7th power-off reading";
}

TEST_F(Acquisizione, KeyOffAsksForStandByOnceAndKeyOnResumesOnce) {
  semprePronta(1);
  thread.inizia();
  cicli(30);
  ASSERT_EQ(sospendi.count(), 1);
  EXPECT_TRUE(sospendi[0][0].toBool());
  EXPECT_EQ(registro->count("Data Acquisition: emetto sospendi"), 1);
  link.setSospeso(true);  // what the controller's stand-by does
  cicli(20);
  EXPECT_EQ(sospendi.count(), 1);
  semprePronta(0);
  cicli(10);
  ASSERT_EQ(sospendi.count(), 2);
  EXPECT_FALSE(sospendi[1][0].toBool());
  link.setSospeso(false);  // the controller's resume
  cicli(10);
  semprePronta(1);
  cicli(14);
  EXPECT_EQ(sospendi.count(), 3) << "the next key-off is a new episode";
  EXPECT_TRUE(sospendi[2][0].toBool());
}

TEST_F(Acquisizione, ResumeRestartsTheSmoothing) {
  statoIniziale(1);
  semprePronta(1);
  thread.inizia();
  link.setSospeso(true);
  cicli(4);
  orologio.dopoSonno = [this](std::uint32_t) { pubblicaUniforme(500); };
  cicli(2);  // key on: resume, then a read
  ASSERT_EQ(sospendi.count(), 1);
  orologio.dopoSonno = [this](std::uint32_t) { pubblicaUniforme(1000); };
  cicli(2);
  const SensorDataPacket p = pacchetti.last()[0].value<SensorDataPacket>();
  EXPECT_EQ(p.campioni[9].parole[SensorSample::BATTERIA], 1000u) << "still priming: raw values";
}

TEST_F(Acquisizione, ADisabledLinkSleepsToTheNextTickAndEmitsNothing) {
  semprePronta();
  link.setDisabilitato(true);
  const std::uint32_t t0 = orologio.tempo;
  thread.inizia();
  cicli(40);
  EXPECT_EQ(pacchetti.count(), 0);
  EXPECT_EQ(orologio.tempo, t0 + 100 + 50 * 39) << "each cycle waits for its tick";
  EXPECT_EQ(rpm.count(), 20);
  EXPECT_EQ(registro->count("DEBUG: Saltato frase"), 0);
}

TEST_F(Acquisizione, NoBoardAtAllKeepsTheSchedule) {
  scheda.reset();
  testing::internal::CaptureStderr();
  const std::uint32_t t0 = orologio.tempo;
  thread.inizia();
  cicli(20);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(pacchetti.count(), 0);
  EXPECT_EQ(orologio.tempo, t0 + 100 + 50 * 19) << "a failed read is no reason to spin";
}

// A board with buffers of its own every 100 ms on the test's clock, none
// for a while, then again: the thread must not stay behind them.
TEST_F(Acquisizione, AfterAStaleEpisodeTheScheduleLocksOntoTheFreshBuffersAgain) {
  struct Caso {
    const char* what;
    std::uint32_t senzaDatiMs;
  };
  const Caso casi[] = {
      {"15 s without a new buffer", 15000},
      {"one buffer missed", 100},
      {"a stall that ends just under the catch-up", 400},
      {"a stall that ends past a catch-up", 1000},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.what);
    // A short read on a 400 kHz bus takes about 10 ms: two readings of the clock.
    constexpr std::uint32_t passo = 5;
    OrologioFinto tempo;
    tempo.passoPerLettura = passo;
    const std::uint32_t inizio = tempo.tempo;
    // The board's buffers fall 37 ms after the thread's ticks; the stale
    // window starts 2 s in.
    std::uint32_t prossimoBuffer = inizio + 37;
    const std::uint32_t senzaDatiDa = 2000, senzaDatiA = 2000 + c.senzaDatiMs;
    tempo.alTempo = [&](std::uint32_t t) {
      for (; differenza(t, prossimoBuffer) >= 0; prossimoBuffer += 100) {
        const std::uint32_t da = prossimoBuffer - inizio;
        if (da < senzaDatiDa || da >= senzaDatiA) pubblicaUniforme(1000);
      }
    };
    DataAcquisitionThread acquisizione(&link, &tempo);
    // Each packet: when it was emitted, and its stamp.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> emessi;
    QObject::connect(&acquisizione, &DataAcquisitionThread::dataReady, [&](const SensorDataPacket& p) {
      emessi.emplace_back(tempo.tempo, static_cast<std::uint32_t>(p.tempo));
    });
    // Reads and packets over a window, and the worst gap between a packet's
    // read and its stamp + 100.
    struct Finestra {
      int letture = 0;
      std::size_t pacchetti = 0;
      std::int32_t ritardoMassimo = 0;
    };
    const auto finoA = [&](std::uint32_t ms) {
      const int letture = scheda->letture();
      const std::size_t prima = emessi.size();
      while (differenza(tempo.tempo, inizio + ms) < 0) acquisizione.ciclo();
      Finestra f;
      f.letture = scheda->letture() - letture;
      f.pacchetti = emessi.size() - prima;
      for (std::size_t i = prima; i < emessi.size(); ++i)
        f.ritardoMassimo = std::max(f.ritardoMassimo, differenza(emessi[i].first, emessi[i].second + 100));
      return f;
    };
    acquisizione.inizia();
    const Finestra prima = finoA(senzaDatiDa);
    EXPECT_EQ(prima.letture, static_cast<int>(prima.pacchetti)) << "no polling while the board keeps up";
    EXPECT_LE(prima.ritardoMassimo, static_cast<std::int32_t>(3 * passo))
        << "the first read follows the start-up sleep";
    finoA(senzaDatiA + 1000);
    const Finestra dopo = finoA(senzaDatiA + 6000);
    EXPECT_NEAR(static_cast<double>(dopo.pacchetti), 50, 1) << "one packet per 100 ms";
    EXPECT_EQ(dopo.letture, static_cast<int>(dopo.pacchetti)) << "every read finds a new buffer: no polling";
    EXPECT_LE(dopo.ritardoMassimo, static_cast<std::int32_t>(passo)) << "stamped 100 ms before the read";
    std::size_t indietro = 0;
    for (std::size_t i = 1; i < emessi.size(); ++i)
      indietro += differenza(emessi[i].second, emessi[i - 1].second) > 0 ? 0 : 1;
    EXPECT_EQ(indietro, 0u) << "stamps only move on";
  }
}

}  // namespace
