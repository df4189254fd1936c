#include "core/RepeatedLog.h"
#include "core/RepeatedLogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/LogCapture.h"

namespace {

// A failure every 100 ms for 2.5 s, then a success, then the failure again.
TEST(RepeatedLog, ARunIsLoggedOnceThenCountedOnceASecondAndClosedWithItsTotal) {
  std::int64_t adesso = 5000;
  RepeatedLog log("I2C:Errore inizializzazione I2C!", [&adesso] { return adesso; });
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

// Lines from a peer: one every 300 ms, then a burst of a thousand.
TEST(RepeatedLog, EventsAreWrittenWithTheirTextAtMostOnceASecondWithTheCountOfTheRest) {
  std::int64_t adesso = 5000;
  RepeatedLog log("WiFi: from server: ", [&adesso] { return adesso; });
  const LogCapture righe;
  std::vector<bool> scritti;
  for (int i = 0; i < 5; ++i, adesso += 300) scritti.push_back(log.evento("line " + std::to_string(i)));
  for (int i = 0; i < 1000; ++i) log.evento("burst");
  adesso += 5000;
  log.evento("later");
  adesso += 5000;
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
  std::int64_t adesso = 0;
  RepeatedLogs log([&adesso] { return adesso; });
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

}  // namespace
