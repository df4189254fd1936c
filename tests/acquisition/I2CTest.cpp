// The link's packet read: sentinels, retries, smoothing, on the simulated board.
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <algorithm>
#include <limits>
#include <string>

#include "acquisition/I2C.h"
#include "core/Paths.h"
#include "vehicle/ConversionSettings.h"
#include "tests/acquisition/SchedaDiProva.h"
#include "tests/support/LogCapture.h"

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

TEST_F(I2CLink, FirmwareVersionIsMinorDashMajor) {
  BufferScheda::Stato stato;
  stato.versione1 = 3;
  stato.versione2 = 12;
  pubblicaUniforme(0, stato);
  EXPECT_EQ(link.richiediVersioneFirmware(), "12-3");
}

TEST_F(I2CLink, FirmwareVersionWithoutBusIsDashesAndBooksOneResend) {
  scheda.reset();
  QSignalSpy reinvio(&link, &I2C::inviaSettaggi);
  testing::internal::CaptureStderr();
  EXPECT_EQ(link.richiediVersioneFirmware(), "---");
  EXPECT_EQ(link.richiediVersioneFirmware(), "---");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(reinvio.count(), 1);
}

}  // namespace
