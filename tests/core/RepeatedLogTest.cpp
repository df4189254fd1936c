#include "core/RepeatedLog.h"
#include "core/RepeatedLogFlusher.h"
#include "core/RepeatedLogs.h"

#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LogCapture.h"

namespace {

// The flusher's thread reads the clocks of the logs too.
using Orologio = std::atomic<std::int64_t>;

// A failure every 100 ms for 2.5 s, then a success, then the failure again.
TEST(RepeatedLog, ARunIsLoggedOnceThenCountedOnceASecondAndClosedWithItsTotal) {
  Orologio adesso{5000};
  RepeatedLog log("I2C:Errore inizializzazione I2C!", [&adesso] { return adesso.load(); });
  const LogCapture righe;
  EXPECT_FALSE(log.inCorso());
  for (int i = 0; i < 26; ++i, adesso += 100) log.fallimento();
  EXPECT_TRUE(log.inCorso());
  log.successo();
  log.successo();
  log.fallimento();
  EXPECT_EQ(righe.lines(), (std::vector<std::string>{
                               "I2C:Errore inizializzazione I2C!",
                               "I2C:Errore inizializzazione I2C! (10 more times)",
                               "I2C:Errore inizializzazione I2C! (10 more times)",
                               "I2C:Errore inizializzazione I2C! (over: 26 times in all)",
                               "I2C:Errore inizializzazione I2C!",
                           }));
}

// Lines from a peer: one every 300 ms, then a burst of a thousand that goes
// on a second later.
TEST(RepeatedLog, EventsAreWrittenWithTheirTextAtMostOnceASecondWithTheCountOfTheRest) {
  Orologio adesso{5000};
  RepeatedLog log("WiFi: from server: ", [&adesso] { return adesso.load(); });
  const LogCapture righe;
  std::vector<bool> scritti;
  for (int i = 0; i < 5; ++i, adesso += 300) scritti.push_back(log.evento("line " + std::to_string(i)));
  for (int i = 0; i < 1000; ++i) log.evento("burst");
  adesso += 1000;
  log.evento("later");
  adesso += 5000;
  RepeatedLogFlusher::scriviScaduti();
  log.evento("much later");
  EXPECT_EQ(scritti, (std::vector<bool>{true, false, false, false, true}));
  EXPECT_EQ(righe.lines(), (std::vector<std::string>{
                               "WiFi: from server: line 0",
                               "WiFi: from server: line 4 (3 not logged since the last)",
                               "WiFi: from server: later (1000 not logged since the last)",
                               "WiFi: from server: much later",
                           }));
}

// Each message keeps its own rhythm: a flood of one kind hides no other.
TEST(RepeatedLogs, EachMessageIsWrittenAtMostOnceASecondOnItsOwn) {
  Orologio adesso{0};
  RepeatedLogs log([&adesso] { return adesso.load(); });
  const LogCapture righe;
  for (int i = 0; i < 100; ++i) log.evento("WiFi: from server: ", "Ciao");
  EXPECT_TRUE(log.evento("Richiesta elenco Traguardi"));
  EXPECT_FALSE(log.evento("Richiesta elenco Traguardi"));
  adesso += 1000;
  EXPECT_TRUE(log.evento("WiFi: from server: ", "Traguardi"));
  EXPECT_EQ(righe.lines(), (std::vector<std::string>{
                               "WiFi: from server: Ciao",
                               "Richiesta elenco Traguardi",
                               "WiFi: from server: Traguardi (99 not logged since the last)",
                           }));
}

// A flood that stops: what its last second did not log is written alone
// once the second after it has passed with no line of its kind, and that
// line is the kind's line of its second. Each step: the clock moved to a
// time (ms after the first line), the flusher asked (its thread may have
// been first), events sent.
TEST(RepeatedLog, TheCountOfAFloodThatStopsIsWrittenAloneASecondAfterItsSecond) {
  struct Passo {
    std::int64_t ms;
    int eventi;
  };
  const struct {
    const char* what;
    std::vector<Passo> passi;
    std::vector<std::string> righe;
  } casi[] = {
      {"a flood that stops",
       {{0, 11}, {1999, 0}, {2000, 0}, {5000, 0}},
       {"DEBUG: RiceviSettaggi x", "DEBUG: RiceviSettaggi (10 not logged since the last)"}},
      {"events after a lone count wait for its second to end",
       {{0, 3}, {2000, 1}, {2999, 1}, {3000, 1}, {9000, 0}},
       {"DEBUG: RiceviSettaggi x", "DEBUG: RiceviSettaggi (2 not logged since the last)",
        "DEBUG: RiceviSettaggi x (2 not logged since the last)"}},
      {"a flood that goes on carries its count on its next line",
       {{0, 5}, {1000, 5}, {2000, 5}, {2500, 0}, {3999, 0}, {4000, 0}},
       {"DEBUG: RiceviSettaggi x", "DEBUG: RiceviSettaggi x (4 not logged since the last)",
        "DEBUG: RiceviSettaggi x (4 not logged since the last)",
        "DEBUG: RiceviSettaggi (4 not logged since the last)"}},
      {"one event alone leaves nothing to count", {{0, 1}, {5000, 0}}, {"DEBUG: RiceviSettaggi x"}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    Orologio adesso{70000};
    const std::int64_t inizio = adesso;
    RepeatedLog log("DEBUG: RiceviSettaggi ", [&adesso] { return adesso.load(); });
    const LogCapture righe;
    for (const Passo& p : c.passi) {
      adesso = inizio + p.ms;
      RepeatedLogFlusher::scriviScaduti();
      for (int i = 0; i < p.eventi; ++i) log.evento("x");
    }
    EXPECT_EQ(righe.lines(), c.righe);
  }
}

// Every kind gets its own count, written alone when its time comes.
TEST(RepeatedLogs, EachKindsCountIsWrittenOnItsOwnTime) {
  Orologio adesso{0};
  RepeatedLogs log([&adesso] { return adesso.load(); });
  const LogCapture righe;
  for (int i = 0; i < 4; ++i) log.evento("IMAP: ricerca: ", std::to_string(i));
  adesso = 500;
  for (int i = 0; i < 7; ++i) log.evento("SMTP:ReadyRead");
  adesso = 2000;
  RepeatedLogFlusher::scriviScaduti();
  adesso = 2500;
  RepeatedLogFlusher::scriviScaduti();
  EXPECT_EQ(righe.lines(), (std::vector<std::string>{
                               "IMAP: ricerca: 0",
                               "SMTP:ReadyRead",
                               "IMAP: ricerca: (3 not logged since the last)",
                               "SMTP:ReadyRead (6 not logged since the last)",
                           }));
}

// The flusher's own thread writes the count, however the log is used: here
// from a thread with no event loop, nothing asking for it afterwards.
TEST(RepeatedLog, TheFlushersThreadWritesTheCountWithNobodyAsking) {
  Orologio adesso{0};
  RepeatedLog log("DEBUG: ricevuto ", [&adesso] { return adesso.load(); });
  const LogCapture righe;
  std::thread([&log] {
    for (int i = 0; i < 50; ++i) log.evento("$ListaFile");
  }).join();
  adesso = RepeatedLog::kConteggioSoloMs;
  ASSERT_TRUE(QTest::qWaitFor([&] { return righe.lines().size() == 2; }, 5000));
  EXPECT_EQ(righe.lines(), (std::vector<std::string>{
                               "DEBUG: ricevuto $ListaFile",
                               "DEBUG: ricevuto (49 not logged since the last)",
                           }));
}

// A log that goes before its count is due writes it then, and is never
// touched again: its clock, gone with it, is not called.
TEST(RepeatedLog, ALogThatGoesWritesItsCountThenAndIsNeverTouchedAgain) {
  struct Sonda {
    std::atomic<std::int64_t> adesso{0};
    std::atomic<bool> andato{false};
    std::atomic<int> lettureDopo{0};
  };
  auto sonda = std::make_shared<Sonda>();
  const LogCapture righe;
  {
    auto log = std::make_unique<RepeatedLog>("Heartrate: misura di ", [sonda] {
      if (sonda->andato) ++sonda->lettureDopo;
      return sonda->adesso.load();
    });
    for (int i = 0; i < 6; ++i) log->evento("1 byte ignorata");
    sonda->adesso = 300;
    log.reset();
    sonda->andato = true;
  }
  sonda->adesso = 10000;
  RepeatedLogFlusher::scriviScaduti();
  EXPECT_EQ(sonda->lettureDopo, 0);
  EXPECT_EQ(righe.lines(), (std::vector<std::string>{
                               "Heartrate: misura di 1 byte ignorata",
                               "Heartrate: misura di (5 not logged since the last)",
                           }));
}

// Made and used before the application exists, as the program's global
// objects are: its second event, not logged, started the flusher's thread.
Orologio orologioGlobale{0};
RepeatedLog logGlobale("GoPro: discovered LE Device name: ", [] { return orologioGlobale.load(); });
const bool primoScritto = logGlobale.evento("early") && !logGlobale.evento("early");

TEST(RepeatedLog, ALogMadeAndUsedBeforeTheApplicationWorksAsAnyOther) {
  EXPECT_TRUE(primoScritto);
  const LogCapture righe;
  orologioGlobale = RepeatedLog::kConteggioSoloMs;
  ASSERT_TRUE(QTest::qWaitFor([&] { return !righe.lines().empty(); }, 5000));
  EXPECT_EQ(righe.lines(),
            std::vector<std::string>{"GoPro: discovered LE Device name: (1 not logged since the last)"});
}

}  // namespace
