/*
 * Presses the race screen's keys through the page controller and checks the effects on the current
 * page, the global settings and the fake cockpit's call counters. A test stores an action code for
 * UP short, UP long or DN long and then presses that key; the code is read at the press, so no
 * reload is needed in between. DN short takes no code here: it opens the menu, or confirms a
 * zeroing that is waiting. While a zeroing waits, the keys serve it and their usual actions do not
 * run.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QRegularExpression>
#include <functional>

#include "core/ModalitaGlobale.h"
#include "core/OpzioniSettings.h"
#include "core/VisualSettings.h"
#include "display/widgets/RevCounter.h"
#include "tests/display/RaceScreenFixture.h"
#include "tests/support/NoticeRecorder.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"

namespace {

using RaceScreenKeysTest = RaceScreenFixture;

// What one quick action did, as the fixture sees it afterwards.
struct Seen {
  // Page 0 is the race screen itself, which the fixture puts at index 0.
  int page;
  bool waitsForZeroing;
  bool kds;
  bool roadSettings;
  int savedParameters;
  int resetDistance;
  size_t boxRequests;
};

// One row of the table: the code given to the key, an optional change to the fresh fixture before
// the press, and the state expected after it.
struct Action {
  const char* what;
  int code;
  std::function<void(FakeCockpit&)> given;
  Seen expected;
};

// The expected values follow the order of the fields in Seen. Row 7, for example, reads: menu
// page, no zeroing, KDS off, track settings, parameters saved once, distance reset once, no box
// request. Code 4 depends on the model, so it has three rows; code 12 depends on the mail sender's
// answer, so it has two.
TEST_F(RaceScreenKeysTest, EachQuickActionOnUpShort) {
  const Action actions[] = {
      {"0 quick download: comes with the session copy", 0, nullptr, {0, false, false, false, 0, 0, 0}},
      {"1 lap times", 1, nullptr, {PageId::kTempiPage, false, false, false, 0, 0, 0}},
      {"2 potentiometer zeroing waits for a key", 2, nullptr, {0, true, false, false, 0, 0, 0}},
      {"3 box pages", 3, nullptr, {PageId::kMeccanicoPage, false, false, false, 0, 0, 0}},
      {"4 diagnosis of a model without one",
       4,
       [](FakeCockpit&) { conversionSettings.setTipoMoto(50); },
       {0, false, false, false, 0, 0, 0}},
      {"4 diagnosis of model 93",
       4,
       [](FakeCockpit&) { conversionSettings.setTipoMoto(93); },
       {PageId::kV4Page, false, false, false, 0, 0, 0}},
      {"4 diagnosis of model 14",
       4,
       [](FakeCockpit&) { conversionSettings.setTipoMoto(14); },
       {PageId::kDiagnosiKawa, false, false, false, 0, 0, 0}},
      {"5 mixture table", 5, nullptr, {PageId::kTabellaStechioPage, false, false, false, 0, 0, 0}},
      {"6 nothing", 6, nullptr, {0, false, false, false, 0, 0, 0}},
      {"7 menu after saving", 7, nullptr, {PageId::kMenuPage, false, false, false, 1, 1, 0}},
      {"8 road display settings", 8, nullptr, {0, false, false, true, 0, 0, 0}},
      {"9 tyre pressures", 9, nullptr, {PageId::kTpmsPageNew, false, false, false, 0, 0, 0}},
      {"10 KDS on", 10, nullptr, {0, false, true, false, 0, 0, 0}},
      {"11 video", 11, nullptr, {PageId::kVideoViewPage, false, false, false, 0, 0, 0}},
      {"12 box request the mail sender refuses", 12, nullptr, {0, false, false, false, 0, 0, 0}},
      {"12 box request the mail sender takes",
       12,
       [](FakeCockpit& c) { c.mailAccettata = true; },
       {0, false, false, false, 0, 0, 1}},
      {"a code beyond the actions", 13, nullptr, {0, false, false, false, 0, 0, 0}},
  };
  for (const Action& a : actions) {
    SCOPED_TRACE(a.what);
    // The whole fixture is rebuilt for each row. Otherwise the page, the counters and a waiting
    // zeroing would carry over from the row before. The framework's own TearDown then closes the
    // last one.
    TearDown();
    SetUp();
    // Must follow SetUp, which has just replaced the cockpit.
    if (a.given) a.given(*cockpit);
    opzioniSettings.setTastoUpCorto(a.code);
    controller->keyUpShort();
    EXPECT_EQ(current(), a.expected.page);
    EXPECT_EQ(race->isAttesaAzzeramento(), a.expected.waitsForZeroing);
    EXPECT_EQ(conversionSettings.isKdsAttiva(), a.expected.kds);
    // Compares addresses: the question is which settings object is in force, not whether the two
    // hold equal values.
    EXPECT_EQ(currentVisualSettings.get() == &visualSettingsStrada, a.expected.roadSettings);
    EXPECT_EQ(cockpit->salvaParametriMotoCalls, a.expected.savedParameters);
    EXPECT_EQ(cockpit->azzeraDistanzaCalls, a.expected.resetDistance);
    EXPECT_EQ(cockpit->richiesteBox.size(), a.expected.boxRequests);
  }
}

TEST_F(RaceScreenKeysTest, TheBoxRequestCarriesTheTimeOfDay) {
  cockpit->mailAccettata = true;
  opzioniSettings.setTastoDnLungo(12);
  controller->keyDownLong();
  ASSERT_EQ(cockpit->richiesteBox.size(), 1u);
  const QString request = cockpit->richiesteBox[0];
  EXPECT_TRUE(request.startsWith("Request to Box at time (only with active GPS): ")) << request.toStdString();
  // Only the shape hh:mm:ss and the closing line break are checked, not the time itself.
  EXPECT_TRUE(request.contains(QRegularExpression("\\d\\d:\\d\\d:\\d\\d\\n$"))) << request.toStdString();
}

// The rider learns whether the request went: sent, or not taken by the mail
// sender (no mail client, no account).
TEST_F(RaceScreenKeysTest, TheBoxRequestTellsWhetherItWent) {
  const struct {
    const char* what;
    bool taken;
    QString notice;
  } cases[] = {
      {"taken", true, "<P ALIGN=CENTER><br> Richiesta inviata <br></P>"},
      {"refused", false,
       "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br> Richiesta non inviata <br></P>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new recorder for each case, so that a count of one means one notice for this press. The
    // fixture needs no rebuild here, as action 12 stays on the race screen.
    NoticeRecorder notices;
    cockpit->mailAccettata = c.taken;
    opzioniSettings.setTastoDnLungo(12);
    controller->keyDownLong();
    ASSERT_EQ(notices.texts.size(), 1u);
    EXPECT_EQ(notices.texts[0].toStdString(), c.notice.toStdString());
  }
}

// Opening a page is not what decides. KDS (10) stops the recording though the race screen stays in
// front, and video (11) lets it run though it opens its page.
TEST_F(RaceScreenKeysTest, RecordingStopsBeforeActionsThatLeaveTheRaceScreen) {
  struct Case {
    const char* what;
    int code;
    bool stops;
  } cases[] = {
      {"nothing", 6, false},        {"lap times", 1, true}, {"video", 11, false},
      {"track and road", 8, false}, {"KDS", 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    cockpit->registrazioneAttiva = true;
    opzioniSettings.setTastoUpLungo(c.code);
    controller->keyUpLong();
    EXPECT_EQ(cockpit->fermaRegistrazioneCalls, c.stops ? 1 : 0);
  }
}

TEST_F(RaceScreenKeysTest, ZeroingIsConfirmedByDnShortAndCancelledByUpShort) {
  opzioniSettings.setTastoDnLungo(2);
  controller->keyDownLong();
  // The notice is a child of the race screen and is found by name. The same pointer is used again
  // for the second zeroing below, so closing the notice must hide it and not delete it.
  auto* notice = race->findChild<QDialog*>("dialogoAvviso");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isVisible());
  // UP long waits with it.
  opzioniSettings.setTastoUpLungo(1);
  controller->keyUpLong();
  EXPECT_EQ(current(), 0);
  EXPECT_TRUE(race->isAttesaAzzeramento());

  // DN short would open the menu at any other time; here it confirms and the page stays 0.
  controller->keyDownShort();
  EXPECT_FALSE(race->isAttesaAzzeramento());
  EXPECT_FALSE(notice->isVisible());
  EXPECT_EQ(cockpit->calibraZeroCalls, 1);
  EXPECT_EQ(current(), 0);

  controller->keyDownLong();
  EXPECT_TRUE(notice->isVisible());
  controller->keyUpShort();
  EXPECT_FALSE(race->isAttesaAzzeramento());
  EXPECT_FALSE(notice->isVisible());
  // Still 1, from the confirmed zeroing: the cancelled one adds no call.
  EXPECT_EQ(cockpit->calibraZeroCalls, 1);
  EXPECT_EQ(current(), 0);
}

TEST_F(RaceScreenKeysTest, DnShortOpensTheMenuAfterSaving) {
  controller->keyDownShort();
  EXPECT_EQ(current(), PageId::kMenuPage);
  EXPECT_EQ(cockpit->azzeraDistanzaCalls, 1);
  EXPECT_EQ(cockpit->salvaParametriMotoCalls, 1);
}

TEST_F(RaceScreenKeysTest, TrackAndRoadAlternateAndEachModeIsStored) {
  opzioniSettings.setTastoUpCorto(8);
  // The road settings get a style of their own, so that the rev counter's look shows which
  // settings were applied.
  visualSettingsStrada.setColoreSfondo(7);
  controller->keyUpShort();
  EXPECT_EQ(modalitaGlobale, 1);
  EXPECT_EQ(readFile("/home/root/settings/modalitaGlobale.cfg"), "1\n");
  // The road settings are in force at once: their style, the arc look (a
  // Tech2 the edition lacks reads as Standard).
  EXPECT_EQ(child<RevCounter>("contagiri")->modalita(), lacks(7) ? 1 : 5);

  // The test sets the road flag on the fake itself; with it, the second press goes back to the
  // track.
  cockpit->modalitaStrada = true;
  controller->keyUpShort();
  EXPECT_EQ(modalitaGlobale, 0);
  EXPECT_EQ(currentVisualSettings.get(), &visualSettingsPista);
  EXPECT_EQ(readFile("/home/root/settings/modalitaGlobale.cfg"), "0\n");
  EXPECT_EQ(child<RevCounter>("contagiri")->modalita(), 1);
}

TEST_F(RaceScreenKeysTest, KdsOffHidesTheIndicatorAtOnce) {
  opzioniSettings.setTastoUpCorto(10);
  controller->keyUpShort();
  EXPECT_FALSE(label("labelKds")->isHidden());
  controller->keyUpShort();
  EXPECT_FALSE(conversionSettings.isKdsAttiva());
  // No packet is sent between the press and this check, so the key action itself has to hide the
  // label.
  EXPECT_TRUE(label("labelKds")->isHidden());
}

}  // namespace
