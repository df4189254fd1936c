#include "net/GestoreInternet.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <memory>

#include "core/LapServiceSettings.h"
#include "net/LapServiceRequests.h"
#include "sim/LapServiceStandIn.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RootTest.h"
#include "tests/support/TestCertificate.h"

namespace {

// A file that does not open reads as empty bytes, so the failure shows later, when the certificate
// or key is built from them.
QByteArray leggi(const QString& file) {
  QFile f(file);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// The client against the stand-in on loopback over HTTPS, its ticks given
// by the test (each invioDati() call is one 5 s tick), 2023-05-06 14:07 by
// its clock.
class GestoreInternetTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    ASSERT_TRUE(certificato_.made()) << "python3-cryptography is missing (tools/install-deps)";
    avvia(LapServiceStandIn::Opzioni());
    lapServiceSettings.setCaCertificates(certificato_.cert().toStdString());
    // The clock stands still, so the first test can compare the event date and session text
    // exactly.
    nuovoClient([] { return QDateTime(QDate(2023, 5, 6), QTime(14, 7), Qt::UTC).toMSecsSinceEpoch(); });
  }
  // A client past its own first tick (100 ms after it is made, nothing to
  // send yet): from then on the ticks are the test's alone, as each one
  // puts the next timed tick 5 s away.
  void nuovoClient(GestoreInternet::Orologio orologio = {}) {
    client = std::make_unique<GestoreInternet>(&manager, std::move(orologio));
    // The timer exists only once the first tick has run, so a timer that is not null marks that
    // tick as past.
    EXPECT_TRUE(QTest::qWaitFor([&] { return client->timer() != nullptr; }, 5000)) << "the first tick";
  }
  void TearDown() override {
    client.reset();
    servizio.reset();
    lapServiceSettings.restoreDefaults();
    RootTest::TearDown();
  }
  void avvia(const LapServiceStandIn::Opzioni& opzioni) {
    servizio = std::make_unique<LapServiceStandIn>(opzioni, QSslCertificate(leggi(certificato_.cert())),
                                                   QSslKey(leggi(certificato_.key()), QSsl::Ec));
    ASSERT_TRUE(servizio->ascolta(0));
    // Port 0 lets the system pick a free one, so the address can be written only after ascolta()
    // has succeeded.
    lapServiceSettings.setBaseAddress("https://localhost:" + std::to_string(servizio->serverPort()));
  }
  void accedi(bool pubblici = false) { client->aggiornaCredenziali(true, pubblici, "rider", "secret"); }
  // One tick, then the answer of the request it sent, if any.
  void tick() {
    const std::size_t prima = servizio->registro().size();
    const int stato = client->stato();
    client->invioDati();
    const auto attende = [&] {
      return client->stato() == GestoreInternet::kAttesaToken ||
             client->stato() == GestoreInternet::kAttesaConferma;
    };
    // A tick that sent no request leaves the client in neither waiting state, and there is no
    // answer to wait for.
    if (!attende()) return;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !attende(); }, 10000))
        << "no answer after state " << stato << ", requests " << prima;
  }

  TestCertificate certificato_;
  // Declared before the client, which keeps using it, so that it is destroyed after the client.
  QNetworkAccessManager manager;
  std::unique_ptr<LapServiceStandIn> servizio;
  std::unique_ptr<GestoreInternet> client;
};

TEST_F(GestoreInternetTest, ALapAndItsSplitGoOutInOrderByteForByteAndLeaveOnlyOnceConfirmed) {
  accedi(true);
  // The quotes and the backslash in the name must come out escaped in the body compared below.
  client->nuoviDatiCircuiti("Autodromo \"Test\" \\ Nord", 27000000, -5400000, 93);
  // Three split points cut the lap into four sectors, hence "nr_of_sectors":"4" in the request.
  client->aggiornaNumeroIntertempi(3);
  client->nuovaSessione();
  client->nuovoTragardo(8345, 5.5);
  client->nuovoSplit1(2500);
  ASSERT_EQ(client->inCoda(), 2u);
  EXPECT_EQ(client->primo()->getGiro(), 1);

  tick();  // login
  EXPECT_EQ(client->stato(), GestoreInternet::kInvio);
  tick();  // the lap
  tick();  // the split
  tick();  // nothing left: no request
  ASSERT_EQ(servizio->registro().size(), 3u);
  EXPECT_EQ(servizio->registro()[0].value("path").toString(), "/_api/login");
  EXPECT_EQ(servizio->registro()[0].value("body").toObject().value("password").toString(), "********");
  // Compared as raw text, because a parsed object would hide a change in field order or number
  // format. The lap time of 8345 hundredths is 83.45 s, sent as 00:01:23.45.
  EXPECT_EQ(servizio->registro()[1].value("raw").toString(),
            R"({"event_date":"2023-05-06T14:07","session":"2023-05-06T14:07","lap_number":"1","sector":"0",)"
            R"("lap_time":"00:01:23.45","sector_time":"00:01:23.45","id_request":"0","max_speed":"5.50",)"
            R"("is_public":"True","nr_of_sectors":"4","circuit_name":"Autodromo \"Test\" \\ Nord",)"
            R"("latitude":"27000000","longitude":"-5400000","direction":"93"})");
  const QJsonObject split = servizio->registro()[2].value("body").toObject();
  EXPECT_EQ(split.value("lap_number").toString(), "2") << "the split after the finish is the new lap's";
  EXPECT_EQ(split.value("sector").toString(), "1");
  EXPECT_EQ(split.value("id_request").toString(), "1");
  EXPECT_EQ(split.value("max_speed").toString(), "0.00");
  EXPECT_EQ(client->inCoda(), 0u);
  // The number starts at 0 and has moved on once for each of the two confirmed records; the login
  // does not count.
  EXPECT_EQ(client->numeroRichiesta(), 2);
}

