// The full dashboard's program on boardsim, seen from the PC application:
// a session recorded while riding is listed and downloaded over the
// dashboard's TCP port (with the tools' client, as a person would) and over
// the USB cable; the settings are read, the motorcycle model changed by a
// settings line, and the board receives the settings of the new model;
// twenty circuits replace the library. A flood of settings requests while
// riding costs the recording no sample.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/Edition.h"
#include "tests/support/BoardsimProgramTest.h"

namespace {

constexpr int kAttesaMs = 20000;
constexpr int kCorsaMs = 90000;

// The sample lines' time base: the low 32 bits of the wall clock in ms.
std::uint32_t adesso() { return static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch()); }

std::int32_t differenza(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b); }

// The ms of the session's 10 Hz sample lines, in file order.
std::vector<std::uint32_t> campioni10Hz(const std::string& sessione) {
  std::vector<std::uint32_t> ms;
  std::istringstream righe(sessione);
  for (std::string r; std::getline(righe, r);) {
    if (r.rfind("$VAL,10,", 0) != 0) continue;
    const std::size_t punto = r.find('.', 8);
    const std::size_t virgola = r.find(',', 8);
    if (punto == std::string::npos || virgola == std::string::npos || punto > virgola) continue;
    ms.push_back(static_cast<std::uint32_t>(std::stoul(r.substr(8, punto - 8)) * 10 +
                                            std::stoul(r.substr(punto + 1, virgola - punto - 1))));
  }
  return ms;
}

class PcLinkBoardsim : public BoardsimProgramTest {
 protected:
  // Starts boardsim riding (with these scenario lines) and the program, and
  // takes the server's port from the program's log.
  ::testing::AssertionResult avviaConServer(const std::string& scenario, const QStringList& opzioni) {
    if (auto esito = avviaBoardsim(scenario, opzioni); !esito) return esito;
    if (auto esito = avviaProgramma(KELVRA_BRASK); !esito) return esito;
    if (!nelLog("WIFI: in ascolto sulla porta ", kAttesaMs))
      return ::testing::AssertionFailure() << "no server";
    const QRegularExpressionMatch porta =
        QRegularExpression("WIFI: in ascolto sulla porta (\\d+)").match(QString::fromStdString(log()));
    porta_ = porta.hasMatch() ? static_cast<quint16>(porta.captured(1).toUInt()) : 0;
    if (porta_ == 0) return ::testing::AssertionFailure() << "no port in the log";
    return ::testing::AssertionSuccess();
  }

  // The client program with these arguments: what it printed, or why it failed.
  ::testing::AssertionResult pclink(const QStringList& argomenti, QByteArray& uscita) {
    QProcess client;
    client.start(KELVRA_PCLINK, QStringList{"--port", QString::number(porta_)} + argomenti);
    if (!client.waitForFinished(kAttesaMs)) return ::testing::AssertionFailure() << "pclink did not end";
    uscita = client.readAllStandardOutput();
    if (client.exitCode() != 0)
      return ::testing::AssertionFailure() << "pclink: " << client.readAllStandardError().toStdString();
    return ::testing::AssertionSuccess();
  }

  quint16 porta_ = 0;
};

