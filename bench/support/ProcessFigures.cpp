/*
 * Parses the text files that Linux keeps under /proc: one stat line for each thread, and smaps as
 * mapping headers each followed by its fields. What cannot be read is left out rather than
 * reported, so a process that is gone gives an empty map.
 */
#include "bench/support/ProcessFigures.h"

#include <dirent.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace ProcessFigures {

std::map<std::string, double> threadCpuSeconds(long pid) {
  std::map<std::string, double> perName;
  const std::string task = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = ::opendir(task.c_str());
  if (dir == nullptr) return perName;
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream stat(task + "/" + entry->d_name + "/stat");
    std::string line;
    // A thread can end between the listing and this read; it is then skipped.
    if (!std::getline(stat, line)) continue;
    // The name stands between the first '(' and the last ')'.
    const std::size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    const std::string name = line.substr(open + 1, close - open - 1);
    // Skips the ')' and the space after it, so reading resumes at field 3. From "7 (pool (1)) S 1"
    // the name is "pool (1)" and the first field "S".
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) utime = std::stoul(field);
      if (i == 15) stime = std::stoul(field);
    }
    // The two fields are in clock ticks: at 100 ticks a second, 250 make 2.5 s.
    perName[name] += double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
  }
  ::closedir(dir);
  return perName;
}

std::map<std::string, long> residentKb(long pid) {
  std::map<std::string, long> kb;
  std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
  std::string line;
  std::string holder;
  // A thread's stack is a writable anonymous mapping right above the
  // inaccessible guard page its creator put below it.
  unsigned long previousEnd = 0;
  bool previousGuard = false;
  while (std::getline(smaps, line)) {
    unsigned long start = 0, end = 0;
    char perms[8] = {};
    // A mapping's header begins with two hexadecimal addresses and its permissions. The lines
    // after it are its fields, which count for the holder chosen here until the next header.
    if (std::sscanf(line.c_str(), "%lx-%lx %7s", &start, &end, perms) == 3 &&
        line.find(" kB") == std::string::npos) {
      std::istringstream fields(line);
      std::string range, p, offset, device, inode, path;
      fields >> range >> p >> offset >> device >> inode;
      // Takes the rest of the line, so a path with spaces stays whole; an anonymous mapping leaves
      // it empty.
      std::getline(fields >> std::ws, path);
      const bool guard = std::string(perms).rfind("---", 0) == 0;
      if (path == "[stack]" || (path.empty() && !guard && previousGuard && previousEnd == start))
        holder = "thread stacks";
      else if (path == "[heap]" || path.empty())
        holder = "heap";
      else if (path.find("/fonts/") != std::string::npos || path.find("fontconfig") != std::string::npos ||
               path.find(".ttf") != std::string::npos)
        holder = "fonts";
      else if (path[0] == '/')
        holder = "program and libraries";
      else
        holder = "other";
      // Only an unnamed guard of exactly 4096 bytes marks the next mapping as a stack, and only if
      // that one starts where the guard ends. After a larger inaccessible range, an unnamed
      // mapping counts as heap.
      previousGuard = guard && path.empty() && end - start == 4096;
      previousEnd = end;
      continue;
    }
    long value = 0;
    // Only the Rss line matches; it adds to what earlier mappings of the same holder gave.
    if (std::sscanf(line.c_str(), "Rss: %ld kB", &value) == 1) kb[holder] += value;
  }
  return kb;
}

}  // namespace ProcessFigures
