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
#include <QTcpSocket>
#include <QTest>
#include <QThread>

namespace {

const char* const kPython = "/usr/bin/python3";

QString script() { return QStringLiteral(KELVRA_MAIL_SERVERS_PY); }

void possessoDovecot(const QString& percorso) {
  const passwd* utente = getpwnam("dovecot");
  if (utente != nullptr) (void)chown(percorso.toLocal8Bit().constData(), utente->pw_uid, utente->pw_gid);
}

bool porta(quint16 numero) {
  QTcpSocket s;
  s.connectToHost(QHostAddress::LocalHost, numero);
  return s.waitForConnected(200);
}

}  // namespace

MailServers::MailServers() {
  // dovecot's processes run as its own user and read the files in here.
  QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                         QFileDevice::ExeOther);
  QDir(dir_.path()).mkpath("mail/rider");
}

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
  const QString d = dir_.path();
  for (const char* sotto : {"base", "state", "mail/rider/new", "mail/rider/cur", "mail/rider/tmp"})
    QDir(d).mkpath(sotto);
  for (const char* sotto : {"mail", "mail/rider", "mail/rider/new", "mail/rider/cur", "mail/rider/tmp"})
    possessoDovecot(d + "/" + sotto);
  const passwd* utente = getpwnam("dovecot");
  if (utente == nullptr) {
    errore_ = "no dovecot user";
    return false;
  }
  QFile pw(d + "/passwd");
  pw.open(QIODevice::WriteOnly);
  pw.write(QString("%1:{PLAIN}%2:%3:%4::%5/mail/rider::\n")
               .arg(user, password)
               .arg(utente->pw_uid)
               .arg(utente->pw_gid)
               .arg(d)
               .toUtf8());
  pw.close();
  pw.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                    QFileDevice::ReadOther);
  portaImap_ = portaLibera();
  confImap_ = d + "/dovecot.conf";
  QFile conf(confImap_);
  conf.open(QIODevice::WriteOnly);
  conf.write(QString("protocols = imap\n"
                     "listen = 127.0.0.1\n"
                     "base_dir = %1/base\n"
                     "state_dir = %1/state\n"
                     "log_path = %1/dovecot.log\n"
                     "ssl = required\n"
                     "ssl_cert = <%1/cert.pem\n"
                     "ssl_key = <%1/key.pem\n"
                     "first_valid_uid = 1\n"
                     "auth_mechanisms = plain login\n"
                     "mail_location = maildir:~\n"
                     "passdb {\n  driver = passwd-file\n  args = %1/passwd\n}\n"
                     "userdb {\n  driver = passwd-file\n  args = %1/passwd\n}\n"
                     "service imap-login {\n"
                     "  inet_listener imap {\n    port = 0\n  }\n"
                     "  inet_listener imaps {\n    port = %2\n    ssl = yes\n  }\n"
                     "}\n"
                     "default_internal_user = dovecot\n"
                     "default_login_user = dovenull\n")
                 .arg(d)
                 .arg(portaImap_)
                 .toUtf8());
  conf.close();
  if (QProcess::execute("/usr/sbin/dovecot", {"-c", confImap_}) != 0) {
    errore_ = "dovecot did not start";
    confImap_.clear();
    return false;
  }
  QElapsedTimer t;
  t.start();
  while (!porta(portaImap_)) {
    if (t.elapsed() > 10000) {
      errore_ = "dovecot does not listen";
      return false;
    }
    QThread::msleep(50);
  }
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
  if (!smtp_.waitForFinished(3000)) {
    smtp_.kill();
    smtp_.waitForFinished(1000);
  }
}

void MailServers::deposita(const QByteArray& mail) {
  const QString d = dir_.path() + "/mail/rider/";
  const QString nome =
      QString("%1.M%2P%3.test").arg(QDateTime::currentSecsSinceEpoch()).arg(++contatore_).arg(getpid());
  QFile f(d + "tmp/" + nome);
  f.open(QIODevice::WriteOnly);
  f.write(mail);
  f.close();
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
  for (int n = 1;; ++n) {
    QFile f(dir_.filePath(QString("mail-%1.eml").arg(n)));
    if (!f.open(QIODevice::ReadOnly)) break;
    mail.push_back(f.readAll());
  }
  return mail;
}
