#pragma once

#include <string>

// The one way the program mounts and unmounts a file system (the SD card,
// the USB key). Paths are board paths. On the board these are the mount and
// umount system calls. In simulation a block device is a folder at its
// device path under the root holding the file system's content: mounting
// puts the device's folder in the mount point's place (the mount point's
// own files, such as a marker, are hidden), unmounting brings them back.
// The simulated mount table is kept under the root, so that the program,
// the simulator and tests share it: one line a mount, the device, the mount
// point and the options its flags stand for ("nosuid,nodev,noexec"; "-"
// for none), as /proc/mounts shows them.
namespace Mount {

constexpr unsigned long kNoSetUserId = 0x2;         // MS_NOSUID
constexpr unsigned long kNoDevices = 0x4;           // MS_NODEV
constexpr unsigned long kNoExec = 0x8;              // MS_NOEXEC
constexpr unsigned long kLegacyMagic = 0xC0ED0000;  // MS_MGC_VAL

// 0 on success, else the error number (errno) of the failure.
int mount(const std::string& device, const std::string& target, const std::string& type, unsigned long flags);
// target may also name the mounted device, as umount(8) allows.
int unmount(const std::string& target);

// The system's text for an error number.
std::string errorText(int error);

// The options text of the flags, as mount(8) takes them after -o: the
// names of nosuid, nodev and noexec joined by commas, "" for none of them.
std::string optionsText(unsigned long flags);
// The flags of an options text; names other than those three are ignored.
unsigned long flagsOfOptions(const std::string& options);

// Simulation only: forgets every simulated mount, as a board that boots does.
void unmountAllSimulated();

// Simulation only: the bytes still free on the simulated device mounted
// where the file at path (resolved under the root) lies, when the device
// has a capacity: a decimal byte count in the file DEVICE.capacity beside
// its folder (the simulator's small USB key). Negative for no limit.
long long simulatedSpaceLeft(const std::string& path);

}  // namespace Mount
