/*
 * Lists the recorded videos of the SD folder, works out how much recording still fits, and deletes
 * the videos or copies them to the USB key. load reads the folder into lista_, with circuit, date
 * and time taken from each file name; the other methods address a video by its position in that
 * list. The mutex guards the list only and is not held during disk work. Deleting does not change
 * the list, so load has to run again before it shows the folder as it is.
 */
#include "peripherals/video/FileVideoManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDebug>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <utility>

#include "acquisition/CopyWithProgress.h"
#include "acquisition/NomeFileDati.h"
#include "acquisition/UsbKeyMount.h"
#include "core/AcquisitionSettings.h"
#include "core/Paths.h"
#include "platform/FreeSpace.h"

namespace {

// KB recorded per minute at qualities 1, 2 and 3; any other is the highest.
constexpr float kKbAlMinuto[] = {9216.0f, 27648.0f, 71680.0f};
// Progress in units of this many bytes, so that files of gigabytes fit.
constexpr int kUnitaProgresso = 1000;

bool soloCifre(const std::string& testo, std::size_t lunghezza) {
  return testo.size() == lunghezza &&
         std::all_of(testo.begin(), testo.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Rounds down, so 1535 bytes count as 1 KB, and stops at the largest 32-bit value instead of
// wrapping to a small size.
std::uint32_t kilobyte(std::uint64_t byte) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(byte / 1024u, UINT32_MAX));
}

// The text after the time: "" or "." and the extension, kept to letters and
// digits for the USB key's file system.
std::string estensioneSicura(const std::string& nome) {
  const std::size_t tempo = nome.rfind('_');
  // Searched from the last underscore on, so a dot in the circuit's name is not taken for the
  // start of the extension.
  const std::size_t punto = nome.find('.', tempo == std::string::npos ? 0 : tempo);
  if (punto == std::string::npos) return std::string();
  std::string sicura = ".";
  for (char c : nome.substr(punto + 1))
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) sicura += c;
  return sicura.size() > 1 ? sicura : std::string();
}

}  // namespace

FileVideoManager::FileVideoManager(std::function<long long()> spazioLiberoSd)
    : spazioLiberoSd_(std::move(spazioLiberoSd)) {
  if (!spazioLiberoSd_) spazioLiberoSd_ = [] { return FreeSpace::bytes(PATH_SD_VIDEO_DIR.str()); };
}

// For "A_B_20240512_101530.mkv" the date text is "20240512", the time text "101530" and the
// circuit "A_B". The output arguments are written only when the whole name is accepted.
bool FileVideoManager::analizzaNome(const std::string& nome, Date& data, Time& ora, std::string& circuito) {
  // From the right: the time, then the date; the rest, "_" and all, is the circuit.
  const std::size_t fineData = nome.rfind('_');
  // An underscore in first place is refused here too: the search below starts at fineData - 1,
  // which would wrap around for zero.
  if (fineData == std::string::npos || fineData == 0) return false;
  const std::size_t fineCircuito = nome.rfind('_', fineData - 1);
  if (fineCircuito == std::string::npos || fineCircuito == 0) return false;
  const std::string testoData = nome.substr(fineCircuito + 1, fineData - fineCircuito - 1);
  const std::string resto = nome.substr(fineData + 1);
  const std::string testoOra = resto.substr(0, resto.find('.'));
  if (!soloCifre(testoData, 8) || !soloCifre(testoOra, 6)) return false;
  try {
    const std::optional<Date> d = Date::parse(testoData, 1);
    const std::optional<Time> t = Time::parse(testoOra, 0);
    if (!d || !t) return false;
    data = *d;
    ora = *t;
  } catch (const std::invalid_argument&) {
    return false;
  }
  circuito = nome.substr(0, fineCircuito);
  return true;
}

// Writes date and time with the same format numbers analizzaNome reads them with.
std::string FileVideoManager::nomeVideo(const std::string& circuito, const Date& data, const Time& ora) {
  return circuito + "_" + data.toString(1) + "_" + ora.toString(0) + ".mkv";
}

// The name as found on the disk comes first, so a video with another extension is still reached;
// the composed name serves entries without one.
std::string FileVideoManager::nomeFile(const VideoEntry& video) const {
  return video.file.empty() ? nomeVideo(video.circuit, video.date, video.time) : video.file;
}

