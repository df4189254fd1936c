/*
 * Fills twelve digit cells and six state labels in one of two arrangements. creaLayout sets
 * layoutEcu from the model, paints the captions and moves the cells between the grid and a point
 * off the screen; aggiornaValori then follows the flag to aggiornaStandard, which reads channels
 * only, or to aggiornaEcu, which also takes raw words from the packet and decodes some of them
 * into texts. Captions and values are listed in different functions and match only by position, so
 * both must change together.
 */
#include "pages/live/OnlinePage2.h"

#include <QLabel>

#include "core/VisualSettings.h"
#include "display/DisplayItems.h"
#include "display/widgets/LCDNumber.h"
#include "pages/live/EcuDiagnosisTexts.h"
#include "pages/live/LiveGrid.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/InsiemeModelli.h"

using namespace EcuDiagnosisTexts;

namespace {

// The racing ECUs of group N, and the two models whose layout is decided by
// the code stored in the vehicle settings.
constexpr InsiemeModelli kGruppoN = {71, 91, 99};
constexpr unsigned kModelloOlioTemp = 99;
constexpr unsigned kModelloOlioSenzaScala = 58;

// A caption's place on the grid: column and row counted from 1.
QPoint posto(int colonna, int riga) { return LiveGrid::puntoDidascalia((colonna - 1) * 4 + riga - 1); }

QString nomeAnalogico(int n) { return QString::fromStdString(conversionSettings.canaleAnalogico(n).nome); }

QFont fontStato() {
  QFont font("Bitstream Vera Sans");
  font.setPixelSize(24);
  font.setBold(true);
  return font;
}

}  // namespace

