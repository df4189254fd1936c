/*
 * Serves one PC client at a time over TCP: it cuts the received bytes into lines, runs each as a
 * command or settings import and writes the replies. A second client may wait for a limited time
 * while the first is still connected. Socket events schedule a round; processa takes the lines,
 * pausing while a download runs or too many reply bytes are unsent, and bytesWritten starts it
 * again. Wi-Fi rounds, download steps and the cable thread's lines all go through esegui, which
 * runs one task at a time in the order they came.
 */
#include "net/ServerWifi.h"

#include <poll.h>
#include <QDebug>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

#include "acquisition/DataFileManager.h"
#include "core/Paths.h"
#include "net/CableThread.h"
#include "net/PcLinkAccess.h"
#include "net/ProtocolFields.h"
#include "net/SettingsLines.h"
#include "platform/RootFolder.h"

namespace {

constexpr int kRiprovaAscoltoMs = 5000;
// What is read of the socket at a time, and what the socket may hold of
// what the client sent: beyond it the client's own TCP window holds it back.
constexpr int kPezzoLettura = 64 * 1024;
constexpr qint64 kBufferLettura = 256 * 1024;
using ProtocolFields::kLogMax;
using ProtocolFields::perLog;

// The words of the client's commands: each its own kind of log line.
const char* const kParole[] = {
    "ListaFile",    "Traguardi",    "CircuitiInizio", "Circuito:",       "CircuitiFine",
    "CancellaFile", "DownloadFile", "RiceviSettaggi", "SettaggiInviati", "!exit"};

const char* parolaDi(const QByteArray& riga) {
  for (const char* parola : kParole)
    if (riga.startsWith(parola)) return parola;
  return "";
}

// Whether the peer has closed (or reset) its end, whether or not the
// socket has seen it yet: a peer's close reaches the system before its
// socket's notice reaches the event loop.
bool chiuso(const QTcpSocket& socket) {
  if (socket.state() != QAbstractSocket::ConnectedState) return true;
  // A timeout of 0 makes poll report the present state without blocking. POLLRDHUP has to be asked
  // for; POLLHUP and POLLERR are reported anyway.
  pollfd p{static_cast<int>(socket.socketDescriptor()), POLLRDHUP, 0};
  return p.fd < 0 || (::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0);
}

// Tells the cable thread that the line it handed on has been run, however
// its handler ended.
class RigaDelCavo {
 public:
  explicit RigaDelCavo(QPointer<CableThread> cavo) : cavo_(std::move(cavo)) {}
  ~RigaDelCavo() {
    if (cavo_) cavo_->rigaEseguita();
  }
  // A copy would report the same line as run twice.
  RigaDelCavo(const RigaDelCavo&) = delete;
  RigaDelCavo& operator=(const RigaDelCavo&) = delete;

 private:
  QPointer<CableThread> cavo_;
};

}  // namespace

ServerWifi::ServerWifi(PcLinkAccess& cockpit, QObject* parent)
    : QObject(parent),
      cockpit_(cockpit),
      server_(new QTcpServer(this)),
      cavo_(cockpit, riapplica_, [this] { emit aggiornaSfondo(); }) {
  orologio_.start();
  adessoMs_ = [this] { return orologio_.elapsed(); };
  qDebug("WIFI: Creo Server Wifi");
  connect(server_, &QTcpServer::newConnection, this, &ServerWifi::on_newConnection);
  attesa_.setSingleShot(true);
  attesa_.setInterval(kAttesaMs);
  connect(&attesa_, &QTimer::timeout, this, &ServerWifi::fineAttesa);
  riprovaAscolto_.setSingleShot(true);
  riprovaAscolto_.setInterval(kRiprovaAscoltoMs);
  connect(&riprovaAscolto_, &QTimer::timeout, this, &ServerWifi::avviaAscolto);
  avviaAscolto();
  circuiti_.inizio();
}

ServerWifi::~ServerWifi() {
  // Sockets may still signal while they are torn down; cut off here, they cannot call slots of an
  // object half destroyed.
  if (client_) client_->disconnect(this);
  if (inAttesa_) inAttesa_->disconnect(this);
}

