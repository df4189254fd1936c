/*
 * Draws the Kawasaki boxes from values kept in members, so that a box can be repainted without a
 * new report. The setParametri methods drop a repeated report, unpack the words and call the
 * aggiorna method of their model; dopoLayout calls the same drawing methods after a layout. The
 * strips of the older models come in through the two setIndicatore methods instead. The 2016 and
 * EWC boxes share righe2016 and testi2016, and the 2021 box reuses several of the members with
 * other codes. Changes that the rider has finished can also open a settings window or be written
 * to the vehicle settings.
 */
#include "display/ecu/BoxKawasaki.h"

#include <QDialog>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <algorithm>

#include "core/Style.h"
#include "core/VisualSettings.h"
#include "display/ecu/StatoEcu.h"
#include "ui/CockpitAccess.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr unsigned kZx6r = 69;
constexpr unsigned kEwc = 68;
constexpr InsiemeModelli kStrisce = {14, 22, 69};
constexpr InsiemeModelli k2016 = {47, 68};
constexpr InsiemeModelli k2021 = {94, 95};
// The rows being edited on the 2016 boxes.
enum Selezione { kQsGiu = 1, kQsSu = 2, kKlcm = 3, kKtrc = 4, kLaunch = 5, kPotenza = 6 };
// The first rider mode of the 2021 models (R1 to R4 are 4 to 7).
constexpr int kPrimoModoPilota = 4;

// The styles with a light strip take the "W" pictures.
bool stileChiaro() {
  const unsigned stile = currentVisualSettings->getColoreSfondo();
  return stile == 4 || stile == 7;
}

// The prefix is the colour state of a row's background: N for active, G for inactive. righe2016
// uses a third picture, R, for the row being edited.
const char* barra(bool attiva) { return attiva ? "N-box-kawa.png" : "G-box-kawa.png"; }

// The code is one below the level shown, except that 5 reads 0: codes 0 to 4 give "1" to "5".
QString livelloKtrc(int ktrc) { return ktrc == 5 ? QString("0") : QString::asprintf("%d", ktrc + 1); }

}  // namespace

BoxKawasaki::BoxKawasaki(const Ambiente& ambiente)
    : EcuBox(ambiente, {14, 22, 69, 47, 68, 94, 95}),
      ecu01_(etichetta("labelEcu01")),
      ecu02_(etichetta("labelEcu02")),
      ecu04_(etichetta("labelEcu04")),
      ecu05_(etichetta("labelEcu05")),
      ecu09_(etichetta("labelEcu09")),
      ecu10_(etichetta("labelEcu10")),
      ecu11_(etichetta("labelEcu11")),
      ecu12_(etichetta("labelEcu12")),
      righe_{etichetta("labelEcu13"), etichetta("labelEcu14"), etichetta("labelEcu15")},
      ecu17_(etichetta("labelEcu17")),
      ecu21_(etichetta("labelEcu21")),
      ecu32_(etichetta("labelEcu32")),
      lampade_{etichetta("labelEcu22"), etichetta("labelEcu23"), etichetta("labelEcu24"),
               etichetta("labelEcu25"), etichetta("labelEcu26")},
      lampadeRosse_{etichetta("labelEcu27"), etichetta("labelEcu28"), etichetta("labelEcu29"),
                    etichetta("labelEcu30"), etichetta("labelEcu31")} {}

void BoxKawasaki::dopoLayout(unsigned modello) {
  if (kStrisce.contiene(modello)) {
    setIndicatorePower(potenzaMostrata_);
    setIndicatoreTC(tcMostrato_);
  } else if (modello == kEwc) {
    aggiornaBoxZx10rEwc();
  } else if (k2016.contiene(modello)) {
    aggiornaBoxZx10r();
  } else if (k2021.contiene(modello)) {
    aggiornaBoxZx10r21();
  }
}

void BoxKawasaki::figura(QLabel* label, const char* nome) {
  label->setPixmap(QPixmap(QString(":gui/res/") + nome));
  // Pictures differ in size from what the label held before, so it is fitted to the new one.
  label->adjustSize();
}

