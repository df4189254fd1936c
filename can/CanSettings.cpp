/*
 * Keeps the CAN channel records, the gear thresholds and the current model's preset tables in
 * memory, backed by a key-value store and a file. Channel setters change only the records in
 * stato_; scriviCanale and scriviCanali turn records into store text, and salva does that for all
 * channels and then writes the file. leggiCanale and leggiCanali go the other way, dropping
 * changes not yet in the store. A preset rebuild fills the tables first, adjusts the channels from
 * them and then saves. One lock guards it all: methods ending in Locked expect the caller to hold
 * it.
 */
#include "can/CanSettings.h"

#include <QtGlobal>
#include <mutex>

#include "core/CurrentModel.h"
#include "core/Edition.h"

namespace {

const float kSoglie[CanSettings::kNumeroSoglie] = {0.5f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f};

std::string chiaveCanale(int canale) { return "canale" + std::to_string(canale); }
std::string chiaveSoglia(int i) { return "soglia" + std::to_string(i); }

// std::array's operator[] checks no bounds, so an index handed in by a caller has to pass this
// test first; the Locked methods assume it already has.
bool canaleValido(int canale) { return canale >= 0 && canale < CanSettings::kNumeroCanali; }

std::string recordDefault(int canale) {
  // The default name counts user channels from 1 while the store key uses the raw index: channel
  // 12 has key "canale12" but the name "canale5", and channel 135 is named "canale128".
  const std::string nome = canale <= 7 ? "canaleBase" : "canale" + std::to_string(canale - 7);
  return "0," + nome + ",1,0.0,1023.0,0,0000,0,1,1111111111111111,0,0,8,0,1";
}

// A logging rate of 0 means the default rate on every channel but the
// general one, whose field holds can1's bitrate code.
int frequenzaEffettiva(int canale, int frequenza) { return canale != 0 && frequenza == 0 ? 1 : frequenza; }

}  // namespace

// The keys must be registered before load() so that they have defaults to fall back on. load()
// runs in the constructor body, when stato_ already exists and a virtual call reaches this class's
// onStoreReplaced.
CanSettings::CanSettings(const std::string& path) : SettingsFile(path) {
  for (int canale = 0; canale < kNumeroCanali; ++canale)
    store_.addCString(chiaveCanale(canale), recordDefault(canale).c_str());
  for (int i = 0; i < kNumeroSoglie; ++i) store_.addFloat(chiaveSoglia(i), kSoglie[i]);
  load();
}

// Starts from an empty path and default state, then hands over to operator=, so both ways of
// copying run the same code.
CanSettings::CanSettings(const CanSettings& other) : SettingsFile(std::string()) { *this = other; }

// The channels are copied as they stand, not read again from the store:
// they may hold changes not yet written into it.
CanSettings& CanSettings::operator=(const CanSettings& other) {
  // The preset tables and tipoMotoPreset travel with the channels, so allineaDefaultModello on the
  // copy compares the current model with the one the source's tables were built for.
  copyFrom(other, [&] { stato_ = other.stato_; });
  return *this;
}

void CanSettings::leggiCanali() {
  const auto lock = lockStore();
  leggiCanaliLocked();
}

// The store lock must be held on entry. onStoreReplaced calls this form directly, without locking.
void CanSettings::leggiCanaliLocked() {
  for (int canale = 0; canale < kNumeroCanali; ++canale) leggiCanaleLocked(canale);
  for (int i = 0; i < kNumeroSoglie; ++i) stato_.soglie[i] = store_.getFloat(chiaveSoglia(i));
}

void CanSettings::leggiCanale(int canale) {
  if (!canaleValido(canale)) return;
  const auto lock = lockStore();
  leggiCanaleLocked(canale);
}

void CanSettings::leggiCanaleLocked(int canale) {
  CanChannelRecord record = canChannelRecordFromText(store_.getString(chiaveCanale(canale)), canale);
  // The corrected rate stays in the record, so a stored 0 on channel 12 becomes 1 here and goes
  // back to the store as 1 at the next write.
  record.frequenza = frequenzaEffettiva(canale, record.frequenza);
  stato_.canali[canale] = std::move(record);
}

