/*
 * Holds the acquisition, video, network and sensor settings over the key store of SettingsFile.
 * The constructor registers the keys with their defaults and then loads the file; refresh() copies
 * part of the values into atomics and strings, replacing some out-of-range ones. Setters that go
 * through setCached() renew that cache at once, while the others, setPrefisso() aside, write the
 * store alone. Several getters let the edition overrule the stored value, which stays as it was.
 * No setter here calls save(); WifiRelay, for one, calls it after its change.
 */
#include "core/AcquisitionSettings.h"

#include "core/Edition.h"
#include "core/StringConversions.h"

namespace {
// Indexed by the set number 0 to 3 in the get and set methods at the end. The constructor walks
// the same tables, so a key listed here is registered too.
const char* const kId1Set[4] = {"id1Code_A", "id1Code_B", "id1Code_C", "id1Code_D"};
const char* const kId2Set[4] = {"id2Code_A", "id2Code_B", "id2Code_C", "id2Code_D"};
const char* const kNoSensor = "0000000";
// Each atomic is read and written on its own. Relaxed order promises no sequence between two of
// them, so a reader during refresh() can meet one new value and one old.
constexpr auto relaxed = std::memory_order_relaxed;

bool isLoggerRate(unsigned hz) { return hz == 1 || hz == 5 || hz == 10 || hz == 20 || hz == 50 || hz == 100; }

// The first kLunghezzaPrefisso characters of a UTF-8 text, never half of one.
std::string prefissoLimitato(const std::string& testo) {
  std::size_t caratteri = 0;
  for (std::size_t i = 0; i < testo.size(); ++i) {
    // In UTF-8 the bytes after a character's first have the top bits 10: "è" is C3 A8, and A8 & C0
    // = 80, so it counts once.
    const bool inizioCarattere = (static_cast<unsigned char>(testo[i]) & 0xC0) != 0x80;
    // The cut falls on the first byte of the character past the limit, so the one before it is
    // whole. Counting bytes instead would shorten accented texts and could split a character.
    if (inizioCarattere && ++caratteri > AcquisitionSettings::kLunghezzaPrefisso) return testo.substr(0, i);
  }
  return testo;
}
}  // namespace

// The defaults stand for what the file does not hold, so they have to be in the store before
// load(). A new key needs its line here.
AcquisitionSettings::AcquisitionSettings(const std::string& path) : SettingsFile(path) {
  store_.addBool("recordingActive", false);
  store_.addUInt("acquisitionFrequency", 20);
  store_.addInt("minSpeed", 20);
  store_.addUInt("autoStartCriteria", 1);
  store_.addString("prefisso", "Ostrel");
  store_.addBool("compresso", false);
  store_.addBool("recordingVideoActive", false);
  store_.addInt("qualitaVideo", 2);
  store_.addBool("flipVideoActive", false);
  store_.addBool("wifiActive", false);
  store_.addString("nomeRete", " ");
  store_.addString("password", "kestrels");
  store_.addBool("goProActive", false);
  store_.addBool("goProPeriodico", false);
  store_.addString("MAC_address", "xxxxxxxxxxxx");
  store_.addInt("calibrazione", 0);
  store_.addInt("modelloGopro", 3);
  store_.addBool("btActive", false);
  store_.addString("pin", "7394");
  store_.addString("nomeBt", " 00:00:00:00:00:00  NoDevice");
  store_.addString("utenteLaps", "user");
  store_.addString("passwordLaps", "");
  store_.addBool("lapsActive", false);
  store_.addBool("lapsPrivati", false);
  store_.addString("id1Code", kNoSensor);
  store_.addString("id2Code", kNoSensor);
  store_.addBool("saturaBT", true);
  for (const char* key : kId1Set) store_.addString(key, kNoSensor);
  for (const char* key : kId2Set) store_.addString(key, kNoSensor);
  store_.addInt("code_corrente_front", 0);
  store_.addInt("code_corrente_rear", 0);
  store_.addInt("tpms_attivo", 0);
  store_.addInt("tipoFasciaBT", 0);
  store_.addInt("hotspot", 0);
  store_.addString("nomeReteHot", "KelvraHotspot");
  store_.addString("passwordHot", "");
  store_.addBool("mostraSessioni", false);
  store_.addInt("tipoMemoria", 0);
  store_.addString("AddressGopro", "00:00:00:00:00:00");
  store_.addString("nomeGopro", "---");
  store_.addInt("ultimaSessioneSalvata", -1);
  store_.addBool("ImapAttivo", false);
  store_.addBool("SmtpAttivo", false);
  // No account is built in: a device starts without one unless its file holds it.
  store_.addString("passwordIMAP", "");
  store_.addString("userIMAP", "");
  store_.addString("codeIMAP", kCodiceMessaggiPredefinito);
  store_.addBool("attivaZr5", false);
  load();
}

