#include "peripherals/video/VideoRecorder.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "acquisition/NomeFileDati.h"
#include "core/AcquisitionSettings.h"
#include "core/Date.h"
#include "core/Paths.h"
#include "core/Time.h"
#include "peripherals/video/FileVideoManager.h"
#include "platform/ExternalProgram.h"

namespace {

const char* const kRegistratori[] = {"record_low", "record_medium", "record_high"};
const char* const kFileLavoro = "video.mkv";
// The final name of the recording in progress, for a working file that a
// power cut leaves behind. Not a video's name: the index skips it.
const char* const kFileNome = "video.nome";
constexpr int kCopieStessoNome = 99;

QString lavoro() { return QString::fromStdString(PATH_SD_VIDEO_DIR.str()) + kFileLavoro; }
QString fileNome() { return QString::fromStdString(PATH_SD_VIDEO_DIR.str()) + kFileNome; }

std::string cartellaBordo() { return PATH_SD_VIDEO_DIR.boardText(); }

// A name of the scheme, one component: what a recording of ours is called.
bool nomeValido(const std::string& nome) {
  Date data;
  Time ora;
  std::string circuito;
  if (!FileVideoManager::analizzaNome(nome, data, ora, circuito)) return false;
  if (nome.size() < 4 || nome.compare(nome.size() - 4, 4, ".mkv") != 0) return false;
  return std::none_of(nome.begin(), nome.end(),
                      [](char c) { return c == '/' || static_cast<unsigned char>(c) < 0x20; });
}

// The board path itself when nothing has that name yet; else the circuit
// gets "-2", "-3"...: two recordings of one second keep both.
QString nomeLibero(const QString& destinazione) {
  const auto libero = [](const std::string& bordo) {
    return !QFileInfo::exists(QString::fromStdString(RootFolder::resolve(bordo)));
  };
  const std::string bordo = destinazione.toStdString();
  if (libero(bordo)) return destinazione;
  const std::string nome = bordo.substr(bordo.rfind('/') + 1);
  Date data;
  Time ora;
  std::string circuito;
  if (!FileVideoManager::analizzaNome(nome, data, ora, circuito)) return destinazione;
  for (int k = 2; k <= kCopieStessoNome; ++k) {
    const std::string altro =
        cartellaBordo() + FileVideoManager::nomeVideo(circuito + "-" + std::to_string(k), data, ora);
    if (libero(altro)) return QString::fromStdString(altro);
  }
  return destinazione;
}

}  // namespace

VideoRecorder::VideoRecorder(Azioni azioni, QObject* parent) : QObject(parent), azioni_(std::move(azioni)) {
  if (!azioni_.orologioMs) azioni_.orologioMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
  attesaStop_.setSingleShot(true);
  attesaStop_.setInterval(kAttesaMs);
  connect(&attesaStop_, &QTimer::timeout, this, [this] {
    qDebug("Cockpit: il processo video non e' terminato dopo lo stop");
    uccidi();
  });
}

VideoRecorder::~VideoRecorder() = default;

std::uint32_t VideoRecorder::byteSaturati(float kilobyte) {
  const double byte = static_cast<double>(kilobyte) * 1024.0;
  if (!(byte > 0)) return 0;
  if (byte >= 4294967295.0) return UINT32_MAX;
  return static_cast<std::uint32_t>(byte);
}

bool VideoRecorder::vivo() const { return processo_ != nullptr && !processo_->isNotRunning(); }

QString VideoRecorder::programma() const { return vivo() ? processo_->program() : QString(); }

bool VideoRecorder::isInEsecuzione() const { return vivo() && !processo_->isStarting(); }

std::string VideoRecorder::programmaScelto() {
  if (!acquisitionSettings.getRecordingVideoActive())
    return acquisitionSettings.getFlipVideoActive() ? PATH_PLAY_FLIP.boardText() : PATH_PLAY.boardText();
  // A quality from a hand-edited file is kept to the three recorders.
  const int qualita = std::clamp(acquisitionSettings.getQualitaVideo(), 1, 3);
  return std::string(PATH_USR_BIN.boardText()) + kRegistratori[qualita - 1];
}

bool VideoRecorder::comeRichiesto() const {
  return vivo() && !chiuso_ &&
         processo_->program() == QString::fromStdString(RootFolder::resolve(programmaScelto()));
}

