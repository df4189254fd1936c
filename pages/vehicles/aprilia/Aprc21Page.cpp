/*
 * Edits the control levels of each riding mode, packed in one word per mode. loadPageData unpacks
 * the words into valoriAprc, indexed by field and then mode; the keys change it through valore,
 * and savePageData packs and stores it. The motorcycle model is read from the settings whenever it
 * matters, and decides the mode names, the rows in use and some limits. modoSelezionato is both
 * the value of the first row and the index for all the others.
 */
#include "pages/vehicles/aprilia/Aprc21Page.h"

#include <QLabel>
#include <algorithm>

#include "core/Style.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr unsigned kRs660 = 102;

// The fields of the APRC word: first bit, width, and the levels the page
// offers (a stored level outside them reads as the nearest one).
struct Livello {
  int bit;
  int larghezza;
  int minimo;
  int massimo;
};
// The rows reach their field as riga - 1, so the entries must stay in row order, from AEM to ASC.
// The third one, for example, is bits 4..7 with levels 0 to 8.
constexpr Livello kLivelli[] = {{0, 2, 1, 3},  {2, 2, 1, 3},  {4, 4, 0, 8}, {8, 2, 0, 3},
                                {10, 2, 1, 3}, {12, 2, 1, 3}, {14, 3, 0, 5}};

const char* const kModi100[] = {"User", "Street", "Sport", "Track1", "Track2", "Race"};
// The sixth name fills the place of a mode the RS660 does not offer; its selection stops at 4.
const char* const kModi102[] = {"Commute", "Dynamic", "Individual", "Challenge", "Time Attack", "---"};
const char* const kPreset[] = {"A1", "A2", "A3", "M1", "M2", "M3"};

QString numero(int v) { return QString::asprintf("%d", v); }

}  // namespace

Aprc21Page::Aprc21Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c)
    : Page(tr("Aprilia APRC settings  "), controller, parent),
      cockpit(cockpit),
      i2c(i2c),
      rows(new PageRows(this, layout, font36Bold, 0, 0)) {
  // QT_TR_NOOP just marks the strings for translation; tr(nome) looks them up when the row is
  // made.
  for (const char* nome :
       {QT_TR_NOOP("Riding mode:"), QT_TR_NOOP("AEM:"), QT_TR_NOOP("AEB:"), QT_TR_NOOP("ATC:"),
        QT_TR_NOOP("AWC:"), QT_TR_NOOP("ALC:"), QT_TR_NOOP("ABS:"), QT_TR_NOOP("ASC:")})
    PagePattern::setRowWidths(*rows, rows->addValueRow(tr(nome)), 500, 245);
  // The link row's whole width: the RSV4's caption is longer than 545 px.
  rows->addLinkRow(QString());
  // 1 lies within the range of every field on both models, so the page can be drawn before the
  // settings are loaded.
  for (auto& campo : valoriAprc) std::fill(std::begin(campo), std::end(campo), 1);
  setCursor(kModo);
  aggiornaPagina();
}

bool Aprc21Page::rs660() const { return conversionSettings.getTipoMoto() == kRs660; }

bool Aprc21Page::modoFisso(int modo) const {
  // RSV4: Street, Sport and Race; RS660: Commute, Dynamic and Challenge.
  return rs660() ? modo == 0 || modo == 1 || modo == 3 : modo == 1 || modo == 2 || modo == 5;
}

void Aprc21Page::decodificaAprc(int modo) {
  const unsigned parola = conversionSettings.getAprcAprilia(unsigned(modo));
  for (int c = 0; c < kCampi; ++c) {
    const Livello& l = kLivelli[c];
    const int v = int((parola >> l.bit) & ((1u << l.larghezza) - 1));
    // A stored traction level of 12 becomes 8, and is written back as 8 on saving. For ASC the
    // clamp also protects the lookup of the preset name: three bits can hold 7, but there are six
    // names.
    valoriAprc[c][modo] = std::clamp(v, l.minimo, l.massimo);
  }
  // On the RS660 this level is just off or on, so 2 and 3 count as on.
  if (rs660()) valoriAprc[kCampoAwc][modo] = std::min(valoriAprc[kCampoAwc][modo], 1);
}

void Aprc21Page::codificaAprc(int modo) {
  unsigned parola = 0;
  // The levels are not masked, so they must already fit their fields. ATC 5 and AWC 2 add 80 and
  // 512 to the word.
  for (int c = 0; c < kCampi; ++c) parola |= unsigned(valoriAprc[c][modo]) << kLivelli[c].bit;
  conversionSettings.setAprcAprilia(int(parola), unsigned(modo));
}

void Aprc21Page::loadPageData() {
  // The RS660 has neither ALC nor ASC, and no suspension page.
  const bool piccola = rs660();
  rows->setCaption(kAlc, piccola ? QStringLiteral(" ") : tr("ALC:"));
  rows->setCaption(kAsc, piccola ? QStringLiteral(" ") : tr("ASC:"));
  rows->setCaption(
      kMenu, piccola ? QStringLiteral("Vehicle menu") : QStringLiteral("Vehicle menu and ASC settings"));
  // Must come before the redraw: a mode of 5 left from the RSV4 is not offered on the RS660.
  modoSelezionato = std::min(modoSelezionato, piccola ? 4 : 5);
  for (int m = 0; m < kModi; ++m) decodificaAprc(m);
  aggiornaPagina();
}

