/*
 * Edits what the race and box pages of the display show, on a working copy held in the page's
 * members. loadPageData fills the copy from the two visual settings objects, modifica changes it
 * one step per short key press, aggiornaTesti redraws the rows from it and savePageData writes it
 * back. A long DOWN press starts an edit and a long UP press ends and stores it; outside an edit
 * the short keys move the cursor. Modes 0 and 1 show a race page's settings, while from mode 2 up
 * the position rows choose a box cell and its content.
 */
#include "pages/setup/VisualizzaPageQuor.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "can/CanSettings.h"
#include "core/ModalitaGlobale.h"
#include "core/Style.h"
#include "display/DisplayItems.h"
#include "pages/setup/DisplayItemCycles.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

using DisplayItemCycles::Ciclo;

namespace {

// These values are also row indices in PageRows, so they must follow the order in which the two
// crea methods add the rows. The four positions must stay adjacent, because the area is derived
// from riga - kPosizione1.
enum Riga {
  kModalita,
  kCentrale,
  kUnita,
  kRpm,
  kColore,
  kOpzioni,
  kPosizione1,
  kPosizione2,
  kPosizione3,
  kPosizione4
};

constexpr int kModalitaUltima = 5;
constexpr int kUnitaUltima = 3;
constexpr int kPassoRpm = 1000;
constexpr int kRpmTetto = 18000;
constexpr QSize kAnteprima{355, 193};
// Subtracted from a display code in the CAN range, this gives the channel number passed to
// canSettings.
constexpr int kScartoCan = 27;

const char* const kNomiModalita[] = {"PISTA 1", "PISTA 2", "BOX 1", "BOX 2", "BOX 3", "BOX 4"};
const char* const kNomiUnita[] = {"C-Kmh", "F-Mph", "C-Mph", "F-Kmh"};
const char* const kNomiColori[] = {
    QT_TRANSLATE_NOOP("VisualizzaPageQuor", "Standard"), QT_TRANSLATE_NOOP("VisualizzaPageQuor", "Rosso"),
    QT_TRANSLATE_NOOP("VisualizzaPageQuor", "Verde"),    QT_TRANSLATE_NOOP("VisualizzaPageQuor", "Bianco"),
    QT_TRANSLATE_NOOP("VisualizzaPageQuor", "Carbon"),   QT_TRANSLATE_NOOP("VisualizzaPageQuor", "Classic"),
    QT_TRANSLATE_NOOP("VisualizzaPageQuor", "Tech"),     QT_TRANSLATE_NOOP("VisualizzaPageQuor", "Tech2")};

// An entry of a list of names, empty outside it.
template <std::size_t N>
QString nome(const QString (&nomi)[N], int i) {
  return i >= 0 && i < int(N) ? nomi[i] : QString();
}

QFrame* spazio(QWidget* page, int larghezza, int altezza) {
  auto* frame = new QFrame(page);
  frame->setFrameShape(QFrame::NoFrame);
  frame->setFixedSize(larghezza, altezza);
  return frame;
}

QString nomeAnalogico(int n) {
  return QString(10, QLatin1Char(' ')) + QString::fromStdString(conversionSettings.canaleAnalogico(n).nome);
}

}  // namespace

