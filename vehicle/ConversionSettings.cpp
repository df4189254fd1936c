/*
 * Keeps the vehicle settings in two layers: a store of keys saved to a file, and a cache whose
 * atomic members the numeric getters read without a lock. Reads and writes of the store go through
 * small helpers that take its shared or exclusive lock. Some setters then reload the whole cache,
 * some update one cached member beside the store, and others write the store alone, for values
 * whose readers go there. The DTC and Kawasaki levels work the other way round: they change in the
 * cache and reach the store in salva. A change of model also recomputes the capabilities and, on
 * the shared object, realigns the CAN settings.
 */
#include "vehicle/ConversionSettings.h"

#include <QDebug>
#include <algorithm>
#include <regex>

#include "can/CanSettings.h"
#include "core/Edition.h"
#include "core/StringConversions.h"
#include "vehicle/ConversionKeys.h"
#include "vehicle/ModelSentences.h"
#include "vehicle/ModelSetup.h"
#include "vehicle/TpmsSwitch.h"

namespace {

// Models 37 and 46 go up to 10, the others to 8: a 9 stays 9 on model 37 and becomes 8 on model
// 38. Negative values become 0.
int limitaDtc(int value, unsigned tipoMoto) {
  if (value < 0) return 0;
  const int limite = tipoMoto == 37 || tipoMoto == 46 ? 10 : 8;
  return std::min(value, limite);
}

int limita(int value, int massimo) { return std::clamp(value, 0, massimo); }

// The user-mode options hold 0..3; anything above counts as 0.
unsigned modoUtente(unsigned value) { return value > 3 ? 0 : value; }

// A suspension's clicks are 0..14 (7 the middle), four bits of a board byte
// each: a hand-edited value above 14 reads as 14.
unsigned clic(unsigned value) { return std::min(value, 14u); }

// N is deduced from the array, so the bound follows the size of the group by itself. The index is
// unsigned: a negative number converted to it becomes huge and gets the fallback. The fallback is
// evaluated by the caller even when the index is valid.
template <std::size_t N>
unsigned elemento(const AtomicValue<std::uint32_t> (&group)[N], unsigned i, unsigned fuori) {
  return i < N ? group[i].get() : fuori;
}

const ConversionKeys& chiavi() { return conversionKeys(); }

// Analog inputs count from 1 while the key arrays start at 0, so callers use n - 1, and only after
// this check.
bool ingressoValido(int n) { return n >= 1 && n <= ConversionSettings::kIngressiAnalogici; }

}  // namespace

// The order matters: keys must be registered before they can be set, the values for input 5 then
// replace its plain defaults, and loading comes last so that what the file holds wins over both.
ConversionSettings::ConversionSettings(const std::string& path) : SettingsFile(path) {
  registerConversionKeys(store_);
  impostaLambdaInterna();
  load();
  // salva writes these three from the cache back to the store, so they must start from the loaded
  // values; otherwise the first save would overwrite the levels in the file.
  cache_.livelloDtc = store_.getInt(kChiaveLivelloDtc);
  cache_.kawaPower = store_.getInt(kChiaveKawaPower);
  cache_.kawaTc = store_.getInt(kChiaveKawaTc);
  // This flag has no key in the store: it starts off in a newly built object and only
  // setSospensioniAttive changes it.
  cache_.sospensioniAttive = 0;
  // Works from the cached model code, so it has to follow the load.
  aggiornaCapacita();
}

// Store and cache together, under both locks: the DTC and Kawasaki levels
// live in the cache alone until salva. The conversions' binding is not
// copied: a copy converts with the process's settings until it is bound, and
// an object assigned to keeps its own.
ConversionSettings::ConversionSettings(const ConversionSettings& other)
    : SettingsFile(std::string()), VehicleConversions() {
  *this = other;
}

// The copy constructor ends up here too. A new data member kept outside the store and cache_ has
// to be added here, or both kinds of copy will leave it behind.
ConversionSettings& ConversionSettings::operator=(const ConversionSettings& other) {
  copyFrom(other, [&] { cache_ = other.cache_; });
  return *this;
}

// Analog input 5 carries the internal lambda sensor out of the box; its
// registered defaults stay those of any other input.
void ConversionSettings::impostaLambdaInterna() {
  // Index 4 is input 5. No lock is taken here: one caller is the constructor, and the other
  // already holds it.
  const ConversionKeys& k = chiavi();
  store_.setFloat(k.analogMin[4], 8);
  store_.setFloat(k.analogMax[4], 22);
  store_.setString(k.analogNam[4], "LAMBDA INT.");
}

// Split in two so that a method already holding the lock can refresh without taking it a second
// time.
void ConversionSettings::aggiorna() {
  const auto lock = lockStore();
  aggiornaBloccato();
}

// The caller must hold the exclusive lock, since the cache is rewritten from the store.
void ConversionSettings::aggiornaBloccato() { cache_.leggi(store_); }

// The levels held in the cache go into the store first, or the file would get their old values.
// The refresh runs even when the save fails: the store then keeps the new levels, and false tells
// the caller that the file did not take them. The lock is held during the file write, so setters
// that need it wait.
bool ConversionSettings::salva() {
  const auto lock = lockStore();
  store_.setInt(kChiaveLivelloDtc, cache_.livelloDtc);
  store_.setInt(kChiaveKawaPower, cache_.kawaPower);
  store_.setInt(kChiaveKawaTc, cache_.kawaTc);
  const bool salvato = store_.save(path());
  aggiornaBloccato();
  return salvato;
}

void ConversionSettings::ricarica() { load(); }

