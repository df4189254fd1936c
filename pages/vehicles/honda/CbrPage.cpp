/*
 * Edits the quick shifter, the blip and the four adjustments of each of six suspension modes.
 * loadPageData unpacks all modes from the settings into arrays, the keys change only memory, and
 * savePageData packs everything back, so switching modes touches no storage. modoSospensioni
 * selects which array elements the adjustment rows show and edit, and also how they are named,
 * scaled and limited. The last row shows a live value and is outside the cursor's range.
 */
#include "pages/vehicles/honda/CbrPage.h"

#include <QDebug>

#include "core/Style.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr int kGapAbove = 5;
constexpr int kGapBelow = 50;
constexpr int kWideCaption = 585;
constexpr int kNarrowValue = 160;
constexpr int kMinimoLivello = 1;
constexpr int kMassimoLivello = 3;
constexpr int kMassimoAutomatico = 10;
constexpr int kMassimoManuale = 20;
constexpr int kCampo = 31;

const char* const kNomiModi[] = {"A1", "A2", "A3", "M1", "M2", "M3"};
const char* const kDidascalieManuali[] = {
    "Front Compression:", "Front Rebound:", "Rear Compression:", "Rear Rebound:"};
const char* const kDidascalieAutomatiche[] = {"Brake:", "Acc:", "Corner:", "General:"};

QString acceso(int v) { return v != 0 ? QStringLiteral("ON") : QStringLiteral("OFF"); }

// Each step is 5 %: 0 gives MIN, 7 gives 35% and 20 gives MAX.
QString testoManuale(int v) {
  const int percento = v * 5;
  if (percento == 0) return QStringLiteral("MIN");
  if (percento == 100) return QStringLiteral("MAX");
  return QString::asprintf("%d%%", percento);
}

// The stored middle value 5 is the default; 3 shows as -2 and 10 as 5.
QString testoAutomatico(int v) { return v == 5 ? QStringLiteral("DEFAULT") : QString::asprintf("%d", v - 5); }

}  // namespace

CbrPage::CbrPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c)
    : VehicleSettingsPage(tr("CBR Settings "), controller, parent), cockpit(cockpit), i2c(i2c) {
  creaInterfaccia();
  loadPageData();
  aggiornaEtichette();
}

void CbrPage::creaInterfaccia() {
  rows = new PageRows(this, layout, font26Bold, kGapAbove, kGapBelow);
  creaRighe();
}

// The order has to follow Riga, whose values are the row numbers. The adjustment captions are
// provisional: aggiornaEtichette renames them for the mode.
void CbrPage::creaRighe() {
  rows->addValueRow(QStringLiteral("Quick Shift:"));
  rows->addValueRow(QStringLiteral("Quick Shift level:"));
  rows->addValueRow(QStringLiteral("Blip:"));
  rows->addValueRow(QStringLiteral("Blip level:"));
  rows->addValueRow(QStringLiteral("Suspension mode:"));
  rows->addValueRow(QStringLiteral("Front Compression:"));
  rows->addValueRow(QStringLiteral("Front Rebound:"));
  rows->addValueRow(tr("Rear Compression:"));
  rows->addValueRow(tr("Rear Rebound:"));
  rows->addValueRow(QStringLiteral("DTC:"));
  PagePattern::setRowWidths(*rows, kLivelloBlip, kWideCaption, kNarrowValue);
  PagePattern::setRowWidths(*rows, kDtc, kWideCaption, kNarrowValue);
  setCursore(riga);
}

void CbrPage::loadPageData() {
  qDebug(" Ricarico valori sospensioni Cbr");
  for (int i = 0; i < kModi; ++i) {
    // Adjustments 10, 20, 5 and 0 are stored as 10 + 640 + 5120 + 0 = 5770; shifting by 5 bits a
    // field and masking gives them back.
    const unsigned parola = conversionSettings.getCbrSospensioni(unsigned(i));
    regolazione1[i] = int(parola & kCampo);
    regolazione2[i] = int((parola >> 5) & kCampo);
    regolazione3[i] = int((parola >> 10) & kCampo);
    regolazione4[i] = int((parola >> 15) & kCampo);
  }
  // Two bits for each level, then one for each switch: levels 2 and 3 with both switches on make 2
  // + 12 + 16 + 32 = 62.
  const unsigned livelli = conversionSettings.getCbrLivelli();
  livelloQuickShift = int(livelli & 3);
  livelloBlip = int((livelli >> 2) & 3);
  quickShift = int((livelli >> 4) & 1);
  blip = int((livelli >> 5) & 1);
  aggiornaEtichette();
}