quint16 ServerWifi::portaConfigurata() {
  const char* testo = std::getenv("KELVRA_EXCHANGE_PORT");
  if (testo == nullptr || *testo == '\0') return kPorta;
  bool ok = false;
  // Text that is no number or exceeds 65535 falls back to kPorta. 0 is accepted and lets the
  // system choose a free port, which porta() then reports.
  const uint porta = QByteArray(testo).toUInt(&ok);
  return ok && porta <= 65535 ? static_cast<quint16>(porta) : kPorta;
}

void ServerWifi::avviaAscolto() {
  // The end of a served client calls this too, so a server already listening is left alone.
  if (server_->isListening()) return;
  // Traffic of a simulation never leaves this machine.
  const QHostAddress indirizzo = RootFolder::isSimulation() ? QHostAddress::LocalHost : QHostAddress::Any;
  if (server_->listen(indirizzo, portaConfigurata())) {
    qDebug("WIFI: in ascolto sulla porta %u", static_cast<unsigned>(server_->serverPort()));
    ascoltoFallito_ = false;
    return;
  }
  if (!ascoltoFallito_)
    qDebug("WIFI: ascolto sulla porta %u non riuscito: %s, riprovo",
           static_cast<unsigned>(portaConfigurata()), qPrintable(server_->errorString()));
  ascoltoFallito_ = true;
  riprovaAscolto_.start();
}

quint16 ServerWifi::porta() const { return server_->isListening() ? server_->serverPort() : 0; }

void ServerWifi::setDataFileManager(DataFileManager* dati) {
  dati_ = dati;
  cavo_.setDataFileManager(dati);
}

// Connections.

void ServerWifi::on_newConnection() {
  while (QTcpSocket* socket = server_->nextPendingConnection()) accetta(socket);
}

bool ServerWifi::silenzioso() const { return adessoMs_() - ultimoTraffico_ > kSilenzioMs; }

void ServerWifi::accetta(QTcpSocket* socket) {
  log_.evento("Richiesta ricevuta connessione");
  // What a waiting client sends is held as a served one's is.
  socket->setReadBufferSize(kBufferLettura);
  // A client silent for longer than kSilenzioMs gives way at once, so the newcomer need not wait
  // for its connection to break.
  if (client_ && silenzioso()) {
    log_.evento("WiFi: il client servito tace da ",
                std::to_string((adessoMs_() - ultimoTraffico_) / 1000) + " s: lo sostituisce il nuovo");
    lascia();
  }
  if (!client_) {
    servi(socket);
    return;
  }
  // One that waits and has closed since is gone: the new one takes its place.
  if (inAttesa_ && chiuso(*inAttesa_)) {
    attesa_.stop();
    QTcpSocket* andato = inAttesa_;
    inAttesa_ = nullptr;
    andato->disconnect(this);
    andato->deleteLater();
  }
  if (inAttesa_) {
    log_.evento("WiFi: connessione rifiutata, un client e' gia' servito");
    socket->abort();
    socket->deleteLater();
    return;
  }
  // The one served may have closed already, its end not seen yet.
  inAttesa_ = socket;
  connect(socket, &QTcpSocket::disconnected, this, &ServerWifi::on_disconnected);
  // Unless this client closes first, the wait ends with the served one's disconnection, when
  // on_disconnected serves it, or with the timer, when fineAttesa decides.
  attesa_.start();
}

void ServerWifi::fineAttesa() {
  QTcpSocket* socket = inAttesa_;
  inAttesa_ = nullptr;
  if (socket == nullptr) return;
  // The one served has closed, its end not seen yet: it is gone.
  if (client_ && chiuso(*client_)) lascia();
  if (!client_) {
    servi(socket);
    return;
  }
  log_.evento("WiFi: connessione rifiutata, un client e' gia' servito");
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
}

void ServerWifi::servi(QTcpSocket* socket) {
  client_ = socket;
  // Nothing of the previous client may remain, or its unfinished line would be joined to this
  // one's first bytes.
  linee_.clear();
  download_.reset();
  ultimoTraffico_ = adessoMs_();
  if (socket->state() == QAbstractSocket::ConnectedState)
    log_.evento("Connessione,indirizzo richiedente: ", socket->peerAddress().toString().toStdString());
  // A client that waited has this connection already; UniqueConnection keeps on_disconnected from
  // running twice for it.
  connect(socket, &QTcpSocket::disconnected, this, &ServerWifi::on_disconnected, Qt::UniqueConnection);
  connect(socket, &QTcpSocket::readyRead, this, &ServerWifi::on_readyRead);
  connect(socket, &QTcpSocket::bytesWritten, this, &ServerWifi::on_bytesWritten);
  // Bytes that arrived during the wait raised readyRead before it was connected, so no signal
  // would announce them now.
  if (socket->bytesAvailable() > 0) pianificaProcessa();
}

