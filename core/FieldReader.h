#pragma once

#include <cstddef>
#include <string>
#include <utility>

// Walks a text field by field, a field being the text up to the next
// delimiter. Past the end every field is empty.
class FieldReader {
 public:
  explicit FieldReader(std::string text) : text_(std::move(text)) {}

  // The text up to the next delimiter, or to the end; moves past the delimiter.
  std::string next(char delimiter);

 private:
  std::string text_;
  std::size_t position_ = 0;
};