TEST_F(GestoreInternetTest, WhatTheServiceAnswersDecidesTheNextStepAndNoRecordIsLost) {
  struct Caso {
    const char* what;
    QByteArray rispostaGiro;
    bool rifiutaLogin;
    int statoAtteso;
    std::size_t restano;
    QByteArray token = LapServiceStandIn::Opzioni().token;
  } casi[] = {
      {"confirmed", "", false, GestoreInternet::kInvio, 0},
      {"refused login: login again", "", true, GestoreInternet::kLogin, 1},
      {"not JSON", "<html>busy</html>", false, GestoreInternet::kRicomincia, 1},
      {"an id below the request number", R"({"id":-1})", false, GestoreInternet::kInvio, 1},
      {"an id that is no number reads 0", R"({"id":"x"})", false, GestoreInternet::kInvio, 0},
      {"10 MB", QByteArray(10 * 1024 * 1024, 'x'), false, GestoreInternet::kRicomincia, 1},
      {"60 KB, all read", QByteArray(60 * 1024, 'x'), false, GestoreInternet::kRicomincia, 1},
      {"a short token keeps the old one (none): the upload is refused", "", false,
       GestoreInternet::kRicomincia, 1, "abc"},
  };
  // The answer's id is compared with the request number, 0 for a new client. An id of -1 is below
  // it, so the record stays queued and the client remains ready to send; "x" reads as 0, which is
  // enough to confirm. An answer that is not JSON keeps the record too, but sends the client back
  // through a restart.
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.what);
    LapServiceStandIn::Opzioni o;
    o.rispostaGiro = c.rispostaGiro;
    o.rifiutaLogin = c.rifiutaLogin;
    o.token = c.token;
    avvia(o);
    nuovoClient();
    accedi();
    client->nuovoTragardo(9000, 120.0);
    const LogCapture log;
    tick();
    // A refused login already puts the client back at kLogin, and a second tick would only send
    // another login.
    if (!c.rifiutaLogin) tick();
    EXPECT_EQ(client->stato(), c.statoAtteso);
    EXPECT_EQ(client->inCoda(), c.restano);
    // An answer is logged by its beginning only: one every tick may come.
    for (const std::string& riga : log.lines()) EXPECT_LE(riga.size(), 300u) << riga.substr(0, 80);
  }
}

TEST_F(GestoreInternetTest, AServiceDownIsTriedAgainEveryTickUntilItIsBack) {
  accedi();
  client->nuovoTragardo(9000, 120.0);
  servizio->setGiu(true);
  for (int i = 0; i < 3; ++i) {
    tick();
    EXPECT_EQ(client->stato(), GestoreInternet::kLogin);
  }
  EXPECT_EQ(client->inCoda(), 1u);
  servizio->setGiu(false);
  // The first tick with the service back logs in, the second sends the lap that waited in the
  // queue.
  tick();
  tick();
  EXPECT_EQ(client->inCoda(), 0u);
  EXPECT_EQ(servizio->giri().size(), 1u);
}

TEST_F(GestoreInternetTest, ARequestNeverAnsweredIsGivenUpAtThe150thTick) {
  // A server that takes the connection and never says a word.
  QTcpServer muto;
  ASSERT_TRUE(muto.listen(QHostAddress::LocalHost, 0));
  lapServiceSettings.setBaseAddress("https://127.0.0.1:" + std::to_string(muto.serverPort()));
  accedi();
  client->nuovoTragardo(9000, 120.0);
  // The ticks are given directly here: tick() would wait ten seconds for an answer that never
  // comes.
  client->invioDati();
  ASSERT_EQ(client->stato(), GestoreInternet::kAttesaToken);
  // The tick above sent the login and is not counted as waiting. These are waits 1 to 149, and the
  // next call is the 150th, which gives up and keeps the lap.
  for (int t = 1; t <= 149; ++t) client->invioDati();
  EXPECT_EQ(client->stato(), GestoreInternet::kAttesaToken) << "149 ticks of waiting";
  client->invioDati();
  EXPECT_EQ(client->stato(), GestoreInternet::kLogin);
  EXPECT_EQ(client->inCoda(), 1u);
}