// The cache is always what a refresh makes of the store, so copying the
// store and refreshing copies every member.
AcquisitionSettings::AcquisitionSettings(const AcquisitionSettings& other) : SettingsFile(other) {
  // The atomics and the mutex cannot be copied, so the cache is rebuilt here instead.
  refresh();
}

AcquisitionSettings& AcquisitionSettings::operator=(const AcquisitionSettings& other) {
  SettingsFile::operator=(other);
  return *this;
}

// Rebuilds the whole cache from the store. The checks change the cached value alone: an unfit
// number stays in the store and is replaced again at the next refresh.
void AcquisitionSettings::refresh() {
  const unsigned hz = store_.getUInt("acquisitionFrequency");
  acquisitionFrequency_.store(isLoggerRate(hz) ? hz : 10, relaxed);
  const unsigned minSpeed = store_.getUInt("minSpeed");
  // The values are unsigned, so an upper bound is the whole check: 100 stays 100, 101 becomes 10.
  // Likewise a criterion above 5 becomes 2 and a calibration above 5000 becomes 0. The first two
  // fallbacks differ from the constructor's defaults, 20 and 1.
  minSpeed_.store(minSpeed <= 100 ? minSpeed : 10, relaxed);
  const unsigned criteria = store_.getUInt("autoStartCriteria");
  autoStartCriteria_.store(criteria <= 5 ? criteria : 2, relaxed);
  const unsigned calibrazione = store_.getUInt("calibrazione");
  calibrazione_.store(calibrazione <= 5000 ? calibrazione : 0, relaxed);
  qualitaVideo_.store(static_cast<int>(store_.getUInt("qualitaVideo")), relaxed);
  modelloGopro_.store(static_cast<int>(store_.getUInt("modelloGopro")), relaxed);
  tipoMemoria_.store(store_.getUInt("tipoMemoria"), relaxed);
  tipoFasciaBT_.store(store_.getUInt("tipoFasciaBT"), relaxed);
  recordingActive_.store(store_.getBool("recordingActive"), relaxed);
  wifiActive_.store(store_.getBool("wifiActive"), relaxed);
  btActive_.store(store_.getBool("btActive"), relaxed);
  goProActive_.store(store_.getBool("goProActive"), relaxed);
  flipVideoActive_.store(store_.getBool("flipVideoActive"), relaxed);
  recordingVideoActive_.store(store_.getBool("recordingVideoActive"), relaxed);
  compresso_.store(store_.getBool("compresso"), relaxed);
  imapAttivo_.store(store_.getBool("ImapAttivo"), relaxed);
  smtpAttivo_.store(store_.getBool("SmtpAttivo"), relaxed);
  attivaZr5_.store(store_.getBool("attivaZr5"), relaxed);
  // text() drops a trailing carriage return; the three mail values below are taken exactly as the
  // store returns them.
  macAddress_ = text("MAC_address");
  userIMAP_ = store_.getString("userIMAP");
  passwordIMAP_ = store_.getString("passwordIMAP");
  codeIMAP_ = store_.getString("codeIMAP");
  // The prefix is worked out before the lock is taken, so a reader in getPrefisso() waits just for
  // the assignment.
  const std::string prefisso = prefissoLimitato(text("prefisso"));
  const std::lock_guard<std::mutex> lock(prefissoMutex_);
  prefisso_ = prefisso;
}

