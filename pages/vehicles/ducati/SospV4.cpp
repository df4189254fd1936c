/*
 * Shows and edits the suspension type and click values of one riding mode, the one the cockpit
 * object holds when the page loads. The type and up to six clicks stay in memory as tipoDes and p,
 * and the clicks are packed into one settings word per family, dynamic or fixed. While the cursor
 * is on the type row a redraw unpacks the stored word again, so clicks have to be packed before
 * the type may change. Short keys move the cursor or change a value; long keys start an edit, end
 * it, or save and go back.
 */
#include "pages/vehicles/ducati/SospV4.h"

#include <algorithm>

#include "core/Style.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/InsiemeModelli.h"

namespace {

constexpr int kGapAbove = 5;
constexpr int kGapBelow = 60;
constexpr int kTypeCaption = 150;
constexpr int kTypeValue = 595;
// The 2022-23 V4 S: acceleration and mid corner also in riding mode 1, and
// defaults of their own.
constexpr InsiemeModelli kV4S2022 = {98, 105};
// These limits are in stored form. A dynamic click from 0 to 10 shows as -5 to 5, a fixed one from
// 0 to 31 as 1 to 32.
constexpr int kMassimoDinamico = 10;
constexpr int kMassimoFisso = 31;
constexpr int kMassimoSterzo = 18;

// Indexed by tipoDes, so the order has to match the Tipo enumeration.
const char* const kTipi[] = {"Default Dynamic Suspension", "Custom Dynamic Suspension",
                             "Default Fixed Suspension", "Custom Fixed Suspension"};
const char* const kNomiDinamici[] = {
    "Brake Support:", "Front Fork:", "Shock Absorber:", "Steering Damping:", "Acceleration:", "Mid Corner:"};
const char* const kNomiFissi[] = {
    "Front Compression:", "Front Rebound:", "Rear Compression:", "Rear Rebound:", "Steering Damper:"};

// One entry holds the stored-form clicks of one riding mode for a set of models. With conFissi
// false there are no fixed clicks to copy, and p keeps what it had.
struct Predefiniti {
  InsiemeModelli modelli;
  int modo;
  int dinamici[6];
  bool conFissi;
  int fissi[5];
};
const Predefiniti kPredefiniti[] = {
    {{85}, 0, {3, 5, 3, 5, 3, 5}, true, {5, 7, 7, 5, 9}},
    {{85}, 1, {5, 5, 5, 5, 5, 5}, true, {18, 12, 18, 12, 11}},
    {{85}, 2, {5, 5, 5, 5, 5, 5}, true, {29, 14, 29, 14, 11}},
    {{85}, 3, {5, 5, 5, 5, 5, 5}, false, {}},
    {{88}, 0, {3, 5, 3, 5, 3, 5}, true, {5, 7, 7, 5, 9}},
    {{88}, 1, {5, 5, 5, 5, 5, 5}, true, {31, 12, 16, 12, 9}},
    {{88}, 2, {5, 5, 5, 5, 5, 5}, true, {29, 14, 29, 14, 12}},
    {{88}, 3, {5, 5, 5, 5, 5, 5}, false, {}},
    {kV4S2022, 0, {9, 8, 9, 5, 9, 9}, true, {5, 7, 7, 5, 9}},
    {kV4S2022, 1, {7, 7, 7, 5, 7, 5}, true, {5, 7, 7, 5, 9}},
    {kV4S2022, 2, {5, 5, 5, 4, 5, 5}, true, {31, 12, 16, 12, 9}},
    {kV4S2022, 3, {5, 2, 3, 4, 5, 5}, true, {29, 14, 29, 14, 12}},
};

}  // namespace

// creaLayout has to come before loadPageData, whose redraw writes through rows.
SospV4::SospV4(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c)
    : Page(tr("DES Ducati V4 "), controller, parent), cockpit(cockpit), i2c(i2c) {
  azzera();
  creaLayout();
  loadPageData();
  aggiornaPagina();
}

void SospV4::azzera() {
  inModifica = false;
  rigaSelezionata = 0;
  tipoDes = 0;
  std::fill(std::begin(p), std::end(p), 0);
  modoSospensioni = 0;
}

