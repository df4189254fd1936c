/*
 * Unpacks the Yamaha ECU's three words into members and StatoEcu, then draws the box from them.
 * aggiornaBoxYamaha repaints everything from these stored values, which lets dopoLayout and setYec
 * redraw without a new report. The R6 is the exception: setParametriYamaha writes its two texts
 * itself and a layout draws nothing for it. The model number decides which pictures and mode names
 * appear, and the vehicle settings add the YEC indication.
 */
#include "display/ecu/BoxYamaha.h"

#include <QFont>
#include <QLabel>

#include "core/VisualSettings.h"
#include "display/ecu/StatoEcu.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr unsigned kR1m = 44;
constexpr unsigned kR6 = 55;
constexpr unsigned kR1_2020 = 72;
constexpr unsigned kGmt94_2020 = 81;
constexpr InsiemeModelli kGmt94 = {73, 81};
// The models whose quickshifter reports up and down.
constexpr InsiemeModelli kQsSuGiu = {63, 72, 73, 81};
constexpr InsiemeModelli k2015 = {44, 45};
// The fields the rider edits, 0 being the riding mode.
enum Campo { kModo = 0, kPwr = 1, kTcs = 2, kScs = 3, kEbm = 4 };

// Works on a copy of the label's font, so attributes other than family, weight and size are kept.
QFont vera(QFont f, int pixel) {
  f.setFamily("Bitstream Vera Sans");
  f.setWeight(QFont::Bold);
  f.setPixelSize(pixel);
  return f;
}

}  // namespace

BoxYamaha::BoxYamaha(const Ambiente& ambiente)
    : EcuBox(ambiente, {44, 45, 63, 72, 73, 79, 81, kR6}),
      ecu01_(etichetta("labelEcu01")),
      ecu02_(etichetta("labelEcu02")),
      ecu03_(etichetta("labelEcu03")),
      ecu04_(etichetta("labelEcu04")),
      ecu08_(etichetta("labelEcu08")),
      ecu17_(etichetta("labelEcu17")),
      ecu21_(etichetta("labelEcu21")),
      qs_{etichetta("labelEcu43"), etichetta("labelEcu44"), etichetta("labelEcu45")},
      bc_{etichetta("labelEcu48"), etichetta("labelEcu49")},
      ecu50_(etichetta("labelEcu50")),
      ecu51_(etichetta("labelEcu51")),
      ecu52_(etichetta("labelEcu52")),
      ecu53_(etichetta("labelEcu53")),
      ecu54_(etichetta("labelEcu54")),
      ecu55_(etichetta("labelEcu55")),
      ecu56_(etichetta("labelEcu56")),
      ecu57_(etichetta("labelEcu57")),
      ecu58_(etichetta("labelEcu58")) {}

void BoxYamaha::dopoLayout(unsigned modello) {
  if (modello == kR6) return;
  // Clears an alarm left from earlier reports; the next changed report sets it again from its own
  // bit.
  if (modello == kGmt94_2020) stato().allarmeEcu = false;
  aggiornaBoxYamaha();
}

void BoxYamaha::setYec(bool attivo) {
  if (attivo == yecAttivo_) return;
  yecAttivo_ = attivo;
  aggiornaBoxYamaha();
}

void BoxYamaha::setParametriYamaha(uint dato1, uint dato2, uint dato3) {
  StatoEcu& s = stato();
  if (invariati(s.ultimoDato, dato1, dato2, dato3)) return;
  s.qsGiu = bit(dato3, 4);
  s.allarmeEcu = bit(dato3, 3);
  s.qsSu = (dato2 & 0x300) != 0;
  yamahaLif_ = (dato2 & 0xC0) != 0;
  yamahaSospensione_ = int(dato2 & 7);
  // With dato1 = 0x14D the power field is 1, stored as 2; the mode is 1, the TCS level 3 and the
  // SCS level 1.
  yamahaPwr_ = int((dato1 >> 6) & 3) + 1;
  s.modoGuida = int((dato1 >> 8) & 3);
  yamahaBc_ = int((dato3 >> 5) & 1);
  // Two bits make three states: none, either one, or both. yamahaLcs_ is true for the last two and
  // yamahaLcsB_ only for both, so the drawing must exclude the latter to show just one picture.
  yamahaLcs_ = (dato2 & 0x30) != 0;
  yamahaLcsB_ = (dato2 & 0x30) == 0x30;
  s.campoSelezionato = int(dato3 & 7);
  yamahaTcs_ = int((dato1 >> 2) & 15);
  yamahaScs_ = int(dato1 & 3);
  yamahaEbm_ = int((dato3 >> 6) & 3);
  if (modello() != kR6) {
    aggiornaBoxYamaha();
    return;
  }
  static const char* const kPotenze[] = {"STD", "A", "B"};
  // The two-bit field plus one can reach 4, which has no name here and leaves the old text.
  if (yamahaPwr_ <= 3) scrivi(ecu04_, kPotenze[yamahaPwr_ - 1]);
  scrivi(ecu03_, yamahaTcs_ == 0 ? QString("-") : QString::asprintf("%d", yamahaTcs_));
}

