/*
 * Edits six suspension modes, each with five adjustments and a setting, plus quick shift, blip,
 * steering damper, ABS and start mode. Values are unpacked from the settings words on load,
 * changed in memory by the keys, and packed again on save. For the models in kKitHrc only the
 * suspension rows can be used: the load puts the cursor there and the short keys keep it there.
 * The suspension mode decides which adjustment rows carry a value, and so where the cursor may
 * rest.
 */
#include "pages/vehicles/honda/CbrPage2020.h"

#include <QDebug>
#include <iterator>

#include "core/Style.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/InsiemeModelli.h"

namespace {

constexpr int kWideCaption = 585;
constexpr int kNarrowValue = 160;
constexpr InsiemeModelli kKitHrc = {90, 101};
constexpr int kMassimoAutomatico = 10;
constexpr int kMassimoManuale = 20;
constexpr int kCampo = 31;

const char* const kNomiModi[] = {"A1", "A2", "A3", "M1", "M2", "M3"};
const char* const kLivelli[] = {"OFF", "SOFT", "MEDIUM", "HARD"};
const char* const kSettaggi[] = {"Track", "Sport", "Rain"};
const char* const kNomiSterzo[] = {"SOFT", "MEDIUM", "HARD"};
const char* const kAbsModi[] = {"ABS1(Track)", "ABS2(Sport)"};
const char* const kPartenze[] = {"OFF", "6000", "7000", "8000", "9000"};
// The same stored slot means something different in each kind of mode: the third is Brake in an
// automatic one and Rear Compression in a manual one. A manual mode has no fifth adjustment, hence
// the blank.
const char* const kDidascalieAutomatiche[] = {"Front:", "Rear:", "Brake:", "Acc:", "Corner:"};
const char* const kDidascalieManuali[] = {
    "Front Compression:", "Front Rebound:", "Rear Compression:", "Rear Rebound:", " "};

// The name of a value of a list; "---" for a value outside it.
template <std::size_t N>
QString nome(const char* const (&nomi)[N], int v) {
  return v >= 0 && v < int(N) ? QString::fromLatin1(nomi[v]) : QStringLiteral("---");
}

// Ties a key limit to its list: the five texts of kPartenze give 4. A longer list also has to fit
// the bit field its value is stored in.
template <std::size_t N>
int massimo(const char* const (&)[N]) {
  return int(N) - 1;
}

}  // namespace

CbrPage2020::CbrPage2020(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c)
    : VehicleSettingsPage(tr("CBR Settings 2020 "), controller, parent), cockpit(cockpit), i2c(i2c) {
  creaInterfaccia();
  loadPageData();
  aggiornaEtichette();
}

bool CbrPage2020::soloSospensioni() { return kKitHrc.contiene(conversionSettings.getTipoMoto()); }

void CbrPage2020::creaInterfaccia() {
  rows = new PageRows(this, layout, font26Bold, 0, 0);
  creaRighe();
}

// The captions of the setting and adjustment rows are provisional, as aggiornaEtichette rewrites
// them for each mode.
void CbrPage2020::creaRighe() {
  rows->addValueRow(QStringLiteral("Quick Shift:"));
  rows->addValueRow(QStringLiteral("Blip:"));
  rows->addValueRow(QStringLiteral("Suspension mode:"));
  rows->addValueRow(QStringLiteral("Suspension settings:"));
  rows->addValueRow(QStringLiteral("Front Compression:"));
  rows->addValueRow(QStringLiteral("Front Rebound:"));
  rows->addValueRow(tr("Rear Compression:"));
  rows->addValueRow(tr("Rear Rebound:"));
  rows->addValueRow(tr("Corner:"));
  rows->addValueRow(QStringLiteral("Steering damper:"));
  rows->addValueRow(QStringLiteral("ABS:"));
  rows->addValueRow(QStringLiteral("Start mode:"));
  rows->addValueRow(QStringLiteral("DTC:"));
  for (int r : {kSterzo, kPartenza, kDtc}) PagePattern::setRowWidths(*rows, r, kWideCaption, kNarrowValue);
  setCursore(riga);
}

