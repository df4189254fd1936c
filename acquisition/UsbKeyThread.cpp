/*
 * Polls for the key's device path on its own thread and emits a signal at each change. The
 * destructor must interrupt attesa_ before wait(), since the loop ends only when attendi returns
 * false.
 */
#include "acquisition/UsbKeyThread.h"

#include <QFileInfo>
#include <exception>

#include "core/Paths.h"

UsbKeyThread::UsbKeyThread(QObject* controller, unsigned long graziaMs, unsigned long periodoMs)
    : controller_(controller), graziaMs_(graziaMs), periodoMs_(periodoMs) {
  start(QThread::InheritPriority);
}

UsbKeyThread::~UsbKeyThread() {
  attesa_.interrompi();
  wait();
}

void UsbKeyThread::run() {
  if (!attesa_.attendi(graziaMs_)) return;
  // Starting as absent makes a key that is already plugged in count as newly connected.
  bool presente = false;
  do {
    try {
      const bool ora = QFileInfo::exists(PATH_USB_DEVICE.qstr());
      if (ora && !presente) emit chiavettaCollegata();
      if (!ora && presente) emit chiavettaScollegata();
      presente = ora;
    } catch (const std::exception&) {
    }
  } while (attesa_.attendi(periodoMs_));
}
