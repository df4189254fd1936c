#pragma once

#include <array>
#include <string>

#include "can/CanChannelRecord.h"
#include "can/CanPresets.h"
#include "can/ConfigurazioneCan.h"
#include "core/SettingsFile.h"

// The configuration of the 136 logical CAN channels (0 the two bus bitrates,
// 1..7 engine speed, wheel speeds, water, oil, fuel and gear, 8..135 the user
// channels 1..128) and the seven gear-position voltages, kept in
// "canSettings.cfg" as one "canale%d" record per channel and "soglia%d" keys.
//
// The object also holds the current model's CAN presets (the Default table of
// the channels and the MD table of the analog inputs taken from CAN) and the
// model code they were built for.
//
// The data logger reads the getters from its own thread while the GUI thread
// changes the channels: every access takes the store lock (shared for the
// getters), and no getter changes anything. The presets are rebuilt only in the GUI thread:
// when a model is chosen, when the CAN manager starts and when the settings
// are loaded again; a rebuild replaces them under the lock at once.
class CanSettings : public SettingsFile {
 public:
  static constexpr int kNumeroCanali = 136;
  static constexpr int kNumeroSoglie = 7;

  // Registers the keys with their defaults, loads the file and reads the
  // channels; a missing or damaged file leaves the defaults. Never throws.
  explicit CanSettings(const std::string& path);
  // Whole replacement, as the settings import does with the global object.
  CanSettings(const CanSettings& other);
  CanSettings& operator=(const CanSettings& other);

  void leggiCanali();
  void leggiCanale(int canale);
  void resetCanale(int canale);
  void scriviCanale(int canale);
  void scriviCanali();
  // Writes the channels into the store and the store into the file; a failed
  // write keeps the values and the old file, and answers false.
  bool salva();
  // Factory values: every key to its default, the channels read back, then
  // the current model's presets applied and the file written.
  void scriviDefault();
  // The tyre-pressure receiver's ten user channels (records 126..135) for
  // the current model, each reset first; the file is written.
  void impostaDefaultTpms();
  // Records 126..135 back to switched-off user channels; nothing written.
  void resetUltimiCanali();

  // Rebuilds the preset tables for the current model code and writes the
  // bus bitrate codes the model brings into channel 0; with true the CAN
  // channels also take the model's presets (the model was chosen). Ends by
  // saving the file.
  void aggiornaDefaultModello(bool applicaAiCanali);
  // The same with false, only when the model code differs from the one the
  // presets were built for (the first use after start-up or a factory reset,
  // vehicle settings replaced as a whole).
  void allineaDefaultModello();
  // The model code the presets were built for; 0 before the first build.
  int getTipoMotoPreset() const;
  // The CAN manager's identifier lists for the channels and presets as they
  // stand, all read under one lock.
  ConfigurazioneCan decoderConfiguration() const;

  int getTipoCanale(int canale) const;
  std::string getNomeCanale(int canale) const;
  int getFrequenza(int canale) const;
  float getMinimo(int canale) const;
  float getMassimo(int canale) const;
  int getTipoSensore(int canale) const;
  std::string getIndirizzo(int canale) const;
  int getByteLsb(int canale) const;
  int getByteMsb(int canale) const;
  std::string getMaschera(int canale) const;
  int getDivisione(int canale) const;
  int getFormato(int canale) const;
  int getByteMultiplex(int canale) const;
  int getValoreMultiplex(int canale) const;
  // 1 (can0) or 2 (can1); channels 0..6 always decode on can0.
  int getLineaCan(int canale) const;
  // The current model's Default entry of a channel (0..135) and its MD entry
  // i (0..14); an index outside them reads as an absent entry.
  bool isDefaultPresente(int canale) const;
  std::string getIndirizzoDefault(int canale) const;
  std::string getMascheraDefault(int canale) const;
  int getByteLsbDefault(int canale) const;
  int getByteMsbDefault(int canale) const;
  int getDivisioneDefault(int canale) const;
  int getFrequenzaDefault(int canale) const;
  int getByteMultiplexDefault(int canale) const;
  int getValoreMultiplexDefault(int canale) const;
  // 1 for channels 0..6; else the entry's line, anything but 2 reading as 1.
  int getLineaCanDefault(int canale) const;
  bool getFormatoDefault(int canale) const;
  float getGuadagnoDefault(int canale) const;
  float getOffsetDefault(int canale) const;
  bool isMDPresente(int i) const;
  std::string getIndirizzoMD(int i) const;
  std::string getMascheraMD(int i) const;
  int getByteLsbMD(int i) const;
  int getByteMsbMD(int i) const;
  int getDivisioneMD(int i) const;
  int getByteMultiplexMD(int i) const;
  int getValoreMultiplexMD(int i) const;
  bool getFormatoMD(int i) const;
  float getGuadagnoMD(int i) const;
  float getOffsetMD(int i) const;
  float getSoglia(int i) const;
  // The n-th user channel (8..135, counting from 0) that is not off, or -1.
  int getCanaleAttivo(int n) const;
  int getNumeroCanaliAttivi() const;

  // Each returns false, logs and keeps the old value when the channel index
  // is outside 0..135 or the value could not be stored and read back.
  bool setTipoCanale(int canale, int valore);
  bool setNomeCanale(int canale, const std::string& valore);
  bool setFrequenza(int canale, int valore);
  bool setMinimo(int canale, float valore);
  bool setMassimo(int canale, float valore);
  bool setTipoSensore(int canale, int valore);
  bool setIndirizzo(int canale, const std::string& valore);
  bool setByteLsb(int canale, int valore);
  bool setByteMsb(int canale, int valore);
  bool setMaschera(int canale, const std::string& valore);
  bool setDivisione(int canale, int valore);
  bool setFormato(int canale, int valore);
  bool setByteMultiplex(int canale, int valore);
  bool setValoreMultiplex(int canale, int valore);
  bool setLineaCan(int canale, int valore);
  // Also sets the store's "soglia%d" at once; i must be 0..6.
  bool setSoglia(int i, float valore);

  std::string path() const;

 private:
  // What the store lock guards besides the store.
  struct Stato {
    std::array<CanChannelRecord, kNumeroCanali> canali;
    std::array<float, kNumeroSoglie> soglie{};
    TabellaDefault tabellaDefault;
    TabellaMd tabellaMd;
    int tipoMotoPreset = 0;
  };

  // salva and scriviDefault are this class's forms of these.
  using SettingsFile::load;
  using SettingsFile::restoreDefaults;
  using SettingsFile::save;

  void onStoreReplaced() override { leggiCanaliLocked(); }
  void leggiCanaliLocked();
  template <typename Valore, typename Record>
  Valore leggi(int canale, Valore Record::*campo) const;
  void leggiCanaleLocked(int canale);
  void scriviCanaleLocked(int canale);
  template <typename Valore, typename Record>
  Valore leggiDefault(int canale, Valore Record::*campo) const;
  template <typename Valore, typename Record>
  Valore leggiMd(int i, Valore Record::*campo) const;
  void applicaAiCanaliLocked(int tipoMoto);
  template <typename Valore, typename Record>
  bool imposta(int canale, Valore Record::*campo, const Valore& valore, bool accettato,
               const char* nomeCampo);

  Stato stato_;
};

// The process's CAN settings (defined in app/ with the other global objects).
extern CanSettings canSettings;
