#include "net/LineBuffer.h"

#include <utility>

LineBuffer::LineBuffer(QByteArray terminators, int cap) : terminators_(std::move(terminators)), cap_(cap) {}

void LineBuffer::append(const char* data, int size) {
  int i = 0;
  if (discarding_) {
    while (i < size && !isTerminator(data[i])) ++i;
    if (i == size) return;
    discarding_ = false;
    ++i;
  }
  compact();
  data_.append(data + i, size - i);
}

bool LineBuffer::next(QByteArray& line) {
  for (;;) {
    int end = scanned_;
    while (end < data_.size() && !isTerminator(data_[end])) ++end;
    if (end == data_.size()) {
      scanned_ = end;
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
    const int nul = data_.indexOf('\0', begin);
    line = data_.mid(begin, nul >= 0 && nul < begin + length ? nul - begin : length);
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
  data_.remove(0, start_);
  scanned_ -= start_;
  start_ = 0;
}
