/*
 * Edits the aids of one riding mode at a time and shows error codes and the DDA percentage as they
 * arrive. The members hold just the mode on display: caricaModo fills them from the conversion
 * settings, valore gives the keys a pointer to the one being edited, and salvaModo writes them
 * back. Changing the mode therefore stores the current set before loading the next. Row numbers of
 * the enum pass through indici to reach the rows really built, since some models lack three of
 * them. Live data arrives through aggiornaValori and leaves the edited aids untouched.
 */
#include "pages/vehicles/ducati/PanigalePage.h"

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
constexpr int kGapBelow = 70;
// Model codes that get the three extra rows and the third quick shift value.
constexpr InsiemeModelli kCompleti = {51, 52};
constexpr int kParoleErrore = 13;
// Must stay the last index of kModi, as it stops the up key on the mode row.
constexpr int kUltimoModo = 2;

const std::vector<const char*> kModi = {"Race", "Sport", "Wet"};
const std::vector<const char*> kLivelli3 = {"OFF", "1", "2", "3"};
const std::vector<const char*> kLivelli8 = {"OFF", "1", "2", "3", "4", "5", "6", "7", "8"};
const std::vector<const char*> kPotenza = {"Hi", "Medium", "Low"};
const std::vector<const char*> kQuickShift = {"OFF", "ON UP", "ON UP-DN"};
const std::vector<const char*> kScelte = {"ABS", "EBC", "DTC", "DWC", "OFF"};

// The texts of a row's values; none for the rows without a value list.
const std::vector<const char*>* testiDi(int r) {
  switch (r) {
    case 0:
      return &kModi;
    case 1:
    case 3:
      return &kLivelli3;
    case 2:
    case 6:
      return &kLivelli8;
    case 4:
      return &kPotenza;
    case 5:
      return &kQuickShift;
    case 7:
      return &kScelte;
    default:
      return nullptr;
  }
}

}  // namespace

// The member completo is declared before rows in the class and so is initialised first; the row
// list needs it to choose its gap, 0 with the extra rows and 70 without them.
PanigalePage::PanigalePage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c)
    : Page(tr("Menu Panigale "), controller, parent),
      cockpit(cockpit),
      i2c(i2c),
      completo(kCompleti.contiene(conversionSettings.getTipoMoto())),
      rows(new PageRows(this, layout, font26Bold, kGapAbove, completo ? 0 : kGapBelow)) {
  // Needs one entry for each row number, because indici has no initial values and is filled from
  // this table alone. The order here is also the order on the page.
  const struct {
    int riga;
    QString nome;
    bool link;
    bool soloCompleto;
  } righe[] = {
      {kMappa, QStringLiteral("Mappa:"), false, false},
      {kAbs, QStringLiteral("Valore abs:"), false, false},
      {kDtc, QStringLiteral("Ducati Traction Control:"), false, false},
      {kEbc, QStringLiteral("Engine Brake Control:"), false, false},
      {kAps, QStringLiteral("Potenza motore:"), false, false},
      {kDqs, QStringLiteral("Ducati Quick Shift:"), false, false},
      {kDwc, QStringLiteral("Ducati DWC:"), false, true},
      {kScelta, QStringLiteral("Scelta tasti UP-DN:"), false, true},
      {kCalibrazione, QStringLiteral("Start calibrazione"), true, true},
      {kDda, QStringLiteral("Dda:"), false, false},
      {kNumeroErrori, tr("Numero errori in memoria:"), false, false},
      {kCodiceErrore, tr("Codice errore:"), false, false},
  };
  for (const auto& r : righe) {
    // Marks the row as absent before the model check can skip it. Without the extra rows kDqs is 5
    // and kDda, number 9 in the enum, becomes row 6.
    indici[r.riga] = -1;
    if (r.soloCompleto && !completo) continue;
    indici[r.riga] = r.link ? rows->addLinkRow(r.nome) : rows->addValueRow(r.nome);
  }
  PagePattern::setRowWidths(*rows, indice(kCalibrazione), PageRows::kCaptionWidth);
  PagePattern::setRowWidths(*rows, indice(kEbc), 585, 160);
  PagePattern::setRowWidths(*rows, indice(kDda), 445, 300);
  PagePattern::setRowWidths(*rows, indice(kCodiceErrore), 245, 500);
  PagePattern::setTextColour(rows->valueLabel(indice(kCodiceErrore)), Qt::red);
  cursore();
  // At this point parole is still all zeros, so the percentage is drawn as not valid; the
  // cockpit's record is taken next and the page is drawn again at the end.
  loadPageData();
  parole = cockpit->getRecordPanigale();
  decodificaErrori();
  percentuale = int(parole[13]);
  percentualeValida = parole[14] != 0;
  errori.mostraUltimo();
  aggiornaPagina();
}

