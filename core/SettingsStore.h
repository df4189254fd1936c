#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <map>
#include <string>

enum class SettingType { Bool, Int, UInt, Float, Char, String };

// One entry of a settings store: its type, its current and its default value.
// Int and unsigned entries hold one 32-bit word that both accessors reach.
struct SettingValue {
  struct Value {
    bool b = false;
    std::uint32_t word = 0;
    float f = 0.0f;
    char c = 0;
    std::string s;
  };
  SettingType type = SettingType::Bool;
  Value current;
  Value defaultValue;
};

// The typed key/value table behind every settings class, and the settings
// file format: one "key=value" line per key, in key order.
class SettingsStore {
 public:
  void addBool(const std::string& key, bool value);
  void addInt(const std::string& key, int value);
  void addUInt(const std::string& key, unsigned value);
  void addFloat(const std::string& key, float value);
  void addChar(const std::string& key, char value);
  void addString(const std::string& key, const std::string& value);
  void addCString(const std::string& key, const char* value);

  bool getBool(const std::string& key) const;
  int getInt(const std::string& key) const;
  unsigned getUInt(const std::string& key) const;
  float getFloat(const std::string& key) const;
  char getChar(const std::string& key) const;
  std::string getString(const std::string& key) const;

  void setBool(const std::string& key, bool value);
  void setInt(const std::string& key, int value);
  void setUInt(const std::string& key, unsigned value);
  void setFloat(const std::string& key, float value);
  void setChar(const std::string& key, char value);
  // A value holding CR or LF would break the line format: it is refused.
  void setString(const std::string& key, const std::string& value);
  void setCString(const std::string& key, const char* value);

  void restoreDefaults();
  void remove(const std::string& key);
  void clear();

  // What a load met: lines of registered keys it took, and lines it could
  // not read (no "=", or a registered key's value that does not convert).
  // Lines of keys it does not know are neither.
  struct LoadResult {
    std::size_t taken = 0;
    std::size_t unreadable = 0;
  };

  // Never throws: a missing file or a bad line leaves the values as they were.
  void load(const std::string& path);
  LoadResult load(std::istream& in);
  // Replaces the file as a whole (temporary file, sync, rename), then syncs.
  // False when the file could not be replaced: the old one is left as it was.
  bool save(const std::string& path) const;

  // The file's text for the current values.
  std::string toText() const;

  const std::map<std::string, SettingValue>& entries() const { return entries_; }

 private:
  void registerKey(const std::string& key, SettingType type, const SettingValue::Value& defaultValue);
  const SettingValue& entry(const std::string& key, SettingType type) const;
  SettingValue& entry(const std::string& key, SettingType type);

  std::map<std::string, SettingValue> entries_;
};
