/*
 * Announces a prefix by UDP once a second on the wlan interfaces, and signals when an IPv4 address
 * appears or is lost. run repeats passo and attendi on its own thread, while other threads change
 * the prefix and the transmission switch under lock_. The Ambiente supplies the clock and the
 * interface list, and may take over sending and waiting.
 */
#include "net/wifiBroadcastThread.h"

#include <QDebug>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QReadLocker>
#include <QUdpSocket>
#include <QWriteLocker>
#include <chrono>
#include <cstdlib>

#include "core/Paths.h"
#include "platform/RootFolder.h"
#include "platform/ShellCommand.h"

namespace {
// A simulation's datagrams never leave this machine.
constexpr int kTtlSimulazione = 0;
}  // namespace

wifiBroadcastThread::wifiBroadcastThread() : wifiBroadcastThread(Ambiente()) {}

wifiBroadcastThread::wifiBroadcastThread(Ambiente ambiente)
    : QThread(nullptr), ambiente_(std::move(ambiente)) {}

wifiBroadcastThread::~wifiBroadcastThread() {
  {
    // Setting fine_ under the mutex keeps attendi from missing the wake-up between its test and
    // its wait. The thread must have ended before the members it uses are destroyed.
    std::lock_guard<std::mutex> lock(attesa_);
    fine_ = true;
  }
  sveglia_.notify_all();
  wait();
}

QByteArray wifiBroadcastThread::datagramma(const QString& prefisso) {
  QByteArray byte = prefisso.toUtf8();
  // The datagram ends before the first NUL: "ab", NUL, "c" sends two bytes.
  const int nul = byte.indexOf('\0');
  if (nul >= 0) byte.truncate(nul);
  return byte;
}

quint16 wifiBroadcastThread::portaSimulazione() {
  const char* testo = std::getenv("KELVRA_ANNOUNCE_PORT");
  if (testo == nullptr || *testo == '\0') return kPorta;
  bool ok = false;
  const uint porta = QByteArray(testo).toUInt(&ok);
  // Text, 0 or 70000 fall back to kPorta.
  return ok && porta > 0 && porta <= 65535 ? static_cast<quint16>(porta) : kPorta;
}

void wifiBroadcastThread::aggiornaPrefisso(QString prefix) {
  QWriteLocker lock(&lock_);
  prefisso_ = prefix;
}

void wifiBroadcastThread::attivaTrasmissione(bool attiva) {
  QWriteLocker lock(&lock_);
  trasmissione_ = attiva;
}

void wifiBroadcastThread::restartBt() {
  ++riavviiBt_;
  qDebug(
      "DEBUG: ---------------------------------------------------------- Riavvio modulo BT "
      "-------------------------------------------------- n=%d",
      riavviiBt_);
  ShellCommand::run(PATH_RESTART_BT.boardText());
}

void wifiBroadcastThread::disableWifi() { ShellCommand::run("connmanctl disable wifi"); }

void wifiBroadcastThread::inizia() {
  {
    QWriteLocker lock(&lock_);
    trasmissione_ = true;
  }
  // With no address known before, the first step that finds one emits connected(true).
  trovato_ = trovatoPrima_ = false;
  indirizzo_ = QStringLiteral("0.0.0.0");
  tentativi_ = 0;
  trasmissionePrecedente_ = true;
}

