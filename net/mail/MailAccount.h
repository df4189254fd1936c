#pragma once

#include <QString>
#include <functional>
#include <memory>

class Imap;
class QSslSocket;
class Smtp;

// The mail account as both clients use it: the address that is login name
// and sender (the stored user name, "@" and the provider's domain), and the
// certificates a mail connection trusts.
namespace MailAccount {

QString indirizzoUtente();

// A client on the stored account and the provider's server, with its
// command time-out (IMAP 5 s, SMTP 10 s); the IMAP client asks wifiConnessa
// before each poll.
std::unique_ptr<Imap> creaImap(std::function<bool()> wifiConnessa);
std::unique_ptr<Smtp> creaSmtp();
// The provider's certificate file when one is set (exactly its
// certificates; a file that cannot be read trusts nothing and says so), else
// the system's. Certificate errors are never ignored.
void configuraTls(QSslSocket& socket, const char* prefissoLog);

}  // namespace MailAccount
