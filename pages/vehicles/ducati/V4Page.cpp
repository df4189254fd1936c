/*
 * Edits the riding aids of one riding mode at a time, together with a pit limiter that is not tied
 * to a mode. modoSelezionato says which mode is held in aiuti and dsc; stepping it on the first
 * row stores the mode being left before loading the next, and leaving the page with a long press
 * stores the one shown. A store also sends to the board and through the cockpit object. The link
 * rows lead to a calibration request and to the suspension page, which gets the mode through the
 * cockpit object.
 */
#include "pages/vehicles/ducati/V4Page.h"

#include <vector>

#include "acquisition/I2C.h"
#include "core/Style.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/InsiemeModelli.h"

namespace {

constexpr int kGapAbove = 5;
constexpr unsigned kV2 = 92;
// These models have four riding modes and four power levels, and their engine brake is kept from
// 0, the OFF text.
constexpr InsiemeModelli kQuattroModi = {97, 98, 104, 105};
constexpr InsiemeModelli kModelliDes = {85, 88, 98, 105};
// The engine brake's three levels without "OFF".
constexpr InsiemeModelli kEbcSenzaOff = {92, 93};
// The limiter is either 0, shown as OFF, or from 40 to 80; the keys jump over 1 to 39.
constexpr int kLimiterMinimo = 40;
constexpr int kLimiterMassimo = 80;

unsigned modello() { return conversionSettings.getTipoMoto(); }

const std::vector<const char*> kModi3 = {"Race", "Sport", "Wet"};
const std::vector<const char*> kModi4 = {"RaceA", "RaceB", "Sport", "Street"};
const std::vector<const char*> kPotenza3 = {"Hi", "Medium", "Low"};
const std::vector<const char*> kPotenza4 = {"Full", "Hi", "Medium", "Low"};
const std::vector<const char*> kLivelli3 = {"OFF", "1", "2", "3"};
// The fourth text lets a stored 3 still show something, though the up key's limit for these models
// is index 2.
const std::vector<const char*> kEbcV2 = {"1", "2", "3", "3"};
const std::vector<const char*> kLivelli8 = {"OFF", "1", "2", "3", "4", "5", "6", "7", "8"};
const std::vector<const char*> kQuickShift = {"OFF", "ON UP-DN"};
const std::vector<const char*> kTestiDsc = {"OFF", "1", "2"};

void mostra(PageRows* rows, int r, int v, const std::vector<const char*>& testi) {
  // A value outside the list leaves the label as it was.
  if (v >= 0 && v < int(testi.size())) rows->setValue(r, QString::fromLatin1(testi[std::size_t(v)]));
}

}  // namespace

V4Page::V4Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c)
    : Page(tr("Menu Ducati V4 "), controller, parent), cockpit(cockpit), i2c(i2c) {
  caricaModo();
  creaLayout();
  caricaModo();
  aggiornaPagina();
}

void V4Page::creaLayout() {
  rows = new PageRows(this, layout, font26Bold, kGapAbove, 0);
  creaRighe();
}

// Rows are added in the order of Riga, whose values serve as row numbers. One that a model lacks
// is still added with a blank text, so the rows below keep their numbers. The limiter's caption
// stays empty until aggiornaPagina composes it.
void V4Page::creaRighe() {
  const bool v2 = modello() == kV2;
  rows->addValueRow(tr("Mappa:"));
  rows->addValueRow(tr("Valore abs:"));
  rows->addValueRow(QStringLiteral("Ducati Traction Control:"));
  rows->addValueRow(QStringLiteral("Engine Brake Control:"));
  PagePattern::setRowWidths(*rows, kEbc, 585, 160);
  rows->addValueRow(QStringLiteral("Engine power:"));
  rows->addValueRow(QStringLiteral("Ducati Quick Shift:"));
  rows->addValueRow(QStringLiteral("Ducati DWC:"));
  rows->addValueRow(v2 ? QStringLiteral(" ") : QStringLiteral("Ducati DSC:"));
  PagePattern::setRowWidths(*rows, rows->addLinkRow(tr("Start calibrazione")), PageRows::kCaptionWidth);
  PagePattern::setRowWidths(
      *rows, rows->addLinkRow(kModelliDes.contiene(modello()) ? tr("Ducati DES") : QStringLiteral("  ")),
      PageRows::kCaptionWidth);
  rows->addValueRow(QString());
  setCursor(kMappa);
}

