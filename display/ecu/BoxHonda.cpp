/*
 * Unpacks the bit fields of the Honda ECU's words and shows them as texts, colours and pictures on
 * the box's labels. Both setParametri methods first compare the words with the stored ones, then
 * put the mode, quickshifter and edited field in StatoEcu and let campiComuni draw the rows the
 * two boxes share. The 2020 method adds the suspension group, the launch lamp and, on the kHrc
 * models, the badges. dopoLayout voids the stored words, so that the first report after a layout
 * is drawn even if its values are the old ones.
 */
#include "display/ecu/BoxHonda.h"

#include <QLabel>

#include "display/ecu/StatoEcu.h"

namespace {

constexpr InsiemeModelli kHrc = {90, 101};
// A badge stays lit this long after the ECU last reported it.
constexpr std::int64_t kBadgeMs = 1000;
// The fields the rider edits, 0 being the riding mode.
// The fourth row is the suspension mode on the 2017 SP, the wheelie control on the 2020.
enum Campo { kModo = 0, kPotenza = 1, kCoppia = 2, kFreno = 3, kQuartaRiga = 4, kSospensioni = 5 };

// Codes 0 to 2 give A1 to A3 and 3 to 5 give M1 to M3. The three-bit field can also hold 6 and 7:
// these give null, and the callers then leave the label's last text in place.
const char* sospensione(uint modo) {
  static const char* const kModi[] = {"A1", "A2", "A3", "M1", "M2", "M3"};
  return modo < 6 ? kModi[modo] : nullptr;
}

QString oppureOff(uint valore) { return valore == 0 ? QString("OFF") : QString::asprintf("%d", int(valore)); }

}  // namespace

BoxHonda::BoxHonda(const Ambiente& ambiente)
    : EcuBox(ambiente, {66, 84, 90, 101}),
      ecu08_(etichetta("labelEcu08")),
      ecu17_(etichetta("labelEcu17")),
      ecu18_(etichetta("labelEcu18")),
      ecu19_(etichetta("labelEcu19")),
      ecu20_(etichetta("labelEcu20")),
      ecu33_(etichetta("labelEcu33")),
      ecu34_(etichetta("labelEcu34")),
      ecu35_(etichetta("labelEcu35")),
      ecu36_(etichetta("labelEcu36")),
      qs_{etichetta("labelEcu43"), etichetta("labelEcu44"), etichetta("labelEcu45")},
      slick_(etichetta("labelEcu46")),
      rain_(etichetta("labelEcu47")),
      luceArancio_(etichetta("labelLuceArancio")),
      luceVerde_(etichetta("labelLuceVerde")),
      luceGrigia_(etichetta("labelLuceGrigia")),
      badgeA_{etichetta("labelInfoAGrigio"), etichetta("labelInfoAVerde"), etichetta("labelInfoARosso"),
              ambiente.trascorsoMs()},
      badgeB_{etichetta("labelInfoBGrigio"), etichetta("labelInfoBVerde"), etichetta("labelInfoBRosso"),
              ambiente.trascorsoMs()} {}

// One stored word that differs is enough to force a redraw, so the fifth word of the 2020 report
// needs no reset here.
void BoxHonda::dopoLayout(unsigned modello) {
  int* ultimo = stato().ultimoDato;
  const int quanti = modello == 66 ? 3 : 4;
  for (int i = 0; i < quanti; ++i) ultimo[i] = -1;
}

void BoxHonda::setParametriCbr(uint dato1, uint dato2, uint dato3) {
  StatoEcu& s = stato();
  if (invariati(s.ultimoDato, dato1, dato2, dato3)) return;
  // With dato1 = 0x9A the low three bits give power 2 and the next four give torque control 3; bit
  // 7 is the up shifter.
  const uint potenza = dato1 & 7;
  const uint coppia = (dato1 >> 3) & 15;
  s.qsSu = bit(dato1, 7);
  s.modoGuida = int(dato2 & 7);
  const uint freno = (dato2 >> 3) & 3;
  const uint sospensioni = (dato2 >> 5) & 7;
  s.qsGiu = bit(dato3, 0);
  const int campo = int((dato3 >> 1) & 7);
  s.campoSelezionato = campo;

  mostraQuickshifter(qs_, s.qsSu, s.qsGiu);
  static const char* const kModi[] = {"1", "2", "3", "U1", "U2"};
  // Five names for a three-bit field: modes 5 to 7 pass null, and campiComuni then recolours the
  // mode but keeps its text.
  campiComuni(campo, s.modoGuida < 5 ? kModi[s.modoGuida] : nullptr, potenza, coppia, freno);
  if (const char* testo = sospensione(sospensioni)) scrivi(ecu36_, testo);
}

void BoxHonda::campiComuni(int campo, const char* modo, uint potenza, uint coppia, uint freno) {
  rossoSe(ecu17_, campo == kModo);
  rossoSe(ecu08_, campo == kModo);
  if (modo != nullptr) scrivi(ecu08_, modo);
  rossoSe(ecu35_, campo == kPotenza);
  scrivi(ecu35_, QString::asprintf("%d", int(potenza)));
  rossoSe(ecu33_, campo == kCoppia);
  scrivi(ecu33_, oppureOff(coppia));
  rossoSe(ecu34_, campo == kFreno);
  scrivi(ecu34_, QString::asprintf("%d", int(freno)));
  // Only the colour is set here. The caller writes the text, since this row holds the suspension
  // mode on one box and the wheelie control on the other.
  rossoSe(ecu36_, campo == kQuartaRiga);
}

