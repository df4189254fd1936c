#include "can/CanSettings.h"

#include <QtGlobal>
#include <mutex>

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

CanSettings::CanSettings(const std::string& path) {
  stato_.path = path;
  for (int canale = 0; canale < kNumeroCanali; ++canale)
    stato_.store.addCString(chiaveCanale(canale), recordDefault(canale).c_str());
  for (int i = 0; i < kNumeroSoglie; ++i) stato_.store.addFloat(chiaveSoglia(i), kSoglie[i]);
  stato_.store.load(path);
  leggiCanali();
}

CanSettings::CanSettings(const CanSettings& other) : stato_(other.copiaStato()) {}

CanSettings& CanSettings::operator=(const CanSettings& other) {
  // Copied before this object is locked: never two locks held at once.
  Stato copia = other.copiaStato();
  std::unique_lock lock(mutex_);
  stato_ = std::move(copia);
  return *this;
}

CanSettings::Stato CanSettings::copiaStato() const {
  std::shared_lock lock(mutex_);
  return stato_;
}

void CanSettings::leggiCanali() {
  std::unique_lock lock(mutex_);
  for (int canale = 0; canale < kNumeroCanali; ++canale) leggiCanaleLocked(canale);
  for (int i = 0; i < kNumeroSoglie; ++i) stato_.soglie[i] = stato_.store.getFloat(chiaveSoglia(i));
}

void CanSettings::leggiCanale(int canale) {
  if (!canaleValido(canale)) return;
  std::unique_lock lock(mutex_);
  leggiCanaleLocked(canale);
}

void CanSettings::leggiCanaleLocked(int canale) {
  CanChannelRecord record = canChannelRecordFromText(stato_.store.getString(chiaveCanale(canale)), canale);
  record.frequenza = frequenzaEffettiva(canale, record.frequenza);
  stato_.canali[canale] = std::move(record);
}

void CanSettings::resetCanale(int canale) {
  if (!canaleValido(canale)) return;
  std::unique_lock lock(mutex_);
  stato_.canali[canale] = canChannelResetRecord(canale);
}

void CanSettings::scriviCanale(int canale) {
  if (!canaleValido(canale)) return;
  std::unique_lock lock(mutex_);
  scriviCanaleLocked(canale);
}

void CanSettings::scriviCanaleLocked(int canale) {
  stato_.store.setString(chiaveCanale(canale), canChannelRecordToText(stato_.canali[canale]));
}

void CanSettings::scriviCanali() {
  std::unique_lock lock(mutex_);
  for (int canale = 0; canale < kNumeroCanali; ++canale) scriviCanaleLocked(canale);
}

void CanSettings::salva() {
  SettingsStore store;
  std::string path;
  {
    std::unique_lock lock(mutex_);
    for (int canale = 0; canale < kNumeroCanali; ++canale) scriviCanaleLocked(canale);
    store = stato_.store;
    path = stato_.path;
  }
  // The file is written from a copy: the logger's reads do not wait for the disk.
  store.save(path);
}

void CanSettings::scriviDefault() {
  {
    std::unique_lock lock(mutex_);
    stato_.store.restoreDefaults();
  }
  leggiCanali();
  // The current model's presets are applied here once they are built in.
}

template <typename Valore>
Valore CanSettings::leggi(int canale, Valore CanChannelRecord::*campo) const {
  // An index outside the table reads as a channel that is off.
  static const CanChannelRecord nessuno;
  std::shared_lock lock(mutex_);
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

bool CanSettings::isDefaultPresente(int) const { return false; }

int CanSettings::getDivisioneMD(int) const { return 0; }

float CanSettings::getSoglia(int i) const {
  if (i < 0 || i >= kNumeroSoglie) return 0.0f;
  std::shared_lock lock(mutex_);
  return stato_.soglie[i];
}

int CanSettings::getCanaleAttivo(int n) const {
  std::shared_lock lock(mutex_);
  int trovati = 0;
  for (int c = 8; c < kNumeroCanali; ++c) {
    if (stato_.canali[c].tipo == 0) continue;
    if (trovati == n) return c;
    ++trovati;
  }
  return -1;
}

int CanSettings::getNumeroCanaliAttivi() const {
  std::shared_lock lock(mutex_);
  int attivi = 0;
  for (int c = 8; c < kNumeroCanali; ++c)
    if (stato_.canali[c].tipo != 0) ++attivi;
  return attivi;
}

template <typename Valore>
bool CanSettings::imposta(int canale, Valore CanChannelRecord::*campo, const Valore& valore, bool accettato,
                          const char* nomeCampo) {
  if (!canaleValido(canale)) {
    qWarning("ERROR: CAN channel %d does not exist: %s not set", canale, nomeCampo);
    return false;
  }
  if (!accettato) {
    qWarning("ERROR: CAN channel %d: %s refused", canale, nomeCampo);
    return false;
  }
  std::unique_lock lock(mutex_);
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
  std::unique_lock lock(mutex_);
  stato_.soglie[i] = valore;
  stato_.store.setFloat(chiaveSoglia(i), valore);
  return true;
}

std::string CanSettings::path() const {
  std::shared_lock lock(mutex_);
  return stato_.path;
}
