// pclink: the PC application's side of the data-exchange protocol, over the
// dashboard's TCP port (WiFi) or the USB cable's serial device.
//   pclink [--host HOST] [--port PORT] [--cable DEVICE] COMMAND [ARG]
//     list                the recorded sessions, one a line (N counts from 0)
//     download N [FILE]   session N's lines to FILE, else to standard output
//     settings            the settings lines
//     circuits            the circuits' finish and split lines
//     send LINE...        the lines (LF added to each), then what comes back
//                         within 2 s
// The host is 127.0.0.1 and the port KELVRA_EXCHANGE_PORT, else 3333; with
// --cable the commands go over the cable, where download and circuits do
// not exist (it says so, and what the cable offers instead). Each run is one
// connection, and a session number means the session at that place of the
// last list the same link sent, on this connection or an earlier one, so
// download asks for the list first, as the PC application does, and a send
// of "CancellaFile,N" alone deletes the session at place N of the last list
// an earlier run printed (nothing before any list; it is answered all the
// same).
// Every wait ends after 10 s without a byte.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QTcpSocket>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kSilenzioMs = 10000;
constexpr int kRispostaLiberaMs = 2000;

// One link to the dashboard: lines out, bytes in.
class Collegamento {
 public:
  virtual ~Collegamento() = default;
  virtual bool invia(const QByteArray& riga) = 0;
  // Bytes within waitMs; empty when none came.
  virtual QByteArray ricevi(int waitMs) = 0;
  virtual bool cavo() const = 0;
};

class Tcp : public Collegamento {
 public:
  bool apri(const QString& host, quint16 porta) {
    socket_.connectToHost(host, porta);
    if (socket_.waitForConnected(5000)) return true;
    std::fprintf(stderr, "pclink: %s:%u: %s\n", qPrintable(host), porta, qPrintable(socket_.errorString()));
    return false;
  }
  bool invia(const QByteArray& riga) override {
    socket_.write(riga + '\n');
    return socket_.waitForBytesWritten(kSilenzioMs);
  }
  QByteArray ricevi(int waitMs) override {
    if (socket_.bytesAvailable() == 0 && !socket_.waitForReadyRead(waitMs)) return {};
    return socket_.readAll();
  }
  bool cavo() const override { return false; }

 private:
  QTcpSocket socket_;
};

class Cavo : public Collegamento {
 public:
  ~Cavo() override {
    if (fd_ >= 0) ::close(fd_);
  }
  bool apri(const char* dispositivo) {
    fd_ = ::open(dispositivo, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios t{};
    if (fd_ < 0 || ::tcgetattr(fd_, &t) != 0) {
      std::fprintf(stderr, "pclink: %s: %s\n", dispositivo, std::strerror(errno));
      return false;
    }
    ::cfmakeraw(&t);
    ::cfsetspeed(&t, B115200);
    ::tcsetattr(fd_, TCSANOW, &t);
    return true;
  }
  // LF ends the line here too: the cable's list command wants it.
  bool invia(const QByteArray& riga) override {
    const QByteArray byte = riga + '\n';
    return ::write(fd_, byte.constData(), static_cast<std::size_t>(byte.size())) == byte.size();
  }
  QByteArray ricevi(int waitMs) override {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) return {};
    char dati[4096];
    const ssize_t n = ::read(fd_, dati, sizeof dati);
    return n > 0 ? QByteArray(dati, static_cast<int>(n)) : QByteArray();
  }
  bool cavo() const override { return true; }

 private:
  int fd_ = -1;
};

// Sends the request and hands on every reply line (without its line end)
// until the end line; false when the dashboard fell silent first.
template <typename Riga>
bool richiesta(Collegamento& c, const QByteArray& comando, const QByteArray& fine, Riga riga) {
  if (!c.invia(comando)) {
    std::fputs("pclink: the request could not be sent\n", stderr);
    return false;
  }
  QByteArray dati;
  for (;;) {
    int lf;
    while ((lf = dati.indexOf('\n')) >= 0) {
      QByteArray r = dati.left(lf);
      dati.remove(0, lf + 1);
      // Over the cable every reply ends in an added CR: it leads the next line.
      if (c.cavo() && r.startsWith('\r')) r.remove(0, 1);
      if (r == fine) return true;
      if (r != "ConnessoUsb") riga(r);
    }
    const QByteArray nuovi = c.ricevi(kSilenzioMs);
    if (nuovi.isEmpty()) {
      std::fprintf(stderr, "pclink: no answer to %s\n", comando.constData());
      return false;
    }
    dati += nuovi;
  }
}

