/*
 * Shows two ECU values, each moved from 0..40 to -20..+20, and turns the caption and number being
 * edited red; a report equal to the last one is dropped.
 */
#include "display/ecu/BoxMectronik.h"

#include <QLabel>
#include <algorithm>

#include "display/ecu/StatoEcu.h"

namespace {

// The ECU's values run 0..40 for -20..+20.
constexpr int kMassimo = 40;
constexpr int kZero = 20;

}  // namespace

BoxMectronik::BoxMectronik(const Ambiente& ambiente)
    : EcuBox(ambiente, {91}),
      ecu17_(etichetta("labelEcu17")),
      ecu18_(etichetta("labelEcu18")),
      ecu33_(etichetta("labelEcu33")),
      ecu34_(etichetta("labelEcu34")) {}

void BoxMectronik::dopoLayout(unsigned) {
  // Voids the stored words so that the next report is drawn on the new layout.
  for (int i = 0; i < 4; ++i) stato().ultimoDato[i] = -1;
}

void BoxMectronik::setParametriBike19(uint dato1, uint dato2, uint dato3) {
  StatoEcu& s = stato();
  if (invariati(s.ultimoDato, dato1, dato2, dato3)) return;
  s.campoSelezionato = int(dato3);
  // The cap holds the upper end of the scale: 25 reads 5, while 55 is cut to 40 and reads 20.
  const int primo = std::min(int(dato1), kMassimo);
  const int secondo = std::min(int(dato2), kMassimo);
  for (QLabel* l : {ecu33_, ecu17_}) rossoSe(l, dato3 == 1);
  for (QLabel* l : {ecu18_, ecu34_}) rossoSe(l, dato3 == 2);
  scrivi(ecu33_, QString::asprintf("%d", primo - kZero));
  scrivi(ecu34_, QString::asprintf("%d", secondo - kZero));
}
