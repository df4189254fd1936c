// The Bluetooth-only edition's program on boardsim, with WiFi, mail and the
// lap service stored on and a stored date: it starts from its fixed clock,
// rides and records a lap, tells the PC over TCP that those services are
// off, answers nothing on the USB cable, and at the power-off keeps the
// stored date.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <string>

#include "core/Edition.h"
#include "gps/TrackManager.h"
#include "sim/GpsSimulator.h"
#include "tests/support/BoardsimProgramTest.h"

namespace {

constexpr int kAttesaMs = 20000;
constexpr int kPasso = 4;          // the ride four times faster than real time
constexpr int kSostaS = 4;         // the rider waits while the dashboard starts
constexpr int kDopoLaCorsaS = 30;  // then stands still until the power goes off

class GorvelBoardsim : public BoardsimProgramTest {
 protected:
  // What the PC application's client printed for these arguments.
  QByteArray pclink(const QStringList& argomenti) {
    QProcess client;
    client.start(KELVRA_PCLINK, argomenti);
    EXPECT_TRUE(client.waitForFinished(kAttesaMs)) << "pclink did not end";
    EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
    return client.readAllStandardOutput();
  }
};

TEST_F(GorvelBoardsim, FixedClockRideAndTheServicesOffEndToEnd) {
  if constexpr (!Edition::bluetoothOnly) GTEST_SKIP() << "the Bluetooth-only edition's program";
  if (std::string(KELVRA_GORVEL).empty() || std::string(KELVRA_PCLINK).empty())
    GTEST_SKIP() << "built without the programs";
  writeFile("/home/root/settings/acquisitionSettings.cfg",
            "recordingActive=1\nautoStartCriteria=1\nminSpeed=20\nacquisitionFrequency=10\n"
            "wifiActive=1\nImapAttivo=1\nSmtpAttivo=1\nlapsActive=1\n");
  writeFile("/home/root/settings/conversionSettings.cfg", "dataCertificato=2023-5-7\n");
  // The power goes off a while after the ride, once the PC has asked its
  // questions: the laps and the settings are saved then.
  GpsScenario scenario;
  scenario.laps = 1;
  scenario.holdSeconds = kSostaS;
  const GpsSimulator corsa(scenario);
  const int corsaS = int((corsa.epochs().back().utcMs - corsa.epochs().front().utcMs) / 1000 / kPasso);
  const int spegnimentoS = corsaS + kDopoLaCorsaS;
  ASSERT_TRUE(avviaBoardsim(
      "cable in\nat " + std::to_string(spegnimentoS) + " power off\n",
      {"--gps-laps", "1", "--gps-hold", QString::number(kSostaS), "--gps-pace", QString::number(kPasso)}));
  ASSERT_TRUE(avviaProgramma(KELVRA_GORVEL));

  // One lap, then standing still: the recording ends.
  ASSERT_TRUE(nelLog("Cockpit:Fermo registrazione:", (spegnimentoS + 10) * 1000)) << log();
  const std::string righe = log();

  // The fixed date first; the stored date's command only logged.
  const std::size_t fissa = righe.find("SHELL: date -s '2022-01-01 00:00:00' \n");
  ASSERT_NE(fissa, std::string::npos);
  EXPECT_EQ(fissa, righe.find("SHELL: ")) << "the first command run";
  EXPECT_LT(fissa, righe.find("START:Apertura cockpit:"));
  EXPECT_NE(righe.find("Cockpit: set date con:date -s '2023-5-7 00:00:00'"), std::string::npos);
  EXPECT_EQ(righe.find("SHELL: date -s '2023-5-7"), std::string::npos);
  // The fix's date is logged and not kept.
  EXPECT_NE(righe.find("Cockpit: data per certificato="), std::string::npos);
  EXPECT_EQ(righe.find("Cockpit: data per certificato=2023-5-7"), std::string::npos);
  // WiFi stored on is never switched on.
  EXPECT_NE(righe.find("SHELL: connmanctl disable wifi"), std::string::npos);
  EXPECT_EQ(righe.find("SHELL: connmanctl enable wifi"), std::string::npos);
  // The lap service stored on is off: its client hears of no circuit.
  EXPECT_EQ(righe.find("Gestore internet: aggiorno dati di"), std::string::npos);

  // The data-exchange server still answers over TCP: the edition's version,
  // WiFi and the lap service off though stored on.
  const QRegularExpressionMatch porta =
      QRegularExpression("WIFI: in ascolto sulla porta (\\d+)").match(QString::fromStdString(righe));
  ASSERT_TRUE(porta.hasMatch());
  QByteArray acquisizione;
  for (const QByteArray& r : pclink({"--port", porta.captured(1), "settings"}).split('\n'))
    if (r.startsWith("AcquisitionWifiSettings,")) acquisizione = r;
  const QList<QByteArray> campi = acquisizione.split(',');
  ASSERT_GT(campi.size(), 42) << acquisizione.toStdString();
  EXPECT_EQ(campi[13], "0") << "wifiActive";
  EXPECT_EQ(campi[16], "0") << "lapsActive";
  EXPECT_EQ(campi[42], "GORVEL 4.1");
  const std::string acquisiti = readFile("/home/root/settings/acquisitionSettings.cfg");
  EXPECT_NE(acquisiti.find("wifiActive=1"), std::string::npos) << "the stored value stays";

  // The cable is plugged in and read, and nothing answers on it.
  const QString cavo = QString::fromStdString(root() + "/boardsim/cable");
  EXPECT_EQ(pclink({"--cable", cavo, "send", "$ListaFile"}), QByteArray());
  EXPECT_EQ(pclink({"--cable", cavo, "send", "RiceviSettaggi"}), QByteArray());

  // The power-off saves the lap and the settings: the stored date stays.
  ASSERT_TRUE(programma_.waitForFinished(kAttesaMs + (spegnimentoS * 1000)))
      << "the power-off ends the program";
  const TrackManager libreria(root() + "/home/root/circuiti.txt");
  std::size_t giri = 0;
  for (const Session& s : libreria.getSessions(libreria.getTrack(Track(GpsSimulator::kCircuitName))))
    giri += s.getLaps().size();
  EXPECT_EQ(giri, 1u);
  const QStringList sessioni =
      QDir(QString::fromStdString(root() + "/home/root/dati")).entryList({"*.dat"}, QDir::Files);
  EXPECT_EQ(sessioni.size(), 1) << sessioni.join(' ').toStdString();
  EXPECT_NE(log().find("salvati contatori"), std::string::npos);
  const std::string conversione = readFile("/home/root/settings/conversionSettings.cfg");
  EXPECT_NE(conversione.find("dataCertificato=2023-5-7"), std::string::npos) << conversione;
}

}  // namespace
