/*
 * Works the video menu with rider keys and checks its rows, the saved acquisition settings and the
 * commands given to the video process. Showing the page tells the process to end with "chiudi";
 * leaving it for the acquisition page sends "spazio" and then "avvia", while going on to the video
 * view sends nothing. cockpit->video gathers these commands, so the tests clear it before the step
 * they look at. The used share and the minutes left are worked out from the recordings on the card
 * against a quota of 10 GiB.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPalette>
#include <string>
#include <vector>

#include "core/AcquisitionSettings.h"
#include "pages/video/VideoMenuPage.h"
#include "tests/pages/video/VideoPageFixture.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"

namespace {

// The values are the page's row numbers. kUsed and kMinutes give information and the cursor passes
// over them, so one step down from kRecording lands on kQuality.
enum Row { kRecording = 0, kUsed = 1, kMinutes = 2, kQuality = 3, kMirror = 4, kShow = 5, kDownload = 6 };

// Page 37 opened from the acquisition page, as the rider reaches it.
class VideoMenuPageTest : public VideoPageFixture {
 protected:
  void SetUp() override {
    VideoPageFixture::SetUp();
    registerPage<VideoMenuPage>(PageId::kVideoMenuPage, access(), static_cast<VideoIndexAccess*>(&indice));
    standIns();
  }
  void openPage() {
    // Opened first so that leaving the menu leads back to it.
    open(PageId::kAcquisizionePage);
    controller->goToPage(PageId::kVideoMenuPage);
    ASSERT_EQ(current(), PageId::kVideoMenuPage);
  }
  // The text colour is read from the label's palette, where the page's red for a full quota can be
  // seen.
  QColor colour(int row) const { return rows()->valueLabel(row)->palette().color(QPalette::WindowText); }
};

TEST_F(VideoMenuPageTest, TheFirstShowWithTheDefaultsEndsTheVideoProcess) {
  openPage();
  EXPECT_EQ(caption(kRecording), "Registrazione video:");
  EXPECT_EQ(value(kRecording), "NON ATTIVA");
  EXPECT_EQ(value(kUsed), "0.00%(0.0Mb)");
  EXPECT_EQ(value(kMinutes), "379");
  EXPECT_EQ(value(kQuality), " 800x448");
  EXPECT_EQ(value(kMirror), "OFF");
  EXPECT_EQ(caption(kShow), "Mostra video");
  EXPECT_EQ(caption(kDownload), "Download");
  EXPECT_EQ(cursor(), kRecording);
  EXPECT_EQ(cockpit->video, std::vector<std::string>{"chiudi"});
  screenshot("page37_VideoMenuPage");
}

TEST_F(VideoMenuPageTest, TheCursorPassesOverTheTwoInformationRows) {
  openPage();
  const struct {
    char key;
    int row;
  } steps[] = {{'d', kQuality},  {'d', kMirror}, {'d', kShow},   {'d', kDownload}, {'d', kRecording},
               {'u', kDownload}, {'u', kShow},   {'u', kMirror}, {'u', kQuality},  {'u', kRecording}};
  for (const auto& s : steps) {
    press(std::string(1, s.key));
    EXPECT_EQ(cursor(), s.row) << s.key;
  }
}

TEST_F(VideoMenuPageTest, EditingChangesTheValueWithinItsRangeSavesAndLeavingRestartsTheProcess) {
  openPage();
  // One step reaches the quality row, past the two information rows, and DN long opens its edit.
  press("dD");
  EXPECT_TRUE(isEditing(kQuality));
  press("u");
  EXPECT_EQ(value(kQuality), "1280x720");
  EXPECT_EQ(value(kMinutes), "146") << "the minutes follow the quality being edited";
  press("u");
  EXPECT_EQ(value(kQuality), "1280x720") << "no wrap";
  // Down from 1280x720 to the lowest quality. The minutes rise from 146 to 1137 at once, although
  // nothing is saved until the edit ends.
  press("ddd");
  EXPECT_EQ(value(kQuality), " 320x176");
  EXPECT_EQ(value(kMinutes), "1137");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "qualitaVideo"), "") << "not saved while editing";
  press("U");
  EXPECT_FALSE(isEditing(kQuality));
  EXPECT_EQ(current(), PageId::kVideoMenuPage) << "the first UP long ends the edit";
  EXPECT_EQ(saved("acquisitionSettings.cfg", "qualitaVideo"), "1");

  press("u");
  EXPECT_EQ(cursor(), kRecording);
  press("DdU");
  EXPECT_EQ(value(kRecording), "ATTIVA");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "recordingVideoActive"), "1");
  // From the recording row two steps reach the mirror row, where DN short or UP short changes the
  // value and UP long saves it.
  press("ddDuU");
  EXPECT_EQ(value(kMirror), "ON");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "flipVideoActive"), "1");

  // Drops the "chiudi" sent when the page opened, leaving the commands of the exit.
  cockpit->video.clear();
  press("U");
  EXPECT_EQ(cockpit->video, (std::vector<std::string>{"spazio", "avvia"}));
  EXPECT_EQ(current(), PageId::kAcquisizionePage);
}

TEST_F(VideoMenuPageTest, TheUsedShareAndTheMinutesLeft) {
  // The share is taken of 10240 MB: 50 / 10240 is 0.488 %, shown as 0.49, and 150 / 10240 is 1.46
  // %, shown as 1.5. At the quota or beyond it the row reads FULL in red and no minutes are left.
  const struct {
    const char* what;
    long long bytes;
    const char* used;
    bool red;
    const char* minutes;
  } cases[] = {
      {"50 MB: two decimals", 50LL * 1024 * 1024, "0.49%(50.0Mb)", false, "377"},
      {"150 MB: one decimal, no decimals for the megabytes", 150LL * 1024 * 1024, "1.5%(150Mb)", false,
       "373"},
      {"the quota full", 10 * kGiB, "FULL", true, "0"},
      {"beyond it", 11 * kGiB, "FULL", true, "0"},
  };
  openPage();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink((root() + kCartella + "Pista_12052019_101500.mkv").c_str());
    // Written again under the same name, so the card holds one recording of this case's size.
    video("Pista_12052019_101500.mkv", c.bytes, true);
    // Leaving and coming back makes the page work out the figures anew.
    controller->back();
    controller->goToPage(PageId::kVideoMenuPage);
    EXPECT_EQ(value(kUsed), c.used);
    EXPECT_EQ(colour(kUsed), c.red ? QColor(Qt::red) : QColor(Qt::white));
    EXPECT_EQ(value(kMinutes), c.minutes);
    if (c.red) screenshot("page37_VideoMenuPage_full");
  }
}

TEST_F(VideoMenuPageTest, TheViewAndTheListOpenWithoutRestartingTheProcess) {
  openPage();
  press("ddd");
  cockpit->video.clear();
  press("D");
  EXPECT_EQ(current(), PageId::kVideoViewPage);
  EXPECT_TRUE(cockpit->video.empty());
  controller->back();
  EXPECT_EQ(current(), PageId::kVideoMenuPage);
  EXPECT_EQ(cursor(), kShow) << "the cursor stays";
  EXPECT_EQ(cockpit->video, std::vector<std::string>{"chiudi"}) << "told to end again";
  // The cursor is still on the row of the video view, so one step reaches the download row.
  press("dD");
  EXPECT_EQ(current(), PageId::kDownloadVideoPage);
}

}  // namespace