void wifiBroadcastThread::passo() {
  trovatoPrima_ = trovato_;
  trovato_ = false;
  QByteArray dati;
  bool trasmetti = false;
  {
    // Copies both values and lets go of the lock, so that neither the sending nor the slots run
    // while it is held.
    QReadLocker lock(&lock_);
    dati = datagramma(prefisso_);
    trasmetti = trasmissione_;
  }
  if (!trasmetti) {
    // Switching off is signalled once, at the first step that sees it. Clearing the found flags
    // makes an address count as new when transmission resumes.
    if (trasmissionePrecedente_) {
      emit connected(false, indirizzo_);
      trovato_ = trovatoPrima_ = false;
    }
    trasmissionePrecedente_ = false;
    return;
  }
  trasmissionePrecedente_ = true;

  const std::vector<NetworkInterfaces::Interface> interfacce = ambiente_.interfacce();
  bool inviato = false;
  for (const NetworkInterfaces::Interface& i : interfacce) {
    // Matches only at the start of the name: "wlan0" passes, "eth0" does not.
    if (i.name.rfind("wlan", 0) != 0) continue;
    const bool riuscito = ambiente_.invia ? ambiente_.invia(dati, i.name) : inviaDallaPresa(dati, i.name);
    inviato = inviato || riuscito;
  }
  // Looks at all interfaces, not only wlan; with several addresses the last one stays in
  // indirizzo_.
  for (const NetworkInterfaces::Interface& i : interfacce) {
    for (const std::string& testo : i.ipv4) {
      const QHostAddress indirizzo(QString::fromStdString(testo));
      if (indirizzo.protocol() != QAbstractSocket::IPv4Protocol || indirizzo.isLoopback()) continue;
      trovato_ = true;
      if (!trovatoPrima_) qDebug("DEBUG: Indirizzo rete:%s tentativi=%d", testo.c_str(), tentativi_);
      indirizzo_ = QString::fromStdString(testo);
    }
  }
  if (trovato_) {
    // An address is there, yet no datagram went out on a wlan interface.
    if (!inviato) emit erroreInvio();
    if (!trovatoPrima_) emit connected(true, indirizzo_);
    tentativi_ = 0;
    return;
  }
  // Counts before comparing, so the error comes one step after kPassiSenzaIndirizzo steps without
  // an address, and the count then starts again.
  if (++tentativi_ > kPassiSenzaIndirizzo) {
    emit erroreInvio();
    tentativi_ = 0;
  }
  // indirizzo_ still holds the address that was lost.
  if (trovatoPrima_) emit connected(false, indirizzo_);
}

bool wifiBroadcastThread::inviaDallaPresa(const QByteArray& datagramma, const std::string& interfaccia) {
  // The socket exists only while run is active.
  if (presa_ == nullptr) return false;
  if (RootFolder::isSimulation()) {
    presa_->setSocketOption(QAbstractSocket::MulticastTtlOption, kTtlSimulazione);
    return presa_->writeDatagram(datagramma, QHostAddress(QHostAddress::LocalHost), portaSimulazione()) >= 0;
  }
  presa_->setSocketOption(QAbstractSocket::MulticastTtlOption, kTtl);
  // Qt sets a multicast interface only on a bound socket, so the choice is skipped until then.
  if (presa_->state() == QAbstractSocket::BoundState)
    presa_->setMulticastInterface(QNetworkInterface::interfaceFromName(QString::fromStdString(interfaccia)));
  return presa_->writeDatagram(datagramma, QHostAddress(QString::fromLatin1(kGruppo)), kPorta) >= 0;
}

void wifiBroadcastThread::attendi(std::int64_t fino) {
  if (ambiente_.attendiFino) {
    ambiente_.attendiFino(fino);
    return;
  }
  std::unique_lock<std::mutex> lock(attesa_);
  while (!fine_) {
    // Worked out anew after each wake-up, so that waking early does not shorten the wait.
    const std::int64_t resta = fino - ambiente_.adessoMs();
    if (resta <= 0) return;
    sveglia_.wait_for(lock, std::chrono::milliseconds(resta));
  }
}

void wifiBroadcastThread::run() {
  // Created here because a Qt socket belongs to the thread that makes it.
  QUdpSocket presa;
  presa_ = &presa;
  inizia();
  std::int64_t prossimo = ambiente_.adessoMs();
  while (!fine_) {
    passo();
    // Once a second; a loop held up for longer starts its count again.
    prossimo += kPeriodoMs;
    const std::int64_t adesso = ambiente_.adessoMs();
    // A short delay is made up, since the deadline advances by whole periods. With a period of
    // 1000, a deadline of 5000 and the clock at 7500, the next step is set to 8500 instead of
    // running the missed ones in a burst.
    if (prossimo < adesso - kPeriodoMs) prossimo = adesso + kPeriodoMs;
    attendi(prossimo);
  }
  presa_ = nullptr;
}
