// Any bytes as what a PC client sends the data-exchange server over TCP, in
// pieces cut where the input's first byte says: the server never crashes,
// never leaves a slot with an exception, and keeps answering: after the
// input's last line the next client line is answered. The same bytes as the
// lines of the USB cable: the cable's command set never crashes either, and
// cutting them into lines costs what their length costs.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "acquisition/DataFileManager.h"
#include "core/Paths.h"
#include "gps/Track.h"
#include "net/CableThread.h"
#include "net/LineBuffer.h"
#include "net/PcLinkAccess.h"
#include "net/ServerWifi.h"

namespace {

class Controller : public PcLinkAccess {
 public:
  CableThread* getCableThread() const override { return nullptr; }
  void creaElencoIndirizzi() override {}
  void inviaSettaggi() override {}
  void inviaCredenziali() override {}
  void inviaPrefisso() override {}
  void ricaricaCredenzialiMail() override {}
  void aggiornaTipoMotoI2C() override {}
  QString getVersioneSoftware() const override { return "v"; }
  QString getVersioneFirmware() override { return "f"; }
  std::vector<std::string> getRigheCircuiti() const override { return {"t,1,A,\n"}; }
  bool importaCircuiti(const std::vector<Track>& circuiti) override {
    if (circuiti.size() != 20) std::abort();
    return true;
  }
  bool montaChiavetta() override { return false; }
  bool smontaChiavetta() override { return true; }
  bool aggiornaSoftware() override { return false; }
  bool aggiornaFirmwareScheda() override { return false; }
  void gestisciSettaggiChiavetta() override {}
  QString fraseOnlineRaw() const override { return "$ON_RAW,\n"; }
  QString fraseOnlineTpms() const override { return "$ON_TPMS,\n"; }
  QString fraseOnlineAnalogici() const override { return "$ON_ANAL,\n"; }
  QString fraseOnlineDigitali() const override { return "$ON_DIGI,\n"; }
  QString fraseOnlineMulti() const override { return "$ON_MULTI,\n"; }
  QString fraseOnlineCan(int) const override { return "$ON_CAN,\n"; }
  QString fraseRssi() const override { return "$RSSI,\n"; }
};

struct Banco {
  Banco() {
    QDir().mkpath(QString::fromStdString(PATH_DATI_DIR.str()));
    QDir().mkpath(QString::fromStdString(PATH_SETTINGS_DIR.str()));
    server.setDataFileManager(&dati);
  }
  Controller controller;
  DataFileManager dati;
  ServerWifi server{controller};
};

QCoreApplication* applicazione = nullptr;
Banco* banco = nullptr;

void silent(QtMsgType, const QMessageLogContext&, const QString&) {}

// Runs the event loop until done() or the time is up.
template <typename Fatto>
bool attendi(Fatto fatto, int ms) {
  QElapsedTimer t;
  t.start();
  while (!fatto()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qInstallMessageHandler(silent);
  applicazione = new QCoreApplication(*argc, *argv);
  banco = new Banco;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray byte(reinterpret_cast<const char*>(data), static_cast<int>(size));
  const int pezzo = size > 0 ? 1 + data[0] % 64 : 1;

  // The cable: its framing and its command set, the replies going nowhere.
  LineBuffer cavo("\r\n", CableThread::kBufferMax);
  cavo.append(byte);
  for (QByteArray riga; cavo.next(riga);) {
    if (CableThread::isRigaSettaggi(riga)) banco->server.gestisciImportazioni(QString::fromLatin1(riga));
    if (CableThread::isComando(riga)) banco->server.gestisciComandiUsb(QString::fromLatin1(riga));
  }
  // Cutting the lines looks at each byte a bounded number of times.
  if (cavo.work() > 4 * qint64(size)) std::abort();

  // WiFi: a client sends the bytes, then a line whose answer it waits for.
  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, banco->server.porta());
  if (!attendi([&] { return client.state() == QAbstractSocket::ConnectedState; }, 5000)) std::abort();
  for (int i = 0; i < byte.size(); i += pezzo) client.write(byte.mid(i, pezzo));
  client.write("\nTraguardi\n");
  QByteArray risposta;
  const bool chiuso = byte.contains("!exit\n");
  const bool risposto = attendi(
      [&] {
        risposta += client.readAll();
        return risposta.endsWith("FineTraguardi\n") || client.state() == QAbstractSocket::UnconnectedState;
      },
      10000);
  if (!risposto || (!chiuso && !risposta.endsWith("FineTraguardi\n"))) std::abort();
  // The server lets the client go before the next input's one comes.
  client.write("!exit\n");
  if (!attendi([&] { return client.state() == QAbstractSocket::UnconnectedState; }, 10000)) std::abort();
  return 0;
}
