/*
 * Checks the lamps, icons and status texts of the race screen. Each test calls setters on the
 * screen and reads the labels, found by object name, straight afterwards; no packet is sent, so
 * the changes must not wait for a refresh. The fixture never shows the stack, hence the checks on
 * isHidden, which tells an explicit hide, and not on isVisible. What the screen needs from
 * outside, such as the mail login or the current track, is set on the fake cockpit before the
 * setter that uses it.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/AcquisitionSettings.h"
#include "core/Edition.h"
#include "core/VisualSettings.h"
#include "display/RaceScreenStyles.h"
#include "gps/Track.h"
#include "tests/display/RaceScreenFixture.h"

namespace {

using RaceScreenIndicatorsTest = RaceScreenFixture;

TEST_F(RaceScreenIndicatorsTest, RecordingIconsShowWhoRecords) {
  struct Case {
    bool video, camera;
    const char* icon;
  } cases[] = {{true, true, "labelVideoGoproRec"},
               {true, false, "labelVideoRec"},
               {false, true, "labelGoproRec"},
               {false, false, nullptr}};
  // The camera has to be active, or its battery would stay hidden in the last case as well.
  race->setGoproAttiva(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon ? c.icon : "none");
    race->setVideoRecording(c.video);
    race->setGopro(c.camera);
    for (const char* icon : {"labelVideoGoproRec", "labelVideoRec", "labelGoproRec"}) {
      // The null test comes first so that the "none" case expects all three icons hidden without
      // comparing a null name.
      EXPECT_EQ(!label(icon)->isHidden(), c.icon != nullptr && QString(icon) == c.icon) << icon;
    }
    // The camera battery shows only while nothing records.
    EXPECT_EQ(label("labelBatteriaGopro")->isHidden(), c.icon != nullptr);
  }
}

TEST_F(RaceScreenIndicatorsTest, CameraBatteryPercentage) {
  race->setGoproAttiva(true);
  race->setBatteriaGopro(99);
  EXPECT_EQ(label("labelBatteriaGoproTesto")->text(), "99%");
  race->setBatteriaGopro(100);
  // The percent sign is dropped at 100, so the text never exceeds three characters: 99 gives
  // "99%", 100 gives "100".
  EXPECT_EQ(label("labelBatteriaGoproTesto")->text(), "100");
  race->setGoproAttiva(false);
  EXPECT_EQ(label("labelBatteriaGoproTesto")->text(), "-----");
  EXPECT_TRUE(label("labelBatteriaGopro")->isHidden());
}

TEST_F(RaceScreenIndicatorsTest, TheConnectionLabelNamesWifiAndCable) {
  QLabel* connection = label("labelConnessione");
  race->setWifi(true);
  EXPECT_EQ(connection->text(), "WiFi");
  race->setCavoConnesso();
  EXPECT_EQ(connection->text(), "W+U");
  race->setCavoDisconnesso();
  EXPECT_EQ(connection->text(), "WiFi");
  EXPECT_FALSE(connection->isHidden());
  race->setWifi(false);
  EXPECT_TRUE(connection->isHidden());

  // Mail reception on and no authentication: red while WiFi is up.
  acquisitionSettings.setImapAttivo(true);
  race->setWifi(true);
  // The Bluetooth-only edition has no mail: never red.
  EXPECT_EQ(connection->palette().color(QPalette::WindowText),
            QColor(Edition::bluetoothOnly ? Qt::white : Qt::red));
  // The flag on the fake changes nothing on the screen by itself; the setter called next brings
  // the label up to date.
  cockpit->imapAutenticato = true;
  race->setImapAttivo();
  EXPECT_EQ(connection->palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST_F(RaceScreenIndicatorsTest, TheCircuitNameSendsTheCurrentCircuitsData) {
  QSignalSpy sent(race, &RaceWidgetQuor::nuoviDatiCircuiti);
  if constexpr (!Edition::fullDashboard) {
    // No lap service to send it to: the name is shown, nothing is sent.
    race->setTrackName("Mugello");
    EXPECT_EQ(sent.count(), 0);
    EXPECT_EQ(label("labelCircuito")->text(), "Circuito: Mugello");
    return;
  }
  race->setTrackName("Automatic finish line");
  ASSERT_EQ(sent.count(), 1);
  EXPECT_EQ(sent[0][0].toString(), "Circuito");
  EXPECT_EQ(sent[0][1].toInt(), 0);

  Track mugello("Mugello");
  mugello.setFinishLine(TrackLine(Position(Latitude(25957700), Longitude(6700000)), 90));
  // The setter receives just a name, so the position and angle in the signal come from the
  // cockpit's current track. It must be in place before the call.
  cockpit->trackCorrente = &mugello;
  race->setTrackName("Mugello");
  ASSERT_EQ(sent.count(), 2);
  EXPECT_EQ(sent[1][0].toString(), "Mugello");
  EXPECT_EQ(sent[1][1].toInt(), 25957700);
  EXPECT_EQ(sent[1][2].toInt(), 6700000);
  EXPECT_EQ(sent[1][3].toInt(), 90);
  EXPECT_EQ(label("labelCircuito")->text(), "Circuito: Mugello");
}

TEST_F(RaceScreenIndicatorsTest, LampsStartUpAndSector) {
  // The start-up label shows from construction, without a call.
  EXPECT_FALSE(label("labelStartup")->isHidden());
  race->mostraStartup(false);
  EXPECT_TRUE(label("labelStartup")->isHidden());
  race->setSpiaOlio(true);
  EXPECT_FALSE(label("labelSpiaOlio")->isHidden());
  race->setSplitLabel(3);
  EXPECT_EQ(label("labelSettore")->text(), "Settore attuale: 3");
  race->setRecording(true);
  EXPECT_FALSE(label("labelRec")->isHidden());
}

// Recording stopped for lack of storage or a logger fault: the rider sees
// the memory lamp, in every style, on screen and clear of the other lamps.
TEST_F(RaceScreenIndicatorsTest, TheMemoryLampShowsWhyRecordingStopped) {
  EXPECT_TRUE(label("labelSpiaMemoria")->isHidden());
  for (int stile = 0; stile < RaceScreenStyles::kStili; ++stile) {
    SCOPED_TRACE(stile);
    currentVisualSettings->setColoreSfondo(unsigned(stile));
    race->loadSettings();
    race->setSPiaMemory(true);
    const QLabel* memoria = label("labelSpiaMemoria");
    EXPECT_FALSE(memoria->isHidden());
    // Geometry is in the parent's coordinates, so it can be compared with the race screen's own
    // rectangle.
    EXPECT_TRUE(race->rect().contains(memoria->geometry()));
    for (const char* altra : {"labelSpiaOlio", "labelSpiaAcqua", "labelSpiaBatteria", "labelSpiaBenzina"})
      EXPECT_FALSE(memoria->geometry().intersects(label(altra)->geometry())) << altra;
    // Switched off at the end of each pass, so that the next style has to show the lamp afresh.
    race->setSPiaMemory(false);
    EXPECT_TRUE(memoria->isHidden());
  }
}

}  // namespace