int uso() {
  std::fputs(
      "usage: pclink [--host HOST] [--port PORT] [--cable DEVICE] list | download N [FILE] | settings | "
      "circuits | send LINE...\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QString host = "127.0.0.1";
  const char* porta = std::getenv("KELVRA_EXCHANGE_PORT");
  quint16 numeroPorta =
      porta != nullptr && std::atoi(porta) > 0 ? static_cast<quint16>(std::atoi(porta)) : 3333;
  const char* dispositivo = nullptr;
  int i = 1;
  for (; i + 1 < argc && argv[i][0] == '-' && argv[i][1] == '-'; i += 2) {
    const std::string opzione = argv[i];
    if (opzione == "--host")
      host = argv[i + 1];
    else if (opzione == "--port")
      numeroPorta = static_cast<quint16>(std::atoi(argv[i + 1]));
    else if (opzione == "--cable")
      dispositivo = argv[i + 1];
    else
      return uso();
  }
  if (i >= argc) return uso();
  const std::string comando = argv[i];
  const char* argomento = i + 1 < argc ? argv[i + 1] : nullptr;
  // What the PC application does over the TCP port only: said before the
  // cable is opened, so that the answer does not depend on the device.
  if (dispositivo != nullptr && comando == "download") {
    std::fputs(
        "pclink: the cable offers no download to the PC, only a session's copy to the dashboard's USB "
        "key: send '$ListaFile' '$DownloadFileOld,N' (N a place in that list), or '$DownloadFileLogger,N' "
        "once '$Monta' has mounted the key\n",
        stderr);
    return 2;
  }
  if (dispositivo != nullptr && comando == "circuits") {
    std::fputs("pclink: the cable has no command for the circuits' lines: ask for them over the TCP port\n",
               stderr);
    return 2;
  }

  std::unique_ptr<Collegamento> c;
  if (dispositivo != nullptr) {
    auto cavo = std::make_unique<Cavo>();
    if (!cavo->apri(dispositivo)) return 1;
    c = std::move(cavo);
  } else {
    auto tcp = std::make_unique<Tcp>();
    if (!tcp->apri(host, numeroPorta)) return 1;
    c = std::move(tcp);
  }
  const auto stampa = [](const QByteArray& r) {
    std::fwrite(r.constData(), 1, static_cast<std::size_t>(r.size()), stdout);
    std::fputc('\n', stdout);
  };
  const bool cavo = dispositivo != nullptr;
  bool ok = false;
  if (comando == "list") {
    ok = richiesta(*c, cavo ? "$ListaFile" : "ListaFile", cavo ? "$FineLista" : "FineLista", stampa);
  } else if (comando == "settings") {
    ok = richiesta(*c, "RiceviSettaggi", "FineSettaggi", stampa);
  } else if (comando == "circuits") {
    ok = richiesta(*c, "Traguardi", "FineTraguardi", stampa);
  } else if (comando == "download" && argomento != nullptr) {
    std::FILE* uscita = i + 2 < argc ? std::fopen(argv[i + 2], "wb") : stdout;
    if (uscita == nullptr) {
      std::fprintf(stderr, "pclink: %s: %s\n", argv[i + 2], std::strerror(errno));
      return 1;
    }
    long long righe = 0;
    ok = richiesta(*c, "ListaFile", "FineLista", [](const QByteArray&) {}) &&
         richiesta(*c, QByteArray("DownloadFile,") + argomento, "FineDownloadFile", [&](const QByteArray& r) {
           std::fwrite(r.constData(), 1, static_cast<std::size_t>(r.size()), uscita);
           std::fputc('\n', uscita);
           ++righe;
         });
    if (uscita != stdout) std::fclose(uscita);
    std::fprintf(stderr, "pclink: %lld lines\n", righe);
  } else if (comando == "send" && argomento != nullptr) {
    ok = true;
    for (int riga = i + 1; riga < argc && ok; ++riga) ok = c->invia(argv[riga]);
    for (QByteArray r = c->ricevi(kRispostaLiberaMs); !r.isEmpty(); r = c->ricevi(kRispostaLiberaMs))
      std::fwrite(r.constData(), 1, static_cast<std::size_t>(r.size()), stdout);
  } else {
    return uso();
  }
  std::fflush(stdout);
  return ok ? 0 : 1;
}
