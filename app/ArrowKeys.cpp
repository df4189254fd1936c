/*
 * Turns arrow key events into simulated key levels: the filter sends a press to premi, and a
 * release to rilascia, at once or through the key's single-shot timer.
 */
#include "app/ArrowKeys.h"

#include <QApplication>
#include <QKeyEvent>

#include "core/Paths.h"
#include "platform/RootFolder.h"
#include "platform/SimulatedKey.h"

ArrowKeys::ArrowKeys(QObject* parent) : QObject(parent) {
  if (!RootFolder::isSimulation()) return;
  tasti_[0].percorso = PATH_GPIO8_VALUE.str();
  tasti_[1].percorso = PATH_GPIO6_VALUE.str();
  for (Tasto& t : tasti_) {
    t.rilascio.setSingleShot(true);
    connect(&t.rilascio, &QTimer::timeout, this, [this, &t] { rilascia(t); });
  }
  qApp->installEventFilter(this);
}

bool ArrowKeys::eventFilter(QObject* oggetto, QEvent* evento) {
  if (evento->type() != QEvent::KeyPress && evento->type() != QEvent::KeyRelease)
    return QObject::eventFilter(oggetto, evento);
  const auto* tasto = static_cast<QKeyEvent*>(evento);
  if (tasto->key() != Qt::Key_Up && tasto->key() != Qt::Key_Down)
    return QObject::eventFilter(oggetto, evento);
  Tasto& t = tasti_[tasto->key() == Qt::Key_Up ? 0 : 1];
  if (!tasto->isAutoRepeat()) {
    // A release 40 ms after the press starts the timer for the remaining 110 ms; from 150 ms on it
    // takes effect immediately.
    if (evento->type() == QEvent::KeyPress)
      premi(t);
    else if (t.da.elapsed() >= kPressioneMinimaMs)
      rilascia(t);
    else
      t.rilascio.start(int(kPressioneMinimaMs - t.da.elapsed()));
  }
  // The keys are the board's: no widget takes them as well.
  return true;
}

void ArrowKeys::premi(Tasto& t) {
  // A new press cancels a pending release, otherwise the timer would drop the key while held;
  // premuto is then still true, so da keeps the first press's time.
  t.rilascio.stop();
  if (t.premuto) return;
  t.premuto = true;
  t.da.start();
  SimulatedKey::imposta(t.percorso, true);
}

void ArrowKeys::rilascia(Tasto& t) {
  if (!t.premuto) return;
  t.premuto = false;
  SimulatedKey::imposta(t.percorso, false);
}
