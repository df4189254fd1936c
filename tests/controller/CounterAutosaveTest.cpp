#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "controller/CounterAutosave.h"
#include "core/Contatori.h"
#include "core/ContatoriSettings.h"
#include "core/Edition.h"
#include "core/Paths.h"
#include "tests/support/RootTest.h"

namespace {

const char* const kFile = "/home/root/settings/contatoriSettings.cfg";

class CounterAutosaveTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    if (Edition::dataLogger) GTEST_SKIP() << "the data logger keeps no counters between runs";
    writeFile("/home/root/settings/.keep", "");
    contatoriSettings = ContatoriSettings(PATH_SETTINGS_DIR + "contatoriSettings.cfg");
  }
  // The distance counter as the file holds it, "" before any save.
  std::string savedContA() const {
    const std::string text = readFile(kFile);
    const std::size_t at = text.find("contA=");
    return at == std::string::npos ? "" : text.substr(at + 6, text.find('\n', at) - at - 6);
  }

  std::int64_t monotono = 5000;
};

// A crash loses at most the last minute of distance and engine time: while
// the counters change they reach the file once a minute, and not before; a
// minute without change writes nothing.
TEST_F(CounterAutosaveTest, ChangingCountersAreSavedOnceAMinute) {
  Contatori contatori;
  CounterAutosave salvataggio(contatori, [this] { return monotono; });
  const struct {
    const char* what;
    std::int64_t dopoMs;
    float contA;
    const char* salvato;
  } passi[] = {
      {"changed, but within the minute", 1000, 1.5f, ""}, {"still within it", 58000, 2.5f, ""},
      {"a minute since the start", 1000, 3.5f, "3.5"},    {"changed again just after", 100, 4.5f, "3.5"},
      {"a minute since that save", 59900, 4.5f, "4.5"},   {"a minute with no change", 60000, 4.5f, "4.5"},
  };
  for (const auto& p : passi) {
    SCOPED_TRACE(p.what);
    monotono += p.dopoMs;
    contatori.setContA(p.contA);
    salvataggio.controlla();
    EXPECT_EQ(savedContA(), p.salvato);
  }
  ::unlink((root() + kFile).c_str());
  monotono += 60000;
  salvataggio.controlla();
  EXPECT_FALSE(exists(kFile)) << "unchanged since the last save: nothing written";
}

}  // namespace
