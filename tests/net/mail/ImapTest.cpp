// The mail reader against dovecot over TLS: what the rider is shown of each
// mailbox, what the server then holds as seen, the login's quoting, the
// poll and time-out played by calling their slots, and servers that
// misbehave (a scripted TLS server of the test's own).
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <utility>
#include <vector>

#include "net/mail/Imap.h"
#include "net/mail/MailAccount.h"
#include "tests/net/mail/MailTest.h"
#include "tests/net/mail/ScriptedTlsServer.h"

namespace {

// Both values go in raw, so a case can pass encoded words or folded lines. The Date is the same in
// every message: which one is newest follows from the order of deposit alone.
QByteArray mail(const QByteArray& from, const QByteArray& subject) {
  return "From: " + from + "\r\nTo: rider@box.test\r\nSubject: " + subject +
         "\r\nDate: Mon, 1 Jan 2024 10:00:00 +0000\r\n\r\nbody\r\n";
}

using Ricevuti = std::vector<std::pair<QString, QString>>;

class ImapTest : public MailTest {
 protected:
  std::unique_ptr<Imap> nuovoImap() {
    // `wifi_` is read whenever the client asks, so a test can change it after the client exists.
    // The tests keep the client in a local variable, which is gone before the fixture members used
    // here.
    auto imap = MailAccount::creaImap([this] { return wifi_; });
    QObject::connect(imap.get(), &Imap::testoRicevuto,
                     [this](QString testo, QString from) { ricevuti_.emplace_back(testo, from); });
    return imap;
  }
  // Runs the event loop while waiting, which is what lets the client's sockets and timers advance.
  // False means the state was not seen within `ms`.
  bool attendiStato(const Imap& imap, int stato, int ms = 10000) {
    return QTest::qWaitFor([&] { return imap.stato() == stato; }, ms);
  }
  bool wifi_ = true;
  Ricevuti ricevuti_;
};

TEST_F(ImapTest, WhatTheRiderIsShownOfAMailboxAndWhatBecomesSeen) {
  avviaImap();
  const struct {
    const char* what;
    std::vector<QByteArray> mails;  // oldest first
    Ricevuti shown;                 // in the order shown, one poll each
    std::vector<bool> seen;         // by mail, oldest first
  } cases[] = {
      {"the code, a blank and a short text",
       {mail("box@team.test", "1234 Box in")},
       {{"Box in", "box@team.test"}},
       {true}},
      {"the code inside the subject, not at its start",
       {mail("box@team.test", "Re: 1234 Box in")},
       {},
       {false}},
      {"a sender with a display name",
       {mail("\"Pit Box\" <box@team.test>", "1234 Stay out")},
       {{"Stay out", "box@team.test"}},
       {true}},
      {"a four-line message",
       {mail("box@team.test", "1234 PIT|IN|NOW|P2")},
       {{"PIT|IN|NOW|P2", "box@team.test"}},
       {true}},
      {"non-ASCII text in an encoded word",
       {mail("=?UTF-8?Q?Squadra_Caff=C3=A8?= <box@team.test>", "=?UTF-8?B?MTIzNCBDYWZmw6ggb3Jh?=")},
       {{QString::fromUtf8("Caff\xc3\xa8 ora"), "box@team.test"}},
       {true}},
      {"several at once: newest first, each shown once, the others left unseen until their turn",
       {mail("a@team.test", "1234 first"), mail("b@team.test", "Re: 1234 no"),
        mail("c@team.test", "1234 third")},
       {{"third", "c@team.test"}, {"first", "a@team.test"}},
       {true, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh mailbox each case.
    nuoviServer();
    avviaImap();
    // Deposited before the client starts, so the messages are found by its search and not
    // announced to it while idle.
    for (const QByteArray& m : c.mails) servers_->deposita(m);
    ricevuti_.clear();
    auto imap = nuovoImap();
    imap->attivaLettura(true);
    // Each poll shows at most one message, so two shown need two rounds with a poll between them.
    // The `i == 0` lets a case that shows nothing go round once too, as the client must still
    // reach idle.
    for (std::size_t i = 0; i < c.shown.size() || i == 0; ++i) {
      ASSERT_TRUE(attendiStato(*imap, Imap::kIdle)) << imap->stato() << servers_->logImap();
      if (i + 1 < c.shown.size()) imap->aggiornaLettura();  // the next poll
    }
    // One more poll finds nothing new.
    imap->aggiornaLettura();
    // The client is idle already when the poll is asked for. Waiting for the select first makes
    // sure that the idle seen next is the one after this poll.
    ASSERT_TRUE(attendiStato(*imap, Imap::kSelect));
    ASSERT_TRUE(attendiStato(*imap, Imap::kIdle));
    EXPECT_EQ(ricevuti_, c.shown);
    const auto caselle = servers_->caselle();
    ASSERT_EQ(caselle.size(), c.seen.size());
    std::vector<bool> letti;
    for (const auto& s : caselle) letti.push_back(s.letto);
    // Read from the server's mailbox, not from the client: a message without the code at its start
    // must stay unseen there, as the middle one of the last case does.
    EXPECT_EQ(letti, c.seen);
    imap->attivaLettura(false);
  }
}

// Subjects that anyone who knows the address can send: what the rider is
// shown of them is bounded, and the mail behind them still comes.
TEST_F(ImapTest, AHugeSubjectCostsNoMoreThanItsCapAndTheNextMailStillComes) {
  QByteArray piegato = "1234 Box";
  // Every tenth piece begins a folded line, so a line holds about 70 characters while the whole
  // subject comes to some 216,000 bytes. Here only the total is excessive; the second case puts
  // its excess on a single line.
  for (int i = 0; i < 30000; ++i) piegato += i % 10 == 9 ? "\r\n =?a?B?" : " =?a?B?";
  const struct {
    const char* what;
    QByteArray oggetto;
    QString inizio;  // of the text shown
  } cases[] = {
      {"200 KB of encoded-word openings that never close, folded", piegato, "Box =?a?B? =?a?B?"},
      // Only the header's beginning is asked for: the line arrives cut.
      {"100 KB on one line, more than a line may hold", "1234 " + QByteArray(100 * 1024, 'x'), "xxxxxxxx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    nuoviServer();
    avviaImap();
    // The huge one is the newest: it is fetched first.
    servers_->deposita(mail("box@team.test", "1234 after"));
    servers_->deposita(mail("box@team.test", c.oggetto));
    ricevuti_.clear();
    auto imap = nuovoImap();
    imap->attivaLettura(true);
    ASSERT_TRUE(attendiStato(*imap, Imap::kIdle)) << imap->stato() << servers_->logImap();
    ASSERT_EQ(ricevuti_.size(), 1u);
    EXPECT_TRUE(ricevuti_[0].first.startsWith(c.inizio)) << ricevuti_[0].first.left(40).toStdString();
    EXPECT_LE(ricevuti_[0].first.size(), ImapSyntax::kMaxCampo);
    // mail() writes From ahead of Subject, so the sender survives a header cut off inside the
    // subject.
    EXPECT_EQ(ricevuti_[0].second, "box@team.test");
    imap->aggiornaLettura();  // the next poll
    ASSERT_TRUE(attendiStato(*imap, Imap::kSelect));
    ASSERT_TRUE(attendiStato(*imap, Imap::kIdle));
    ASSERT_EQ(ricevuti_.size(), 2u);
    EXPECT_EQ(ricevuti_[1], std::make_pair(QString("after"), QString("box@team.test")));
    // The huge message must count as read as well, not only the ordinary one behind it.
    for (const auto& casella : servers_->caselle())
      EXPECT_TRUE(casella.letto) << casella.oggetto.left(20).data();
    imap->attivaLettura(false);
  }
}

TEST_F(ImapTest, AMessageArrivingDuringIdleIsShownWithoutWaitingForThePoll) {
  avviaImap();
  auto imap = nuovoImap();
  imap->attivaLettura(true);
  ASSERT_TRUE(attendiStato(*imap, Imap::kIdle));
  servers_->deposita(mail("box@team.test", "1234 Box in"));
  // The 8 s allowed are less than the poll's 10 s interval, so the message normally has to come
  // through IDLE to arrive in time.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !ricevuti_.empty(); }, 8000));
  EXPECT_EQ(ricevuti_.front().first, "Box in");
}

TEST_F(ImapTest, TheLoginIsQuotedOrSentAsALiteral) {
  // In an IMAP quoted string a quote or a backslash needs a backslash before it, and a bare blank
  // would end the argument. Bytes outside ASCII do not belong in a quoted string, hence the
  // literal.
  const struct {
    const char* what;
    const char* password;
  } cases[] = {
      {"plain", "secret"},
      {"a blank, a quote and a backslash", "se cr\"et\\"},
      {"non-ASCII, as a literal", "p\xc3\xa4ssw\xc3\xb6rd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    nuoviServer();
    avviaImap(QString::fromUtf8(c.password));
    // The server was just given the password to expect; this is the one the client will send.
    acquisitionSettings.setPasswordIMAP(c.password);
    auto imap = nuovoImap();
    QSignalSpy autenticato(imap.get(), &Imap::autenticato);
    imap->attivaLettura(true);
    // wait() answers only to a new emission, so the count covers a login that was over before the
    // wait began.
    EXPECT_TRUE(autenticato.wait(8000) || autenticato.count() == 1);
  }
}

TEST_F(ImapTest, ARefusedLoginFailsAndTheNextPollTriesAgain) {
  avviaImap("another");
  auto imap = nuovoImap();
  QSignalSpy errori(imap.get(), &Imap::erroreConnessione);
  QSignalSpy connesso(imap.get(), &Imap::connesso);
  imap->attivaLettura(true);
  ASSERT_TRUE(errori.wait(8000)) << imap->stato() << servers_->logImap();
  EXPECT_EQ(imap->stato(), Imap::kFallito);
  // The poll, as its timer would run it: a new connection and login.
  auto* poll = imap->findChild<QTimer*>("timerPoll");
  ASSERT_NE(poll, nullptr);
  EXPECT_TRUE(poll->isActive());
  EXPECT_EQ(poll->interval(), 10000);
  // (dovecot delays a second refusal from the same address longer than the
  // command time-out: either ends the attempt.)
  imap->aggiornaLettura();
  // The second connection has to get as far as sending its login; how the server answers it is
  // left open.
  ASSERT_TRUE(QTest::qWaitFor([&] { return connesso.count() == 2 && imap->stato() == Imap::kLogin; }, 8000));
}

TEST_F(ImapTest, WithoutWifiNoPollOpensAConnection) {
  avviaImap();
  wifi_ = false;
  auto imap = nuovoImap();
  QSignalSpy connesso(imap.get(), &Imap::connesso);
  imap->attivaLettura(true);
  imap->aggiornaLettura();
  // Neither switching the reading on nor an explicit poll may connect, so the wait is expected to
  // run out.
  EXPECT_FALSE(connesso.wait(500));
  EXPECT_EQ(imap->stato(), Imap::kAttesaSaluto);
}

// The scripted server's IMAP: a greeting, then what each case answers.
QByteArray rispostaNormale(const QByteArray& riga, const QByteArray& search) {
  // Replies are chosen by the command's tag, which ties this script to the client's numbering: 02
  // login, 03 select, 04 search, 05 fetch, 06 store, 07 idle. If the client adds or reorders
  // commands, the prefixes must follow. Any other line gets an empty reply.
  if (riga.startsWith("02 ")) return "02 OK Logged in\r\n";
  if (riga.startsWith("03 ")) return "* 3 EXISTS\r\n03 OK selected\r\n";
  if (riga.startsWith("04 ")) return search + "04 OK done\r\n";
  if (riga.startsWith("05 "))
    return "* 3 FETCH (BODY[HEADER.FIELDS (SUBJECT FROM)] {40}\r\nSubject: 1234 ok\r\nFrom: "
           "<b@x.test>\r\n\r\n)\r\n05 OK\r\n";
  if (riga.startsWith("06 ")) return "06 OK stored\r\n";
  if (riga.startsWith("07 ")) return "+ idling\r\n";
  return "";
}

TEST_F(ImapTest, AServerThatMisbehavesNeverStopsTheClientForGood) {
  const QString cert = servers_->certificato();
  // The scripted servers present the same certificate and key as the fixture's server, so the
  // cases get past the TLS handshake and test only the conversation after it.
  const QString key = servers_->cartella() + "/key.pem";
  const QByteArray saluto = "* OK ready\r\n";
  // The message of the search is shown; or passed over, the client going on
  // to wait; or the client fails (a failure or a time-out) and the next poll
  // connects again.
  enum Esito { kMostrato, kSaltato, kFallito };
  const struct {
    const char* what;
    QByteArray saluto;
    ScriptedTlsServer::Risposta risposta;
    Esito esito;
  } cases[] = {
      {"a search line with a blank before its end", saluto,
       [](const QByteArray& r) { return rispostaNormale(r, "* SEARCH 3 \r\n"); }, kMostrato},
      {"a search of 1,000 messages", saluto,
       [](const QByteArray& r) {
         QByteArray s = "* SEARCH";
         // Gives 4 for i = 1, up to 1002 for i = 999, and then 3 for i = 1000. The line is nearly
         // 4 KB long, and the message that the scripted fetch answers for comes at its very end.
         for (int i = 1; i <= 1000; ++i) s += ' ' + QByteArray::number(i == 1000 ? 3 : i + 3);
         return rispostaNormale(r, s + "\r\n");
       },
       kMostrato},
      {"a flood of line feeds before every reply", saluto,
       [](const QByteArray& r) {
         return QByteArray(256 * 1024, '\n') + rispostaNormale(r, "* SEARCH 3\r\n");
       },
       kMostrato},
      {"a server that never greets", QByteArray(), [](const QByteArray&) { return QByteArray(); }, kFallito},
      {"garbage to every command", saluto,
       [](const QByteArray&) { return QByteArray("\x01\xff garbage\r\n* x\r\n"); }, kFallito},
      {"a connection dropped in the middle of the login", saluto,
       [](const QByteArray& r) { return r.startsWith("02 ") ? QByteArray("CLOSE") : QByteArray(); },
       kFallito},
      {"a 10 MB line", saluto,
       [](const QByteArray& r) {
         // The reply contains no line end, so a client that went on collecting until one came
         // would keep all 10 MB and still wait.
         return r.startsWith("02 ") ? QByteArray(10 * 1024 * 1024, 'x') : QByteArray();
       },
       kFallito},
      {"a fetched header with a line more than a line may hold", saluto,
       [](const QByteArray& r) {
         // The other commands are answered normally. Unlike dovecot in the huge-subject test, this
         // server sends the whole line although only the header's beginning is asked for. The
         // message is given up, not the connection.
         if (!r.startsWith("05 ")) return rispostaNormale(r, "* SEARCH 3\r\n");
         return "* 3 FETCH (BODY[HEADER.FIELDS (SUBJECT FROM)] {1}\r\nSubject: 1234 " +
                QByteArray(100 * 1024, 'x') + "\r\nFrom: <b@x.test>\r\n\r\n)\r\n05 OK\r\n";
       },
       kSaltato},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared before the client, so it is destroyed after it, also when a case leaves early
    // through `continue`.
    ScriptedTlsServer server(cert, key, c.saluto, c.risposta);
    mailProviderSettings.setImapPort(server.serverPort());
    ricevuti_.clear();
    auto imap = nuovoImap();
    imap->attivaLettura(true);
    if (c.esito == kMostrato) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return !ricevuti_.empty(); }, 8000)) << imap->stato();
      EXPECT_EQ(ricevuti_.front().first, "ok");
      continue;
    }
    if (c.esito == kSaltato) {
      ASSERT_TRUE(attendiStato(*imap, Imap::kIdle)) << imap->stato();
      EXPECT_TRUE(ricevuti_.empty());
      continue;
    }
    auto* comando = imap->findChild<QTimer*>("timerComando");
    ASSERT_NE(comando, nullptr);
    // The failure, or the 5 s command time-out played at once.
    QTest::qWait(300);
    // A dropped connection may have failed by itself by now, while a silent server leaves the
    // client waiting. In that state the running timer is the only way out, so it is checked before
    // its slot is called by hand.
    if (imap->stato() != Imap::kFallito) {
      EXPECT_TRUE(comando->isActive()) << imap->stato();
      EXPECT_EQ(comando->interval(), 5000);
      imap->timerExpired();
    }
    EXPECT_EQ(imap->stato(), Imap::kFallito);
    EXPECT_TRUE(ricevuti_.empty());
    imap->aggiornaLettura();
    // The first connection and the one opened by the poll. The server behaves no better the second
    // time, so only the attempt is checked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.connessioni() == 2; }, 5000));
    imap->attivaLettura(false);
  }
}

class ImapCertificateTest : public ImapTest {
 protected:
  void SetUp() override {
    // The certificate is chosen by the running test's name: "NotYetValid" in it gives one valid
    // only from a later time, any other name gives one for another host. Renaming a test can
    // therefore change what it tests. The fields are set before the base SetUp(), which comes
    // last.
    if (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).find("NotYetValid") !=
        std::string::npos) {
      futuro_ = true;
    } else {
      hostCertificato_ = "elsewhere.test";
    }
    ImapTest::SetUp();
  }
};