// Stores and then runs a full refresh, so the getter answers with the checked value at once:
// setMinSpeed(150) leaves 150 in the store and 10 in the cache.
void AcquisitionSettings::setCached(const char* key, bool value) {
  store_.setBool(key, value);
  refresh();
}

void AcquisitionSettings::setCached(const char* key, unsigned value) {
  store_.setUInt(key, value);
  refresh();
}

void AcquisitionSettings::setCached(const char* key, const std::string& value) {
  store_.setString(key, value);
  refresh();
}

// Removes the carriage return that a file with CRLF line endings can leave at the end of a value.
// It takes no lock itself, so a caller that needs one takes it first, as getNomeBt() does.
std::string AcquisitionSettings::text(const std::string& key) const {
  return stripTrailingCR(store_.getString(key));
}

unsigned AcquisitionSettings::getAcquisitionFrequency() const {
  const unsigned hz = acquisitionFrequency_.load(relaxed);
  // Just 10 and 100 leave this getter: the constructor's default of 20, or a stored 50, passes
  // refresh() but comes out as 10.
  return hz == 10 || hz == 100 ? hz : 10;
}

// Model 0 is reported as 1, so callers never meet 0; cache and store keep the 0.
int AcquisitionSettings::getModelloGopro() const {
  const int model = modelloGopro_.load(relaxed);
  return model == 0 ? 1 : model;
}

void AcquisitionSettings::setRecordingActive(bool value) { setCached("recordingActive", value); }
// The Bluetooth-only edition answers off whatever is stored, and so do the two mail getters below.
// The setting itself is untouched, so the same file gives its own value in another edition.
bool AcquisitionSettings::getWifiActive() const {
  return !Edition::bluetoothOnly && wifiActive_.load(relaxed);
}
bool AcquisitionSettings::getImapAttivo() const {
  return !Edition::bluetoothOnly && imapAttivo_.load(relaxed);
}
bool AcquisitionSettings::getSmtpAttivo() const {
  return !Edition::bluetoothOnly && smtpAttivo_.load(relaxed);
}

void AcquisitionSettings::setWifiActive(bool value) { setCached("wifiActive", value); }
// The data logger counts as recording at all times, so the stored flag cannot switch this off
// there. The next four getters turn the other way and answer false on it.
bool AcquisitionSettings::getRecordingActive() const {
  return Edition::dataLogger || recordingActive_.load(std::memory_order_relaxed);
}
bool AcquisitionSettings::getBtActive() const {
  return !Edition::dataLogger && btActive_.load(std::memory_order_relaxed);
}
bool AcquisitionSettings::getGoProActive() const {
  return !Edition::dataLogger && goProActive_.load(std::memory_order_relaxed);
}
bool AcquisitionSettings::getRecordingVideoActive() const {
  return !Edition::dataLogger && recordingVideoActive_.load(std::memory_order_relaxed);
}
bool AcquisitionSettings::getCompresso() const {
  return !Edition::dataLogger && compresso_.load(std::memory_order_relaxed);
}

void AcquisitionSettings::setBtActive(bool value) { setCached("btActive", value); }
void AcquisitionSettings::setGoProActive(bool value) { setCached("goProActive", value); }
void AcquisitionSettings::setGoProPeriodico(bool value) { setCached("goProPeriodico", value); }
void AcquisitionSettings::setRecordingVideoActive(bool value) { setCached("recordingVideoActive", value); }
void AcquisitionSettings::setFlipVideoActive(bool value) { setCached("flipVideoActive", value); }
void AcquisitionSettings::setCompresso(bool value) { setCached("compresso", value); }
void AcquisitionSettings::setImapAttivo(bool value) { setCached("ImapAttivo", value); }
void AcquisitionSettings::setSmtpAttivo(bool value) { setCached("SmtpAttivo", value); }
void AcquisitionSettings::setAttivaZr5(bool value) { setCached("attivaZr5", value); }
void AcquisitionSettings::setAcquisitionFrequency(unsigned value) {
  setCached("acquisitionFrequency", value);
}
void AcquisitionSettings::setMinSpeed(unsigned value) { setCached("minSpeed", value); }
void AcquisitionSettings::setAutoStartCriteria(unsigned value) { setCached("autoStartCriteria", value); }
void AcquisitionSettings::setTipoFasciaBT(unsigned value) { setCached("tipoFasciaBT", value); }
void AcquisitionSettings::setTipoMemoria(unsigned value) { setCached("tipoMemoria", value); }
void AcquisitionSettings::setModelloGopro(int value) {
  setCached("modelloGopro", static_cast<unsigned>(value));
}

