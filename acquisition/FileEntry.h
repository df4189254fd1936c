#pragma once

#include <cstdint>
#include <string>

#include "core/Date.h"
#include "core/Time.h"

// One session data file of the data folder, as its name and size tell it.
struct FileEntry {
  Date date;
  std::string circuit;  // the bytes of the file name
  std::uint32_t sizeKb = 0;
  Time startTime;
  std::int32_t session = 0;
  std::int32_t part = 0;  // 0 for a session's first file
};