void SospV4::creaLayout() {
  rows = new PageRows(this, layout, font36Bold, kGapAbove, kGapBelow);
  creaRighe();
}

void SospV4::creaRighe() {
  PagePattern::setRowWidths(*rows, rows->addValueRow(QStringLiteral("DES:")), kTypeCaption, kTypeValue);
  for (const char* nome : kNomiDinamici) rows->addValueRow(QString::fromLatin1(nome));
  setCursor(0);
}

// The mode is read first because it selects the stored type, and the type in turn tells the redraw
// which of the two words to unpack.
void SospV4::loadPageData() {
  modoSospensioni = cockpit->getValoreSospV4();
  tipoDes = int(conversionSettings.getDesPanigale(unsigned(modoSospensioni)));
  aggiornaPagina();
}

void SospV4::savePageData() {
  conversionSettings.setDesPanigale(unsigned(tipoDes), unsigned(modoSospensioni));
  codificaSospensioni();
  conversionSettings.salva();
}

// Overwrites p with the clicks of the entry that matches both model and mode. Without a match p
// stays as it is and goes on to be packed.
void SospV4::valoriPredefiniti() {
  const unsigned tipo = conversionSettings.getTipoMoto();
  for (const Predefiniti& d : kPredefiniti) {
    if (!d.modelli.contiene(tipo) || d.modo != modoSospensioni) continue;
    if (dinamica()) {
      std::copy(std::begin(d.dinamici), std::end(d.dinamici), p);
    } else if (d.conFissi) {
      std::copy(std::begin(d.fissi), std::end(d.fissi), p);
      p[5] = 0;
    }
    return;
  }
}

// Keeps each click within its five bits, since a larger one would spill into the next field of the
// packed word. Only the upper end is cut; the down key already stops at 0.
void SospV4::limitaValori() {
  if (dinamica()) {
    for (int& v : p) v = std::min(v, kMassimoDinamico + 1);
    return;
  }
  for (int i = 0; i < 4; ++i) p[i] = std::min(p[i], kMassimoFisso);
  p[4] = std::min(p[4], kMassimoSterzo);
  p[5] = 0;
}

// Packs p into five-bit fields, the first click lowest. The fixed clicks 5, 7, 7, 5, 9 give 5 +
// 224 + 7168 + 163840 + 9437184 = 9608421. A default type looks up its clicks in the table first;
// it shares its word with the custom type of the same family, which then starts from those clicks.
void SospV4::codificaSospensioni() {
  if (tipoDes == kDinamicaPredefinita || tipoDes == kFissaPredefinita) valoriPredefiniti();
  limitaValori();
  const unsigned parola = unsigned(p[0]) + 32u * unsigned(p[1]) + 1024u * unsigned(p[2]) +
                          32768u * unsigned(p[3]) + 1048576u * unsigned(p[4]);
  const unsigned modo = unsigned(modoSospensioni);
  if (dinamica())
    conversionSettings.setDynamicPanigale(parola + 33554432u * unsigned(p[5]), modo);
  else
    conversionSettings.setFixedPanigale(parola, modo);
  conversionSettings.salva();
}

void SospV4::decodificaSospensioni() {
  const unsigned modo = unsigned(modoSospensioni);
  const unsigned parola =
      dinamica() ? conversionSettings.getDynamicPanigale(modo) : conversionSettings.getFixedPanigale(modo);
  for (int i = 0; i < kValori; ++i) p[i] = int((parola >> (5 * i)) & 31);
}

bool SospV4::righeCompleteDinamiche() const {
  return modoSospensioni == 0 ||
         (modoSospensioni == 1 && kV4S2022.contiene(conversionSettings.getTipoMoto()));
}

// The default types return 0, which holds the cursor on the type row because their clicks are not
// shown.
int SospV4::ultimaRiga() const {
  if (tipoDes == kDinamica) return righeCompleteDinamiche() ? 6 : 4;
  if (tipoDes == kFissa) return 5;
  return 0;
}

