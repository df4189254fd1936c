/*
 * Decodes the three words of model 89 into a traction level, four switches, two pictures, a lamp
 * and an error message. A packet equal to the last one is dropped, and a new layout clears that
 * memory so the next packet is drawn. The decoded flags also stay in the state object.
 */
#include "display/ecu/BoxCampionato.h"

#include <QLabel>

#include "display/ecu/StatoEcu.h"

namespace {

QString interruttore(const char* nome, bool b) { return QString(nome) + (b ? ":B" : ":A"); }

}  // namespace

BoxCampionato::BoxCampionato(const Ambiente& ambiente)
    : EcuBox(ambiente, {89}),
      ecu01_(etichetta("labelEcu01")),
      ecu02_(etichetta("labelEcu02")),
      ecu33_(etichetta("labelEcu33")),
      ecu43_(etichetta("labelEcu43")),
      ecu51_(etichetta("labelEcu51")),
      ecu56_(etichetta("labelEcu56")),
      ecu57_(etichetta("labelEcu57")),
      luceArancio_(etichetta("labelLuceArancio")),
      luceGrigia_(etichetta("labelLuceGrigia")),
      luceVerde_(etichetta("labelLuceVerde")),
      diagnosi_(etichetta("labelDiagEwc")),
      erroreDiagnosi_(etichetta("labelErroreDiagnosi")) {}

void BoxCampionato::dopoLayout(unsigned) {
  for (int i = 0; i < 4; ++i) stato().ultimoDato[i] = -1;
}

void BoxCampionato::setParametriCIV2020(uint dato1, uint dato2, uint dato3) {
  StatoEcu& s = stato();
  if (invariati(s.ultimoDato, dato1, dato2, dato3)) return;
  // On this box the two quickshifter flags carry the quickshifter and the rain.
  s.qsSu = bit(dato1, 2);
  s.qsGiu = bit(dato2, 6);
  // Only the value 2 in bits 4 and 5 raises the alarm; 1 and 3 do not.
  s.allarmeEcu = (dato3 & 0x30) == 0x20;
  if (s.allarmeEcu) {
    diagnosi_->show();
    scrivi(erroreDiagnosi_, "TRACTION CONTROL ERR.");
    erroreDiagnosi_->show();
  } else {
    diagnosi_->hide();
    erroreDiagnosi_->hide();
  }
  ecu43_->setVisible(s.qsSu);
  ecu51_->setVisible(s.qsGiu);
  // Four bits with an offset of 8 give -8..7: 11 in the packet reads TC 3.
  scrivi(ecu02_, QString::asprintf("TC %d", int(dato2 & 15) - 8));
  scrivi(ecu01_, interruttore("TM", bit(dato1, 1)));
  scrivi(ecu56_, interruttore("IM", bit(dato1, 6)));
  scrivi(ecu57_, interruttore("FM", bit(dato1, 3)));
  scrivi(ecu33_, interruttore("EB", bit(dato1, 5)));
  // Of the three lamps only the green one follows the packet; the other two stay hidden.
  luceArancio_->hide();
  luceGrigia_->hide();
  luceVerde_->setVisible(bit(dato2, 7));
}
