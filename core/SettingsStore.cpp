/*
 * Holds settings by key, each with a type, a current value and a default, and turns them into
 * "key=value" lines and back. Keys must be registered with the add methods first: the accessors
 * throw on an unknown key, and load() fills only known ones. Getters and setters all go through
 * entry(), which checks key and type. A wrong key or type in the program is a logic_error, while
 * bad text in a file is only counted. Nothing here locks; that is left to the owner.
 */
#include "core/SettingsStore.h"

#include <QDebug>
#include <fstream>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "core/StringConversions.h"
#include "platform/AtomicFile.h"

namespace {

bool compatible(SettingType registered, SettingType asked) {
  if (registered == asked) return true;
  // Int and unsigned accessors share the entry's 32-bit word.
  const bool registeredWord = registered == SettingType::Int || registered == SettingType::UInt;
  const bool askedWord = asked == SettingType::Int || asked == SettingType::UInt;
  return registeredWord && askedWord;
}

// The classic locale keeps a decimal point and no digit grouping whatever the process's locale, so
// the text does not depend on the board's language.
std::string valueText(SettingType type, const SettingValue::Value& value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  switch (type) {
    case SettingType::Bool:
      out << (value.b ? "1" : "0");
      break;
    case SettingType::Int:
      // The word is stored unsigned; the cast brings the sign back, so 0xFFFFFFFF is written as
      // -1.
      out << static_cast<std::int32_t>(value.word);
      break;
    case SettingType::UInt:
      out << value.word;
      break;
    case SettingType::Float:
      // Written with the stream's default of six significant digits: 0.1f, which widens to
      // 0.10000000149, comes out as 0.1.
      out << static_cast<double>(value.f);
      break;
    case SettingType::Char:
      out << value.c;
      break;
    case SettingType::String:
      out << value.s;
      break;
  }
  return out.str();
}

}  // namespace

// Registering a key again with the same type changes its default but keeps the current value: with
// 5 registered and 7 set, registering 6 leaves 7 until restoreDefaults() gives 6.
void SettingsStore::registerKey(const std::string& key, SettingType type,
                                const SettingValue::Value& defaultValue) {
  const auto it = entries_.find(key);
  if (it == entries_.end()) {
    SettingValue entry;
    entry.type = type;
    entry.current = defaultValue;
    entry.defaultValue = defaultValue;
    entries_.emplace(key, std::move(entry));
    return;
  }
  // Stricter than compatible(): Int and UInt count as different here, since the registered type
  // decides how the value is read and written as text.
  if (it->second.type != type)
    throw std::logic_error("the key '" + key + "' has already been added to this map with a different type");
  it->second.defaultValue = defaultValue;
}

void SettingsStore::addBool(const std::string& key, bool value) {
  SettingValue::Value v;
  v.b = value;
  registerKey(key, SettingType::Bool, v);
}

void SettingsStore::addInt(const std::string& key, int value) {
  SettingValue::Value v;
  v.word = static_cast<std::uint32_t>(value);
  registerKey(key, SettingType::Int, v);
}

void SettingsStore::addUInt(const std::string& key, unsigned value) {
  SettingValue::Value v;
  v.word = value;
  registerKey(key, SettingType::UInt, v);
}

void SettingsStore::addFloat(const std::string& key, float value) {
  SettingValue::Value v;
  v.f = value;
  registerKey(key, SettingType::Float, v);
}

void SettingsStore::addChar(const std::string& key, char value) {
  SettingValue::Value v;
  v.c = value;
  registerKey(key, SettingType::Char, v);
}

void SettingsStore::addString(const std::string& key, const std::string& value) {
  SettingValue::Value v;
  v.s = value;
  registerKey(key, SettingType::String, v);
}

void SettingsStore::addCString(const std::string& key, const char* value) {
  // The pointer must not be null: std::string cannot be built from one.
  addString(key, std::string(value));
}

// Returns the live entry, not a copy, which is how the setters write through it. The reference
// ends with remove() or clear().
const SettingValue& SettingsStore::entry(const std::string& key, SettingType type) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) throw std::logic_error("non existing key: " + key);
  if (!compatible(it->second.type, type)) throw std::logic_error("wrong type for key: " + key);
  return it->second;
}

SettingValue& SettingsStore::entry(const std::string& key, SettingType type) {
  // Casting const away is allowed because this overload runs only on a non-const store.
  return const_cast<SettingValue&>(static_cast<const SettingsStore*>(this)->entry(key, type));
}

