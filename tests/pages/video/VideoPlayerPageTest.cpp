/*
 * Opens the player page on a simulated board and checks what it launches by reading the log kept
 * under the test's root. SetUp prepares the simulation before the page is registered, so it is in
 * place when a test enters the page. The page is entered from the download page, which is where UP
 * long must return.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <string>

#include "pages/video/VideoPlayerPage.h"
#include "sim/SimulatedVideo.h"
#include "tests/pages/video/VideoPageFixture.h"
#include "ui/PageId.h"

namespace {

class VideoPlayerPageTest : public VideoPageFixture {
 protected:
  void SetUp() override {
    VideoPageFixture::SetUp();
    ASSERT_TRUE(SimulatedVideo(root()).prepara());
    registerPage<VideoPlayerPage>(PageId::kVideoPlayerPage, access());
    standIns();
  }
};

TEST_F(VideoPlayerPageTest, ThePipelinePlaysTheControllersFileAndUpLongStopsIt) {
  cockpit->nomeVideo = "/media/sd1/VIDEO/Mugello_12052019_101500.mkv";
  open(PageId::kDownloadVideoPage);
  controller->goToPage(PageId::kVideoPlayerPage);
  ASSERT_EQ(current(), PageId::kVideoPlayerPage);
  auto* player = static_cast<VideoPlayerPage*>(top());
  // The launch reaches the log at some later moment, so the test polls for up to 10 s with events
  // running.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return readFile("/boardsim/video.log")
                   .find(
                       "gst-launch-1.0 filesrc location=/media/sd1/VIDEO/Mugello_12052019_101500.mkv "
                       "do-timestamp=true ! image/jpeg,width=800,height=448 ! jpegdec ! imxipuvideosink "
                       "sync=false\n") != std::string::npos;
      },
      10000))
      << readFile("/boardsim/video.log");
  press("udD");
  EXPECT_EQ(current(), PageId::kVideoPlayerPage) << "only UP long does anything";
  press("U");
  EXPECT_EQ(current(), PageId::kDownloadVideoPage);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !player->isInRiproduzione(); }, 5000));
}

TEST_F(VideoPlayerPageTest, AFileNameIsOneArgumentOfThePipeline) {
  const QStringList arguments =
      VideoPlayerPage::argomenti("/media/sd1/VIDEO/a ! filesink location=/x_1_2.mkv");
  // Ten elements, with three separate "!" between four stages; the "!" inside the file name stays
  // within element 1, so count() does not see it.
  ASSERT_EQ(arguments.size(), 10);
  EXPECT_EQ(arguments[1], "location=/media/sd1/VIDEO/a ! filesink location=/x_1_2.mkv");
  EXPECT_EQ(arguments.count("!"), 3);
}

TEST_F(VideoPlayerPageTest, WithoutAFileNothingPlays) {
  open(PageId::kDownloadVideoPage);
  controller->goToPage(PageId::kVideoPlayerPage);
  ASSERT_EQ(current(), PageId::kVideoPlayerPage);
  EXPECT_FALSE(static_cast<VideoPlayerPage*>(top())->isInRiproduzione());
}

}  // namespace
