/*
 * Runs dovecot and an aiosmtpd server through one Python script and shares a temporary directory
 * with them for certificate, configuration, logs and mails. The certificate comes first, as both
 * servers use it; each start then takes a "PORT n" line from the script's output and keeps the
 * number for the clients. Mail goes in as a file moved into the maildir, and what the servers did
 * is read back from their files at each call. A failed start returns false and leaves its reason
 * in errore_.
 */
#include "tests/net/mail/MailServers.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTest>

namespace {

const char* const kPython = "/usr/bin/python3";

QString script() { return QStringLiteral(KELVRA_MAIL_SERVERS_PY); }

void possessoDovecot(const QString& percorso) {
  const passwd* utente = getpwnam("dovecot");
  if (utente != nullptr) (void)chown(percorso.toLocal8Bit().constData(), utente->pw_uid, utente->pw_gid);
}

}  // namespace

MailServers::MailServers() {
  // dovecot's processes run as its own user and read the files in here.
  QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                         QFileDevice::ExeOther);
  QDir(dir_.path()).mkpath("mail/rider");
}

// Both servers stop before the members go: dovecot's stop needs the configuration file, which dir_
// deletes with the directory.
MailServers::~MailServers() {
  fermaSmtp();
  fermaImap();
}

quint16 MailServers::portaLibera() {
  QTcpServer server;
  server.listen(QHostAddress::LocalHost, 0);
  return server.serverPort();
}

bool MailServers::disponibili(QString& perche) {
  if (!QFileInfo::exists("/usr/sbin/dovecot")) {
    perche = "dovecot is not installed (tools/install-deps)";
    return false;
  }
  if (geteuid() != 0) {
    perche = "dovecot needs root here";
    return false;
  }
  // Anything but 0 counts as missing, also the negative values execute() gives when python3 cannot
  // start or crashes.
  if (QProcess::execute(kPython, {"-c", "import aiosmtpd, cryptography"}) != 0) {
    perche = "python3-aiosmtpd or python3-cryptography is missing (tools/install-deps)";
    return false;
  }
  return true;
}

bool MailServers::creaCertificato(bool futuro, const QString& host) {
  QStringList argomenti{script(), "cert", dir_.path(), "--host", host};
  if (futuro) argomenti << "--future";
  if (QProcess::execute(kPython, argomenti) != 0) {
    errore_ = "certificate not made";
    return false;
  }
  return true;
}

bool MailServers::avviaImap(const QString& user, const QString& password) {
  // The script writes dovecot's configuration, starts it and waits for it.
  QProcess avvio;
  avvio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  avvio.start(kPython, {script(), "imap", dir_.path(), user, password});
  if (!avvio.waitForFinished(20000) || avvio.exitStatus() != QProcess::NormalExit || avvio.exitCode() != 0) {
    errore_ = "dovecot did not start";
    return false;
  }
  // Kept before the output is checked, so that fermaImap() still stops a dovecot whose port line
  // could not be read.
  confImap_ = dir_.filePath("dovecot.conf");
  const QByteArray uscita = avvio.readAllStandardOutput();
  if (!uscita.startsWith("PORT ")) {
    errore_ = "dovecot's start said: " + QString::fromUtf8(uscita);
    return false;
  }
  portaImap_ = quint16(uscita.mid(5).trimmed().toUInt());
  return true;
}

std::string MailServers::logImap() const {
  QFile f(dir_.filePath("dovecot.log"));
  return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

void MailServers::fermaImap() {
  if (confImap_.isEmpty()) return;
  QProcess::execute("/usr/sbin/dovecot", {"-c", confImap_, "stop"});
  confImap_.clear();
}

// Here the script itself stays running as the server, so its process is a member and only its
// first line is awaited.
bool MailServers::avviaSmtp(const QString& user, const QString& password) {
  smtp_.setProgram(kPython);
  smtp_.setArguments({script(), "smtp", dir_.path(), user, password});
  smtp_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  smtp_.start();
  if (!smtp_.waitForStarted(5000)) {
    errore_ = "the SMTP server did not start";
    return false;
  }
  QByteArray uscita;
  QElapsedTimer t;
  t.start();
  while (!uscita.contains('\n') && t.elapsed() < 10000) {
    smtp_.waitForReadyRead(200);
    uscita += smtp_.readAllStandardOutput();
  }
  if (!uscita.startsWith("PORT ")) {
    errore_ = "the SMTP server said: " + QString::fromUtf8(uscita);
    return false;
  }
  portaSmtp_ = quint16(uscita.mid(5).trimmed().toUInt());
  return true;
}

void MailServers::fermaSmtp() {
  if (smtp_.state() == QProcess::NotRunning) return;
  smtp_.terminate();
  // A server still running 3 seconds after the request to end is killed, and its end awaited once
  // more.
  if (!smtp_.waitForFinished(3000)) {
    smtp_.kill();
    smtp_.waitForFinished(1000);
  }
}

// Delivers the maildir way: written in tmp/, then renamed into new/, so dovecot does not meet half
// a mail. The counter keeps mails of the same second apart, as in 1700000000.M1P42.test and
// 1700000000.M2P42.test.
void MailServers::deposita(const QByteArray& mail) {
  const QString d = dir_.path() + "/mail/rider/";
  const QString nome =
      QString("%1.M%2P%3.test").arg(QDateTime::currentSecsSinceEpoch()).arg(++contatore_).arg(getpid());
  QFile f(d + "tmp/" + nome);
  f.open(QIODevice::WriteOnly);
  f.write(mail);
  f.close();
  // Before the rename, since dovecot may open the file as soon as it is in new/.
  possessoDovecot(f.fileName());
  QFile::rename(d + "tmp/" + nome, d + "new/" + nome);
}

std::vector<MailServers::Stato> MailServers::caselle() const {
  std::vector<Stato> tutte;
  for (const char* sotto : {"new", "cur"}) {
    const QDir cartella(dir_.path() + "/mail/rider/" + sotto);
    for (const QFileInfo& file : cartella.entryInfoList(QDir::Files, QDir::Name)) {
      QFile f(file.filePath());
      f.open(QIODevice::ReadOnly);
      QByteArray oggetto;
      for (const QByteArray& riga : f.readAll().split('\n')) {
        if (riga.startsWith("Subject: ")) {
          oggetto = riga.mid(9).trimmed();
          break;
        }
      }
      const QString nome = file.fileName();
      // Maildir keeps the flags after ":2," in the name: "1.M1P42.test:2,S" gives "S", seen. A
      // name without that suffix, as deposita() leaves it, counts as unread.
      const int flag = nome.indexOf(":2,");
      tutte.push_back({oggetto, flag >= 0 && nome.mid(flag + 3).contains('S')});
    }
  }
  return tutte;
}

std::vector<QJsonObject> MailServers::passiSmtp() const {
  std::vector<QJsonObject> passi;
  QFile f(dir_.filePath("smtp.log"));
  if (!f.open(QIODevice::ReadOnly)) return passi;
  for (const QByteArray& riga : f.readAll().split('\n'))
    if (!riga.isEmpty()) passi.push_back(QJsonDocument::fromJson(riga).object());
  return passi;
}

std::vector<QByteArray> MailServers::mailRicevute() const {
  std::vector<QByteArray> mail;
  // Numbers start at 1, and the first one without a file ends the list.
  for (int n = 1;; ++n) {
    QFile f(dir_.filePath(QString("mail-%1.eml").arg(n)));
    if (!f.open(QIODevice::ReadOnly)) break;
    mail.push_back(f.readAll());
  }
  return mail;
}
