/*
 * Drives the race screen through its slots and reads back the labels, area titles and dialog that
 * result. The table tests call fresh() for each case, so no case starts from what the one before
 * it left; the model and launch notice tests work on the screen the fixture made. Pictures are
 * compared with the resource images pixel by pixel. The strap icon and the error codes are read
 * after a refresh(), so there the state comes first, then the refresh, then the check.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/AcquisitionSettings.h"
#include "core/VisualSettings.h"
#include "tests/display/RaceScreenFixture.h"

namespace {

// Each case builds a race screen afresh, puts the system in one state
// through the screen's slots, and says which indicators show then.
class RaceScreenStatesTest : public RaceScreenFixture {
 protected:
  // Replaces the screen under test, so a pointer to the old one or to its labels is dangling after
  // this call. Deleting the widget also takes it out of the stack.
  void fresh() {
    delete race;
    race = new RaceWidgetQuor(controller.get(), cockpit.get(), nullptr, stack.get(), [this] { return now; });
    // Page 0 is the race screen's place; putting it back there returns the other pages to the
    // indexes they had before the deletion.
    stack->insertWidget(0, race);
    // QStackedWidget keeps showing its previous page when one is inserted before it, so the new
    // screen has to be selected explicitly.
    stack->setCurrentIndex(0);
  }
  QImage picture(const char* name) const {
    // QImage equality also depends on the format, so this and resource() both convert to ARGB32
    // before they are compared.
    return label(name)->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);
  }
  static QImage resource(const char* name) {
    return QImage(QString(":gui/res/") + name).convertToFormat(QImage::Format_ARGB32);
  }
};

TEST_F(RaceScreenStatesTest, IndicatorsByTheSystemsState) {
  const std::vector<const char*> indicators = {
      "labelSpiaBatteria",  "labelSpiaOlio",      "labelSpiaAcqua",          "labelSpiaBenzina",
      "labelRec",           "labelChiusuraFile",  "labelVideoRec",           "labelGoproRec",
      "labelVideoGoproRec", "labelBatteriaGopro", "labelBatteriaGoproTesto", "labelConnessione",
      "labelStartup",       "labelDiagEwc",       "labelErroreDiagnosi",
  };
  // The set is the complete answer for a case: an indicator of the list above that is not named in
  // it must be hidden.
  struct Case {
    const char* what;
    std::function<void(RaceWidgetQuor*)> state;
    std::set<std::string> shown;
  } cases[] = {
      {"just built", [](RaceWidgetQuor*) {}, {"labelStartup"}},
      {"start-up over", [](RaceWidgetQuor* r) { r->mostraStartup(false); }, {}},
      {"battery, oil and water lamps",
       [](RaceWidgetQuor* r) {
         // A screen just built shows the start-up label, as the first case says, so the later
         // cases turn it off before setting their own state.
         r->mostraStartup(false);
         r->setSpiaBatteria(true);
         r->setSpiaOlio(true);
         r->setSpiaAcqua(true);
       },
       {"labelSpiaBatteria", "labelSpiaOlio", "labelSpiaAcqua"}},
      {"a lamp off again",
       [](RaceWidgetQuor* r) {
         r->mostraStartup(false);
         r->setSpiaOlio(true);
         r->setSpiaOlio(false);
       },
       {}},
      {"fuel reserve",
       [](RaceWidgetQuor* r) { r->mostraStartup(false), r->setSpiaBenzina(true); },
       {"labelSpiaBenzina"}},
      {"recording, then the file closing",
       [](RaceWidgetQuor* r) {
         r->mostraStartup(false);
         r->setRecording(true);
         r->setFileClosing(true);
       },
       {"labelRec", "labelChiusuraFile"}},
      {"camera connected, nothing recording",
       [](RaceWidgetQuor* r) {
         r->mostraStartup(false);
         r->setGoproAttiva(true);
       },
       {"labelBatteriaGopro", "labelBatteriaGoproTesto"}},
      {"camera recording",
       [](RaceWidgetQuor* r) {
         r->mostraStartup(false);
         // A recording camera swaps its battery icon and text for the recording label; compare the
         // case before, where it is only connected.
         r->setGoproAttiva(true);
         r->setGopro(true);
       },
       {"labelGoproRec"}},
      {"video recorder and camera recording",
       [](RaceWidgetQuor* r) {
         r->mostraStartup(false);
         r->setGoproAttiva(true);
         r->setGopro(true);
         // With both recording, one combined label replaces the two single ones, so neither
         // labelVideoRec nor labelGoproRec is in the set.
         r->setVideoRecording(true);
       },
       {"labelVideoGoproRec"}},
      {"video recorder alone",
       [](RaceWidgetQuor* r) {
         r->mostraStartup(false);
         r->setVideoRecording(true);
       },
       {"labelVideoRec"}},
      {"the USB key in",
       [](RaceWidgetQuor* r) {
         r->mostraStartup(false);
         r->setCavoConnesso();
       },
       {"labelConnessione"}},
      {"the USB key out again, WiFi off",
       [](RaceWidgetQuor* r) {
         r->mostraStartup(false);
         r->setCavoConnesso();
         r->setCavoDisconnesso();
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    c.state(race);
    for (const char* name : indicators) {
      // isHidden() reads the label's own flag, whereas isVisible() would also be false when a
      // parent is not shown.
      EXPECT_EQ(!label(name)->isHidden(), c.shown.count(name) == 1) << name;
    }
  }
}

TEST_F(RaceScreenStatesTest, ModelSixtyEightShowsItsFuelReserveInTheAreasOnly) {
  impostaTipoMotoSenzaSeguito(68);
  visualSettingsPista.setVisualItemArea(12, 3);  // counter C in area 3
  race->setSpiaBenzina(true);
  EXPECT_TRUE(label("labelSpiaBenzina")->isHidden());
  // titoloArea() counts from 0, so index 2 is the area numbered 3 above. The reserve changes the
  // counter's title instead of lighting the lamp.
  EXPECT_EQ(race->titoloArea(2), "Counter Fuel:");
  race->setSpiaBenzina(false);
  EXPECT_EQ(race->titoloArea(2), "Counter C:");

  // Its ECU error codes.
  refresh(100, packetWith({{5, 20, 15}}));
  // The third number of the triple is the error code. 15 has no text of its own, yet the lamp
  // still lights, with the text for an unknown code.
  EXPECT_FALSE(label("labelDiagEwc")->isHidden());
  EXPECT_EQ(label("labelErroreDiagnosi")->text(), "Codice sconosciuto");
  refresh(100, packetWith({{5, 20, 63}}));
  EXPECT_EQ(label("labelErroreDiagnosi")->text(), "Att. valvola secondaria");
  // Code 0 means no error and hides both the lamp and the text left by code 63.
  refresh(100, packetWith({{5, 20, 0}}));
  EXPECT_TRUE(label("labelDiagEwc")->isHidden());
  EXPECT_TRUE(label("labelErroreDiagnosi")->isHidden());
}

TEST_F(RaceScreenStatesTest, TheStrapIconByItsState) {
  struct Case {
    const char* what;
    std::function<void(RaceWidgetQuor*)> state;
    const char* picture;
  } cases[] = {
      {"searching", [](RaceWidgetQuor* r) { r->setRicercaBt(true); }, "bluetooth.png"},
      {"search failed", [](RaceWidgetQuor* r) { r->setErroreBt(); }, "bluetoothRed.png"},
      {"connected, no beat yet", [](RaceWidgetQuor*) {}, "cuoreTrasp.png"},
      {"a negative beat is none", [](RaceWidgetQuor* r) { r->setBattito(-5); }, "cuoreTrasp.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    race->setFasciaAttiva(true);
    c.state(race);
    // The label is read only after a refresh, once the strap is active and the case's state is
    // set.
    refresh();
    EXPECT_EQ(picture("labelCuore"), resource(c.picture));
  }
  // 60 beats a minute: a period of 10 refreshes, small for 40 % of it.
  fresh();
  race->setFasciaAttiva(true);
  race->setBattito(60);
  std::string phases;
  for (int i = 0; i < 10; ++i) {
    refresh();
    // A refresh counts as small only if the picture is exactly the small heart; whatever else is
    // shown becomes B.
    phases += picture("labelCuore") == resource("cuorePiccolo.png") ? 's' : 'B';
  }
  // The counter now stands at the last of the ten refreshes, so the first was 9 earlier. The
  // heart's phase follows this counter and not the moment the beat was set.
  const unsigned first = race->cicliRefresh() - 9;
  std::string expected;
  // Remainders 0 to 4 are small, five refreshes in ten. With the counter at 12 after the loop, k
  // runs from 3 to 12 and the string is ssBBBBBsss.
  for (unsigned k = first; k < first + 10; ++k) expected += (k % 10) <= 4 ? 's' : 'B';
  EXPECT_EQ(phases, expected);
}

TEST_F(RaceScreenStatesTest, TheLaunchNoticeIsOneWindowShownOnce) {
  race->mostraIstruzioniLaunch(true);
  race->mostraIstruzioniLaunch(true);
  const QList<QDialog*> windows = race->findChildren<QDialog*>("dialogoCalibrazione");
  // Two calls in a row must leave one dialog. The assertion stops the test here, as windows[0] is
  // used below.
  ASSERT_EQ(windows.size(), 1);
  EXPECT_TRUE(windows[0]->isVisible());
  EXPECT_TRUE(windows[0]->findChild<QLabel*>()->text().contains("Tirare la frizione"));
  race->mostraIstruzioniLaunch(false);
  // Hiding must not delete the dialog: the same pointer is read again after the notice is shown
  // once more.
  EXPECT_FALSE(windows[0]->isVisible());
  race->mostraIstruzioniLaunch(true);
  EXPECT_EQ(race->findChildren<QDialog*>("dialogoCalibrazione").size(), 1) << "shown again, not made again";
  EXPECT_TRUE(windows[0]->isVisible());
}

}  // namespace
