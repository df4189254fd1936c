/*
 * Drives the video view page with video recording on and off, and from two parent pages. With
 * recording on, entry shows a dialog and the recorder gets no call; with it off, entry records
 * "start" and a key adds "kill" and "avvia". In both cases the key leads back to the page it was
 * opened from.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <string>
#include <vector>

#include "core/AcquisitionSettings.h"
#include "pages/video/VideoViewPage.h"
#include "tests/pages/video/VideoPageFixture.h"
#include "ui/PageId.h"

namespace {

class VideoViewPageTest : public VideoPageFixture {
 protected:
  void SetUp() override {
    VideoPageFixture::SetUp();
    registerPage<VideoViewPage>(PageId::kVideoViewPage, access());
    standIns();
  }
  void openFrom(int parent) {
    open(parent);
    controller->goToPage(PageId::kVideoViewPage);
    ASSERT_EQ(current(), PageId::kVideoViewPage);
  }
  QDialog* notice() const {
    // Hidden dialogs can remain children of the page, so being found is not enough: the dialog
    // must be visible.
    for (QDialog* d : top()->findChildren<QDialog*>())
      if (d->isVisible()) return d;
    return nullptr;
  }
};

const char* const kKeys[] = {"u", "U", "d", "D"};

TEST_F(VideoViewPageTest, WithVideoRecordingOnTheNoticeShowsUntilAKey) {
  acquisitionSettings.setRecordingVideoActive(true);
  for (const char* key : kKeys) {
    SCOPED_TRACE(key);
    cockpit->video.clear();
    openFrom(PageId::kVideoMenuPage);
    QDialog* box = notice();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(
        box->findChild<QLabel*>()->text(),
        "<P ALIGN=CENTER><br>Funzione non disponibile<br> con la registrazione Video attiva<br><br></P>");
    if (std::string(key) == "u") screenshot("page39_VideoViewPage_notice");
    press(key);
    EXPECT_EQ(notice(), nullptr);
    EXPECT_EQ(current(), PageId::kVideoMenuPage);
    EXPECT_TRUE(cockpit->video.empty()) << "the recorder is left alone";
  }
}

TEST_F(VideoViewPageTest, WithVideoRecordingOffTheViewerStartsAndAnyKeyHasANewOneWaiting) {
  for (const char* key : kKeys) {
    SCOPED_TRACE(key);
    // One cockpit serves all four keys; without this the calls of the previous key would still
    // head the list.
    cockpit->video.clear();
    openFrom(PageId::kVideoMenuPage);
    EXPECT_EQ(cockpit->video, std::vector<std::string>{"start"});
    EXPECT_EQ(notice(), nullptr);
    press(key);
    EXPECT_EQ(cockpit->video, (std::vector<std::string>{"start", "kill", "avvia"}));
    EXPECT_EQ(current(), PageId::kVideoMenuPage);
  }
}

TEST_F(VideoViewPageTest, FromTheRaceScreenItStandsForItAndGoesBackThere) {
  openFrom(PageId::kRaceWidgetQuor);
  // The flag is set by entering from the race page and must be cleared again on the way back.
  EXPECT_TRUE(controller->isVideoViewFromRace());
  press("d");
  EXPECT_EQ(current(), PageId::kRaceWidgetQuor);
  EXPECT_FALSE(controller->isVideoViewFromRace());
}

}  // namespace
