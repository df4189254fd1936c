/*
 * Edits the settings of four riding modes, one mode shown at a time, with rows whose meaning
 * depends on the motorcycle model. loadPageData() unpacks each mode's stored word into arrays
 * indexed by mode, the keys change the entry of the shown mode through modifica(), and
 * savePageData() packs all four modes back, saves and sends them. aggiornaEtichette() redraws
 * every row from the arrays and then applies what differs by model. The same model tests steer the
 * drawing, the editing, the cursor and the page links, so a change to one model's rows must be
 * made in all of them.
 */
#include "pages/vehicles/yamaha/R1Page.h"

#include <algorithm>
#include <iterator>

#include "acquisition/I2C.h"
#include "core/Style.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/InsiemeModelli.h"

namespace {

constexpr int kGapAbove = 5;
constexpr int kGapBelow = 10;
constexpr int kWideCaption = 585;
constexpr int kNarrowValue = 160;

constexpr unsigned kSenzaErs = 45;
// The union of the two sets below: a model added to one of them must be added here too, or its ERS
// row would still show and edit the preset.
constexpr InsiemeModelli kBlip = {63, 73, 72, 81};
constexpr InsiemeModelli kBlipSenzaPagine = {72, 81};
constexpr InsiemeModelli kBlipConErrori = {63, 73};

// Upper limits handed to the keys, in stored units. Power is stored from 0 and shown from 1, so 3
// reads as "4". A limit must also fit its bit field in the packed word.
constexpr int kMassimoPotenza = 3;
constexpr int kMinimoTcs = 1;
constexpr int kMassimoTcs = 9;
constexpr int kMassimoScs = 3;
constexpr int kMassimoLcs = 2;
constexpr int kMassimoQss = 2;
constexpr int kMassimoLif = 3;
constexpr int kMassimoErs = 5;
constexpr int kMassimoFrenoMotore = 2;

const char* const kLettere[] = {"A", "B", "C", "D"};
const char* const kNomiErs[] = {"A-1", "A-2", "A-3", "M-1", "M-2", "M-3"};

// Rows 1 to 7: the caption around the mode's reference value.
struct Didascalia {
  const char* testo;
  const char* riferimento[4];
};
// Indexed by row minus kPotenza, so the order must follow the Riga enum from kPotenza to kErs. The
// four references are those of modes A to D.
const Didascalia kDidascalie[] = {
    {"Power: [%1]", {"1", "2", "3", "4"}},
    {"Traction Control System (TCS): [%1]", {"3", "3", "5", "7"}},
    {"Slide Control System       (SCS): [%1]", {"2", "2", "3", "3"}},
    {"Lounch Control System  (LCS): [%1]", {"OFF", "OFF", "OFF", "OFF"}},
    {"Quick Shift System          (QSS): [%1]", {"1", "1", "1", "2"}},
    {"Lift Control System          (LIF):  [%1]", {"1", "1", "2", "3"}},
    {"ERS: [%1]", {"A-2", "A-2", "A-3", "A-3"}},
};

QString livello(int v) { return v == 0 ? QStringLiteral("OFF") : QString::asprintf("%d", v); }

}  // namespace

// The rows must be created before loadPageData(), which ends by writing to them.
R1Page::R1Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c)
    : VehicleSettingsPage(tr("YRC Settings "), controller, parent), cockpit(cockpit), i2c(i2c) {
  for (int* campo : {potenza, tcs, scs, lcs, qss, lif, ers}) std::fill(campo, campo + kModi, 1);
  for (int* campo : {blip, frenoMotore, abs}) std::fill(campo, campo + kModi, 0);
  creaInterfaccia();
  loadPageData();
  aggiornaEtichette();
}

bool R1Page::senzaErs(unsigned modello) { return modello == kSenzaErs; }
bool R1Page::conBlip(unsigned modello) { return kBlip.contiene(modello); }
bool R1Page::conFrenoMotore(unsigned modello) { return kBlipSenzaPagine.contiene(modello); }

void R1Page::creaInterfaccia() {
  rows = new PageRows(this, layout, font26Bold, kGapAbove, kGapBelow);
  creaRighe();
}

// Rows are addressed by the Riga enum, so they must be added in its order: kModo, the nine from
// kPotenza to kPagina2 with captions filled in later, then kYec.
void R1Page::creaRighe() {
  rows->addValueRow(tr("YRC:"));
  for (int r = kPotenza; r < kYec; ++r) rows->addValueRow(QString());
  rows->addValueRow(tr("Mostra mappa YEC:"));
  PagePattern::setRowWidths(*rows, kScs, kWideCaption, kNarrowValue);
  PagePattern::setRowWidths(*rows, kYec, kWideCaption, kNarrowValue);
  setCursore(riga);
}

