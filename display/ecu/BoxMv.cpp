#include "display/ecu/BoxMv.h"

#include <QLabel>

#include "display/ecu/StatoEcu.h"

BoxMv::BoxMv(const Ambiente& ambiente)
    : EcuBox(ambiente, {29, 58}), ecu08_(etichetta("labelEcu08")), ecu09_(etichetta("labelEcu09")) {}

void BoxMv::dopoLayout(unsigned) {
  mappaMv_ = -1;
  stato().livelloDtc = -1;
  launchF3_ = true;
}

void BoxMv::setMappaMV(int mappa) {
  if (mappa == mappaMv_) return;
  mappaMv_ = mappa;
  // Bits 5 and 6 choose the letter; bit 3 does not count.
  switch (mappa) {
    case 0:
    case 8:
      scrivi(ecu08_, "N");
      break;
    case 32:
    case 40:
      scrivi(ecu08_, "R");
      break;
    case 64:
    case 72:
      scrivi(ecu08_, "S");
      break;
    case 96:
    case 104:
      scrivi(ecu08_, "C");
      break;
    default:
      break;
  }
}

void BoxMv::setParametriF3Mek(int work, int trimmer, bool launch) {
  int& livello = stato().livelloDtc;
  if (work == mappaMv_ && trimmer == livello && launch == launchF3_) return;
  mappaMv_ = work;
  livello = trimmer;
  launchF3_ = launch;
  // Each label takes the size of its new text: the layout sized them to
  // the empty text they had, which would clip a letter or a number.
  if (launch) {
    scrivi(ecu09_, "L");
    ecu08_->hide();
    return;
  }
  static const char* const kLettere[] = {"A", "B", "C", "D", "E", "F"};
  if (work >= 0 && work < 6) scrivi(ecu08_, kLettere[work]);
  scrivi(ecu09_, QString::asprintf("%d", trimmer));
  ecu08_->show();
}