void ServerWifi::lascia() {
  QTcpSocket* socket = client_;
  client_ = nullptr;
  download_.reset();
  linee_.clear();
  if (socket == nullptr) return;
  // Disconnected before abort, whose disconnected signal would otherwise run on_disconnected and
  // serve the waiting client while the caller is choosing the next one.
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
  log_.evento("WiFi: Disconnesso");
}

void ServerWifi::on_disconnected() {
  auto* socket = qobject_cast<QTcpSocket*>(sender());
  if (socket != nullptr && socket == inAttesa_) {
    // Gone before its turn.
    attesa_.stop();
    inAttesa_ = nullptr;
    socket->disconnect(this);
    socket->deleteLater();
    return;
  }
  if (socket != nullptr && socket != client_) {
    socket->deleteLater();
    return;
  }
  if (log_.evento("WiFi: Disconnesso")) {
    std::puts("Connection disconnected.");
    std::fflush(stdout);
  }
  if (client_) {
    client_->disconnect(this);
    client_->deleteLater();
  }
  client_ = nullptr;
  download_.reset();
  linee_.clear();
  if (QTcpSocket* prossimo = inAttesa_) {
    attesa_.stop();
    inAttesa_ = nullptr;
    servi(prossimo);
  }
  avviaAscolto();
}

void ServerWifi::on_readyRead() {
  if (sender() != client_) return;
  ultimoTraffico_ = adessoMs_();
  pianificaProcessa();
}

void ServerWifi::pianificaProcessa() {
  if (processaInAttesa_) return;
  processaInAttesa_ = true;
  // One round a turn of the event loop, whatever asks for it (lines that
  // come, replies that leave, the round before).
  QMetaObject::invokeMethod(
      this,
      [this] {
        esegui([this] {
          // Cleared before the round, so that processa can queue the next one when it stops at its
          // limits.
          processaInAttesa_ = false;
          processa();
        });
      },
      Qt::QueuedConnection);
}

void ServerWifi::on_bytesWritten() {
  if (sender() != client_) return;
  ultimoTraffico_ = adessoMs_();
  // While a step is already waiting in esegui's queue, further signals add no second one.
  if (download_ && !avanzaInAttesa_) {
    avanzaInAttesa_ = true;
    esegui([this] {
      avanzaInAttesa_ = false;
      avanzaDownload();
    });
  }
  // processa stops when too many bytes are unsent or a download runs; bytes that leave are what
  // lets it go on.
  pianificaProcessa();
}

void ServerWifi::avanzaDownload() {
  // avanza answers true at the end of the stream; until then download_ stays for the next
  // bytesWritten.
  if (!download_ || !client_ || !download_->avanza(*client_)) return;
  download_.reset();
  log_.evento("DEBUG: WiFi: fine del file");
}

// Handling.

void ServerWifi::esegui(const std::function<void()>& lavoro) {
  // A call made while a task runs, for instance from an event loop nested in it, only queues its
  // work; the outermost loop runs it afterwards.
  if (occupato_) {
    rinviati_.push_back(lavoro);
    return;
  }
  occupato_ = true;
  rinviati_.push_back(lavoro);
  while (!rinviati_.empty()) {
    // Taken out before it runs, because the task may itself append to rinviati_.
    const std::function<void()> prossimo = std::move(rinviati_.front());
    rinviati_.pop_front();
    try {
      prossimo();
    } catch (const std::exception& e) {
      // An exception ends its own task only. If it left the loop, occupato_ would stay true and
      // later work would be queued without ever running.
      log_.evento("ERROR: WiFi: ", e.what());
    } catch (...) {
      log_.evento("ERROR: WiFi: eccezione sconosciuta");
    }
  }
  occupato_ = false;
}

