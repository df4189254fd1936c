#pragma once

#include <sys/types.h>
#include <string>

// One file a recording writes, opened for appending: every text goes in
// whole or not at all. A store that cannot take a whole text (full, or a
// USB key pulled out) gets back the part it took, and the file is closed:
// nothing more is written to it until it is opened again. Every text
// reaches the operating system when it is written.
class FileSessione {
 public:
  FileSessione() = default;
  FileSessione(const FileSessione&) = delete;
  FileSessione& operator=(const FileSessione&) = delete;
  ~FileSessione() { chiudi(); }

  // False (and the file closed) when it cannot be opened.
  bool apri(const std::string& percorso);
  bool aperto() const { return fd_ >= 0; }
  // The path while open, else empty.
  const std::string& percorso() const { return percorso_; }
  // False when the file is not open or could not take the whole text; it is
  // then closed.
  bool scrivi(const std::string& testo);
  // False when the close reported an error (what was written may be lost).
  bool chiudi();

 private:
  int fd_ = -1;
  // The length written whole so far.
  off_t lunghezza_ = 0;
  std::string percorso_;
};
