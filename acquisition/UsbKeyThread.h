#pragma once

#include <QThread>

#include "acquisition/AttesaInterrompibile.h"

// Tells when the USB key's first partition appears or disappears as a block
// device; it mounts nothing. Only changes are signalled.
class UsbKeyThread : public QThread {
  Q_OBJECT
 public:
  static constexpr unsigned long GRAZIA_MS = 5000;
  static constexpr unsigned long PERIODO_MS = 1000;

  // Starts at once, with inherited priority. The controller is kept only.
  explicit UsbKeyThread(QObject* controller, unsigned long graziaMs = GRAZIA_MS,
                        unsigned long periodoMs = PERIODO_MS);
  // Ends the loop and waits for it; the board never destroys the thread.
  ~UsbKeyThread() override;

 signals:
  void chiavettaCollegata();
  void chiavettaScollegata();

 protected:
  void run() override;

 private:
  [[maybe_unused]] QObject* controller_;
  const unsigned long graziaMs_;
  const unsigned long periodoMs_;
  AttesaInterrompibile attesa_;
};
