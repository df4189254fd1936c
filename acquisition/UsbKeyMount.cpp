/*
 * Mounts and unmounts the USB key and turns error numbers into short texts. montaChiavetta runs
 * the shell mount first and then lets isMontata decide, so the order of the two matters. smonta
 * tries both ways of unmounting but reports only the system call's result, which is the one
 * smontaChiavetta tests.
 */
#include "acquisition/UsbKeyMount.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <exception>
#include <string>

#include "core/Paths.h"
#include "platform/Mount.h"
#include "platform/ShellCommand.h"

namespace UsbKeyMount {

namespace {
// Nothing on a key can act as a device node, a set-user-id program or a
// program at all: the system runs as root.
constexpr unsigned long kOpzioniChiave = Mount::kNoSetUserId | Mount::kNoDevices | Mount::kNoExec;
}  // namespace

void montaConShell() {
  // The mount-point folder holds the marker file, so it is not empty; hence nonempty.
  ShellCommand::run(std::string("mount -o nonempty,") + Mount::optionsText(kOpzioniChiave) + " " +
                    PATH_USB_DEVICE.boardText() + " " + PATH_USB_MOUNT.boardText());
}

bool isMontata() { return !QFileInfo::exists(PATH_USB_MOUNT_MARKER.qstr()); }

int montaConChiamata() {
  return Mount::mount(PATH_USB_DEVICE.boardText(), PATH_USB_MOUNT.boardText(), "vfat",
                      Mount::kLegacyMagic | kOpzioniChiave);
}

int smonta() {
  const int esito = Mount::unmount(PATH_USB_MOUNT.boardText());
  ShellCommand::run(std::string("umount ") + PATH_USB_DEVICE.boardText());
  return esito;
}

bool montaChiavetta() {
  try {
    montaConShell();
    return isMontata();
  } catch (const std::exception&) {
    // An exception in the shell step counts as not mounted and does not reach the caller.
    return false;
  }
}

bool smontaChiavetta() { return smonta() == 0; }

std::string motivoErrore(int errore) {
  switch (errore) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return "chiavetta piena";
    case EIO:
    case ENODEV:
    case ENXIO:
    // A path that is merely missing also gives ENOENT and so gets the same text.
    case ENOENT:
      return "chiavetta scollegata";
    default:
      return std::strerror(errore);
  }
}

}  // namespace UsbKeyMount