void Aprc21Page::savePageData() {
  for (int m = 0; m < kModi; ++m) codificaAprc(m);
  conversionSettings.salva();
}

void Aprc21Page::aggiornaPagina() {
  const int m = modoSelezionato;
  const bool piccola = rs660();
  rows->setValue(kModo, QString::fromLatin1(piccola ? kModi102[m] : kModi100[m]));
  rows->setValue(kAem, numero(valoriAprc[kCampoAem][m]));
  rows->setValue(kAeb, numero(valoriAprc[kCampoAeb][m]));
  const int atc = valoriAprc[kCampoAtc][m];
  rows->setValue(kAtc, atc == 0 ? QStringLiteral("OFF") : numero(atc));
  const int awc = valoriAprc[kCampoAwc][m];
  rows->setValue(kAwc, awc == 0 ? QStringLiteral("OFF") : piccola ? QStringLiteral("ON") : numero(awc));
  rows->setValue(kAlc, piccola ? QStringLiteral(" ") : numero(valoriAprc[kCampoAlc][m]));
  rows->setValue(kAbs, numero(valoriAprc[kCampoAbs][m]));
  rows->setValue(kAsc,
                 piccola ? QStringLiteral(" ") : QString::fromLatin1(kPreset[valoriAprc[kCampoAsc][m]]));
  // The keys change the mode only with the cursor on its row. On another row, recolouring would
  // wipe out the highlight of the value being edited.
  if (rigaSelezionata != kModo) return;
  // A mode whose levels the motorcycle fixes shows them grey.
  const QColor colore = modoFisso(m) ? QColor(Qt::gray) : QColor(Qt::white);
  for (int r = kAem; r <= kAsc; ++r) {
    PagePattern::setTextColour(rows->captionLabel(r), colore);
    PagePattern::setTextColour(rows->valueLabel(r), colore);
  }
}

void Aprc21Page::setCursor(int riga) { rows->setRowCursor(riga); }

void Aprc21Page::evidenzia(int riga, bool acceso) {
  if (riga >= kModo && riga <= kAsc) rows->setEditing(riga, acceso);
}

// Returns a reference so that the key handlers can change the mode or a level in place. The link
// row has no field behind it, so callers must keep to rows up to kAsc; minimo and massimo have the
// same limit.
int& Aprc21Page::valore(int riga) {
  return riga == kModo ? modoSelezionato : valoriAprc[riga - 1][modoSelezionato];
}

int Aprc21Page::minimo(int riga) const { return riga == kModo ? 0 : kLivelli[riga - 1].minimo; }

int Aprc21Page::massimo(int riga) const {
  if (riga == kModo) return rs660() ? 4 : 5;
  if (riga == kAwc && rs660()) return 1;
  return kLivelli[riga - 1].massimo;
}

void Aprc21Page::handleKeyUpShort() {
  if (inModifica) {
    if (rigaSelezionata <= kAsc)
      valore(rigaSelezionata) = PagePattern::increased(valore(rigaSelezionata), massimo(rigaSelezionata));
    aggiornaPagina();
    return;
  }
  int r = rigaSelezionata == 0 ? kMenu : rigaSelezionata - 1;
  // One extra step is enough, because the two rows the RS660 lacks are not adjacent: ABS lies
  // between them.
  if (rs660() && (r == kAsc || r == kAlc)) --r;
  // The levels of a fixed mode cannot be reached: from the link row, UP goes straight to the mode
  // row.
  if (modoFisso(modoSelezionato) && r != kMenu) r = kModo;
  rigaSelezionata = r;
  setCursor(r);
}

void Aprc21Page::handleKeyDownShort() {
  if (inModifica) {
    if (rigaSelezionata <= kAsc) {
      valore(rigaSelezionata) = PagePattern::decreased(valore(rigaSelezionata), minimo(rigaSelezionata));
      // No wheelie control without traction control.
      if (rigaSelezionata == kAtc && valoriAprc[kCampoAtc][modoSelezionato] == 0)
        valoriAprc[kCampoAwc][modoSelezionato] = 0;
    }
    aggiornaPagina();
    return;
  }
  int r = rigaSelezionata >= kMenu ? kModo : rigaSelezionata + 1;
  if (rs660() && (r == kAsc || r == kAlc)) ++r;
  // The same jump downwards: from the mode row of a fixed mode, DN goes to the link row.
  if (modoFisso(modoSelezionato) && r != kModo) r = kMenu;
  rigaSelezionata = r;
  setCursor(r);
}

void Aprc21Page::handleKeyDownLong() {
  if (inModifica) return;
  // The link row opens its page instead of starting an edit, which also keeps it away from valore.
  if (rigaSelezionata == kMenu) {
    controller->goToPage(PageId::kRSV421Page);
    return;
  }
  inModifica = true;
  evidenzia(rigaSelezionata, true);
}

void Aprc21Page::handleKeyUpLong() {
  if (inModifica) {
    inModifica = false;
    evidenzia(rigaSelezionata, false);
    return;
  }
  // The new levels are in the settings before the cockpit is asked to send, so anything it reads
  // from there is up to date.
  savePageData();
  cockpit->inviaFraseMoto();
  controller->back();
}
