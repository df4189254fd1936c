#pragma once

#include <map>
#include <string>

// What /proc tells of another process: the CPU time of each of its threads,
// and its resident memory by what holds it.
namespace ProcessFigures {

// User and system seconds of the process's threads so far, summed by the
// thread's name (threads of one name, a pool, count together).
std::map<std::string, double> threadCpuSeconds(long pid);

// Resident kilobytes by holder: "heap" (the allocator's heap and anonymous
// blocks), "thread stacks" (each thread's stack, the main one included),
// "fonts" (font files and font caches mapped), "program and libraries" (the
// code and data of the executable and its shared libraries), "other".
std::map<std::string, long> residentKb(long pid);

}  // namespace ProcessFigures
