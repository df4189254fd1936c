#pragma once

#include <string>

// Reads the level of one key's GPIO line from its value file.
class PinStateReader {
 public:
  // Opens the value file (a board path, resolved under the root folder).
  // Throws std::runtime_error when it cannot be opened: that key gets no
  // thread.
  explicit PinStateReader(const std::string& boardPath);
  virtual ~PinStateReader();
  PinStateReader(const PinStateReader&) = delete;
  PinStateReader& operator=(const PinStateReader&) = delete;

  // false (pressed) when the file reads '0'; true otherwise, also when it
  // cannot be read, so that a broken pin never produces presses.
  bool isReleased();

 private:
  int fd_ = -1;
};