TEST_F(PcLinkBoardsim, SessionsSettingsAndCircuitsAfterARide) {
  // The full dashboard's program, started from its own test program only.
  if constexpr (!Edition::fullDashboard) GTEST_SKIP() << "the full dashboard's program";
  if (std::string(KELVRA_BRASK).empty()) GTEST_SKIP() << "built without the programs";
  writeFile("/home/root/settings/acquisitionSettings.cfg",
            "recordingActive=1\nautoStartCriteria=1\nminSpeed=20\nacquisitionFrequency=10\n");
  // The port the system gave the server, as the dashboard logs it.
  ASSERT_TRUE(avviaConServer("cable in\n", {"--gps-laps", "1", "--gps-hold", "4", "--gps-pace", "4"}));

  // One lap, then standing still: the recording ends.
  ASSERT_TRUE(nelLog("Cockpit:Fermo registrazione:", kCorsaMs)) << log();
  const QStringList file =
      QDir(QString::fromStdString(root() + "/home/root/dati")).entryList({"*.dat"}, QDir::Files, QDir::Name);
  ASSERT_EQ(file.size(), 1) << file.join(' ').toStdString();
  // The logger closes the file in its own thread: once its size holds.
  std::string contenuto;
  ASSERT_TRUE(fileFermo("/home/root/dati/" + file[0].toStdString(), contenuto, kAttesaMs));
  ASSERT_GT(contenuto.size(), 1000u);

  // Listed and downloaded with the tools' client: the lines are the file's.
  QByteArray lista;
  ASSERT_TRUE(pclink({"list"}, lista));
  const QList<QByteArray> righe = lista.trimmed().split('\n');
  ASSERT_EQ(righe.size(), 1) << lista.toStdString();
  const QList<QByteArray> campi = righe[0].split(',');
  ASSERT_GE(campi.size(), 6);
  EXPECT_TRUE(file[0].startsWith(QString::fromLatin1(campi[0]) + "_"));
  QByteArray scaricato;
  ASSERT_TRUE(pclink({"download", "0"}, scaricato));
  EXPECT_EQ(scaricato.toStdString(), contenuto.substr(0, contenuto.rfind('\n') + 1));

  // The same list over the USB cable, from the PC's end of it.
  QByteArray dalCavo;
  ASSERT_TRUE(pclink({"--cable", QString::fromStdString(root() + "/boardsim/cable"), "list"}, dalCavo));
  EXPECT_EQ(dalCavo, lista);

  // The settings read; the model changed by the vehicle line; the board
  // receives the new model's settings after the upload's end.
  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, porta_);
  ASSERT_TRUE(client.waitForConnected(kAttesaMs));
  const auto scambia = [&client](const QByteArray& invio, const QByteArray& fine) {
    client.write(invio);
    QByteArray ricevuto;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          ricevuto += client.readAll();
          return ricevuto.endsWith(fine);
        },
        kAttesaMs));
    return ricevuto;
  };
  const QList<QByteArray> settaggi = scambia("RiceviSettaggi\n", "FineSettaggi\n").split('\n');
  ASSERT_EQ(settaggi.size(), 11) << "ConnessoUsb, eight lines, the end line and nothing after";
  EXPECT_EQ(settaggi[0], "ConnessoUsb") << "the cable is in";
  QList<QByteArray> conversione;
  for (const QByteArray& riga : settaggi)
    if (riga.startsWith("ConversionWifiSettings,")) conversione = riga.split(',');
  ASSERT_EQ(conversione.size(), 322);
  EXPECT_EQ(conversione[57], "8") << "the default model";
  conversione[57] = "29";
  EXPECT_TRUE(scambia(conversione.join(',') + "\nSettaggiInviati\n", "SettaggiRicevuti\n")
                  .endsWith("SettaggiRicevuti\n"));
  EXPECT_TRUE(nelLog("DEBUG: tipo di moto setCanSettings=29", kAttesaMs));
  // Model 29's CAN profile, 10, in the board's settings write.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return readFile("/boardsim/i2c.log").find(" 0x83 FD FD FD FD FD 0A FD") != std::string::npos; },
      kAttesaMs));
  EXPECT_NE(readFile("/home/root/settings/conversionSettings.cfg").find("I,TIPO_SENSORE_ACQUA=29\n"),
            std::string::npos);

  // Twenty circuits replace the library: the circuit lines are theirs, in
  // name order, and so is the circuits file; one named in Latin-1 by the
  // PC's tool is among them, in UTF-8.
  QByteArray caricamento = "CircuitiInizio\n";
  for (int n = 20; n >= 1; --n)
    caricamento += "Circuito:Prova " + QByteArray::number(100 + n) + (n == 7 ? "\xe9" : "") +
                   ";4350.1234,N;01115.4321,E;090;\n";
  const QList<QByteArray> traguardi =
      scambia(caricamento + "CircuitiFine\nTraguardi\n", "FineTraguardi\n").split('\n');
  QStringList nomi;
  for (const QByteArray& riga : traguardi)
    if (riga.startsWith("t,")) nomi << QString::fromLatin1(riga.split(',').value(2));
  ASSERT_EQ(nomi.size(), 20) << traguardi.join('|').toStdString();
  EXPECT_EQ(nomi.front(), "Prova 101");
  EXPECT_EQ(nomi.back(), "Prova 120");
  EXPECT_NE(readFile("/home/root/circuiti.txt").find("Prova 120;"), std::string::npos);
  EXPECT_NE(readFile("/home/root/circuiti.txt").find("Prova 107\xc3\xa9;"), std::string::npos);
  EXPECT_EQ(readFile("/home/root/circuiti.txt").find("Pista Simulata"), std::string::npos);
}

