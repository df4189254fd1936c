// What a mail server can make the clients log, played by a scripted TLS
// server of the test's own (no packaged server sends such lines): each kind
// at most once a second, and the count of the rest written later, here
// when the client goes.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <regex>
#include <string>

#include "net/mail/Imap.h"
#include "net/mail/MailAccount.h"
#include "net/mail/Smtp.h"
#include "tests/net/mail/MailTest.h"
#include "tests/net/mail/ScriptedTlsServer.h"
#include "tests/support/LogCapture.h"

namespace {

class MailLogTest : public MailTest {};

// The lines of one kind, and the events they stand for: an event's line is
// one and the count it carries; a count written alone, its count.
struct Conto {
  int righe = 0;
  long eventi = 0;
};

Conto conta(const std::vector<std::string>& righe, const std::string& evento, const std::string& solo) {
  static const std::regex kNonScritti(R"( \((\d+) not logged since the last\)$)");
  Conto c;
  for (const std::string& r : righe) {
    const bool soloConto = r.rfind(solo, 0) == 0;
    if (!soloConto && r.find(evento) == std::string::npos) continue;
    ++c.righe;
    std::smatch m;
    if (std::regex_search(r, m, kNonScritti)) c.eventi += std::stol(m[1]);
    if (!soloConto) ++c.eventi;
  }
  return c;
}

TEST_F(MailLogTest, AServerCannotFillTheStoreThroughTheLog) {
  const QString cert = servers_->certificato();
  const QString key = servers_->cartella() + "/key.pem";
  constexpr int kRighe = 20000;
  constexpr int kPezzi = 300;
  QByteArray ricerche;
  for (int i = 0; i < kRighe; ++i) ricerche += "* SEARCH x y z\r\n";
  using Client = std::unique_ptr<QObject>;
  const struct {
    const char* what;
    // The kind: a text of its lines, and how its count alone begins.
    const char* evento;
    const char* solo;
    QByteArray saluto;
    ScriptedTlsServer::Risposta risposta;
    // Runs the client until the server is done with it.
    std::function<Client(ScriptedTlsServer&)> client;
    long eventi;  // how many the server caused, when known
  } casi[] = {
      {"IMAP: search lines of no number", "elementi non numerici nella ricerca: ",
       "IMAP: elementi non numerici nella ricerca: (", "* OK ready\r\n",
       [&ricerche](const QByteArray& r) -> QByteArray {
         if (r.startsWith("02 ")) return "02 OK Logged in\r\n";
         if (r.startsWith("03 ")) return "* 3 EXISTS\r\n03 OK selected\r\n";
         if (r.startsWith("04 ")) return ricerche + "04 OK done\r\n";
         if (r.startsWith("07 ")) return "+ idling\r\n";
         return "";
       },
       [](ScriptedTlsServer&) -> Client {
         auto imap = MailAccount::creaImap([] { return true; });
         imap->attivaLettura(true);
         EXPECT_TRUE(QTest::qWaitFor([&] { return imap->stato() == Imap::kIdle; }, 10000)) << imap->stato();
         return imap;
       },
       kRighe},
      {"SMTP: a greeting dribbled a line a delivery",
       "SMTP:ReadyRead",
       "SMTP:ReadyRead (",
       {},
       [](const QByteArray& r) { return r.startsWith("EHLO") ? QByteArray("554 no\r\n") : QByteArray(); },
       [](ScriptedTlsServer& server) -> Client {
         auto smtp = MailAccount::creaSmtp();
         QSignalSpy errori(smtp.get(), &Smtp::erroreConnessione);
         smtp->replyMail("box@team.test", "x");
         EXPECT_TRUE(QTest::qWaitFor([&] { return !server.findChildren<QSslSocket*>().isEmpty(); }, 5000));
         for (QSslSocket* s : server.findChildren<QSslSocket*>()) {
           for (int i = 0; i < kPezzi; ++i) {
             s->write("220-x\r\n");
             s->flush();
             QTest::qWait(1);
           }
           s->write("220 hi\r\n");
         }
         EXPECT_TRUE(errori.wait(8000));
         return smtp;
       },
       -1},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    ScriptedTlsServer server(cert, key, c.saluto, c.risposta);
    mailProviderSettings.setImapPort(server.serverPort());
    mailProviderSettings.setSmtpPort(server.serverPort());
    const LogCapture log;
    QElapsedTimer durata;
    durata.start();
    Client client = c.client(server);
    const Conto prima = conta(log.lines(), c.evento, c.solo);
    // One line a second at most.
    EXPECT_LE(prima.righe, 1 + durata.elapsed() / 1000);
    // The client goes: what it did not log is counted, all of it.
    client.reset();
    const Conto dopo = conta(log.lines(), c.evento, c.solo);
    EXPECT_EQ(dopo.righe, prima.righe + 1);
    if (c.eventi > 0) {
      EXPECT_EQ(dopo.eventi, c.eventi);
    }
  }
}

}  // namespace
