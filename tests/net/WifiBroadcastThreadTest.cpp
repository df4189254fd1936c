/*
 * Drives the WLAN announcer with its surroundings replaced by functions: the list of interfaces,
 * the sending, the clock and the wait. Most tests set `interfacce`, run passo() by hand on the
 * test's own thread and then look at the datagrams kept or the signals counted, so no real time
 * passes. Two tests start the thread instead. One gives it an invented clock, the other leaves its
 * surroundings at their defaults and listens on a real UDP socket.
 */
#include "net/wifiBroadcastThread.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>
#include <cstdlib>
#include <mutex>

#include "platform/ShellCommand.h"
#include "platform/SimWifiWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QueuedSignals.h"
#include "tests/support/RootTest.h"

namespace {

using Interfacce = std::vector<NetworkInterfaces::Interface>;

// The announcer's passes on interfaces the test sets, its datagrams kept.
class Annunciatore : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    wifiBroadcastThread::Ambiente a;
    a.interfacce = [this] { return interfacce; };
    a.invia = [this](const QByteArray& dati, const std::string& interfaccia) {
      inviati.emplace_back(interfaccia, dati);
      return inviaRiesce;
    };
    annunciatore = std::make_unique<wifiBroadcastThread>(a);
    annunciatore->inizia();
  }
  Interfacce interfacce{{"lo", {"127.0.0.1"}}};
  std::vector<std::pair<std::string, QByteArray>> inviati;
  bool inviaRiesce = true;
  // Declared last so that it is destroyed first: its functions hold `this` and use the members
  // above.
  std::unique_ptr<wifiBroadcastThread> annunciatore;
};

TEST_F(Annunciatore, TheDatagramIsThePrefixAsUtf8UpToItsFirstNul) {
  // The last case is joined from pieces because a C string ends at its first NUL: written as one
  // literal, it would reach the QString as "ab" already and prove nothing.
  const struct {
    QString prefisso;
    QByteArray dati;
  } casi[] = {{"", ""},
              {"abc", "abc"},
              {QString::fromUtf8("Città"), "Citt\xc3\xa0"},
              {QString("ab") + QChar(0) + "cd", "ab"}};
  for (const auto& c : casi) EXPECT_EQ(wifiBroadcastThread::datagramma(c.prefisso), c.dati);
  // No interface has an address, yet both wlan ones are sent to; eth0 is passed over. Each pass
  // adds two entries, so the second pass fills indices 2 and 3.
  interfacce = {{"wlan0", {}}, {"wlan1", {}}, {"eth0", {}}};
  annunciatore->passo();
  ASSERT_EQ(inviati.size(), 2u) << "one datagram a WLAN interface";
  EXPECT_TRUE(inviati[0].second.isEmpty()) << "before the first prefix";
  annunciatore->aggiornaPrefisso("Ost");
  annunciatore->passo();
  ASSERT_EQ(inviati.size(), 4u);
  EXPECT_EQ(inviati[2], std::make_pair(std::string("wlan0"), QByteArray("Ost")));
  EXPECT_EQ(inviati[3], std::make_pair(std::string("wlan1"), QByteArray("Ost")));
}

TEST_F(Annunciatore, TheAddressStateIsReportedOnceForEachChange) {
  QSignalSpy connesso(annunciatore.get(), &wifiBroadcastThread::connected);
  QSignalSpy errori(annunciatore.get(), &wifiBroadcastThread::erroreInvio);
  // The steps share one announcer, so their order matters and both counts are running totals. The
  // wired steps raise only `errori` (1, then 2) and leave the reported state at true, which is why
  // switching off afterwards still emits a change, the second.
  struct Passo {
    const char* what;
    Interfacce interfacce;
    bool trasmetti;
    int connessi;  // emissions of connected after the pass, in all
    bool ultimo;   // the last one's flag
    int errori;
  } passi[] = {
      {"no address yet", {{"wlan0", {}}}, true, 0, false, 0},
      {"the address comes", {{"wlan0", {"192.0.2.15"}}}, true, 1, true, 0},
      {"it stays", {{"wlan0", {"192.0.2.15"}}}, true, 1, true, 0},
      {"a wired address only, nothing to send on", {{"eth0", {"192.0.2.7"}}}, true, 1, true, 1},
      {"and every pass says so", {{"eth0", {"192.0.2.7"}}}, true, 1, true, 2},
      {"announcing switched off", {{"wlan0", {"192.0.2.15"}}}, false, 2, false, 2},
      {"off stays silent", {{"wlan0", {"192.0.2.15"}}}, false, 2, false, 2},
      {"on again with the address", {{"wlan0", {"192.0.2.15"}}}, true, 3, true, 2},
      {"the address lost", {{"wlan0", {}}}, true, 4, false, 2},
  };
  for (const Passo& p : passi) {
    SCOPED_TRACE(p.what);
    interfacce = p.interfacce;
    annunciatore->attivaTrasmissione(p.trasmetti);
    annunciatore->passo();
    ASSERT_EQ(connesso.count(), p.connessi);
    if (p.connessi > 0) {
      EXPECT_EQ(connesso.last().at(0).toBool(), p.ultimo);
    }
    EXPECT_EQ(errori.count(), p.errori);
  }
  // The last emission says false, the address being lost, but still carries the address known
  // before.
  EXPECT_EQ(connesso.last().at(1).toString(), "192.0.2.15") << "the last address found";
}