// Changes the record in memory only: until scriviCanale or salva runs, leggiCanale would bring the
// old one back from the store.
void CanSettings::resetCanale(int canale) {
  if (!canaleValido(canale)) return;
  const auto lock = lockStore();
  stato_.canali[canale] = canChannelResetRecord(canale);
}

void CanSettings::scriviCanale(int canale) {
  if (!canaleValido(canale)) return;
  const auto lock = lockStore();
  scriviCanaleLocked(canale);
}

// Updates the store entry but not the file; the lock must be held and the index valid.
void CanSettings::scriviCanaleLocked(int canale) {
  store_.setString(chiaveCanale(canale), canChannelRecordToText(stato_.canali[canale]));
}

void CanSettings::scriviCanali() {
  const auto lock = lockStore();
  for (int canale = 0; canale < kNumeroCanali; ++canale) scriviCanaleLocked(canale);
}

bool CanSettings::salva() {
  SettingsStore store;
  std::string path;
  {
    const auto lock = lockStore();
    // Only channels need this pass. The thresholds are put into the store at the moment they
    // change, by setSoglia and applicaAiCanaliLocked.
    for (int canale = 0; canale < kNumeroCanali; ++canale) scriviCanaleLocked(canale);
    store = store_;
    // The base class's path() is named explicitly because this class's own path() would ask for
    // the lock that is already held here.
    path = SettingsFile::path();
  }
  // The file is written from a copy: the logger's reads do not wait for the disk.
  return store.save(path);
}

void CanSettings::scriviDefault() {
  restoreDefaults();
  aggiornaDefaultModello(true);
  // The next alignment builds the presets once more, as after a start.
  const auto lock = lockStore();
  // This has to come last, since aggiornaDefaultModello has just recorded the current model code
  // here. The tables stay filled; only the code they are compared by is cleared.
  stato_.tipoMotoPreset = 0;
}

namespace {

// One record of the tyre-pressure block: identifier, LSB and MSB byte, mask,
// gain and offset.
struct RecordTpms {
  // Raw index into the channel table, 126 to 135, not the user channel number: 126 is user channel
  // 119.
  int canale;
  const char* nome;
  // Decimal digits: "1688" is identifier 0x698 and "223" is 0xDF.
  const char* indirizzo;
  int byteLsb;
  int byteMsb;
  const char* maschera;
  float guadagno;
  float offset;
};

constexpr int kPrimoTpms = 126;
constexpr int kUltimoTpms = 135;
// The type that makes costruisciConfigurazione list a user channel by its own record instead of by
// the model's preset.
constexpr int kTipoUtente = 9;
constexpr int kRecordTpms = kUltimoTpms - kPrimoTpms + 1;
// The pressure rows use minus this gain as their offset, which puts the zero at raw value 1 rather
// than raw value 0.
constexpr float kGuadagnoPressione = 0.01376f;
const char* const kNessunBit = "0000000000000000";
// Rows with this mask name the same byte as LSB and MSB, so the word holds it twice and the mask
// keeps one copy: a byte of 0x2A gives 0x2A2A, then 0x2A.
const char* const kByteBasso = "0000000011111111";
// Keeps both bytes of a two-byte value. With LSB position 1 and MSB position 0, frame bytes 0x12
// 0x34 read as 0x1234.
const char* const kParola = "1111111111111111";

// Models 71 and 99: one frame on can0 carries both wheels.
const RecordTpms kTpmsUnFrame[kRecordTpms] = {
    {130, "FrontPress", "223", 3, 3, kByteBasso, kGuadagnoPressione, -kGuadagnoPressione},
    {129, "FrontTemp", "223", 2, 2, kByteBasso, 1.0f, -50.0f},
    {128, "Reserved", "223", 5, 5, kNessunBit, 1.0f, 0.0f},
    {127, "FrontID", "223", 1, 0, kParola, 1.0f, 0.0f},
    {126, "Reserved", "223", 1, 1, kNessunBit, 1.0f, 0.0f},
    {135, "RearPress", "223", 7, 7, kByteBasso, kGuadagnoPressione, -kGuadagnoPressione},
    {134, "RearTemp", "223", 6, 6, kByteBasso, 1.0f, -50.0f},
    {133, "Reserved", "223", 5, 5, kNessunBit, 1.0f, 0.0f},
    {132, "RearID", "223", 5, 4, kParola, 1.0f, 0.0f},
    {131, "Reserved", "223", 1, 1, kNessunBit, 1.0f, 0.0f},
};

// Every other model: the receiver on can1, one frame a wheel.
const RecordTpms kTpmsDueFrame[kRecordTpms] = {
    {130, "FrontPress", "1688", 7, 7, kByteBasso, kGuadagnoPressione, -kGuadagnoPressione},
    {129, "FrontTemp", "1688", 6, 6, kByteBasso, 1.0f, -55.0f},
    {128, "FrontBattery", "1688", 5, 5, kByteBasso, 1.0f, 0.0f},
    {127, "LsbFrontID", "1688", 3, 2, kParola, 1.0f, 0.0f},
    {126, "MsbFrontID", "1688", 1, 1, kByteBasso, 1.0f, 0.0f},
    {135, "RearPress", "1689", 7, 7, kByteBasso, kGuadagnoPressione, -kGuadagnoPressione},
    {134, "RearTemp", "1689", 6, 6, kByteBasso, 1.0f, -55.0f},
    {133, "RearBattery", "1689", 5, 5, kByteBasso, 1.0f, 0.0f},
    {132, "LsbRearID", "1689", 3, 2, kParola, 1.0f, 0.0f},
    {131, "MsbRearID", "1689", 1, 1, kByteBasso, 1.0f, 0.0f},
};

}  // namespace