void ServerWifi::processa() {
  const qint64 inizio = adessoMs_();
  int gestite = 0;
  // A handler can drop the client or start a download, so all three conditions are tested again
  // before each line.
  while (client_ && !download_ && client_->bytesToWrite() < SessionStream::kInCoda) {
    QByteArray riga;
    if (!linee_.next(riga)) {
      if (linee_.takeDropped() > 0)
        log_.evento("WiFi: riga oltre " + std::to_string(kRigaMax) + " byte scartata");
      if (client_->bytesAvailable() == 0) return;
      // The socket is read only when no complete line is left, so linee_ holds little more than
      // one piece and a partial line; the rest stays in the socket's limited buffer.
      linee_.append(client_->read(kPezzoLettura));
      continue;
    }
    if (!eseguiRiga(riga)) return;
    if (++gestite == kRighePerGiro || adessoMs_() - inizio >= kGiroMs) {
      // The rest after the event loop: a flood of lines, or of costly ones,
      // never holds the GUI thread.
      pianificaProcessa();
      return;
    }
  }
}

bool ServerWifi::eseguiRiga(const QByteArray& riga) {
  const CableThread* cavo = cockpit_.getCableThread();
  // The notice goes ahead of the line's own reply, and the line is still run.
  if (cavo != nullptr && cavo->isCollegato()) scrivi("ConnessoUsb\n");
  // Settings lines carry credentials.
  if (!SettingsLines::isRigaSettaggi(riga)) {
    const char* parola = parolaDi(riga);
    log_.evento(std::string("WiFi: from server: ") + parola,
                perLog(riga).mid(static_cast<int>(std::strlen(parola))).toStdString());
  }

  if (riga.startsWith("ListaFile\n")) inviaListaFile();
  if (riga.startsWith("Traguardi\n")) inviaTraguardi();
  if (riga.startsWith("CircuitiInizio\n")) circuiti_.inizio();
  if (riga.startsWith("Circuito:")) circuiti_.aggiungi(riga.mid(9).toStdString());
  if (riga.startsWith("CircuitiFine\n")) {
    std::string motivo;
    // Without a result importaCircuiti is not called, and motivo gives the reason in the log, cut
    // to kLogMax.
    if (const std::optional<std::vector<Track>> circuiti = circuiti_.fine(motivo))
      cockpit_.importaCircuiti(*circuiti);
    else
      log_.evento("WiFi: circuiti ricevuti rifiutati, libreria invariata: ", motivo.substr(0, kLogMax));
  }
  if (riga.startsWith("CancellaFile")) cancellaFile(ProtocolFields::numeroSessione(riga));
  if (riga.startsWith("DownloadFile")) {
    const std::optional<int> n = ProtocolFields::numeroSessione(riga);
    if (log_.evento("DEBUG: wifi richiesta download file") && n)
      qDebug("DEBUG: wifi richiesta download file indice %d", *n);
    inviaFile(n);
  }
  importa(riga);
  if (riga.startsWith("RiceviSettaggi")) inviaSettaggi();
  if (riga.startsWith("SettaggiInviati")) settaggiInviati();
  if (riga == "!exit\n") {
    // disconnectFromHost first sends what is still to be written, so replies to earlier lines are
    // not lost as they would be with abort.
    if (client_) client_->disconnectFromHost();
    return false;
  }
  return true;
}

void ServerWifi::scrivi(const QByteArray& byte) {
  if (client_) client_->write(byte);
}

void ServerWifi::inviaListaFile() {
  if (dati_ != nullptr)
    for (const QByteArray& riga : sessioni_.invia(*dati_)) scrivi(riga);
  else
    sessioni_.dimentica();
  // The end mark goes out with no data manager too, so the client is not left waiting for it.
  scrivi("FineLista\n");
}

void ServerWifi::inviaTraguardi() {
  log_.evento("Richiesta elenco Traguardi");
  for (const std::string& riga : cockpit_.getRigheCircuiti()) scrivi(QByteArray::fromStdString(riga));
  scrivi("FineTraguardi\n");
}

void ServerWifi::cancellaFile(std::optional<int> n) {
  const std::optional<EventEntry> sessione = sessioni_.sessione(n);
  if (dati_ != nullptr && sessione)
    dati_->cancella(*sessione);
  else
    log_.evento("DEBUG: wifi numero di sessione non valido: nulla cancellato");
  scrivi("FileCancellato\n");
}

