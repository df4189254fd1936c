#pragma once

#include <string>

// The USB key is mounted for each operation and unmounted after it. Whether
// it is mounted is decided every time by the marker file of the mount-point
// folder: hidden while the key's file system covers the folder. These are
// the steps every caller shares; the controller's silent pair and the
// pages' pair with the notice are built on them.
namespace UsbKeyMount {

// The shell mount of the key ("mount -o nonempty,nosuid,nodev,noexec
// /dev/sda1 /media/usbkey/"), whose exit status says nothing; then the
// marker test.
void montaConShell();
// True when the marker file cannot be seen: the key is mounted, or the
// installed system lacks the marker.
bool isMontata();
// The second attempt: the mount system call (vfat, no set-user-id, no
// devices, no programs). 0 or the error number.
int montaConChiamata();
// The unmount system call on the mount point (0 or the error number), then
// the shell unmount of the device whatever it gave.
int smonta();

// The controller's silent pair: true when the key is mounted afterwards;
// true when the unmount system call succeeded.
bool montaChiavetta();
bool smontaChiavetta();

// What the rider is told of a file operation on the key that failed with
// the error number: a full key, a key pulled out, or the system's text.
std::string motivoErrore(int errore);

}  // namespace UsbKeyMount