void BoxKawasaki::setIndicatorePower(int livello) {
  // Out-of-range levels are pulled to the nearest valid one, so the initial -1 passed by the first
  // layout shows F, and the table index below stays within 0 to 2.
  livello = std::clamp(livello, 1, 3);
  potenzaKawa_ = livello;
  // The ZX6R has two modes: its middle one reads F as well.
  const int mostrato = modello() == kZx6r && livello == 2 ? 1 : livello;
  static const char* const kFigure[2][3] = {{"kawaFTrasp.png", "kawaMTras.png", "kawaLTrasp.png"},
                                            {"WkawaFTrasp.png", "WkawaMTras.png", "WkawaLTrasp.png"}};
  // The bool picks the table row: false is 0, the plain pictures, and true is 1, the "W" ones.
  figura(ecu02_, kFigure[stileChiaro()][mostrato - 1]);
  // The level is saved as received, not as drawn. A 2 shown as F on the ZX6R is thus still a 2,
  // and reads M if another model is laid out later.
  potenzaMostrata_ = livello;
}

void BoxKawasaki::setIndicatoreTC(int livello) {
  // The first layout passes the initial -1 and shows level 1.
  livello = livello < 0 ? 1 : std::min(livello, 3);
  livelloTcKawa_ = livello;
  // Clearing first is what removes the old strip when the level drops to 0, as no new picture is
  // set then.
  ecu01_->clear();
  static const char* const kFigure[2][3] = {{"kawa1Trasp.png", "kawa2Trasp.png", "kawa3Trasp.png"},
                                            {"Wkawa1Trasp.png", "Wkawa2Trasp.png", "Wkawa3Trasp.png"}};
  // Level 0 (traction control off) has no strip: the label stays empty.
  if (livello > 0) ecu01_->setPixmap(QPixmap(QString(":gui/res/") + kFigure[stileChiaro()][livello - 1]));
  ecu01_->adjustSize();
  tcMostrato_ = livello;
}

// With dato1 = 0x96 the power is 2 (M), the KLCM code 1 ("KLCM 2"), the up shifter on, the down
// shifter off and launch 1. With dato2 = 0x22 the KTRC code is 2, shown as 3, and the selection is
// 4, so the KTRC row is red.
void BoxKawasaki::setParametriZX10R(uint dato1, uint dato2, uint dato3) {
  if (invariati(ultimoZx10r_.data(), dato1, dato2, dato3)) return;
  qsSuKawa_ = bit(dato1, 4);
  qsGiuKawa_ = bit(dato1, 5);
  klcmAttivo_ = bit(dato1, 6);
  launchKawa_ = int((dato1 >> 7) & 1);
  potenzaKawa_ = int(dato1 & 3);
  klcmKawa_ = int((dato1 >> 2) & 3);
  ktrcKawa_ = int(dato2 & 7);
  selezioneKawa_ = int((dato2 >> 3) & 15);

  if (modello() == kEwc)
    aggiornaBoxZx10rEwc();
  else
    aggiornaBoxZx10r();

  // While a row is being edited neither the window nor the last values are touched. The comparison
  // is therefore made once the selection returns to 0, against the values from before the edit:
  // going from F through M to L opens one window, and going back to F opens none.
  if (selezioneKawa_ != 0) return;
  if (conversionSettings.getDravok() != 0) {
    // A last value of -1 is none yet: the first report opens no window.
    auto cambiato = [](int ultimo, int attuale) { return ultimo != -1 && ultimo != attuale; };
    if (cambiato(ultimaPotenzaFinestra_, potenzaKawa_) || cambiato(ultimoKtrcFinestra_, ktrcKawa_) ||
        cambiato(ultimoLaunchFinestra_, launchKawa_)) {
      mostraFinestraKawa(true);
    }
  }
  // Saved even when the window is disabled, so that enabling it later does not announce an old
  // change.
  ultimaPotenzaFinestra_ = potenzaKawa_;
  ultimoKtrcFinestra_ = ktrcKawa_;
  ultimoLaunchFinestra_ = launchKawa_;
}