void CbrPage2020::loadPageData() {
  qDebug(" Ricarico valori sospensioni Cbr 2020");
  for (int i = 0; i < kModi; ++i) {
    const unsigned parola = conversionSettings.getCbrSospensioni20(unsigned(i));
    regolazione1[i] = int(parola & kCampo);
    regolazione2[i] = int((parola >> 5) & kCampo);
    regolazione3[i] = int((parola >> 10) & kCampo);
    regolazione4[i] = int((parola >> 15) & kCampo);
    regolazione5[i] = int((parola >> 20) & kCampo);
    settaggio[i] = int((parola >> 25) & 7);
  }
  // Level 2 for quick shift and 3 for blip are packed as 2 + 24 = 26.
  const unsigned qs = conversionSettings.getCbr20Qs();
  quickShift = int(qs & 7);
  blip = int((qs >> 3) & 7);
  // ABS takes two bits, the damper three and the start mode four: 1, 2 and 3 make 1 + 8 + 96 =
  // 105.
  const unsigned fix = conversionSettings.getCbr20Fix();
  abs = int(fix & 3);
  ammortizzatoreSterzo = int((fix >> 2) & 7);
  modoPartenza = int((fix >> 5) & 15);

  // The HRC kits set the other rows themselves: they open on the suspensions.
  const bool kit = soloSospensioni();
  if (kit) {
    riga = kModo;
    setCursore(riga);
  }
  // Called for the other models too, with false, so that the grey does not outlast a change of
  // model.
  for (int r : {kQuickShift, kBlip, kSterzo, kAbs, kPartenza}) setRowGrey(r, kit);
  aggiornaEtichette();
}

// With all five adjustments at 5 and setting 1 the word is 5412005 + 33554432 = 38966437. The
// setting's three bits start at bit 25, above the adjustments, so the sum fits 32 bits.
void CbrPage2020::savePageData() {
  for (int i = 0; i < kModi; ++i) {
    const unsigned parola = unsigned(regolazione1[i]) + unsigned(regolazione2[i]) * 32u +
                            unsigned(regolazione3[i]) * 1024u + unsigned(regolazione4[i]) * 32768u +
                            unsigned(regolazione5[i]) * 1048576u + unsigned(settaggio[i]) * 33554432u;
    conversionSettings.setCbrSospensioni20(parola, unsigned(i));
  }
  conversionSettings.setCbr20Qs(unsigned(quickShift) + unsigned(blip) * 8u);
  conversionSettings.setCbr20Fix(unsigned(abs) + unsigned(ammortizzatoreSterzo) * 4u +
                                 unsigned(modoPartenza) * 32u);
  conversionSettings.salva();
}

// The pointer follows modoSospensioni at the time of the call, and nullptr marks a row that has no
// adjustment.
int* CbrPage2020::regolazione(int r) {
  switch (r) {
    case kRegolazione1:
      return &regolazione1[modoSospensioni];
    case kRegolazione2:
      return &regolazione2[modoSospensioni];
    case kRegolazione3:
      return &regolazione3[modoSospensioni];
    case kRegolazione4:
      return &regolazione4[modoSospensioni];
    case kRegolazione5:
      return &regolazione5[modoSospensioni];
    default:
      return nullptr;
  }
}

