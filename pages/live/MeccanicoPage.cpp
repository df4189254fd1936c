/*
 * Shows a configurable matrix of quantities, one page of cells at a time. loadPageData copies the
 * chosen codes from the settings and goes to the first page in use; the keys move paginaCorrente,
 * and aggiornaTitoli then shows or hides the cells and writes their titles. Values come
 * separately: aggiornaValori formats the codes of the page shown, so after a key press the digits
 * change only with the next packet.
 */
#include "pages/live/MeccanicoPage.h"

#include <QLCDNumber>
#include <QLabel>

#include "core/Contatori.h"
#include "display/DisplayItems.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/InsiemeModelli.h"

namespace {

constexpr int kColonne = 3;
constexpr int kTitoloX[] = {20, 285, 550};
constexpr int kTitoloY[] = {10, 128, 246, 364};
constexpr int kValoreX[] = {30, 295, 560};
constexpr int kValoreY[] = {50, 168, 286, 404};
constexpr QSize kValore{220, 65};
constexpr int kCifre = 9;

// The box pages' own rules of some codes; every other code is shown as the
// race screen's display areas show it.
constexpr int kOraGps = 8;
constexpr int kContatoreA = 10;
constexpr int kRpm = 23;
constexpr int kTemperatura = 24;
constexpr int kPressioneAnteriore = 31;
constexpr int kTemperaturaPosteriore = 34;
constexpr int kUltimoCatalogo = 164;
// Time text format 14: hours shifted by the time zone, minutes, tens of seconds.
constexpr int kFormatoOra = 14;

// Models whose counter A is shown in whole units, and those shown without
// the unit factor.
constexpr InsiemeModelli kContatoreIntero = {15, 16, 19, 20, 38, 39, 43, 51,  52,  61,  76,  82,
                                             85, 87, 88, 92, 93, 97, 98, 104, 105, 106, 107, 108};
constexpr InsiemeModelli kContatoreSenzaUnita = {14, 22, 69};
constexpr unsigned kModelloTempoMotore = 70;

// The tyre values: the word 13 of samples 0, 1, 3 and 4.
struct Pneumatico {
  int campione;
  bool pressione;
};
// Indexed by code minus 31, so the order must follow the codes: 33 is entry 2, the pressure in
// sample 3.
constexpr Pneumatico kPneumatici[] = {{0, true}, {1, false}, {3, true}, {4, false}};

}  // namespace

MeccanicoPage::MeccanicoPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(controller, parent), cockpit(cockpit) {
  PagePattern::setBackground(this, ":gui/res/sfondoWss.png");
  QFont font("Bitstream Vera Sans");
  font.setPixelSize(26);
  font.setBold(true);
  for (int i = 0; i < kCelle; ++i) {
    // Cells fill row by row here, unlike LiveGrid: i = 4 is column 1, row 1, with its title at
    // (285, 128) and its value at (295, 168).
    const int colonna = i % kColonne;
    const int riga = i / kColonne;
    labelCella[i] = new QLabel(QStringLiteral("Nome"), this);
    labelCella[i]->setFont(font);
    PagePattern::setTextColour(labelCella[i], Qt::yellow);
    labelCella[i]->move(kTitoloX[colonna], kTitoloY[riga]);
    labelCella[i]->adjustSize();
    auto* lcd = new QLCDNumber(kCifre, this);
    lcd->setSegmentStyle(QLCDNumber::Flat);
    lcd->setFrameShape(QFrame::NoFrame);
    lcd->setFixedSize(kValore);
    lcd->move(kValoreX[colonna], kValoreY[riga]);
    lcd->display(0);
    lcdCella[i] = lcd;
  }
  loadPageData();
}

void MeccanicoPage::loadPageData() {
  paginaCorrente = 0;
  bool tutteVuote = true;
  for (int p = 0; p < kPagine; ++p) {
    // Titles and values work from this copy until the next load, so a changed choice shows only
    // after loadPageData.
    for (int c = 0; c < kCelle; ++c) sceltaPagina[p][c] = int(visualSettingsPista.getSceltaPagina(p, c));
    tutteVuote = tutteVuote && isPaginaVuota(p);
  }
  if (tutteVuote) {
    // Nothing to show: back to the race screen (not while the factory
    // builds the page, when another page is still on screen).
    if (controller->currentPageId() == PageId::kMeccanicoPage) controller->back();
    return;
  }
  while (isPaginaVuota(paginaCorrente)) paginaCorrente = (paginaCorrente + 1) % kPagine;
  decimaliAnalogici = decimaliDaScala();
  aggiornaTitoli();
}

void MeccanicoPage::savePageData() {}