void BoxKawasaki::setParametriZX10R_21(uint dato1, uint dato2, uint dato3) {
  if (invariati(ultimoZx10r_.data(), dato1, dato2, dato3)) return;
  // A reference to the stored mode, which still holds the previous one until it is overwritten
  // below. The test for a new mode must stay ahead of that assignment.
  int& modoGuida = stato().modoGuida;
  const int modo = int((dato1 >> 4) & 15);
  CockpitAccess* cockpit = ambiente().cockpit;
  if (modo != 0 && modo != modoGuida && cockpit->getFlagZx10r())
    conversionSettings.setZX10RModo(unsigned(modo));
  klcmAttivo_ = bit(dato2, 6);
  kqsKawa_ = int((dato2 >> 7) & 3);
  launchKawa_ = int(dato2 & 3);
  ktrcKawa_ = int((dato2 >> 2) & 7);
  potenzaKawa_ = int((dato3 >> 5) & 3);
  modoGuida = modo;
  // The rider has left the editing of a rider mode: its power and KTRC
  // become the mode's settings (rider modes R1 to R4 are indexes 1 to 4).
  const int selezione = int((dato3 >> 3) & 3);
  // Needs both the old selection in selezioneKawa_ and the new one, so the member is updated only
  // afterwards. The range tests keep codes that the box shows as dashes out of the saved settings.
  if (selezione == 0 && selezioneKawa_ != 0 && modo >= kPrimoModoPilota && cockpit->getFlagZx10r() &&
      ktrcKawa_ <= 5 && potenzaKawa_ >= 1 && potenzaKawa_ <= 3) {
    // Mode 5, shown as R2, gives 5 - 3 = index 2.
    const unsigned indice = unsigned(modo - (kPrimoModoPilota - 1));
    conversionSettings.setZX10RP(unsigned(potenzaKawa_), indice);
    conversionSettings.setZX10RK(unsigned(ktrcKawa_), indice);
  }
  klcmKawa_ = int(dato3 & 7);
  selezioneKawa_ = selezione;
  aggiornaBoxZx10r21();
}

// Modes 1 to 3 have no adjustable power or KTRC, so those two labels are hidden; modes 4 to 7 show
// them with the edited one in red. Any other mode shows dashes and leaves the two labels as they
// were.
void BoxKawasaki::aggiornaBoxZx10r21() {
  const int modo = stato().modoGuida;
  if (modo >= 1 && modo <= 3) {
    static const char* const kModi[] = {"SPORT", "ROAD", "RAIN"};
    scrivi(ecu09_, kModi[modo - 1]);
    ecu17_->hide();
    ecu02_->hide();
  } else if (modo >= kPrimoModoPilota && modo <= 7) {
    ecu17_->show();
    ecu02_->show();
    scrivi(ecu09_, QString::asprintf("R%d", modo - 3));
    rossoSe(ecu02_, selezioneKawa_ == 1);
    static const char* const kPotenze[] = {"PWR: F", "PWR: M", "PWR: L"};
    scrivi(ecu02_, potenzaKawa_ >= 1 && potenzaKawa_ <= 3 ? kPotenze[potenzaKawa_ - 1] : "PWR: -");
    rossoSe(ecu17_, selezioneKawa_ == 2);
    // The code is shown as it comes, without the offset that livelloKtrc applies on the 2016
    // boxes.
    scrivi(ecu17_, ktrcKawa_ <= 5 ? QString::asprintf("KTRC: %d", ktrcKawa_) : QString("KTRC:--"));
  } else {
    scrivi(ecu09_, "----");
  }

  figura(righe_[0], barra(klcmAttivo_));
  figura(righe_[2], barra(kqsKawa_ != 0));
  figura(righe_[1], barra(launchKawa_ != 0));

  // On this model launchKawa_ carries the KEBC state, a two-bit code in which 2 and 3 have no text
  // of their own.
  scrivi(ecu11_, launchKawa_ == 0 ? "KEBC OFF" : launchKawa_ == 1 ? "KEBC ON" : "KEBC --");
  scrivi(ecu12_, kqsKawa_ == 1 ? "KQS OFF" : kqsKawa_ == 2 ? "KQS ON" : "KQS --");
  colora(ecu10_, Qt::white);
  // The codes differ from the 2016 ones: here 4 is off and 1 to 3 are the levels themselves, while
  // testi2016 has 3 for off and adds one to the others.
  if (klcmKawa_ == 4)
    scrivi(ecu10_, "KLCM OFF");
  else if (klcmKawa_ >= 1 && klcmKawa_ <= 3)
    scrivi(ecu10_, QString::asprintf("KLCM %d", klcmKawa_));
  else
    scrivi(ecu10_, "KLCM --");
}

// The backgrounds are first set by state and then the edited row is painted over in red, so the
// order matters: red has to win whether the function is on or off.
void BoxKawasaki::righe2016() {
  figura(righe_[0], barra(klcmAttivo_));
  figura(righe_[1], barra(qsSuKawa_));
  figura(righe_[2], barra(qsGiuKawa_));
  if (selezioneKawa_ == kKlcm) figura(righe_[0], "R-box-kawa.png");
  if (selezioneKawa_ == kQsSu) figura(righe_[1], "R-box-kawa.png");
  if (selezioneKawa_ == kQsGiu) figura(righe_[2], "R-box-kawa.png");
}