void FileVideoManager::load() {
  qDebug("FileVideoManager: inizio parse video ");
  const std::string cartella = PATH_SD_VIDEO_DIR.str();
  DIR* dir = ::opendir(cartella.c_str());
  // The previous list stays in place when the folder cannot be opened.
  if (dir == nullptr) {
    qDebug("Errore load DataFile");
    return;
  }
  // Filled outside the lock and swapped in at the end, so readers see the old list or the new one,
  // never a partial one. Entries keep the order of readdir, which is not sorted.
  std::vector<VideoEntry> nuova;
  while (const dirent* d = ::readdir(dir)) {
    const std::string nome = d->d_name;
    qDebug("Nome file video=%s", nome.c_str());
    VideoEntry video;
    if (!analizzaNome(nome, video.date, video.time, video.circuit)) continue;
    // Files only; one that went while the folder was read is not listed.
    struct stat info {};
    if (::fstatat(::dirfd(dir), d->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
      continue;
    video.size = kilobyte(static_cast<std::uint64_t>(info.st_size));
    video.file = nome;
    nuova.push_back(std::move(video));
  }
  ::closedir(dir);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    lista_.swap(nuova);
  }
  qDebug("FileVideoManager: Fine load Video Manager");
}

std::vector<VideoEntry> FileVideoManager::getLista() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lista_;
}

// Returns a copy, so the entry stays valid if load replaces the list afterwards. A position past
// the end throws, and so do the methods that go through here.
VideoEntry FileVideoManager::voce(std::size_t posizione) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (posizione >= lista_.size()) throw std::out_of_range("FileVideoManager: posizione oltre la lista");
  return lista_[posizione];
}

std::string FileVideoManager::percorso(std::size_t posizione) const {
  return PATH_SD_VIDEO_DIR.str() + nomeFile(voce(posizione));
}

QString FileVideoManager::percorsoSd(std::size_t posizione) const {
  return QFile::decodeName(percorso(posizione).c_str());
}

// The full path on the key. Prefix, circuit and extension pass through the cleaning functions, so
// the name can differ from the one on the SD card.
QString FileVideoManager::nomeDestinazione(std::size_t posizione) const {
  const VideoEntry video = voce(posizione);
  const std::string nome = prefissoSicuro(acquisitionSettings.getPrefisso()) + "_" +
                           nomeSicuroChiavetta(video.circuit) + "_" + video.date.toString(1) + "_" +
                           video.time.toString(0) + estensioneSicura(nomeFile(video));
  return QFile::decodeName((PATH_USB_VIDEO_DIR.str() + nome).c_str());
}

std::uint64_t FileVideoManager::sommaKb() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::uint64_t somma = 0;
  for (const VideoEntry& video : lista_) somma += video.size;
  return somma;
}

// Based on the sizes seen by the last load; it passes 1 when the videos exceed the quota.
float FileVideoManager::frazioneUsata() const {
  return static_cast<float>(sommaKb()) / static_cast<float>(kQuotaKb);
}

float FileVideoManager::megabyteUsati() const { return static_cast<float>(sommaKb()) / 1024.0f; }

// The smaller of what the quota leaves and what the card has free beyond the reserve. It can be
// negative, which minutiResidui turns into zero minutes.
float FileVideoManager::memoriaLiberaKb() const {
  const float quota = static_cast<float>(kQuotaKb) - megabyteUsati() * 1024.0f;
  const long long libero = spazioLiberoSd_();
  const float scheda = static_cast<float>(libero > 0 ? libero / 1024 : 0) - static_cast<float>(kRiservaKb);
  return std::min(quota, scheda);
}

// With 276480 KB left, quality 2 gives 276480 / 27648 = 10 minutes; quality 3, or one out of
// range, gives 3.86, cut to 3.
int FileVideoManager::minutiResidui(int qualita) const {
  const float ritmo = qualita >= 1 && qualita <= 3 ? kKbAlMinuto[qualita - 1] : kKbAlMinuto[2];
  const float minuti = memoriaLiberaKb() / ritmo;
  return minuti > 0 ? static_cast<int>(minuti) : 0;
}

bool FileVideoManager::cancella(std::size_t posizione) {
  // A file gone already is as the rider wants it.
  if (::unlink(percorso(posizione).c_str()) == 0 || errno == ENOENT) return true;
  qDebug("Errore erasi file");
  return false;
}

