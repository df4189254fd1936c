// The mail sender against aiosmtpd with implicit TLS, checked on the
// server's side: the dialogue's steps, the mail as the server took it, the
// queue, the retries played by calling their slot, and replies split or
// refused by a scripted server of the test's own.
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "net/mail/MailAccount.h"
#include "net/mail/Smtp.h"
#include "tests/net/mail/MailTest.h"
#include "tests/net/mail/ScriptedTlsServer.h"

namespace {

// Runs the mail sender and reads the outcome from the server's own record of mails and steps, so a
// check shows what arrived and not what the client believes it sent.
class SmtpTest : public MailTest {
 protected:
  // Keeps the event loop running while it waits, so the sender can go on with its dialogue, and
  // returns false when the time runs out. It accepts more than n mails, so a test that needs an
  // exact number has to count separately.
  bool attendiMail(std::size_t n, int ms = 10000) {
    return QTest::qWaitFor([&] { return servers_->mailRicevute().size() >= n; }, ms);
  }
  // Takes what follows the first blank line, which ends the headers; the 4 skips the two CRLF
  // pairs. The mail must contain that blank line.
  QByteArray corpo(const QByteArray& mail) { return mail.mid(mail.indexOf("\r\n\r\n") + 4); }
};

TEST_F(SmtpTest, AReplyGoesThroughTheWholeDialogueAndArrivesAsWritten) {
  avviaSmtp();
  auto smtp = MailAccount::creaSmtp();
  smtp->replyMail("box@team.test", "Box in\nok");
  ASSERT_TRUE(attendiMail(1));
  // The mail can be on record before the closing QUIT is, so the steps need a wait of their own
  // before they are compared.
  ASSERT_TRUE(QTest::qWaitFor([&] { return servers_->passiSmtp().size() >= 6; }, 5000));
  const auto passi = servers_->passiSmtp();
  QStringList nomi;
  for (const QJsonObject& p : passi) nomi << p["step"].toString();
  EXPECT_EQ(nomi, QStringList({"EHLO", "AUTH", "MAIL", "RCPT", "DATA", "QUIT"}));
  EXPECT_EQ(passi[0]["host"].toString(), "localhost");
  EXPECT_EQ(passi[1]["mechanism"].toString(), "LOGIN");
  EXPECT_EQ(passi[1]["login"].toString(), "rider@box.test");
  EXPECT_TRUE(passi[1]["ok"].toBool());
  EXPECT_EQ(passi[2]["address"].toString(), "rider@box.test");
  EXPECT_EQ(passi[3]["address"].toString(), "box@team.test");
  const QByteArray m = servers_->mailRicevute()[0];
  EXPECT_TRUE(m.startsWith(
      "To: box@team.test\r\nFrom: rider@box.test\r\nSubject: Ostrel Kelvra: message information\r\n"))
      << m.toStdString();
  // The lone line feed became CRLF and the last line got an ending of its own: "Box in\nok"
  // arrives as "Box in\r\nok\r\n".
  EXPECT_EQ(corpo(m), "Box in\r\nok\r\n");
  EXPECT_TRUE(smtp->isInviata());
  // A timer still running after a success would send the same mail again.
  EXPECT_FALSE(smtp->findChild<QTimer*>("timerRitentativo")->isActive());
}

// In SMTP a line holding one dot ends the mail, so a sender must double a leading dot and the
// server takes the extra one off. The cases compare the body after that round trip, where neither
// a lost nor an added dot may show.
TEST_F(SmtpTest, BodiesArriveUnchangedWhateverTheirLinesHold) {
  avviaSmtp();
  auto smtp = MailAccount::creaSmtp();
  const struct {
    const char* what;
    QString body;
    QByteArray arrives;
  } cases[] = {
      {"a line of one dot in the middle", "a\n.\nb", "a\r\n.\r\nb\r\n"},
      {"the end of data itself, with a command after it", "x\r\n.\r\nQUIT\r\nMAIL FROM:<e@vil>",
       "x\r\n.\r\nQUIT\r\nMAIL FROM:<e@vil>\r\n"},
      {"a line that begins with a dot", ".hidden\n..two", ".hidden\r\n..two\r\n"},
      {"a last line of one dot", "end\n.", "end\r\n.\r\n"},
      {"bare CR and bare LF", "one\rtwo\nthree", "one\r\ntwo\r\nthree\r\n"},
      {"non-ASCII text", QString::fromUtf8("Caff\xc3\xa8 \xe2\x82\xac"), "Caff\xc3\xa8 \xe2\x82\xac\r\n"},
  };
  std::size_t n = 0;
  // All the mails are handed over before the event loop runs, so they also pass through the queue.
  // The checks below pair the nth mail with the nth case, which holds only if they arrive in the
  // order given.
  for (const auto& c : cases) smtp->replyMail("box@team.test", c.body);
  ASSERT_TRUE(attendiMail(std::size(cases), 20000));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(corpo(servers_->mailRicevute()[n++]), c.arrives);
  }
  // Nothing but the mails themselves reached the server.
  int mailFrom = 0;
  // Each comparison adds 0 or 1. Had the second case's body ended its data early, the MAIL FROM
  // line in it could have been taken as a command and counted as one more.
  for (const QJsonObject& p : servers_->passiSmtp()) mailFrom += p["step"].toString() == "MAIL";
  EXPECT_EQ(mailFrom, int(std::size(cases)));
}

