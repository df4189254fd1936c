#include "can/CanSettings.h"

#include <QtGlobal>
#include <mutex>

#include "core/CurrentModel.h"
#include "core/Edition.h"

namespace {

const float kSoglie[CanSettings::kNumeroSoglie] = {0.5f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f};

std::string chiaveCanale(int canale) { return "canale" + std::to_string(canale); }
std::string chiaveSoglia(int i) { return "soglia" + std::to_string(i); }

bool canaleValido(int canale) { return canale >= 0 && canale < CanSettings::kNumeroCanali; }

std::string recordDefault(int canale) {
  const std::string nome = canale <= 7 ? "canaleBase" : "canale" + std::to_string(canale - 7);
  return "0," + nome + ",1,0.0,1023.0,0,0000,0,1,1111111111111111,0,0,8,0,1";
}

// A logging rate of 0 means the default rate on every channel but the
// general one, whose field holds can1's bitrate code.
int frequenzaEffettiva(int canale, int frequenza) { return canale != 0 && frequenza == 0 ? 1 : frequenza; }

}  // namespace

CanSettings::CanSettings(const std::string& path) : SettingsFile(path) {
  for (int canale = 0; canale < kNumeroCanali; ++canale)
    store_.addCString(chiaveCanale(canale), recordDefault(canale).c_str());
  for (int i = 0; i < kNumeroSoglie; ++i) store_.addFloat(chiaveSoglia(i), kSoglie[i]);
  load();
}

CanSettings::CanSettings(const CanSettings& other) : SettingsFile(std::string()) { *this = other; }

// The channels are copied as they stand, not read again from the store:
// they may hold changes not yet written into it.
CanSettings& CanSettings::operator=(const CanSettings& other) {
  copyFrom(other, [&] { stato_ = other.stato_; });
  return *this;
}

void CanSettings::leggiCanali() {
  const auto lock = lockStore();
  leggiCanaliLocked();
}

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
  record.frequenza = frequenzaEffettiva(canale, record.frequenza);
  stato_.canali[canale] = std::move(record);
}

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

void CanSettings::scriviCanaleLocked(int canale) {
  store_.setString(chiaveCanale(canale), canChannelRecordToText(stato_.canali[canale]));
}

void CanSettings::scriviCanali() {
  const auto lock = lockStore();
  for (int canale = 0; canale < kNumeroCanali; ++canale) scriviCanaleLocked(canale);
}

void CanSettings::salva() {
  SettingsStore store;
  std::string path;
  {
    const auto lock = lockStore();
    for (int canale = 0; canale < kNumeroCanali; ++canale) scriviCanaleLocked(canale);
    store = store_;
    path = SettingsFile::path();
  }
  // The file is written from a copy: the logger's reads do not wait for the disk.
  store.save(path);
}

void CanSettings::scriviDefault() {
  restoreDefaults();
  aggiornaDefaultModello(true);
  // The next alignment builds the presets once more, as after a start.
  const auto lock = lockStore();
  stato_.tipoMotoPreset = 0;
}

namespace {

const float kSoglieNinja400[CanSettings::kNumeroSoglie] = {0.0f, 1.417f, 1.51f, 2.331f, 3.333f, 4.139f, 5.0f};
const float kSoglieR7[CanSettings::kNumeroSoglie] = {0.0f, 0.611f, 1.305f, 2.063f, 3.053f, 4.247f, 5.0f};

}  // namespace

void CanSettings::aggiornaDefaultModello(bool applicaAiCanali) {
  const int tipoMoto = static_cast<int>(CurrentModel::code());
  {
    const auto lock = lockStore();
    const PresetModello* preset =
        Edition::dataLogger ? presetModelloDatalogger(tipoMoto) : presetModello(tipoMoto);
    compilaTabellePreset(preset, stato_.tabellaDefault, stato_.tabellaMd);
    if (preset != nullptr) {
      if (preset->bitrateCan0 >= 0) stato_.canali[0].tipo = preset->bitrateCan0;
      if (preset->bitrateCan1 >= 0) stato_.canali[0].frequenza = preset->bitrateCan1;
    }
    stato_.tipoMotoPreset = tipoMoto;
    if (applicaAiCanali) applicaAiCanaliLocked(tipoMoto);
    // Channels that take their preset follow its name and scaling.
    for (int c = 8; c < kNumeroCanali; ++c) {
      CanChannelRecord& canale = stato_.canali[c];
      const CanPresetRecord& preset = stato_.tabellaDefault[c];
      if (canale.tipo != 10 || !preset.presente) continue;
      canale.nome = preset.nome;
      canale.minimo = preset.guadagno;
      canale.massimo = preset.offset;
    }
  }
  salva();
}

void CanSettings::applicaAiCanaliLocked(int tipoMoto) {
  stato_.canali[7].tipo = 0;
  for (int c = 1; c <= 7; ++c)
    if (stato_.tabellaDefault[c].presente) stato_.canali[c].tipo = 0;
  for (int c = 8; c < kNumeroCanali; ++c) stato_.canali[c].tipo = stato_.tabellaDefault[c].presente ? 10 : 0;
  const float* soglie = tipoMoto == 67 ? kSoglieNinja400 : tipoMoto == 96 ? kSoglieR7 : nullptr;
  if (soglie == nullptr) return;
  // These models read the gear from the dashboard's own input.
  for (int i = 0; i < kNumeroSoglie; ++i) {
    stato_.soglie[i] = soglie[i];
    store_.setFloat(chiaveSoglia(i), soglie[i]);
  }
  stato_.canali[7].tipo = 1;
}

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

template <typename Valore, typename Record>
Valore CanSettings::leggiDefault(int canale, Valore Record::*campo) const {
  static const CanPresetRecord assente;
  const auto lock = lockStoreShared();
  return (canaleValido(canale) ? stato_.tabellaDefault[canale] : assente).*campo;
}

template <typename Valore, typename Record>
Valore CanSettings::leggiMd(int i, Valore Record::*campo) const {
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
  if (c >= 0 && c <= 6) return 1;
  return leggi(c, &CanChannelRecord::lineaCan) == 2 ? 2 : 1;
}

float CanSettings::getSoglia(int i) const {
  if (i < 0 || i >= kNumeroSoglie) return 0.0f;
  const auto lock = lockStoreShared();
  return stato_.soglie[i];
}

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

int CanSettings::getNumeroCanaliAttivi() const {
  const auto lock = lockStoreShared();
  int attivi = 0;
  for (int c = 8; c < kNumeroCanali; ++c)
    if (stato_.canali[c].tipo != 0) ++attivi;
  return attivi;
}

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

bool CanSettings::setTipoCanale(int c, int v) { return imposta(c, &CanChannelRecord::tipo, v, true, "tipo"); }

bool CanSettings::setNomeCanale(int c, const std::string& v) {
  return imposta(c, &CanChannelRecord::nome, v, isValidCanName(v), "nome");
}

bool CanSettings::setFrequenza(int c, int v) {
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
  return imposta(c, &CanChannelRecord::lineaCan, v, true, "lineaCan");
}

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