// Also the limit of the power row, whose lists have as many entries as there are modes.
int V4Page::ultimoModo() const { return kQuattroModi.contiene(modello()) ? 3 : 2; }

void V4Page::loadPageData() {
  // The title follows a model changed since the page was built.
  setTitle(modello() == kV2 ? QStringLiteral("Menu Ducati V2 ") : tr("Menu Ducati V4 "));
  caricaModo();
  aggiornaPagina();
}

// Storing the mode shown is enough, since su and giu store a mode before leaving it.
void V4Page::savePageData() { salvaModo(); }

// Brings stored values into what the rows can show: the quick shift has only two texts, so
// anything above 1 becomes 1, and the four-mode models take an engine brake of 1 for 0. The
// corrected values reach the settings at the next salvaModo.
void V4Page::caricaModo() {
  const unsigned m = unsigned(modoSelezionato);
  aiuti.leggi(m);
  dsc = int(conversionSettings.leggiDscPanigale(m));
  if (aiuti.dqs > 1) aiuti.dqs = 1;
  if (kQuattroModi.contiene(modello()) && aiuti.ebc == 0) aiuti.ebc = 1;
  limiter = int(conversionSettings.getLimiterV4());
}

// Stores first and sends after. It also runs on each step between modes, so browsing the modes
// writes the settings and sends each time.
void V4Page::salvaModo() {
  const unsigned m = unsigned(modoSelezionato);
  aiuti.salva(m);
  conversionSettings.setDscPanigale(unsigned(dsc), m);
  conversionSettings.setLimiterV4(unsigned(limiter));
  conversionSettings.salva();
  // The board takes the motorcycle's riding mode, not the one shown.
  i2c->inviaRideModePanigale(int(conversionSettings.leggiMappaPanigale()));
  cockpit->inviaFraseMoto();
}

void V4Page::aggiornaPagina() {
  const bool quattro = kQuattroModi.contiene(modello());
  mostra(rows, kMappa, modoSelezionato, quattro ? kModi4 : kModi3);
  mostra(rows, kAbs, aiuti.abs, kLivelli3);
  mostra(rows, kDtc, aiuti.dtc, kLivelli8);
  mostra(rows, kEbc, aiuti.ebc, kEbcSenzaOff.contiene(modello()) ? kEbcV2 : kLivelli3);
  mostra(rows, kAps, aiuti.aps, quattro ? kPotenza4 : kPotenza3);
  mostra(rows, kDqs, aiuti.dqs, kQuickShift);
  mostra(rows, kDwc, aiuti.dwc, kLivelli8);
  if (modello() == kV2)
    rows->setValue(kDsc, QStringLiteral("  "));
  else
    mostra(rows, kDsc, dsc, kTestiDsc);
  rows->setValue(kLimiter, limiter == 0 ? QStringLiteral("OFF") : QString::asprintf("%d", limiter));
  // The pit-limiter speed the board reported at this redraw.
  const int riportato = cockpit->getValoreV4();
  // A reading from 40 to 80 appears in the caption, such as (60); 0 or 81 gives (--).
  rows->setCaption(kLimiter, riportato >= kLimiterMinimo && riportato <= kLimiterMassimo
                                 ? QString::asprintf("Pit limiter speed V4R 2023 (%d):", riportato)
                                 : QStringLiteral("Pit limiter speed V4R 2023 (--):"));
}

// The calibration and suspension rows are links and have no value to highlight.
void V4Page::evidenzia(int r, bool acceso) {
  if (r == kCalibrazione || r == kDes) return;
  rows->setEditing(r, acceso);
}

void V4Page::setCursor(int r) { rows->setRowCursor(r); }

// Neither skipped row is first or last and the calibration row lies between them, so one extra
// step in either key handler lands on a usable row. On model 92, up from the limiter (row 10)
// meets row 9 and settles on row 8.
bool V4Page::saltata(int r) const {
  return (r == kDsc && modello() == kV2) || (r == kDes && !kModelliDes.contiene(modello()));
}

void V4Page::handleKeyUpShort() {
  if (inModifica) {
    su();
    aggiornaPagina();
    return;
  }
  rigaSelezionata = rigaSelezionata == kMappa ? kLimiter : rigaSelezionata - 1;
  if (saltata(rigaSelezionata)) --rigaSelezionata;
  setCursor(rigaSelezionata);
}