// Rows and labels must exist before the closing calls, since setCursore and loadPageData write to
// them. The names set here stay as they are; codes 13 to 20, 27 to 30 and the CAN range are left
// to caricaNomiVoci.
VisualizzaPageQuor::VisualizzaPageQuor(QWidget* parent, GuiController* controller)
    : Page(tr("Visualizzazione sul Display "), controller, parent) {
  // The names of codes 10 and 11 follow the model the page is built for.
  const char* const fissi[] = {QT_TR_NOOP("Lap Time"),      QT_TR_NOOP("Last Lap"),
                               QT_TR_NOOP("Best Lap"),      QT_TR_NOOP("IdealLap"),
                               QT_TR_NOOP("Last Lap Gap"),  QT_TR_NOOP("Best Lap Gap"),
                               QT_TR_NOOP("Ideal Lap Gap"), QT_TR_NOOP("Lap Count"),
                               QT_TR_NOOP("GPS time"),      QT_TR_NOOP("Session time")};
  for (int codice = 0; codice < 10; ++codice) nomiVoci[codice] = tr(fissi[codice]);
  nomiVoci[10] = conversionSettings.hasOdometro() ? tr("ODO") : tr("Counter A");
  nomiVoci[11] = conversionSettings.hasConsumo() ? tr("Consumo:") : tr("Counter B");
  nomiVoci[12] = tr("Counter C");
  nomiVoci[21] = tr("Tensione Batt.");
  nomiVoci[22] = tr("Niente");
  nomiVoci[23] = tr("Rpm");
  nomiVoci[24] = tr("Temperatura");
  nomiVoci[25] = tr("Temp. Aria");
  nomiVoci[26] = tr("Angolo");
  nomiVoci[31] = tr("Press. Ant.");
  nomiVoci[32] = tr("Temp. Ant.");
  nomiVoci[33] = tr("Press. Post.");
  nomiVoci[34] = tr("Temp. Post.");
  nomiVoci[165] = "Predictive Lap";

  layout->addWidget(spazio(this, PageRows::kFrameWidth, 5));
  auto* sopra = new QHBoxLayout;
  anteprimaLabel = new QLabel(this);
  anteprimaLabel->setFixedSize(kAnteprima);
  sopra->addWidget(anteprimaLabel);
  auto* opzioni = new QVBoxLayout;
  opzioni->setSpacing(0);
  sopra->addLayout(opzioni);
  layout->addLayout(sopra);
  creaRigheOpzioni(opzioni);
  auto* posizioni = new QVBoxLayout;
  posizioni->setSpacing(0);
  layout->addLayout(posizioni);
  creaRighePosizioni(posizioni);

  anteprima = ":gui/res/DisplayAn.png";
  anteprimaLabel->setPixmap(QPixmap(anteprima));
  setCursore(0);
  loadPageData();
}

// Creates righe, so it must run before creaRighePosizioni, which continues the same PageRows in
// another column and so keeps one numbering for the cursor.
void VisualizzaPageQuor::creaRigheOpzioni(QVBoxLayout* colonna) {
  righe = new PageRows(this, colonna, font26Bold, 0, 0);
  struct Linea {
    const char* didascalia;
    int larghezza;
  };
  const Linea linee[] = {
      {QT_TR_NOOP("Modalita:"), 350},       {QT_TR_NOOP("Posizione velocita:"), 350},
      {QT_TR_NOOP("Unita velocita:"), 350}, {QT_TR_NOOP("RPM:"), 150},
      {QT_TR_NOOP("Colore sfondo:"), 350},  {QT_TR_NOOP("Opzioni"), 350},
  };
  for (const Linea& l : linee) {
    const int r = righe->addValueRow(tr(l.didascalia), QStringLiteral(" "));
    PagePattern::setRowWidths(*righe, r, l.larghezza, r == kRpm ? 125 : 150);
  }
  // The row's own value label shows the lower end of the range; the upper end needs this second
  // label, which is written and coloured directly.
  valoreRpmMax = new QLabel(this);
  valoreRpmMax->setFont(font26Bold);
  valoreRpmMax->setFixedWidth(125);
  valoreRpmMax->setAlignment(Qt::AlignRight);
  righe->addToRow(kRpm, valoreRpmMax);
  colonna->addWidget(spazio(this, 300, 10));
}

void VisualizzaPageQuor::creaRighePosizioni(QVBoxLayout* colonna) {
  righe->continueIn(colonna);
  for (int r = kPosizione1; r <= kPosizione4; ++r) {
    PagePattern::setRowWidths(*righe, righe->addValueRow(QString()), 425, 320);
  }
  colonna->addWidget(spazio(this, 300, 20));
}

QString VisualizzaPageQuor::nomeVoce(int codice) const { return nome(nomiVoci, codice); }

// The analog names fill two blocks because fixed codes lie between them: inputs 1 to 8 take codes
// 13 to 20, inputs 9 to 12 take 27 to 30. Reading them at each load picks up names changed since
// the last one.
void VisualizzaPageQuor::caricaNomiVoci() {
  for (int n = 1; n <= 8; ++n) nomiVoci[12 + n] = nomeAnalogico(n);
  for (int n = 9; n <= 12; ++n) nomiVoci[18 + n] = nomeAnalogico(n);
  for (int codice = DisplayItem::kPrimoCan; codice <= DisplayItem::kUltimoCan; ++codice) {
    nomiVoci[codice] = QString::fromStdString(canSettings.getNomeCanale(codice - kScartoCan));
  }
}

