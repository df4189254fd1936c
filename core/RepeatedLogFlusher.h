#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// The one thread that writes the counts repeated logs are left holding when
// no further event of their kind comes: whatever thread the log is used
// from (one without an event loop included) and whether or not a Qt
// application exists. A log hands over a check; the thread asks it again
// until it has nothing left to write. Started on the first check; it ends
// with the process.
class RepeatedLogFlusher {
 public:
  // Writes what is due now; then the ms after which to be asked again, or
  // none when nothing is left. Called from the flusher's thread, or from
  // scriviScaduti's caller.
  using Controllo = std::function<std::optional<std::int64_t>()>;

  // The longest the thread waits before asking a check again: a clock of
  // a test's own does not follow the real one.
  static constexpr std::int64_t kAttesaMassimaMs = 100;

  static void aggiungi(Controllo controllo);
  // Asks every check once now, in the caller's thread, after the pass of
  // the thread's that may be under way: what a test with a clock of its own
  // calls to see what is due.
  static void scriviScaduti();
};
