/*
 * Shows the GSX-R's four reported values on four labels, redrawing only when one has changed;
 * dopoLayout voids the stored set so that the next report is drawn.
 */
#include "display/ecu/BoxSuzuki.h"

#include <QLabel>

namespace {

// The menus of the GSX-R; 4 is the fuel-injection indication.
enum Menu { kTc = 1, kModo = 2, kQs = 3, kIniezione = 4 };
constexpr uint kLaunch = 3;

}  // namespace

BoxSuzuki::BoxSuzuki(const Ambiente& ambiente)
    : EcuBox(ambiente, {57}),
      ecu03_(etichetta("labelEcu03")),
      ecu05_(etichetta("labelEcu05")),
      ecu06_(etichetta("labelEcu06")),
      ecu07_(etichetta("labelEcu07")) {}

void BoxSuzuki::dopoLayout(unsigned) { ultimi_.fill(-1); }

void BoxSuzuki::setParametriGsxr(uint menuDato, uint qsDdato, uint tcDato, uint modeDato) {
  const std::array<int, 4> dati = {int(menuDato), int(qsDdato), int(tcDato), int(modeDato)};
  if (dati == ultimi_) return;
  ultimi_ = dati;
  rossoSe(ecu03_, menuDato == kTc);
  rossoSe(ecu05_, menuDato == kModo);
  rossoSe(ecu07_, menuDato == kQs);
  rossoSe(ecu06_, menuDato == kQs);
  // Launch mode takes over the traction label, hiding the level; otherwise level 0 reads as a
  // dash.
  if (modeDato == kLaunch)
    scrivi(ecu03_, "L");
  else
    scrivi(ecu03_, tcDato == 0 ? QString("-") : QString::asprintf("%d", int(tcDato)));
  static const char* const kModi[] = {"A", "B", "C", "L"};
  if (modeDato < 4) scrivi(ecu05_, kModi[modeDato]);
  // Fuel injection has priority over the quickshifter, which shares this label and also appears at
  // level 0 while its menu is open.
  if (menuDato == kIniezione) {
    scrivi(ecu07_, "FI");
    ecu07_->show();
  } else if (qsDdato != 0 || menuDato == kQs) {
    scrivi(ecu07_, "QS");
    ecu07_->show();
  } else {
    ecu07_->hide();
  }
  // The level text is refreshed only inside its menu.
  if (menuDato == kQs) {
    static const char* const kLivelli[] = {"OFF", "1", "2"};
    if (qsDdato < 3) scrivi(ecu06_, kLivelli[qsDdato]);
  }
}
