#include "acquisition/SettingsTransfer.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDebug>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>

#include "acquisition/UsbKeyMount.h"
#include "can/CanSettings.h"
#include "core/AcquisitionSettings.h"
#include "core/AlarmSettings.h"
#include "core/ContatoriSettings.h"
#include "core/ModalitaGlobale.h"
#include "core/OpzioniSettings.h"
#include "core/Paths.h"
#include "core/SettingsFile.h"
#include "core/VisualSettings.h"
#include "platform/AtomicFile.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/SbkSettings.h"

namespace SettingsTransfer {

namespace {

constexpr const char* kAcquisizione = "acquisitionSettings.cfg";
constexpr const char* kModalita = "modalitaGlobale.cfg";
// Far larger than any settings file: a bigger one is no settings file.
constexpr qint64 kDimensioneMassima = 1 << 20;

struct Segreto {
  const char* chiave;
  std::string (AcquisitionSettings::*leggi)() const;
  void (AcquisitionSettings::*scrivi)(const std::string&);
};

const Segreto kAccessoSegreti[] = {
    {"password", &AcquisitionSettings::getPassword, &AcquisitionSettings::setPassword},
    {"passwordHot", &AcquisitionSettings::getPasswordHot, &AcquisitionSettings::setPasswordHot},
    {"passwordLaps", &AcquisitionSettings::getPasswordLaps, &AcquisitionSettings::setPasswordLaps},
    {"passwordIMAP", &AcquisitionSettings::getPasswordIMAPCached, &AcquisitionSettings::setPasswordIMAP},
};

std::string chiaveDi(const std::string& riga) { return riga.substr(0, riga.find('=')); }

// The keys a settings text sets.
std::set<std::string> chiavi(const std::string& testo) {
  std::set<std::string> trovate;
  std::size_t inizio = 0;
  while (inizio < testo.size()) {
    const std::size_t fine = testo.find('\n', inizio);
    if (fine == std::string::npos) break;
    trovate.insert(chiaveDi(testo.substr(inizio, fine - inizio)));
    inizio = fine + 1;
  }
  return trovate;
}

// The text without the lines of secret keys.
std::string senzaSegreti(const std::string& testo) {
  std::string resto;
  std::size_t inizio = 0;
  while (inizio < testo.size()) {
    std::size_t fine = testo.find('\n', inizio);
    fine = fine == std::string::npos ? testo.size() : fine + 1;
    const std::string riga = testo.substr(inizio, fine - inizio);
    bool segreta = false;
    for (const std::string& chiave : kSegreti) segreta = segreta || chiaveDi(riga) == chiave;
    if (!segreta) resto += riga;
    inizio = fine;
  }
  return resto;
}

// A settings file as the program writes it: "key=value" lines, each ended
// by a line feed (the reader drops a last line without one), no NUL byte.
bool testoValido(const std::string& nome, const std::string& testo) {
  if (testo.find('\0') != std::string::npos) return false;
  if (!testo.empty() && testo.back() != '\n') return false;
  if (nome == kModalita) {
    return testo.empty() || testo.find_first_not_of("0123456789\r\n") == std::string::npos;
  }
  std::size_t inizio = 0;
  while (inizio < testo.size()) {
    const std::size_t fine = testo.find('\n', inizio);
    const std::string riga = testo.substr(inizio, fine - inizio);
    if (!riga.empty() && riga[0] != '#' && riga.find('=') == std::string::npos) return false;
    inizio = fine + 1;
  }
  return true;
}

// The whole file, or false when it cannot be read to its end.
bool leggiTutto(const std::string& percorso, std::string& testo, bool& assente) {
  QFile file(QString::fromStdString(percorso));
  assente = !file.exists();
  if (assente || !file.open(QIODevice::ReadOnly)) return false;
  const qint64 dimensione = file.size();
  if (dimensione > kDimensioneMassima) return false;
  const QByteArray letto = file.readAll();
  if (letto.size() != dimensione) return false;
  testo.assign(letto.constData(), static_cast<std::size_t>(letto.size()));
  return true;
}

// Whether the object's file holds what the object holds: a save that failed
// leaves the key's text there, without the values the device keeps.
bool salvato(const SettingsFile& oggetto) {
  std::string testo;
  bool assente = false;
  return leggiTutto(oggetto.path(), testo, assente) && testo == oggetto.store().toText();
}

// Per file: build its object on the prepared file, keep the device's own
// values, save it there (false when the save did not take); and rebuild the
// global object from the device file.
struct Classe {
  const char* nome;
  std::function<bool(const std::string& file, const std::set<std::string>& chiavi)> prepara;
  std::function<void(const std::string& file)> ricarica;
};

template <typename T>
Classe semplice(const char* nome, T& globale) {
  return {nome,
          [](const std::string& file, const std::set<std::string>&) {
            T nuovo(file);
            nuovo.save();
            return salvato(nuovo);
          },
          [&globale](const std::string& file) { globale = T(file); }};
}

const std::vector<Classe>& classi() {
  static const std::vector<Classe> tutte = {
      {"conversionSettings.cfg",
       [](const std::string& file, const std::set<std::string>&) {
         ConversionSettings nuovo(file);
         nuovo.salva();
         return salvato(nuovo);
       },
       [](const std::string& file) { conversionSettings = ConversionSettings(file); }},
      {kAcquisizione,
       [](const std::string& file, const std::set<std::string>& presenti) {
         AcquisitionSettings nuovo(file);
         // The camera this device is paired with is not another device's.
         nuovo.setNomeGopro(acquisitionSettings.getNomeGopro());
         nuovo.setAddressGopro(acquisitionSettings.getAddressGopro());
         for (const Segreto& s : kAccessoSegreti)
           if (presenti.count(s.chiave) == 0) (nuovo.*s.scrivi)((acquisitionSettings.*s.leggi)());
         nuovo.save();
         return salvato(nuovo);
       },
       [](const std::string& file) { acquisitionSettings = AcquisitionSettings(file); }},
      {"alarmSettings.cfg",
       [](const std::string& file, const std::set<std::string>&) {
         AlarmSettings nuovo(file);
         // The count of unclean shutdowns is this device's history.
         nuovo.setSpegnimenti(alarmSettings.getSpegnimenti());
         nuovo.save();
         return salvato(nuovo);
       },
       [](const std::string& file) { alarmSettings = AlarmSettings(file); }},
      semplice<ContatoriSettings>("contatoriSettings.cfg", contatoriSettings),
      semplice<VisualSettings>("visualSettingsPista.cfg", visualSettingsPista),
      semplice<VisualSettings>("visualSettingsStrada.cfg", visualSettingsStrada),
      semplice<OpzioniSettings>("opzioniSettings.cfg", opzioniSettings),
      {"canSettings.cfg",
       [](const std::string& file, const std::set<std::string>&) {
         CanSettings nuovo(file);
         nuovo.salva();
         return salvato(nuovo);
       },
       [](const std::string& file) { canSettings = CanSettings(file); }},
      {kModalita, [](const std::string&, const std::set<std::string>&) { return true; },
       [](const std::string&) { caricaModalitaGlobale(); }},
      semplice<SbkSettings>("sbkSettings.cfg", sbkSettings),
  };
  return tutte;
}

const Classe* classe(const std::string& nome) {
  for (const Classe& c : classi())
    if (nome == c.nome) return &c;
  return nullptr;
}

}  // namespace

const std::vector<std::string> kSegreti = {"password", "passwordHot", "passwordLaps", "passwordIMAP"};

bool esporta(const std::vector<File>& files, std::string& errore) {
  if (::mkdir(PATH_USB_SETTINGS.str().c_str(), 0775) != 0 && errno != EEXIST) {
    errore = std::string(PATH_USB_SETTINGS.boardText()) + ": " + UsbKeyMount::motivoErrore(errno);
    return false;
  }
  for (const File& file : files) {
    std::string testo;
    bool assente = false;
    // A device file that is missing gives an empty file, as it always did;
    // one that cannot be read is not passed off as empty.
    if (!leggiTutto(PATH_SETTINGS_DIR + file.nome, testo, assente) && !assente) {
      errore = file.nome + ": file non leggibile";
      return false;
    }
    if (file.nome == kAcquisizione) testo = senzaSegreti(testo);
    AtomicFileWriter chiave(PATH_USB_SETTINGS_DIR2 + file.nome);
    if (!chiave.open() || !chiave.write(testo.data(), testo.size()) || !chiave.commit()) {
      errore = file.nome + ": " + UsbKeyMount::motivoErrore(chiave.error());
      return false;
    }
  }
  ::sync();
  return true;
}

Esito prepara(const std::string& nome, Preparato& preparato, std::string& motivo) {
  const Classe* c = classe(nome);
  if (c == nullptr) {
    motivo = nome + ": file sconosciuto";
    return Esito::NonValido;
  }
  std::string testo;
  bool assente = false;
  if (!leggiTutto(PATH_USB_SETTINGS_DIR + nome, testo, assente)) {
    if (assente) return Esito::Assente;
    motivo = nome + ": file non leggibile";
    return Esito::NonValido;
  }
  if (!testoValido(nome, testo)) {
    motivo = nome + ": file non valido";
    return Esito::NonValido;
  }
  preparato.nome = nome;
  preparato.temporaneo = PATH_SETTINGS_DIR + nome + ".import";
  if (!writeFileAtomically(preparato.temporaneo, testo)) {
    motivo = nome + ": memoria interna non scrivibile";
    return Esito::NonValido;
  }
  if (!c->prepara(preparato.temporaneo, chiavi(testo))) {
    scarta(preparato);
    motivo = nome + ": memoria interna non scrivibile";
    return Esito::NonValido;
  }
  return Esito::Pronto;
}

bool installa(const Preparato& preparato, std::string& motivo) {
  const std::string destinazione = PATH_SETTINGS_DIR + preparato.nome;
  if (std::rename(preparato.temporaneo.c_str(), destinazione.c_str()) != 0) {
    motivo = preparato.nome + ": " + std::strerror(errno);
    scarta(preparato);
    return false;
  }
  ::sync();
  classe(preparato.nome)->ricarica(destinazione);
  return true;
}

void scarta(const Preparato& preparato) { ::unlink(preparato.temporaneo.c_str()); }

}  // namespace SettingsTransfer
