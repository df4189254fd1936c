#include "acquisition/SettingsTransfer.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>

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
// Beside the key's folder: the set being written, and the set it replaces.
constexpr const char* kSuffissoNuova = ".nuova";
constexpr const char* kSuffissoVecchia = ".vecchia";
constexpr const char* kModalita = "modalitaGlobale.cfg";
// Far larger than any settings file: a bigger one is no settings file.
constexpr qint64 kDimensioneMassima = 1 << 20;

struct Segreto {
  const char* chiave;
  std::string (AcquisitionSettings::*leggi)() const;
  void (AcquisitionSettings::*scrivi)(const std::string&);
};

// The secrets and how the import keeps the device's own.
const Segreto kAccessoSegreti[] = {
    {"password", &AcquisitionSettings::getPassword, &AcquisitionSettings::setPassword},
    {"passwordHot", &AcquisitionSettings::getPasswordHot, &AcquisitionSettings::setPasswordHot},
    {"passwordLaps", &AcquisitionSettings::getPasswordLaps, &AcquisitionSettings::setPasswordLaps},
    {"passwordIMAP", &AcquisitionSettings::getPasswordIMAPCached, &AcquisitionSettings::setPasswordIMAP},
    {"codeIMAP", &AcquisitionSettings::getCodeIMAPCached, &AcquisitionSettings::setCodeIMAP},
    {"pin", &AcquisitionSettings::getPin, &AcquisitionSettings::setPin},
};

std::vector<std::string> nomiSegreti() {
  std::vector<std::string> nomi;
  for (const Segreto& s : kAccessoSegreti) nomi.emplace_back(s.chiave);
  return nomi;
}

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

// Whether a key's text is a file of the class whose fresh object `vuoto`
// is: at least one of the class's keys and nothing the class cannot read
// (keys of other versions are dropped). An empty file is what the export
// writes for a device file that is missing: it stands for the defaults.
bool dellaClasse(const SettingsStore& vuoto, const std::string& testo) {
  if (testo.empty()) return true;
  SettingsStore prova = vuoto;
  std::istringstream in(testo);
  const SettingsStore::LoadResult letto = prova.load(in);
  return letto.taken > 0 && letto.unreadable == 0;
}

enum class Verdetto { Pronto, NonDellaClasse, NonSalvato };

// Per file: build its object on the prepared file, check that the file is
// the class's, keep the device's own values, save it there (the save must
// take); and rebuild the global object from the device file.
struct Classe {
  const char* nome;
  std::function<Verdetto(const std::string& file, const std::string& testo)> prepara;
  std::function<void(const std::string& file)> ricarica;
};

// The object built on file, checked against the key's text, given the
// device's own values by `tieni`, saved by `salva`.
template <typename T, typename Tieni, typename Salva>
Verdetto preparaOggetto(const std::string& file, const std::string& testo, Tieni tieni, Salva salva) {
  T nuovo(file);
  if (!dellaClasse(nuovo.store(), testo)) return Verdetto::NonDellaClasse;
  tieni(nuovo);
  salva(nuovo);
  return salvato(nuovo) ? Verdetto::Pronto : Verdetto::NonSalvato;
}

template <typename T>
Classe semplice(const char* nome, T& globale) {
  return {nome,
          [](const std::string& file, const std::string& testo) {
            return preparaOggetto<T>(
                file, testo, [](T&) {}, [](T& t) { t.save(); });
          },
          [&globale](const std::string& file) { globale = T(file); }};
}

