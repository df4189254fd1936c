/*
 * Edits seven riding settings and the vehicle identification number, and shows the ECU's error
 * codes as packets arrive. loadPageData unpacks two stored settings into valori, the keys change
 * the entries, and savePageData packs them again, saves and has the I2C object send them. The
 * error words take a separate path through decodificaErrori into errori, and aggiornaPagina draws
 * both. A long press of the down key opens an edit, and one of the up key closes it or, with none
 * open, stores and leaves.
 */
#include "pages/vehicles/mv/MVPage.h"

#include <QDebug>

#include "acquisition/I2C.h"
#include "core/Style.h"
#include "ui/CockpitAccess.h"
#include "ui/EditableLabel.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr int kGapAbove = 5;
constexpr int kGapBelow = 30;
constexpr int kWideCaption = 585;
constexpr int kNarrowValue = 160;
constexpr int kShortCaption = 245;
constexpr int kLongValue = 500;
// The ABS value 2 ("Normal") is stored as 3.
constexpr int kAbsNormale = 3;

// A setting's caption and its texts; the value in valori is the index into testi.
struct RigaValore {
  const char* nome;
  std::vector<const char*> testi;
};
// The order has to follow Riga from kAbs to kQuickShift, since a single index serves the enum,
// this table, valori and the rows on screen.
const RigaValore kRighe[] = {
    {"ABS:", {"OFF", "Race", "Normal"}},    {"Max engine torque:", {"Sport", "Rain"}},
    {"Engine brake:", {"Normal", "Sport"}}, {"Engine response:", {"Fast", "Slow"}},
    {"Rpm limiter:", {"Normal", "Sport"}},  {"Gas sensitivity:", {"Normal", "Rain", "Sport"}},
    {"Quick shift:", {"OFF", "ON"}},
};

}  // namespace

MVPage::MVPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c)
    : Page(tr("Settings F3 "), controller, parent),
      cockpit(cockpit),
      i2c(i2c),
      rows(new PageRows(this, layout, font26Bold, kGapAbove, kGapBelow)),
      vin(new EditableLabel(QString(), this)) {
  for (const RigaValore& r : kRighe) rows->addValueRow(QString::fromLatin1(r.nome));
  PagePattern::setRowWidths(*rows, kRisposta, kWideCaption, kNarrowValue);
  rows->addValueRow(tr("Numero errori in memoria:"), QStringLiteral("0"));
  rows->addValueRow(tr("Codice errore:"));
  PagePattern::setRowWidths(*rows, kCodiceErrore, kShortCaption, kLongValue);
  PagePattern::setTextColour(rows->valueLabel(kCodiceErrore), Qt::red);
  vin->setVinMode();
  rows->addRowWithValue(tr("VIN (MY 17-20):"), vin);
  PagePattern::setRowWidths(*rows, kVin, kShortCaption, kLongValue);
  rows->setRowCursor(kAbs);
  // The settings and the error words are both taken in before the first drawing, so the page does
  // not have to wait for a packet.
  loadPageData();
  parole = cockpit->getErroriMv();
  decodificaErrori();
  errori.mostraUltimo();
  aggiornaPagina();
}

// Takes the six words that carry errors and rebuilds the list. The index is limited before the
// drawing, as the new list may be shorter than the last. A packet during an edit does not undo it,
// because the drawing takes the settings from valori and leaves the VIN label alone.
void MVPage::aggiornaValori(const Parole& nuove) {
  for (int i = 0; i < 6; ++i) parole[std::size_t(i)] = nuove[std::size_t(i)];
  decodificaErrori();
  errori.limitaIndice();
  aggiornaPagina();
}

// Fills valori and the VIN text; the seven setting labels follow at the next aggiornaPagina.
void MVPage::loadPageData() {
  const unsigned parola = conversionSettings.getDqsAttiva();
  qDebug("valore=%d", int(parola));
  const int abs = int(conversionSettings.getDdaAttiva() & 3);
  valori[kAbs] = abs == kAbsNormale ? 2 : abs;
  valori[kQuickShift] = int(parola & 1);
  valori[kLimitatore] = int((parola >> 1) & 1);
  valori[kRisposta] = int((parola >> 2) & 1);
  valori[kFrenoMotore] = int((parola >> 3) & 1);
  valori[kCoppia] = int((parola >> 4) & 1);
  // Two bits wide, unlike the switches before it. The value 3 fits the field but has no text.
  valori[kGas] = int((parola >> 6) & 3);
  vin->setText(QString::fromStdString(conversionSettings.getNumeroTelaio()));
}

void MVPage::savePageData() {
  conversionSettings.setDdaAttivaValore(unsigned(valori[kAbs] == 2 ? kAbsNormale : valori[kAbs]));
  // Quick shift in bit 0, limiter in 1, response in 2, engine brake in 3, torque in 4 and throttle
  // in bits 6 and 7; bit 5 is written as zero. Quick shift ON, limiter Sport and gas Sport with
  // the rest at 0 give 1 + 2 + 128 = 131, which loadPageData splits back into 1, 1 and 2.
  conversionSettings.setDqsAttivaValore(unsigned(valori[kQuickShift] + 2 * valori[kLimitatore] +
                                                 4 * valori[kRisposta] + 8 * valori[kFrenoMotore] +
                                                 16 * valori[kCoppia] + 64 * valori[kGas]));
  conversionSettings.setNumeroTelaio(vin->text().toUtf8().toStdString());
  conversionSettings.salva();
  // Sent after the save, when the new values are already in the settings.
  i2c->inviaParametri1198F3();
}

