#include "display/ecu/BoxMotec.h"

#include <QLabel>
#include <algorithm>

#include "core/SensorDataPacket.h"
#include "display/ecu/StatoEcu.h"

namespace {

// Levels 5 to 10 read 0 to 5; below 5 the ECU has none.
constexpr int kPrimoLivello = 5;
constexpr int kMassimo = 10;

}  // namespace

BoxMotec::BoxMotec(const Ambiente& ambiente)
    : EcuBox(ambiente, {37, 46}),
      tc_(etichetta("labelTc")),
      ecu08_(etichetta("labelEcu08")),
      ecu09_(etichetta("labelEcu09")) {}

void BoxMotec::dopoLayout(unsigned) {
  stato().livelloDtc = -1;
  mappaMotec_ = -1;
}

void BoxMotec::setLivelloMotec(const SensorDataPacket& dataPacket) {
  const int livello = int(
      std::min<std::uint32_t>(dataPacket.campioni[7].parole[SensorSample::ACQUA], std::uint32_t(kMassimo)));
  const int mappa = int(dataPacket.campioni[2].parole[SensorSample::ACQUA]);
  int& ultimoLivello = stato().livelloDtc;
  if (livello == ultimoLivello && mappa == mappaMotec_) return;
  ultimoLivello = livello;
  mappaMotec_ = mappa;
  tc_->show();
  // Each label takes the size of its new text: the layout sized them to
  // the empty text they had, which would clip a digit.
  scrivi(ecu09_, livello >= kPrimoLivello ? QString::asprintf("%d", livello - kPrimoLivello) : QString("-"));
  scrivi(ecu08_, QString::asprintf("%d", mappa));
}
