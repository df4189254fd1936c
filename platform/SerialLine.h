#pragma once

#include <cstddef>
#include <string>

// A serial line on its device node (a path already resolved under the root
// folder: on a PC it is a pseudo-terminal linked there by the simulator).
// The line is opened read-write and never as the controlling terminal; it
// keeps the line settings the system left on it.
class SerialLine {
 public:
  explicit SerialLine(std::string path);
  ~SerialLine();
  SerialLine(const SerialLine&) = delete;
  SerialLine& operator=(const SerialLine&) = delete;

  // False on failure, with the error number kept for lastError.
  bool open();
  void close();
  bool isOpen() const { return fd_ >= 0; }
  int descriptor() const { return fd_; }
  int lastError() const { return error_; }

  // Blocks until bytes come, then takes what is there, up to size: the
  // count read, 0 at end of file (the far side went away), -1 on error
  // (lastError). Interrupted reads are retried.
  long readSome(char* buffer, std::size_t size);

  // One write call on an open line's descriptor (a line may be handed on by
  // its descriptor): the count written, or -1.
  static long write(int descriptor, const char* data, std::size_t size);
  // Writes every byte, retrying short and interrupted writes: false, with
  // errno kept, when the line refused them.
  static bool writeAll(int descriptor, const char* data, std::size_t size);
  // Waits up to waitMs for one byte: 1 when read, 0 when none came in time,
  // -1 when the line failed or was closed at the far side.
  static int readByteWithin(int descriptor, char& byte, int waitMs);
  // Drops what the far side sent and nobody read yet.
  static void discardInput(int descriptor);

 private:
  std::string path_;
  int fd_ = -1;
  int error_ = 0;
};