void MVPage::decodificaErrori() {
  // Words 0..3 give codes 1..32, bits 3..7 of word 4 codes 36..40, bit 7 of word 5 code 41.
  errori.decodifica(parole.data(), 4);
  // Word 4 with bits 4 and 7 set adds the codes 37 and 40.
  for (int i = 3; i < 8; ++i)
    if ((parole[4] >> i) & 1) errori.aggiungi(33 + i);
  if ((parole[5] >> 7) & 1) errori.aggiungi(41);
}

QString MVPage::testoErrore(int codice) {
  static const char* const kTesti[] = {
      "TSS Error",
      "Exaust valve Error",
      "Lambda sensor Error",
      "Throttle Error",
      "Water temperature Error",
      "Air temperature Error",
      "Phase Error",
      "Air Error",
      "Injector up cyl 4 Error",
      "Injector up cyl 3 Error",
      "Injector up cyl 2 Error",
      "Injector up cyl 1 Error",
      "Injector low cyl 4 Error",
      "Injector low cyl 3 Error",
      "Injector low cyl 2 Error",
      "Injector low cyl 1 Error",
      "Fan relay Error",
      "Ignition cyl 4 Error",
      "Ignition cyl 3 Error",
      "Ignition cyl 2 Error",
      "Ignition cyl 1 Error",
      "Engini speed sensor Error",
      "Fuel pump relay Error",
      "Accelerator Error",
      "Clutch Error",
      "Sensor supply Error",
      "DBW Error",
      "Starter relay Error",
      "ECU Error",
      "Node can yaw Error",
      "Voltage regulator Error",
      "Vehicle speed Error",
  };
  static const char* const kTesti36[] = {"Node CAN ABS  Error", "Gear Sensor Error", "Tip Over sensor Error",
                                         "Low Beam Error",      "Safety Error",      "VIN error Lock"};
  if (codice >= 1 && codice <= 32) return QString::fromLatin1(kTesti[codice - 1]);
  // The second table starts at code 36, so 37 reads entry 1, "Gear Sensor Error". Codes 33 to 35
  // have no text in either table and fall through to codiceDebug.
  if (codice >= 36 && codice <= 41) return QString::fromLatin1(kTesti36[codice - 36]);
  return ErrorList::codiceDebug(codice);
}

void MVPage::aggiornaPagina() {
  for (int r = 0; r < kValori; ++r) {
    // A value without a text leaves the label as it was.
    const std::vector<const char*>& testi = kRighe[r].testi;
    if (valori[r] >= 0 && valori[r] < int(testi.size()))
      rows->setValue(r, QString::fromLatin1(testi[std::size_t(valori[r])]));
  }
  rows->setValue(kNumeroErrori, errori.contatore());
  rows->setValue(kCodiceErrore, errori.testo(&MVPage::testoErrore));
}

// The error text row has nothing to edit and keeps its look.
void MVPage::evidenzia(int r, bool acceso) {
  if (r == kCodiceErrore) return;
  rows->setEditing(r, acceso);
}

void MVPage::handleKeyUpShort() {
  if (!inModifica) {
    rigaSelezionata = rows->selectAbove(rigaSelezionata);
    return;
  }
  if (rigaSelezionata < kValori) {
    int& v = valori[rigaSelezionata];
    // Stops at the last text without wrapping round. The size is cast to int before the
    // subtraction to keep the comparison signed.
    if (v < int(kRighe[rigaSelezionata].testi.size()) - 1) ++v;
  } else if (rigaSelezionata == kNumeroErrori) {
    errori.avanti();
  } else if (rigaSelezionata == kVin) {
    vin->nextChar();
  }
  aggiornaPagina();
}

// With no edit open the cursor goes from quick shift (6) to the error count (7), then to the VIN
// (9) and back to ABS (0). In an edit the key lowers the value, stopping at 0, or steps back
// through the errors or the VIN characters.
void MVPage::handleKeyDownShort() {
  if (!inModifica) {
    // The error text row is passed over going down.
    rigaSelezionata = rigaSelezionata == kNumeroErrori ? kVin
                      : rigaSelezionata >= kVin        ? kAbs
                                                       : rigaSelezionata + 1;
    rows->setRowCursor(rigaSelezionata);
    return;
  }
  if (rigaSelezionata < kValori) {
    int& v = valori[rigaSelezionata];
    if (v > 0) --v;
  } else if (rigaSelezionata == kNumeroErrori) {
    errori.indietro();
  } else if (rigaSelezionata == kVin) {
    vin->prevChar();
  }
  aggiornaPagina();
}

void MVPage::handleKeyDownLong() {
  if (inModifica) {
    // Inside a VIN edit the long press moves on to the next character; other rows ignore it.
    if (rigaSelezionata == kVin) vin->nextPos();
    return;
  }
  inModifica = true;
  evidenzia(rigaSelezionata, true);
  if (rigaSelezionata == kVin) vin->startEdit();
}

// Closing an edit keeps the changed value in valori or in the VIN label. Nothing is stored until a
// further long press leaves the page.
void MVPage::handleKeyUpLong() {
  if (inModifica) {
    inModifica = false;
    evidenzia(rigaSelezionata, false);
    if (rigaSelezionata == kVin) vin->endEdit();
    return;
  }
  rigaSelezionata = kAbs;
  rows->setRowCursor(kAbs);
  savePageData();
  controller->back();
}