void ServerWifi::inviaFile(std::optional<int> n) {
  if (!client_) return;
  const std::optional<EventEntry> sessione = sessioni_.sessione(n);
  if (dati_ == nullptr || !sessione) {
    log_.evento("DEBUG: wifi numero di sessione non valido: nulla inviato");
    scrivi("FineDownloadFile\n");
    return;
  }
  std::vector<std::string> parti;
  for (const FileEntry& parte : dati_->partiSessione(*sessione))
    parti.push_back(PATH_DATI_DIR + DataFileManager::nomeFile(parte));
  // While download_ is set processa runs no line, so no later reply can land among the file's
  // bytes.
  download_ = std::make_unique<SessionStream>(std::move(parti));
  // The first step is made here, since bytesWritten cannot drive the stream before something has
  // been written.
  avanzaDownload();
}

void ServerWifi::inviaSettaggi() {
  for (const QByteArray& riga :
       SettingsLines::righe(dati_, cockpit_.getVersioneSoftware(), cockpit_.getVersioneFirmware(), true))
    scrivi(riga);
  scrivi("FineSettaggi\n");
}

void ServerWifi::settaggiInviati() {
  const bool registrata = log_.evento("WiFi: ricevuta richiesta settaggi ricevuti");
  scrivi("SettaggiRicevuti\n");
  if (registrata) qDebug("WiFi: Inviata conferma");
  // riapplica_ is shared with cavo_, so requests from Wi-Fi and cable to apply the settings again
  // meet in one place. The address list is rebuilt before the settings are sent.
  riapplica_.chiedi([this] {
    emit aggiornaSfondo();
    cockpit_.creaElencoIndirizzi();
    cockpit_.inviaSettaggi();
  });
}

// Settings lines and cable commands.

void ServerWifi::gestisciImportazioni(QString frase) {
  // The cable's lines carry their bytes one to a character.
  const QByteArray riga = frase.toLatin1();
  // sender() is read here because esegui may run the lambda later, when it would no longer name
  // this caller. Called directly, it gives null and no thread is notified.
  QPointer<CableThread> cavo = qobject_cast<CableThread*>(sender());
  esegui([this, riga, cavo] {
    // Destroyed after importa returns or throws, so rigaEseguita comes last.
    const RigaDelCavo fatta(cavo);
    importa(riga);
  });
}

void ServerWifi::importa(const QByteArray& riga) {
  if (riga.startsWith(SettingsLines::kOpzioni)) SettingsLines::importaOpzioni(riga);
  if (riga.startsWith(SettingsLines::kVisualPista)) SettingsLines::importaVisualPista(riga);
  if (riga.startsWith(SettingsLines::kVisualStrada)) SettingsLines::importaVisualStrada(riga);
  // The announcements follow only when the import reports success; after a refused line the
  // controller is not asked to reload anything.
  if (riga.startsWith(SettingsLines::kAcquisizione) && SettingsLines::importaAcquisizione(riga)) {
    cockpit_.inviaCredenziali();
    cockpit_.inviaPrefisso();
    cockpit_.ricaricaCredenzialiMail();
    emit aggiornaSensoriTpms();
    log_.evento("WiFi: Acquisizione importate via WiFi");
  }
  if (riga.startsWith(SettingsLines::kAllarmi)) SettingsLines::importaAllarmi(riga);
  if (riga.startsWith(SettingsLines::kConversione) && SettingsLines::importaConversione(riga)) {
    cockpit_.aggiornaTipoMotoI2C();
    log_.evento("WiFi: Conversion importati via WiFi");
  }
  if (riga.startsWith(SettingsLines::kCan)) SettingsLines::importaCan(riga);
  if (riga.startsWith(SettingsLines::kMarce)) SettingsLines::importaMarce(riga);
  if (riga.startsWith(SettingsLines::kSbk)) SettingsLines::importaSbk(riga);
}

void ServerWifi::inviaPercentuale(int percentuale) {
  if (CableThread* cavo = cockpit_.getCableThread())
    cavo->scriviFrase(QString::asprintf("$Perc,%d,\n", percentuale));
}

void ServerWifi::gestisciComandiUsb(QString frase) {
  const QByteArray riga = frase.toLatin1();
  QPointer<CableThread> cavo = qobject_cast<CableThread*>(sender());
  // The queue is the one Wi-Fi lines use, so a cable command cannot run in the middle of one.
  esegui([this, riga, cavo] {
    const RigaDelCavo fatta(cavo);
    cavo_.esegui(riga);
  });
}
