#pragma once

#include <pthread.h>
#include <string>
#include <vector>

// What the measuring programs share: CPU time of threads, wall time, the
// quantiles of a sample, and their few numeric options.
namespace Measure {

// CPU seconds used so far by the calling thread, by another thread of the
// process, and by the whole process.
double threadCpuSeconds();
double threadCpuSeconds(pthread_t thread);
double processCpuSeconds();
// Seconds on a steady clock.
double wallSeconds();

// The q-quantile (0..1) of the values by nearest rank; 0 for none.
double quantile(std::vector<double> values, double q);

// Reads "--NAME VALUE" pairs into the integers named, each a positive number.
// False, with the usage printed, for anything else.
struct Option {
  const char* name;
  int* value;
};
bool readOptions(int argc, char* argv[], const std::vector<Option>& options, const std::string& usage);

}  // namespace Measure
