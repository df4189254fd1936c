#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>

#include "core/SettingsFile.h"

// Recording, video, WiFi and hotspot, camera, Bluetooth and heart-rate strap,
// tyre sensors, online laps, mail and the second-bus device.
//
// Threads: the GUI thread writes. The cached number and flag getters and
// getPrefisso may be called from any thread (the data logger reads the
// frequency, the prefix and the storage choice while it writes files); every
// other getter reads the store and belongs to the GUI thread. The Bluetooth
// clients' keys (nomeBt, AddressGopro, nomeGopro) are read and written
// under the store lock from either thread; the file is saved in the GUI
// thread.
class AcquisitionSettings : public SettingsFile {
 public:
  explicit AcquisitionSettings(const std::string& path);
  AcquisitionSettings(const AcquisitionSettings& other);
  AcquisitionSettings& operator=(const AcquisitionSettings& other);

  // The file read again; the cache follows (as after restoreDefaults).
  void reload() { load(); }

  // The data logger always records, and has neither Bluetooth, camera, video
  // nor compression: these readers answer so there, whatever the file holds.
  bool getRecordingActive() const;
  // The Bluetooth-only edition has no WiFi, mail or lap service: their four
  // flags read as off there, whatever the file holds (and saves back).
  bool getWifiActive() const;
  bool getBtActive() const;
  bool getGoProActive() const;
  bool getRecordingVideoActive() const;
  bool getFlipVideoActive() const { return flipVideoActive_.load(std::memory_order_relaxed); }
  bool getCompresso() const;
  bool getImapAttivo() const;
  bool getSmtpAttivo() const;
  bool getAttivaZr5() const { return attivaZr5_.load(std::memory_order_relaxed); }
  int getQualitaVideo() const { return qualitaVideo_.load(std::memory_order_relaxed); }
  unsigned getMinSpeed() const { return minSpeed_.load(std::memory_order_relaxed); }
  unsigned getAutoStartCriteria() const { return autoStartCriteria_.load(std::memory_order_relaxed); }
  unsigned getCalibrazione() const { return calibrazione_.load(std::memory_order_relaxed); }
  unsigned getTipoMemoria() const { return tipoMemoria_.load(std::memory_order_relaxed); }
  unsigned getTipoFasciaBT() const { return tipoFasciaBT_.load(std::memory_order_relaxed); }
  std::string getUserIMAPCached() const { return userIMAP_; }
  std::string getPasswordIMAPCached() const { return passwordIMAP_; }
  std::string getCodeIMAPCached() const { return codeIMAP_; }
  // The access code that rider message subjects begin with, as the mail
  // reader and the mail settings page both use it: the stored code when it
  // has the code's length, else the default code.
  static constexpr std::size_t kLunghezzaCodiceMessaggi = 4;
  static constexpr const char* kCodiceMessaggiPredefinito = "9157";
  std::string getCodiceMessaggi() const;
  std::string getMAC_addressCached() const { return macAddress_; }

  // The logger runs at 10 or 100 Hz only: any other rate reads as 10.
  unsigned getAcquisitionFrequency() const;
  int getModelloGopro() const;
  // The tyre-pressure switch: always on in the full editions; stored
  // (0 off, anything else on) in the Bluetooth-only one.
  int getTpms_attivo() const;
  bool getGoProPeriodico() const { return false; }

  void setRecordingActive(bool value);
  void setWifiActive(bool value);
  void setBtActive(bool value);
  void setGoProActive(bool value);
  void setGoProPeriodico(bool value);
  void setRecordingVideoActive(bool value);
  void setFlipVideoActive(bool value);
  void setCompresso(bool value);
  void setImapAttivo(bool value);
  void setSmtpAttivo(bool value);
  void setAttivaZr5(bool value);
  void setAcquisitionFrequency(unsigned value);
  void setMinSpeed(unsigned value);
  void setAutoStartCriteria(unsigned value);
  void setTipoFasciaBT(unsigned value);
  void setTipoMemoria(unsigned value);
  void setModelloGopro(int value);
  // Only 1, 2 and 3 exist; anything else is ignored.
  void setQualitaVideo(int value);
  void setUserIMAP(const std::string& value);
  void setCodeIMAP(const std::string& value);
  void setPasswordIMAP(const std::string& value);
  void setMAC_address(const std::string& value);