void VisualizzaPageQuor::loadPageData() {
  // The box flag wins over the track or road choice. It does not tell which box page was in use,
  // so a box mode is reloaded as 2, the first of them.
  modalita = visualSettingsPista.isPaginabox() ? 2 : (modalitaGlobale == 1 ? 1 : 0);
  const VisualSettings* impostazioni[2] = {&visualSettingsPista, &visualSettingsStrada};
  for (int r = 0; r < 2; ++r) {
    tipoVel[r] = int(impostazioni[r]->getTipoVel());
    rpmMin[r] = int(impostazioni[r]->getRpmMin());
    rpmMax[r] = int(impostazioni[r]->getRpmMax());
    for (int area = 1; area <= 4; ++area)
      voceArea[area - 1][r] = int(impostazioni[r]->getVisualItemArea(area));
  }
  // Units and style are common to both race pages: they are read from the track settings, but
  // savePageData writes them to both objects.
  unitaVel = int(visualSettingsPista.getUnitaVel());
  coloreSfondo = int(visualSettingsPista.getColoreSfondo());
  for (int p = 0; p < kPagine; ++p)
    for (int c = 0; c < kCelle; ++c) sceltaPagina[p][c] = int(visualSettingsPista.getSceltaPagina(p, c));
  // A cursor left on a row that the box modes do not visit goes back to the
  // first row: those rows edit nothing there.
  if (isModoBox() && riga != kModalita && riga != kOpzioni && riga != kPosizione1 && riga != kPosizione2) {
    riga = kModalita;
    setCursore(riga);
    mostraAnteprima();
  }
  caricaNomiVoci();
  aggiornaTesti();
}

void VisualizzaPageQuor::savePageData() {
  VisualSettings* impostazioni[2] = {&visualSettingsPista, &visualSettingsStrada};
  for (int r = 0; r < 2; ++r) impostazioni[r]->setTipoVel(unsigned(tipoVel[r]));
  for (VisualSettings* v : impostazioni) v->setUnitaVel(unsigned(unitaVel));
  for (VisualSettings* v : impostazioni) v->setColoreSfondo(unsigned(coloreSfondo));
  for (int r = 0; r < 2; ++r) impostazioni[r]->setRpmMin(unsigned(rpmMin[r]));
  for (int r = 0; r < 2; ++r) impostazioni[r]->setRpmMax(unsigned(rpmMax[r]));
  for (int r = 0; r < 2; ++r)
    for (int area = 1; area <= 4; ++area)
      impostazioni[r]->setVisualItemArea(unsigned(voceArea[area - 1][r]), area);
  // The box cells are kept in the track settings only, and so is the box flag.
  for (int p = 0; p < kPagine; ++p)
    for (int c = 0; c < kCelle; ++c) visualSettingsPista.setSceltaPagina(p, c, unsigned(sceltaPagina[p][c]));
  visualSettingsPista.setPaginaboxFlag(isModoBox() ? 1 : 0);
  visualSettingsPista.save();
  visualSettingsStrada.save();
  // A box mode leaves the track or road choice untouched, and that choice still decides
  // currentVisualSettings. The pointer must be set after the choice, since it is derived from it.
  if (!isModoBox()) modalitaGlobale = modalita;
  currentVisualSettings = modalitaGlobale == 1 ? &visualSettingsStrada : &visualSettingsPista;
  salvaModalitaGlobale();
}

