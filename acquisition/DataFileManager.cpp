#include "acquisition/DataFileManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDebug>
#include <QFile>
#include <QProgressDialog>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "acquisition/CopyWithProgress.h"
#include "acquisition/DownloadProgress.h"
#include "acquisition/NomeFileDati.h"
#include "acquisition/RegistroScritture.h"
#include "acquisition/UsbKeyMount.h"
#include "core/AcquisitionSettings.h"
#include "core/Edition.h"
#include "core/Paths.h"

namespace {

// The name fields as decimal numbers; anything that is not one reads as 0.
std::int32_t interoTollerante(const std::string& testo) {
  std::int32_t valore = 0;
  const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
  (void)fine;
  return errore == std::errc() ? valore : 0;
}

bool stessoCircuito(const std::string& a, const std::string& b) {
  return a == b || QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// A file or an event of that session: the index's grouping, the circuit's
// letter case aside.
template <class A, class B>
bool stessaSessione(const A& a, const B& b) {
  return a.date == b.date && a.startTime == b.startTime && a.session == b.session &&
         stessoCircuito(a.circuit, b.circuit);
}

// The order of the index's files: the newest session first, its parts in order.
bool primaNellIndice(const FileEntry& a, const FileEntry& b) {
  return a.session != b.session ? a.session > b.session : a.part < b.part;
}

// A circuit name as the comparison above sees it: two names are the same
// circuit exactly when these are equal.
std::string circuitoPiegato(const std::string& circuito) {
  return QString::fromStdString(circuito).toCaseFolded().toStdString();
}

// The day and the event of a file as keys, its circuit as the number of its
// folded name: equal keys, equal entry.
struct ChiaveGiorno {
  std::int64_t giorno;
  std::size_t circuito;
  bool operator==(const ChiaveGiorno& o) const { return giorno == o.giorno && circuito == o.circuito; }
};
struct ChiaveEvento {
  ChiaveGiorno giorno;
  std::uint32_t inizio;
  std::int32_t sessione;
  bool operator==(const ChiaveEvento& o) const {
    return giorno == o.giorno && inizio == o.inizio && sessione == o.sessione;
  }
};
struct HashChiave {
  static std::size_t mescola(std::size_t h, std::uint64_t v) {
    return h ^ (std::hash<std::uint64_t>()(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
  }
  std::size_t operator()(const ChiaveGiorno& k) const {
    return mescola(std::hash<std::int64_t>()(k.giorno), k.circuito);
  }
  std::size_t operator()(const ChiaveEvento& k) const {
    return mescola(mescola((*this)(k.giorno), k.inizio), std::uint32_t(k.sessione));
  }
};

// The text of `nome` from `inizio` up to the next `separatore` (or the end),
// and the position after that separator (npos at the end).
std::string campo(const std::string& nome, std::size_t& posizione, char separatore, bool& trovato) {
  const std::size_t fine = nome.find(separatore, posizione);
  trovato = fine != std::string::npos;
  std::string testo = nome.substr(posizione, trovato ? fine - posizione : std::string::npos);
  posizione = trovato ? fine + 1 : nome.size();
  return testo;
}

// The number that `testo` writes in exactly `cifre` decimal digits, or -1.
int cifreEsatte(const std::string& testo, std::size_t cifre) {
  if (testo.size() != cifre) return -1;
  int valore = 0;
  for (const char c : testo) {
    if (c < '0' || c > '9') return -1;
    valore = valore * 10 + (c - '0');
  }
  return valore;
}

// The date and the start time of a name as the logger writes them (eight
// and six digits), read without the general parsers, which cost more than
// the rest of the name: false where the fields are written otherwise.
// `valido` says whether they are a real day and time.
bool leggiCampiDiSerie(const std::string& testoData, const std::string& testoOra, Date& data, Time& inizio,
                       bool& valido) {
  const int d = cifreEsatte(testoData, 8), o = cifreEsatte(testoOra, 6);
  if (d < 0 || o < 0) return false;
  const int giorno = d / 1000000, mese = d / 10000 % 100, anno = d % 10000;
  const unsigned ore = unsigned(o / 10000), minuti = unsigned(o / 100 % 100), secondi = unsigned(o % 100);
  valido = Date::isValid(giorno, mese, anno) && Time::isValid(ore, minuti, secondi, 0);
  if (valido) {
    data = Date(giorno, mese, anno);
    inizio = Time(ore, minuti, secondi);
  }
  return true;
}

// The names in the folder in listing order, or nothing when it cannot be opened.
std::optional<std::vector<std::string>> elencoCartella(const std::string& cartella) {
  DIR* dir = ::opendir(cartella.c_str());
  if (dir == nullptr) return std::nullopt;
  std::vector<std::string> nomi;
  while (const dirent* voce = ::readdir(dir)) nomi.emplace_back(voce->d_name);
  ::closedir(dir);
  return nomi;
}

// The files of the data folder that a recording holds open now.
std::vector<FileEntry> fileInScrittura() {
  std::vector<FileEntry> aperti;
  const std::string cartella = PATH_DATI_DIR.str();
  for (const std::string& percorso : RegistroScritture::istanza().aperti()) {
    if (percorso.compare(0, cartella.size(), cartella) != 0) continue;
    FileEntry file;
    if (DataFileManager::analizzaNome(percorso.substr(cartella.size()), file.date, file.circuit,
                                      file.startTime, file.session, file.part))
      aperti.push_back(file);
  }
  return aperti;
}

// A file or an event of the session being recorded: one of its files is
// open. By the session, not the file: a part opened by a split since the
// last rescan holds the session too.
template <class Voce>
bool inRegistrazione(const Voce& voce, const std::vector<FileEntry>& inScrittura) {
  return std::any_of(inScrittura.begin(), inScrittura.end(),
                     [&voce](const FileEntry& aperto) { return stessaSessione(aperto, voce); });
}

}  // namespace

bool DataFileManager::analizzaNome(const std::string& nome, Date& data, std::string& circuito, Time& inizio,
                                   std::int32_t& sessione, std::int32_t& parte) {
  std::size_t posizione = 0;
  bool trovato = false;
  const std::string testoCircuito = campo(nome, posizione, '_', trovato);
  if (testoCircuito.empty()) return false;
  circuito = testoCircuito;
  if (!trovato) return false;

  const std::string testoData = campo(nome, posizione, '_', trovato);
  if (testoData.empty()) return false;
  const std::string testoOra = campo(nome, posizione, '_', trovato);
  if (testoOra.empty()) return false;
  bool valido = false;
  if (leggiCampiDiSerie(testoData, testoOra, data, inizio, valido)) {
    if (!valido) return false;
  } else {
    try {
      // A field without digits parses to nothing: such a name is no data file either.
      const std::optional<Date> letta = Date::parse(testoData, 1);
      if (!letta) return false;
      data = *letta;
      const std::optional<Time> ora = Time::parse(testoOra, 0);
      if (!ora) return false;
      inizio = *ora;
    } catch (const std::invalid_argument&) {
      return false;
    }
  }

  const std::string resto = campo(nome, posizione, '.', trovato);
  const std::size_t separatore = resto.find('_');
  if (separatore == std::string::npos) {
    if (resto.empty()) return false;
    parte = 0;
    sessione = interoTollerante(resto);
    return true;
  }
  std::size_t dopo = separatore + 1;
  const std::string testoParte = campo(resto, dopo, '_', trovato);
  if (testoParte.empty()) return false;
  parte = interoTollerante(testoParte);
  sessione = interoTollerante(resto.substr(0, separatore));
  return true;
}

void DataFileManager::carica() {
  const std::string cartella = PATH_DATI_DIR.str();
  log_.evento("DataFileManager: dati path=", cartella);
  // Taken before the listing: whatever a recording does from here on is
  // read again at the next rescan.
  const std::uint64_t marca = RegistroScritture::istanza().marca();
  const std::optional<std::vector<std::string>> nomi = elencoCartella(cartella);
  if (!nomi) {
    log_.evento("Errore load DataFile");
    return;
  }
  // The sizes read at the last rescan hold, but for the files a recording
  // opened or closed since, or has open now: only a recording writes here.
  std::vector<std::string> toccati;
  const bool riusa = cartellaDimensioni_ == cartella &&
                     RegistroScritture::istanza().toccatiDopo(marcaDimensioni_, toccati);
  std::unordered_set<std::string> daRileggere;
  for (const std::string& percorso : toccati)
    if (percorso.compare(0, cartella.size(), cartella) == 0) daRileggere.insert(percorso.substr(cartella.size()));
  if (!riusa) dimensioni_.clear();
  dimensioni_.reserve(nomi->size());
  ++scansione_;
  files_.clear();
  giorni_.clear();
  eventi_.clear();
  // Each file finds its day and its event by key, not by a walk of the
  // entries made so far: a folder of thousands of files is read in one pass.
  files_.reserve(nomi->size());
  std::unordered_map<ChiaveGiorno, std::size_t, HashChiave> giornoDi;
  std::unordered_map<ChiaveEvento, std::size_t, HashChiave> eventoDi;
  giornoDi.reserve(nomi->size());
  eventoDi.reserve(nomi->size());
  // A folder has a few circuits and thousands of files: each name folded
  // once, and numbered by its folded form.
  std::unordered_map<std::string, std::size_t> circuitoDi, piegatoDi;
  // Sizes are asked relative to the folder, which is looked up once.
  const int fdCartella = ::open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (const std::string& nome : *nomi) {
    FileEntry file;
    if (!analizzaNome(nome, file.date, file.circuit, file.startTime, file.session, file.part)) continue;
    auto nota = dimensioni_.find(nome);
    if (nota == dimensioni_.end() || daRileggere.count(nome) != 0) {
      struct stat info {};
      const int esito = fdCartella >= 0 ? ::fstatat(fdCartella, nome.c_str(), &info, 0)
                                        : ::stat((cartella + nome).c_str(), &info);
      if (esito != 0) continue;
      const auto kb = static_cast<std::uint32_t>(static_cast<std::uint64_t>(info.st_size) / 1024u);
      nota = dimensioni_.insert_or_assign(nome, Dimensione{kb, scansione_}).first;
    }
    nota->second.scansione = scansione_;
    file.sizeKb = nota->second.kb;
    files_.push_back(file);

    auto circuito = circuitoDi.find(file.circuit);
    if (circuito == circuitoDi.end()) {
      const auto piegato = piegatoDi.try_emplace(circuitoPiegato(file.circuit), piegatoDi.size());
      circuito = circuitoDi.emplace(file.circuit, piegato.first->second).first;
    }
    const ChiaveGiorno chiaveGiorno{file.date.number(), circuito->second};
    const auto giorno = giornoDi.try_emplace(chiaveGiorno, giorni_.size());
    if (giorno.second)
      giorni_.push_back({file.date, file.circuit, file.sizeKb});
    else
      giorni_[giorno.first->second].sizeKb += file.sizeKb;

    const ChiaveEvento chiaveEvento{chiaveGiorno, file.startTime.value(), file.session};
    const auto evento = eventoDi.try_emplace(chiaveEvento, eventi_.size());
    if (evento.second)
      eventi_.push_back({file.date, file.circuit, file.sizeKb, file.startTime, file.session});
    else
      eventi_[evento.first->second].sizeKb += file.sizeKb;
  }

  if (fdCartella >= 0) ::close(fdCartella);
  // Files gone from the folder leave the sizes too.
  for (auto i = dimensioni_.begin(); i != dimensioni_.end();)
    i = i->second.scansione == scansione_ ? std::next(i) : dimensioni_.erase(i);
  cartellaDimensioni_ = cartella;
  marcaDimensioni_ = marca;

  std::stable_sort(files_.begin(), files_.end(), primaNellIndice);
  std::stable_sort(giorni_.begin(), giorni_.end(),
                   [](const DayEntry& a, const DayEntry& b) { return a.date > b.date; });
  std::stable_sort(eventi_.begin(), eventi_.end(),
                   [](const EventEntry& a, const EventEntry& b) { return a.session > b.session; });
  log_.evento("FileManager: Fine load datiManager");
}

std::vector<FileEntry> DataFileManager::partiEvento(std::size_t indice) const {
  std::vector<FileEntry> parti;
  if (indice >= eventi_.size()) return parti;
  const EventEntry& evento = eventi_[indice];
  for (const FileEntry& file : files_)
    if (stessaSessione(file, evento)) parti.push_back(file);
  return parti;
}

std::uint32_t DataFileManager::sommaKb() const {
  std::uint32_t somma = 0;
  for (const FileEntry& file : files_) somma += file.sizeKb;
  return somma;
}

float DataFileManager::megabyteUsati() const { return static_cast<float>(sommaKb()) / 1024.0f; }

float DataFileManager::frazioneUsata() const { return static_cast<float>(sommaKb()) / BUDGET_KB; }

float DataFileManager::kilobyteLiberi() const { return BUDGET_KB - megabyteUsati() * 1024.0f; }

std::int32_t DataFileManager::ultimoIdSessione() const {
  std::uint32_t massimo = 0;
  for (const FileEntry& file : files_) massimo = std::max(massimo, static_cast<std::uint32_t>(file.session));
  return massimo == 0xFFFFFFFFu ? 0 : static_cast<std::int32_t>(massimo);
}

std::string DataFileManager::nomeFile(const FileEntry& file) {
  return nomeParte(nomeSessione(file.circuit, file.date, file.startTime, file.session), file.part);
}

std::string DataFileManager::nomeEvento(const EventEntry& evento) {
  return nomeParte(nomeSessione(evento.circuit, evento.date, evento.startTime, evento.session), 0);
}

std::string DataFileManager::nomeGiorno(const DayEntry& giorno) {
  return giorno.circuit + "_" + giorno.date.toString(1) + ".dat";
}

void DataFileManager::rimuovi(const FileEntry& file) const {
  if (::unlink((PATH_DATI_DIR + nomeFile(file)).c_str()) != 0) log_.evento("Errore rimozione file");
}

void DataFileManager::togli(const FileEntry& file, const std::vector<FileEntry>& inScrittura) const {
  // The recording goes on writing a file unlinked under it, and nothing of
  // it is left at the end.
  if (!inRegistrazione(file, inScrittura)) {
    rimuovi(file);
    return;
  }
  log_.evento("DataFileManager: in registrazione, non cancellato: ", nomeFile(file));
  log_.evento("Errore rimozione file");
}

void DataFileManager::cancella(std::size_t indice, bool evento) {
  if (evento) {
    if (indice < eventi_.size()) cancella(eventi_[indice]);
    return;
  }
  if (indice >= giorni_.size()) return;
  const std::vector<FileEntry> inScrittura = fileInScrittura();
  const DayEntry scelto = giorni_[indice];
  for (const FileEntry& file : files_)
    if (file.date == scelto.date && file.circuit == scelto.circuit) togli(file, inScrittura);
}

void DataFileManager::cancella(const EventEntry& evento) {
  const std::vector<FileEntry> inScrittura = fileInScrittura();
  for (const FileEntry& file : partiSessione(evento))
    if (file.circuit == evento.circuit) togli(file, inScrittura);
}

void DataFileManager::cancellaTutto() {
  for (const FileEntry& file : files_) rimuovi(file);
  pulisciDirectory();
}

void DataFileManager::pulisciDirectory() {
  const std::string cartella = PATH_DATI_DIR.str();
  qDebug("DataFileManager: dati pulizia path=%s", cartella.c_str());
  // Unlinked after the listing: removing entries while reading the folder may skip some.
  const std::optional<std::vector<std::string>> nomi = elencoCartella(cartella);
  if (!nomi) {
    qDebug("Errore load DataFile");
    return;
  }
  for (const std::string& nome : *nomi) ::unlink((cartella + nome).c_str());
  qDebug("FileManager: Fine pulizia datiManager");
}

std::vector<FileEntry> DataFileManager::fileCartella(
    const std::function<bool(const FileEntry&)>& scelta) const {
  std::vector<FileEntry> trovati;
  const std::optional<std::vector<std::string>> nomi = elencoCartella(PATH_DATI_DIR.str());
  if (!nomi) {
    log_.evento("Errore load DataFile");
    return trovati;
  }
  for (const std::string& nome : *nomi) {
    FileEntry file;
    if (analizzaNome(nome, file.date, file.circuit, file.startTime, file.session, file.part) && scelta(file))
      trovati.push_back(file);
  }
  std::stable_sort(trovati.begin(), trovati.end(), primaNellIndice);
  return trovati;
}

std::vector<FileEntry> DataFileManager::fileDelGiorno(const Date& giorno) const {
  return fileCartella([&giorno](const FileEntry& file) { return file.date == giorno; });
}

std::vector<FileEntry> DataFileManager::partiSessione(const EventEntry& evento) const {
  return fileCartella([&evento](const FileEntry& file) { return stessaSessione(file, evento); });
}

std::optional<std::size_t> DataFileManager::indiceEvento(const EventEntry& evento) const {
  for (std::size_t i = 0; i < eventi_.size(); ++i)
    if (stessaSessione(eventi_[i], evento)) return i;
  return std::nullopt;
}

std::int32_t DataFileManager::contaFileDiOggi() {
  return static_cast<std::int32_t>(fileDelGiorno(Date()).size());
}

QString DataFileManager::fileDiOggi() const {
  const std::vector<FileEntry> oggi = fileDelGiorno(Date());
  if (oggi.empty()) return QStringLiteral(" ");
  return QFile::decodeName((PATH_DATI_DIR + nomeFile(oggi.front())).c_str());
}

std::string DataFileManager::nomeDestinazione(const EventEntry& evento) {
  return nomeCopiaChiavetta(evento.session, acquisitionSettings.getPrefisso(), evento.circuit, evento.date,
                            evento.startTime);
}

void DataFileManager::setProgressDialog(QProgressDialog* dialog) {
  progressDialog_ = dialog;
  if constexpr (!Edition::dataLogger) return;
  if (dialog == nullptr) return;
  // Nobody looks at the data logger's screen: the window must not show
  // itself later either (reset stops its timer).
  dialog->reset();
  dialog->hide();
}

bool DataFileManager::copiaParti(const std::vector<FileEntry>& parti, const std::string& destinazione,
                                 const std::string& etichetta, std::string& motivo) {
  std::vector<std::string> sorgenti;
  std::int64_t totale = 0;
  for (const FileEntry& parte : parti) {
    sorgenti.push_back(PATH_DATI_DIR + nomeFile(parte));
    struct stat info {};
    if (::stat(sorgenti.back().c_str(), &info) == 0) totale += info.st_size;
  }
  EsitoCopia esito;
  if constexpr (Edition::dataLogger) {
    DownloadProgress::Azioni azioni;
    azioni.riporta = percentuale_;
    azioni.sincronizza = [] { ::sync(); };
    DownloadProgress progresso(totale, std::move(azioni));
    esito = copiaConProgresso(sorgenti, destinazione, nullptr, QString::fromStdString(etichetta), 1,
                              [&progresso] { progresso.bloccoScritto(); });
  } else {
    esito = copiaConProgresso(sorgenti, destinazione, progressDialog_, QString::fromStdString(etichetta));
  }
  if (esito.sorgenteIlleggibile)
    motivo = "file della sessione non leggibile";
  else if (!esito.riuscita)
    motivo = UsbKeyMount::motivoErrore(esito.errore);
  return esito.riuscita;
}

std::string DataFileManager::cartellaChiavetta(const EventEntry& evento) {
  return PATH_USB_DATI_DIR + nomeSicuroChiavetta(evento.circuit) + "_" + evento.date.toString(1) + "/";
}

bool DataFileManager::copiaIntera(std::size_t indice, const std::vector<FileEntry>& inScrittura) const {
  const EventEntry& evento = eventi_[indice];
  if (inRegistrazione(evento, inScrittura)) return false;
  std::int64_t totale = 0;
  for (const FileEntry& parte : partiEvento(indice)) {
    struct stat info {};
    if (::stat((PATH_DATI_DIR + nomeFile(parte)).c_str(), &info) != 0) return false;
    totale += info.st_size;
  }
  struct stat copia {};
  return ::stat((cartellaChiavetta(evento) + nomeDestinazione(evento)).c_str(), &copia) == 0 &&
         S_ISREG(copia.st_mode) && copia.st_size == totale;
}

void DataFileManager::avanzaUltimaSessioneSalvata() {
  const std::int32_t prima = acquisitionSettings.getUltimaSessioneSalvata();
  const std::vector<FileEntry> inScrittura = fileInScrittura();
  // The sessions above the mark, oldest first (the list is newest first); a
  // number that several sessions share is passed once all of them are whole.
  std::int32_t segno = prima;
  std::int32_t numero = prima;
  bool intere = true;
  for (std::size_t i = eventi_.size(); i-- > 0;) {
    const std::int32_t sessione = eventi_[i].session;
    if (sessione <= prima) continue;
    if (sessione != numero) {
      segno = numero;
      numero = sessione;
    }
    if (!copiaIntera(i, inScrittura)) {
      intere = false;
      break;
    }
  }
  if (intere) segno = numero;
  if (segno == prima) return;
  acquisitionSettings.setUltimaSessioneSalvata(segno);
  acquisitionSettings.save();
}

bool DataFileManager::scaricaEvento(std::size_t indice, std::string& errore) {
  if (indice >= eventi_.size()) {
    errore = "sessione non trovata";
    return false;
  }
  const EventEntry& evento = eventi_[indice];
  const std::string nome = nomeDestinazione(evento);
  const std::string cartella = cartellaChiavetta(evento);
  std::string motivo;
  bool riuscita = false;
  if (::mkdir(cartella.c_str(), 0775) != 0 && errno != EEXIST) {
    motivo = UsbKeyMount::motivoErrore(errno);
  } else {
    riuscita = copiaParti(partiEvento(indice), cartella + nome, nomeEvento(evento), motivo);
  }
  if (riuscita && Edition::dataLogger) avanzaUltimaSessioneSalvata();
  if (riuscita) return true;
  errore = nome + ": " + motivo;
  log_.evento("Datafile: download di ", nome + " non riuscito: " + motivo);
  return false;
}

bool DataFileManager::scaricaGiorno(std::size_t indice, std::string& errore) {
  if (indice >= giorni_.size()) {
    errore = "giornata non trovata";
    return false;
  }
  const DayEntry giorno = giorni_[indice];
  for (std::size_t i = 0; i < eventi_.size(); ++i) {
    if (eventi_[i].date == giorno.date && eventi_[i].circuit == giorno.circuit && !scaricaEvento(i, errore))
      return false;
  }
  return true;
}

bool DataFileManager::scaricaTutto(std::string& errore) {
  for (std::size_t i = 0; i < eventi_.size(); ++i)
    if (!scaricaEvento(i, errore)) return false;
  return true;
}

bool DataFileManager::scaricaUltimeSessioni(std::string& errore) {
  std::int32_t soglia = acquisitionSettings.getUltimaSessioneSalvata();
  if (soglia == -1) soglia = ultimoIdSessione();
  for (std::size_t i = 0; i < eventi_.size(); ++i)
    if (eventi_[i].session > soglia && !scaricaEvento(i, errore)) return false;
  return true;
}