void R1Page::loadPageData() {
  // A stored mode past D is taken as D: it chooses one of the four.
  modo = int(std::min(conversionSettings.getR1Mappa(), unsigned(kModi - 1)));
  for (int m = 0; m < kModi; ++m) {
    // Fields from the lowest bit: power 2 bits, traction 4, slide 2, launch 2, quick shift 2, lift
    // 2, ERS preset 4. The word 21644 gives power 0, traction 3, slide 2, launch 0, quick shift 1,
    // lift 1 and preset 1, that is "A-2". The masks bound a field only by its width, so a preset
    // from 6 to 15 can be read.
    const unsigned parola = conversionSettings.getR1MappaN(unsigned(m));
    potenza[m] = int(parola & 3);
    tcs[m] = int((parola >> 2) & 15);
    scs[m] = int((parola >> 6) & 3);
    lcs[m] = int((parola >> 8) & 3);
    qss[m] = int((parola >> 10) & 3);
    lif[m] = int((parola >> 12) & 3);
    ers[m] = int((parola >> 14) & 15);
    blip[m] = int(conversionSettings.getR1Blip(unsigned(m)));
    frenoMotore[m] = int(conversionSettings.getR1Ebm(unsigned(m)));
    abs[m] = int(conversionSettings.getR1Abs(unsigned(m)));
  }
  mostraYec = conversionSettings.getYec() != 0;
  aggiornaEtichette();
}

// Writes all four modes, whichever is shown. The mode row itself is not stored, so the next load
// shows the mode held in the settings again.
void R1Page::savePageData() {
  for (int m = 0; m < kModi; ++m) {
    // The factors are the shifts of loadPageData() written as powers of two, 4 for 2 bits up to
    // 16384 for 14. The fields are added without masks, so a value wider than its field would
    // carry into the next one.
    const unsigned parola = unsigned(potenza[m]) + unsigned(tcs[m]) * 4u + unsigned(scs[m]) * 64u +
                            unsigned(lcs[m]) * 256u + unsigned(qss[m]) * 1024u + unsigned(lif[m]) * 4096u +
                            unsigned(ers[m]) * 16384u;
    conversionSettings.setR1MappaN(parola, unsigned(m));
    conversionSettings.setR1Blip(unsigned(blip[m]), unsigned(m));
    conversionSettings.setR1Ebm(unsigned(frenoMotore[m]), unsigned(m));
    conversionSettings.setR1Abs(unsigned(abs[m]), unsigned(m));
  }
  conversionSettings.setYec(mostraYec);
  // Comes after the loop and setYec(), so that one save covers every value of the page.
  conversionSettings.salva();
  i2c->inviaTuttiSettaggi();
}

// Draws the common case first and the model's exceptions after it; the order matters, since the
// later calls replace captions and values already set.
void R1Page::aggiornaEtichette() {
  const int m = modo;
  rows->setValue(kModo, QString::fromLatin1(kLettere[m]));
  rows->setValue(kPotenza, QString::asprintf("%d", potenza[m] + 1));
  rows->setValue(kTcs, livello(tcs[m]));
  // With traction at 0 the slide row reads OFF whatever its level, which stays in the array. The
  // keys use 1 as the lower limit for traction, so 0 comes from the stored word.
  rows->setValue(kScs, tcs[m] == 0 ? QStringLiteral("OFF") : livello(scs[m]));
  rows->setValue(kLcs, livello(lcs[m]));
  rows->setValue(kQss, livello(qss[m]));
  rows->setValue(kLif, livello(lif[m]));
  // A preset outside the six leaves its text as it was.
  if (ers[m] >= 0 && ers[m] <= kMassimoErs) rows->setValue(kErs, QString::fromLatin1(kNomiErs[ers[m]]));
  // Cleared first because only the models with the engine brake and ABS put a value in these two
  // rows.
  rows->setValue(kPagina1, QString());
  rows->setValue(kPagina2, QString());
  rows->setValue(kYec, mostraYec ? QStringLiteral("ON") : QStringLiteral("OFF"));
  for (int r = kPotenza; r <= kErs; ++r) {
    const Didascalia& d = kDidascalie[r - kPotenza];
    rows->setCaption(r, QString::fromLatin1(d.testo).arg(QString::fromLatin1(d.riferimento[m])));
  }

  const unsigned modello = conversionSettings.getTipoMoto();
  if (senzaErs(modello)) {
    rows->setValue(kErs, QStringLiteral("---"));
    rows->setCaption(kErs, QStringLiteral("ERS: [---]"));
  }
  // The ERS row becomes the blip switch, with the blip array behind it in place of the preset.
  if (conBlip(modello)) {
    rows->setCaption(kErs, QStringLiteral("Blip"));
    rows->setValue(kErs, blip[m] == 1 ? QStringLiteral("ON") : QStringLiteral("OFF"));
  }
  if (kBlipConErrori.contiene(modello)) {
    rows->setCaption(kPagina1, QString());
    rows->setCaption(kPagina2, tr("Pagina codici errori"));
  } else if (conFrenoMotore(modello)) {
    rows->setCaption(kPagina1, QStringLiteral("Engine brake"));
    rows->setValue(kPagina1, QString::asprintf("%d", frenoMotore[m] + 1));
    rows->setCaption(kPagina2, QStringLiteral("Abs"));
    rows->setValue(kPagina2, abs[m] == 0   ? QStringLiteral("BC1")
                             : abs[m] == 1 ? QStringLiteral("BC2")
                                           : QString());
  } else {
    rows->setCaption(kPagina1, tr("Pagina settings ERS"));
    rows->setCaption(kPagina2, tr("Pagina codici errori"));
  }
}

