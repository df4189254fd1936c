// Any bytes as the CAN channel settings file, read from memory: each channel
// holds only values its setters accept and writes back stably, and the list
// of active channels agrees with the channels' types. Never a crash.
#include <QtGlobal>
#include <bitset>
#include <cstdint>
#include <string>

#include "can/CanSettings.h"
#include "tests/fuzz/SettingsFuzz.h"
#include "tests/support/CanSettingsGetters.h"

using namespace settingsFuzz;

namespace {

// The channels whose records the input names ("canaleN=" lines); every other
// channel holds its default record.
std::bitset<CanSettings::kNumeroCanali> namedChannels(const std::string& bytes) {
  std::bitset<CanSettings::kNumeroCanali> named;
  static const std::string kKey = "canale";
  for (std::size_t at = bytes.find(kKey); at != std::string::npos; at = bytes.find(kKey, at + 1)) {
    if (at != 0 && bytes[at - 1] != '\n') continue;
    int channel = 0;
    std::size_t i = at + kKey.size();
    for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && channel < CanSettings::kNumeroCanali;
         ++i)
      channel = channel * 10 + (bytes[i] - '0');
    if (i < bytes.size() && bytes[i] == '=' && channel < CanSettings::kNumeroCanali) named.set(channel);
  }
  return named;
}

void checkChannel(const CanSettings& settings, int c) {
  const CanChannelRecord r = canChannelFromGetters(settings, c);
  check(isValidCanName(r.nome) && isValidCanIdentifier(r.indirizzo) && isValidCanMask(r.maschera) &&
        isValidCanBytePosition(r.byteLsb) && isValidCanBytePosition(r.byteMsb) &&
        isValidCanMultiplexPosition(r.byteMultiplex) && isValidCanScale(r.minimo) &&
        isValidCanScale(r.massimo) && (r.lineaCan == 1 || r.lineaCan == 2) && (c == 0 || r.frequenza != 0));
  const std::string text = canChannelRecordToText(r);
  check(canChannelRecordToText(canChannelRecordFromText(text, c)) == text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(silent);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Without these words no line names a registered key and the object holds
  // its defaults: the first such input checks them, the others are skipped so
  // that the search keeps its pace.
  static bool defaultsChecked = false;
  if (!holdsAny(bytes, {"canale", "soglia"})) {
    if (defaultsChecked) return 0;
  }
  memoryFile().set(bytes);
  // Built on the file: the class reads its settings only as it is built.
  const CanSettings settings(classFile());
  // The default records are checked once; then the records the input names.
  const std::bitset<CanSettings::kNumeroCanali> named = namedChannels(bytes);
  for (int c = 0; c < CanSettings::kNumeroCanali; ++c) {
    check(!settings.isDefaultPresente(c));
    if (!defaultsChecked || named[c]) checkChannel(settings, c);
  }
  defaultsChecked = true;
  for (int i = 0; i < CanSettings::kNumeroSoglie; ++i) (void)settings.getSoglia(i);
  for (int i = 0; i < 15; ++i) use(settings.getDivisioneMD(i));
  const int attivi = settings.getNumeroCanaliAttivi();
  for (int n = 0; n <= attivi; ++n) {
    const int c = settings.getCanaleAttivo(n);
    check((n < attivi) == (c >= 8 && c < CanSettings::kNumeroCanali));
  }
  return 0;
}
