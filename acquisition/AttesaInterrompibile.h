#pragma once

#include <QMutex>
#include <QWaitCondition>

// A sleep that the owner of a never-ending thread can cut short once, so
// that a thread object can be destroyed (tests do; the board never does).
class AttesaInterrompibile {
 public:
  // Sleeps ms; answers false once interrupted (at once from then on).
  bool attendi(unsigned long ms);
  void interrompi();
  bool interrotta();

 private:
  QMutex mutex_;
  QWaitCondition condizione_;
  bool interrotta_ = false;
};
