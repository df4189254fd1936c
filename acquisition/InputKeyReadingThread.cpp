/*
 * Samples a key's pin on its own thread and turns runs of pressed readings into signals. run()
 * passes each reading to elabora(), which keeps the count; the threshold is guarded by a lock, so
 * it can change meanwhile.
 */
#include "acquisition/InputKeyReadingThread.h"

#include <QReadLocker>
#include <QWriteLocker>
#include <cstdio>
#include <exception>

#include "acquisition/PinStateReader.h"

InputKeyReadingThread::InputKeyReadingThread(PinStateReader* pin) : pin_(pin) {}

InputKeyReadingThread::~InputKeyReadingThread() {
  // Must come before wait(), which returns only once run() has left its loop.
  attesa_.interrompi();
  wait();
}

void InputKeyReadingThread::setPressioneBreve(bool veloce) {
  QWriteLocker lock(&lock_);
  soglia_ = veloce ? 1 : 2;
}

int InputKeyReadingThread::pressioneBreve() const {
  QReadLocker lock(&lock_);
  return soglia_;
}

void InputKeyReadingThread::elabora(bool rilasciato) {
  if (rilasciato) {
    if (brevePendente_) emit keyShort();
    conteggio_ = 0;
    brevePendente_ = false;
    return;
  }
  ++conteggio_;
  // A single pressed reading under threshold 2 leaves nothing pending, so its release is silent.
  if (conteggio_ == pressioneBreve()) {
    brevePendente_ = true;
  } else if (conteggio_ == LETTURE_LUNGA) {
    emit keyLong();
    brevePendente_ = false;
  }
}

void InputKeyReadingThread::run() {
  do {
    try {
      elabora(pin_->isReleased());
    } catch (const std::exception& e) {
      std::printf("%s\n", e.what());
      std::fflush(stdout);
    }
  } while (attesa_.attendi(PERIODO_MS));
}