void VideoRecorder::avviaProcessoVideo() {
  qDebug("START: Genero processo Video %d", azioni_.msDelGiorno());
  const bool daSostituire = !comeRichiesto();
  chiuso_ = false;
  // The start already booked, and the one that follows a stop under way,
  // read the settings as they start; a recorder ending its file is not killed.
  if (riavvioPrenotato_ || fermoInCorso_) return;
  if (!vivo()) {
    avvia();
    return;
  }
  // One only starting is left to start, when it is still the one asked for.
  if (processo_->isStarting() && !daSostituire) return;
  diciEnd();
  uccisione_ = true;
  processo_->kill();
  qDebug("Killo vecchi processi video");
  riavvioPrenotato_ = true;
}

void VideoRecorder::avvia() {
  if (processo_ != nullptr) processo_->deleteLater();
  const bool registratore = acquisitionSettings.getRecordingVideoActive();
  // Never during a stop (the next process waits for its end): what the
  // working file holds now is no recording of this recorder's.
  if (registratore) nominaAvanzo();
  processo_ = new ExternalProgram(this);
  ExternalProgram* questo = processo_;
  connect(processo_, &ExternalProgram::finished, this, [this, questo] { finito(questo); });
  processo_->start(programmaScelto());
  if (registratore) processo_->write(QByteArray("setfn ") + cartellaBordo().c_str() + kFileLavoro + "\n");
  for (const QByteArray& riga : righePrenotate_) processo_->write(riga);
  righePrenotate_.clear();
}

void VideoRecorder::scrivi(const QByteArray& riga) {
  // For the process to come when this one is on its way out.
  if (riavvioPrenotato_ || fermoInCorso_ || !vivo())
    righePrenotate_.push_back(riga);
  else
    processo_->write(riga);
}

void VideoRecorder::comandoVideo(bool avvia) {
  if (avvia) {
    // "start" goes to the process the settings choose now, never to one
    // told to end or to the other kind.
    if (!comeRichiesto()) avviaProcessoVideo();
    scrivi("start\n");
    qDebug("start processo video");
    return;
  }
  if (!vivo()) return;
  processo_->write("stop\n");
  qDebug("stop processo video");
  attesaStop_.start();
}

void VideoRecorder::chiudiProcessoVideo() {
  chiuso_ = true;
  diciEnd();
}

void VideoRecorder::diciEnd() {
  qDebug("Cockpit:Chiudo processo video");
  riavvioPrenotato_ = false;
  righePrenotate_.clear();
  if (vivo()) processo_->write("end\n");
}

void VideoRecorder::killProcessoVideo() {
  // What was booked for the process goes with it.
  righePrenotate_.clear();
  // A recorder ending its file after "stop" ends it: its wait is bounded.
  if (!vivo() || fermoInCorso_) return;
  uccidi();
}

void VideoRecorder::uccidi() {
  if (!vivo()) return;
  qDebug("killo processo video");
  uccisione_ = true;
  processo_->kill();
}

void VideoRecorder::finito(ExternalProgram* processo) {
  if (processo != processo_) {
    processo->deleteLater();
    return;
  }
  attesaStop_.stop();
  if (uccisione_) qDebug("Processo video chiuso");
  uccisione_ = false;
  processo_->deleteLater();
  processo_ = nullptr;
  if (fermoInCorso_) {
    completaFermo();
  } else if (riavvioPrenotato_) {
    riavvioPrenotato_ = false;
    avvia();
  }
}

void VideoRecorder::rinominaVideo() {
  if (byteSaturati(azioni_.memoriaLiberaKb()) == 0) return;
  if (!acquisitionSettings.getRecordingVideoActive()) return;
  azioni_.indicatore(true);
  azioni_.videoAttivo(true);
  videoInRegistrazione_ = true;
  const std::int64_t adesso = azioni_.orologioMs();
  const std::string nome = FileVideoManager::nomeVideo(nomeSicuro(azioni_.nomeCircuito().toStdString()),
                                                       Date::fromClock(adesso), Time::fromClock(adesso));
  destinazione_ = QString::fromStdString(cartellaBordo() + nome);
  qDebug("Comando rinomina :%s", qUtf8Printable(destinazione_));
  comandoVideo(true);
  // During a stop the working file still holds the last recording: this
  // one's name goes beside it once that has its own.
  if (!fermoInCorso_) scriviNomeInAttesa();
}