// Fills the records under the lock, then leaves that scope before calling salva, which takes the
// lock itself.
void CanSettings::impostaDefaultTpms() {
  const unsigned tipoMoto = CurrentModel::code();
  const bool unFrame = tipoMoto == 71 || tipoMoto == 99;
  {
    const auto lock = lockStore();
    // The conditional yields the chosen array itself only because both tables have the same type
    // and length; give them different sizes and the loop no longer compiles.
    for (const RecordTpms& r : unFrame ? kTpmsUnFrame : kTpmsDueFrame) {
      // Starting from a reset record keeps an earlier division, multiplexer or format from
      // surviving in the fields that the table does not set.
      CanChannelRecord canale = canChannelResetRecord(r.canale);
      canale.tipo = kTipoUtente;
      canale.frequenza = 1;
      canale.lineaCan = unFrame ? 1 : 2;
      canale.nome = r.nome;
      canale.indirizzo = r.indirizzo;
      canale.byteLsb = r.byteLsb;
      canale.byteMsb = r.byteMsb;
      canale.maschera = r.maschera;
      // These records carry the gain in minimo and the offset in massimo. The values go in
      // directly, without the setters' checks, so the table itself must hold valid ones.
      canale.minimo = r.guadagno;
      canale.massimo = r.offset;
      stato_.canali[r.canale] = std::move(canale);
    }
  }
  salva();
}

void CanSettings::resetUltimiCanali() {
  for (int canale = kPrimoTpms; canale <= kUltimoTpms; ++canale) resetCanale(canale);
}

namespace {

const float kSoglieNinja400[CanSettings::kNumeroSoglie] = {0.0f, 1.417f, 1.51f, 2.331f, 3.333f, 4.139f, 5.0f};
const float kSoglieR7[CanSettings::kNumeroSoglie] = {0.0f, 0.611f, 1.305f, 2.063f, 3.053f, 4.247f, 5.0f};

}  // namespace

