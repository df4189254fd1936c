// End to end in real time: the full dashboard on boardsim's board and GPS,
// its mail account on dovecot and aiosmtpd over TLS. The crew writes "1234
// Box in" into the rider's mailbox; the race screen shows "Box in"; the
// reply with the position and, after a key, the reading confirmation reach
// the SMTP server. The time from the message's arrival in the mailbox to
// the race screen is printed (and a picture of the screen kept where
// KELVRA_SCREENSHOTS names a folder).
#include <QElapsedTimer>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <cstdio>
#include <memory>

#include "controller/Cockpit.h"
#include "controller/MailRelay.h"
#include "core/Edition.h"
#include "core/MailProviderSettings.h"
#include "display/RaceWidgetQuor.h"
#include "net/mail/Imap.h"
#include "tests/net/mail/MailServers.h"
#include "tests/support/BoardsimCockpitTest.h"

namespace {

class MailEndToEnd : public BoardsimCockpitTest {
 protected:
  void SetUp() override {
    BoardsimCockpitTest::SetUp();
    if (HasFatalFailure()) return;
    QString perche;
    if (!MailServers::disponibili(perche)) GTEST_SKIP() << perche.toStdString();
    provider_ = std::make_unique<MailProviderSettings>(mailProviderSettings);
    ASSERT_TRUE(servers_.creaCertificato());
    ASSERT_TRUE(servers_.avviaImap("rider@box.test", "secret")) << servers_.errore().toStdString();
    ASSERT_TRUE(servers_.avviaSmtp("rider@box.test", "secret")) << servers_.errore().toStdString();
    mailProviderSettings.setDomain("box.test");
    mailProviderSettings.setImapHost("127.0.0.1");
    mailProviderSettings.setImapPort(servers_.portaImap());
    mailProviderSettings.setSmtpHost("127.0.0.1");
    mailProviderSettings.setSmtpPort(servers_.portaSmtp());
    mailProviderSettings.setCaCertificates(servers_.certificato().toStdString());
    acquisitionSettings.setUserIMAP("rider");
    acquisitionSettings.setPasswordIMAP("secret");
    acquisitionSettings.setCodeIMAP("1234");
    acquisitionSettings.setImapAttivo(true);
    acquisitionSettings.setSmtpAttivo(true);
    // The simulated WiFi joins the box's network; the announcer reports it.
    acquisitionSettings.setWifiActive(true);
    acquisitionSettings.setNomeRete("Box");
    acquisitionSettings.setPassword("boxpass1");
    // Closed by a key, which sends the confirmation.
    opzioniSettings.setTempoSms(0);
  }
  void TearDown() override {
    BoardsimCockpitTest::TearDown();
    if (provider_) mailProviderSettings = *provider_;
  }
  RaceWidgetQuor* race() { return static_cast<RaceWidgetQuor*>(cockpit_->finestra()->widget(0)); }
  // The mails the SMTP server took whose text holds this.
  int mailCon(const QByteArray& testo) {
    int n = 0;
    for (const QByteArray& m : servers_.mailRicevute()) n += m.contains(testo);
    return n;
  }

  MailServers servers_;
  std::unique_ptr<MailProviderSettings> provider_;
};

TEST_F(MailEndToEnd, AMessageFromTheBoxReachesTheRaceScreenAndIsAnsweredWithThePosition) {
  if (Edition::bluetoothOnly) GTEST_SKIP() << "the Bluetooth-only edition has no mail client";
  ASSERT_TRUE(avviaBoardsim("wifi network Box boxpass1\n"));
  cockpit_ = std::make_unique<Cockpit>();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cockpit_->isAvvioInCorso(); }, 15000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return cockpit_->isWifiConnesso(); }, 15000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return cockpit_->isImapAutenticato(); }, 15000)) << servers_.logImap();
  Imap* imap = cockpit_->posta().imap();
  ASSERT_TRUE(QTest::qWaitFor([&] { return imap->stato() == Imap::kIdle; }, 10000));
  // A position for the reply.
  ASSERT_TRUE(QTest::qWaitFor([&] { return cockpit_->getFlagPredictive(); }, 15000));

  servers_.deposita(
      "From: Pit Box <box@team.test>\r\nTo: rider@box.test\r\nSubject: 1234 Box in\r\n"
      "Date: Mon, 1 Jan 2024 10:00:00 +0000\r\n\r\nBox in\r\n");
  QElapsedTimer arrivo;
  arrivo.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return race()->boxMessaggio().isVisibile(); }, 15000));
  const qint64 ms = arrivo.elapsed();
  std::printf("mail: from the mailbox to the race screen in %lld ms\n", static_cast<long long>(ms));
  const QString cartella = qEnvironmentVariable("KELVRA_SCREENSHOTS");
  const QImage schermo = cockpit_->finestra()->grab().toImage();
  EXPECT_EQ(schermo.size(), QSize(800, 480));
  if (!cartella.isEmpty()) schermo.save(cartella + "/mail-race-screen.png");
  EXPECT_EQ(race()->findChild<QLabel*>("labelTestoMessaggio")->text(), "Box in\n\n\n");

  ASSERT_TRUE(
      QTest::qWaitFor([&] { return mailCon("The Kelvra displayed the following text:") == 1; }, 15000));
  const QByteArray risposta = servers_.mailRicevute().front();
  EXPECT_TRUE(risposta.startsWith("To: box@team.test\r\nFrom: rider@box.test\r\n")) << risposta.toStdString();
  EXPECT_TRUE(risposta.contains("Box in\r\n\r\n\r\n\r\nhttps://www.google.com/maps/search/?api=1&query="))
      << risposta.toStdString();

  press("u");
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return mailCon("Confirmation of message reading at time") == 1; }, 15000));
  EXPECT_FALSE(race()->boxMessaggio().isVisibile());
  const auto caselle = servers_.caselle();
  ASSERT_EQ(caselle.size(), 1u);
  EXPECT_TRUE(caselle[0].letto);
}

}  // namespace