void VideoRecorder::scriviNomeInAttesa() {
  const QString nome = destinazione_.mid(destinazione_.lastIndexOf('/') + 1);
  QFile nomeInAttesa(fileNome());
  if (!nomeInAttesa.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      nomeInAttesa.write((nome + "\n").toUtf8()) < 0)
    qDebug("Cockpit: nome del video non salvato accanto alla registrazione");
}

void VideoRecorder::fermaVideo() {
  qDebug("StopVideoRecording");
  azioni_.indicatore(false);
  azioni_.videoAttivo(false);
  if (!videoInRegistrazione_) return;
  videoInRegistrazione_ = false;
  if (fermoInCorso_) {
    // Started during the last stop, it never had its recorder: nothing was
    // recorded, nothing is to be named; that stop goes on.
    righePrenotate_.clear();
    return;
  }
  destinazioneFermo_ = destinazione_;
  fermoInCorso_ = true;
  if (vivo())
    comandoVideo(false);
  else
    completaFermo();
}

void VideoRecorder::completaFermo() {
  rinomina(destinazioneFermo_);
  fermoInCorso_ = false;
  riavvioPrenotato_ = false;
  // A new recorder waits, with its working file, for the next recording,
  // or records the one started during the stop; none once the process
  // was told to end meanwhile (the video menu, stand-by, shutdown).
  if (!chiuso_) avviaProcessoVideo();
  if (videoInRegistrazione_ && vivo()) scriviNomeInAttesa();
  qDebug("Finito stop recording video");
  std::vector<std::function<void()>> poi;
  poi.swap(dopoFermo_);
  for (const auto& f : poi) f();
}

void VideoRecorder::controllaProcesso() {
  if (!videoInRegistrazione_ || vivo() || riavvioPrenotato_) return;
  videoInRegistrazione_ = false;
  azioni_.indicatore(false);
  azioni_.videoAttivo(false);
  qDebug("Cockpit: il registratore video e' terminato durante la registrazione");
  // What it wrote keeps the recording's name: the next one would overwrite it.
  rinomina(destinazione_);
}

void VideoRecorder::dopoFermo(std::function<void()> poi, int limiteMs) {
  if (!fermoInCorso_) {
    poi();
    return;
  }
  auto fatto = std::make_shared<bool>(false);
  auto una = [fatto, poi = std::move(poi)] {
    if (*fatto) return;
    *fatto = true;
    poi();
  };
  dopoFermo_.push_back(una);
  QTimer::singleShot(limiteMs, this, [fatto, una, limiteMs] {
    if (*fatto) return;
    qDebug("Cockpit: fermo del video non concluso dopo %d ms", limiteMs);
    una();
  });
}

bool VideoRecorder::rinomina(const QString& destinazione) {
  QFile::remove(fileNome());
  if (destinazione.isEmpty() || !QFileInfo::exists(lavoro())) {
    qDebug("Cockpit: nessun file video da rinominare");
    return false;
  }
  const QString scelta = nomeLibero(destinazione);
  if (!QFile::rename(lavoro(), QString::fromStdString(RootFolder::resolve(scelta.toStdString())))) {
    qDebug("ERROR: rinomina del video in %s non riuscita", qUtf8Printable(scelta));
    return false;
  }
  qDebug("Cockpit: video rinominato in %s", qUtf8Printable(scelta));
  return true;
}

void VideoRecorder::nominaAvanzo() {
  if (!QFileInfo::exists(lavoro())) return;
  std::string nome;
  QFile nomeInAttesa(fileNome());
  if (nomeInAttesa.open(QIODevice::ReadOnly)) nome = nomeInAttesa.readLine(256).trimmed().toStdString();
  if (!nomeValido(nome)) {
    const std::int64_t ms = QFileInfo(lavoro()).lastModified().toMSecsSinceEpoch();
    nome = FileVideoManager::nomeVideo("UNKNOWN", Date::fromClock(ms), Time::fromClock(ms));
  }
  qDebug("Cockpit: video di una registrazione precedente rimasto senza nome");
  rinomina(QString::fromStdString(cartellaBordo() + nome));
}