// Builds the tables, then updates the channels, all under one lock so that a reader sees either
// the old state or the new one. With false the channel types stay as they are; only the bitrate
// codes and the name and scaling of type-10 channels can change.
void CanSettings::aggiornaDefaultModello(bool applicaAiCanali) {
  const int tipoMoto = static_cast<int>(CurrentModel::code());
  {
    const auto lock = lockStore();
    const PresetModello* preset =
        Edition::dataLogger ? presetModelloDatalogger(tipoMoto) : presetModello(tipoMoto);
    compilaTabellePreset(preset, stato_.tabellaDefault, stato_.tabellaMd);
    if (preset != nullptr) {
      // Channel 0 is the general one: its tipo holds can0's bitrate code and its frequenza can1's.
      // A negative code in the preset leaves the current one in place.
      if (preset->bitrateCan0 >= 0) stato_.canali[0].tipo = preset->bitrateCan0;
      if (preset->bitrateCan1 >= 0) stato_.canali[0].frequenza = preset->bitrateCan1;
    }
    // Recorded even when the model has no preset, so that allineaDefaultModello does not rebuild
    // and save again on each call.
    stato_.tipoMotoPreset = tipoMoto;
    // Must follow compilaTabellePreset: it decides each channel's type from the presente flags
    // just filled in.
    if (applicaAiCanali) applicaAiCanaliLocked(tipoMoto);
    // Channels that take their preset follow its name and scaling.
    for (int c = 8; c < kNumeroCanali; ++c) {
      CanChannelRecord& canale = stato_.canali[c];
      // This preset is the channel's table entry and hides the model pointer of the same name
      // declared above.
      const CanPresetRecord& preset = stato_.tabellaDefault[c];
      // A type-10 channel without a preset keeps its own name and scaling. The identifier, bytes
      // and mask need no copying for the others, because the decoder lists read those from the
      // preset table.
      if (canale.tipo != 10 || !preset.presente) continue;
      canale.nome = preset.nome;
      canale.minimo = preset.guadagno;
      canale.massimo = preset.offset;
    }
  }
  salva();
}

void CanSettings::applicaAiCanaliLocked(int tipoMoto) {
  // Cleared without looking at the table, because an earlier model may have left the gear channel
  // at type 1. Channels 1 to 6 without a preset keep their type.
  stato_.canali[7].tipo = 0;
  for (int c = 1; c <= 7; ++c)
    if (stato_.tabellaDefault[c].presente) stato_.canali[c].tipo = 0;
  // Replaces the type of every user channel, including those set up by hand: a type-9 channel
  // becomes 10 if the model has a preset for it and 0 otherwise.
  for (int c = 8; c < kNumeroCanali; ++c) stato_.canali[c].tipo = stato_.tabellaDefault[c].presente ? 10 : 0;
  const float* soglie = tipoMoto == 67 ? kSoglieNinja400 : tipoMoto == 96 ? kSoglieR7 : nullptr;
  // Other models leave the thresholds at their current values.
  if (soglie == nullptr) return;
  // These models read the gear from the dashboard's own input.
  for (int i = 0; i < kNumeroSoglie; ++i) {
    stato_.soglie[i] = soglie[i];
    store_.setFloat(chiaveSoglia(i), soglie[i]);
  }
  // Overrides the 0 set above. For channels 1 to 7 costruisciConfigurazione lists only types 0 and
  // 2, so type 1 keeps the gear out of the CAN lists.
  stato_.canali[7].tipo = 1;
}

// The shared lock is released before the rebuild takes its own, so comparison and rebuild are two
// separate steps; this relies on rebuilds happening in the GUI thread alone.
void CanSettings::allineaDefaultModello() {
  if (getTipoMotoPreset() != static_cast<int>(CurrentModel::code())) aggiornaDefaultModello(false);
}

int CanSettings::getTipoMotoPreset() const {
  const auto lock = lockStoreShared();
  return stato_.tipoMotoPreset;
}

ConfigurazioneCan CanSettings::decoderConfiguration() const {
  const auto lock = lockStoreShared();
  return costruisciConfigurazione(stato_.tipoMotoPreset, stato_.canali, stato_.tabellaDefault,
                                  stato_.tabellaMd);
}