void BoxYamaha::aggiornaBoxYamaha() {
  const StatoEcu& s = stato();
  const unsigned tipo = modello();
  ecu50_->setVisible(yamahaLif_);
  for (QLabel* l : bc_) l->hide();
  if (tipo == kR1_2020) bc_[std::size_t(yamahaBc_)]->show();
  // The 2015 models report no down shifter.
  const bool suGiu = kQsSuGiu.contiene(tipo);
  // Model 79 is in neither set, so it shows no quickshifter whatever the bits say.
  mostraQuickshifter(qs_, s.qsSu && (suGiu || k2015.contiene(tipo)), s.qsGiu && suGiu);
  ecu51_->setVisible(yamahaLcs_ && !yamahaLcsB_);
  ecu52_->setVisible(yamahaLcsB_);
  ecu53_->setVisible(tipo == kR1m);

  const int campo = s.campoSelezionato;
  rossoSe(ecu17_, campo == kModo);
  rossoSe(ecu08_, campo == kModo);
  const bool nomiGmt94 = conversionSettings.getGmt94() != 0 || kGmt94.contiene(tipo);
  static const char* const kModi[2][4] = {{"A", "B", "C", "D"}, {"DRY1", "DRY2", "WET", "KDS"}};
  // The first index is the bool above, so true picks the GMT94 names. The mask keeps the second
  // within the four names, as modoGuida lives in StatoEcu, where other boxes store wider values.
  scrivi(ecu08_, kModi[nomiGmt94][s.modoGuida & 3]);

  ecu55_->hide();
  if (tipo == kR1m) {
    colora(ecu55_, Qt::black);
    static const char* const kSospensioni[] = {"A-1", "A-2", "A-3", "M-1", "M-2", "M-3"};
    // Codes 0 and 7 have no name and leave the last text showing.
    if (yamahaSospensione_ >= 1 && yamahaSospensione_ <= 6)
      scrivi(ecu55_, kSospensioni[yamahaSospensione_ - 1]);
    ecu55_->show();
  }

  rossoSe(ecu02_, campo == kPwr);
  scrivi(ecu02_, QString::asprintf("PWR  %d", yamahaPwr_));
  rossoSe(ecu01_, campo == kTcs);
  scrivi(ecu01_, yamahaTcs_ == 0 ? QString("TCS OFF") : QString::asprintf("TCS   %d", yamahaTcs_));
  rossoSe(ecu56_, campo == kScs);
  // Slide control works only with traction control.
  scrivi(ecu56_,
         yamahaScs_ == 0 || yamahaTcs_ == 0 ? QString("SCS OFF") : QString::asprintf("SCS   %d", yamahaScs_));
  rossoSe(ecu57_, campo == kEbm);
  // The two-bit code 0 to 3 reads 1 to 4.
  scrivi(ecu57_, QString::asprintf("EBM   %d", yamahaEbm_ + 1));

  // Everything below is for vehicles with YEC set; for the others the labels are left untouched,
  // so drawing meant for all models belongs above this line.
  if (conversionSettings.getYec() == 0) return;
  ecu54_->setPalette(*ambiente().paletta1);
  ecu58_->setPalette(*ambiente().paletta1);
  const unsigned stile = currentVisualSettings->getColoreSfondo();
  // These two styles spell out "YEC 1" or "YEC 2" in small white text; the others show a large
  // digit together with ecu21_.
  if (stile == 5 || stile == 6) {
    ecu58_->setFont(vera(ecu58_->font(), 18));
    colora(ecu58_, Qt::white);
    ecu58_->setText(yecAttivo_ ? "YEC 2" : "YEC 1");
  } else {
    ecu21_->show();
    ecu58_->setFont(vera(ecu58_->font(), 45));
    ecu58_->setText(yecAttivo_ ? "2" : "1");
  }
  // Comes after the font and the text, since the size is computed from both.
  ecu58_->adjustSize();
  ecu58_->show();
}