void SospV4::aggiornaPagina() {
  if (tipoDes >= 0 && tipoDes <= kFissa) rows->setValue(0, QString::fromLatin1(kTipi[tipoDes]));
  // On the type row the values shown are the ones stored for the type.
  if (rigaSelezionata == 0) decodificaSospensioni();
  for (int i = 0; i < kValori; ++i)
    rows->setValue(i + 1, QString::asprintf("%d", tipoDes == kDinamica ? p[i] - 5 : p[i] + 1));
  // Rows 5 and 6 are the only ones turned grey here, so they are also the only ones that need
  // white restored when the type changes.
  if (tipoDes == kDinamica && !righeCompleteDinamiche()) {
    for (int r = 5; r <= 6; ++r) {
      PagePattern::setTextColour(rows->captionLabel(r), Qt::gray);
      PagePattern::setTextColour(rows->valueLabel(r), Qt::gray);
      rows->setValue(r, QStringLiteral("--"));
    }
  } else {
    for (int r = 5; r <= 6; ++r) {
      PagePattern::setTextColour(rows->captionLabel(r), Qt::white);
      // A value being edited keeps its yellow.
      if (rigaSelezionata != r) PagePattern::setTextColour(rows->valueLabel(r), Qt::white);
    }
  }
  for (int i = 0; i < kValori; ++i) {
    const int r = i + 1;
    if (tipoDes == kDinamica) {
      rows->setCaption(r, QString::fromLatin1(kNomiDinamici[i]));
    } else if (tipoDes == kFissa) {
      rows->setCaption(r, i < 5 ? QString::fromLatin1(kNomiFissi[i]) : QString());
      if (i == 5) rows->setValue(r, QString());
    } else {
      rows->setCaption(r, QString());
      rows->setValue(r, QString());
    }
  }
}

void SospV4::evidenzia(int r, bool acceso) {
  QLabel* label = rows->valueLabel(r);
  if (label != nullptr) PagePattern::setTextColour(label, acceso ? Qt::yellow : Qt::white);
}

void SospV4::setCursor(int r) { rows->setRowCursor(r); }

void SospV4::handleKeyUpShort() {
  if (!inModifica) {
    // Only the custom types have value rows to go to.
    rigaSelezionata = tipoDes == kDinamica || tipoDes == kFissa ? std::max(rigaSelezionata - 1, 0) : 0;
    setCursor(rigaSelezionata);
    return;
  }
  if (rigaSelezionata == 0) {
    tipoDes = std::min(tipoDes + 1, int(kFissa));
  } else {
    int& v = p[rigaSelezionata - 1];
    const int massimo = tipoDes == kDinamica   ? kMassimoDinamico
                        : rigaSelezionata == 5 ? kMassimoSterzo
                                               : kMassimoFisso;
    if (v < massimo) ++v;
  }
  aggiornaPagina();
}

void SospV4::handleKeyDownShort() {
  if (!inModifica) {
    rigaSelezionata = std::min(rigaSelezionata + 1, ultimaRiga());
    setCursor(rigaSelezionata);
    return;
  }
  if (rigaSelezionata == 0) {
    tipoDes = std::max(tipoDes - 1, 0);
  } else {
    int& v = p[rigaSelezionata - 1];
    if (v > 0) --v;
  }
  aggiornaPagina();
}

// Starting an edit of the type stores the current clicks first: the next redraw on that row
// unpacks from the settings and would drop clicks not yet stored.
void SospV4::handleKeyDownLong() {
  if (inModifica) return;
  inModifica = true;
  evidenzia(rigaSelezionata, true);
  if (rigaSelezionata == 0) codificaSospensioni();
}

void SospV4::handleKeyUpLong() {
  if (inModifica) {
    inModifica = false;
    evidenzia(rigaSelezionata, false);
    // Packs under the type just chosen, which is what brings a default's clicks into the settings.
    if (rigaSelezionata == 0) codificaSospensioni();
    return;
  }
  // The cursor returns to the type row because loadPageData does not reset it, and a load with
  // another row selected would not unpack the stored clicks.
  rigaSelezionata = 0;
  setCursor(0);
  savePageData();
  controller->back();
}