TEST_F(SmtpTest, ARecipientCannotAddCommandsOrHeaders) {
  avviaSmtp();
  auto smtp = MailAccount::creaSmtp();
  QSignalSpy errori(smtp.get(), &Smtp::erroreConnessione);
  // The address loses its line break and brackets and stays one (bad)
  // address on its line: the server refuses it, and no second recipient
  // ever reaches it.
  smtp->replyMail("box@team.test>\r\nRCPT TO:<evil@else.test", "hi");
  ASSERT_TRUE(errori.wait(8000));
  for (const QJsonObject& p : servers_->passiSmtp()) {
    // The refused address leaves no RCPT step either, so one such step here would mean that a
    // recipient was accepted.
    EXPECT_NE(p["step"].toString(), "RCPT");
    EXPECT_NE(p["step"].toString(), "DATA");
  }
  EXPECT_TRUE(servers_->mailRicevute().empty());
}

TEST_F(SmtpTest, RepliesHandedOverTogetherAllArriveOldestFirst) {
  avviaSmtp();
  auto smtp = MailAccount::creaSmtp();
  for (int i = 1; i <= 3; ++i) smtp->replyMail("box@team.test", QString("reply %1").arg(i));
  ASSERT_TRUE(attendiMail(3));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(corpo(servers_->mailRicevute()[i]), QString("reply %1\r\n").arg(i + 1).toUtf8());
}

TEST_F(SmtpTest, ARefusedMailIsSentSixteenTimesEveryTenSecondsThenTheNextOneGoes) {
  // The server expects another password than the "secret" in the settings, so every login is
  // refused and every send fails the same way.
  avviaSmtp("another");
  auto smtp = MailAccount::creaSmtp();
  QSignalSpy errori(smtp.get(), &Smtp::erroreConnessione);
  smtp->replyMail("box@team.test", "first");
  smtp->replyMail("box@team.test", "second");
  auto* timer = smtp->findChild<QTimer*>("timerRitentativo");
  ASSERT_TRUE(errori.wait(8000));
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 10000);
  for (int invio = 2; invio <= 16; ++invio) {
    // Calling the slot directly spares the ten seconds between sends. Waiting for the error count
    // to reach the number of the send lets each attempt fail before the next begins.
    smtp->inviaUltimaMail();  // the timer's expiry
    ASSERT_TRUE(QTest::qWaitFor([&] { return errori.count() == invio; }, 8000)) << invio;
  }
  // Only the repeats count as attempts: 16 sends are 1 first send and 15 retries. The mail being
  // sent is not counted in the queue, so only "second" is left there.
  EXPECT_EQ(smtp->tentativi(), 15);
  EXPECT_EQ(smtp->inCoda(), 1u);
  smtp->inviaUltimaMail();  // the sixteenth send failed: given up, the second starts
  EXPECT_EQ(smtp->inCoda(), 0u);
  ASSERT_TRUE(errori.wait(8000));
  int auth = 0;
  for (const QJsonObject& p : servers_->passiSmtp()) auth += p["step"].toString() == "AUTH";
  // 16 logins for the first mail and 1 for the second. The call that gave up the first mail did
  // not send it once more.
  EXPECT_EQ(auth, 17);
}

TEST_F(SmtpTest, TheTestModeEndsAfterTheLogin) {
  avviaSmtp();
  auto smtp = MailAccount::creaSmtp();
  // The mode is set before the send, since it decides where the dialogue stops.
  smtp->setSmtpTest();
  QSignalSpy autenticato(smtp.get(), &Smtp::autenticato);
  smtp->inviaMail(" ", " ", " ", " ");
  ASSERT_TRUE(autenticato.wait(8000));
  // The login signal alone does not show that the dialogue stopped; this pause gives a wrongly
  // sent MAIL time to reach the server.
  QTest::qWait(300);
  for (const QJsonObject& p : servers_->passiSmtp()) EXPECT_NE(p["step"].toString(), "MAIL");
  EXPECT_FALSE(smtp->findChild<QTimer*>("timerRitentativo")->isActive());
}

