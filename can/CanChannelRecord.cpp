/*
 * Converts a CAN channel's settings between a record and one comma-separated line, and holds the
 * validity rules for its fields. Writing and reading go by position alone, so the order of calls
 * in canChannelRecordToText must match the indexes in canChannelRecordFromText, and a new field
 * can only go at the end. The reader starts from the channel's reset record, which supplies both
 * the whole-record fallback and the single-field replacements.
 */
#include "can/CanChannelRecord.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "core/StringConversions.h"

namespace {

// Keeps empty fields, so positions never shift: "a,,b" gives three fields, a trailing comma adds
// an empty last one, and an empty text gives one empty field.
std::vector<std::string> splitFields(const std::string& text) {
  std::vector<std::string> fields;
  fields.reserve(15);
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

// The file holds numbers as unsigned decimals: a stored -1 reads back as the
// same 32-bit word, so every int the setters take round-trips, and a byte
// position of -1 is refused like any other value outside the payload.
int readNumber(const std::string& field) { return static_cast<int>(stringToUInt(field)); }

// An empty field counts as missing, but one that holds unreadable text still fails the whole
// record.
int readOptional(const std::vector<std::string>& fields, std::size_t index, int absent) {
  if (index >= fields.size() || fields[index].empty()) return absent;
  return readNumber(fields[index]);
}

}  // namespace

CanChannelRecord canChannelResetRecord(int canale) {
  CanChannelRecord record;
  record.nome = "canale" + std::to_string(canale - 7);
  return record;
}

std::string canChannelRecordToText(const CanChannelRecord& r) {
  // to_chars is printf in the C locale: printf's own %f follows LC_NUMERIC,
  // which Qt sets from the environment, and a decimal comma there would split
  // a float into two fields.
  std::string text;
  text.reserve(96);
  const auto number = [&text](auto value) {
    // The longest value is a large negative float in fixed notation: 39 digits, a sign, the point
    // and six decimals make 47 characters, so the conversion cannot run out of room.
    char buffer[64];
    std::to_chars_result written;
    if constexpr (std::is_floating_point_v<decltype(value)>)
      written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                              std::chars_format::fixed, 6);
    else
      written = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, written.ptr);
    text += ',';
  };
  const auto field = [&text](const std::string& value) {
    text += value;
    text += ',';
  };
  // For channel 8's reset record the line begins 0,canale1,1,0.000000,1023.000000,0,000.
  number(r.tipo);
  field(r.nome);
  number(r.frequenza);
  number(r.minimo);
  number(r.massimo);
  number(r.tipoSensore);
  field(r.indirizzo);
  number(r.byteLsb);
  number(r.byteMsb);
  field(r.maschera);
  number(r.divisione);
  number(r.formato);
  number(r.byteMultiplex);
  number(r.valoreMultiplex);
  number(r.lineaCan);
  // Each value appended its own comma; the last one would read back as a sixteenth, empty field.
  text.pop_back();
  return text;
}

CanChannelRecord canChannelRecordFromText(const std::string& text, int canale) {
  const CanChannelRecord reset = canChannelResetRecord(canale);
  const std::vector<std::string> f = splitFields(text);
  if (f.size() < 11) return reset;
  CanChannelRecord r;
  try {
    r.tipo = readNumber(f[0]);
    // A bad text costs only its own field, because the positions of the others are still right.
    r.nome = isValidCanName(f[1]) ? f[1] : reset.nome;
    r.frequenza = readNumber(f[2]);
    r.minimo = stringToFloat(f[3]);
    r.massimo = stringToFloat(f[4]);
    r.tipoSensore = readNumber(f[5]);
    r.indirizzo = isValidCanIdentifier(f[6]) ? f[6] : reset.indirizzo;
    r.byteLsb = readNumber(f[7]);
    if (!isValidCanBytePosition(r.byteLsb)) r.byteLsb = reset.byteLsb;
    r.byteMsb = readNumber(f[8]);
    if (!isValidCanBytePosition(r.byteMsb)) r.byteMsb = reset.byteMsb;
    r.maschera = isValidCanMask(f[9]) ? f[9] : reset.maschera;
    r.divisione = readNumber(f[10]);
    r.formato = readOptional(f, 11, 0);
    // An eleven-field record ends up with format 0, multiplex position 8 (none), multiplex value 0
    // and bus 1.
    r.byteMultiplex = readOptional(f, 12, 8);
    if (!isValidCanMultiplexPosition(r.byteMultiplex)) r.byteMultiplex = reset.byteMultiplex;
    r.valoreMultiplex = readOptional(f, 13, 0);
    r.lineaCan = readOptional(f, 14, 1);
  } catch (const std::runtime_error&) {
    // Returns the untouched reset record, not r, which may already hold the fields read before the
    // failure.
    return reset;
  }
  return r;
}

bool isValidCanName(const std::string& nome) { return nome.find_first_of(",\r\n") == std::string::npos; }

bool isValidCanIdentifier(const std::string& indirizzo) {
  return !indirizzo.empty() && indirizzo.find_first_not_of("0123456789") == std::string::npos;
}

bool isValidCanMask(const std::string& maschera) {
  return maschera.size() == 16 && maschera.find_first_not_of("01") == std::string::npos;
}

bool isValidCanBytePosition(int posizione) { return posizione >= 0 && posizione <= 7; }

// One more than a byte position allows: 8 lies outside the payload and so can stand for no
// multiplexer.
bool isValidCanMultiplexPosition(int posizione) { return posizione >= 0 && posizione <= 8; }

bool isValidCanScale(float valore) { return std::isfinite(valore); }
