// Any bytes as a settings file: the store must never crash, and whatever it
// loaded must save and load back to the same text. The same bytes as the file
// of each settings class must give answers from every getter, never a crash.
// As the CAN channel settings file, each channel holds only values its setters
// accept, and its record writes back stably.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "can/CanSettings.h"
#include "core/AcquisitionSettings.h"
#include "core/AlarmSettings.h"
#include "core/ContatoriSettings.h"
#include "core/GlobalSettings.h"
#include "core/ModalitaGlobale.h"
#include "core/SettingsStore.h"
#include "core/VisualSettings.h"
#include "platform/RootFolder.h"
#include "tests/support/CanSettingsGetters.h"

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

const std::string& classFile() {
  static const std::string path = RootFolder::resolve("/fuzz.cfg");
  return path;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Keeps every answer alive without arithmetic on it.
volatile std::size_t sink;
void use() {}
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

void acquisitionGetters() {
  const AcquisitionSettings s(classFile());
  use(s.getRecordingActive(), s.getWifiActive(), s.getBtActive(), s.getGoProActive(),
      s.getRecordingVideoActive(), s.getFlipVideoActive(), s.getCompresso(), s.getImapAttivo(),
      s.getSmtpAttivo(), s.getAttivaZr5(), s.getGoProPeriodico(), s.getMostraSessioni(), s.getLapsActive(),
      s.getLapsPrivati(), s.getSaturaBT());
  use(s.getQualitaVideo(), s.getModelloGopro(), s.getTpms_attivo(), s.getUltimaSessioneSalvata(),
      s.getMinSpeed(), s.getAutoStartCriteria(), s.getCalibrazione(), s.getTipoMemoria(), s.getTipoFasciaBT(),
      s.getAcquisitionFrequency(), s.getHotspot(), s.getCode_corrente_front(), s.getCode_corrente_rear());
  use(s.getUserIMAPCached(), s.getPasswordIMAPCached(), s.getCodeIMAPCached(), s.getMAC_addressCached(),
      s.getPrefisso(), s.getNomeRete(), s.getNomeReteHot(), s.getPassword(), s.getPasswordHot(),
      s.getNomeGopro(), s.getPin(), s.getId1Code(), s.getId2Code(), s.getNomeBt(), s.getAddressGopro(),
      s.getUtenteLaps(), s.getPasswordLaps());
  for (int i = -1; i <= 4; ++i) use(s.getId1CodeSet(i), s.getId2CodeSet(i));
}

void alarmGetters() {
  const AlarmSettings a(classFile());
  for (int n = 0; n < AlarmSettings::kChannels; ++n) {
    const AlarmChannel c = a.getCanaleAllarme(n);
    use(c.canaleAssociato, c.dirSoglia, c.ledEffect, c.soglia == c.soglia);
  }
  use(a.getModRpm(), a.getFuorigiri(), a.getSingleLed(), a.getGearDown(), a.getLedPower(),
      a.getSpegnimenti());
}

void contatoriGetters() {
  const ContatoriSettings c(classFile());
  use(c.getContA() == c.getContA(), c.getContB() == c.getContB(), c.getContC() == c.getContC(),
      c.getContR() == c.getContR(), c.getContBmw() == c.getContBmw(), c.getContNR() == c.getContNR(),
      c.getMot1Time() == c.getMot1Time(), c.getMot2Time() == c.getMot2Time());
  use(c.getLap(), c.getKawaPower(), c.getNumeroSessione());
}

void visualGetters() {
  const VisualSettings v(classFile());
  use(v.getTipoVel(), v.getTipoVel2(), v.getUnitaVel(), v.getRpmMin(), v.getRpmMax(), v.getCambio(),
      v.getPaginabox(), v.isPaginabox(), v.getColoreSfondo(), v.getPredictiveMode(),
      v.getPredictiveReference());
  for (int area = 0; area <= 5; ++area) use(v.getVisualItemArea(area));
  for (int page = 0; page < VisualSettings::kBoxPages; ++page)
    for (int cell = 0; cell < VisualSettings::kBoxCells; ++cell) use(v.getSceltaPagina(page, cell));
}

// The same bytes as the track/road mode file.
void modeFile(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = RootFolder::resolve("/home/root/settings");
  std::filesystem::create_directories(folder);
  writeFile(folder + "/modalitaGlobale.cfg", data, size);
  caricaModalitaGlobale();
  if (modalitaGlobale != 0 && modalitaGlobale != 1) std::abort();
  if (currentVisualSettings.get() != (modalitaGlobale == 1 ? &visualSettingsStrada : &visualSettingsPista))
    std::abort();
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
  // Without these words no line names a registered key and the object holds
  // its defaults: the first such input checks them, the others are skipped so
  // that the store keeps its pace.
  static bool defaultsChecked = false;
  if (bytes.find("canale") == std::string::npos && bytes.find("soglia") == std::string::npos) {
    if (defaultsChecked) return;
    defaultsChecked = true;
  }
  {
    std::ofstream out(canSettingsFile(), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  const CanSettings settings(canSettingsFile());
  for (int c = 0; c < CanSettings::kNumeroCanali; ++c) {
    const CanChannelRecord r = canChannelFromGetters(settings, c);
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

  writeFile(classFile(), data, size);
  acquisitionGetters();
  alarmGetters();
  contatoriGetters();
  visualGetters();
  modeFile(data, size);
  checkCanSettings(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