// A report lights a colour and restarts its time; a missing report does not put it out at once.
// The caller hides the grey picture beforehand, so during the waiting second only the coloured one
// is seen.
void BoxHonda::badge(Badge& b, bool verde, bool rosso, std::int64_t adesso) {
  if (verde) {
    b.verde->show();
    b.segnalatoMs = adesso;
  }
  if (rosso) {
    b.rosso->show();
    b.segnalatoMs = adesso;
  }
  // A badge last reported at 5000 ms is still lit at 6000 and turns grey from 6001, at the first
  // call after that. Nothing here runs on a timer: the test is made only when a report gets past
  // the comparison in setParametriCbr2020.
  if (!verde && !rosso && adesso - b.segnalatoMs > kBadgeMs) {
    b.grigio->show();
    b.verde->hide();
    b.rosso->hide();
  }
}

void BoxHonda::setParametriCbr2020(uint dato1, uint dato2, uint dato3, uint dato4, uint dato5,
                                   uint campoSelezionato) {
  StatoEcu& s = stato();
  int* ultimo = s.ultimoDato;
  // The fourth word is compared with the third of the last call, as the
  // slot keeps the third in both places: most reports redraw, and with them
  // the badges' time-outs are tested.
  if (int(dato1) == ultimo[0] && int(dato2) == ultimo[1] && int(dato3) == ultimo[2] &&
      int(dato4) == ultimo[3] && int(dato5) == ultimo[4] && int(campoSelezionato) == s.campoSelezionato) {
    return;
  }
  ultimo[0] = int(dato1);
  ultimo[1] = int(dato2);
  ultimo[2] = int(dato3);
  ultimo[3] = int(dato3);
  ultimo[4] = int(dato5);
  const int campo = int(campoSelezionato);
  s.campoSelezionato = campo;
  // With dato1 = 0x21A the power is 2, the torque control 3 and the mode 2, which reads "3".
  const uint potenza = dato1 & 7;
  const uint coppia = (dato1 >> 3) & 15;
  s.modoGuida = int((dato1 >> 8) & 7);
  const uint freno = (dato2 >> 3) & 3;
  s.qsSu = ((dato2 >> 5) & 7) != 0;
  const bool slick = bit(dato2, 8);
  const uint impennata = dato3 & 15;
  const uint modoSospensioni = (dato3 >> 8) & 7;
  const uint launch = dato4 & 15;
  s.qsGiu = ((dato4 >> 4) & 7) != 0;
  const bool giallo = bit(dato4, 7);
  const uint assetto = (dato4 >> 8) & 7;

  // Must come before the badge calls, which show grey again when the time is up. On models outside
  // kHrc it simply stays hidden.
  badgeA_.grigio->hide();
  badgeB_.grigio->hide();
  const bool hrc = kHrc.contiene(modello());
  if (hrc) {
    // These models show no quickshifter picture.
    s.qsSu = false;
    s.qsGiu = false;
    // Read once, so that both badges are judged at the same instant.
    const std::int64_t adesso = ambiente().trascorsoMs();
    badge(badgeA_, bit(dato5, 6), bit(dato5, 7), adesso);
    badge(badgeB_, bit(dato5, 4), bit(dato5, 5), adesso);
  }
  mostraQuickshifter(qs_, s.qsSu, s.qsGiu);
  if (hrc) {
    slick_->setVisible(slick);
    rain_->setVisible(!slick);
  }

  static const char* const kModi[] = {"1", "2", "3"};
  campiComuni(campo, s.modoGuida < 3 ? kModi[s.modoGuida] : nullptr, potenza, coppia, freno);
  scrivi(ecu36_, oppureOff(impennata));

  // Yellow wins over the red of the edited field, so a rider editing the suspension while the
  // yellow bit is set sees yellow.
  for (QLabel* l : {ecu18_, ecu19_, ecu20_})
    colora(l, giallo ? Qt::yellow : campo == kSospensioni ? Qt::red : Qt::white);
  if (const char* testo = sospensione(modoSospensioni)) scrivi(ecu18_, testo);
  static const char* const kAssetti[] = {"Track", "Sport", "Rain"};
  if (assetto < 3) scrivi(ecu20_, kAssetti[assetto]);
  // The underline marks the automatic modes.
  ecu19_->setVisible(modoSospensioni <= 2);
  ecu18_->show();
  ecu20_->show();

  // All three lamps go out first, so a change from launch 1 to 2 never leaves two of them lit.
  for (QLabel* l : {luceArancio_, luceVerde_, luceGrigia_}) l->hide();
  QLabel* lampade[] = {luceArancio_, luceVerde_, luceGrigia_};
  if (launch >= 1 && launch <= 3) {
    // The lamp takes the suspension group's place.
    lampade[launch - 1]->show();
    // This has to follow the show calls above, or the suspension texts would reappear together
    // with the lamp.
    for (QLabel* l : {ecu18_, ecu19_, ecu20_}) l->hide();
  }
  // The last label raised ends on top: orange over green over grey.
  luceGrigia_->raise();
  luceVerde_->raise();
  luceArancio_->raise();
}
