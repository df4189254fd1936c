#pragma once

#include <cstddef>
#include <string>

// A pseudo-terminal standing for one of the board's serial devices in
// simulation: its slave side is put in raw mode and linked at a path under
// the root folder, where the program opens it as its serial line; the
// simulator writes the device's output to the master side.
class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // Creates the terminal and the link (its folders too; an old link is
  // replaced). False, logged, on failure.
  bool open(const std::string& linkPath);
  // Closes the master (the program's reads then see the end of the line)
  // and removes the link.
  void close();
  bool isOpen() const { return master_ >= 0; }
  const std::string& slaveName() const { return slaveName_; }
  // True while some program has the slave side open: a line that is read.
  bool hasReader() const;
  // Drops what was written and not read yet.
  void discardUnread();

  // Writes all bytes. When the program does not read and the terminal's
  // buffer is full, waits up to waitMs for room (a negative value: as long
  // as it takes) and answers false when the bytes could not all go.
  bool write(const char* data, std::size_t size, int waitMs);
  // Writes what the terminal's buffer takes of the bytes, waiting up to
  // waitMs for room when it has none: the count written, 0 when no room came
  // in time, -1 on error.
  long writeSome(const char* data, std::size_t size, int waitMs);
  // What the program wrote, up to size bytes: waits up to waitMs for the
  // first. The count read, 0 when nothing came in time, -1 on error.
  long read(char* data, std::size_t size, int waitMs);

 private:
  int master_ = -1;
  std::string slaveName_;
  std::string linkPath_;
};