// Common body of the Default getters: the member pointer picks the field. Record is deduced
// separately because a field inherited from CanValueLocation gives a pointer to a member of that
// base. The value is copied out before the lock is released, so a rebuild cannot change a string
// while it is being read.
template <typename Valore, typename Record>
Valore CanSettings::leggiDefault(int canale, Valore Record::*campo) const {
  static const CanPresetRecord assente;
  const auto lock = lockStoreShared();
  return (canaleValido(canale) ? stato_.tabellaDefault[canale] : assente).*campo;
}

template <typename Valore, typename Record>
Valore CanSettings::leggiMd(int i, Valore Record::*campo) const {
  // A default-constructed entry stands in for an index outside 0 to 14, so callers get ordinary
  // default values instead of an error.
  static const MdPresetRecord assente;
  const auto lock = lockStoreShared();
  return (i >= 0 && i < NUMERO_CANALI_MD ? stato_.tabellaMd[i] : assente).*campo;
}

bool CanSettings::isDefaultPresente(int c) const { return leggiDefault(c, &CanPresetRecord::presente); }
std::string CanSettings::getIndirizzoDefault(int c) const {
  return leggiDefault(c, &CanPresetRecord::indirizzo);
}
std::string CanSettings::getMascheraDefault(int c) const {
  return leggiDefault(c, &CanPresetRecord::maschera);
}
int CanSettings::getByteLsbDefault(int c) const { return leggiDefault(c, &CanPresetRecord::byteLsb); }
int CanSettings::getByteMsbDefault(int c) const { return leggiDefault(c, &CanPresetRecord::byteMsb); }
int CanSettings::getDivisioneDefault(int c) const { return leggiDefault(c, &CanPresetRecord::divisione); }
int CanSettings::getFrequenzaDefault(int c) const { return leggiDefault(c, &CanPresetRecord::frequenza); }
int CanSettings::getByteMultiplexDefault(int c) const {
  return leggiDefault(c, &CanPresetRecord::byteMultiplex);
}
int CanSettings::getValoreMultiplexDefault(int c) const {
  return leggiDefault(c, &CanPresetRecord::valoreMultiplex);
}
int CanSettings::getLineaCanDefault(int c) const {
  if (c >= 0 && c <= 6) return 1;
  return leggiDefault(c, &CanPresetRecord::lineaCan) == 2 ? 2 : 1;
}
// The stored number is reduced to a flag: in a preset, anything but 0 means Signed16.
bool CanSettings::getFormatoDefault(int c) const { return leggiDefault(c, &CanPresetRecord::formato) != 0; }
float CanSettings::getGuadagnoDefault(int c) const { return leggiDefault(c, &CanPresetRecord::guadagno); }
float CanSettings::getOffsetDefault(int c) const { return leggiDefault(c, &CanPresetRecord::offset); }

bool CanSettings::isMDPresente(int i) const { return leggiMd(i, &MdPresetRecord::presente); }
std::string CanSettings::getIndirizzoMD(int i) const { return leggiMd(i, &MdPresetRecord::indirizzo); }
std::string CanSettings::getMascheraMD(int i) const { return leggiMd(i, &MdPresetRecord::maschera); }
int CanSettings::getByteLsbMD(int i) const { return leggiMd(i, &MdPresetRecord::byteLsb); }
int CanSettings::getByteMsbMD(int i) const { return leggiMd(i, &MdPresetRecord::byteMsb); }
int CanSettings::getDivisioneMD(int i) const { return leggiMd(i, &MdPresetRecord::divisione); }
int CanSettings::getByteMultiplexMD(int i) const { return leggiMd(i, &MdPresetRecord::byteMultiplex); }
int CanSettings::getValoreMultiplexMD(int i) const { return leggiMd(i, &MdPresetRecord::valoreMultiplex); }
bool CanSettings::getFormatoMD(int i) const { return leggiMd(i, &MdPresetRecord::formato) != 0; }
float CanSettings::getGuadagnoMD(int i) const { return leggiMd(i, &MdPresetRecord::guadagno); }
float CanSettings::getOffsetMD(int i) const { return leggiMd(i, &MdPresetRecord::offset); }

