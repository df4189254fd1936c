/*
 * Sets up a flat display showing 0, then keeps each shown string, as QLCDNumber can only return
 * numbers.
 */
#include "pages/team/SbkDisplay.h"

SbkDisplay::SbkDisplay(QWidget* pagina, int cifre, QPoint posto, QSize dimensione)
    : QLCDNumber(cifre, pagina) {
  setSegmentStyle(QLCDNumber::Flat);
  setFrameShape(QFrame::NoFrame);
  setFixedSize(dimensione);
  move(posto);
  display(0);
}

void SbkDisplay::mostra(const QString& testo) {
  testo_ = testo;
  display(testo);
}
