// The link's packet read: sentinels, retries, smoothing, on the simulated board.
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>
#include <string>
#include <thread>

#include "acquisition/I2C.h"
#include "core/Paths.h"
#include "tests/acquisition/SchedaDiProva.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"
#include "vehicle/ConversionSettings.h"

namespace {

class I2CLink : public SchedaDiProva {
 protected:
  I2C link;
};

TEST_F(I2CLink, APacketCarriesTheDecodedRecordsInTheirWords) {
  // h0..h2 periods, h3..h10 inputs 1..8, h11..h14 the smoothed inputs, h15..h20 16-bit words.
  pubblica([](int i, int f) { return f <= 2 || f >= 15 ? 1000 * (f + 1) + i : 10 * f + i; });
  const SensorDataPacket p = link.leggiDati(123456, true, true);
  EXPECT_EQ(p.tempo, 123356);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(p.parola(i, SensorSample::MOTORE), 1000u + i);
    EXPECT_EQ(p.parola(i, SensorSample::VELOCITA_1), 2000u + i);
    EXPECT_EQ(p.parola(i, SensorSample::VELOCITA_2), 3000u + i);
    for (int n = 0; n < 8; ++n) EXPECT_EQ(p.parola(i, n), 10u * (3 + n) + i) << "input " << n + 1;
    for (int n = 8; n < 14; ++n) EXPECT_EQ(p.parola(i, n), 1000u * (16 + n - 8) + i) << "word " << n;
    // Priming: the filters take the raw values.
    EXPECT_EQ(p.parola(i, SensorSample::ACQUA), 110u + i);
    EXPECT_EQ(p.parola(i, SensorSample::BATTERIA), 120u + i);
    EXPECT_EQ(p.parola(i, SensorSample::ULTERIORE), 130u + i);
    EXPECT_EQ(p.parola(i, SensorSample::OLIO), 140u + i);
  }
}

// The schedule's times are the low 32 bits of the clock: the packet time
// wraps with them, also where they cross from positive to negative.
TEST_F(I2CLink, ThePacketTimeWrapsWithTheClock) {
  struct Case {
    int programmato;
    std::int32_t tempo;
  } cases[] = {{100, 0},
               {0, -100},
               {std::numeric_limits<int>::min() + 50, std::numeric_limits<std::int32_t>::max() - 49},
               {std::numeric_limits<int>::min(), std::numeric_limits<std::int32_t>::max() - 99}};
  for (const Case& c : cases)
    EXPECT_EQ(link.leggiDati(c.programmato, true, true).tempo, c.tempo) << c.programmato;
}

TEST_F(I2CLink, SentinelsOfTheThreeStates) {
  // Nothing published yet: the board's buffer says it has no new data.
  EXPECT_EQ(link.leggiDati(1000, true, true).stato(), SensorSample::BUFFER_NON_NUOVO);

  pubblicaUniforme(7);
  SensorDataPacket p = link.leggiDati(1000, true, true);
  EXPECT_TRUE(p.isValido());
  p = link.leggiDati(1000, true, true);
  EXPECT_EQ(p.stato(), SensorSample::BUFFER_NON_NUOVO);
  EXPECT_EQ(p.parola(1, SensorSample::MOTORE), 7u) << "the other samples keep their values";

  link.setDisabilitato(true);
  const int letture = scheda->letture();
  p = link.leggiDati(1000, true, true);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(p.parola(i, SensorSample::MOTORE), SensorSample::LINK_DISABILITATO) << i;
  EXPECT_EQ(p.parola(3, 0), 7u) << "the last decoded values stay in the other words";
  EXPECT_EQ(scheda->letture(), letture) << "a disabled link does not touch the bus";
  link.setDisabilitato(false);

  pubblicaUniforme(8);
  p = link.leggiDati(1000, false, true);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(p.parola(i, SensorSample::MOTORE), SensorSample::NESSUN_DATO) << i;

  // The last buffer read had nothing new; a read that then fails is no data.
  ASSERT_EQ(link.leggiDati(1000, true, true).stato(), SensorSample::BUFFER_NON_NUOVO);
  scheda->falliscePerTrasferimenti(5);
  EXPECT_EQ(link.leggiDati(1000, true, true).stato(), SensorSample::NESSUN_DATO);
}

