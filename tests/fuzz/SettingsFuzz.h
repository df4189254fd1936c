#pragma once

// What the fuzz targets of the settings files share: the input as a file in
// memory, objects built once and given each input as a new object on the
// file would take it, and the sinks that keep every answer alive.
#include <sys/mman.h>
#include <unistd.h>
#include <QtGlobal>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/AlarmSettings.h"
#include "platform/RootFolder.h"

namespace settingsFuzz {

// Refused values are logged: thousands of lines a second only slow the search.
inline void silent(QtMsgType, const QMessageLogContext&, const QString&) {}

// The input as a settings file: written once an input and read by each
// object as its constructor reads a settings file, through a path like any
// other.
class MemoryFile {
 public:
  MemoryFile() : fd_(::memfd_create("settings", MFD_CLOEXEC)), path_("/proc/self/fd/" + std::to_string(fd_)) {
    if (fd_ < 0) std::abort();
  }
  void set(const std::string& bytes) const {
    if (::ftruncate(fd_, 0) != 0 ||
        ::pwrite(fd_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
      std::abort();
  }
  const std::string& path() const { return path_; }

 private:
  int fd_;
  std::string path_;
};

inline const MemoryFile& memoryFile() {
  static const MemoryFile file;
  return file;
}

// The path of the input as a settings file.
inline const std::string& classFile() { return memoryFile().path(); }

// For the classes whose construction is their keys' registration and a
// load: one object, built once on no file, given the defaults and the
// input's text again for every input, as a new object on the file would
// be, without registering its keys anew.
template <typename T>
T& loadInto(T& object, const std::string& bytes) {
  object.restoreDefaults();
  std::istringstream in(bytes);
  object.load(in);
  return object;
}
template <typename T>
T& loaded(const std::string& bytes) {
  static T& object = *new T(RootFolder::resolve("/no-file.cfg"));
  return loadInto(object, bytes);
}

// The alarm settings as an object built on the input's file: loaded, then
// refreshed by writing back the rpm-LED mode it read, since a load leaves
// the class's cache as it was until a refreshing setter.
inline const AlarmSettings& loadAlarms(AlarmSettings& alarms, const std::string& bytes) {
  loadInto(alarms, bytes);
  alarms.setModRpm(alarms.store().getUInt("modRpm"));
  return alarms;
}

inline void check(bool ok) {
  if (!ok) std::abort();
}

// Keeps every answer alive without arithmetic on it.
inline volatile std::size_t sink;
inline void use() {}
template <typename T, typename... Rest>
void use(const T& value, const Rest&... rest);
template <typename... Rest>
void use(const std::string& value, const Rest&... rest) {
  sink = sink + value.size();
  use(rest...);
}
template <typename T, typename... Rest>
void use(const T& value, const Rest&... rest) {
  sink = sink + static_cast<std::size_t>(value);
  use(rest...);
}

// Whether the input holds one of the words: without any, no line names a key
// of the class and an object on it holds its defaults.
inline bool holdsAny(const std::string& bytes, std::initializer_list<const char*> words) {
  for (const char* word : words)
    if (bytes.find(word) != std::string::npos) return true;
  return false;
}

// Every key of the vehicle settings holds one of these words.
inline constexpr std::initializer_list<const char*> kVehicleKeyWords = {
    "I,", "SENSOR", "APR", "ASC_", "_V4", "SBK", "numeroTelaio", "dataCertificato"};

}  // namespace settingsFuzz