// Takes the whole store back to its defaults, not just input 5. The lambda values must come after
// the reset, because the defaults registered for input 5 are those of a plain input and would wipe
// them. One lock covers all the steps, so a reader of the store cannot see the state in between.
void ConversionSettings::setLambdaInternaCanale5() {
  const auto lock = lockStore();
  store_.restoreDefaults();
  impostaLambdaInterna();
  aggiornaBloccato();
}

// Store access.

unsigned ConversionSettings::leggiUInt(const std::string& key) const {
  // Readers share the lock with each other and only wait for a writer.
  const auto lock = lockStoreShared();
  return store_.getUInt(key);
}

int ConversionSettings::leggiInt(const std::string& key) const {
  const auto lock = lockStoreShared();
  return store_.getInt(key);
}

float ConversionSettings::leggiFloat(const std::string& key) const {
  const auto lock = lockStoreShared();
  return store_.getFloat(key);
}

// The string is returned by value and built before the lock is released, so a later write cannot
// change it under the caller.
std::string ConversionSettings::leggiString(const std::string& key) const {
  const auto lock = lockStoreShared();
  return store_.getString(key);
}

// Writes the store alone. The cached member keeps its old value until the caller updates it or a
// refresh follows.
void ConversionSettings::scriviUInt(const std::string& key, unsigned value) {
  const auto lock = lockStore();
  store_.setUInt(key, value);
}

void ConversionSettings::scriviInt(const std::string& key, int value) {
  const auto lock = lockStore();
  store_.setInt(key, value);
}

void ConversionSettings::scriviFloat(const std::string& key, float value) {
  const auto lock = lockStore();
  store_.setFloat(key, value);
}

void ConversionSettings::scriviString(const std::string& key, const std::string& value) {
  const auto lock = lockStore();
  store_.setString(key, value);
}

// The write and the refresh share one lock, so no other writer gets in between. It sets the store
// directly because scriviUInt would take the lock again.
void ConversionSettings::scriviUIntEAggiorna(const std::string& key, unsigned value) {
  const auto lock = lockStore();
  store_.setUInt(key, value);
  aggiornaBloccato();
}

// An index outside the group writes nothing, but the cache is refreshed all the same.
template <std::size_t N>
void ConversionSettings::scriviGruppoEAggiorna(const std::string (&keys)[N], unsigned i, unsigned value) {
  const auto lock = lockStore();
  if (i < N) store_.setUInt(keys[i], value);
  aggiornaBloccato();
}

void ConversionSettings::scriviFloatEAggiorna(const std::string& key, float value) {
  const auto lock = lockStore();
  store_.setFloat(key, value);
  aggiornaBloccato();
}

void ConversionSettings::scriviStringEAggiorna(const std::string& key, const std::string& value) {
  const auto lock = lockStore();
  store_.setString(key, value);
  aggiornaBloccato();
}

// Model code.

unsigned ConversionSettings::leggiTipoMoto() const { return TipoMoto::letto(leggiUInt(kChiaveTipoMoto)); }

// Compares the code exactly as stored, without the TipoMoto::letto step that leggiTipoMoto
// applies.
bool ConversionSettings::isSquadraSbk() const { return leggiUInt(kChiaveTipoMoto) == TipoMoto::kSquadraSbk; }

// The code is stored and the cache refreshed first, since the capabilities are computed from the
// cached code.
void ConversionSettings::setTipoMoto(unsigned code) {
  scriviUIntEAggiorna(kChiaveTipoMoto, code);
  aggiornaCapacita();
  // The CAN channels take the presets of the new model: the CAN settings
  // follow the vehicle settings in use. That switches off every user channel
  // without a preset: the tyre sensors' channels, when on, come back for
  // the new model.
  if (this == &conversionSettings) {
    // Only the shared object gets here, so changing the model on a copy leaves the CAN settings
    // alone. The presets must come first: the next step brings back tyre channels that they have
    // switched off.
    canSettings.aggiornaDefaultModello(true);
    TpmsSwitch().modelloCambiato();
  }
}

// Clears the team options and puts the wheels at 1950 and 1980 before the code changes, so
// whatever the model's set-up writes afterwards has the last word. The set-up is looked up with
// leggiTipoMoto, that is with the code as the store gives it back, not with the argument. A null
// result means that the model has no set-up.
void ConversionSettings::impostaTipoMoto(int code) {
  setDravok(false);
  setGmt94(false);
  setYec(false);
  setVeloc1Circ(1950);
  setVeloc2Circ(1980);
  setTipoMoto(static_cast<unsigned>(code));
  // Models without a set-up keep everything but the code, the team options
  // and the wheels.
  if (const ModelSetup* setup = modelSetup(leggiTipoMoto())) applyModelSetup(*setup, *this);
}

// Under the lock: a copy made in another thread reads the capabilities.
void ConversionSettings::aggiornaCapacita() {
  const auto lock = lockStore();
  // Reads the cached code, so a caller that has just written a new one must refresh the cache
  // before coming here.
  cache_.capacita = TipoMoto::capacita(cache_.tipoMoto);
}

// Inputs count from 1. A number out of range is logged and changes nothing. The three values are
// written one at a time, and a single refresh at the end brings the cache up to date.
void ConversionSettings::setCanaleAnalogico(int n, const DatiCanaleAnalogico& dati) {
  if (!ingressoValido(n)) {
    qWarning("ERROR: analog input %d does not exist", n);
    return;
  }
  const ConversionKeys& k = chiavi();
  scriviFloat(k.analogMax[n - 1], dati.massimo);
  scriviFloat(k.analogMin[n - 1], dati.minimo);
  scriviString(k.analogNam[n - 1], dati.nome);
  aggiorna();
}