const std::vector<Classe>& classi() {
  static const std::vector<Classe> tutte = {
      {"conversionSettings.cfg",
       [](const std::string& file, const std::string& testo) {
         return preparaOggetto<ConversionSettings>(
             file, testo, [](ConversionSettings&) {}, [](ConversionSettings& c) { c.salva(); });
       },
       [](const std::string& file) { conversionSettings = ConversionSettings(file); }},
      {kAcquisizione,
       [](const std::string& file, const std::string& testo) {
         const std::set<std::string> presenti = chiavi(testo);
         return preparaOggetto<AcquisitionSettings>(
             file, testo,
             [&presenti](AcquisitionSettings& nuovo) {
               // The camera this device is paired with is not another device's.
               nuovo.setNomeGopro(acquisitionSettings.getNomeGopro());
               nuovo.setAddressGopro(acquisitionSettings.getAddressGopro());
               for (const Segreto& s : kAccessoSegreti)
                 if (presenti.count(s.chiave) == 0) (nuovo.*s.scrivi)((acquisitionSettings.*s.leggi)());
             },
             [](AcquisitionSettings& a) { a.save(); });
       },
       [](const std::string& file) { acquisitionSettings = AcquisitionSettings(file); }},
      {"alarmSettings.cfg",
       [](const std::string& file, const std::string& testo) {
         return preparaOggetto<AlarmSettings>(
             file, testo,
             // The count of unclean shutdowns is this device's history.
             [](AlarmSettings& nuovo) { nuovo.setSpegnimenti(alarmSettings.getSpegnimenti()); },
             [](AlarmSettings& a) { a.save(); });
       },
       [](const std::string& file) { alarmSettings = AlarmSettings(file); }},
      semplice<ContatoriSettings>("contatoriSettings.cfg", contatoriSettings),
      semplice<VisualSettings>("visualSettingsPista.cfg", visualSettingsPista),
      semplice<VisualSettings>("visualSettingsStrada.cfg", visualSettingsStrada),
      semplice<OpzioniSettings>("opzioniSettings.cfg", opzioniSettings),
      {"canSettings.cfg",
       [](const std::string& file, const std::string& testo) {
         return preparaOggetto<CanSettings>(
             file, testo, [](CanSettings&) {}, [](CanSettings& c) { c.salva(); });
       },
       [](const std::string& file) { canSettings = CanSettings(file); }},
      {kModalita, [](const std::string&, const std::string&) { return Verdetto::Pronto; },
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

const std::vector<std::string> kSegreti = nomiSegreti();

bool esporta(const std::vector<File>& files, std::string& errore) {
  ripristinaCartella();
  const std::string cartella = PATH_USB_SETTINGS.str();
  const std::string nuova = cartella + kSuffissoNuova;
  const std::string vecchia = cartella + kSuffissoVecchia;
  QDir(QString::fromStdString(nuova)).removeRecursively();
  const auto fallita = [&](const std::string& motivo) {
    errore = motivo;
    QDir(QString::fromStdString(nuova)).removeRecursively();
    ::sync();
    return false;
  };
  if (::mkdir(nuova.c_str(), 0775) != 0)
    return fallita(std::string(PATH_USB_SETTINGS.boardText()) + ": " + UsbKeyMount::motivoErrore(errno));
  std::set<std::string> scritti;
  for (const File& file : files) {
    std::string testo;
    bool assente = false;
    // A device file that is missing gives an empty file, as it always did;
    // one that cannot be read is not passed off as empty.
    if (!leggiTutto(PATH_SETTINGS_DIR + file.nome, testo, assente) && !assente)
      return fallita(file.nome + ": file non leggibile");
    if (file.nome == kAcquisizione) testo = senzaSegreti(testo);
    AtomicFileWriter chiave(nuova + "/" + file.nome);
    if (!chiave.open() || !chiave.write(testo.data(), testo.size()) || !chiave.commit())
      return fallita(file.nome + ": " + UsbKeyMount::motivoErrore(chiave.error()));
    scritti.insert(file.nome);
  }
  // The files of an earlier export that this one does not write stay in
  // the set, as they stayed in the folder.
  for (const QString& nome : QDir(QString::fromStdString(cartella)).entryList(QDir::Files)) {
    if (scritti.count(nome.toStdString()) != 0) continue;
    int codice = 0;
    if (!copyFileAtomically(cartella + "/" + nome.toStdString(), nuova + "/" + nome.toStdString(), codice))
      return fallita(nome.toStdString() + ": " + UsbKeyMount::motivoErrore(codice));
  }
  // Every file whole: the new set takes the folder's name. Between the two
  // renames the old set waits under its own name, taken back by the next
  // transfer if the key is pulled just then.
  const bool cera = QDir(QString::fromStdString(cartella)).exists();
  if (cera && std::rename(cartella.c_str(), vecchia.c_str()) != 0)
    return fallita(std::string(PATH_USB_SETTINGS.boardText()) + ": " + UsbKeyMount::motivoErrore(errno));
  if (std::rename(nuova.c_str(), cartella.c_str()) != 0) {
    const int motivo = errno;
    if (cera) std::rename(vecchia.c_str(), cartella.c_str());
    return fallita(std::string(PATH_USB_SETTINGS.boardText()) + ": " + UsbKeyMount::motivoErrore(motivo));
  }
  QDir(QString::fromStdString(vecchia)).removeRecursively();
  ::sync();
  return true;
}

void ripristinaCartella() {
  const std::string cartella = PATH_USB_SETTINGS.str();
  QDir vecchia(QString::fromStdString(cartella + kSuffissoVecchia));
  if (!vecchia.exists()) return;
  // The new set in place already: the old one is left over.
  if (QDir(QString::fromStdString(cartella)).exists()) {
    vecchia.removeRecursively();
    return;
  }
  if (std::rename(vecchia.path().toStdString().c_str(), cartella.c_str()) == 0)
    qDebug("Settaggi: ripresa la cartella di un'esportazione interrotta");
}

Esito prepara(const std::string& nome, Preparato& preparato, std::string& motivo) {
  ripristinaCartella();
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
  switch (c->prepara(preparato.temporaneo, testo)) {
    case Verdetto::Pronto:
      return Esito::Pronto;
    case Verdetto::NonDellaClasse:
      motivo = nome + ": file non valido";
      break;
    case Verdetto::NonSalvato:
      motivo = nome + ": memoria interna non scrivibile";
      break;
  }
  scarta(preparato);
  return Esito::NonValido;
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