TEST_F(SmtpTest, AMultiLineReplySplitAcrossDeliveriesIsOneReply) {
  const QString key = servers_->cartella() + "/key.pem";
  // The EHLO reply's lines, each written on its own after a pause.
  QByteArray ultimo;
  // The script refers to the server while that is still being built, which works because it runs
  // only when a line arrives on a connection. The return type is written out because some branches
  // return plain string literals.
  ScriptedTlsServer server(servers_->certificato(), key, "220 hi\r\n",
                           [&](const QByteArray& r) -> QByteArray {
                             ultimo = r;
                             if (r.startsWith("EHLO")) {
                               // "250-" announces more lines and "250 " marks the last. The second
                               // comes 100 ms after the first, so the client has to hold an
                               // unfinished reply. With the server as context, the delayed call is
                               // dropped if the server is gone by then.
                               QTimer::singleShot(100, &server, [&] {
                                 // The server is the parent of the sockets it accepts, so its
                                 // children are the open connections.
                                 for (QSslSocket* s : server.findChildren<QSslSocket*>())
                                   s->write("250 AUTH LOGIN\r\n");
                               });
                               return "250-mail.test\r\n";
                             }
                             if (r.startsWith("AUTH")) return "334 VXNlcm5hbWU6\r\n";
                             return "";
                           });
  mailProviderSettings.setSmtpPort(server.serverPort());
  auto smtp = MailAccount::creaSmtp();
  QSignalSpy errori(smtp.get(), &Smtp::erroreConnessione);
  smtp->replyMail("box@team.test", "x");
  // The script answers nothing after the login prompt, so the client stays in this state and the
  // wait cannot miss it. Smtp::kUtente is a state, unlike the fixture's kUtente, which is the
  // account's address.
  ASSERT_TRUE(QTest::qWaitFor([&] { return smtp->stato() == Smtp::kUtente; }, 5000)) << smtp->stato();
  EXPECT_EQ(errori.count(), 0);
}

TEST_F(SmtpTest, AReplyOfManyLinesIsReadToItsEndAndLineFeedsAloneEndTheDialogue) {
  const QString key = servers_->cartella() + "/key.pem";
  QByteArray lunga;
  for (int i = 0; i < 8000; ++i) lunga += "250-x\r\n";
  // The long reply is 8,000 lines of 7 bytes, 56,000 bytes before its last line. The flood is
  // 262,144 empty lines with neither a reply code nor an end, so waiting for a proper last line
  // would never finish.
  const struct {
    const char* what;
    QByteArray ehlo;  // the reply to EHLO
    bool avanti;      // the dialogue goes on to the login; else an error
  } cases[] = {
      {"an EHLO reply of 8,000 lines", lunga + "250 AUTH LOGIN\r\n", true},
      {"a flood of line feeds", QByteArray(256 * 1024, '\n'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedTlsServer server(servers_->certificato(), key, "220 hi\r\n", [&c](const QByteArray& r) {
      if (r.startsWith("EHLO")) return c.ehlo;
      if (r.startsWith("AUTH")) return QByteArray("334 VXNlcm5hbWU6\r\n");
      return QByteArray();
    });
    // Each case listens on a port of its own, which must be in the settings before the client is
    // made.
    mailProviderSettings.setSmtpPort(server.serverPort());
    auto smtp = MailAccount::creaSmtp();
    QSignalSpy errori(smtp.get(), &Smtp::erroreConnessione);
    smtp->replyMail("box@team.test", "x");
    if (c.avanti) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return smtp->stato() == Smtp::kUtente; }, 8000)) << smtp->stato();
      EXPECT_EQ(errori.count(), 0);
    } else {
      ASSERT_TRUE(errori.wait(8000));
      EXPECT_EQ(smtp->stato(), Smtp::kFine);
    }
  }
}

TEST_F(SmtpTest, AServerThatAnswersGarbageOrTooMuchEndsTheDialogueAsAnError) {
  const QString key = servers_->cartella() + "/key.pem";
  // The first greeting is a whole line without a reply code. The second is 10,485,760 digits
  // without a line end, so a client that waited for a complete line would never report an error.
  const struct {
    const char* what;
    QByteArray saluto;
  } cases[] = {
      {"garbage", "\x01\xfe\r\n"},
      {"a 10 MB greeting", QByteArray(10 * 1024 * 1024, '2')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedTlsServer server(servers_->certificato(), key, c.saluto,
                             [](const QByteArray&) { return QByteArray(); });
    mailProviderSettings.setSmtpPort(server.serverPort());
    auto smtp = MailAccount::creaSmtp();
    QSignalSpy errori(smtp.get(), &Smtp::erroreConnessione);
    smtp->replyMail("box@team.test", "x");
    ASSERT_TRUE(errori.wait(8000));
    EXPECT_EQ(smtp->stato(), Smtp::kFine);
    EXPECT_FALSE(smtp->isInviata());
    // A bad greeting is treated like any other failed send: the mail is not marked as sent and a
    // retry is scheduled.
    EXPECT_TRUE(smtp->findChild<QTimer*>("timerRitentativo")->isActive());
  }
}

}  // namespace