// Anything outside 1 to 3 is ignored, and the previous quality stays.
void AcquisitionSettings::setQualitaVideo(int value) {
  if (value >= 1 && value <= 3) setCached("qualitaVideo", static_cast<unsigned>(value));
}

void AcquisitionSettings::setUserIMAP(const std::string& value) { setCached("userIMAP", value); }
void AcquisitionSettings::setCodeIMAP(const std::string& value) { setCached("codeIMAP", value); }
void AcquisitionSettings::setPasswordIMAP(const std::string& value) { setCached("passwordIMAP", value); }

// A cached code of another length than kLunghezzaCodiceMessaggi is passed over for the default,
// though codeIMAP_ and the store keep it.
std::string AcquisitionSettings::getCodiceMessaggi() const {
  return codeIMAP_.size() == kLunghezzaCodiceMessaggi ? codeIMAP_ : kCodiceMessaggiPredefinito;
}
void AcquisitionSettings::setMAC_address(const std::string& value) { setCached("MAC_address", value); }

// Returns a copy made under the mutex, since another thread may be replacing the string in
// setPrefisso() or refresh().
std::string AcquisitionSettings::getPrefisso() const {
  const std::lock_guard<std::mutex> lock(prefissoMutex_);
  return prefisso_;
}

// Limits the text before storing it, then reads it back through text() so that the cache holds
// what refresh() would make of it. Only the prefix is renewed; the other cached members are left
// alone, unlike with setCached().
void AcquisitionSettings::setPrefisso(const std::string& value) {
  store_.setString("prefisso", prefissoLimitato(value));
  const std::string prefisso = prefissoLimitato(text("prefisso"));
  const std::lock_guard<std::mutex> lock(prefissoMutex_);
  prefisso_ = prefisso;
}

// From here to the end the values have no cached copy: the getters read the store anew, and the
// setters need no refresh().
std::string AcquisitionSettings::getNomeRete() const { return text("nomeRete"); }
void AcquisitionSettings::setNomeRete(const std::string& value) { store_.setString("nomeRete", value); }
std::string AcquisitionSettings::getNomeReteHot() const { return text("nomeReteHot"); }
void AcquisitionSettings::setNomeReteHot(const std::string& value) { store_.setString("nomeReteHot", value); }
std::string AcquisitionSettings::getPassword() const { return text("password"); }
void AcquisitionSettings::setPassword(const std::string& value) { store_.setString("password", value); }
std::string AcquisitionSettings::getPasswordHot() const { return text("passwordHot"); }
void AcquisitionSettings::setPasswordHot(const std::string& value) { store_.setString("passwordHot", value); }
std::string AcquisitionSettings::getNomeGopro() const {
  // The shared lock keeps setNomeGopro(), which takes the exclusive one, out while the text is
  // copied. nomeBt and AddressGopro below are guarded the same way.
  const auto lock = lockStoreShared();
  return text("nomeGopro");
}
void AcquisitionSettings::setNomeGopro(const std::string& value) {
  const auto lock = lockStore();
  store_.setString("nomeGopro", value);
}
std::string AcquisitionSettings::getPin() const { return text("pin"); }
void AcquisitionSettings::setPin(const std::string& value) { store_.setString("pin", value); }
std::string AcquisitionSettings::getId1Code() const { return text("id1Code"); }
void AcquisitionSettings::setId1Code(const std::string& value) { store_.setString("id1Code", value); }
std::string AcquisitionSettings::getId2Code() const { return text("id2Code"); }
void AcquisitionSettings::setId2Code(const std::string& value) { store_.setString("id2Code", value); }
std::string AcquisitionSettings::getNomeBt() const {
  const auto lock = lockStoreShared();
  return text("nomeBt");
}
void AcquisitionSettings::setNomeBt(const std::string& value) {
  const auto lock = lockStore();
  store_.setString("nomeBt", value);
}
std::string AcquisitionSettings::getAddressGopro() const {
  const auto lock = lockStoreShared();
  return text("AddressGopro");
}
void AcquisitionSettings::setAddressGopro(const std::string& value) {
  const auto lock = lockStore();
  store_.setString("AddressGopro", value);
}
std::string AcquisitionSettings::getUtenteLaps() const { return text("utenteLaps"); }
void AcquisitionSettings::setUtenteLaps(const std::string& value) { store_.setString("utenteLaps", value); }
std::string AcquisitionSettings::getPasswordLaps() const { return text("passwordLaps"); }
void AcquisitionSettings::setPasswordLaps(const std::string& value) {
  store_.setString("passwordLaps", value);
}

