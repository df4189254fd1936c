#pragma once

#include <cstddef>

// The tables the rider brings on the USB key (a parametric sensor's points,
// a corner-by-corner setting) are a few kilobytes at most: a file, or the
// line of one that holds the table, longer than this is no table, and its
// reader refuses it without reading it further.
constexpr std::size_t kTableFileMaxBytes = 65536;
