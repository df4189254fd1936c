/*
 * Shows live channel values as digits over captions painted into the page background.
 * disegnaSfondo picks one of two arrangements by model, stores the choice in layoutSpeciale,
 * builds the captions and places the cells; aggiornaValori reads the same flag and fills the
 * cells. The two functions list the cells separately, so a change to a caption needs the same
 * change to its value. Loading the page again redoes decimals and layout.
 */
#include "pages/live/OnlinePage.h"

#include "display/DisplayItems.h"
#include "display/widgets/LCDNumber.h"
#include "pages/live/LiveGrid.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/InsiemeModelli.h"

namespace {

constexpr InsiemeModelli kModelliSpeciali = {59, 71, 78, 91, 99};
// Model 99 shows analog inputs 11 and 12 in place of the oil and input 8;
// model 91 has no twelfth cell.
constexpr unsigned kModelloTpsB = 99;
constexpr unsigned kModelloSenzaCella11 = 91;
constexpr QPoint kCella11Speciale{580, 410};
constexpr QPoint kCella11Nascosta{1120, 650};

// Logical channels of the controller (getValoreCanale).
constexpr int kRpm = 8;
// Speed 2 is the lower channel, so cell 9 (Velocita 1) reads channel 10 and cell 10 reads channel
// 9.
constexpr int kVelocita2 = 9;
constexpr int kVelocita1 = 10;
constexpr int kAcqua = 11;
constexpr int kOlio = 12;
// Inputs 9 to 12 do not follow on from inputs 1 to 8, which are channels 0 to 7: input 11 is 20 +
// 11 - 9 = channel 22.
constexpr int kAnalogico9 = 20;

// The channel of analog input n (1..12).
int canaleAnalogico(int n) { return n <= 8 ? n - 1 : kAnalogico9 + n - 9; }

QString nomeAnalogico(int n) { return QString::fromStdString(conversionSettings.canaleAnalogico(n).nome); }

}  // namespace

OnlinePage::OnlinePage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(controller, parent), cockpit(cockpit) {
  PagePattern::setBackground(this, ":gui/res/onlineSfondo.png");
  // The cells must exist before disegnaSfondo moves them.
  celle = LiveGrid::creaCelle(this);
  disegnaSfondo();
  loadPageData();
}

void OnlinePage::loadPageData() {
  decimali = decimaliDaScala();
  disegnaSfondo();
}

void OnlinePage::savePageData() {}

void OnlinePage::handleKeyUpShort() { controller->back(); }

void OnlinePage::handleKeyUpLong() { controller->back(); }

void OnlinePage::handleKeyDownShort() {}

void OnlinePage::handleKeyDownLong() { controller->goToPage(PageId::kOnlinePage2); }

void OnlinePage::disegnaSfondo() {
  const unsigned modello = conversionSettings.leggiTipoMoto();
  layoutSpeciale = kModelliSpeciali.contiene(modello);
  QString testi[LiveGrid::kCelle];
  if (!layoutSpeciale) {
    for (int k = 0; k < 8; ++k) testi[k] = nomeAnalogico(k + 1);
    testi[8] = tr("RPM");
    testi[9] = tr("Velocita 1");
    testi[10] = tr("Velocita 2");
  } else {
    const bool tpsB = modello == kModelloTpsB;
    testi[0] = tr("RPM");
    testi[1] = "WATER TEMP";
    testi[2] = nomeAnalogico(2);
    testi[3] = nomeAnalogico(4);
    testi[4] = nomeAnalogico(1);
    testi[5] = tpsB ? "TPS B" : "OIL TEMP";
    testi[6] = nomeAnalogico(3);
    testi[7] = nomeAnalogico(6);
    testi[8] = nomeAnalogico(5);
    testi[9] = nomeAnalogico(tpsB ? 12 : 8);
    testi[10] = nomeAnalogico(10);
    if (modello != kModelloSenzaCella11) testi[11] = nomeAnalogico(9);
  }
  // Runs again on every load, so the old captions have to go first.
  didascalie.clear();
  for (int k = 0; k < LiveGrid::kCelle; ++k) {
    // A cell left without text, such as cell 11 in the standard arrangement, gets no caption; nor
    // does an input whose name is empty.
    if (!testi[k].isEmpty()) didascalie.push_back({LiveGrid::puntoDidascalia(k), testi[k]});
  }
  sfondo = LiveGrid::sfondoConDidascalie(didascalie);
  for (int k = 0; k < LiveGrid::kCelle - 1; ++k) celle[k]->move(LiveGrid::posizioneCella(k));
  // Cell 11 is moved out of sight rather than deleted, so aggiornaValori can still write to it on
  // model 91.
  celle[11]->move(!layoutSpeciale                   ? LiveGrid::kFuoriSchermo
                  : modello == kModelloSenzaCella11 ? kCella11Nascosta
                                                    : kCella11Speciale);
  PagePattern::setBackground(this, sfondo);
}

QString OnlinePage::formattaValore(int indice, float valore) const {
  return formatoDecimali(valore, decimali[indice]);
}

void OnlinePage::aggiornaValori() {
  // An analog input n (1..12) with its decimals.
  const auto analogico = [this](int n) {
    // decimali counts from 0 and the inputs from 1: input 9 takes decimali[8] and channel 20.
    return formattaValore(n - 1, cockpit->getValoreCanale(canaleAnalogico(n)));
  };
  if (!layoutSpeciale) {
    for (int k = 0; k < 8; ++k) celle[k]->display(analogico(k + 1));
    celle[8]->display(double(cockpit->getValoreCanale(kRpm)));
    celle[9]->display(LiveGrid::velocitaMostrata(cockpit->getValoreCanale(kVelocita1)));
    celle[10]->display(LiveGrid::velocitaMostrata(cockpit->getValoreCanale(kVelocita2)));
    return;
  }
  const bool tpsB = conversionSettings.leggiTipoMoto() == kModelloTpsB;
  celle[0]->display(double(cockpit->getValoreCanale(kRpm)));
  celle[1]->display(double(cockpit->getValoreCanale(kAcqua)));
  celle[2]->display(analogico(2));
  celle[3]->display(analogico(4));
  celle[4]->display(analogico(1));
  // The model decides this cell and cell 9 as in disegnaSfondo: input 11 under TPS B for model 99,
  // otherwise oil channel 12 with one decimal.
  celle[5]->display(tpsB ? analogico(11)
                         : QString::asprintf("%.1f", double(cockpit->getValoreCanale(kOlio))));
  celle[6]->display(analogico(3));
  celle[7]->display(analogico(6));
  celle[8]->display(analogico(5));
  celle[9]->display(analogico(tpsB ? 12 : 8));
  celle[10]->display(analogico(10));
  celle[11]->display(analogico(9));
}
