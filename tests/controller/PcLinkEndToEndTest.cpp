// The full dashboard's program on boardsim, seen from the PC application:
// a session recorded while riding is listed and downloaded over the
// dashboard's TCP port (with the tools' client, as a person would) and over
// the USB cable; the settings are read, the motorcycle model changed by a
// settings line, and the board receives the settings of the new model;
// twenty circuits replace the library.
#include <gtest/gtest.h>

#include <QDir>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <string>

#include "core/Edition.h"
#include "tests/support/BoardsimProgramTest.h"

namespace {

constexpr int kAttesaMs = 20000;
constexpr int kCorsaMs = 90000;

class PcLinkBoardsim : public BoardsimProgramTest {
 protected:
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
  ASSERT_TRUE(avviaBoardsim("cable in\n", {"--gps-laps", "1", "--gps-hold", "4", "--gps-pace", "4"}));
  ASSERT_TRUE(avviaProgramma(KELVRA_BRASK));

  // The port the system gave the server, as the dashboard logs it.
  ASSERT_TRUE(nelLog("WIFI: in ascolto sulla porta ", kAttesaMs));
  const QRegularExpressionMatch porta =
      QRegularExpression("WIFI: in ascolto sulla porta (\\d+)").match(QString::fromStdString(log()));
  ASSERT_TRUE(porta.hasMatch());
  porta_ = static_cast<quint16>(porta.captured(1).toUInt());
  ASSERT_NE(porta_, 0);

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

}  // namespace
