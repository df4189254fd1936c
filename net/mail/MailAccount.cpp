/*
 * Builds the IMAP and SMTP clients from the stored account and provider settings, and sets the TLS
 * trust of a mail socket. The settings are read at each call and nothing is kept here.
 */
#include "net/mail/MailAccount.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>

#include "core/AcquisitionSettings.h"
#include "core/MailProviderSettings.h"
#include "net/mail/Imap.h"
#include "net/mail/Smtp.h"

namespace MailAccount {

namespace {
constexpr int kTimeoutImapMs = 5000;
constexpr int kTimeoutSmtpMs = 10000;

// The password stored for IMAP serves the SMTP login as well.
QString password() { return QString::fromStdString(acquisitionSettings.getPasswordIMAPCached()); }
}  // namespace

QString indirizzoUtente() {
  return QString::fromStdString(acquisitionSettings.getUserIMAPCached()) + '@' +
         QString::fromStdString(mailProviderSettings.getDomain());
}

std::unique_ptr<Imap> creaImap(std::function<bool()> wifiConnessa) {
  return std::make_unique<Imap>(
      indirizzoUtente(), password(), QString::fromStdString(mailProviderSettings.getImapHost()),
      QString::fromStdString(acquisitionSettings.getCodiceMessaggi()), std::move(wifiConnessa),
      int(mailProviderSettings.getImapPort()), kTimeoutImapMs);
}

std::unique_ptr<Smtp> creaSmtp() {
  return std::make_unique<Smtp>(indirizzoUtente(), password(),
                                QString::fromStdString(mailProviderSettings.getSmtpHost()),
                                int(mailProviderSettings.getSmtpPort()), kTimeoutSmtpMs);
}

void configuraTls(QSslSocket& socket, const char* prefissoLog) {
  // Starts from the default configuration, so that without a file the system's certificates stay
  // in force.
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  const QString file = QString::fromStdString(mailProviderSettings.getCaCertificates());
  if (!file.isEmpty()) {
    const QList<QSslCertificate> certificati = QSslCertificate::fromPath(file, QSsl::Pem);
    if (certificati.isEmpty()) qWarning("%s certificati non leggibili: %s", prefissoLog, qPrintable(file));
    // Replaces the default list instead of adding to it.
    tls.setCaCertificates(certificati);
  }
  tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
  // Must happen before the connection starts, as Smtp::inviaMail does, because the handshake uses
  // the configuration the socket has then.
  socket.setSslConfiguration(tls);
}

}  // namespace MailAccount
