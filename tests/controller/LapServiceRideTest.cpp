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

#include "core/Edition.h"
#include "gps/Track.h"
#include "gps/TrackManager.h"
#include "sim/GpsSimulator.h"
#include "tests/support/BoardsimProgramTest.h"
#include "tests/support/TestCertificate.h"

namespace {

constexpr int kGiri = 2;
constexpr int kCorsaMs = 100000;

class LapServiceRide : public BoardsimProgramTest {
 protected:
  // Reads the whole log again at each call, so a wait can poll it while the service is still
  // writing. A log that is not there yet gives an empty list. A line caught half written parses to
  // an empty object, which fails the callers' checks on status and path.
  std::vector<QJsonObject> ricevuti() const {
    std::vector<QJsonObject> r;
    QFile f(QString::fromStdString(root() + "/lapservice.log"));
    if (!f.open(QIODevice::ReadOnly)) return r;
    for (const QByteArray& riga : f.readAll().split('\n'))
      if (!riga.isEmpty()) r.push_back(QJsonDocument::fromJson(riga).object());
    return r;
  }
  // Counts finishes alone: an accepted load_lap with sector "0" closes a lap, while a split
  // carries its own number. An upload answered with a status other than 200 does not count.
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
  // The full dashboard's program, started from its own test program only.
  if constexpr (!Edition::fullDashboard) GTEST_SKIP() << "the full dashboard's program";
  if (std::string(KELVRA_BRASK).empty()) GTEST_SKIP() << "built without the programs";
  TestCertificate certificato;
  ASSERT_TRUE(certificato.made()) << "python3-cryptography is missing (tools/install-deps)";

  QProcess servizio;
  servizio.start(KELVRA_LAPSERVICE, {"--cert", certificato.cert(), "--key", certificato.key(), "--log",
                                     QString::fromStdString(root() + "/lapservice.log")});
  // The port is known only from the service's first line, so that line must be read before the
  // settings can name the address. The text before the port is 30 characters long, hence the
  // mid(30) below.
  ASSERT_TRUE(servizio.waitForReadyRead(10000));
  const QByteArray pronto = servizio.readLine();
  ASSERT_TRUE(pronto.startsWith("lapservice: listening on port ")) << pronto.constData();
  const QByteArray porta = pronto.mid(30).trimmed();

  QUdpSocket annunci;
  // Port 0 lets the system choose a free port, handed to the program further down in
  // KELVRA_ANNOUNCE_PORT. The socket is bound before the program starts, or the first
  // announcements would be lost.
  ASSERT_TRUE(annunci.bind(QHostAddress(QHostAddress::LocalHost), 0));
  writeFile("/home/root/settings/acquisitionSettings.cfg",
            "wifiActive=1\nnomeRete=Pit Wall\npassword=pitpass1\nlapsActive=1\nutenteLaps=rider\n"
            "passwordLaps=secret\nprefisso=Box\nhotspot=1\n");
  writeFile("/home/root/settings/lapService.cfg", "baseAddress=https://localhost:" + porta.toStdString() +
                                                      "\ncaCertificates=" + certificato.cert().toStdString() +
                                                      "\n");
  // The space in the network's name goes in as \x20, because spaces separate the fields of these
  // lines.
  ASSERT_TRUE(avviaBoardsim(
      "wifi network Pit\\x20Wall pitpass1 80\nwifi network Paddock other123\n",
      {"--gps-laps", QString::number(kGiri), "--gps-hold", "10", "--gps-pace", "3", "--commands", "-"}));
  QProcessEnvironment annuncio;
  annuncio.insert("KELVRA_ANNOUNCE_PORT", QString::number(annunci.localPort()));
  ASSERT_TRUE(avviaProgramma(KELVRA_BRASK, annuncio));

