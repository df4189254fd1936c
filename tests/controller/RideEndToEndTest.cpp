// The full dashboard's program riding laps on boardsim in real time, as a
// rider would: the circuit, the recording, the laps against the ride's exact
// crossings, the board's sentences, the stop. tools/ride runs it and shows
// its figures.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/Edition.h"
#include "gps/TrackManager.h"
#include "sim/CrossingReplay.h"
#include "sim/GpsSimulator.h"
#include "tests/support/BoardsimProgramTest.h"

namespace {

constexpr int kGiri = 2;
constexpr int kSostaS = 6;         // the rider waits while the dashboard starts
constexpr int kDopoLaCorsaS = 10;  // then stands still until the power goes off

std::vector<std::string> righe(const std::string& testo) {
  std::vector<std::string> tutte;
  std::istringstream in(testo);
  for (std::string r; std::getline(in, r);) tutte.push_back(r);
  return tutte;
}

std::vector<std::string> campi(const std::string& riga) {
  std::vector<std::string> c;
  std::istringstream in(riga);
  for (std::string f; std::getline(in, f, ',');) c.push_back(f);
  return c;
}

// "hhmmss.sss" as ms of the day.
long msDi(const std::string& ora) {
  if (ora.size() < 10) return -1;
  return std::stol(ora.substr(0, 2)) * 3600000 + std::stol(ora.substr(2, 2)) * 60000 +
         std::stol(ora.substr(4, 2)) * 1000 + std::stol(ora.substr(7, 3));
}

class RideBoardsim : public BoardsimProgramTest {};

TEST_F(RideBoardsim, LapsRecordingAndTheBoardsSentencesOfARide) {
  // The full dashboard's program, started from its own test program only.
  if constexpr (!Edition::fullDashboard) GTEST_SKIP() << "the full dashboard's program";
  if (std::string(KELVRA_BRASK).empty()) GTEST_SKIP() << "built without the programs";
  GpsScenario scenario;
  scenario.laps = kGiri;
  scenario.holdSeconds = kSostaS;
  // The same ride as boardsim's: its exact laps, and how close the lap timer
  // comes to them on its fixes (the figure lapaccuracy gives for this ride).
  const GpsSimulator corsa(scenario);
  const TruthComparison previsto = compareWithTruth(CrossingReplay::ofRide(corsa), corsa.truth());
  std::vector<double> traguardi;
  for (const GpsSimulator::Crossing& c : corsa.truth())
    if (c.line == 0) traguardi.push_back(c.ms);
  ASSERT_EQ(traguardi.size(), std::size_t(kGiri + 1));
  const std::int64_t durataMs = corsa.epochs().back().utcMs - corsa.epochs().front().utcMs;
  const int spegnimentoS = int(durataMs / 1000) + kDopoLaCorsaS;

  writeFile("/home/root/settings/acquisitionSettings.cfg",
            "recordingActive=1\nautoStartCriteria=1\nminSpeed=20\nacquisitionFrequency=100\n");
  ASSERT_TRUE(avviaBoardsim("at " + std::to_string(spegnimentoS) + " power off\n",
                            {"--gps-laps", QString::number(kGiri), "--gps-hold", QString::number(kSostaS)}));
  ASSERT_TRUE(avviaProgramma(KELVRA_BRASK));
  ASSERT_TRUE(programma_.waitForFinished((spegnimentoS + 40) * 1000)) << "the power-off ends the program";
  sim_.ferma();
  const std::string registro = log();

  // The circuit near the first fix.
  EXPECT_NE(registro.find("Caricato Pista Simulata con n giri=0"), std::string::npos);

  // Every lap in the circuits file, against the ride's exact laps.
  const TrackManager libreria(root() + "/home/root/circuiti.txt");
  const Track circuito = libreria.getTrack(Track(GpsSimulator::kCircuitName));
  std::vector<Lap> giri;
  for (const Session& s : libreria.getSessions(circuito))
    giri.insert(giri.end(), s.getLaps().begin(), s.getLaps().end());
  ASSERT_EQ(giri.size(), std::size_t(kGiri));
  std::printf("lap  exact ms     dashboard ms  error ms  (lap timer on these fixes: at most %.1f ms)\n",
              previsto.maxLapErrorMs);
  std::uint32_t migliore = ~0u;
  for (std::size_t i = 0; i < giri.size(); ++i) {
    const double esatto = traguardi[i + 1] - traguardi[i];
    const double scarto = std::fabs(double(giri[i].lapTime.value()) - esatto);
    std::printf("%zu    %-12.3f %-13u %.1f\n", i + 1, esatto, giri[i].lapTime.value(), scarto);
    EXPECT_LE(scarto, previsto.maxLapErrorMs + 0.5) << "lap " << i + 1;
    migliore = std::min(migliore, giri[i].lapTime.value());
  }
  EXPECT_EQ(circuito.getBestLap().value(), migliore);

  // The best lap's sentence on serial line 2, padded to 60.
  const std::string seriale = readFile("/boardsim/serial2.log");
  EXPECT_NE(seriale.find(" 60 $BST1" + std::string(54, ' ') + "\n"), std::string::npos);
  EXPECT_NE(seriale.find(" 60 $ALLARM,"), std::string::npos);

  // One session file, started by speed, with a sample line every period of
  // each group and a "$GPS" line for every fix, until the ride stopped.
  const QStringList sessioni =
      QDir(QString::fromStdString(root() + "/home/root/dati")).entryList({"*.dat"}, QDir::Files);
  ASSERT_EQ(sessioni.size(), 1) << sessioni.join(' ').toStdString();
  EXPECT_TRUE(sessioni[0].startsWith(GpsSimulator::kCircuitName));
  const std::vector<std::string> file = righe(readFile("/home/root/dati/" + sessioni[0].toStdString()));
  std::map<int, std::vector<long>> val;
  std::vector<long> fix;
  std::vector<std::string> velocita;
  for (const std::string& r : file) {
    const std::vector<std::string> c = campi(r);
    if (c.size() > 3 && c[0] == "$VAL") {
      const std::size_t punto = c[2].find('.');
      val[std::stoi(c[1])].push_back(std::stol(c[2].substr(0, punto)) * 10 +
                                     std::stol(c[2].substr(punto + 1)));
    }
    if (c.size() >= 10 && c[0] == "$GPS") {
      fix.push_back(msDi(c[8]));
      velocita.push_back(c[7]);
    }
  }
  const std::map<int, long> periodi = {{10, 100}, {100, 10}, {200, 5}, {500, 2}};
  ASSERT_FALSE(val.empty());
  for (const auto& gruppo : val) {
    SCOPED_TRACE(gruppo.first);
    const long periodo = periodi.at(gruppo.first);
    int buchi = 0;
    for (std::size_t i = 1; i < gruppo.second.size(); ++i)
      buchi += gruppo.second[i] - gruppo.second[i - 1] != periodo;
    EXPECT_EQ(buchi, 0) << "a line every " << periodo << " ms";
    EXPECT_GT(long(gruppo.second.size()) * periodo, 60000) << "a minute and more";
  }
  ASSERT_GT(fix.size(), 600u);
  int fixMancanti = 0;
  for (std::size_t i = 1; i < fix.size(); ++i) fixMancanti += fix[i] - fix[i - 1] != 100;
  EXPECT_EQ(fixMancanti, 0) << "a fix every 100 ms";
  std::size_t fermo = 0;
  while (fermo < velocita.size() && velocita[velocita.size() - 1 - fermo] == "0.00") ++fermo;
  EXPECT_GE(fermo, 30u) << "standing for 3 s";
  EXPECT_LE(fermo, 40u) << "then stopped";
  const std::size_t stop = registro.find("Cockpit:Fermo registrazione:");
  ASSERT_NE(stop, std::string::npos);
  EXPECT_LT(stop, registro.find("Spengo il sistema")) << "stopped by the ride, not by the power-off";
}

}  // namespace
