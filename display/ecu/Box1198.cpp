/*
 * Shows the DTC level, DDA and DQS, touching a label only when its value changes. The last DTC
 * level lives in the state returned by stato(), the two flags in the class itself. After a layout
 * of model 17 all three start afresh.
 */
#include "display/ecu/Box1198.h"

#include <QLabel>
#include <algorithm>

#include "display/ecu/StatoEcu.h"

Box1198::Box1198(const Ambiente& ambiente)
    : EcuBox(ambiente, {17, 18}),
      ecu09_(etichetta("labelEcu09")),
      ddaLabel_(etichetta("labelDda")),
      dqsLabel_(etichetta("labelDqs")) {}

void Box1198::dopoLayout(unsigned modello) {
  if (modello != 17) return;
  // A level of -1 lies outside the clamped 0..8, so the first level to arrive, even 0, differs and
  // is written.
  stato().livelloDtc = -1;
  dqsAttivo_ = false;
  ddaAttivo_ = false;
}

void Box1198::setLivelloDtc(int livello) {
  livello = std::clamp(livello, 0, 8);
  int& ultimo = stato().livelloDtc;
  const bool cambiato = livello != ultimo;
  ultimo = livello;
  if (cambiato) scrivi(ecu09_, QString::asprintf("%d", livello));
}

void Box1198::setDda(bool attivo) {
  if (attivo == ddaAttivo_) return;
  ddaAttivo_ = attivo;
  if (attivo) {
    scrivi(ddaLabel_, "DDA");
    ddaLabel_->show();
  } else {
    ddaLabel_->hide();
  }
}

void Box1198::setDqs(bool attivo) {
  if (attivo == dqsAttivo_) return;
  dqsAttivo_ = attivo;
  if (attivo) {
    // The Panigale box may have left its own caption there.
    scrivi(dqsLabel_, "DQS");
    dqsLabel_->show();
  } else {
    dqsLabel_->hide();
  }
}