void V4Page::handleKeyDownShort() {
  if (inModifica) {
    giu();
    aggiornaPagina();
    return;
  }
  rigaSelezionata = rigaSelezionata == kLimiter ? kMappa : rigaSelezionata + 1;
  if (saltata(rigaSelezionata)) ++rigaSelezionata;
  setCursor(rigaSelezionata);
}

void V4Page::su() {
  switch (rigaSelezionata) {
    case kMappa:
      if (modoSelezionato < ultimoModo()) {
        // The store has to come before the index moves, or the old mode's values would be written
        // to the new mode. Without it the reload would discard edits, the limiter's included.
        salvaModo();
        ++modoSelezionato;
        caricaModo();
      }
      break;
    case kAbs:
      aiuti.abs = PagePattern::increased(aiuti.abs, 3);
      break;
    case kDtc:
      aiuti.dtc = PagePattern::increased(aiuti.dtc, 8);
      break;
    case kEbc:
      aiuti.ebc = PagePattern::increased(aiuti.ebc, kEbcSenzaOff.contiene(modello()) ? 2 : 3);
      break;
    case kAps:
      aiuti.aps = PagePattern::increased(aiuti.aps, ultimoModo());
      break;
    case kDqs:
      aiuti.dqs = PagePattern::increased(aiuti.dqs, 1);
      break;
    case kDwc:
      aiuti.dwc = PagePattern::increased(aiuti.dwc, 8);
      break;
    case kDsc:
      dsc = PagePattern::increased(dsc, 2);
      break;
    case kLimiter:
      // From OFF one press gives 1, which is raised to 40; at 80 the value stays.
      if (limiter <= kLimiterMassimo - 1) {
        ++limiter;
        if (limiter < kLimiterMinimo) limiter = kLimiterMinimo;
      }
      break;
    default:
      break;
  }
}

void V4Page::giu() {
  switch (rigaSelezionata) {
    case kMappa:
      if (modoSelezionato > 0) {
        salvaModo();
        --modoSelezionato;
        caricaModo();
      }
      break;
    case kAbs:
      // "OFF" is never chosen here.
      aiuti.abs = PagePattern::decreased(aiuti.abs, 1);
      break;
    case kDtc:
      aiuti.dtc = PagePattern::decreased(aiuti.dtc, 0);
      break;
    case kEbc:
      aiuti.ebc = PagePattern::decreased(aiuti.ebc, 0);
      if (kQuattroModi.contiene(modello()) && aiuti.ebc == 0) aiuti.ebc = 1;
      break;
    case kAps:
      aiuti.aps = PagePattern::decreased(aiuti.aps, 0);
      break;
    case kDqs:
      aiuti.dqs = PagePattern::decreased(aiuti.dqs, 0);
      break;
    case kDwc:
      aiuti.dwc = PagePattern::decreased(aiuti.dwc, 0);
      break;
    case kDsc:
      dsc = PagePattern::decreased(dsc, 0);
      break;
    case kLimiter:
      if (limiter != 0) {
        // 40 goes to 39, below the range, and so becomes 0, OFF.
        --limiter;
        if (limiter < kLimiterMinimo) limiter = 0;
      }
      break;
    default:
      break;
  }
}

void V4Page::handleKeyDownLong() {
  if (inModifica) return;
  if (rigaSelezionata == kCalibrazione) {
    calibra();
    return;
  }
  if (rigaSelezionata == kDes) {
    // SospV4 reads this mode when it loads, so it has to be set before the page changes.
    cockpit->setValoreSospV4(modoSelezionato);
    controller->goToPage(PageId::kSospV4);
    return;
  }
  inModifica = true;
  evidenzia(rigaSelezionata, true);
}

// Ending an edit stores nothing by itself; a further long press stores and goes back.
// modoSelezionato is not reset, so the page keeps the mode last shown.
void V4Page::handleKeyUpLong() {
  if (inModifica) {
    inModifica = false;
    evidenzia(rigaSelezionata, false);
    return;
  }
  rigaSelezionata = kMappa;
  setCursor(kMappa);
  savePageData();
  controller->back();
}

void V4Page::calibra() {
  i2c->richiediCalibrazioneDucati();
  i2c->inviaRideModePanigale(int(conversionSettings.leggiMappaPanigale()));
  controller->goToPage(PageId::kRaceWidgetQuor);
}