void CbrPage2020::aggiornaEtichette() {
  rows->setValue(kQuickShift, nome(kLivelli, quickShift));
  rows->setValue(kBlip, nome(kLivelli, blip));
  rows->setValue(kModo, QString::fromLatin1(kNomiModi[modoSospensioni]));
  // A manual mode has no setting, so its row is blanked, and both short-key handlers pass over it.
  if (manuale()) {
    rows->setCaption(kSettaggio, QStringLiteral(" "));
    rows->setValue(kSettaggio, QStringLiteral(" "));
  } else {
    rows->setCaption(kSettaggio, QStringLiteral("Suspension settings:"));
    rows->setValue(kSettaggio, nome(kSettaggi, settaggio[modoSospensioni]));
  }
  for (int r = kRegolazione1; r <= kRegolazione5; ++r) {
    const int i = r - kRegolazione1;
    const int v = *regolazione(r);
    if (manuale()) {
      rows->setCaption(r, QString::fromLatin1(kDidascalieManuali[i]));
      rows->setValue(r, r == kRegolazione5 ? QStringLiteral(" ") : QString::asprintf("%d%%", v * 5));
    } else {
      rows->setCaption(r, QString::fromLatin1(kDidascalieAutomatiche[i]));
      // Automatic values are centred on 5, so a stored 3 shows as -2.
      rows->setValue(r, QString::asprintf("%d", v - 5));
    }
  }
  // Has to follow the loop, which would otherwise write numbers over the dashes. The stored
  // adjustments are left alone.
  const bool ridotto = automaticoRidotto();
  for (int r : {kRegolazione4, kRegolazione5}) {
    setRowGrey(r, ridotto);
    if (ridotto) rows->setValue(r, QStringLiteral("--"));
  }
  rows->setValue(kSterzo, nome(kNomiSterzo, ammortizzatoreSterzo));
  rows->setValue(kAbs, nome(kAbsModi, abs));
  rows->setValue(kPartenza, nome(kPartenze, modoPartenza));
  if (stato == 1) evidenziaValore(riga, true);
}

void CbrPage2020::aggiornaValori(int valore) { showEcuCode(kDtc, valore); }

void CbrPage2020::modificaValore(bool su) {
  // Inside the lambda massimo is the parameter; in the switch below it is the template that
  // measures a list.
  const auto passo = [su](int& v, int massimo) {
    v = su ? PagePattern::increased(v, massimo) : PagePattern::decreased(v, 0);
  };
  switch (riga) {
    case kQuickShift:
      passo(quickShift, massimo(kLivelli));
      break;
    case kBlip:
      passo(blip, massimo(kLivelli));
      break;
    case kModo:
      passo(modoSospensioni, kModi - 1);
      break;
    case kSettaggio:
      passo(settaggio[modoSospensioni], massimo(kSettaggi));
      break;
    case kSterzo:
      passo(ammortizzatoreSterzo, massimo(kNomiSterzo));
      break;
    case kAbs:
      passo(abs, massimo(kAbsModi));
      break;
    case kPartenza:
      passo(modoPartenza, massimo(kPartenze));
      break;
    default:
      if (int* v = regolazione(riga)) passo(*v, manuale() ? kMassimoManuale : kMassimoAutomatico);
      break;
  }
}

void CbrPage2020::handleKeyUpShort() {
  if (stato == 1) {
    modificaValore(true);
    aggiornaEtichette();
    return;
  }
  riga = PagePattern::rowAbove(riga, 0, kUltimaRiga);
  // These tests correct a row just entered from below. Up from the damper in a manual mode meets
  // the blank fifth adjustment and ends on the fourth.
  if (automaticoRidotto() && riga == kRegolazione5) riga = kRegolazione3;
  if (manuale() && riga == kSettaggio) riga = kModo;
  if (manuale() && riga == kRegolazione5) riga = kRegolazione4;
  // Holds the kits at the mode row, since quick shift and blip lie above it.
  if (soloSospensioni() && riga == kBlip) riga = kModo;
  setCursore(riga);
}

void CbrPage2020::handleKeyDownShort() {
  if (stato == 1) {
    modificaValore(false);
    aggiornaEtichette();
    return;
  }
  riga = PagePattern::rowBelow(riga, 0, kUltimaRiga);
  const bool kit = soloSospensioni();
  if (manuale() && riga == kSettaggio) riga = kRegolazione1;
  // Here and in the next test a kit turns back to the row the cursor came from. Were it given
  // kSterzo, the last test would send it on to the fifth adjustment, which is blank or grey in
  // these modes.
  if (manuale() && riga == kRegolazione5) riga = kit ? kRegolazione4 : kSterzo;
  if (automaticoRidotto() && riga == kRegolazione4) riga = kit ? kRegolazione3 : kSterzo;
  // The kits stop before the rows they set themselves.
  if (kit && riga == kSterzo) riga = kRegolazione5;
  setCursore(riga);
}
