/*
 * Checks the start of each column before reading a number, so a short text throws even when an
 * earlier column is unreadable.
 */
#include "core/FixedColumns.h"

#include <stdexcept>

#include "core/StringConversions.h"

std::optional<std::vector<unsigned>> readColumns(const std::string& text,
                                                 std::initializer_list<Column> columns) {
  for (const Column& column : columns)
    if (column.position > text.size()) throw std::out_of_range("column beyond the end of the text");
  std::vector<unsigned> values;
  values.reserve(columns.size());
  try {
    for (const Column& column : columns)
      values.push_back(column.length == 0 ? 0 : stringToUInt(text.substr(column.position, column.length)));
  } catch (const std::runtime_error&) {
    // std::out_of_range is a logic_error, so this handler turns only stringToUInt's runtime_error
    // into nullopt.
    return std::nullopt;
  }
  return values;
}