void BoxKawasaki::testi2016() {
  scrivi(ecu09_, livelloKtrc(ktrcKawa_));
  scrivi(ecu12_, qsGiuKawa_ ? "QS-D ON" : "QS-D OFF");
  scrivi(ecu11_, qsSuKawa_ ? "QS-U ON" : "QS-U OFF");
  scrivi(ecu10_, klcmKawa_ == 3 ? QString("KLCM OFF") : QString::asprintf("KLCM %d", klcmKawa_ + 1));
}

void BoxKawasaki::aggiornaBoxZx10r() {
  // All ten lamps are hidden first, as the edit moves a lamp between the white and red sets. With
  // power 2, launch 1 and launch being edited, lampade_[1] and lampadeRosse_[4] end up visible.
  for (QLabel* l : lampade_) l->hide();
  for (QLabel* l : lampadeRosse_) l->hide();
  if (potenzaKawa_ >= 1 && potenzaKawa_ <= 3) {
    const std::size_t i = std::size_t(potenzaKawa_ - 1);
    (selezioneKawa_ == kPotenza ? lampadeRosse_ : lampade_)[i]->show();
  }
  // Launch lamps follow the three power lamps: 0 is index 3 (OFF) and 1 is index 4 (L). Other
  // values light none.
  if (launchKawa_ == 0 || launchKawa_ == 1) {
    const std::size_t i = std::size_t(3 + launchKawa_);
    (selezioneKawa_ == kLaunch ? lampadeRosse_ : lampade_)[i]->show();
  }
  righe2016();
  const QPalette& normale = *ambiente().paletta3;
  rossoSe(ecu21_, selezioneKawa_ == kLaunch, normale);
  for (QLabel* l : {ecu17_, ecu09_}) rossoSe(l, selezioneKawa_ == kKtrc, normale);
  testi2016();
}

void BoxKawasaki::aggiornaBoxZx10rEwc() {
  righe2016();
  const QPalette& normale = *ambiente().paletta1;
  for (QLabel* l : {ecu04_, ecu32_}) rossoSe(l, selezioneKawa_ == kPotenza, normale);
  // A power code outside 1 to 3 reads F here, whereas the lamp box lights no power lamp for it.
  scrivi(ecu04_, potenzaKawa_ == 2 ? "M" : potenzaKawa_ == 3 ? "L" : "F");
  for (QLabel* l : {ecu05_, ecu21_}) rossoSe(l, selezioneKawa_ == kLaunch, normale);
  scrivi(ecu05_, launchKawa_ == 0 ? "0" : "L");
  for (QLabel* l : {ecu09_, ecu17_}) rossoSe(l, selezioneKawa_ == kKtrc, normale);
  testi2016();
}

// Showing builds the window on first use, refreshes its text and starts the cockpit's timer;
// hiding keeps the window for the next change. The flag is kept apart from the pointer, which
// stays set once the window exists.
void BoxKawasaki::mostraFinestraKawa(bool mostra) {
  if (!mostra) {
    finestraKawaVisibile_ = false;
    if (finestraKawa_ != nullptr) finestraKawa_->hide();
    return;
  }
  if (finestraKawaVisibile_ && finestraKawa_ != nullptr) finestraKawa_->hide();
  finestraKawaVisibile_ = true;
  ambiente().cockpit->avviaTimerFinestraKawa();
  if (finestraKawa_ == nullptr) {
    // The race screen owns the window; the labels are its children.
    finestraKawa_ = new QDialog(ecu01_->parentWidget(), Qt::CustomizeWindowHint);
    finestraKawa_->setObjectName("finestraKawa");
    finestraKawa_->setFont(font60BoldItalic);
    finestraKawa_->setPalette(paletteHighlightBlack);
    auto* layout = new QVBoxLayout(finestraKawa_);
    testoFinestra_ = new QLabel(finestraKawa_);
    testoFinestra_->setTextFormat(Qt::RichText);
    layout->addWidget(testoFinestra_);
  }
  static const char* const kPotenze[] = {"F", "M", "L"};
  // Power 2, KTRC code 2 and launch on give "M3-L". A power code outside 1 to 3 leaves the letter
  // out.
  const QString potenza = potenzaKawa_ >= 1 && potenzaKawa_ <= 3 ? kPotenze[potenzaKawa_ - 1] : "";
  testoFinestra_->setText("<P ALIGN=CENTER><font size=70> " + potenza + QString::number(ktrcKawa_ + 1) +
                          (launchKawa_ != 0 ? "-L" : "-OFF") + " </font></P>");
  finestraKawa_->show();
}
