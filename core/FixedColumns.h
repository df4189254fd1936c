#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

// A field at a fixed place of a text: at most `length` characters from
// `position`, as the time and date texts lay their numbers out. A column of
// length 0 stands for a field that a layout lacks, and reads as 0.
struct Column {
  std::size_t position;
  std::size_t length;
};

// The numbers of the columns, each read with stringToUInt (leading blanks
// skipped, up to the first character that is not a digit). Throws
// std::out_of_range when a column starts beyond the end of the text (one that
// starts exactly at the end is empty); nullopt when a column holds no number.
std::optional<std::vector<unsigned>> readColumns(const std::string& text,
                                                 std::initializer_list<Column> columns);