template <typename Valore, typename Record>
Valore CanSettings::leggi(int canale, Valore Record::*campo) const {
  // An index outside the table reads as a channel that is off.
  static const CanChannelRecord nessuno;
  const auto lock = lockStoreShared();
  return (canaleValido(canale) ? stato_.canali[canale] : nessuno).*campo;
}

// Each getter locks for itself, so two calls in a row may straddle a change. Code that needs
// several fields to match should read them under one lock, as decoderConfiguration does.
int CanSettings::getTipoCanale(int c) const { return leggi(c, &CanChannelRecord::tipo); }

std::string CanSettings::getNomeCanale(int c) const { return leggi(c, &CanChannelRecord::nome); }

int CanSettings::getFrequenza(int c) const { return leggi(c, &CanChannelRecord::frequenza); }

float CanSettings::getMinimo(int c) const { return leggi(c, &CanChannelRecord::minimo); }

float CanSettings::getMassimo(int c) const { return leggi(c, &CanChannelRecord::massimo); }

int CanSettings::getTipoSensore(int c) const { return leggi(c, &CanChannelRecord::tipoSensore); }

std::string CanSettings::getIndirizzo(int c) const { return leggi(c, &CanChannelRecord::indirizzo); }

int CanSettings::getByteLsb(int c) const { return leggi(c, &CanChannelRecord::byteLsb); }

int CanSettings::getByteMsb(int c) const { return leggi(c, &CanChannelRecord::byteMsb); }

std::string CanSettings::getMaschera(int c) const { return leggi(c, &CanChannelRecord::maschera); }

int CanSettings::getDivisione(int c) const { return leggi(c, &CanChannelRecord::divisione); }

int CanSettings::getFormato(int c) const { return leggi(c, &CanChannelRecord::formato); }

int CanSettings::getByteMultiplex(int c) const { return leggi(c, &CanChannelRecord::byteMultiplex); }

int CanSettings::getValoreMultiplex(int c) const { return leggi(c, &CanChannelRecord::valoreMultiplex); }

int CanSettings::getLineaCan(int c) const {
  // The same rule as linea() in ConfigurazioneCan.cpp, which the decoder lists use; change both
  // together or the reported bus will differ from the decoded one.
  if (c >= 0 && c <= 6) return 1;
  return leggi(c, &CanChannelRecord::lineaCan) == 2 ? 2 : 1;
}

float CanSettings::getSoglia(int i) const {
  if (i < 0 || i >= kNumeroSoglie) return 0.0f;
  const auto lock = lockStoreShared();
  return stato_.soglie[i];
}

// Counts through the user channels that are on. With only 8, 10 and 11 on, n = 1 gives 10 and n =
// 3 gives -1; a negative n also gives -1.
int CanSettings::getCanaleAttivo(int n) const {
  const auto lock = lockStoreShared();
  int trovati = 0;
  for (int c = 8; c < kNumeroCanali; ++c) {
    if (stato_.canali[c].tipo == 0) continue;
    if (trovati == n) return c;
    ++trovati;
  }
  return -1;
}

// Valid arguments for getCanaleAttivo run from 0 to this count minus 1, but the two calls lock
// separately, so a caller must still handle -1.
int CanSettings::getNumeroCanaliAttivi() const {
  const auto lock = lockStoreShared();
  int attivi = 0;
  for (int c = 8; c < kNumeroCanali; ++c)
    if (stato_.canali[c].tipo != 0) ++attivi;
  return attivi;
}

