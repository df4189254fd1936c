/*
 * Decodes the Kawasaki words of a packet for the race screen and acts on changes: a new power and
 * traction code is stored, and a rising launch bit resets the distance. The last code, the last
 * launch state and the window's opening time are kept between packets.
 */
#include "controller/KawasakiModels.h"

#include <utility>

#include "core/ContatoriSettings.h"
#include "core/SensorDataPacket.h"
#include "display/RaceWidgetQuor.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr int kUltimoCodice = 19;

}  // namespace

KawasakiModels::KawasakiModels(RaceWidgetQuor& schermo, MonotonicMs trascorsoMs,
                               std::function<void()> azzeraDistanza)
    : schermo_(schermo), trascorsoMs_(std::move(trascorsoMs)), azzeraDistanza_(std::move(azzeraDistanza)) {}

void KawasakiModels::inoltraPowerTcKawa(const SensorSample& s3) {
  const std::uint32_t codice = s3.parole[SensorSample::ACQUA];
  // The range is tested while the code is unsigned, before the cast to int. Code 0 as the first
  // one is ignored, since the last code starts at 0.
  if (codice > kUltimoCodice || int(codice) == ultimoCodice_) return;
  ultimoCodice_ = int(codice);
  contatoriSettings.setKawaPower(int(codice));
  // Groups of three from 5: power 1 to 3 within each, traction 1, 2, 3 and,
  // for the last group, 0 (off); 8, 12 and 16 and the codes below 5 are none.
  if (codice < 5 || (codice - 5) % 4 == 3) return;
  // Code 14 gives 9 % 4 + 1 = power 2 and 9 / 4 = group 2, so traction 3; code 18 gives power 2 in
  // group 3, so traction 0.
  const int potenza = int((codice - 5) % 4) + 1;
  const int gruppo = int((codice - 5) / 4);
  const int trazione = gruppo == 3 ? 0 : gruppo + 1;
  schermo_.setIndicatorePower(potenza);
  schermo_.setIndicatoreTC(trazione);
  conversionSettings.setKawaPower(potenza);
  conversionSettings.setKawaTc(trazione);
}

void KawasakiModels::inoltraParametriZX10R(const SensorDataPacket& p) {
  const std::uint32_t s2 = p.parola(2, 18);
  schermo_.setParametriZX10R(s2, p.parola(3, 18), p.parola(8, 18));
  const bool klcm = ((s2 >> 6) & 1) != 0;
  // Resets on the rise alone; while the bit stays set the distance goes on counting.
  if (klcm && !klcmAttivo_) azzeraDistanza_();
  klcmAttivo_ = klcm;
}

void KawasakiModels::inoltraParametriZX10R21(const SensorDataPacket& p) {
  schermo_.setParametriZX10R_21(p.parola(2, 18), p.parola(3, 18), p.parola(4, 18));
}

void KawasakiModels::avviaTimerFinestraKawa() {
  finestraAperta_ = true;
  finestraDaMs_ = trascorsoMs_();
}

void KawasakiModels::chiudiFinestraScaduta() {
  if (!finestraAperta_ || trascorsoMs_() - finestraDaMs_ <= kFinestraMs) return;
  finestraAperta_ = false;
  schermo_.mostraFinestraKawa(false);
}
