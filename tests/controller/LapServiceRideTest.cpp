// The full dashboard's program on boardsim with the lap service's stand-in:
// the dashboard joins the pit's WiFi, is announced on loopback, and every
// lap and split of a two-lap ride reaches the stand-in with the times the
// circuits file keeps.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QUdpSocket>
#include <string>
#include <vector>

#include "gps/Track.h"
#include "gps/TrackManager.h"
#include "sim/GpsSimulator.h"
#include "tests/support/PortaBusVirtuale.h"
#include "tests/support/ProcessoBoardsim.h"
#include "tests/support/RootTest.h"
#include "tests/support/TestCertificate.h"

namespace {

constexpr int kGiri = 2;
constexpr int kCorsaMs = 100000;

class LapServiceRide : public RootTest {
 protected:
  std::vector<QJsonObject> ricevuti() const {
    std::vector<QJsonObject> r;
    QFile f(QString::fromStdString(root() + "/lapservice.log"));
    if (!f.open(QIODevice::ReadOnly)) return r;
    for (const QByteArray& riga : f.readAll().split('\n'))
      if (!riga.isEmpty()) r.push_back(QJsonDocument::fromJson(riga).object());
    return r;
  }
  int giriRicevuti() const {
    int n = 0;
    for (const QJsonObject& r : ricevuti())
      if (r.value("status").toInt() == 200 && r.value("path").toString() == "/_api/load_lap" &&
          r.value("body").toObject().value("sector").toString() == "0")
        ++n;
    return n;
  }
};

TEST_F(LapServiceRide, TwoLapsAndTheirSplitsReachTheLapService) {
  if (std::string(KELVRA_BRASK).empty()) GTEST_SKIP() << "built without the programs";
  TestCertificate certificato;
  ASSERT_TRUE(certificato.made()) << "python3-cryptography is missing (tools/install-deps)";

  QProcess servizio;
  servizio.start(KELVRA_LAPSERVICE, {"--cert", certificato.cert(), "--key", certificato.key(), "--log",
                                     QString::fromStdString(root() + "/lapservice.log")});
  ASSERT_TRUE(servizio.waitForReadyRead(10000));
  const QByteArray pronto = servizio.readLine();
  ASSERT_TRUE(pronto.startsWith("lapservice: listening on port ")) << pronto.constData();
  const QByteArray porta = pronto.mid(30).trimmed();

  QUdpSocket annunci;
  ASSERT_TRUE(annunci.bind(QHostAddress(QHostAddress::LocalHost), 0));
  writeFile("/home/root/settings/acquisitionSettings.cfg",
            "wifiActive=1\nnomeRete=Pit Wall\npassword=pitpass1\nlapsActive=1\nutenteLaps=rider\n"
            "passwordLaps=secret\nprefisso=Box\n");
  writeFile("/home/root/settings/lapService.cfg", "baseAddress=https://localhost:" + porta.toStdString() +
                                                      "\ncaCertificates=" + certificato.cert().toStdString() +
                                                      "\n");
  writeFile("/scenario.txt", "wifi network Pit\\x20Wall pitpass1 80\nwifi network Paddock other123\n");
  ProcessoBoardsim sim;
  std::string errore;
  const std::uint16_t portaCan = usaPortaBusVirtuale();
  ASSERT_TRUE(sim.avvia(
      KELVRA_BOARDSIM, root(), root() + "/scenario.txt", portaCan, errore,
      {"--gps-laps", QString::number(kGiri), "--gps-hold", "10", "--gps-pace", "3", "--commands", "-"}))
      << errore;

  QProcess cruscotto;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert("KELVRA_ROOT", QString::fromStdString(root()));
  ambiente.insert("QT_QPA_PLATFORM", "offscreen");
  ambiente.insert("KELVRA_VIRTUALCAN_PORT", QString::number(portaCan));
  ambiente.insert("KELVRA_ANNOUNCE_PORT", QString::number(annunci.localPort()));
  ambiente.insert("KELVRA_EXCHANGE_PORT", "0");
  cruscotto.setProcessEnvironment(ambiente);
  cruscotto.setProcessChannelMode(QProcess::MergedChannels);
  cruscotto.setStandardOutputFile(QString::fromStdString(root() + "/dashboard.log"));
  cruscotto.start(KELVRA_BRASK, QStringList());
  ASSERT_TRUE(cruscotto.waitForStarted(5000));

  // Announced on loopback with the prefix, and joined with the right passphrase.
  // The passes before the prefix arrives announce an empty text.
  QByteArray datagramma;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        while (annunci.hasPendingDatagrams()) {
          datagramma.resize(int(annunci.pendingDatagramSize()));
          annunci.readDatagram(datagramma.data(), datagramma.size());
          if (!datagramma.isEmpty()) return true;
        }
        return false;
      },
      30000));
  EXPECT_EQ(datagramma, "Box");
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return readFile("/boardsim/wifi.log")
                   .find("joined " + QByteArray("Pit Wall").toHex().toStdString()) != std::string::npos;
      },
      20000));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return readFile("/dashboard.log").find("COCKPIT:Mostrata connessione") != std::string::npos; },
      20000));

  ASSERT_TRUE(QTest::qWaitFor([&] { return giriRicevuti() >= kGiri; }, kCorsaMs))
      << "laps received: " << giriRicevuti();
  sim.processo().write("power off\n");
  ASSERT_TRUE(cruscotto.waitForFinished(40000)) << "the power-off ends the program";
  sim.ferma();
  servizio.terminate();
  servizio.waitForFinished(5000);

  // The laps of the circuits file, against what the service received.
  const TrackManager libreria(root() + "/home/root/circuiti.txt");
  const Track circuito = libreria.getTrack(Track(GpsSimulator::kCircuitName));
  std::vector<unsigned> giri;
  for (const Session& s : libreria.getSessions(circuito))
    for (const Lap& l : s.getLaps()) giri.push_back(l.lapTime.value() / 10);
  ASSERT_EQ(giri.size(), std::size_t(kGiri));
  std::vector<QJsonObject> giriServizio, settori;
  for (const QJsonObject& r : ricevuti()) {
    if (r.value("path").toString() != "/_api/load_lap" || r.value("status").toInt() != 200) continue;
    const QJsonObject corpo = r.value("body").toObject();
    (corpo.value("sector").toString() == "0" ? giriServizio : settori).push_back(corpo);
    EXPECT_EQ(corpo.value("circuit_name").toString(), GpsSimulator::kCircuitName);
    EXPECT_FALSE(r.value("repeated").toBool()) << "each crossing once";
  }
  ASSERT_EQ(giriServizio.size(), std::size_t(kGiri));
  for (int i = 0; i < kGiri; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(giriServizio[i].value("lap_number").toString(), QString::number(i + 1));
    const unsigned c = giri[i];
    EXPECT_EQ(giriServizio[i].value("lap_time").toString().toStdString(),
              QString::asprintf("00:%02u:%02u.%02u", c / 6000 % 60, c / 100 % 60, c % 100).toStdString());
  }
  const int intertempi = giriServizio[0].value("nr_of_sectors").toString().toInt() - 1;
  EXPECT_EQ(int(settori.size()), intertempi * kGiri) << "the splits of both laps";
  std::printf("lap service log:\n%s", readFile("/lapservice.log").c_str());
}

}  // namespace