OnlinePage2::OnlinePage2(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(controller, parent), cockpit(cockpit) {
  PagePattern::setBackground(this, ":gui/res/onlineSfondo.png");
  celle = LiveGrid::creaCelle(this);
  // Made once, without text or place: creaLayout parks them in the standard arrangement,
  // aggiornaEcu places them in the other.
  for (QLabel*& etichetta : etichetteStato) etichetta = new QLabel(this);
  creaLayout();
  loadPageData();
}

void OnlinePage2::loadPageData() {
  decimali = decimaliDaScala();
  creaLayout();
}

void OnlinePage2::savePageData() {}

void OnlinePage2::handleKeyUpShort() { controller->back(); }

void OnlinePage2::handleKeyUpLong() { controller->back(); }

void OnlinePage2::handleKeyDownShort() {}

void OnlinePage2::handleKeyDownLong() { controller->goToPage(PageId::kOnlinePageQuor); }

void OnlinePage2::posizionaCelle() {
  for (int k = 0; k < LiveGrid::kCelle; ++k) celle[k]->move(LiveGrid::posizioneCella(k));
}

void OnlinePage2::creaLayout() {
  const unsigned letto = conversionSettings.leggiTipoMoto();
  const unsigned modello = conversionSettings.getTipoMoto();
  // Models 59 and 78 are tested through leggiTipoMoto, group N through getTipoMoto. Below, an ECU
  // model outside kGruppoN takes the captions listed as altri.
  layoutEcu = letto == 59 || letto == 78 || kGruppoN.contiene(modello);
  didascalie.clear();
  if (!layoutEcu) {
    for (int k = 0; k < 4; ++k) didascalie.push_back({LiveGrid::puntoDidascalia(k), nomeAnalogico(k + 9)});
    const unsigned unita = currentVisualSettings->getUnitaVel();
    const char* const altre[] = {
        " Batteria (V)",   unita == 1 || unita == 3 ? " Acqua   (F)" : " Acqua   (C)",
        "Benzina(0-1023)", modello == kModelloOlioSenzaScala ? "Olio            " : "Olio    (0-1023)",
        "Press. Ant.",     "Temp. Ant.",
        "Press. Post.",    "Temp. Post.",
    };
    for (int k = 4; k < LiveGrid::kCelle; ++k) {
      QPoint punto = LiveGrid::puntoDidascalia(k);
      // The caption moves 12 px left of its grid place at x = 295.
      if (k == 6) punto.setX(283);
      didascalie.push_back({punto, QString::fromLatin1(altre[k - 4])});
    }
    for (QLabel* etichetta : etichetteStato) etichetta->move(LiveGrid::kFuoriSchermo);
    // An ECU layout shown before may have parked some cells.
    posizionaCelle();
  } else {
    const bool gruppoN = kGruppoN.contiene(modello);
    struct Posto {
      int colonna, riga;
      const char* gruppoN;
      const char* altri;
    };
    // A null text means no caption at that place for that group of models.
    const Posto posti[] = {
        {1, 1, "GAS", "GAS"},
        {1, 2, "AIR TEMP", "AIR TEMP"},
        {1, 3, "RBW STATE", "REAR DIAG"},
        {1, 4, modello == kModelloOlioTemp ? "OIL TEMP" : "DROPOFF STATE", "DBW_STATE"},
        {2, 1, "REAR SPEED", "REAR SPEED"},
        {2, 2, "OIL PRESS.", "P. ATM"},
        {2, 3, "SENSOR DIAG.", "DRUMPOS DIAG"},
        {2, 4, nullptr, "WTS DIAG"},
        {3, 1, " BATTERY (V)", " BATTERY (V)"},
        {3, 2, "BAP", nullptr},
        {3, 3, "ACT. DIAG.", "OPS DIAG"},
        {3, 4, nullptr, "ATS DIAG"},
    };
    for (const Posto& p : posti) {
      const char* testo = gruppoN ? p.gruppoN : p.altri;
      if (testo == nullptr) continue;
      QPoint punto = posto(p.colonna, p.riga);
      // The long drop-off caption starts further left.
      if (gruppoN && modello != kModelloOlioTemp && p.colonna == 1 && p.riga == 4) punto.setX(15);
      didascalie.push_back({punto, QString::fromLatin1(testo)});
    }
    // All cells go off the screen first, so none stays behind from another layout.
    for (int k = 0; k < LiveGrid::kCelle; ++k) celle[k]->move(LiveGrid::kFuoriSchermo);
    for (int k : {0, 1, 4, 5, 8}) celle[k]->move(LiveGrid::posizioneCella(k));
    if (gruppoN) celle[9]->move(LiveGrid::posizioneCella(9));
    // Model 99 shows cell 6 in the place of cell 3, at (40, 410) under OIL TEMP, where the other
    // ECU models have a state label.
    if (modello == kModelloOlioTemp) celle[6]->move(LiveGrid::posizioneCella(3));
    for (QLabel* etichetta : etichetteStato) etichetta->setFont(fontStato());
  }
  sfondo = LiveGrid::sfondoConDidascalie(didascalie);
  PagePattern::setBackground(this, sfondo);
}

QString OnlinePage2::formattaValore(int indice, float valore) const {
  return formatoDecimali(valore, decimali[indice]);
}

void OnlinePage2::aggiornaValori(const SensorDataPacket& pacchetto) {
  if (layoutEcu) {
    aggiornaEcu(pacchetto);
  } else {
    aggiornaStandard();
  }
}

void OnlinePage2::aggiornaStandard() {
  const auto canale = [this](int indice) { return cockpit->getValoreCanale(indice); };
  // Inputs 9 to 12: decimals 8 to 11, channels 20 to 23.
  for (int k = 0; k < 4; ++k) celle[k]->display(formattaValore(k + 8, canale(k + 20)));
  celle[4]->display(QString::asprintf("%.1f", double(canale(14))));
  celle[5]->display(QString::asprintf("%d", int(canale(11))));
  celle[6]->display(int(canale(13)));
  celle[7]->display(QString::asprintf("%d", int(canale(12))));
  celle[8]->display(QString::asprintf("%.2f", double(canale(15))));
  celle[9]->display(QString::asprintf("%.1f", double(canale(16))));
  celle[10]->display(QString::asprintf("%.2f", double(canale(17))));
  celle[11]->display(QString::asprintf("%.1f", double(canale(18))));
}

void OnlinePage2::aggiornaEcu(const SensorDataPacket& p) {
  const unsigned modello = conversionSettings.getTipoMoto();
  const bool gruppoN = kGruppoN.contiene(modello);
  const auto w = [&p](int campione, int indice) { return std::uint64_t(p.parola(campione, indice)); };

  celle[0]->display(formattaValore(6, cockpit->getValoreCanale(6)));
  // The raw value counts fifths from -40: 250 gives 250 / 5 - 40 = 10.0.
  celle[1]->display(QString::asprintf("%.1f", double(w(1, 18)) / 5.0 - 40.0));
  celle[4]->display(LiveGrid::velocitaMostrata(cockpit->getValoreCanale(10)));
  if (gruppoN) {
    celle[5]->display(formattaValore(1, cockpit->getValoreCanale(7)));
    // The same word goes to cell 9 with 512 added here and to cell 5 with 500 added below: a raw
    // 250 shows 762 or 750.
    celle[9]->display(QString::asprintf("%d", int(w(2, 18) + 512)));
  } else {
    celle[5]->display(QString::asprintf("%d", int(w(2, 18) + 500)));
  }
  celle[8]->display(QString::asprintf("%.1f", double(cockpit->getValoreCanale(14))));
  if (modello == kModelloOlioTemp)
    celle[6]->display(QString::asprintf("%.1f", double(w(0, 20)) / 5.0 - 40.0));

  QString testi[kStati];
  // Model 99 belongs to kGruppoN too, so it must be tested first. Its words are codes, while those
  // of the other two are sets of bits.
  if (modello == kModelloOlioTemp) {
    testi[0] = testoStatoRbwCodice(w(9, 20));
    testi[2] = testoSensoreCodice(w(3, 20));
    testi[3] = " ";
    testi[4] = testoAttuatoreCodice(w(2, 20));
  } else if (gruppoN) {
    testi[0] = testoStatoRbw(w(9, 20));
    // The first word holds the low bits: 4 and 1 make 4 + 256 = 260, bits 2 and 8, and
    // testoDropoff names bit 8, the highest. A word above 255 would run into the bits of the next.
    testi[1] = testoDropoff(w(2, 20) + 256 * w(3, 20));
    testi[2] = testoDiagSensori(w(6, 20) + 256 * w(7, 20) + 65536 * w(8, 20));
    testi[3] = " ";
    testi[4] = testoDiagAttuatori(w(4, 18) + 256 * w(5, 18) + 65536 * w(6, 18) + 16777216 * w(7, 18));
  } else {
    testi[0] = testoStatoSensore(w(4, 18));
    testi[1] = testoStatoDbw(w(5, 18));
    testi[2] = testoStatoSensore(w(6, 18));
    testi[3] = testoStatoSensore(w(7, 18));
    // One word carries two codes: 0x35 gives 5 here and 3 in the next text.
    testi[4] = testoStatoSensore(w(8, 18) & 0x0F);
    testi[5] = testoStatoSensore((w(8, 18) >> 4) & 0x0F);
  }
  constexpr int kCentri[] = {130, 400, 670};
  constexpr int kAltezze[] = {310, 430};
  for (int i = 0; i < kStati; ++i) {
    QLabel* etichetta = etichetteStato[i];
    etichetta->setText(testi[i]);
    etichetta->adjustSize();
    // The width is right only after adjustSize. Label 3 is in column 3 / 2 = 1 and row 3 % 2 = 1;
    // at 100 px wide it goes to (400 - 50, 430).
    etichetta->move(kCentri[i / 2] - etichetta->width() / 2, kAltezze[i % 2]);
    // Set on every packet, so label 1 comes back when the model is no longer 99, where cell 6 has
    // its place.
    etichetta->setVisible(!(modello == kModelloOlioTemp && i == 1));
  }
}
