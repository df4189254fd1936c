/*
 * Cuts fields off the front of the held text by moving an offset: "a,,b" gives "a", "" and "b".
 */
#include "core/FieldReader.h"

std::string FieldReader::next(char delimiter) {
  if (position_ >= text_.size()) return std::string();
  const std::size_t end = text_.find(delimiter, position_);
  const std::size_t stop = end == std::string::npos ? text_.size() : end;
  std::string field = text_.substr(position_, stop - position_);
  position_ = end == std::string::npos ? text_.size() : end + 1;
  return field;
}
