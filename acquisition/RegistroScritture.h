#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// The files that recordings open and close, in order, for the whole
// process. A recording writes only through FileSessione, which tells this
// log: the data-file index asks it which files may have changed since it
// last read their sizes, and reads only those again. The log keeps the
// last kVoci events; an index that looked longer ago reads every size.
class RegistroScritture {
 public:
  static constexpr std::size_t kVoci = 256;

  static RegistroScritture& istanza();

  void aperto(const std::string& percorso);
  void chiuso(const std::string& percorso);

  // The mark of the newest event: what a reader gives back next time.
  std::uint64_t marca() const;
  // The paths opened or closed after mark `dopo`, and those open now;
  // false when the log no longer reaches back to that mark.
  bool toccatiDopo(std::uint64_t dopo, std::vector<std::string>& percorsi) const;
  // The paths open now: the files a recording is writing.
  std::vector<std::string> aperti() const;

 private:
  mutable std::mutex mutex_;
  std::uint64_t ultima_ = 0;
  std::deque<std::pair<std::uint64_t, std::string>> eventi_;
  std::unordered_map<std::string, int> aperti_;
};