// Reads the store, not the cache. An input that does not exist gives an empty description without
// a log line, unlike the setter. A carriage return at the end of the stored name is removed before
// the caller sees it.
DatiCanaleAnalogico ConversionSettings::canaleAnalogico(int n) const {
  if (!ingressoValido(n)) return {};
  const ConversionKeys& k = chiavi();
  DatiCanaleAnalogico dati;
  dati.massimo = leggiFloat(k.analogMax[n - 1]);
  dati.minimo = leggiFloat(k.analogMin[n - 1]);
  dati.nome = stripTrailingCR(leggiString(k.analogNam[n - 1]));
  return dati;
}

QString ConversionSettings::nomeTipoMoto(unsigned code) { return QString::fromLatin1(TipoMoto::nome(code)); }
unsigned ConversionSettings::tipoMotoSuccessivo(unsigned code) { return TipoMoto::successivo(code); }
unsigned ConversionSettings::tipoMotoPrecedente(unsigned code) { return TipoMoto::precedente(code); }

// Cached getters.

std::string ConversionSettings::getNumeroTelaio() const {
  // The number is a string, not an atomic value, so copying it needs the lock that the numeric
  // getters do without.
  const auto lock = lockStoreShared();
  return cache_.numeroTelaio;
}

// These getters read the cached atomics without a lock, and most of the groups answer 0 for an
// index they do not have.
unsigned ConversionSettings::getR1MappaN(unsigned i) const { return elemento(cache_.r1MappaN, i, 0); }
unsigned ConversionSettings::getR1Blip(unsigned i) const { return elemento(cache_.r1Blip, i, 0); }
unsigned ConversionSettings::getR1Ebm(unsigned i) const { return elemento(cache_.r1Ebm, i, 0); }
unsigned ConversionSettings::getR1Abs(unsigned i) const { return elemento(cache_.r1Abs, i, 0); }
unsigned ConversionSettings::getR1Sospensioni(unsigned i) const {
  return elemento(cache_.r1Sospensioni, i, 0);
}
unsigned ConversionSettings::getBmwPro(unsigned i) const { return elemento(cache_.bmwPro, i, 0); }
// The fallback is the same number that is registered as the default of the last APRC key.
unsigned ConversionSettings::getAprcAprilia(unsigned i) const {
  return elemento(cache_.aprcAprilia, i, 21834);
}
unsigned ConversionSettings::getAscAprilia(unsigned i) const { return elemento(cache_.ascAprilia, i, 0); }
// The CBR groups answer an unknown index with their first element instead of 0: getCbrMappaN(5)
// gives the value of map 1, which is 401 by default.
unsigned ConversionSettings::getCbrMappaN(unsigned i) const {
  return elemento(cache_.cbrMappaN, i, cache_.cbrMappaN[0]);
}
unsigned ConversionSettings::getCbrMappa20N(unsigned i) const {
  return elemento(cache_.cbrMappa20N, i, cache_.cbrMappa20N[0]);
}
unsigned ConversionSettings::getCbrSospensioni(unsigned i) const {
  return elemento(cache_.cbrSospensioni, i, cache_.cbrSospensioni[0]);
}
unsigned ConversionSettings::getCbrSospensioni20(unsigned i) const {
  return elemento(cache_.cbrSospensioni20, i, cache_.cbrSospensioni20[0]);
}
unsigned ConversionSettings::getFixedPanigale(unsigned i) const {
  return elemento(cache_.fixedPanigale, i, 0);
}
unsigned ConversionSettings::getDynamicPanigale(unsigned i) const {
  return elemento(cache_.dynamicPanigale, i, 0);
}
unsigned ConversionSettings::getDesPanigale(unsigned i) const { return elemento(cache_.desPanigale, i, 0); }
unsigned ConversionSettings::getDdaPanigale(unsigned i) const {
  return i < 3 ? cache_.ddaPanigale[i].get() : 0;
}
int ConversionSettings::getPSensor(int i) const { return i >= 0 && i < 10 ? cache_.pSensor[i].get() : 0; }

// The index runs over analog inputs and CAN channels together: 0..11 are the inputs and 12 + c is
// CAN channel c, up to 139 for channel 127. Outside that range the answer is the code for "no
// choice".
unsigned ConversionSettings::getDecimali(unsigned i) const {
  return i < static_cast<unsigned>(kDecimali) ? cache_.decimali[i].get() : kDecimaliNessunaScelta;
}

// Store readers.

