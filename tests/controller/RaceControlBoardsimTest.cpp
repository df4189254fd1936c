// The controller in-process: with boardsim in real time on a transponder
// vehicle, the board's transponder events time a lap and its splits, its
// race-direction words put flags and a message on the race screen and the
// flag lamp's sentences on serial line 2, and the pit event starts the
// countdown; without it, the quick copy's wait for the logger and the
// circuit import into the one library.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <memory>
#include <string>

#include "controller/Cockpit.h"
#include "core/Edition.h"
#include "display/RaceWidgetQuor.h"
#include "gps/Track.h"
#include "tests/support/BoardsimCockpitTest.h"
#include "vehicle/ConversionSettings.h"

namespace {

int conta(const std::string& testo, const std::string& cosa) {
  int n = 0;
  for (std::size_t i = testo.find(cosa); i != std::string::npos; i = testo.find(cosa, i + 1)) ++n;
  return n;
}

class RaceControlCockpit : public BoardsimCockpitTest {
 protected:
  RaceControlCockpit() { dialogTimeScale_ = 0.01; }
};

using CockpitBoardsimRaceControl = RaceControlCockpit;
using CockpitRaceControl = RaceControlCockpit;

TEST_F(CockpitBoardsimRaceControl, TransponderLapsFlagsAndThePitCountdownEndToEnd) {
  // Model 71 with a transponder timing on finish events, a 30 s pit time;
  // saved, for boardsim reads the transponder type from the file.
  conversionSettings.setTipoMoto(71);
  conversionSettings.setTransponder(4);
  conversionSettings.setTempopit(30);
  conversionSettings.salva();
  QElapsedTimer orologio;
  orologio.start();
  ASSERT_TRUE(
      avviaBoardsim("at 22 transponder finish\n"
                    "at 28 transponder split1\n"
                    "at 34 transponder finish\n"
                    "at 35 race-direction 0x20 0 0 0 0 0\n"        // yellow
                    "at 36.5 race-direction 0x10 0 0x08 0 25 0\n"  // red, and a penalty
                    "at 38 race-direction 0 0 0 0 0 0\n"           // clear
                    "at 39 transponder pit\n"));
  Cockpit cockpit;
  // The crossings for the online lap service, which the Bluetooth-only
  // edition lacks: there the lap and its sentences come without them.
  QSignalSpy sessioni(&cockpit, &Cockpit::nuovaSessione);
  QSignalSpy settori(&cockpit, &Cockpit::nuovoSplit1);
  QSignalSpy traguardi(&cockpit, &Cockpit::nuovoTragardo);
  auto* gara = qobject_cast<RaceWidgetQuor*>(cockpit.finestra()->widget(0));
  ASSERT_NE(gara, nullptr);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return !cockpit.isAvvioInCorso() && cockpit.getRegistraMappa(); }, 20000));
  ASSERT_LT(orologio.elapsed(), 21000) << "ready before the first event";

  ASSERT_TRUE(QTest::qWaitFor([&] { return gara->isBandieraVisibile(); }, 40000));
  EXPECT_EQ(cockpit.getNumeroGiri(), 1);
  // A lap of 12 s, to the board's clock.
  const QString giro = cockpit.getUltimoGiroTesto();
  EXPECT_TRUE(giro == "00:12.00" || giro == "00:11.99" || giro == "00:12.01") << giro.toStdString();
  const int servizio = Edition::bluetoothOnly ? 0 : 1;
  EXPECT_EQ(sessioni.count(), servizio);
  EXPECT_EQ(settori.count(), servizio);
  EXPECT_EQ(traguardi.count(), servizio);
  ASSERT_TRUE(QTest::qWaitFor([&] { return gara->isComunicazioneX2Visibile(); }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !gara->isBandieraVisibile(); }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return gara->isPitVisibile(); }, 5000));

  const std::string seriale = readFile("/boardsim/serial2.log");
  EXPECT_EQ(conta(seriale, "$FLAG_ON"), 1) << "yellow, then red: one lamp-on sentence";
  EXPECT_EQ(conta(seriale, "$FLAG_OFF"), 1);
  EXPECT_LT(seriale.find("$FLAG_ON"), seriale.find("$FLAG_OFF"));
  EXPECT_NE(seriale.find(" 60 $BST1" + std::string(54, ' ') + "\n"), std::string::npos)
      << "the first lap is the best";
  sim_.ferma();
}

TEST_F(CockpitRaceControl, TheCopyWaitsForTheLoggersAnswer) {
  Cockpit cockpit;
  EXPECT_FALSE(cockpit.isChiusuraFileInCorso());
  cockpit.setDownloadInCorso(true);
  EXPECT_TRUE(cockpit.isDownloadInCorso());
  EXPECT_TRUE(cockpit.isChiusuraFileInCorso()) << "until the logger has done what was queued to it";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cockpit.isChiusuraFileInCorso(); }, 5000));
  cockpit.setDownloadInCorso(false);
  EXPECT_FALSE(cockpit.isDownloadInCorso());
}

TEST_F(CockpitRaceControl, ImportedCircuitsGoIntoTheOneLibrary) {
  Cockpit cockpit;
  Track nuovo("Nuovo");
  nuovo.setFinishLine(TrackLine(Position(Latitude(25957700), Longitude(6700000)), 90));
  if (!cockpit.getFlagGui()) {
    EXPECT_FALSE(cockpit.importaCircuiti({nuovo})) << "no library to merge into yet";
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return cockpit.getFlagGui(); }, 10000));
  ASSERT_TRUE(cockpit.importaCircuiti({nuovo}));
  EXPECT_NE(readFile("/home/root/circuiti.txt").find("Nuovo;"), std::string::npos);
  ASSERT_NE(cockpit.getTrackCorrente(), nullptr);
  EXPECT_FALSE(cockpit.getTrackCorrente()->getFinishLine().isValid())
      << "an empty circuit until the next search";
  auto* gara = qobject_cast<RaceWidgetQuor*>(cockpit.finestra()->widget(0));
  EXPECT_EQ(gara->findChild<QLabel*>("labelCircuito")->text(), "Circuito: circuito non trovato");
}

}  // namespace