TEST_F(I2CLink, ABoardThatCannotBeReachedGivesNoData) {
  ASSERT_EQ(link.leggiDati(1000, true, true).stato(), SensorSample::BUFFER_NON_NUOVO);
  scheda.reset();
  testing::internal::CaptureStderr();
  const SensorDataPacket p = link.leggiDati(1000, true, true);
  testing::internal::GetCapturedStderr();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(p.parola(i, SensorSample::MOTORE), SensorSample::NESSUN_DATO) << i;
}

// A board gone for good fails every cycle: the log has one line for it and
// then a count a second, not a line a packet.
TEST_F(I2CLink, ABoardThatStoppedAnsweringIsLoggedOnceAndThenCounted) {
  scheda.reset();
  const LogCapture righe;
  testing::internal::CaptureStderr();
  for (int i = 0; i < 50; ++i) link.leggiDati(1000, true, true);
  const std::string errori = testing::internal::GetCapturedStderr();
  EXPECT_EQ(righe.count("I2C:Errore inizializzazione I2C!"), 1);
  EXPECT_EQ(std::count(errori.begin(), errori.end(), '\n'), 2) << "its details, once: " << errori;
}

TEST_F(I2CLink, FailedReadsAreRetriedFourTimesAndReported) {
  QSignalSpy nonLetti(&link, &I2C::datiNonLetti);
  struct Case {
    int fallimenti;
    bool valido;
  } cases[] = {{1, true}, {4, true}, {5, false}};
  for (const Case& c : cases) {
    pubblicaUniforme(9);
    nonLetti.clear();
    scheda->falliscePerTrasferimenti(c.fallimenti);
    const SensorDataPacket p = link.leggiDati(1000, true, true);
    EXPECT_EQ(p.isValido(), c.valido) << c.fallimenti;
    if (!c.valido) {
      EXPECT_EQ(p.stato(), SensorSample::NESSUN_DATO);
    }
    EXPECT_EQ(nonLetti.count(), 1) << c.fallimenti;
  }
  pubblicaUniforme(9);
  nonLetti.clear();
  EXPECT_TRUE(link.leggiDati(1000, true, true).isValido());
  EXPECT_EQ(nonLetti.count(), 0);
}

// A retry stands for the read that failed: after a full read, the power
// state the board reports is taken even when a transfer of every read fails.
TEST_F(I2CLink, ARetryTakesWhatTheReadItRepeatsWouldHaveTaken) {
  const struct {
    const char* what;
    bool completa;
    int fallimenti;
    bool spento;
  } cases[] = {
      {"a full read", true, 0, true},
      {"a full read retried once", true, 1, true},
      {"a full read retried four times", true, 4, true},
      {"a short read keeps the last state", false, 0, false},
      {"a short read retried keeps it too", false, 1, false},
  };
  BufferScheda::Stato spento;
  spento.alimentazione = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    statoIniziale(0);
    pubblicaUniforme(9, spento);
    scheda->falliscePerTrasferimenti(c.fallimenti);
    EXPECT_TRUE(link.leggiDati(1000, true, c.completa).isValido());
    EXPECT_EQ(link.isSpento(), c.spento);
  }
}

TEST_F(I2CLink, SmoothingStartsAfterSixteenSamplesAndRestartsOnResume) {
  pubblicaUniforme(500);
  link.leggiDati(0, true, true);
  pubblicaUniforme(500);
  link.leggiDati(0, true, true);  // 20 samples: primed at 500
  pubblicaUniforme(1000);
  SensorDataPacket p = link.leggiDati(0, true, true);
  EXPECT_EQ(p.parola(0, SensorSample::BATTERIA), 501u) << "(1000 + 499 x 500) / 500";
  EXPECT_EQ(p.parola(0, SensorSample::ACQUA), 501u);
  EXPECT_EQ(p.parola(0, SensorSample::OLIO), 501u);
  EXPECT_EQ(p.parola(0, SensorSample::ULTERIORE), 1000u) << "word 19 is never smoothed";
  EXPECT_EQ(p.parola(0, 0), 1000u);

  link.riprendi();
  pubblicaUniforme(1000);
  p = link.leggiDati(0, true, true);
  EXPECT_EQ(p.parola(9, SensorSample::BATTERIA), 1000u) << "priming again after resume";
}

