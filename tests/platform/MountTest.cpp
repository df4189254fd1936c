/*
 * Mounts folders standing for devices and checks what the mount point shows, through direct Mount
 * calls and through shell lines. Mount calls return 0 or an errno value, while shell lines return
 * an exit status. The later tests check which shell lines have an effect in the simulation: writes
 * to kernel files and power-off do, the others are only recorded.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/Mount.h"
#include "platform/ShellCommand.h"
#include "tests/support/RootTest.h"

namespace {

// A simulated device is a folder at its device node; the mount point's own
// files (the marker) are hidden while it is mounted.
class MountTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    // The marker lies in the mount point and the report on the device, so which of the two is
    // visible tells whether the key is mounted.
    writeFile("/media/usbkey/marker.abc", "");
    writeFile("/dev/sda1/report.txt", "key");
  }
};

TEST_F(MountTest, MountShowsTheDeviceAndHidesTheMarkerUntilUnmounted) {
  ASSERT_EQ(Mount::mount("/dev/sda1", "/media/usbkey/", "vfat", 0), 0);
  EXPECT_FALSE(exists("/media/usbkey/marker.abc"));
  EXPECT_EQ(readFile("/media/usbkey/report.txt"), "key");
  // Written through the mount point and read from the device folder: both paths lead to the same
  // file.
  writeFile("/media/usbkey/copied.dat", "data");
  EXPECT_EQ(readFile("/dev/sda1/copied.dat"), "data");
  EXPECT_EQ(Mount::mount("/dev/sda1", "/media/usbkey/", "vfat", 0), EBUSY);

  ASSERT_EQ(Mount::unmount("/media/usbkey/"), 0);
  EXPECT_TRUE(exists("/media/usbkey/marker.abc"));
  EXPECT_FALSE(exists("/media/usbkey/report.txt"));
  // Nothing is mounted there any more, so a second unmount is an error and not a silent success.
  EXPECT_EQ(Mount::unmount("/media/usbkey/"), EINVAL);
}

TEST_F(MountTest, FailuresCarryTheSystemsErrors) {
  // A missing device and a missing mount point give the same error, and neither attempt hides the
  // marker.
  EXPECT_EQ(Mount::mount("/dev/sdb1", "/media/usbkey/", "vfat", 0), ENOENT);
  EXPECT_EQ(Mount::mount("/dev/sda1", "/media/nowhere/", "vfat", 0), ENOENT);
  EXPECT_EQ(Mount::errorText(ENOENT), "No such file or directory");
  EXPECT_TRUE(exists("/media/usbkey/marker.abc"));
}

TEST_F(MountTest, ShellLinesMountAndUnmountByDevice) {
  EXPECT_EQ(ShellCommand::run("mount -o nonempty /dev/sda1 /media/usbkey/"), 0);
  EXPECT_FALSE(exists("/media/usbkey/marker.abc"));
  EXPECT_EQ(ShellCommand::run("umount /dev/sda1"), 0);
  EXPECT_TRUE(exists("/media/usbkey/marker.abc"));
  // The device is already unmounted. The shell line answers 32 where Mount::unmount would give an
  // errno value.
  EXPECT_EQ(ShellCommand::run("umount /dev/sda1"), 32);
  EXPECT_EQ(ShellCommand::run("mount -o nonempty /dev/sdb1 /media/usbkey/"), 32);
}

TEST_F(MountTest, BootForgetsEveryMount) {
  ASSERT_EQ(Mount::mount("/dev/sda1", "/media/usbkey", "vfat", 0), 0);
  Mount::unmountAllSimulated();
  EXPECT_TRUE(exists("/media/usbkey/marker.abc"));
  // Were the mount still remembered, this would answer EBUSY, as a second mount does.
  EXPECT_EQ(Mount::mount("/dev/sda1", "/media/usbkey", "vfat", 0), 0);
}

class ShellEffectTest : public RootTest {};

// The last case also returns 0, but its file reads as empty: a redirection outside /proc and /sys
// is accepted without being carried out.
TEST_F(ShellEffectTest, KernelFileWritesLandUnderTheRootAndNothingElseRuns) {
  const struct {
    const char* what;
    const char* line;
    const char* file;
    const char* content;
  } cases[] = {
      {"proc write", "echo 1600000 > /proc/sys/net/core/rmem_default", "/proc/sys/net/core/rmem_default",
       "1600000\n"},
      {"sys write", "echo enabled > /sys/class/tty/ttymxc1/power/wakeup",
       "/sys/class/tty/ttymxc1/power/wakeup", "enabled\n"},
      {"inside sh -c", "sh -c \"echo 0 > /sys/bus/usb/devices/usb1/authorized\"",
       "/sys/bus/usb/devices/usb1/authorized", "0\n"},
      {"outside the kernel files", "echo x > /home/root/x", "/home/root/x", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShellCommand::run(c.line), 0);
    EXPECT_EQ(readFile(c.file), c.content);
  }
}

TEST_F(ShellEffectTest, PowerOffCallsTheHandlerOthersAreRecordedOnly) {
  int powerOffs = 0;
  ShellCommand::setPowerOffHandler([&] { ++powerOffs; });
  // The record is shared by the whole process, so earlier lines must go before the four below are
  // counted. The power-off is both recorded and handed to the handler.
  ShellCommand::clearRecorded();
  for (const char* line :
       {"date -s '2022-2-1 00:00:00'", "modprobe btusb", "tar -xvf /a.tar -C /", "poweroff"})
    EXPECT_EQ(ShellCommand::run(line), 0) << line;
  EXPECT_EQ(powerOffs, 1);
  EXPECT_EQ(ShellCommand::recorded().size(), 4u);
  // The first handler refers to a local counter, so it is replaced before that counter goes out of
  // scope.
  ShellCommand::setPowerOffHandler([] {});
}

}  // namespace