TEST_F(GestoreInternetTest, UploadOffQueuesNothingAndEmptiesTheQueueAtTheNextTick) {
  client->nuovoTragardo(9000, 120.0);
  EXPECT_EQ(client->inCoda(), 0u) << "off from the start";
  EXPECT_EQ(client->giro(), 1) << "the lap number does not advance";
  accedi();
  client->nuovoTragardo(9000, 120.0);
  client->nuovoSplit2(3000);
  EXPECT_EQ(client->primo()->getSessione(), "1990-01-01T00:00 ") << "no session opened";
  // Switching off does not touch the queue by itself; the following tick empties it, and sends no
  // login either.
  client->aggiornaCredenziali(false, false, "rider", "secret");
  client->invioDati();
  EXPECT_EQ(client->inCoda(), 0u);
  EXPECT_TRUE(servizio->registro().empty());
}

TEST_F(GestoreInternetTest, TheServiceCertificateMustBeTrusted) {
  // The system's certificates only: the stand-in's is refused, never ignored.
  lapServiceSettings.setCaCertificates("");
  LogCapture log;
  accedi();
  client->nuovoTragardo(9000, 120.0);
  client->invioDati();
  ASSERT_TRUE(QTest::qWaitFor([&] { return client->stato() == GestoreInternet::kRicomincia; }, 10000));
  EXPECT_TRUE(log.contains("handle error"));
  EXPECT_TRUE(servizio->registro().empty()) << "nothing reached the service";
  // The tick after a failed connection only returns the state to kLogin; the lap is still queued
  // for the next attempt.
  client->invioDati();
  EXPECT_EQ(client->stato(), GestoreInternet::kLogin);
  EXPECT_EQ(client->inCoda(), 1u);
}

TEST_F(GestoreInternetTest, InTheNetworkThreadEveryTickIsThatThreads) {
  // As the controller builds it: the manager moved there first, then the client.
  QThread rete;
  rete.start();
  auto* gestore = new QNetworkAccessManager();
  gestore->moveToThread(&rete);
  auto* inRete = new GestoreInternet(gestore);
  inRete->moveToThread(&rete);
  // The call is queued to the network thread and may run after this statement returns, so the
  // pointer is captured by value.
  QMetaObject::invokeMethod(inRete, [inRete] {
    inRete->aggiornaCredenziali(true, false, "rider", "secret");
    inRete->nuovoTragardo(9000, 120.0);
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return !servizio->registro().empty(); }, 10000)) << "the first tick logs in";
  const QThread* threadDelTimer = nullptr;
  // The blocking call lets the lambda write to a local variable by reference, as this thread waits
  // until it has run.
  QMetaObject::invokeMethod(
      inRete, [&] { threadDelTimer = inRete->timer() ? inRete->timer()->thread() : nullptr; },
      Qt::BlockingQueuedConnection);
  // A timer of another thread cannot be started again from this one: the ticks would stop.
  EXPECT_EQ(threadDelTimer, &rete);
  // Both objects are deleted in the thread they live in, the client before its manager. This has
  // to happen before quit(), because the call needs that thread's event loop to be running.
  QMetaObject::invokeMethod(
      inRete,
      [inRete, gestore] {
        delete inRete;
        delete gestore;
      },
      Qt::BlockingQueuedConnection);
  rete.quit();
  rete.wait();
}

TEST(LapServiceRequests, TimesSpeedsAndTheLoginBody) {
  const struct {
    unsigned centesimi;
    const char* testo;
  } tempi[] = {{8345, "00:01:23.45"}, {372304, "00:02:03.04"}, {0, "00:00:00.00"}, {359900, "00:59:59.00"}};
  for (const auto& t : tempi) EXPECT_EQ(LapServiceRequests::tempoTesto(t.centesimi), t.testo) << t.centesimi;
  EXPECT_EQ(LapServiceRequests::corpoLogin("rider", "s3cret"), R"({"username":"rider","password":"s3cret"})");
  // Put in unescaped, this name would close its string early and add a password field of its own,
  // and the username would read back as "a". The password's backslash would swallow its closing
  // quote and leave no valid JSON.
  const QByteArray strano = LapServiceRequests::corpoLogin("a\",\"password\":\"x", "b\\");
  const QJsonObject letto = QJsonDocument::fromJson(strano).object();
  EXPECT_EQ(letto.size(), 2) << strano.constData();
  EXPECT_EQ(letto.value("username").toString(), "a\",\"password\":\"x");
  EXPECT_EQ(letto.value("password").toString(), "b\\");
}

}  // namespace