// Runs on new data even during an edit, so it touches neither aiuti nor modo. The error list is
// decoded first and its index limited afterwards, as the new words may hold fewer codes.
void PanigalePage::aggiornaValori(const Parole& nuove) {
  parole = nuove;
  decodificaErrori();
  errori.limitaIndice();
  percentuale = int(parole[13]);
  percentualeValida = parole[14] != 0;
  aggiornaPagina();
}

// Goes back to mode 0, Race, and reads its aids afresh; values changed but not yet stored are
// overwritten.
void PanigalePage::loadPageData() {
  modo = 0;
  percentuale = int(parole[13]);
  caricaModo();
  aggiornaPagina();
}

void PanigalePage::savePageData() { salvaModo(); }

void PanigalePage::caricaModo() {
  const unsigned m = unsigned(modo);
  aiuti.leggi(m);
  // The key assignment is read without a mode: one value serves the three modes.
  scelta = int(conversionSettings.leggiSceltaPanigale());
  // Models without the extra rows have no "ON UP-DN", so a stored 2 is shown as 1, and the next
  // salvaModo writes that 1 back.
  if (!completo && aiuti.dqs > 1) aiuti.dqs = 1;
}

// Stores under the number in modo, so it must run before modo changes. The settings are written
// before the board is sent its riding mode.
void PanigalePage::salvaModo() {
  const unsigned m = unsigned(modo);
  aiuti.salva(m);
  conversionSettings.setSceltaPanigale(unsigned(scelta));
  conversionSettings.salva();
  // The board takes the motorcycle's riding mode, not the one shown.
  i2c->inviaRideModeV4(int(conversionSettings.leggiMappaPanigale()));
}

void PanigalePage::decodificaErrori() { errori.decodifica(parole.data(), kParoleErrore); }

