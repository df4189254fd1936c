#include "core/RepeatedLog.h"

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

}  // namespace
