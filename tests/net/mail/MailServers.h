#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <string>
#include <vector>

// The tests' real mail servers on loopback, each on a free port: dovecot
// (IMAP over TLS) with one passwd-file user and its maildir, and aiosmtpd
// (SMTP with implicit TLS) that logs each step and keeps each mail; both on
// a certificate made for the test, which only the clients of the test are
// told to trust. Stopped when the object goes.
class MailServers {
 public:
  MailServers();
  ~MailServers();

  // The certificate: for localhost and 127.0.0.1, or for another name;
  // valid from yesterday, or only from tomorrow.
  bool creaCertificato(bool futuro = false, const QString& host = "localhost");
  bool avviaImap(const QString& user, const QString& password);
  bool avviaSmtp(const QString& user, const QString& password);
  void fermaImap();
  void fermaSmtp();

  QString cartella() const { return dir_.path(); }
  QString certificato() const { return dir_.filePath("cert.pem"); }
  quint16 portaImap() const { return portaImap_; }
  quint16 portaSmtp() const { return portaSmtp_; }
  const QString& errore() const { return errore_; }
  // dovecot's log so far, for a failure's message.
  std::string logImap() const;

  // A mail as the box sends it, into the mailbox's new/ folder.
  void deposita(const QByteArray& mail);
  // Each mail of the mailbox: its subject line's text and whether the
  // server holds it as seen.
  struct Stato {
    QByteArray oggetto;
    bool letto;
  };
  std::vector<Stato> caselle() const;

  // The SMTP server's log, one object per step ("EHLO", "AUTH", "MAIL",
  // "RCPT", "DATA", "QUIT"), and the mails it took, in order.
  std::vector<QJsonObject> passiSmtp() const;
  std::vector<QByteArray> mailRicevute() const;

  // A free loopback port now.
  static quint16 portaLibera();
  // Whether the servers can run here (dovecot, aiosmtpd, root for dovecot).
  static bool disponibili(QString& perche);

 private:
  QTemporaryDir dir_;
  QString errore_;
  QString confImap_;
  quint16 portaImap_ = 0;
  quint16 portaSmtp_ = 0;
  QProcess smtp_;
  int contatore_ = 0;
};