// The superbike team's board puts byte values of different quantities into
// words 17, 18 and 20 of its records: with the team's stored code (65, read
// as 8 by everything else) they pass raw, for every other code smoothed.
TEST_F(I2CLink, TheTeamsWordsArePassedRaw) {
  const ConversionSettings prima = conversionSettings;
  const struct Ripristino {
    const ConversionSettings& prima;
    ~Ripristino() { conversionSettings = prima; }
  } ripristino{prima};
  for (const char* codice : {"65", "8"}) {
    SCOPED_TRACE(codice);
    writeFile("/home/root/settings/conversionSettings.cfg", std::string("I,TIPO_SENSORE_ACQUA=") + codice + "\n");
    conversionSettings = ConversionSettings(PATH_SETTINGS_DIR + "conversionSettings.cfg");
    I2C team;
    for (int k = 0; k < 2; ++k) {
      pubblicaUniforme(500);
      team.leggiDati(0, true, true);
    }
    pubblica([](int i, int f) { return f == 11 || f == 12 || f == 14 ? 10 * i + 1 : 0; });
    const SensorDataPacket p = team.leggiDati(0, true, true);
    const bool grezze = std::string(codice) == "65";
    for (int i = 0; i < 10; ++i) {
      SCOPED_TRACE(i);
      for (int parola : {SensorSample::ACQUA, SensorSample::BATTERIA, SensorSample::OLIO})
        EXPECT_EQ(p.parola(i, parola) == 10u * unsigned(i) + 1, grezze) << "word " << parola;
    }
  }
}

// The version is what the packet reads found, "%d-%d" of the minor and the
// major byte; the link itself makes no bus transfer for it.
TEST_F(I2CLink, TheFirmwareVersionIsTheLastFullPacketReads) {
  const auto leggi = [this](std::uint8_t maggiore, std::uint8_t minore, bool completa) {
    BufferScheda::Stato stato;
    stato.versione1 = maggiore;
    stato.versione2 = minore;
    pubblicaUniforme(0, stato);
    link.leggiDati(0, true, completa);
  };
  const struct {
    const char* what;
    std::function<void()> passo;
    const char* versione;
  } casi[] = {
      {"before the board has answered", [] {}, "---"},
      {"a full read", [&] { leggi(3, 12, true); }, "12-3"},
      {"a short read keeps the full read's", [&] { leggi(4, 13, false); }, "12-3"},
      {"the next full read", [&] { leggi(4, 13, true); }, "13-4"},
      {"a read that failed its retries",
       [&] {
         scheda->falliscePerTrasferimenti(5);
         link.leggiDati(0, true, true);
       },
       "---"},
      {"the board answering again", [&] { leggi(5, 14, true); }, "14-5"},
      {"a disabled link (firmware upload)",
       [&] {
         link.setDisabilitato(true);
         link.leggiDati(0, true, true);
         link.setDisabilitato(false);
       },
       "---"},
      {"after it", [&] { leggi(5, 15, true); }, "15-5"},
      {"a board that cannot be reached",
       [&] {
         scheda.reset();
         testing::internal::CaptureStderr();
         link.leggiDati(0, true, true);
         testing::internal::GetCapturedStderr();
       },
       "---"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    c.passo();
    const int letture = scheda ? scheda->letture() : 0;
    EXPECT_EQ(link.richiediVersioneFirmware(), c.versione);
    if (scheda) {
      EXPECT_EQ(scheda->letture(), letture) << "the version read the board";
    }
  }
}

// A PC or a page asking for the version leaves the board's fresh buffer to
// the packet read, and is answered at once while a packet read holds the bus.
TEST_F(I2CLink, TheFirmwareVersionNeitherTakesTheFreshBufferNorWaitsForTheBus) {
  BufferScheda::Stato stato;
  stato.versione1 = 3;
  stato.versione2 = 12;
  pubblicaUniforme(1, stato);
  ASSERT_TRUE(link.leggiDati(0, true, true).isValido());
  pubblicaUniforme(2, stato);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(link.richiediVersioneFirmware(), "12-3");
  EXPECT_TRUE(link.leggiDati(0, true, true).isValido()) << "the fresh buffer was taken";

  // At 2 kHz a full read takes about 1.9 s, all of it under the link's lock.
  pubblicaUniforme(3, stato);
  scheda->setVelocitaBus(2);
  const int letture = scheda->letture();
  std::atomic<bool> finita{false};
  std::thread lettura([&] {
    link.leggiDati(0, true, true);
    finita = true;
  });
  const bool iniziata = QTest::qWaitFor([&] { return scheda->letture() > letture; }, 10000);
  const QString versione = link.richiediVersioneFirmware();
  const bool primaDellaFine = !finita;
  lettura.join();
  ASSERT_TRUE(iniziata);
  EXPECT_EQ(versione, "12-3");
  EXPECT_TRUE(primaDellaFine) << "the version waited for the packet read";
}

}  // namespace