TEST_F(Annunciatore, Passes76WithoutAnAddressReportAnError) {
  QSignalSpy errori(annunciatore.get(), &wifiBroadcastThread::erroreInvio);
  interfacce = {{"wlan0", {}}};
  for (int i = 0; i < wifiBroadcastThread::kPassiSenzaIndirizzo; ++i) annunciatore->passo();
  EXPECT_EQ(errori.count(), 0);
  annunciatore->passo();
  EXPECT_EQ(errori.count(), 1);
  // With N for the constant, passes 1 to N are silent and pass N+1 reports. Another N passes stay
  // silent only if that report set the count back.
  for (int i = 0; i < wifiBroadcastThread::kPassiSenzaIndirizzo; ++i) annunciatore->passo();
  EXPECT_EQ(errori.count(), 1) << "counted again from 0";
}

TEST_F(Annunciatore, EachRestartRunsTheScriptAndLogsItsCount) {
  ShellCommand::clearRecorded();
  LogCapture log;
  annunciatore->restartBt();
  annunciatore->restartBt();
  EXPECT_TRUE(log.contains("Riavvio modulo BT -------------------------------------------------- n=1"));
  EXPECT_TRUE(log.contains("n=2"));
  EXPECT_EQ(ShellCommand::recorded(),
            (std::vector<std::string>{"/home/root/restartBt.sh", "/home/root/restartBt.sh"}));
}

TEST(AnnunciatoreOrologio, OnePassASecondOnTheMonotonicClock) {
  // A clock of the test's own: each wait brings it to the time asked.
  std::mutex m;
  std::int64_t adesso = 5000;
  std::vector<std::int64_t> passi;
  wifiBroadcastThread::Ambiente a;
  a.interfacce = [] { return Interfacce{{"wlan0", {}}}; };
  a.adessoMs = [&] {
    std::lock_guard<std::mutex> l(m);
    return adesso;
  };
  a.attendiFino = [&](std::int64_t fino) {
    std::lock_guard<std::mutex> l(m);
    // Three passes are recorded at 5000, 6000 and 7000, so the wait for 8000 ends at 8250. The
    // next wait must ask for 9000, not 9250. The maximum keeps the clock from running backwards
    // when the time asked is already past.
    adesso = std::max(adesso, fino) + (passi.size() == 3 ? 250 : 0);  // one pass held up 250 ms
    // Past the passes compared below, a short real sleep keeps the loop from spinning at full
    // speed until the announcer is destroyed.
    if (passi.size() > 6) QThread::msleep(1);
  };
  a.invia = [&](const QByteArray&, const std::string&) {
    std::lock_guard<std::mutex> l(m);
    passi.push_back(adesso);
    return true;
  };
  {
    // The inner block ends the announcer before `passi` is read below without the mutex.
    wifiBroadcastThread annunciatore(a);
    annunciatore.start();
    ASSERT_TRUE(QTest::qWaitFor([&] {
      std::lock_guard<std::mutex> l(m);
      return passi.size() >= 6;
    }));
  }
  const std::vector<std::int64_t> attesi = {5000, 6000, 7000, 8250, 9000, 10000};
  EXPECT_EQ(std::vector<std::int64_t>(passi.begin(), passi.begin() + 6), attesi)
      << "a late pass does not shift the ones after it";
}

TEST_F(Annunciatore, InSimulationTheDatagramsGoToLoopbackOnly) {
  QUdpSocket ascolto;
  ASSERT_TRUE(ascolto.bind(QHostAddress(QHostAddress::LocalHost), 0));
  ::setenv("KELVRA_ANNOUNCE_PORT", std::to_string(ascolto.localPort()).c_str(), 1);
  SimWifiWorld::write("wlan0", "up 192.0.2.15");
  {
    wifiBroadcastThread reale;
    const QueuedSignals<bool, QString> connesso(&reale, &wifiBroadcastThread::connected);
    // Set before start(), since a pass without a prefix sends an empty datagram and the first one
    // to arrive is the one read below.
    reale.aggiornaPrefisso("Pit");
    reale.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ascolto.hasPendingDatagrams(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return connesso.count() == 1; }, 5000));
    EXPECT_EQ(std::get<1>(connesso[0]), "192.0.2.15");
  }
  ::unsetenv("KELVRA_ANNOUNCE_PORT");
  QByteArray dati(ascolto.pendingDatagramSize(), '\0');
  QHostAddress da;
  ascolto.readDatagram(dati.data(), dati.size(), &da);
  EXPECT_EQ(dati, "Pit");
  EXPECT_TRUE(da.isLoopback());
}

}  // namespace
