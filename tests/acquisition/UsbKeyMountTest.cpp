/*
 * Runs UsbKeyMount against a simulated key, through insertion, mounting, pulling and unmounting. A
 * marker file lies in the mount point and another file on the key, so whichever is visible tells
 * if the key is mounted. Other tests compare the mount options of the shell command and the direct
 * call, and show what the result means once the marker is missing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "acquisition/UsbKeyMount.h"
#include "platform/Mount.h"
#include "platform/ShellCommand.h"
#include "sim/SimulatedUsbKey.h"
#include "tests/support/RootTest.h"

namespace {

// The controller's silent pair on the simulated key: the mount point holds
// its marker; the key holds a file of its own.
class UsbKeyMountTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
    writeFile("/boardsim/usbkey/onthekey.txt", "key");
  }
  // Simulated mounts are undone first, while the test's root is still set up.
  void TearDown() override {
    Mount::unmountAllSimulated();
    RootTest::TearDown();
  }
  // Built with the fixture, before SetUp runs, so root() must already be usable at construction.
  SimulatedUsbKey key_{root()};
};

TEST_F(UsbKeyMountTest, MountAndUnmountWithTheKeyPresentAbsentAndPulled) {
  EXPECT_FALSE(UsbKeyMount::montaChiavetta()) << "no key";
  EXPECT_FALSE(UsbKeyMount::smontaChiavetta()) << "nothing mounted";

  key_.inserisci();
  ASSERT_TRUE(UsbKeyMount::montaChiavetta());
  EXPECT_EQ(readFile("/media/usbkey/onthekey.txt"), "key");
  EXPECT_TRUE(UsbKeyMount::montaChiavetta()) << "already mounted: no second mount";
  EXPECT_TRUE(UsbKeyMount::smontaChiavetta());
  // The mount only covered the marker; unmounting brings it back into view.
  EXPECT_TRUE(exists("/media/usbkey/verificaMontaggioChiavetta.abc"));

  ASSERT_TRUE(UsbKeyMount::montaChiavetta());
  key_.estrai();
  // The dead mount: the key's files are gone, writing to it fails.
  EXPECT_FALSE(exists("/media/usbkey/onthekey.txt"));
  writeFile("/media/usbkey/copy.dat", "lost");
  EXPECT_FALSE(exists("/media/usbkey/copy.dat"));
  EXPECT_TRUE(UsbKeyMount::smontaChiavetta());
  EXPECT_FALSE(UsbKeyMount::montaChiavetta()) << "pulled: the next mount fails";
}

TEST_F(UsbKeyMountTest, BothMountsForbidDevicesSetUserIdAndPrograms) {
  key_.inserisci();
  ShellCommand::clearRecorded();
  UsbKeyMount::montaConShell();
  EXPECT_EQ(ShellCommand::recorded(),
            std::vector<std::string>{"mount -o nonempty,nosuid,nodev,noexec /dev/sda1 /media/usbkey/"});
  EXPECT_EQ(readFile("/etc/mtab"), "/dev/sda1 /media/usbkey nosuid,nodev,noexec\n");
  // The shell mount is undone first, so the direct call starts from an unmounted key.
  ASSERT_EQ(UsbKeyMount::smonta(), 0);
  ASSERT_EQ(UsbKeyMount::montaConChiamata(), 0);
  EXPECT_EQ(readFile("/etc/mtab"), "/dev/sda1 /media/usbkey nosuid,nodev,noexec\n");
}

// No key is inserted here, yet mounting reports success: the result rests on the marker being out
// of sight, so the marker must exist beforehand.
TEST_F(UsbKeyMountTest, WithoutTheMarkerEveryMountLooksSuccessful) {
  ::unlink((root() + "/media/usbkey/verificaMontaggioChiavetta.abc").c_str());
  EXPECT_TRUE(UsbKeyMount::montaChiavetta());
}

}  // namespace
