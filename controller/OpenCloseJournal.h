#pragma once

#include <string>

// The open/close journal, a text file that only grows: every start appends
// a line break and "S", every orderly shutdown appends "T" to that line. A
// last line that does not end with "T" tells that the previous run did not
// shut down cleanly (power lost, also after a stand-by).
class OpenCloseJournal {
 public:
  // A board path, resolved under the root folder on each use.
  explicit OpenCloseJournal(std::string boardPath);

  // True when the journal can be read and its last line does not end with
  // "T". An empty file reads as one empty last line; a missing one as clean.
  bool chiusuraPrecedenteMancante() const;
  // Appends the line break and "S" of this start (creating the file).
  void segnaApertura() const;
  // Appends "T", then syncs the file systems twice.
  void segnaChiusuraCorretta() const;

 private:
  std::string boardPath_;
};
