// The ECU mode boxes of the race screen as the controller feeds them: texts,
// colours, pictures and visibility per model, the last-value rule, and
// values outside the boxes' tables.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "display/ecu/EcuBoxes.h"
#include "tests/display/EcuBoxesFixture.h"
#include "vehicle/ConversionSettings.h"

namespace {

// A V4 report: mode, ABS, DTC/EBC/DQS word, calibration and DWC, DSC and
// the selected setting, launch word, suspension state, highlights, pit.
struct V4 {
  // A row gives the leading words that matter to it and the rest keep these values, so an empty
  // row is the plain report: ABS 2, DTC 3, EBC 2, no launch and no calibration. The order must
  // stay that of the arguments of setParametriV4.
  uint d1 = 0x09, d2 = 0x5A, d3 = 0x30, d4 = 0x12, d5 = 0, d6 = 0, d7 = 0, d8 = 0;
};

// Sends full V4 reports to five models and checks the list of settings, the launch and calibration
// messages, the suspension state and the pit pictures.
TEST_F(EcuBoxesTest, DucatiV4Box) {
  // The high digit of d4 picks the setting at the centre of a ring: 0 ABS, 1 DTC, 2 EBC, then DWC
  // and 4 DSC. labelEcu02 shows the one before and labelEcu56 the one after. With 0x02 the centre
  // is ABS, so DSC stands above and DTC below. Digit 5 opens the launch page, and 9 empties the
  // list.
  const struct {
    const char* what;
    unsigned modello;
    // On the launch page 0xC5 splits into level 3 (0xC0 >> 6) and number 5. Number 5 at level 0 is
    // launch off, and a zero word is no launch. Bits 3 and 4 hold the launch state, with 0x10 as
    // ready; bit 5 is the error and wins, so 0x28 shows it although 0x08 alone means waiting.
    V4 v4;
    std::vector<std::pair<const char*, const char*>> texts;
    std::vector<std::pair<const char*, Qt::GlobalColor>> colours;
    // True means not hidden. Rows also list labels that must be absent, such as the pit picture on
    // model 61, which gets the same d8 of 2 as model 97.
    std::vector<std::pair<const char*, bool>> visible;
  } cases[] = {
      {"the list centred on DTC",
       61,
       {},
       {{"labelEcu02", "ABS  2"}, {"labelEcu01", "DTC  3"}, {"labelEcu56", "EBC  2"}},
       {{"labelEcu01", Qt::white}, {"labelEcu02", Qt::gray}, {"labelEcu56", Qt::gray}},
       {{"labelDqs", false}}},
      {"ABS at the centre: DSC above, DTC below",
       61,
       {0x09, 0x5A, 0x30, 0x02},
       {{"labelEcu02", "DSC  2"}, {"labelEcu01", "ABS  2"}, {"labelEcu56", "DTC  3"}},
       {},
       {}},
      {"ABS off by its mode bit, quickshifter on",
       61,
       {0x49, 0xDA},
       {{"labelEcu02", "ABS OFF"}, {"labelDqs", "U-D"}},
       {{"labelDqs", Qt::white}},
       {{"labelDqs", true}}},
      {"highlights: DTC yellow, EBC red, DQS yellow",
       61,
       {0x09, 0xDA, 0x30, 0x12, 0, 0, 0x190},
       {},
       {{"labelEcu01", Qt::yellow}, {"labelEcu56", Qt::red}, {"labelDqs", Qt::yellow}},
       {}},
      {"a setting outside the list empties it",
       61,
       {0x09, 0x5A, 0x30, 0x92},
       {{"labelEcu01", ""}, {"labelEcu02", ""}, {"labelEcu56", ""}},
       {},
       {}},
      {"V2: no DSC",
       92,
       {0x09, 0x1A, 0x30, 0x42},
       {{"labelEcu01", " "}, {"labelEcu02", "DWC  3"}, {"labelEcu56", "ABS  2"}},
       {},
       {}},
      {"V2: EBC one up, also at level 0",
       92,
       {0x09, 0x1A, 0x30, 0x22},
       {{"labelEcu01", "EBC  1"}, {"labelEcu56", "DWC  3"}},
       {},
       {}},
      {"four modes", 97, {0x0B}, {{"labelEcu08", "Street"}}, {}, {}},
      {"launch page: number and level",
       61,
       {0x09, 0x5A, 0x30, 0x52, 0xC5},
       {{"labelEcu21", "N."}, {"labelEcu61", "5"}, {"labelEcu37", "L  3"}},
       {{"labelEcu37", Qt::red}},
       {{"labelEcu21", true}, {"labelEcu36", false}, {"labelDqs", false}}},
      {"launch page: launch off",
       61,
       {0x09, 0x5A, 0x30, 0x52, 0x05},
       {{"labelEcu36", "LAUNCH OFF"}},
       {},
       {{"labelEcu36", true}, {"labelEcu21", false}}},
      {"launch page: no launch", 61, {0x09, 0x5A, 0x30, 0x52, 0x00}, {{"labelEcu36", "NO LAUNCH"}}, {}, {}},
      {"launch ready",
       61,
       {0x09, 0x5A, 0x30, 0x12, 0x10},
       {{"labelEcu39", "... Ready to Launch...."}},
       {},
       {{"labelEcu39", true}}},
      {"launch error over any state",
       61,
       {0x09, 0x5A, 0x30, 0x12, 0x28},
       {{"labelEcu39", "... ERROR IN LAUNCH ..."}},
       {},
       {{"labelEcu39", true}}},
      {"calibration waits",
       61,
       {0x09, 0x5A, 0x31},
       {{"labelEcu41", "... Waiting Cal...."}},
       {{"labelEcu41", Qt::red}},
       {{"labelEcu41", true}, {"labelEcu40", true}, {"labelEcu39", false}}},
      {"calibrating",
       61,
       {0x09, 0x5A, 0x32},
       {{"labelEcu41", "... Calibrating ..."}},
       {{"labelEcu41", Qt::green}},
       {}},
      {"calibration done",
       61,
       {0x09, 0x5A, 0x33},
       {{"labelEcu41", " Calibration done  "}},
       {{"labelEcu41", Qt::green}},
       {}},
      {"calibration failed",
       61,
       {0x09, 0x5A, 0x37},
       {{"labelEcu41", " Calibration failed"}},
       {{"labelEcu41", Qt::red}},
       {}},
      {"a calibration state without a message",
       61,
       {0x09, 0x5A, 0x35},
       {},
       {},
       {{"labelEcu41", false}, {"labelEcu40", false}}},
      {"pit limiter active",
       97,
       {0x09, 0x5A, 0x30, 0x12, 0, 0, 0, 2},
       {},
       {},
       {{"labelPitV4Attivo", true}, {"labelPitV4Pronto", false}}},
      {"no pit limiter pictures on the 2018 V4",
       61,
       {0x09, 0x5A, 0x30, 0x12, 0, 0, 0, 2},
       {},
       {},
       {{"labelPitV4Attivo", false}}},
      {"suspension: fixed state",
       85,
       {0x09, 0x5A, 0x30, 0x12, 0, 2},
       {{"labelDyn", "DYN"}},
       {{"labelDyn", Qt::red}},
       {}},
      {"suspension: dynamic notice",
       85,
       {0x09, 0x5A, 0x30, 0x12, 0, 1},
       {{"labelDyn", "DYN!"}},
       {{"labelDyn", Qt::yellow}},
       {}},
      {"suspension: DES",
       85,
       {0x09, 0x5A, 0x30, 0x12, 0, 3},
       {{"labelDyn", "DES"}},
       {{"labelDyn", Qt::yellow}},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Builds the layout for each row, so a report that shares most of its words with the row
    // before is still drawn.
    modello(c.modello);
    const V4& v = c.v4;
    // The eight words go together in one call; a row that leaves some out sends the defaults of
    // V4.
    race->setParametriV4(v.d1, v.d2, v.d3, v.d4, v.d5, v.d6, v.d7, v.d8);
    for (const auto& [name, t] : c.texts) EXPECT_EQ(text(name), t) << name;
    for (const auto& [name, col] : c.colours) EXPECT_EQ(colour(name), QColor(col)) << name;
    for (const auto& [name, on] : c.visible) EXPECT_EQ(shown(name), on) << name;
  }
}

// Follows a mode chosen on the display until the ECU reports it. The steps depend on one another:
// a stored mode, the temporary choice, the confirming report, and then a choice that the model
// does not take.
TEST_F(EcuBoxesTest, DucatiTemporaryMapTurnsTheBoxRedUntilTheEcuTakesTheMode) {
  modello(61);
  race->setParametriV4(0x0A, 0x5A, 0x30, 0x12, 0, 0, 0, 0);
  // Everything below starts from stored mode 2, so the test stops here if the report did not give
  // it.
  ASSERT_EQ(race->boxEcu().stato().mappaDucati, 2);
  // Stored mode 2 is the 2018 V4's last: a jump to another is taken...
  race->setMappaPanigaleTemporanea(true);
  race->setMappaV4(1);
  EXPECT_EQ(text("labelEcu08"), "Sport");
  // These four labels turn red together, which marks the whole box as not yet confirmed.
  for (const char* l : {"labelEcu08", "labelEcu01", "labelEcu02", "labelEcu56"})
    EXPECT_EQ(colour(l), QColor(Qt::red)) << l;
  // Choosing the mode changes the display alone; the cockpit has not been called yet.
  EXPECT_TRUE(cockpit->modelCalls.empty());
  // The ECU now reports mode 1, the one chosen. This report triggers the call to the cockpit,
  // stores the mode in the settings and turns the text white again.
  race->setParametriV4(0x09, 0x5A, 0x30, 0x12, 0, 0, 0, 0);
  EXPECT_EQ(cockpit->modelCalls, std::vector<std::string>{"inviaModoPanigaleB"});
  EXPECT_EQ(conversionSettings.leggiMappaPanigale(), 1u);
  EXPECT_EQ(colour("labelEcu08"), QColor(Qt::white));
  // The same report once more must not send the mode a second time, so the temporary choice ended
  // with the first confirmation.
  race->setParametriV4(0x09, 0x5A, 0x30, 0x12, 0, 0, 0, 0);
  EXPECT_EQ(cockpit->modelCalls.size(), 1u);

  // ...but from a stored mode above the model's last, none.
  race->setParametriV4(0x0B, 0x5A, 0x30, 0x12, 0, 0, 0, 0);
  // The stored mode is now 3, above the last one of model 61, so the request for 2 is refused and
  // 3 stays.
  race->setMappaV4(2);
  EXPECT_EQ(race->boxEcu().stato().mappaDucati, 3);
  // Mode 3 carries over the change of model. Model 97 has four modes, so 3 is within its range and
  // the same request is taken.
  modello(97);
  race->setMappaV4(2);
  EXPECT_EQ(text("labelEcu08"), "Sport");
}

// Sends launch states in turn and checks that the notice follows the waiting state, always in one
// and the same window.
TEST_F(EcuBoxesTest, DucatiLaunchNoticeOpensWhileTheLaunchWaits) {
  modello(61);
  race->setParametriV4(0x09, 0x5A, 0x30, 0x12, 0x08, 0, 0, 0);
  EXPECT_EQ(text("labelEcu39"), "... Waiting Launch....");
  EXPECT_TRUE(launchNotice());
  // 0x08 to 0x09 changes the low bits but not the waiting state, so the notice stays open.
  race->setParametriV4(0x09, 0x5A, 0x30, 0x12, 0x09, 0, 0, 0);
  EXPECT_TRUE(launchNotice());
  EXPECT_EQ(race->findChildren<QDialog*>("dialogoCalibrazione").size(), 1) << "one window, shown again";
  // 0x18 sets both state bits, the launch in progress: the text remains but the notice closes.
  race->setParametriV4(0x09, 0x5A, 0x30, 0x12, 0x18, 0, 0, 0);
  EXPECT_EQ(text("labelEcu39"), "... Launch in progress....");
  EXPECT_FALSE(launchNotice());
  // Back to waiting and then to a zero word, which closes the notice from the waiting state
  // directly and hides the text too.
  race->setParametriV4(0x09, 0x5A, 0x30, 0x12, 0x08, 0, 0, 0);
  race->setParametriV4(0x09, 0x5A, 0x30, 0x12, 0x00, 0, 0, 0);
  EXPECT_FALSE(launchNotice());
  EXPECT_FALSE(shown("labelEcu39"));
  // findChildren also finds hidden windows, so 1 after the second opening means that the first
  // window was shown again.
  EXPECT_EQ(race->findChildren<QDialog*>("dialogoCalibrazione").size(), 1);
}

// Decodes the three words for models 39, 82 and 51, which give the same ABS mode different
// meanings.
TEST_F(EcuBoxesTest, PanigaleBox) {
  const struct {
    const char* what;
    unsigned modello;
    // Bits 5 and 6 of d1 hold the ABS mode: 0x29 carries 1, 0x49 and 0x48 carry 2, 0x08 carries 0.
    // Mode 1 is off on model 39 but on for model 82, mode 2 is on for 39 but off on 51, and 0
    // hides the badge on 51. Bit 7 of d2 is the quickshifter; 0x08 in d3 turns UP into U-D.
    uint d1, d2, d3;
    std::vector<std::pair<const char*, const char*>> texts;
    // Null when the row makes no claim about the badge picture, as where the badge is hidden.
    const char* badge;
    std::vector<std::pair<const char*, bool>> visible;
  } cases[] = {
      {"1199: ABS mode 1 is the ABS-off badge and level",
       39,
       0x29,
       0x5A,
       0x30,
       {{"labelEcu02", "ABS OFF"},
        {"labelEcu01", "DTC  3"},
        {"labelEcu56", "EBC  2"},
        {"labelEcu08", "Sport"}},
       "abs_offTrasp.png",
       {{"labelEcu59", true}, {"labelDqs", false}}},
      {"1199: DQS",
       39,
       0x49,
       0xDA,
       0x30,
       {{"labelDqs", "DQS"}, {"labelEcu02", "ABS  2"}},
       "absTrasp.png",
       {{"labelDqs", true}}},
      {"959: ABS mode 1 is the ABS badge, the DWC row blank",
       82,
       0x29,
       0x5A,
       0x30,
       {{"labelEcu02", "ABS  2"}, {"labelEcu21", "      "}},
       "absTrasp.png",
       {}},
      {"1299: DWC, quickshifter up only",
       51,
       0x08,
       0xDA,
       0x30,
       {{"labelEcu21", "DWC  3"}, {"labelDqs", " UP"}},
       nullptr,
       {{"labelEcu59", false}, {"labelDqs", true}}},
      {"1299: up and down", 51, 0x08, 0xDA, 0x38, {{"labelDqs", "U-D"}}, nullptr, {{"labelDqs", true}}},
      {"1299: ABS off by its mode",
       51,
       0x48,
       0x5A,
       0x30,
       {{"labelEcu02", "ABS OFF"}},
       "abs_offTrasp.png",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    modello(c.modello);
    race->setParametriPanigale(c.d1, c.d2, c.d3);
    for (const auto& [name, t] : c.texts) EXPECT_EQ(text(name), t) << name;
    if (c.badge != nullptr) {
      EXPECT_EQ(picture("labelEcu59"), resource(c.badge));
    }
    for (const auto& [name, on] : c.visible) EXPECT_EQ(shown(name), on) << name;
  }
  // DDA by the mode's setting.
  conversionSettings.setDdaPanigale(1, 1);
  modello(39);
  race->setParametriPanigale(0x81, 0x5A, 0x30);
  EXPECT_TRUE(shown("labelDda"));
  conversionSettings.setDdaPanigale(0, 1);
  // The setting for mode 1 is now off. The third word also goes from 0x30 to 0x31, so this report
  // is not a repeat of the one before and the box reads the setting again.
  race->setParametriPanigale(0x81, 0x5A, 0x31);
  EXPECT_FALSE(shown("labelDda"));
}

// Checks the level and the two on-off indicators of model 17, in particular that a level is
// limited before it is compared with the last one.
TEST_F(EcuBoxesTest, Ducati1198Indicators) {
  modello(17);
  // The level is held between 0 and 8, so 12 shows 8.
  race->setLivelloDtc(12);
  EXPECT_EQ(text("labelEcu09"), "8");
  label("labelEcu09")->setText("drawn");
  // 9 becomes 8 too, equal to the level already drawn. Were raw values compared, 12 and 9 would
  // differ and the marker would be overwritten.
  race->setLivelloDtc(9);
  EXPECT_EQ(text("labelEcu09"), "drawn") << "9 is 8 again: nothing to draw";
  race->setLivelloDtc(-3);
  EXPECT_EQ(text("labelEcu09"), "0");
  // After a layout the same level draws again.
  race->aggiornaSfondo();
  // 0 was also the last level before the layout.
  race->setLivelloDtc(0);
  EXPECT_EQ(text("labelEcu09"), "0");
  // Repeats the step with a marker in the label, so that the 0 must have been written again and
  // cannot be left over.
  label("labelEcu09")->setText("drawn");
  race->aggiornaSfondo();
  race->setLivelloDtc(0);
  EXPECT_EQ(text("labelEcu09"), "0");

  race->setDda(true);
  EXPECT_EQ(text("labelDda"), "DDA");
  EXPECT_TRUE(shown("labelDda"));
  race->setDqs(true);
  EXPECT_TRUE(shown("labelDqs"));
  race->setDda(false);
  race->setDqs(false);
  EXPECT_FALSE(shown("labelDda"));
  EXPECT_FALSE(shown("labelDqs"));
}

// Runs short sequences of setters, since the text depends on the launch state, the current mode,
// the chosen mode and the level together.
TEST_F(EcuBoxesTest, BmwBox) {
  const struct {
    const char* what;
    unsigned modello;
    bool pro;
    // The calls run in the order written, and a later one works on what the earlier ones set. In
    // the HP4 row the launch state 9 is taken as 4, which brings back mode 1 and level 5 set while
    // the launch was showing.
    std::function<void(RaceWidgetQuor&)> calls;
    // A level follows the mode name, with its sign when negative: mode 2 with -3 reads Sprt-3.
    // Modes 0 and 7 are brought into range as 1 and 4. In the Pro list the rows run downwards,
    // with Pro3 on top, and the > marks the chosen one.
    std::vector<std::pair<const char*, const char*>> texts;
    std::vector<std::pair<const char*, bool>> visible;
  } cases[] = {
      {"HP: mode 2 with level -3",
       43,
       false,
       [](RaceWidgetQuor& r) {
         r.setLanchBmw(4);
         r.setMappaAttuale(2);
         r.setLivelloBmw(-3);
       },
       {{"labelEcu09", "Sprt-3"}},
       {{"labelEcu09", true}, {"labelLivello", false}, {"labelModo1", false}}},
      {"HP4: launch 0",
       19,
       false,
       [](RaceWidgetQuor& r) { r.setLanchBmw(0); },
       {{"labelLivello", "L! 0"}},
       {{"labelLivello", true}, {"labelEcu09", false}}},
      {"HP4: a launch state out of range is 4, the mode",
       19,
       false,
       [](RaceWidgetQuor& r) {
         r.setLanchBmw(0);
         r.setMappaAttuale(1);
         r.setLivelloBmw(5);
         r.setLanchBmw(9);
       },
       {{"labelEcu09", "Slick 5"}},
       {{"labelEcu09", true}, {"labelLivello", false}}},
      {"S1000RR always shows the mode",
       15,
       false,
       [](RaceWidgetQuor& r) {
         r.setLanchBmw(2);
         r.setMappaAttuale(3);
       },
       {{"labelEcu09", "Sport"}},
       {{"labelEcu09", true}, {"labelLivello", false}}},
      {"HL: mode 0 is 1, a choice of 7 is 4",
       20,
       false,
       [](RaceWidgetQuor& r) {
         r.setMappaAttuale(0);
         r.setMappaSelezionata(7);
       },
       {{"labelEcu08", "Slick "}, {"labelModo1", ">Rain"}, {"labelModo4", "Slick "}},
       {{"labelModo1", true}, {"labelEcu08", true}, {"labelEcu09", false}}},
      {"HP: the list marks the chosen mode from the top",
       43,
       false,
       [](RaceWidgetQuor& r) {
         r.setMappaAttuale(4);
         r.setMappaSelezionata(2);
       },
       {{"labelEcu08", "Slick "}, {"labelModo2", ">Sport"}, {"labelModo1", "Rain "}},
       {}},
      {"2019 with the Pro maps: Pro2 chosen",
       76,
       true,
       [](RaceWidgetQuor& r) {
         r.setMappaAttuale(8);
         r.setMappaSelezionata(9);
       },
       {{"labelModo1", "Pro3 "},
        {"labelModo2", ">Brask"},
        {"labelModo3", "Pro1 "},
        {"labelModo4", "Race "},
        {"labelEcu08", "Pro1 "}},
       {}},
      {"2019 with the Pro maps: the mode with its level",
       106,
       true,
       [](RaceWidgetQuor& r) {
         r.setMappaSelezionata(0);
         r.setLanchBmw(4);
         r.setMappaAttuale(10);
         r.setLivelloBmw(-7);
       },
       {{"labelEcu09", "Pro3 -7"}},
       {{"labelEcu09", true}}},
      {"2019: a mode outside the set is blank",
       107,
       false,
       [](RaceWidgetQuor& r) {
         r.setMappaSelezionata(0);
         r.setMappaAttuale(5);
       },
       {{"labelEcu09", ""}},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Written for each row, both 1 and 0, so the Pro setting of one row does not reach the next.
    // It comes before the layout, which is built with the maps then in force.
    conversionSettings.setBmwMappaPro(c.pro ? 1 : 0);
    modello(c.modello);
    // Runs after the layout, so the labels read below are the ones these setters updated.
    c.calls(*race);
    for (const auto& [name, t] : c.texts) EXPECT_EQ(text(name), t) << name;
    for (const auto& [name, on] : c.visible) EXPECT_EQ(shown(name), on) << name;
  }
}

// Covers model 29, which gets one packed byte, and model 58, which gets the mode, a level and the
// launch flag separately.
TEST_F(EcuBoxesTest, MvAgustaBox) {
  modello(29);
  race->setMappaMV(0x28);
  EXPECT_EQ(text("labelEcu08"), "R");
  race->setMappaMV(0x60);
  EXPECT_EQ(text("labelEcu08"), "C");
  // 0x10 has no letter, so the C of the call before must still be there.
  race->setMappaMV(0x10);
  EXPECT_EQ(text("labelEcu08"), "C") << "a value outside the letters leaves the text";

  modello(58);
  race->setParametriF3Mek(4, 17, false);
  EXPECT_EQ(text("labelEcu08"), "E");
  EXPECT_EQ(text("labelEcu09"), "17");
  // The label must be at least as wide as its text asks for, which matters with two digits such as
  // 17.
  EXPECT_GE(label("labelEcu09")->width(), label("labelEcu09")->sizeHint().width()) << "not clipped";
  // The launch flag takes the place of the level with an L and hides the mode, even though mode 4
  // and level 17 are still reported.
  race->setParametriF3Mek(4, 17, true);
  EXPECT_EQ(text("labelEcu09"), "L");
  EXPECT_FALSE(shown("labelEcu08"));
  // Mode 9 has no letter: the E from before stays, but the label is shown again and the level is
  // updated to 2.
  race->setParametriF3Mek(9, 2, false);
  EXPECT_EQ(text("labelEcu08"), "E");
  EXPECT_EQ(text("labelEcu09"), "2");
  EXPECT_TRUE(shown("labelEcu08"));
}

// Two different reports for model 40, then the rule for repeats, then the calibration message.
TEST_F(EcuBoxesTest, ApriliaRsv4Box) {
  modello(40);
  race->setParametriAprilia(0x1E, 0x00, 0);
  EXPECT_EQ(text("labelEcu08"), "S-map");
  EXPECT_EQ(colour("labelEcu08"), QColor(Qt::red));
  EXPECT_EQ(colour("labelEcu33"), QColor(Qt::red));
  EXPECT_EQ(colour("labelEcu34"), QColor(Qt::white));
  EXPECT_EQ(text("labelEcu33"), "ABS OFF");
  EXPECT_EQ(text("labelEcu34"), "AW  OFF");
  EXPECT_EQ(text("labelEcu36"), "L:  1");
  EXPECT_FALSE(shown("labelEcu35"));
  // Differs from the first report in all three arguments, so texts and colours are replaced; the
  // red moves to the launch.
  race->setParametriAprilia(0xE9, 0xA7, 1);
  EXPECT_EQ(text("labelEcu08"), "T-map");
  EXPECT_EQ(colour("labelEcu36"), QColor(Qt::red)) << "the rider edits the launch";
  EXPECT_EQ(text("labelEcu36"), "L:  4");
  EXPECT_EQ(text("labelEcu09"), "10");
  EXPECT_EQ(text("labelEcu33"), "ABS  3");
  EXPECT_EQ(text("labelEcu34"), "AW   1");
  EXPECT_TRUE(shown("labelEcu35"));
  EXPECT_TRUE(shown("labelEcu38"));
  // The same report draws nothing.
  label("labelEcu09")->setText("drawn");
  // All three words equal the last ones, so the marker written above survives until the layout is
  // rebuilt.
  race->setParametriAprilia(0xE9, 0xA7, 1);
  EXPECT_EQ(text("labelEcu09"), "drawn");
  race->aggiornaSfondo();
  race->setParametriAprilia(0xE9, 0xA7, 1);
  EXPECT_EQ(text("labelEcu09"), "10");

  race->setCalibrazioneAprilia(true);
  // Switching it on twice and off once must hide the message: the state is on or off and is not
  // counted.
  race->setCalibrazioneAprilia(true);
  EXPECT_TRUE(shown("labelEcu39"));
  race->setCalibrazioneAprilia(false);
  EXPECT_FALSE(shown("labelEcu39"));
}

// Decodes the three words of models 100 and 102, first by table and then with single reports for
// the colours and for a calibration started by the rider.
TEST_F(EcuBoxesTest, Aprilia2021Box) {
  const struct {
    const char* what;
    unsigned modello;
    // Bits 4 and 5 of d3 are the calibration: 0x20 waiting, 0x10 running, 0x30 done, 0 none, which
    // hides both labels. The two models word the same setting differently: AWC reads a level on
    // 100 but ON or OFF on 102.
    uint d1, d2, d3;
    std::vector<std::pair<const char*, const char*>> texts;
    std::vector<std::pair<const char*, bool>> visible;
  } cases[] = {
      {"RSV4 2021",
       100,
       0x19A,
       0x49,
       0xCB,
       {{"labelEcu02", "AEM  3"},
        {"labelEcu01", "AEB   3"},
        {"labelEcu56", "AWC  2"},
        {"labelEcu57", "ALC   3"},
        {"labelEcu08", "4"},
        {"labelEcu58", "SP"},
        {"labelEcu21", "ABS 1"}},
       {{"labelAqsRosso", true},
        {"labelAqsArancio", false},
        {"labelLuceArancio", false},
        {"labelPitAprilia", true},
        {"labelAqsR", false}}},
      {"RS660: its captions, its mode names, the R",
       102,
       0x1A5,
       0x08,
       0x0C,
       {{"labelEcu56", "AWC ON"}, {"labelEcu57", "RS660"}, {"labelEcu58", "--"}, {"labelEcu55", "  "}},
       {{"labelAqsBianco", true}, {"labelAqsR", true}, {"labelLuceArancio", false}}},
      {"RS660: wheelie off",
       102,
       0x41,
       0x00,
       0x00,
       {{"labelEcu56", "AWC OFF"}, {"labelEcu58", "DY"}},
       {{"labelAqsGrigio", true}, {"labelLuceArancio", true}}},
      {"mode indexes 6 and 7 show the ride's mode", 100, 0x07, 0x30, 0x00, {{"labelEcu58", "A1"}}, {}},
      {"waiting for calibration",
       100,
       0x01,
       0x00,
       0x20,
       {{"labelEcu41", "... Waiting Cal...."}},
       {{"labelEcu41", true}, {"labelEcu40", true}}},
      {"calibrating", 100, 0x01, 0x00, 0x10, {{"labelEcu41", "... Calibrating ..."}}, {{"labelEcu41", true}}},
      {"calibration done",
       100,
       0x01,
       0x00,
       0x30,
       {{"labelEcu41", " Calibration done  "}},
       {{"labelEcu41", true}}},
      {"no calibration", 100, 0x01, 0x00, 0x00, {}, {{"labelEcu41", false}, {"labelEcu40", false}}},
  };
  // Fixes the ride and its stored mode before the rows run. The row with mode index 7 has no name
  // of its own to show and falls back on this stored mode, which reads A1.
  conversionSettings.setApriliaCurrentRide(0);
  conversionSettings.setAprcAprilia(0, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    modello(c.modello);
    race->setParametriAprilia2021(c.d1, c.d2, c.d3);
    for (const auto& [name, t] : c.texts) EXPECT_EQ(text(name), t) << name;
    for (const auto& [name, on] : c.visible) EXPECT_EQ(shown(name), on) << name;
  }
  modello(100);
  race->setParametriAprilia2021(0x01, 0x00, 0x20);
  // The table has no colours, so the waiting and running messages are told apart here: red and
  // then green on the same label.
  EXPECT_EQ(colour("labelEcu41"), QColor(Qt::red));
  race->setParametriAprilia2021(0x01, 0x00, 0x10);
  EXPECT_EQ(colour("labelEcu41"), QColor(Qt::green));
  // The riding mode red while the ECU marks it.
  race->setParametriAprilia2021(0x01, 0x00, 0x40);
  EXPECT_EQ(colour("labelEcu55"), QColor(Qt::red));
  // The calibration the rider starts shows the 2021's message.
  race->setCalibrazioneAprilia(true);
  EXPECT_TRUE(shown("labelEcu41"));
  EXPECT_FALSE(shown("labelEcu39"));
}

// Compares two models on the same report: 102 blinks the orange picture on refresh, 100 keeps it
// steady.
TEST_F(EcuBoxesTest, TheRs660QuickshifterBlinksWithTheRefresh) {
  modello(102);
  // 0x201 is mode index 1 plus bit 0x200, the blink request.
  race->setParametriAprilia2021(0x201, 0x00, 0x04);
  std::vector<bool> seen;
  // Records six refreshes and then asks for at least one shown and one hidden, so the test does
  // not depend on the phase or the exact period of the blinking.
  for (int i = 0; i < 6; ++i) {
    refresh();
    seen.push_back(shown("labelAqsArancio"));
  }
  EXPECT_NE(std::count(seen.begin(), seen.end(), true), 0);
  EXPECT_NE(std::count(seen.begin(), seen.end(), false), 0);
  // The RSV4 2021 takes no blink bit.
  modello(100);
  race->setParametriAprilia2021(0x201, 0x00, 0x04);
  for (int i = 0; i < 6; ++i) {
    refresh();
    // Checked at each refresh, because a single hidden moment would already be a blink.
    EXPECT_TRUE(shown("labelAqsArancio"));
  }
}

// Checks the lookup from model code to box directly, without building a layout or sending a
// report.
TEST_F(EcuBoxesTest, EveryModelOfTheseMakersHasItsBoxAndNoOtherHasOne) {
  const EcuBoxes& boxes = race->boxEcu();
  for (unsigned codice :
       {15u, 16u, 17u, 18u, 19u, 20u, 29u, 38u, 39u, 40u, 43u,  49u,  51u,  52u,  56u,  58u,  61u, 64u,
        75u, 76u, 82u, 85u, 87u, 88u, 92u, 93u, 97u, 98u, 100u, 102u, 104u, 105u, 106u, 107u, 108u})
    EXPECT_NE(boxes.perModello(codice), nullptr) << codice;
  // Samples of codes without a box: zero, gaps between the codes above such as 21 and 60, and
  // values past the highest one. Codes as large as 100000 must give null as well, so the lookup
  // has to cope with a code of any size.
  for (unsigned codice : {0u, 8u, 21u, 42u, 60u, 77u, 96u, 109u, 127u, 128u, 100000u})
    EXPECT_EQ(boxes.perModello(codice), nullptr) << codice;
}

}  // namespace
