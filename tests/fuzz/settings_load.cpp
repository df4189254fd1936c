// Any bytes as a settings file: the store must never crash, and whatever it
// loaded must save and load back to the same text. The same bytes as the CAN
// channel settings file: every getter of every channel answers, each channel
// holds only values its setters accept, and its record writes back stably.
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "can/CanSettings.h"
#include "core/SettingsStore.h"

namespace {

SettingsStore registered() {
  SettingsStore store;
  store.addBool("b", false);
  store.addInt("i", -3);
  store.addUInt("u", 7);
  store.addFloat("f", 2.5f);
  store.addChar("c", 'x');
  store.addString("s", "text");
  store.addString("key with spaces", "");
  return store;
}

// A file of this process's own, whatever the root folder is.
struct TemporaryFile {
  TemporaryFile() {
    char pattern[] = "/tmp/fuzz-canSettings-XXXXXX";
    const int fd = ::mkstemp(pattern);
    if (fd < 0) std::abort();
    ::close(fd);
    path = pattern;
  }
  ~TemporaryFile() { ::unlink(path.c_str()); }
  std::string path;
};

const std::string& canSettingsFile() {
  static const TemporaryFile file;
  return file.path;
}

void checkCanSettings(const std::string& bytes) {
  {
    std::ofstream out(canSettingsFile(), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  const CanSettings settings(canSettingsFile());
  for (int c = 0; c < CanSettings::kNumeroCanali; ++c) {
    CanChannelRecord r;
    r.tipo = settings.getTipoCanale(c);
    r.nome = settings.getNomeCanale(c);
    r.frequenza = settings.getFrequenza(c);
    r.minimo = settings.getMinimo(c);
    r.massimo = settings.getMassimo(c);
    r.tipoSensore = settings.getTipoSensore(c);
    r.indirizzo = settings.getIndirizzo(c);
    r.byteLsb = settings.getByteLsb(c);
    r.byteMsb = settings.getByteMsb(c);
    r.maschera = settings.getMaschera(c);
    r.divisione = settings.getDivisione(c);
    r.formato = settings.getFormato(c);
    r.byteMultiplex = settings.getByteMultiplex(c);
    r.valoreMultiplex = settings.getValoreMultiplex(c);
    r.lineaCan = settings.getLineaCan(c);
    if (settings.isDefaultPresente(c)) std::abort();
    if (!isValidCanName(r.nome) || !isValidCanIdentifier(r.indirizzo) || !isValidCanMask(r.maschera) ||
        !isValidCanBytePosition(r.byteLsb) || !isValidCanBytePosition(r.byteMsb) ||
        !isValidCanMultiplexPosition(r.byteMultiplex) || !isValidCanScale(r.minimo) ||
        !isValidCanScale(r.massimo) || (r.lineaCan != 1 && r.lineaCan != 2) || (c != 0 && r.frequenza == 0))
      std::abort();
    const std::string text = canChannelRecordToText(r);
    if (canChannelRecordToText(canChannelRecordFromText(text, c)) != text) std::abort();
  }
  for (int i = 0; i < CanSettings::kNumeroSoglie; ++i) (void)settings.getSoglia(i);
  for (int i = 0; i < 15; ++i) (void)settings.getDivisioneMD(i);
  const int attivi = settings.getNumeroCanaliAttivi();
  for (int n = 0; n <= attivi; ++n) {
    const int c = settings.getCanaleAttivo(n);
    if ((n < attivi) != (c >= 8 && c < CanSettings::kNumeroCanali)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SettingsStore store = registered();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  store.load(in);
  const std::string text = store.toText();
  SettingsStore again = registered();
  std::istringstream saved(text);
  again.load(saved);
  if (again.toText() != text) std::abort();
  checkCanSettings(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
