/*
 * Collects received bytes and hands them out one terminated line at a time. append adds behind
 * what is still unread, and next resumes its search at scanned_, so a partial line is not searched
 * again when more bytes come. Taken lines only move start_ forward; their bytes are removed at a
 * later append.
 */
#include "net/LineBuffer.h"

#include <cstring>
#include <utility>

LineBuffer::LineBuffer(QByteArray terminators, int cap) : terminators_(std::move(terminators)), cap_(cap) {}

void LineBuffer::append(const char* data, int size) {
  int i = 0;
  if (discarding_) {
    while (i < size && !isTerminator(data[i])) ++i;
    work_ += i;
    if (i == size) return;
    discarding_ = false;
    ++i;
  }
  compact();
  data_.append(data + i, size - i);
  work_ += size - i;
}

bool LineBuffer::next(QByteArray& line) {
  for (;;) {
    int end = scanned_;
    while (end < data_.size() && !isTerminator(data_[end])) ++end;
    work_ += end - scanned_;
    if (end == data_.size()) {
      scanned_ = end;
      // No terminator lies ahead here, so all pending bytes belong to one unfinished line.
      if (pending() > cap_) {
        ++dropped_;
        clear();
        discarding_ = true;
      }
      return false;
    }
    const int length = end + 1 - start_;
    const int begin = start_;
    start_ = scanned_ = end + 1;
    if (length > cap_) {
      ++dropped_;
      continue;
    }
    // The NUL is looked for within the line only.
    const char* text = data_.constData() + begin;
    const auto* nul = static_cast<const char*>(std::memchr(text, '\0', static_cast<std::size_t>(length)));
    work_ += nul != nullptr ? nul - text + 1 : length;
    line = QByteArray(text, nul != nullptr ? static_cast<int>(nul - text) : length);
    return true;
  }
}

int LineBuffer::takeDropped() { return std::exchange(dropped_, 0); }

void LineBuffer::clear() {
  data_.clear();
  start_ = scanned_ = 0;
  discarding_ = false;
}

void LineBuffer::compact() {
  if (start_ == 0) return;
  work_ += data_.size() - start_;
  data_.remove(0, start_);
  // start_ never passes scanned_, so this cannot go negative.
  scanned_ -= start_;
  start_ = 0;
}