// Redraws the rows from the working copy without changing it. Race and box modes share the
// position rows, so both branches set captions as well as values; otherwise a change of mode would
// leave the other mode's texts on screen.
void VisualizzaPageQuor::aggiornaTesti() {
  QString nomiColori[std::size(kNomiColori)];
  for (std::size_t i = 0; i < std::size(kNomiColori); ++i) nomiColori[i] = tr(kNomiColori[i]);
  const QString nomiCentrali[] = {" GPS", tr("Vel1"), tr("Temp."), tr("W.Mode"), "Gear"};
  QString nomiUnita[std::size(kNomiUnita)];
  for (std::size_t i = 0; i < std::size(kNomiUnita); ++i) nomiUnita[i] = kNomiUnita[i];
  QString nomiModalita[std::size(kNomiModalita)];
  for (std::size_t i = 0; i < std::size(kNomiModalita); ++i) nomiModalita[i] = kNomiModalita[i];

  righe->setValue(kModalita, nome(nomiModalita, modalita));
  righe->setValue(kOpzioni, QStringLiteral(" "));
  if (!isModoBox()) {
    const int r = paginaGara();
    righe->setValue(kCentrale, nome(nomiCentrali, tipoVel[r]));
    righe->setValue(kUnita, nome(nomiUnita, unitaVel));
    righe->setValue(kRpm, QString::asprintf("%5d", rpmMin[r]));
    valoreRpmMax->setText(QString::asprintf("- %5d", rpmMax[r]));
    righe->setValue(kColore, nome(nomiColori, coloreSfondo));
    const char* const didascalie[] = {QT_TR_NOOP("Posizione uno:"), QT_TR_NOOP("Posizione due:"),
                                      QT_TR_NOOP("Posizione tre:"), QT_TR_NOOP("Posizione quattro:")};
    for (int area = 0; area < 4; ++area) {
      righe->setCaption(kPosizione1 + area, tr(didascalie[area]));
      righe->setValue(kPosizione1 + area, nomeVoce(voceArea[area][r]));
    }
    return;
  }
  for (int row : {kCentrale, kUnita, kColore}) righe->setValue(row, QStringLiteral("---"));
  righe->setValue(kRpm, QStringLiteral(" "));
  valoreRpmMax->setText(QStringLiteral("---"));
  righe->setCaption(kPosizione1, tr("Posizione:"));
  righe->setCaption(kPosizione2, tr("Scelta posizione:"));
  righe->setCaption(kPosizione3, QStringLiteral("  "));
  righe->setCaption(kPosizione4, QStringLiteral("  "));
  righe->setValue(kPosizione1, QString::asprintf("%d", cellaBox + 1));
  righe->setValue(kPosizione2, nomeVoce(sceltaPagina[paginaBox()][cellaBox]));
  righe->setValue(kPosizione3, QString());
  righe->setValue(kPosizione4, QString());
}

// The rev range row has two values and only the end being edited turns yellow. The other is set to
// white in the same call, so flipping modificaMinimo and calling again moves the highlight; with
// acceso false both go white.
void VisualizzaPageQuor::evidenziaRiga(int r, bool acceso) {
  if (r == kOpzioni) return;
  const QColor giallo(Qt::yellow);
  const QColor bianco(Qt::white);
  if (r == kRpm) {
    PagePattern::setTextColour(righe->valueLabel(kRpm), acceso && modificaMinimo ? giallo : bianco);
    PagePattern::setTextColour(valoreRpmMax, acceso && !modificaMinimo ? giallo : bianco);
    return;
  }
  righe->setEditing(r, acceso);
}

void VisualizzaPageQuor::setCursore(int r) { righe->setRowCursor(r); }

// Picks the picture from the cursor row. In a race mode kPosizione3 gives Display3An.png for style
// 5 or 6, DisplayTech3.png for style 7 and Display3.png otherwise. The style is read from
// currentVisualSettings, not from the working copy. In a box mode the picture follows the cell:
// cellaBox 0 gives pos1.png.
void VisualizzaPageQuor::mostraAnteprima() {
  QString immagine = "DisplayAn.png";
  if (!isModoBox() && riga >= kPosizione1) {
    const int area = riga - kPosizione1 + 1;
    const unsigned stile = currentVisualSettings->getColoreSfondo();
    immagine = stile == 5 || stile == 6 ? QString("Display%1An.png").arg(area)
               : stile == 7             ? QString("DisplayTech%1.png").arg(area)
                                        : QString("Display%1.png").arg(area);
  } else if (isModoBox() && (riga == kPosizione1 || riga == kPosizione2)) {
    immagine = QString("pos%1.png").arg(cellaBox + 1);
  }
  anteprima = ":gui/res/" + immagine;
  anteprimaLabel->setPixmap(QPixmap(anteprima));
}