QString PanigalePage::testoErrore(int codice) {
  static const char* const kTesti[] = {
      "Voltage Error",               // 1
      "Exaust valve Error",          // 2
      "Rear Left indicator Error",   // 3
      "Rear Right indicator Error",  // 4
      "Rear speed sensor Error",     // 5
      "Fuel sensor Error",           // 6
      "Gear sensor Error",           // 7
      "DTC Error",                   // 8
      nullptr,                       // 9
      "Stop light Error",            // 10
      "Abs working Error",           // 11
      "E-Lock Error",                // 12
      "DDA Error",                   // 13
      "Dsb Error",                   // 14
      "ECU Error",                   // 15
      "SW compatibility Error",      // 16
      "Fuel inj Error",              // 17
      "Air temp Error",              // 18
      "Engine temp Error",           // 19
      "Maps Error",                  // 20
      "Front speed Error",           // 21
      "ETV Error",                   // 22
      "APS Error",                   // 23
      "TPS Error",                   // 24
      "start relay Error",           // 25
      "ECU Error",                   // 26
      "AIS Error",                   // 27
      "Side stand Error",            // 28
      "Lambda Error",                // 29
      "Pick up Error",               // 30
      "Injector Error",              // 31
      "Ignition coil Error",         // 32
      "Immobilizer Error",           // 33
      "E-Lock Error",                // 34
      "IMU Error",                   // 35
      "Atm pressure Error",          // 36
      "IMU Error",                   // 37
      "DQS Error",                   // 38
      "Fan error Error",             // 39
      "Ambient temp Error",          // 40
      "TPS V Error",                 // 41
      "TPS V Error",                 // 42
      "TPS V Error",                 // 43
      nullptr,                       // 44
      "TPS H Error",                 // 45
      "TPS H Error",                 // 46
      "TPS H Error",                 // 47
      "ECU sync Error",              // 48
      "ETV V Error",                 // 49
      "ETV V Error",                 // 50
      "ETV H Error",                 // 51
      "ETV H Error",                 // 52
      "ETV H Error",                 // 53
      "APS Error",                   // 54
      "APS Error",                   // 55
      "APS Error",                   // 56
      "Maps V Error",                // 57
      "Maps V Error",                // 58
      "Maps H Error",                // 59
      "Maps H Error",                // 60
      "ECU Error",                   // 61
      "Start relay Error",           // 62
      nullptr,                       // 63
      "ETV V Error",                 // 64
      "Ignition coil V Error",       // 65
      "Ignition coil H Error",       // 66
      "Fuel Inj Error",              // 67
      "Fuel Inj relay Error",        // 68
      "Air Temp Error",              // 69
      "Air Temp Error",              // 70
      "Engine Temp Error",           // 71
      "Engine Temp Error",           // 72
      "O2 V sensor Error",           // 73
      "O2 V sensor Error",           // 74
      "O2 H sensor Error",           // 75
      "O2 H sensor Error",           // 76
      "Injector top V Error",        // 77
      "Injector main V Error",       // 78
      "Injector top H Error",        // 79
      "Injector main H Error",       // 80
      "Gear position Error",         // 81
      "Gear position Error",         // 82
      "DQS Error",                   // 83
      "AIS sensor Error",            // 84
      "Side stand Error",            // 85
      "Pick up Error",               // 86
      "O2 V heater Error",           // 87
      "O2 H heater Error",           // 88
      "Rear speed error",            // 89
      "Front speed error ",          // 90
      " ",                           // 91
      " ",                           // 92
      " ",                           // 93
      "Atm pressure Error",          // 94
      "Atm pressure Error",          // 95
      "Atm pressure Error",          // 96
      "BBS error ",                  // 97
      "BBS error ",                  // 98
      "Sinc error ",                 // 99
      "Rear speed error",            // 100
      "Rear speed error ",           // 101
      "Front speed error",           // 102
      "Front speed error",           // 103
      "Abs error",                   // 104
  };
  // The table starts at code 1, hence the shift: code 8 reads entry 7, "DTC Error". Codes outside
  // 1..104 and the null entries 9, 44 and 63 get the generic text, while 91 to 93 hold a blank and
  // are shown as such.
  if (codice >= 1 && codice <= 104 && kTesti[codice - 1] != nullptr)
    return QString::fromLatin1(kTesti[codice - 1]);
  return ErrorList::codiceDebug(codice);
}

// Gives the address of the member behind a row, so the key handlers can change it in place. It is
// null for the calibration and the two error rows, which hold no editable value.
int* PanigalePage::valore(int r) {
  switch (r) {
    case kMappa:
      return &modo;
    case kAbs:
      return &aiuti.abs;
    case kDtc:
      return &aiuti.dtc;
    case kEbc:
      return &aiuti.ebc;
    case kAps:
      return &aiuti.aps;
    case kDqs:
      return &aiuti.dqs;
    case kDwc:
      return &aiuti.dwc;
    case kScelta:
      return &scelta;
    case kDda:
      return &aiuti.dda;
    default:
      return nullptr;
  }
}

int PanigalePage::massimo(int r) const {
  // Quick shift has a three-entry list, but models without the extra rows stop at 1, matching the
  // limit in caricaModo.
  if (r == kDqs) return completo ? 2 : 1;
  if (r == kDda) return 1;
  const std::vector<const char*>* testi = testiDi(r);
  // The last index of the row's texts is its highest value: 3 for ABS, 8 for traction, 4 for the
  // key assignment.
  return testi != nullptr ? int(testi->size()) - 1 : 0;
}