void MeccanicoPage::handleKeyUpShort() { cambiaPagina(-1); }

void MeccanicoPage::handleKeyUpLong() { controller->back(); }

void MeccanicoPage::handleKeyDownShort() { cambiaPagina(1); }

void MeccanicoPage::handleKeyDownLong() { cambiaPagina(1); }

bool MeccanicoPage::isPaginaVuota(int pagina) const {
  for (int c = 0; c < kCelle; ++c) {
    if (sceltaPagina[pagina][c] != DisplayItem::kVuoto) return false;
  }
  return true;
}

void MeccanicoPage::cambiaPagina(int passo) {
  // At most once round: a matrix with no page in use never gets here, the
  // load having left the page.
  for (int giro = 0; giro < kPagine; ++giro) {
    // Adding kPagine keeps the remainder from going negative: of four pages, a step of -1 from
    // page 0 gives (0 - 1 + 4) % 4 = 3. With a single page in use the loop comes round to it
    // again.
    paginaCorrente = (paginaCorrente + passo + kPagine) % kPagine;
    if (!isPaginaVuota(paginaCorrente)) break;
  }
  aggiornaTitoli();
}

void MeccanicoPage::aggiornaTitoli() {
  for (int c = 0; c < kCelle; ++c) {
    const bool vuota = sceltaPagina[paginaCorrente][c] == DisplayItem::kVuoto;
    labelCella[c]->setVisible(!vuota);
    lcdCella[c]->setVisible(!vuota);
    if (vuota) continue;
    labelCella[c]->setText(titoloCella(c));
    labelCella[c]->adjustSize();
  }
}

QString MeccanicoPage::titoloCella(int cella) const {
  const int codice = sceltaPagina[paginaCorrente][cella];
  if (codice == kTemperatura) return tr("Temperatura");
  // A code outside the catalogue gets no title but keeps its cell, whose value is blank too.
  if (codice < 0 || codice > kUltimoCatalogo) return QString();
  return DisplayItem::titolo(codice, false);
}

// Codes with a rule of their own come first, then the tyre codes, and the rest go to the display
// areas' formatter. A blank text stands for an empty cell, a code out of range or a quantity the
// formatter has no text for.
QString MeccanicoPage::valoreCella(int cella, const SensorDataPacket& pacchetto) const {
  const int codice = sceltaPagina[paginaCorrente][cella];
  if (codice < 0 || codice > kUltimoCatalogo || codice == DisplayItem::kVuoto) return QString();
  switch (codice) {
    case kOraGps:
      return QString::fromStdString(cockpit->getTempoMeccanico().toString(kFormatoOra));
    case kContatoreA: {
      // Counter A only: the box pages never show the fuel reserve.
      const float a = cockpit->getContatori().getContA();
      const unsigned modello = conversionSettings.getTipoMoto();
      // The order counts: these models and model 70 return before the unit factor is applied. With
      // a factor of 1, 1234.56 shows as 1234.56, or as 1235 for the models in kContatoreIntero.
      if (kContatoreSenzaUnita.contiene(modello)) return QString::asprintf("%5.2f", double(a));
      if (modello == kModelloTempoMotore) return QString::asprintf("%6.0f", double(a));
      const float u = DisplayItem::fattoreUnita(currentVisualSettings->getUnitaVel());
      return QString::asprintf(kContatoreIntero.contiene(modello) ? "%5.0f" : "%5.2f", double(u * a));
    }
    case kRpm:
      return QString::asprintf("%d", int(cockpit->getValoreCanale(8)));
    case kTemperatura:
      return QString::asprintf("%d", int(cockpit->getValoreCanale(11)));
    default:
      break;
  }
  if (codice >= kPressioneAnteriore && codice <= kTemperaturaPosteriore) {
    const Pneumatico& p = kPneumatici[codice - kPressioneAnteriore];
    const int grezzo = int(pacchetto.campioni[p.campione].parole[SensorSample::MULTIPLEX]);
    return p.pressione ? QString::asprintf("%.2f", double(conversionSettings.pressioneDaRaw(grezzo)))
                       : QString::asprintf("%.1f", double(conversionSettings.temperaturaDaRaw(grezzo)));
  }
  const DisplayItem::Contesto contesto{*cockpit, pacchetto, Time(), false, decimaliAnalogici, 0};
  return DisplayItem::testo(codice, contesto).value_or(QString());
}

void MeccanicoPage::aggiornaValori(const SensorDataPacket& pacchetto) {
  for (int c = 0; c < kCelle; ++c) {
    // The text is kept because QLCDNumber has no getter for it.
    valori[c] = valoreCella(c, pacchetto);
    lcdCella[c]->display(valori[c]);
  }
}