  // Announced on loopback with the prefix, and joined with the right passphrase.
  // The passes before the prefix arrives announce an empty text.
  QByteArray datagramma;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        while (annunci.hasPendingDatagrams()) {
          // Sized to the datagram first, since readDatagram drops what does not fit. An empty
          // datagram is read as well, or it would stay at the head of the queue.
          datagramma.resize(int(annunci.pendingDatagramSize()));
          annunci.readDatagram(datagramma.data(), datagramma.size());
          if (!datagramma.isEmpty()) return true;
        }
        return false;
      },
      30000));
  EXPECT_EQ(datagramma, "Box");
  // The log holds the name in hex, so Pit Wall is looked for as "joined 5069742057616c6c".
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return readFile("/boardsim/wifi.log")
                   .find("joined " + QByteArray("Pit Wall").toHex().toStdString()) != std::string::npos;
      },
      20000));
  EXPECT_TRUE(nelLog("COCKPIT:Mostrata connessione", 20000));

  ASSERT_TRUE(QTest::qWaitFor([&] { return giriRicevuti() >= kGiri; }, kCorsaMs))
      << "laps received: " << giriRicevuti();
  // The order counts: the power-off lets the program end by itself while the simulator still runs,
  // then the simulator and the service are stopped. The circuits file and the service's log are
  // compared only after that, when they are no longer being written.
  sim_.processo().write("power off\n");
  ASSERT_TRUE(sim_.processo().waitForBytesWritten(5000)) << "boardsim takes the power-off";
  ASSERT_TRUE(programma_.waitForFinished(40000)) << "the power-off ends the program";
  sim_.ferma();
  servizio.terminate();
  servizio.waitForFinished(5000);

  // The laps of the circuits file, against what the service received: each
  // lap's split crossings (its sectors 1 to 3), then its finish.
  const TrackManager libreria(root() + "/home/root/circuiti.txt");
  const Track circuito = libreria.getTrack(Track(GpsSimulator::kCircuitName));
  std::vector<Lap> giri;
  for (const Session& s : libreria.getSessions(circuito))
    for (const Lap& l : s.getLaps()) giri.push_back(l);
  ASSERT_EQ(giri.size(), std::size_t(kGiri));
  // 10530 hundredths give 00:01:45.30: 10530 / 6000 is 1 minute, 105 % 60 is 45 seconds and 30
  // hundredths remain. The hours are fixed at 00, so this holds for laps under an hour.
  const auto testo = [](const Time& t) {
    const unsigned c = t.hundredths();
    return QString::asprintf("00:%02u:%02u.%02u", c / 6000 % 60, c / 100 % 60, c % 100);
  };
  std::vector<QJsonObject> caricati;
  for (const QJsonObject& r : ricevuti()) {
    if (r.value("path").toString() != "/_api/load_lap" || r.value("status").toInt() != 200) continue;
    caricati.push_back(r.value("body").toObject());
    EXPECT_FALSE(r.value("repeated").toBool()) << "each crossing once";
  }
  constexpr int kIntertempi = 3;  // the simulated circuit's split lines
  ASSERT_EQ(caricati.size(), std::size_t(kGiri * (kIntertempi + 1)));
  for (std::size_t i = 0; i < caricati.size(); ++i) {
    SCOPED_TRACE(i);
    const QJsonObject& corpo = caricati[i];
    // Eight records, four to a lap: i = 5 belongs to the second lap (5 / 4 = 1) and is its
    // crossing 5 % 4 + 1 = 2, hence lap_number 2, sector 2 and id_request 5. Crossing 4 is the
    // finish, sent as sector 0 with the lap time in place of a sector time.
    const Lap& giro = giri[i / (kIntertempi + 1)];
    const int settore = int(i % (kIntertempi + 1)) + 1;
    EXPECT_EQ(corpo.value("circuit_name").toString(), GpsSimulator::kCircuitName);
    EXPECT_EQ(corpo.value("nr_of_sectors").toString(), QString::number(kIntertempi + 1));
    EXPECT_EQ(corpo.value("lap_number").toString(), QString::number(i / (kIntertempi + 1) + 1));
    EXPECT_EQ(corpo.value("id_request").toString(), QString::number(i));
    if (settore <= kIntertempi) {
      EXPECT_EQ(corpo.value("sector").toString(), QString::number(settore));
      EXPECT_EQ(corpo.value("sector_time").toString(), testo(giro.sectorTime[settore - 1]));
    } else {
      EXPECT_EQ(corpo.value("sector").toString(), "0");
      EXPECT_EQ(corpo.value("lap_time").toString(), testo(giro.lapTime));
    }
  }
  std::string comandi;
  for (const QByteArray& riga : QByteArray::fromStdString(log()).split('\n'))
    if (riga.startsWith("SHELL:") || riga.startsWith("SIMWIFI:")) comandi += riga.toStdString() + "\n";
  // Printed on success too, so the output of a passing run still shows the commands, the WiFi log
  // and the uploads.
  std::printf("command lines:\n%swifi world log:\n%slap service log:\n%s", comandi.c_str(),
              readFile("/boardsim/wifi.log").c_str(), readFile("/lapservice.log").c_str());
}

}  // namespace
