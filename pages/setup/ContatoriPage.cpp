/*
 * Shows seven caption-and-value lines filled from the counters object and moves a cursor over six
 * of them. The key handlers change rigaCorrente first and then call mostraCursore, which turns
 * that row into a display line; a reset also runs aggiorna so that the new figures appear.
 * Captions are chosen once in the constructor, while values, units and the lock on counter A
 * follow the settings read at each refresh or short key press.
 */
#include "pages/setup/ContatoriPage.h"

#include "core/Contatori.h"
#include "core/Style.h"
#include "core/VisualSettings.h"
#include "gps/TrackManager.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/InsiemeModelli.h"

namespace {

// Selectable rows; the reserve line sits between C and engine time 1.
enum Riga { kA, kB, kC, kMotore1, kMotore2, kGiri, kUltimaRiga = kGiri };
constexpr int kLineaRiserva = 3;
int linea(int riga) { return riga < kLineaRiserva ? riga : riga + 1; }

constexpr InsiemeModelli kBenzina = {14, 22, 69};
constexpr InsiemeModelli kS1000rr = {15, 16, 19, 20, 43, 76, 106, 107, 108};
constexpr InsiemeModelli kDucati = {38, 39, 51, 52, 61, 82, 85, 87, 88, 92, 93, 97, 98, 104, 105};
constexpr unsigned kTempoMotore = 70;
// Models on which counter A is the ECU's and cannot be reset here.
bool bloccato(unsigned modello) {
  // The kBenzina models are not in this test: their counter A shows litres but can still be
  // selected and reset.
  return kS1000rr.contiene(modello) || kDucati.contiene(modello) || modello == kTempoMotore;
}

// Nautical miles to statute miles and to kilometres.
constexpr float kMiglia = 1.150779f;
constexpr float kChilometri = 1.852f;

constexpr int kGapAbove = 10;
constexpr int kGapBelow = 30;
constexpr int kLarghezzaDidascalia = 500;
constexpr int kLarghezzaValore = 245;

}  // namespace

ContatoriPage::ContatoriPage(QWidget* parent, GuiController* controller, Contatori* contatori,
                             CockpitAccess* cockpit)
    : Page(tr("Contatori "), controller, parent),
      contatori(contatori),
      cockpit(cockpit),
      righe(new PageRows(this, layout, font26Bold, kGapAbove, kGapBelow)) {
  // The captions keep the wording of the model current when the page is built.
  const unsigned modello = conversionSettings.getTipoMoto();
  // No model number is in more than one of these sets, so at most one test replaces the default
  // caption.
  QString a = tr("Spazio percorso A:");
  if (kBenzina.contiene(modello)) a = tr("Consumo Benzina :");
  if (kS1000rr.contiene(modello)) a = tr("S1000RR ODO :");
  if (kDucati.contiene(modello)) a = tr("Ducati ODO :");
  if (modello == kTempoMotore) a = tr("Total Running time");
  const QString didascalie[] = {
      a,
      kDucati.contiene(modello) ? tr("Consumo Benzina :") : tr("Spazio percorso B:"),
      tr("Spazio percorso C:"),
      tr("Spazio percorso in riserva:"),
      tr("Tempo motore acceso 1:"),
      tr("Tempo motore acceso 2:"),
      tr("Totale giri percorsi:")};
  // The order of the rows added here fixes the line numbers that linea() and kLineaRiserva count
  // on, so a new caption in the middle means changing both.
  for (int i = 0; i < 7; ++i) {
    righe->addValueRow(didascalie[i], QStringLiteral(" "));
    PagePattern::setRowWidths(*righe, i, kLarghezzaDidascalia, kLarghezzaValore);
  }
  rigaCorrente = bloccato(modello) ? kB : kA;
  mostraCursore();
  aggiorna();
  addHint(tr("Premere Dn a lungo per resettare il valore, Up a lungo per uscire"));
  PagePattern::setBackground(this, ":gui/res/sfondoOpzioni.png");
}

// On a locked model the cursor returns to B at each load; on the others it stays on the row last
// used.
void ContatoriPage::loadPageData() {
  if (bloccato(conversionSettings.getTipoMoto())) rigaCorrente = kB;
  aggiorna();
  mostraCursore();
}

void ContatoriPage::aggiorna() {
  const unsigned modello = conversionSettings.getTipoMoto();
  const unsigned unita = currentVisualSettings->getUnitaVel();
  // Unit codes 1 and 2 select miles. A stored distance of 10 then shows as 11.51, and as 18.52
  // with the kilometre factor.
  const bool miglia = unita == 1 || unita == 2;
  const float fattore = miglia ? kMiglia : kChilometri;
  const char* formato = miglia ? "%5.2f Mph" : "%5.2f km";
  const auto distanza = [&](float v) { return QString::asprintf(formato, double(v * fattore)); };
  // With a nonzero getDravok the distance is not written to line A, which keeps its earlier text
  // unless a model case below fills it.
  if (conversionSettings.getDravok() == 0) righe->setValue(linea(kA), distanza(contatori->getContA()));
  righe->setValue(linea(kB), distanza(contatori->getContB()));
  righe->setValue(linea(kC), distanza(contatori->getContC()));
  righe->setValue(kLineaRiserva, distanza(contatori->getContR()));
  // These model cases must come after the plain distances, because they overwrite the same lines
  // with litres or minutes.
  if (kBenzina.contiene(modello))
    righe->setValue(linea(kA), QString::asprintf("%5.1f L", double(contatori->getContA())));
  if (modello == kTempoMotore)
    righe->setValue(linea(kA), QString::asprintf("%6.0fmin", double(contatori->getContA())));
  if (kDucati.contiene(modello))
    righe->setValue(linea(kB), QString::asprintf("%5.1f L", double(contatori->getContB())));
  righe->setValue(linea(kMotore1), QString::asprintf("%5.2f h", double(contatori->getMot1Time())));
  righe->setValue(linea(kMotore2), QString::asprintf("%5.2f h", double(contatori->getMot2Time())));
  const TrackManager* libreria = cockpit->getTrackManager();
  // Without a track manager the total shows as 0 laps.
  const int giri = libreria != nullptr ? int(libreria->getTotalLapCount()) : 0;
  righe->setValue(linea(kGiri), QString::asprintf("%5d lap", giri));
}

void ContatoriPage::mostraCursore() { righe->setRowCursor(linea(rigaCorrente)); }

void ContatoriPage::handleKeyUpShort() {
  rigaCorrente = rigaCorrente == kA ? kUltimaRiga : rigaCorrente - 1;
  // The step may land on A, so the lock is tested after it: from B (1) the cursor reaches A (0)
  // and goes on to kGiri (5).
  if (rigaCorrente == kA && bloccato(conversionSettings.getTipoMoto())) rigaCorrente = kUltimaRiga;
  mostraCursore();
}

void ContatoriPage::handleKeyDownShort() {
  rigaCorrente = rigaCorrente == kUltimaRiga ? kA : rigaCorrente + 1;
  // Wrapping from the last row lands on A first; a locked model moves on to B.
  if (rigaCorrente == kA && bloccato(conversionSettings.getTipoMoto())) rigaCorrente = kB;
  mostraCursore();
}

// The model is not tested here: the cursor methods are what keep a locked counter A out of reach.
// On the lap total nothing is reset.
void ContatoriPage::handleKeyDownLong() {
  // The row is the counter's reset index for A, B, C and the engine times.
  if (rigaCorrente != kGiri) contatori->azzera(unsigned(rigaCorrente));
  aggiorna();
  mostraCursore();
}

void ContatoriPage::handleKeyUpLong() { controller->back(); }
