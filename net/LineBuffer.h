#pragma once

#include <QByteArray>

// Cuts the byte stream of one link into lines. A line ends at one of the
// terminator bytes and keeps it; its text is taken up to its first NUL byte,
// where the peers' texts end. A line longer than the cap (terminator
// included) is dropped whole, up to and including its terminator, and the
// bytes after it start a fresh line: a sender that never ends a line cannot
// grow memory, and the rest of a broken line is never taken for a command.
// Each byte is looked at a bounded number of times, however the stream is
// cut: a flood of short lines costs what its length costs.
class LineBuffer {
 public:
  LineBuffer(QByteArray terminators, int cap);

  void append(const char* data, int size);
  void append(const QByteArray& data) { append(data.constData(), data.size()); }
  // The next complete line; false when no line is complete yet.
  bool next(QByteArray& line);
  // The lines dropped for their length since the last call.
  int takeDropped();
  // Forgets everything, a partial line included.
  void clear();
  // Bytes held: complete lines not taken and the partial line.
  int pending() const { return data_.size() - start_; }
  // The bytes looked at or moved so far: the buffer's work.
  qint64 work() const { return work_; }

 private:
  bool isTerminator(char c) const { return terminators_.contains(c); }
  void compact();

  const QByteArray terminators_;
  const int cap_;
  QByteArray data_;
  // The first byte not taken yet, and how far the search for its line's
  // end has gone.
  int start_ = 0;
  int scanned_ = 0;
  // Inside a line already dropped: bytes go until its terminator.
  bool discarding_ = false;
  int dropped_ = 0;
  qint64 work_ = 0;
};