bool FileVideoManager::cancellaTutti() {
  bool tutti = true;
  const std::size_t quanti = getLista().size();
  // cancella stands before tutti so that it runs for every video, even after one has failed.
  // Positions stay valid through the loop because cancella leaves the list alone.
  for (std::size_t i = 0; i < quanti; ++i) tutti = cancella(i) && tutti;
  // pulizia also comes first, for the same reason: it removes the files whose names analizzaNome
  // did not accept.
  return pulizia() && tutti;
}

bool FileVideoManager::pulizia() {
  const std::string cartella = PATH_SD_VIDEO_DIR.str();
  qDebug("DataFileVideoManager: dati pulizia path=%s", cartella.c_str());
  DIR* dir = ::opendir(cartella.c_str());
  if (dir == nullptr) {
    qDebug("Errore load DataFile");
    return false;
  }
  bool tutti = true;
  while (const dirent* d = ::readdir(dir)) {
    const std::string nome = d->d_name;
    if (nome == "." || nome == ".." || ::unlinkat(::dirfd(dir), d->d_name, 0) == 0) continue;
    // Folders stay; a file that went meanwhile is gone all the same.
    if (errno == ENOENT) continue;
    struct stat info {};
    if (::fstatat(::dirfd(dir), d->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode))
      continue;
    // A file that cannot be removed makes the result false, but the loop goes on with the rest.
    tutti = false;
  }
  ::closedir(dir);
  qDebug("FileVideoManager: Fine pulizia datiManager");
  return tutti;
}

// Asks the disk, not the list, so a file that has grown since load is measured as it is now. A
// file that cannot be read counts as 0.
std::uint32_t FileVideoManager::dimensioneKb(std::size_t posizione) const {
  struct stat info {};
  const std::uint32_t kb = ::stat(percorso(posizione).c_str(), &info) == 0
                               ? kilobyte(static_cast<std::uint64_t>(info.st_size))
                               : 0;
  qDebug("Dimensione file: %u", kb);
  return kb;
}

std::uint32_t FileVideoManager::kilobyteLiberiChiavetta() const {
  const long long libero = FreeSpace::bytes(PATH_USB_MOUNT.str());
  // No free space and a failed reading both give 0, which makes scaricaVideo refuse any copy.
  const std::uint32_t kb = libero > 0 ? kilobyte(static_cast<std::uint64_t>(libero)) : 0;
  qDebug("Memoria disponibile USB: %u", kb);
  return kb;
}

EsitoCopiaVideo FileVideoManager::scaricaVideo(std::size_t posizione, std::string& errore) {
  const VideoEntry video = voce(posizione);
  const std::string nome = nomeFile(video);
  // Equal counts as too little, since both figures are rounded down: a file of 1000 KB may hold
  // almost 1001, so it needs 1001 free.
  if (dimensioneKb(posizione) >= kilobyteLiberiChiavetta()) {
    errore = nome + ": spazio insufficiente";
    return EsitoCopiaVideo::kSpazioInsufficiente;
  }
  const EsitoCopia esito =
      copiaConProgresso({percorso(posizione)}, QFile::encodeName(nomeDestinazione(posizione)).toStdString(),
                        progressDialog_, QString::fromStdString(nome), kUnitaProgresso);
  if (esito.riuscita) return EsitoCopiaVideo::kCopiato;
  errore = nome + ": " +
           (esito.sorgenteIlleggibile ? std::string("file video non leggibile")
                                      : UsbKeyMount::motivoErrore(esito.errore));
  qDebug("FileVideoManager: copia di %s non riuscita: %s", nome.c_str(), errore.c_str());
  return EsitoCopiaVideo::kFallito;
}

// Stops at the first video that fails, with errore naming it; those copied before stay on the key.
// An empty list counts as copied.
EsitoCopiaVideo FileVideoManager::scaricaTutto(std::string& errore) {
  const std::size_t quanti = getLista().size();
  for (std::size_t i = 0; i < quanti; ++i) {
    const EsitoCopiaVideo esito = scaricaVideo(i, errore);
    if (esito != EsitoCopiaVideo::kCopiato) return esito;
  }
  return EsitoCopiaVideo::kCopiato;
}
