// Any bytes as a settings file, read from memory: the store must never
// crash, and whatever it loaded must save and load back to the same text.
// The same bytes as the file of each core settings class (acquisition,
// alarms, counters, visual, the track/road mode) must give answers from
// every getter, never a crash. The CAN channels, the vehicle and the shift
// lights have targets of their own (can_settings_load,
// vehicle_settings_load, vehicle_settings_setters,
// shift_light_settings_load): their large objects, built on every input,
// would slow this search tenfold.
#include <QtGlobal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "core/AcquisitionSettings.h"
#include "core/AlarmSettings.h"
#include "core/ContatoriSettings.h"
#include "core/ModalitaGlobale.h"
#include "core/SettingsStore.h"
#include "core/VisualSettings.h"
#include "platform/RootFolder.h"
#include "tests/fuzz/SettingsFuzz.h"

using namespace settingsFuzz;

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

void acquisitionGetters(const std::string& bytes) {
  const AcquisitionSettings& s = loaded<AcquisitionSettings>(bytes);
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

void alarmGetters(const std::string& bytes) {
  static AlarmSettings& alarms = *new AlarmSettings(RootFolder::resolve("/no-file.cfg"));
  const AlarmSettings& a = loadAlarms(alarms, bytes);
  for (int n = 0; n < AlarmSettings::kChannels; ++n) {
    const AlarmChannel c = a.getCanaleAllarme(n);
    use(c.canaleAssociato, c.dirSoglia, c.ledEffect, c.soglia == c.soglia);
  }
  use(a.getModRpm(), a.getFuorigiri(), a.getSingleLed(), a.getGearDown(), a.getLedPower(),
      a.getSpegnimenti());
}

void contatoriGetters(const std::string& bytes) {
  const ContatoriSettings& c = loaded<ContatoriSettings>(bytes);
  use(c.getContA() == c.getContA(), c.getContB() == c.getContB(), c.getContC() == c.getContC(),
      c.getContR() == c.getContR(), c.getContBmw() == c.getContBmw(), c.getContNR() == c.getContNR(),
      c.getMot1Time() == c.getMot1Time(), c.getMot2Time() == c.getMot2Time());
  use(c.getLap(), c.getKawaPower(), c.getNumeroSessione());
}

void visualGetters(const std::string& bytes) {
  const VisualSettings& v = loaded<VisualSettings>(bytes);
  use(v.getTipoVel(), v.getTipoVel2(), v.getUnitaVel(), v.getRpmMin(), v.getRpmMax(), v.getCambio(),
      v.getPaginabox(), v.isPaginabox(), v.getColoreSfondo(), v.getPredictiveMode(),
      v.getPredictiveReference());
  for (int area = 0; area <= 5; ++area) use(v.getVisualItemArea(area));
  for (int page = 0; page < VisualSettings::kBoxPages; ++page)
    for (int cell = 0; cell < VisualSettings::kBoxCells; ++cell) use(v.getSceltaPagina(page, cell));
}

// The same bytes as the track/road mode file: its place in the settings
// folder is a link to the input in memory.
void modeFile() {
  static const bool linked = [] {
    const std::filesystem::path folder = RootFolder::resolve("/home/root/settings");
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink(classFile(), folder / "modalitaGlobale.cfg");
    return true;
  }();
  (void)linked;
  caricaModalitaGlobale();
  check(modalitaGlobale == 0 || modalitaGlobale == 1);
  check(currentVisualSettings.get() == (modalitaGlobale == 1 ? &visualSettingsStrada : &visualSettingsPista));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(silent);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SettingsStore store = registered();
  std::istringstream in(bytes);
  store.load(in);
  const std::string text = store.toText();
  SettingsStore again = registered();
  std::istringstream saved(text);
  again.load(saved);
  if (again.toText() != text) std::abort();

  memoryFile().set(bytes);
  acquisitionGetters(bytes);
  alarmGetters(bytes);
  contatoriGetters(bytes);
  visualGetters(bytes);
  modeFile();
  return 0;
}