  // The prefix goes into file names on the USB key: it keeps to what its
  // editor allows, this many characters, however it was set or read.
  static constexpr std::size_t kLunghezzaPrefisso = 10;
  std::string getPrefisso() const;
  void setPrefisso(const std::string& value);
  std::string getNomeRete() const;
  void setNomeRete(const std::string& value);
  std::string getNomeReteHot() const;
  void setNomeReteHot(const std::string& value);
  std::string getPassword() const;
  void setPassword(const std::string& value);
  // No secret is built in: empty until the device makes its own random
  // hotspot passphrase (at start-up) or the rider sets one.
  std::string getPasswordHot() const;
  void setPasswordHot(const std::string& value);
  std::string getNomeGopro() const;
  void setNomeGopro(const std::string& value);
  std::string getPin() const;
  void setPin(const std::string& value);
  std::string getId1Code() const;
  void setId1Code(const std::string& value);
  std::string getId2Code() const;
  void setId2Code(const std::string& value);
  std::string getNomeBt() const;
  void setNomeBt(const std::string& value);
  std::string getAddressGopro() const;
  void setAddressGopro(const std::string& value);
  std::string getUtenteLaps() const;
  void setUtenteLaps(const std::string& value);
  // Empty until the rider sets the lap-service account's.
  std::string getPasswordLaps() const;
  void setPasswordLaps(const std::string& value);

  bool getMostraSessioni() const;
  void setMostraSessioni(bool value);
  bool getLapsActive() const;
  void setLapsActive(bool value);
  bool getLapsPrivati() const;
  void setLapsPrivati(bool value);
  bool getSaturaBT() const;
  void setSaturaBT(bool value);

  unsigned getHotspot() const;
  void setHotspot(unsigned value);
  unsigned getCode_corrente_front() const;
  void setCode_corrente_front(unsigned value);
  unsigned getCode_corrente_rear() const;
  void setCode_corrente_rear(unsigned value);
  // Stores the switch only; TpmsSwitch (vehicle/) also installs or removes
  // the tyre sensors' CAN channels.
  void setTpms_attivo(unsigned value);
  int getUltimaSessioneSalvata() const;
  void setUltimaSessioneSalvata(int value);

  // Index 0..3 is one of the four stored sensor ids; any other index reads
  // the id in use and writes nothing.
  std::string getId1CodeSet(int index) const;
  std::string getId2CodeSet(int index) const;
  void setId1CodeSet(const std::string& value, int index);
  void setId2CodeSet(const std::string& value, int index);

 private:
  void onStoreReplaced() override { refresh(); }
  void refresh();
  void setCached(const char* key, bool value);
  void setCached(const char* key, unsigned value);
  void setCached(const char* key, const std::string& value);
  std::string text(const std::string& key) const;

  std::string macAddress_;
  std::atomic<unsigned> acquisitionFrequency_{0};
  std::atomic<unsigned> autoStartCriteria_{0};
  std::atomic<bool> recordingActive_{false};
  std::atomic<bool> wifiActive_{false};
  std::atomic<bool> btActive_{false};
  std::atomic<bool> goProActive_{false};
  std::atomic<bool> flipVideoActive_{false};
  std::atomic<bool> recordingVideoActive_{false};
  std::atomic<int> qualitaVideo_{0};
  std::atomic<unsigned> minSpeed_{0};
  std::atomic<int> modelloGopro_{0};
  std::atomic<bool> compresso_{false};
  std::atomic<unsigned> tipoMemoria_{0};
  std::atomic<unsigned> tipoFasciaBT_{0};
  std::atomic<unsigned> calibrazione_{0};
  std::atomic<bool> imapAttivo_{false};
  std::atomic<bool> smtpAttivo_{false};
  std::atomic<bool> attivaZr5_{false};
  std::string passwordIMAP_;
  std::string userIMAP_;
  std::string codeIMAP_;
  // The file-name prefix mirrored for the logger thread, which must never
  // read the store while the acquisition page writes it.
  mutable std::mutex prefissoMutex_;
  std::string prefisso_;
};

// The process's acquisition settings (defined in app/ with the other global
// objects).
extern AcquisitionSettings acquisitionSettings;