// Adding works like joining bits because no field exceeds its width: the values come from masked
// reads, and the keys' limits do not go beyond the masks.
void CbrPage::savePageData() {
  for (int i = 0; i < kModi; ++i) {
    const unsigned parola = unsigned(regolazione1[i]) + unsigned(regolazione2[i]) * 32u +
                            unsigned(regolazione3[i]) * 1024u + unsigned(regolazione4[i]) * 32768u;
    conversionSettings.setCbrSospensioni(parola, unsigned(i));
  }
  conversionSettings.setCbrLivelli(unsigned(livelloQuickShift) + unsigned(livelloBlip) * 4u +
                                   unsigned(quickShift) * 16u + unsigned(blip) * 32u);
  conversionSettings.salva();
}

// Points into the current mode's element, so the result is right only until modoSospensioni
// changes. Rows that are not adjustments give nullptr, which modificaValore uses to ignore them.
int* CbrPage::regolazione(int r) {
  switch (r) {
    case kRegolazione1:
      return &regolazione1[modoSospensioni];
    case kRegolazione2:
      return &regolazione2[modoSospensioni];
    case kRegolazione3:
      return &regolazione3[modoSospensioni];
    case kRegolazione4:
      return &regolazione4[modoSospensioni];
    default:
      return nullptr;
  }
}

void CbrPage::aggiornaEtichette() {
  rows->setValue(kQuickShift, acceso(quickShift));
  rows->setValue(kLivelloQuickShift, QString::asprintf("%d", livelloQuickShift));
  rows->setValue(kBlip, acceso(blip));
  rows->setValue(kLivelloBlip, QString::asprintf("%d", livelloBlip));
  rows->setValue(kModo, QString::fromLatin1(kNomiModi[modoSospensioni]));
  for (int r = kRegolazione1; r <= kRegolazione4; ++r) {
    const int i = r - kRegolazione1;
    const int v = *regolazione(r);
    rows->setCaption(r, QString::fromLatin1(manuale() ? kDidascalieManuali[i] : kDidascalieAutomatiche[i]));
    rows->setValue(r, manuale() ? testoManuale(v) : testoAutomatico(v));
  }
  // In A2 and A3 the second and third adjustments lose their numbers on screen only; the arrays
  // keep them and savePageData stores them unchanged.
  const bool grigie = !manuale() && soloFrenoEGenerale();
  for (int r : {kRegolazione2, kRegolazione3}) {
    setRowGrey(r, grigie);
    if (grigie) rows->setValue(r, QStringLiteral("--"));
  }
  // Comes after the greying, so that a redraw in mid-edit leaves the row highlighted.
  if (stato == 1) evidenziaValore(riga, true);
}

void CbrPage::aggiornaValori(int valore) { showEcuCode(kDtc, valore); }

// The two switches flip whichever key is pressed. A mode step changes which elements the
// adjustment rows refer to, so the caller has to redraw afterwards.
void CbrPage::modificaValore(bool su) {
  const auto passo = [su](int& v, int minimo, int massimo) {
    v = su ? PagePattern::increased(v, massimo) : PagePattern::decreased(v, minimo);
  };
  switch (riga) {
    case kQuickShift:
      quickShift = quickShift != 0 ? 0 : 1;
      break;
    case kLivelloQuickShift:
      passo(livelloQuickShift, kMinimoLivello, kMassimoLivello);
      break;
    case kBlip:
      blip = blip != 0 ? 0 : 1;
      break;
    case kLivelloBlip:
      passo(livelloBlip, kMinimoLivello, kMassimoLivello);
      break;
    case kModo:
      passo(modoSospensioni, 0, kModi - 1);
      break;
    default:
      if (int* v = regolazione(riga)) passo(*v, 0, manuale() ? kMassimoManuale : kMassimoAutomatico);
      break;
  }
}

void CbrPage::handleKeyUpShort() {
  if (stato == 1) {
    modificaValore(true);
    aggiornaEtichette();
    return;
  }
  riga = PagePattern::rowAbove(riga, 0, kUltimaRiga);
  // Going up from General meets the grey Corner row first, and from there the cursor jumps to
  // Brake. The keys change the mode only with the cursor on the mode row, so a change cannot leave
  // it on a grey row.
  if (!manuale() && soloFrenoEGenerale() && riga == kRegolazione3) riga = kRegolazione1;
  setCursore(riga);
}

void CbrPage::handleKeyDownShort() {
  if (stato == 1) {
    modificaValore(false);
    aggiornaEtichette();
    return;
  }
  riga = PagePattern::rowBelow(riga, 0, kUltimaRiga);
  // The mirror case: down from Brake meets Acc and jumps to General.
  if (!manuale() && soloFrenoEGenerale() && riga == kRegolazione2) riga = kRegolazione4;
  setCursore(riga);
}