// Common body of the channel setters. The caller passes its verdict on the value in accettato; a
// bad index is reported first, and a refusal leaves the record untouched without taking the lock.
// An accepted value goes into memory only.
template <typename Valore, typename Record>
bool CanSettings::imposta(int canale, Valore Record::*campo, const Valore& valore, bool accettato,
                          const char* nomeCampo) {
  if (!canaleValido(canale)) {
    qWarning("ERROR: CAN channel %d does not exist: %s not set", canale, nomeCampo);
    return false;
  }
  if (!accettato) {
    qWarning("ERROR: CAN channel %d: %s refused", canale, nomeCampo);
    return false;
  }
  const auto lock = lockStore();
  stato_.canali[canale].*campo = valore;
  return true;
}

// Any number is accepted. For user channels, 0 is off, 9 decodes by the channel's own record and
// 10 by the model's preset; other values are in no decoder list yet still count as active.
bool CanSettings::setTipoCanale(int c, int v) { return imposta(c, &CanChannelRecord::tipo, v, true, "tipo"); }

bool CanSettings::setNomeCanale(int c, const std::string& v) {
  return imposta(c, &CanChannelRecord::nome, v, isValidCanName(v), "nome");
}

bool CanSettings::setFrequenza(int c, int v) {
  // The rate is corrected before it is stored: setFrequenza(12, 0) answers true and
  // getFrequenza(12) then returns 1, while a 0 on channel 0 stays 0.
  return imposta(c, &CanChannelRecord::frequenza, frequenzaEffettiva(c, v), true, "frequenza");
}

bool CanSettings::setMinimo(int c, float v) {
  return imposta(c, &CanChannelRecord::minimo, v, isValidCanScale(v), "minimo");
}

bool CanSettings::setMassimo(int c, float v) {
  return imposta(c, &CanChannelRecord::massimo, v, isValidCanScale(v), "massimo");
}

bool CanSettings::setTipoSensore(int c, int v) {
  return imposta(c, &CanChannelRecord::tipoSensore, v, true, "tipoSensore");
}

bool CanSettings::setIndirizzo(int c, const std::string& v) {
  return imposta(c, &CanChannelRecord::indirizzo, v, isValidCanIdentifier(v), "indirizzo");
}

bool CanSettings::setByteLsb(int c, int v) {
  return imposta(c, &CanChannelRecord::byteLsb, v, isValidCanBytePosition(v), "byteLsb");
}

bool CanSettings::setByteMsb(int c, int v) {
  return imposta(c, &CanChannelRecord::byteMsb, v, isValidCanBytePosition(v), "byteMsb");
}

bool CanSettings::setMaschera(int c, const std::string& v) {
  return imposta(c, &CanChannelRecord::maschera, v, isValidCanMask(v), "maschera");
}

bool CanSettings::setDivisione(int c, int v) {
  return imposta(c, &CanChannelRecord::divisione, v, true, "divisione");
}

bool CanSettings::setFormato(int c, int v) {
  return imposta(c, &CanChannelRecord::formato, v, true, "formato");
}

bool CanSettings::setByteMultiplex(int c, int v) {
  return imposta(c, &CanChannelRecord::byteMultiplex, v, isValidCanMultiplexPosition(v), "byteMultiplex");
}

bool CanSettings::setValoreMultiplex(int c, int v) {
  return imposta(c, &CanChannelRecord::valoreMultiplex, v, true, "valoreMultiplex");
}

bool CanSettings::setLineaCan(int c, int v) {
  // Stored as given and interpreted on reading: a 5 set on channel 20 reads back through
  // getLineaCan as 1.
  return imposta(c, &CanChannelRecord::lineaCan, v, true, "lineaCan");
}

// The new threshold reaches the file only at the next salva.
bool CanSettings::setSoglia(int i, float valore) {
  if (i < 0 || i >= kNumeroSoglie) {
    qWarning("ERROR: gear threshold %d does not exist", i);
    return false;
  }
  const auto lock = lockStore();
  stato_.soglie[i] = valore;
  store_.setFloat(chiaveSoglia(i), valore);
  return true;
}

std::string CanSettings::path() const {
  const auto lock = lockStoreShared();
  return SettingsFile::path();
}
