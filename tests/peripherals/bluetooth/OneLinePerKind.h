#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/RepeatedLog.h"
#include "core/RepeatedLogFlusher.h"
#include "tests/support/LogCapture.h"

// A peer's act done a hundred times within one second of the client's
// clock: each kind of line the act logs is written once, in the act's
// order (kinds: their messages, the fixed text their lines begin with); two
// seconds later each kind's count of the rest is written, alone.
inline void oneLinePerKind(std::atomic<std::int64_t>& adesso, const std::function<void()>& atto,
                           const std::vector<std::string>& tipi) {
  constexpr int kAtti = 100;
  // What the set-up logged has had its time.
  adesso += RepeatedLog::kConteggioSoloMs;
  RepeatedLogFlusher::scriviScaduti();
  const LogCapture log;
  for (int i = 0; i < kAtti; ++i) atto();
  const std::vector<std::string> righe = log.lines();
  ASSERT_EQ(righe.size(), tipi.size()) << (righe.empty() ? std::string() : righe.back());
  for (std::size_t i = 0; i < tipi.size(); ++i) EXPECT_EQ(righe[i].rfind(tipi[i], 0), 0u) << righe[i];
  adesso += RepeatedLog::kConteggioSoloMs;
  RepeatedLogFlusher::scriviScaduti();
  const std::vector<std::string> tutte = log.lines();
  std::vector<std::string> conti(tutte.begin() + static_cast<long>(righe.size()), tutte.end());
  std::vector<std::string> attesi;
  for (const std::string& t : tipi)
    attesi.push_back(t.substr(0, t.find_last_not_of(' ') + 1) + " (" + std::to_string(kAtti - 1) +
                     " not logged since the last)");
  std::sort(conti.begin(), conti.end());
  std::sort(attesi.begin(), attesi.end());
  EXPECT_EQ(conti, attesi);
}
