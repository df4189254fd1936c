#pragma once

#include <cstddef>
#include <string>

// The length of the well-formed UTF-8 character at text[i] (no overlong
// form, no surrogate, nothing past U+10FFFF), or 0 when the bytes there are
// no such character or are a C1 control character (U+0080 to U+009F), which
// no text a rider or a PC tool writes holds.
std::size_t utf8CharacterLength(const std::string& text, std::size_t i);

// Whether every byte of text belongs to such a character.
bool isUtf8Text(const std::string& text);

// The UTF-8 byte-order mark that a PC text editor puts in front of a file.
inline constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";
