/*
 * Reads the CPU and wall clocks through one helper that turns a timespec into seconds, sorts
 * samples for quantiles, and parses options strictly in pairs.
 */
#include "bench/support/Measure.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

double seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

namespace Measure {

double threadCpuSeconds() { return seconds(CLOCK_THREAD_CPUTIME_ID); }

double threadCpuSeconds(pthread_t thread) {
  clockid_t clock;
  // A thread whose clock cannot be had gives 0, the same as one that has used no time.
  return pthread_getcpuclockid(thread, &clock) == 0 ? seconds(clock) : 0;
}

double processCpuSeconds() { return seconds(CLOCK_PROCESS_CPUTIME_ID); }

double wallSeconds() { return seconds(CLOCK_MONOTONIC); }

double quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Adding 0.5 before truncating rounds to the nearest index: for ten values and q = 0.95, 8.55 +
  // 0.5 gives index 9, the largest.
  return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

bool readOptions(int argc, char* argv[], const std::vector<Option>& options, const std::string& usage) {
  for (int i = 1; i < argc; ++i) {
    const Option* found = nullptr;
    for (const Option& option : options)
      if (std::strcmp(argv[i], option.name) == 0) found = &option;
    char* end = nullptr;
    // A last option without a value leaves end null, equal to the null argv[argc], so the test
    // below rejects it before it reads *end.
    const long value = found != nullptr && i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
    if (found == nullptr || end == argv[i + 1] || *end != '\0' || value <= 0 || value > 1000000) {
      std::fprintf(stderr, "usage: %s\n", usage.c_str());
      return false;
    }
    *found->value = static_cast<int>(value);
    ++i;
  }
  return true;
}

}  // namespace Measure