// Applies one step to the value under the cursor, then redraws. r selects the race page in the
// per-page arrays; the tests on box keep race settings from changing while a box mode is selected.
void VisualizzaPageQuor::modifica(bool su) {
  const int r = paginaGara();
  const bool box = isModoBox();
  switch (riga) {
    // Wraps both ways, from 5 to 0 and from 0 to 5. Crossing between race and box modes changes
    // what isModoBox returns, and the redraw at the end then gives the rows their other meaning.
    case kModalita:
      modalita = su ? (modalita == kModalitaUltima ? 0 : modalita + 1)
                    : (modalita == 0 ? kModalitaUltima : modalita - 1);
      break;
    case kCentrale:
      if (!box) tipoVel[r] = DisplayItemCycles::passoCentrale(tipoVel[r], su);
      break;
    case kUnita:
      if (!box)
        unitaVel = su ? PagePattern::increased(unitaVel, kUnitaUltima) : PagePattern::decreased(unitaVel, 0);
      break;
    case kRpm:
      if (box) break;
      if (modificaMinimo) {
        // The strict comparison keeps whole thousands 1000 rpm apart: with an upper end of 14000
        // the lower end goes from 12000 to 13000 and stops there, because 13000 is not below
        // 13000.
        if (su && rpmMin[r] < rpmMax[r] - kPassoRpm) rpmMin[r] += kPassoRpm;
        // A lower end off the thousands steps to 0, never below.
        if (!su && rpmMin[r] > 0) rpmMin[r] = std::max(0, rpmMin[r] - kPassoRpm);
      } else {
        if (su && rpmMax[r] < kRpmTetto) rpmMax[r] += kPassoRpm;
        if (!su && rpmMin[r] + kPassoRpm < rpmMax[r]) rpmMax[r] -= kPassoRpm;
      }
      break;
    case kColore:
      if (!box) {
        coloreSfondo = su ? PagePattern::increased(coloreSfondo, numeroColori - 1)
                          : PagePattern::decreased(coloreSfondo, 0);
      }
      break;
    case kPosizione1:
      if (box) {
        // Adding kCelle before the remainder makes a step back from cell 0 land on the last cell
        // instead of on -1.
        cellaBox = su ? (cellaBox + 1) % kCelle : (cellaBox + kCelle - 1) % kCelle;
        mostraAnteprima();
      } else {
        voceArea[0][r] = DisplayItemCycles::passo(Ciclo::A, voceArea[0][r], su);
      }
      break;
    case kPosizione2:
      if (box) {
        int& cella = sceltaPagina[paginaBox()][cellaBox];
        cella = DisplayItemCycles::passo(Ciclo::C, cella, su);
      } else {
        voceArea[1][r] = DisplayItemCycles::passo(Ciclo::B, voceArea[1][r], su);
      }
      break;
    case kPosizione3:
    case kPosizione4:
      if (!box)
        voceArea[riga - kPosizione1][r] =
            DisplayItemCycles::passo(Ciclo::B, voceArea[riga - kPosizione1][r], su);
      break;
    default:
      break;
  }
  aggiornaTesti();
}

void VisualizzaPageQuor::handleKeyUpShort() {
  if (inModifica) {
    modifica(true);
    return;
  }
  riga = riga == 0 ? kRighe - 1 : riga - 1;
  // Box modes visit only rows 0, 5, 6 and 7. Going up from 0 wraps to 9, which is cut back to 7,
  // and going up from 5 reaches 4, which becomes 0.
  if (isModoBox()) {
    if (riga > kPosizione2) riga = kPosizione2;
    if (riga == kColore) riga = kModalita;
  }
  setCursore(riga);
  mostraAnteprima();
}

void VisualizzaPageQuor::handleKeyDownShort() {
  if (inModifica) {
    modifica(false);
    return;
  }
  riga = (riga + 1) % kRighe;
  // Mirrors the way up so that both directions visit the same rows: from 0 the step to 1 becomes
  // 5, and from 7 the step to 8 becomes 0.
  if (isModoBox()) {
    if (riga == kPosizione3 || riga == kPosizione4) riga = kModalita;
    if (riga == kCentrale) riga = kOpzioni;
  }
  setCursore(riga);
  mostraAnteprima();
}

// Starts an edit or, while the rev range is being edited, switches between its two ends; a new
// edit starts with the lower one. kOpzioni has no value to edit and opens another page instead.
void VisualizzaPageQuor::handleKeyDownLong() {
  if (inModifica) {
    if (riga == kRpm) {
      modificaMinimo = !modificaMinimo;
      evidenziaRiga(kRpm, true);
    }
    return;
  }
  if (riga == kOpzioni) {
    controller->goToPage(PageId::kTastiPage);
    return;
  }
  inModifica = true;
  modificaMinimo = true;
  aggiornaTesti();
  evidenziaRiga(riga, true);
}

// Outside an edit the page goes back without saving, because each edit was already stored when
// this key ended it.
void VisualizzaPageQuor::handleKeyUpLong() {
  if (!inModifica) {
    controller->back();
    return;
  }
  setCursore(riga);
  inModifica = false;
  evidenziaRiga(riga, false);
  savePageData();
}
