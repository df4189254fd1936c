/*
 * Sleeps on a condition variable against one fixed deadline, so a spurious wakeup resumes only the
 * time left, and a flag raised before the sleep begins prevents it.
 */
#include "acquisition/AttesaInterrompibile.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

bool AttesaInterrompibile::attendi(unsigned long ms) {
  QMutexLocker lock(&mutex_);
  QDeadlineTimer scadenza(static_cast<qint64>(ms), Qt::PreciseTimer);
  while (!interrotta_ && !scadenza.hasExpired())
    if (!condizione_.wait(&mutex_, scadenza)) break;
  return !interrotta_;
}

void AttesaInterrompibile::interrompi() {
  QMutexLocker lock(&mutex_);
  interrotta_ = true;
  condizione_.wakeAll();
}

bool AttesaInterrompibile::interrotta() {
  QMutexLocker lock(&mutex_);
  return interrotta_;
}
