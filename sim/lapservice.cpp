// The online lap service's stand-in on loopback, for the simulation:
//   lapservice --cert FILE --key FILE [--port N] [--log FILE] [--user U]
//              [--password P] [--refuse-logins] [--drop-uploads N]
//              [--drop-logins N] [--down-from S --down-for S]
// HTTPS on 127.0.0.1 only, with a certificate that only the simulation
// trusts (lapService.cfg's caCertificates); port 0 (the default) takes a
// free one. It prints "lapservice: listening on port N" once it listens and
// runs until SIGTERM or SIGINT.
#include <QCoreApplication>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <csignal>
#include <cstdio>
#include <string>

#include "sim/LapServiceStandIn.h"

namespace {

void fine(int) { QCoreApplication::quit(); }

QByteArray leggi(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  LapServiceStandIn::Opzioni opzioni;
  QString cert, key, log;
  int porta = 0;
  const QStringList a = app.arguments();
  for (int i = 1; i < a.size(); ++i) {
    const QString& o = a[i];
    const bool valore = i + 1 < a.size();
    if (o == "--refuse-logins") {
      opzioni.rifiutaLogin = true;
    } else if (valore && o == "--cert") {
      cert = a[++i];
    } else if (valore && o == "--key") {
      key = a[++i];
    } else if (valore && o == "--log") {
      log = a[++i];
    } else if (valore && o == "--port") {
      porta = a[++i].toInt();
    } else if (valore && o == "--user") {
      opzioni.utente = a[++i];
    } else if (valore && o == "--password") {
      opzioni.password = a[++i];
    } else if (valore && o == "--drop-uploads") {
      opzioni.scartaRisposteGiro = a[++i].toInt();
    } else if (valore && o == "--drop-logins") {
      opzioni.scartaRisposteLogin = a[++i].toInt();
    } else if (valore && o == "--down-from") {
      opzioni.giuDaMs = int(a[++i].toDouble() * 1000);
    } else if (valore && o == "--down-for") {
      opzioni.giuPerMs = int(a[++i].toDouble() * 1000);
    } else {
      std::fprintf(stderr, "lapservice: cannot read option %s\n", qPrintable(o));
      return 2;
    }
  }
  const auto uso = [] {
    std::fputs("lapservice: give --cert and --key (PEM) and a port from 0 to 65535\n", stderr);
    return 2;
  };
  // Checked before any file is opened: Qt warns of a file without a name.
  if (cert.isEmpty() || key.isEmpty() || porta < 0 || porta > 65535) return uso();
  const QSslCertificate certificato(leggi(cert), QSsl::Pem);
  const QByteArray pem = leggi(key);
  QSslKey chiave(pem, QSsl::Ec, QSsl::Pem);
  if (chiave.isNull()) chiave = QSslKey(pem, QSsl::Rsa, QSsl::Pem);
  if (certificato.isNull() || chiave.isNull()) return uso();
  LapServiceStandIn servizio(opzioni, certificato, chiave, log);
  if (!servizio.ascolta(static_cast<quint16>(porta))) {
    std::fprintf(stderr, "lapservice: cannot listen: %s\n", qPrintable(servizio.errorString()));
    return 1;
  }
  std::printf("lapservice: listening on port %u\n", static_cast<unsigned>(servizio.serverPort()));
  std::fflush(stdout);
  std::signal(SIGTERM, fine);
  std::signal(SIGINT, fine);
  return app.exec();
}
