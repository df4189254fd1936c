#pragma once

#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>

// What the time and date parsers make of a text: a value, their exception,
// or nothing at all (a field without a number).
enum class Parsed { Value, Throws, NoNumber };

// Checks parse(text, code) against the outcome: a value goes to check, an
// exception must quote the text followed by messageTail.
template <typename T, typename Check>
void expectParsed(std::optional<T> (*parse)(const std::string&, int), const std::string& text, int code,
                  Parsed outcome, const std::string& messageTail, Check check) {
  switch (outcome) {
    case Parsed::Value: {
      const std::optional<T> value = parse(text, code);
      ASSERT_TRUE(value.has_value());
      check(*value);
      break;
    }
    case Parsed::Throws:
      try {
        parse(text, code);
        ADD_FAILURE() << "accepted";
      } catch (const std::invalid_argument& e) {
        EXPECT_EQ(e.what(), "'" + text + "'" + messageTail);
      }
      break;
    case Parsed::NoNumber:
      EXPECT_FALSE(parse(text, code).has_value());
      break;
  }
}
