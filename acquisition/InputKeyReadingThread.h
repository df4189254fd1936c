#pragma once

#include <QReadWriteLock>
#include <QThread>

#include "acquisition/AttesaInterrompibile.h"

class PinStateReader;

// Samples one key every 50 ms and turns the samples into presses: a short
// press at the release when the key was held from the threshold (2
// readings, 1 in fast mode) up to 11 readings, a long press on the 12th
// reading while still held, and nothing at its release.
class InputKeyReadingThread : public QThread {
  Q_OBJECT
 public:
  static constexpr unsigned long PERIODO_MS = 50;
  static constexpr int LETTURE_LUNGA = 12;

  // Not started: the controller starts it after connecting its signals.
  explicit InputKeyReadingThread(PinStateReader* pin);
  // Ends the loop and waits for it; the board never destroys the thread.
  ~InputKeyReadingThread() override;

  void setPressioneBreve(bool veloce);
  int pressioneBreve() const;

  // One reading: true when the key is released.
  void elabora(bool rilasciato);

 signals:
  void keyShort();
  void keyLong();
  // Declared for the connections' sake; one thread serves one key, so these
  // are never emitted.
  void dnKeyLong();
  void upKeyLong();
  void dnKeyShort();
  void upKeyShort();

 protected:
  void run() override;

 private:
  PinStateReader* pin_;
  mutable QReadWriteLock lock_;
  int soglia_ = 2;
  int conteggio_ = 0;
  bool brevePendente_ = false;
  AttesaInterrompibile attesa_;
};