// The PC asks for the settings back to back while the rider rides with
// recording on: each answer carries the board's firmware version, and the
// session holds a sample line every 100 ms all the while.
TEST_F(PcLinkBoardsim, ASettingsFloodCostsTheRecordingNoSample) {
  if constexpr (!Edition::fullDashboard) GTEST_SKIP() << "the full dashboard's program";
  if (std::string(KELVRA_BRASK).empty()) GTEST_SKIP() << "built without the programs";
  constexpr int kFloodMs = 5000;
  constexpr int kRichiesteMassime = 10000;
  constexpr int kInVolo = 16;
  writeFile("/home/root/settings/acquisitionSettings.cfg",
            "recordingActive=1\nautoStartCriteria=1\nminSpeed=20\nacquisitionFrequency=10\n");
  ASSERT_TRUE(avviaConServer("firmware 3 12\n", {"--gps-hold", "4"}));

  // Recording: the session has its first second of sample lines.
  const auto sessione = [this] {
    const QStringList file =
        QDir(QString::fromStdString(root() + "/home/root/dati")).entryList({"*.dat"}, QDir::Files);
    return file.isEmpty() ? std::string() : readFile("/home/root/dati/" + file[0].toStdString());
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return campioni10Hz(sessione()).size() >= 10; }, kCorsaMs)) << log();

  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, porta_);
  ASSERT_TRUE(client.waitForConnected(kAttesaMs));
  int inviate = 0;
  int risposte = 0;
  int conVersione = 0;
  QByteArray ricevuto;
  const auto leggi = [&] {
    ricevuto += client.readAll();
    for (int fine; (fine = ricevuto.indexOf("FineSettaggi\n")) >= 0;) {
      ++risposte;
      for (const QByteArray& riga : ricevuto.left(fine).split('\n'))
        if (riga.startsWith("AcquisitionWifiSettings,") && riga.split(',').value(43) == "12-3") ++conVersione;
      ricevuto.remove(0, fine + 13);
    }
  };
  const std::uint32_t inizio = adesso();
  const QDeadlineTimer finestra(kFloodMs);
  while (!finestra.hasExpired() && inviate < kRichiesteMassime) {
    while (inviate - risposte < kInVolo && inviate < kRichiesteMassime) {
      client.write("RiceviSettaggi\n");
      ++inviate;
    }
    client.waitForReadyRead(100);
    leggi();
  }
  const std::uint32_t fine = adesso();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        client.waitForReadyRead(10);
        leggi();
        return risposte == inviate;
      },
      kAttesaMs));
  EXPECT_GT(inviate, 50) << "a flood";
  EXPECT_EQ(conVersione, inviate) << "every answer carries the board's version";

  // The logger writes half a second behind the packets: once the session is
  // past the flood, its lines over the flood are a line every 100 ms.
  std::vector<std::uint32_t> ms;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        ms = campioni10Hz(sessione());
        return !ms.empty() && differenza(ms.back(), fine) > 1000;
      },
      kAttesaMs));
  int righe = 0;
  int persi = 0;
  for (std::size_t i = 1; i < ms.size(); ++i) {
    if (differenza(ms[i], inizio) < 0 || differenza(ms[i], fine) > 0) continue;
    ++righe;
    persi += differenza(ms[i], ms[i - 1]) / 100 - 1;
  }
  EXPECT_GE(righe + persi, differenza(fine, inizio) / 100 - 2) << "the recording ran through the flood";
  EXPECT_EQ(persi, 0) << "samples missing over " << righe + persi << " lines of " << inviate << " requests";
}

}  // namespace