TEST_F(ImapCertificateTest, ACertificateNotYetValidIsReported) {
  avviaImap();
  auto imap = nuovoImap();
  QSignalSpy scaduto(imap.get(), &Imap::certificatoScaduto);
  QSignalSpy errore(imap.get(), &Imap::erroreConnessione);
  QSignalSpy autenticato(imap.get(), &Imap::autenticato);
  imap->attivaLettura(true);
  // The signal for an expired certificate also serves for one that is not valid yet. The general
  // error must come with it, once, and no login may succeed.
  ASSERT_TRUE(scaduto.wait(8000));
  EXPECT_EQ(errore.count(), 1);
  EXPECT_EQ(autenticato.count(), 0);
}

TEST_F(ImapCertificateTest, ACertificateForAnotherNameIsRefused) {
  avviaImap();
  auto imap = nuovoImap();
  QSignalSpy disconnesso(imap.get(), &Imap::disconnesso);
  QSignalSpy autenticato(imap.get(), &Imap::autenticato);
  imap->attivaLettura(true);
  ASSERT_TRUE(disconnesso.wait(8000));
  // The disconnection alone does not rule out a login reported late, so the event loop runs a
  // little longer before the count is read.
  QTest::qWait(200);
  EXPECT_EQ(autenticato.count(), 0);
}

}  // namespace