bool AcquisitionSettings::getMostraSessioni() const {
  return Edition::dataLogger || store_.getBool("mostraSessioni");
}
void AcquisitionSettings::setMostraSessioni(bool value) { store_.setBool("mostraSessioni", value); }
// Neither the Bluetooth-only edition nor the data logger has the online lap service.
bool AcquisitionSettings::getLapsActive() const {
  return !Edition::dataLogger && !Edition::bluetoothOnly && store_.getBool("lapsActive");
}
void AcquisitionSettings::setLapsActive(bool value) { store_.setBool("lapsActive", value); }
bool AcquisitionSettings::getLapsPrivati() const { return store_.getBool("lapsPrivati"); }
void AcquisitionSettings::setLapsPrivati(bool value) { store_.setBool("lapsPrivati", value); }
bool AcquisitionSettings::getSaturaBT() const { return store_.getBool("saturaBT"); }
void AcquisitionSettings::setSaturaBT(bool value) { store_.setBool("saturaBT", value); }

unsigned AcquisitionSettings::getHotspot() const { return store_.getUInt("hotspot"); }
void AcquisitionSettings::setHotspot(unsigned value) { store_.setUInt("hotspot", value); }
unsigned AcquisitionSettings::getCode_corrente_front() const { return store_.getUInt("code_corrente_front"); }
void AcquisitionSettings::setCode_corrente_front(unsigned value) {
  store_.setUInt("code_corrente_front", value);
}
unsigned AcquisitionSettings::getCode_corrente_rear() const { return store_.getUInt("code_corrente_rear"); }
void AcquisitionSettings::setCode_corrente_rear(unsigned value) {
  store_.setUInt("code_corrente_rear", value);
}
int AcquisitionSettings::getTpms_attivo() const {
  // Only the Bluetooth-only edition follows the setting; elsewhere the answer is 1, whatever
  // setTpms_attivo() stored.
  return Edition::bluetoothOnly ? int(store_.getUInt("tpms_attivo")) : 1;
}
void AcquisitionSettings::setTpms_attivo(unsigned value) { store_.setUInt("tpms_attivo", value); }
// Read with getInt, as the default is -1 and has to keep its sign.
int AcquisitionSettings::getUltimaSessioneSalvata() const { return store_.getInt("ultimaSessioneSalvata"); }
void AcquisitionSettings::setUltimaSessioneSalvata(int value) {
  store_.setInt("ultimaSessioneSalvata", value);
}

std::string AcquisitionSettings::getId1CodeSet(int index) const {
  // Index 2 reads "id1Code_C"; an index outside 0 to 3, such as -1 or 4, reads the single
  // "id1Code" instead of running past the table.
  return text(index >= 0 && index < 4 ? kId1Set[index] : "id1Code");
}

std::string AcquisitionSettings::getId2CodeSet(int index) const {
  return text(index >= 0 && index < 4 ? kId2Set[index] : "id2Code");
}

void AcquisitionSettings::setId1CodeSet(const std::string& value, int index) {
  // Unlike in the getter, an index outside 0 to 3 has no fallback: nothing is written, and
  // "id1Code" keeps its value.
  if (index >= 0 && index < 4) store_.setString(kId1Set[index], value);
}

void AcquisitionSettings::setId2CodeSet(const std::string& value, int index) {
  if (index >= 0 && index < 4) store_.setString(kId2Set[index], value);
}