bool SettingsStore::getBool(const std::string& key) const { return entry(key, SettingType::Bool).current.b; }
int SettingsStore::getInt(const std::string& key) const {
  // A UInt key can be read here too: 4294967295 comes back as -1.
  return static_cast<int>(entry(key, SettingType::Int).current.word);
}
unsigned SettingsStore::getUInt(const std::string& key) const {
  return entry(key, SettingType::UInt).current.word;
}
float SettingsStore::getFloat(const std::string& key) const {
  return entry(key, SettingType::Float).current.f;
}
char SettingsStore::getChar(const std::string& key) const { return entry(key, SettingType::Char).current.c; }
std::string SettingsStore::getString(const std::string& key) const {
  return entry(key, SettingType::String).current.s;
}

void SettingsStore::setBool(const std::string& key, bool value) {
  entry(key, SettingType::Bool).current.b = value;
}
void SettingsStore::setInt(const std::string& key, int value) {
  entry(key, SettingType::Int).current.word = static_cast<std::uint32_t>(value);
}
void SettingsStore::setUInt(const std::string& key, unsigned value) {
  entry(key, SettingType::UInt).current.word = value;
}
void SettingsStore::setFloat(const std::string& key, float value) {
  entry(key, SettingType::Float).current.f = value;
}
void SettingsStore::setChar(const std::string& key, char value) {
  entry(key, SettingType::Char).current.c = value;
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
  SettingValue& target = entry(key, SettingType::String);
  // toText() writes values unescaped, so a line feed inside one would end its line early and
  // load() would take the rest as another entry. A refused value leaves the old one in place, and
  // the caller gets no sign but the warning.
  if (value.find_first_of("\r\n") != std::string::npos) {
    qWarning("ERROR: settings value for %s refused: it holds a line break", key.c_str());
    return;
  }
  target.current.s = value;
}

void SettingsStore::setCString(const std::string& key, const char* value) {
  setString(key, std::string(value));
}

void SettingsStore::restoreDefaults() {
  for (auto& item : entries_) item.second.current = item.second.defaultValue;
}

void SettingsStore::remove(const std::string& key) {
  // Later access to a removed key throws until it is registered again.
  if (entries_.erase(key) == 0) throw std::logic_error("attempt to remove the non-existing key: " + key);
}

void SettingsStore::clear() { entries_.clear(); }

void SettingsStore::load(const std::string& path) {
  // Binary mode keeps the bytes as written, with no line-end translation.
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened changes nothing, and the counts of one that was read are dropped.
  if (in) load(in);
}

// Applies the text line by line over the current values: keys it does not name keep theirs, and of
// two lines for one key the later valid one wins.
SettingsStore::LoadResult SettingsStore::load(std::istream& in) {
  LoadResult result;
  std::string line;
  // A last line without a line feed is not applied: it may be a torn write.
  while (std::getline(in, line)) {
    // getline sets eof only when it ran out of input before a line feed: "a=1\nb=2" applies a and
    // leaves b alone.
    if (in.eof()) break;
    if (line.empty() || line[0] == '#') continue;
    // The first '=' splits the line, so "k=a=b" gives k the text "a=b". A key that contained '='
    // could not be read back.
    const std::size_t eq = line.find('=');
    const bool hasValue = eq != std::string::npos;
    const std::string key = line.substr(0, eq);
    const std::string text = hasValue ? line.substr(eq + 1) : std::string();
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
      if (!hasValue) ++result.unreadable;
      // An unknown key with a value is neither counted nor kept, so the next save leaves it out.
      continue;
    }
    SettingValue::Value& value = it->second.current;
    try {
      switch (it->second.type) {
        case SettingType::Bool:
          value.b = stringToBool(text);
          break;
        case SettingType::Int:
          // The parser throws before the assignment happens, which is what keeps the old value on
          // bad text.
          value.word = static_cast<std::uint32_t>(stringToInt(text));
          break;
        case SettingType::UInt:
          value.word = stringToUInt(text);
          break;
        case SettingType::Float:
          value.f = stringToFloat(text);
          break;
        case SettingType::Char:
          value.c = stringToChar(text);
          break;
        case SettingType::String:
          value.s = text;
          break;
      }
      ++(hasValue ? result.taken : result.unreadable);
    } catch (const std::runtime_error&) {
      // A bad value leaves the key as it was.
      ++result.unreadable;
    }
  }
  return result;
}

std::string SettingsStore::toText() const {
  std::string text;
  for (const auto& item : entries_) {
    text += item.first;
    text += '=';
    text += valueText(item.second.type, item.second.current);
    // The last line needs its line feed too, or load() would skip it as torn.
    text += '\n';
  }
  return text;
}

// The whole text is built in memory before the file is touched.
bool SettingsStore::save(const std::string& path) const { return writeFileAtomically(path, toText()); }