unsigned ConversionSettings::leggiMotoreImpu() const { return leggiUInt("I,MOTORE_IMPU"); }
// The leggi readers go to the store under the shared lock, so they see a value at once even when
// its setter did not refresh the cache.
float ConversionSettings::leggiVeloc1Circ() const { return leggiFloat("I,VELOC1_CIRC"); }
float ConversionSettings::leggiVeloc2Circ() const { return leggiFloat("I,VELOC2_CIRC"); }
unsigned ConversionSettings::leggiVeloc1Pign() const { return leggiUInt("I,VELOC1_PIGN"); }
unsigned ConversionSettings::leggiVeloc1Coro() const { return leggiUInt("I,VELOC1_CORO"); }
unsigned ConversionSettings::leggiVeloc1Impu() const { return leggiUInt("I,VELOC1_IMPU"); }
unsigned ConversionSettings::leggiVeloc2Pign() const { return leggiUInt("I,VELOC2_PIGN"); }
unsigned ConversionSettings::leggiVeloc2Coro() const { return leggiUInt("I,VELOC2_CORO"); }
unsigned ConversionSettings::leggiVeloc2Impu() const { return leggiUInt("I,VELOC2_IMPU"); }
unsigned ConversionSettings::leggiUserLimiter() const { return leggiUInt("I,USER_LIMITER"); }
// Limited on reading as well as in the setter, because a value loaded from the file has not passed
// through the setter.
unsigned ConversionSettings::leggiUserAbs() const { return modoUtente(leggiUInt("I,USER_ABS")); }
unsigned ConversionSettings::leggiUserDtc() const { return modoUtente(leggiUInt("I,USER_DTC")); }
unsigned ConversionSettings::leggiUserDdc() const { return modoUtente(leggiUInt("I,USER_DDC")); }
unsigned ConversionSettings::leggiUserEngine() const { return modoUtente(leggiUInt("I,USER_ENGINE")); }
unsigned ConversionSettings::leggiComRear() const { return clic(leggiUInt("I,COM_REAR")); }
unsigned ConversionSettings::leggiRebRear() const { return clic(leggiUInt("I,REB_REAR")); }
unsigned ConversionSettings::leggiFront() const { return clic(leggiUInt("I,FRONT")); }
unsigned ConversionSettings::leggiComFront() const { return clic(leggiUInt("I,COM_FRONT")); }
unsigned ConversionSettings::leggiRebFront() const { return clic(leggiUInt("I,REB_FRONT")); }
unsigned ConversionSettings::leggiSceltaPanigale() const { return leggiUInt("I,SCELTA_PANIGALE"); }
unsigned ConversionSettings::leggiMappaPanigale() const { return leggiUInt("I,MAPPA_PANIGALE"); }
// The data logger edition answers true whatever is stored; in other editions only a stored 1
// counts as on.
bool ConversionSettings::leggiLambdaInterna() const {
  return Edition::dataLogger || leggiUInt("I,LAMBDA_INTERNA") == 1;
}
// In the data logger edition these four options answer as off whatever has been stored. The stored
// values are left untouched.
unsigned ConversionSettings::getDravok() const { return Edition::dataLogger ? 0u : unsigned(cache_.dravok); }
unsigned ConversionSettings::getGmt94() const { return Edition::dataLogger ? 0u : unsigned(cache_.gmt94); }
bool ConversionSettings::isStechioAttiva() const { return !Edition::dataLogger && cache_.stechioAttiva == 1; }
bool ConversionSettings::isKdsAttiva() const { return !Edition::dataLogger && cache_.kdsAttiva == 1; }
bool ConversionSettings::leggiApriliaAbs() const { return leggiUInt("APRILIA_ABS") == 1; }
// The date sets the system clock at start-up: a text other than a real
// calendar date as year-month-day reads as the default date.
std::string ConversionSettings::leggiDataCertificato() const {
  // The carriage return must go first: regex_match compares the whole text, so "2022-2-1" followed
  // by one would be refused.
  const std::string text = stripTrailingCR(leggiString(kChiaveDataCertificato));
  // Compiled once, on the first call. Month and day may have one or two digits, and the fixed
  // digit counts keep the std::stoi calls below from failing or overflowing.
  static const std::regex forma("([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})");
  std::smatch parti;
  if (!std::regex_match(text, parti, forma)) return kDataCertificatoDefault;
  const int anno = std::stoi(parti[1].str());
  const int mese = std::stoi(parti[2].str());
  const int giorno = std::stoi(parti[3].str());
  // The Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
  const bool bisestile = (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0;
  const int giorniMese[] = {31, bisestile ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is tested before it indexes the table, and the order of the conditions guarantees
  // it. For example, 2023-2-29 gives the default date, while 2024-2-29 is accepted.
  if (mese < 1 || mese > 12 || giorno < 1 || giorno > giorniMese[mese - 1]) return kDataCertificatoDefault;
  // Returned as written, without padding: "2022-2-1" and "2022-02-01" are both valid and stay
  // different texts.
  return text;
}
std::string ConversionSettings::leggiNomeKds() const { return stripTrailingCR(leggiString("I,NOME_KDS")); }

// Store setters without refresh.

void ConversionSettings::setMappaPanigale(unsigned value) { scriviUInt("I,MAPPA_PANIGALE", value); }
void ConversionSettings::setSceltaPanigale(unsigned value) { scriviUInt("I,SCELTA_PANIGALE", value); }

// Writes the store and then the one matching cached member, which avoids reloading the whole
// cache. The CBR setters below work the same way.
void ConversionSettings::setApriliaCurrentRide(unsigned value) {
  scriviUInt(kChiaveApriliaCurrentRide, value);
  cache_.apriliaCurrentRide = value;
}

void ConversionSettings::setCbrLivelli(unsigned value) {
  scriviUInt("I,CBR_LIVELLI", value);
  cache_.cbrLivelli = value;
}

void ConversionSettings::setCbrMappa20(unsigned value) {
  scriviUInt("I,CBR_MAPPA20", value);
  cache_.cbrMappa20 = value;
}

void ConversionSettings::setCbr20Qs(unsigned value) {
  scriviUInt("I,CBR20_QS", value);
  cache_.cbr20Qs = value;
}

void ConversionSettings::setCbr20Fix(unsigned value) {
  scriviUInt("I,CBR20_FIX", value);
  cache_.cbr20Fix = value;
}

void ConversionSettings::setUserLimiter(unsigned value) { scriviUInt("I,USER_LIMITER", value); }
// A value above 3 is stored as 0, not as 3: setUserAbs(5) stores 0. The limiter above has no such
// limit.
void ConversionSettings::setUserAbs(unsigned value) { scriviUInt("I,USER_ABS", modoUtente(value)); }
void ConversionSettings::setUserDtc(unsigned value) { scriviUInt("I,USER_DTC", modoUtente(value)); }
void ConversionSettings::setUserDdc(unsigned value) { scriviUInt("I,USER_DDC", modoUtente(value)); }
void ConversionSettings::setUserEngine(unsigned value) { scriviUInt("I,USER_ENGINE", modoUtente(value)); }
// The clicks are stored as given and limited only on reading: 20 stays 20 in the store, but
// leggiComRear returns 14.
void ConversionSettings::setComRear(unsigned value) { scriviUInt("I,COM_REAR", value); }
void ConversionSettings::setRebRear(unsigned value) { scriviUInt("I,REB_REAR", value); }
void ConversionSettings::setFront(unsigned value) { scriviUInt("I,FRONT", value); }
void ConversionSettings::setComFront(unsigned value) { scriviUInt("I,COM_FRONT", value); }
void ConversionSettings::setRebFront(unsigned value) { scriviUInt("I,REB_FRONT", value); }
// Any text is accepted here; the check is made by leggiDataCertificato, which answers with the
// default date when the text is not a valid one.
void ConversionSettings::setDataCertificato(const std::string& value) {
  scriviString(kChiaveDataCertificato, value);
}
void ConversionSettings::setNomeKds(const std::string& value) { scriviString("I,NOME_KDS", value); }

// Values kept in members. The getters only read: the member keeps what was
// stored, and the answer follows the model code in use.

int ConversionSettings::getLivelloDtc() const { return limitaDtc(cache_.livelloDtc, cache_.tipoMoto); }
// Limits to the model in use now, and the getter limits again because the model may change later.
// A level of 10 set on model 37 reads as 8 after a change to model 38, and as 10 again on return
// to 37, since the cached number is not rewritten by reading.
void ConversionSettings::setLivelloDtc(int value) { cache_.livelloDtc = limitaDtc(value, cache_.tipoMoto); }
// Limited on reading too, because the constructor takes the stored number into the cache without a
// check.
int ConversionSettings::getKawaPower() const { return limita(cache_.kawaPower, 3); }
void ConversionSettings::setKawaPower(int value) { cache_.kawaPower = limita(value, 3); }
int ConversionSettings::getKawaTc() const { return limita(cache_.kawaTc, 4); }
void ConversionSettings::setKawaTc(int value) { cache_.kawaTc = limita(value, 4); }
void ConversionSettings::setSospensioniAttive(bool attive) { cache_.sospensioniAttive = attive ? 1 : 0; }

// Store setters with refresh.

void ConversionSettings::setNumeroTelaio(const std::string& value) {
  // The refresh matters here: both getNumeroTelaio and the $F3VIN sentence use the cached copy.
  scriviStringEAggiorna(kChiaveNumeroTelaio, value);
}

// From here on each setter reloads the whole cache after its write, so the cached getters answer
// with the new value as soon as the call returns.
void ConversionSettings::setR1Mappa(unsigned value) { scriviUIntEAggiorna("I,R1_MAPPA", value); }
void ConversionSettings::setLimiterV4(unsigned value) { scriviUIntEAggiorna("LIMITER_V4", value); }
void ConversionSettings::setZX10REbc(unsigned value) { scriviUIntEAggiorna("I,ZX10R_EBC", value); }
void ConversionSettings::setZX10RKqs(unsigned value) { scriviUIntEAggiorna("I,ZX10R_KQS", value); }
void ConversionSettings::setZX10RKlcm(unsigned value) { scriviUIntEAggiorna("I,ZX10R_KLCM", value); }
void ConversionSettings::setZX10RRider(unsigned value) { scriviUIntEAggiorna("I,ZX10R_RIDER", value); }
void ConversionSettings::setZX10RModo(unsigned value) { scriviUIntEAggiorna("I,ZX10R_MODO", value); }
void ConversionSettings::setBmwMappaPro(unsigned value) { scriviUIntEAggiorna("I,BMW_MAPPA_PRO", value); }
void ConversionSettings::setApriliaAbsLevel(unsigned value) {
  scriviUIntEAggiorna("APRILIA_ABS_LEVEL", value);
}
void ConversionSettings::setApriliaLimiter(unsigned value) { scriviUIntEAggiorna("APRILIA_LIMITER", value); }
void ConversionSettings::setCbrMappa(unsigned value) { scriviUIntEAggiorna("I,CBR_MAPPA", value); }
void ConversionSettings::setDdaAttivaValore(unsigned value) { scriviUIntEAggiorna("I,DDA_ATTIVA", value); }
void ConversionSettings::setDqsAttivaValore(unsigned value) { scriviUIntEAggiorna("I,DQS_ATTIVA", value); }
void ConversionSettings::setSogliaTemp(unsigned value) { scriviUIntEAggiorna("I,SOGLIA_TEMP", value); }
void ConversionSettings::setSogliaOlio(unsigned value) { scriviUIntEAggiorna("I,SOGLIA_OLIO", value); }
void ConversionSettings::setSogliaBenzina(unsigned value) { scriviUIntEAggiorna("I,SOGLIA_BENZINA", value); }
void ConversionSettings::setVeloc1Pign(unsigned value) { scriviUIntEAggiorna("I,VELOC1_PIGN", value); }
void ConversionSettings::setVeloc1Coro(unsigned value) { scriviUIntEAggiorna("I,VELOC1_CORO", value); }
void ConversionSettings::setVeloc1Impu(unsigned value) { scriviUIntEAggiorna("I,VELOC1_IMPU", value); }
void ConversionSettings::setVeloc2Pign(unsigned value) { scriviUIntEAggiorna("I,VELOC2_PIGN", value); }
void ConversionSettings::setVeloc2Coro(unsigned value) { scriviUIntEAggiorna("I,VELOC2_CORO", value); }
void ConversionSettings::setVeloc2Impu(unsigned value) { scriviUIntEAggiorna("I,VELOC2_IMPU", value); }
void ConversionSettings::setMotoreImpu(unsigned value) { scriviUIntEAggiorna("I,MOTORE_IMPU", value); }
void ConversionSettings::setCanaleTps(unsigned value) { scriviUIntEAggiorna("I,CANALE_TPS", value); }
void ConversionSettings::setCanaleLambda(unsigned value) { scriviUIntEAggiorna("I,CANALE_LAMBDA", value); }

void ConversionSettings::setSogliaBatt(float value) { scriviFloatEAggiorna("I,SOGLIA_BATT", value); }

void ConversionSettings::setVeloc1Circ(float value) { scriviFloatEAggiorna("I,VELOC1_CIRC", value); }

void ConversionSettings::setVeloc2Circ(float value) { scriviFloatEAggiorna("I,VELOC2_CIRC", value); }

// On and off are stored as 1 and 0; readers such as isKdsAttiva accept only 1 as on.
void ConversionSettings::setDravok(bool on) { scriviUIntEAggiorna("I,DRAVOK", on ? 1 : 0); }
void ConversionSettings::setGmt94(bool on) { scriviUIntEAggiorna("I,GMT94", on ? 1 : 0); }
void ConversionSettings::setYec(bool on) { scriviUIntEAggiorna("I,YEC", on ? 1 : 0); }
void ConversionSettings::setPilota1Sbk(bool on) { scriviUIntEAggiorna("PILOTA1_SBK", on ? 1 : 0); }
void ConversionSettings::setApriliaPit(bool on) { scriviUIntEAggiorna("APRILIA_PIT", on ? 1 : 0); }
void ConversionSettings::setApriliaAqs(bool on) { scriviUIntEAggiorna("APRILIA_AQS", on ? 1 : 0); }
void ConversionSettings::setDdaAttiva(bool on) { scriviUIntEAggiorna("I,DDA_ATTIVA", on ? 1 : 0); }
void ConversionSettings::setDqsAttiva(bool on) { scriviUIntEAggiorna("I,DQS_ATTIVA", on ? 1 : 0); }
void ConversionSettings::setStechioAttiva(bool on) { scriviUIntEAggiorna("I,STECHIO_ATTIVA", on ? 1 : 0); }
void ConversionSettings::setKdsAttiva(bool on) { scriviUIntEAggiorna("I,KDS_ATTIVA", on ? 1 : 0); }
void ConversionSettings::setLambdaInterna(bool on) { scriviUIntEAggiorna("I,LAMBDA_INTERNA", on ? 1 : 0); }
void ConversionSettings::setVersoBenzina(bool on) { scriviUIntEAggiorna("I,VERSO_BENZINA", on ? 1 : 0); }
void ConversionSettings::setVersoOlio(bool on) { scriviUIntEAggiorna("I,VERSO_OLIO", on ? 1 : 0); }

// 120 is stored as 99. The u suffix gives std::min two arguments of the same type.
void ConversionSettings::setTempopit(unsigned value) {
  scriviUIntEAggiorna(kChiaveTempopit, std::min(value, 99u));
}
// Values above 6 are stored as 6.
void ConversionSettings::setTransponder(unsigned value) {
  scriviUIntEAggiorna(kChiaveTransponder, std::min(value, 6u));
}

// Keeps the current ride in step with the flag: with the flag on it must be above 2, with it off
// at most 2. Turning it on with ride 1 moves to 3 and with ride 4 leaves 4; turning it off with
// ride 4 goes back to 0 and with ride 2 leaves 2.
void ConversionSettings::setApriliaRide(bool on) {
  scriviUInt(kChiaveApriliaRide, on ? 1 : 0);
  if (on && cache_.apriliaCurrentRide <= 2) setApriliaCurrentRide(3);
  if (!on && cache_.apriliaCurrentRide > 2) setApriliaCurrentRide(0);
  // The flag itself was written to the store alone, so the cache needs this refresh even when the
  // ride has not changed.
  aggiorna();
}

// n counts from 1 to 4. With n = 0 the unsigned subtraction wraps to the largest value, which the
// group helper refuses like any other index out of range.
void ConversionSettings::setZX10RP(unsigned value, unsigned n) {
  scriviGruppoEAggiorna(chiavi().zx10rP, n - 1, value);
}

void ConversionSettings::setZX10RK(unsigned value, unsigned n) {
  scriviGruppoEAggiorna(chiavi().zx10rK, n - 1, value);
}

// The ASC keys are registered as signed integers, so this uses scriviInt and not the unsigned
// group helper.
void ConversionSettings::setAscAprilia(int value, unsigned i) {
  if (i < 6) scriviInt(chiavi().asc[i], value);
  aggiorna();
}

// The mode counts from 0 here, unlike the number taken by the ZX10R setters above.
void ConversionSettings::setFixedPanigale(unsigned value, unsigned m) {
  scriviGruppoEAggiorna(chiavi().fixedPanigale, m, value);
}

void ConversionSettings::setDynamicPanigale(unsigned value, unsigned m) {
  scriviGruppoEAggiorna(chiavi().dynamicPanigale, m, value);
}

void ConversionSettings::setDesPanigale(unsigned value, unsigned m) {
  scriviGruppoEAggiorna(chiavi().desPanigale, m, value);
}

void ConversionSettings::setDdaPanigale(unsigned value, unsigned m) {
  scriviGruppoEAggiorna(chiavi().ddaPanigale, m, value);
}

// An index outside the group would name a key that does not exist: it is
// refused here instead of raising the store's programming error.
void ConversionSettings::setPSensor(int i, int table) {
  if (i >= 0 && i < 10)
    scriviInt(chiavi().pSensor[i], table);
  else
    qWarning("ERROR: ConversionSettings::setPSensor: no analog input %d", i);
  aggiorna();
}

void ConversionSettings::setDecimali(unsigned i, unsigned value) {
  if (i < static_cast<unsigned>(kDecimali))
    scriviUInt(chiavi().decimali[i], value);
  else
    qWarning("ERROR: ConversionSettings::setDecimali: no channel %u", i);
  aggiorna();
}

// Gear 1 is at position 0. A gear outside 1..6 is logged and nothing is written.
void ConversionSettings::setGears(int n, float ratio) {
  if (n >= 1 && n <= 6)
    scriviFloat(chiavi().gears[n - 1], ratio);
  else
    qWarning("ERROR: ConversionSettings::setGears: no gear %d", n);
  aggiorna();
}

// Sensor-table extremes over the points in use.

float ConversionSettings::estremoTabellaSensore(int t, bool massimo) const {
  // Tables count from 1 here, while setTabellaSensore and leggiTabellaSensore count them from 0.
  if (t < 1 || t > 3) return 0;
  const AtomicValue<float>* punti = cache_.tabellaSensore[t - 1];
  // The stored number of points is not limited when it is written, so it is limited here: a count
  // of 25 reads only the 10 points that exist.
  const unsigned n = std::min<unsigned>(cache_.numeroSensor[t - 1], kPuntiTabella);
  // Starts from the first point and not from 0, otherwise a table of only positive values would
  // have 0 as its minimum.
  float result = punti[0];
  for (unsigned i = 1; i < n; ++i) {
    // Copied once, so that the value compared is also the value kept if another thread writes the
    // point meanwhile.
    const float punto = punti[i];
    if (massimo ? punto > result : punto < result) result = punto;
  }
  return result;
}

float ConversionSettings::minimoTabellaSensore(int t) const { return estremoTabellaSensore(t, false); }
float ConversionSettings::massimoTabellaSensore(int t) const { return estremoTabellaSensore(t, true); }

// ECU option groups by index: one key each, no refresh.

template <std::size_t N>
unsigned ConversionSettings::leggiGruppo(const std::string (&keys)[N], unsigned i) const {
  // An index outside the group gives 0, which the caller cannot tell from a stored 0.
  return i < N ? leggiUInt(keys[i]) : 0;
}

// Leaves the cache alone. This suits groups whose leggi readers go to the store; a cached copy
// would stay old until the next refresh.
template <std::size_t N>
void ConversionSettings::scriviGruppo(const std::string (&keys)[N], unsigned i, unsigned value) {
  if (i < N) scriviUInt(keys[i], value);
}

// Keys and cached members must have the same length N, so pairing a key group with a cache group
// of another size does not compile. The store is written first, then only the matching member,
// without reloading the rest.
template <std::size_t N>
void ConversionSettings::scriviGruppoInCache(const std::string (&keys)[N],
                                             AtomicValue<std::uint32_t> (&cache)[N], unsigned i,
                                             unsigned value) {
  if (i >= N) return;
  scriviUInt(keys[i], value);
  cache[i] = value;
}

// Riding modes of the Ducati Panigale and V4: 0 RACE, 1 SPORT, 2 WET, 3 MAP4.
void ConversionSettings::setApsPanigale(unsigned value, unsigned m) {
  scriviGruppo(chiavi().apsPanigale, m, value);
}
void ConversionSettings::setAbsPanigale(unsigned value, unsigned m) {
  scriviGruppo(chiavi().absPanigale, m, value);
}
void ConversionSettings::setEbcPanigale(unsigned value, unsigned m) {
  scriviGruppo(chiavi().ebcPanigale, m, value);
}
void ConversionSettings::setDtcPanigale(unsigned value, unsigned m) {
  scriviGruppo(chiavi().dtcPanigale, m, value);
}
void ConversionSettings::setDwcPanigale(unsigned value, unsigned m) {
  scriviGruppo(chiavi().dwcPanigale, m, value);
}
void ConversionSettings::setDscPanigale(unsigned value, unsigned m) {
  scriviGruppo(chiavi().dscPanigale, m, value);
}
void ConversionSettings::setDqsPanigale(unsigned value, unsigned m) {
  scriviGruppo(chiavi().dqsPanigale, m, value);
}
unsigned ConversionSettings::leggiApsPanigale(unsigned m) const {
  return leggiGruppo(chiavi().apsPanigale, m);
}
unsigned ConversionSettings::leggiAbsPanigale(unsigned m) const {
  return leggiGruppo(chiavi().absPanigale, m);
}
unsigned ConversionSettings::leggiDtcPanigale(unsigned m) const {
  return leggiGruppo(chiavi().dtcPanigale, m);
}
unsigned ConversionSettings::leggiDwcPanigale(unsigned m) const {
  return leggiGruppo(chiavi().dwcPanigale, m);
}
unsigned ConversionSettings::leggiDscPanigale(unsigned m) const {
  return leggiGruppo(chiavi().dscPanigale, m);
}
unsigned ConversionSettings::leggiDqsPanigale(unsigned m) const {
  return leggiGruppo(chiavi().dqsPanigale, m);
}
unsigned ConversionSettings::leggiDdaPanigale(unsigned m) const {
  return leggiGruppo(chiavi().ddaPanigale, m);
}

// The limit applies only to the answer. A stored level 3 reads as 2 on model 93 and as 3 again on
// another model.
unsigned ConversionSettings::leggiEbcPanigale(unsigned m) const {
  const unsigned value = leggiGruppo(chiavi().ebcPanigale, m);
  // The V4R (93) takes engine-brake levels 0..2 only.
  return cache_.tipoMoto == 93 && value > 2 ? 2 : value;
}

// Groups mirrored in the cache: the member follows the store at once.
void ConversionSettings::setR1MappaN(unsigned value, unsigned i) {
  scriviGruppoInCache(chiavi().r1MappaN, cache_.r1MappaN, i, value);
}
void ConversionSettings::setR1Blip(unsigned value, unsigned i) {
  scriviGruppoInCache(chiavi().r1Blip, cache_.r1Blip, i, value);
}
void ConversionSettings::setR1Ebm(unsigned value, unsigned i) {
  scriviGruppoInCache(chiavi().r1Ebm, cache_.r1Ebm, i, value);
}
void ConversionSettings::setR1Abs(unsigned value, unsigned i) {
  scriviGruppoInCache(chiavi().r1Abs, cache_.r1Abs, i, value);
}
void ConversionSettings::setR1Sospensioni(unsigned value, unsigned i) {
  scriviGruppoInCache(chiavi().r1Sospensioni, cache_.r1Sospensioni, i, value);
}
void ConversionSettings::setCbrMappaN(unsigned value, unsigned i) {
  scriviGruppoInCache(chiavi().cbrMappaN, cache_.cbrMappaN, i, value);
}
void ConversionSettings::setCbrSospensioni(unsigned value, unsigned i) {
  scriviGruppoInCache(chiavi().cbrSospensioni, cache_.cbrSospensioni, i, value);
}
void ConversionSettings::setCbrMappa20N(unsigned value, unsigned i) {
  scriviGruppoInCache(chiavi().cbrMappa20N, cache_.cbrMappa20N, i, value);
}
void ConversionSettings::setCbrSospensioni20(unsigned value, unsigned i) {
  scriviGruppoInCache(chiavi().cbrSospensioni20, cache_.cbrSospensioni20, i, value);
}
void ConversionSettings::setBmwPro(unsigned value, unsigned i) {
  scriviGruppoInCache(chiavi().bmwPro, cache_.bmwPro, i, value);
}

// The key is signed while the cached member is unsigned. The cast keeps the 32 bits, so a negative
// value such as -1 comes back from getAprcAprilia as 4294967295. The cached member is set here, so
// no refresh is needed.
void ConversionSettings::setAprcAprilia(int value, unsigned i) {
  if (i >= 6) return;
  scriviInt(chiavi().aprc[i], value);
  cache_.aprcAprilia[i] = static_cast<std::uint32_t>(value);
}

// Sensor tables 0..2 (A, B, C) with points 0..9, and gear ratios 1..6.

void ConversionSettings::setNumeroSensor(unsigned t, unsigned size) {
  // The count is stored without a limit; the search for the extremes applies its own.
  scriviGruppo(chiavi().numeroSensor, t, size);
}
unsigned ConversionSettings::leggiNumeroSensor(unsigned t) const {
  return leggiGruppo(chiavi().numeroSensor, t);
}

// Writes the store alone, so a whole table can be filled without a reload at each point. The
// minimum and maximum are taken from the cache, so they follow the new points only after a
// refresh. A wrong table is ignored silently, a wrong point is logged.
void ConversionSettings::setTabellaSensore(unsigned t, unsigned punto, float value) {
  if (t >= 3) return;
  if (punto >= static_cast<unsigned>(kPuntiTabella)) {
    qWarning("ERROR: ConversionSettings::setTabellaSensore: no point %u", punto);
    return;
  }
  scriviFloat(chiavi().sensore[t][punto], value);
}

// Reads the store, so a point just written is seen here before any refresh.
float ConversionSettings::leggiTabellaSensore(unsigned t, unsigned punto) const {
  if (t >= 3) return 0;
  if (punto >= static_cast<unsigned>(kPuntiTabella)) {
    qWarning("ERROR: ConversionSettings::leggiTabellaSensore: no point %u", punto);
    return 0;
  }
  return leggiFloat(chiavi().sensore[t][punto]);
}

float ConversionSettings::leggiGears(int n) const {
  if (n < 1 || n > 6) {
    qWarning("ERROR: ConversionSettings::leggiGears: no gear %d", n);
    return 0;
  }
  return leggiFloat(chiavi().gears[n - 1]);
}

// Sentences for the board.

QString ConversionSettings::fraseF3Vin() const {
  return QStringLiteral("$F3VIN,") + QString::fromStdString(cache_.numeroTelaio) + QStringLiteral(",\r");
}

// Builds the sentence from the cache. The KLCM value is sent one higher than stored, and the P and
// K values alternate for numbers 1 to 4. With the registered defaults the fields are 1,0,0,1,0
// followed by eight times 1, then a comma and a carriage return.
QString ConversionSettings::fraseZX10R21() const {
  // asprintf takes variable arguments and does not convert them, so each atomic value must first
  // become the plain int that %d expects.
  const auto d = [](std::uint32_t value) { return static_cast<int>(value); };
  const ConversionCache& c = cache_;
  const QString frase = QString::asprintf(
      "$ZX10R21,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,\r", d(c.zx10rModo), d(c.zx10rKqs), d(c.zx10rEbc),
      d(c.zx10rKlcm + 1), d(c.zx10rRider), d(c.zx10rP[0]), d(c.zx10rK[0]), d(c.zx10rP[1]), d(c.zx10rK[1]),
      d(c.zx10rP[2]), d(c.zx10rK[2]), d(c.zx10rP[3]), d(c.zx10rK[3]));
  qDebug("FRASE=%s", qPrintable(frase));
  return frase;
}

// Modes are 0..3, in the order of the other Panigale groups. The setters of the three words
// refresh the cache, so a new value is used by the next sentence built.
QString ConversionSettings::fraseSospV4(unsigned modo) const {
  // Words of 0 give the board's neutral fields, the answer for an unknown mode.
  if (modo >= 4) return veicolo::fraseSospV4(0, 0, 0);
  return veicolo::fraseSospV4(cache_.fixedPanigale[modo], cache_.dynamicPanigale[modo],
                              cache_.desPanigale[modo]);
}
