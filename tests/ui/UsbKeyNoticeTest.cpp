/*
 * Checks mounting and unmounting of a USB key on simulated mounts inside the test's own root
 * folder. The fixture prepares the mount point and scales the dialog times down, then each test
 * mounts, looks at the result and the captured log, and unmounts. The time scale and the simulated
 * mounts are not held by the fixture object, so teardown puts both back.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/Mount.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RootTest.h"
#include "ui/TimeoutMessageDialog.h"
#include "ui/UsbKeyNotice.h"

namespace {

class UsbKeyNoticeTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
    TimeoutMessageDialog::setTimeScale(0.01);
  }
  void TearDown() override {
    TimeoutMessageDialog::setTimeScale(1);
    Mount::unmountAllSimulated();
    RootTest::TearDown();
  }
  QWidget page_;
};

TEST_F(UsbKeyNoticeTest, NoKeyShowsTheNoticeAndLogsTheSystemsError) {
  LogCapture log;
  EXPECT_EQ(montaChiavettaConAvviso(&page_), -1);
  EXPECT_TRUE(log.contains(" ATTENZIONE:non sono riuscito a montare la chiavetta...."));
  EXPECT_TRUE(log.contains("Messaggio relativo al montaggio:  No such file or directory"));
  // Nothing is mounted here, so the unmount fails too, and its error is logged even without the
  // true argument.
  smontaChiavettaConLog();
  EXPECT_TRUE(log.contains("Messaggio relativo allo  smontaggio:  Invalid argument"));
}

TEST_F(UsbKeyNoticeTest, PresentKeyMountsWithoutANotice) {
  writeFile("/dev/sda1/file.txt", "key");
  LogCapture log;
  EXPECT_EQ(montaChiavettaConAvviso(&page_), 0);
  EXPECT_EQ(readFile("/media/usbkey/file.txt"), "key");
  smontaChiavettaConLog();
  EXPECT_FALSE(log.contains("ATTENZIONE"));
  EXPECT_FALSE(log.contains("smontaggio"));
  EXPECT_TRUE(exists("/media/usbkey/verificaMontaggioChiavetta.abc"));
  // The pages that log every unmount's text.
  ASSERT_EQ(montaChiavettaConAvviso(&page_), 0);
  smontaChiavettaConLog(true);
  EXPECT_FALSE(log.contains("ATTENZIONE"));
  EXPECT_TRUE(log.contains("Messaggio relativo allo  smontaggio:  "));
}

}  // namespace