void PanigalePage::aggiornaPagina() {
  // The loop ends at kScelta because up to there each row has both a value and a text list, and
  // the pointers are used without a null check. Rows the model lacks are skipped by their index of
  // -1.
  for (int r = kMappa; r <= kScelta; ++r) {
    const int* v = valore(r);
    const std::vector<const char*>* testi = testiDi(r);
    // A value without a text leaves the label as it was.
    if (indice(r) >= 0 && *v >= 0 && *v < int(testi->size()))
      rows->setValue(indice(r), QString::fromLatin1((*testi)[std::size_t(*v)]));
  }
  const QString stato = aiuti.dda == 0 ? QStringLiteral("NON ATTIVA") : QStringLiteral("ATTIVA");
  // A valid percentage of 45 gives "ATTIVA (45%)", a missing one "ATTIVA (--%)". A DDA value other
  // than 0 or 1 leaves the label as it was.
  if (aiuti.dda == 0 || aiuti.dda == 1)
    rows->setValue(indice(kDda), percentualeValida
                                     ? QString::asprintf("%s (%d%%)", qPrintable(stato), percentuale)
                                     : stato + QStringLiteral(" (--%)"));
  rows->setValue(indice(kNumeroErrori), errori.contatore());
  rows->setValue(indice(kCodiceErrore), errori.testo(&PanigalePage::testoErrore));
}

void PanigalePage::evidenzia(int r, bool acceso) {
  // Calibration runs without an editing state, and the selection never reaches the error code row.
  if (r == kCalibrazione || r == kCodiceErrore) return;
  rows->setEditing(indice(r), acceso);
}

void PanigalePage::cursore() { rows->setRowCursor(indice(rigaSelezionata)); }

// Moves through the enum's numbers, not the page's rows, so it has to jump the gap itself: without
// the extra rows, up from kDda goes to kDqs, past 6, 7 and 8. From the first row it wraps to
// kNumeroErrori, leaving kCodiceErrore out.
void PanigalePage::handleKeyUpShort() {
  if (!inModifica) {
    if (rigaSelezionata == kMappa)
      rigaSelezionata = kNumeroErrori;
    else if (rigaSelezionata == kDda && !completo)
      rigaSelezionata = kDqs;
    else
      --rigaSelezionata;
    cursore();
    return;
  }
  if (rigaSelezionata == kMappa) {
    if (modo < kUltimoModo) {
      // The aids in memory belong to the mode being left, so they are stored under its number
      // before it changes. Going from Race to Sport stores under 0, then loads 1.
      salvaModo();
      ++modo;
      caricaModo();
    }
  } else if (rigaSelezionata == kNumeroErrori) {
    errori.avanti();
  } else if (int* v = valore(rigaSelezionata)) {
    if (*v < massimo(rigaSelezionata)) ++*v;
  }
  aggiornaPagina();
}

// Mirror of the up key: the selection jumps from kDqs to kDda where the extra rows are absent,
// wraps from kNumeroErrori to the first row, and values stop at 0.
void PanigalePage::handleKeyDownShort() {
  if (!inModifica) {
    if (rigaSelezionata == kNumeroErrori)
      rigaSelezionata = kMappa;
    else if (rigaSelezionata == kDqs && !completo)
      rigaSelezionata = kDda;
    else
      ++rigaSelezionata;
    cursore();
    return;
  }
  if (rigaSelezionata == kMappa) {
    if (modo > 0) {
      salvaModo();
      --modo;
      caricaModo();
    }
  } else if (rigaSelezionata == kNumeroErrori) {
    errori.indietro();
  } else if (int* v = valore(rigaSelezionata)) {
    if (*v > 0) --*v;
  }
  aggiornaPagina();
}

void PanigalePage::handleKeyDownLong() {
  if (inModifica) return;
  // Calibration starts at once and leaves the page, so inModifica stays false.
  if (rigaSelezionata == kCalibrazione) {
    calibra();
    return;
  }
  inModifica = true;
  evidenzia(rigaSelezionata, true);
}

// Closing a row stores nothing yet; the aids are written when the mode changes or by the next long
// press, which leaves the page.
void PanigalePage::handleKeyUpLong() {
  if (inModifica) {
    inModifica = false;
    evidenzia(rigaSelezionata, false);
    return;
  }
  rigaSelezionata = kMappa;
  cursore();
  savePageData();
  controller->back();
}

// Requests the calibration first, then sends the riding mode from the settings, and finally
// changes page. This method itself stores none of the values being edited.
void PanigalePage::calibra() {
  i2c->richiediCalibrazioneDucati();
  i2c->inviaRideModeV4(int(conversionSettings.leggiMappaPanigale()));
  controller->goToPage(PageId::kRaceWidgetQuor);
}