// Changes the shown mode's entry in memory only; nothing is stored until savePageData().
void R1Page::modifica(bool su) {
  const unsigned modello = conversionSettings.getTipoMoto();
  const auto passo = [su](int& v, int minimo, int massimo) {
    v = su ? PagePattern::increased(v, massimo) : PagePattern::decreased(v, minimo);
  };
  const int m = modo;
  switch (riga) {
    case kModo:
      // Changes which mode is shown, not a setting; the redraw below reads the new index.
      passo(modo, 0, kModi - 1);
      break;
    case kPotenza:
      passo(potenza[m], 0, kMassimoPotenza);
      break;
    case kTcs:
      passo(tcs[m], kMinimoTcs, kMassimoTcs);
      break;
    case kScs:
      passo(scs[m], 0, kMassimoScs);
      break;
    case kLcs:
      passo(lcs[m], 0, kMassimoLcs);
      break;
    case kQss:
      passo(qss[m], 0, kMassimoQss);
      break;
    case kLif:
      passo(lif[m], 0, kMassimoLif);
      break;
    case kErs:
      // Must make the same choice as aggiornaEtichette(), or the keys would change a preset while
      // the row shows the blip.
      if (conBlip(modello))
        blip[m] = blip[m] == 1 ? 0 : 1;
      else
        passo(ers[m], 0, kMassimoErs);
      break;
    case kPagina1:
      // On the other models this row has no value to edit, so the key leaves it alone.
      if (conFrenoMotore(modello)) passo(frenoMotore[m], 0, kMassimoFrenoMotore);
      break;
    case kPagina2:
      if (conFrenoMotore(modello)) abs[m] = abs[m] == 1 ? 0 : 1;
      break;
    case kYec:
      mostraYec = !mostraYec;
      break;
    default:
      break;
  }
  aggiornaEtichette();
}

// While a value is being edited the key raises it; otherwise it moves the cursor, passing over
// rows the model does not use.
void R1Page::handleKeyUpShort() {
  if (stato == 1) {
    modifica(true);
    return;
  }
  const unsigned modello = conversionSettings.getTipoMoto();
  riga = PagePattern::rowAbove(riga, 0, kRighe - 1);
  // Model 45 has neither a preset nor an ERS page, so landing on either row going up continues to
  // the lift row.
  if (senzaErs(modello) && (riga == kErs || riga == kPagina1)) riga = kLif;
  if (kBlipConErrori.contiene(modello) && riga == kPagina1) riga = kErs;
  setCursore(riga);
}

void R1Page::handleKeyDownShort() {
  if (stato == 1) {
    modifica(false);
    return;
  }
  const unsigned modello = conversionSettings.getTipoMoto();
  riga = PagePattern::rowBelow(riga, 0, kRighe - 1);
  // The mirror of the upward skip: going down, the same two rows lead on to the error codes row. A
  // row skipped in one direction must be skipped in the other.
  if (senzaErs(modello) && (riga == kErs || riga == kPagina1)) riga = kPagina2;
  if (kBlipConErrori.contiene(modello) && riga == kPagina1) riga = kPagina2;
  setCursore(riga);
}

// Ignored during an edit. Otherwise it opens the linked page when the cursor is on a link row, and
// leaves the other rows to the base class.
void R1Page::handleKeyDownLong() {
  if (stato == 1) return;
  // On models 72 and 81 these two rows are the engine brake and the ABS, so they must not open a
  // page.
  const bool pagine = !conFrenoMotore(conversionSettings.getTipoMoto());
  if (pagine && riga == kPagina1) {
    // Saves before leaving, as a later loadPageData() would overwrite unsaved changes in the
    // arrays.
    savePageData();
    controller->goToPage(PageId::kSospR1);
    return;
  }
  if (pagine && riga == kPagina2) {
    savePageData();
    controller->goToPage(PageId::kDiagnosiR1);
    return;
  }
  VehicleSettingsPage::handleKeyDownLong();
}
