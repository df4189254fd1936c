/*
 * Configures the alarm slots: the LED options on the upper lines, and channel, direction,
 * threshold and blinking of the selected slot on the lower ones. The page edits copies loaded from
 * the alarm, vehicle and conversion settings; confirming a line stores them all and then sends
 * them to the board. The variable stato drives the keys: 0 browses, 1 edits a line, 2 and 3 wait
 * for the two readings from which a threshold is learned. What can be selected and shown depends
 * on the slot, on modRpm and on three capabilities read at load. Most changes end in aggiorna,
 * which redraws the lines from the copies.
 */
#include "pages/setup/AllarmiPage.h"

#include <QDebug>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <exception>
#include <stdexcept>

#include "acquisition/I2C.h"
#include "core/AlarmSettings.h"
#include "core/Style.h"
#include "core/VisualSettings.h"
#include "pages/setup/SetupNotices.h"
#include "pages/setup/SetupNumbers.h"
#include "ui/CockpitAccess.h"
#include "ui/EditableNumericLabel.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/SbkSettings.h"

namespace {

// These are row numbers in PageRows, so the constructor must add the rows in this order. The code
// also relies on the lines up to kAllarmeLed being general and those from kCanale on belonging to
// the slot.
enum Riga {
  kPotenza,
  kConfiguraRpm,
  kLedSingolo,
  kFuorigiri,
  kProva,
  kAllarmeLed,
  kCanale,
  kVerso,
  kSoglia,
  kLampeggio,
  kRighe,
};

// The values are stored in the alarm records and index the texts in aggiorna. kGomme must stay
// last, since modifica drops it from the cycle by shortening the modulus, and it is the direction
// 4 that testoSoglia writes without decimals.
enum Direzione { kSpento, kAuto, kMinore, kMaggiore, kGomme };

// Slots by indicator.
constexpr int kGrande = 0;
constexpr int kPrimoRpm = 1;
constexpr int kUltimoRpm = 7;
constexpr int kAbs = 8;
constexpr int kEsclusoB = 9;
constexpr int kBenzina = 20;
constexpr int kOlio = 21;
constexpr int kAcqua = 22;
constexpr int kBatteria = 23;
constexpr int kPrimoColorato = 24;
constexpr int kUltimoSlot = AllarmiPage::kSlot - 1;

constexpr int kPassoGomme = 5;
constexpr int kGommeMinima = 10;
constexpr int kGommeMassima = 110;
constexpr int kAvvisoMs = 1500;
constexpr int kGapAbove = 5;
constexpr int kLarghezzaAlto = 355;
constexpr int kValoreAlto = 112;
constexpr int kLarghezzaBasso = 420;
constexpr int kValoreBasso = 325;

bool fahrenheit() {
  const unsigned unita = currentVisualSettings->getUnitaVel();
  return unita == 1 || unita == 3;
}

QString figuraSlot(int s) {
  switch (s) {
    case kBenzina:
      return QStringLiteral(":gui/res/alarmBenzina.png");
    case kOlio:
      return QStringLiteral(":gui/res/alarmOlio.png");
    case kAcqua:
      return QStringLiteral(":gui/res/alarmAcqua.png");
    case kBatteria:
      return QStringLiteral(":gui/res/alarmBatteria.png");
    default:
      // From slot 24 on the picture number is one ahead of the slot, so slot 24 shows alarm25.png.
      // The four lamps have pictures of their own.
      return QStringLiteral(":gui/res/alarm%1.png").arg(s < kPrimoColorato ? s : s + 1);
  }
}

}  // namespace

AllarmiPage::AllarmiPage(QWidget* parent, GuiController* controller, I2C* i2c, CockpitAccess* cockpit)
    : Page(tr("Gestione Allarmi  "), controller, parent),
      i2c(i2c),
      cockpit(cockpit),
      soglia(new EditableNumericLabel(QStringLiteral("00000"), this)),
      figura(new QLabel(this)) {
  for (int s = 0; s < kSlot; ++s) figure[s] = QPixmap(figuraSlot(s));
  figura->setObjectName(QStringLiteral("figura"));
  figura->setPixmap(figure[0]);
  // The first six lines beside the dashboard picture, the slot's four below.
  auto* affiancati = new QHBoxLayout;
  auto* colonna = new QVBoxLayout;
  affiancati->addLayout(colonna);
  affiancati->addWidget(figura, 0, Qt::AlignTop);
  layout->addLayout(affiancati);
  righe = new PageRows(this, colonna, font26Bold, kGapAbove, 0);
  const char* const alto[] = {QT_TR_NOOP("Potenza Led:"), QT_TR_NOOP("Configura allarmi RPM:"),
                              QT_TR_NOOP("RPM a led singolo:"), QT_TR_NOOP("Lampeggio fuorigiri:")};
  for (const char* d : alto) righe->addValueRow(tr(d), QStringLiteral(" "));
  righe->addLinkRow(tr("Prova intensita"));
  righe->addValueRow(tr("Allarme led:"), QStringLiteral(" "));
  for (int r = kPotenza; r <= kAllarmeLed; ++r)
    PagePattern::setRowWidths(*righe, r, kLarghezzaAlto, r == kProva ? -1 : kValoreAlto);
  auto* sotto = new QVBoxLayout;
  layout->addLayout(sotto);
  layout->addStretch();
  // From here new rows go into the lower layout while the row numbers run on, so kCanale follows
  // kAllarmeLed.
  righe->continueIn(sotto);
  righe->addValueRow(tr("Canale:"), QStringLiteral(" "));
  righe->addValueRow(tr("Verso di accensione:"), QStringLiteral(" "));
  righe->addRowWithValue(tr("Soglia:"), soglia);
  righe->addValueRow(tr("Lampeggio:"), QStringLiteral(" "));
  for (int r = kCanale; r <= kLampeggio; ++r)
    PagePattern::setRowWidths(*righe, r, kLarghezzaBasso, kValoreBasso);
  PagePattern::setBackground(this, ":gui/res/sfondoOpzioni.png");
  righe->setRowCursor(rigaCorrente);
  loadPageData();
}

bool AllarmiPage::abs() const { return slotCorrente == kAbs && capacitaA; }

// modRpm is 0 when the RPM configuration is ON; slots 1..7 then serve as the rev light and their
// channel and direction are fixed.
bool AllarmiPage::rpmInAlto(int s) const { return s >= kPrimoRpm && s <= kUltimoRpm && modRpm == 0; }

bool AllarmiPage::selezionabile(int riga) const {
  if (riga == kLedSingolo) return modRpm == 0;
  if (riga < kCanale) return true;
  if (abs()) return riga == kVerso;
  // With the gear table active the single thresholds of the rev light do not apply, so none of the
  // slot's four lines can be selected.
  if (rpmInAlto(slotCorrente)) return riga == kSoglia && !tabellaMarce;
  if (slotCorrente == kBenzina || slotCorrente == kOlio) return riga == kVerso || riga == kSoglia;
  if (slotCorrente == kAcqua || slotCorrente == kBatteria) return riga == kSoglia;
  // A lap comparison has neither direction nor threshold to set, so the cursor skips both lines.
  if (AlarmChannelCatalogue::confrontoGiro(slot[slotCorrente].canale))
    return riga == kCanale || riga == kLampeggio;
  return true;
}

int AllarmiPage::rigaSuccessiva(int riga, bool avanti) const {
  // The count bounds the search to one full turn. It also ends on a selectable line, because the
  // first lines stay available for any slot: with modRpm at 1, going down from kConfiguraRpm skips
  // kLedSingolo and stops at kFuorigiri.
  for (int passi = 0; passi < kRighe; ++passi) {
    riga = avanti ? (riga + 1) % kRighe : (riga + kRighe - 1) % kRighe;
    if (selezionabile(riga)) break;
  }
  return riga;
}

int AllarmiPage::slotSuccessivo(int s, bool avanti) const {
  // The list is built in the order the rider sees: 0, 1..7, the coloured slots from 24 on, then
  // 8..23. With modRpm at 1, slot 7 is followed by 24 and the last coloured slot by 8; with modRpm
  // at 0, slot 7 leads straight to 8.
  int ordine[kSlot];
  int n = 0;
  if (!capacitaC) ordine[n++] = kGrande;
  for (int i = kPrimoRpm; i <= kUltimoRpm; ++i) ordine[n++] = i;
  // The coloured top-row slots only while the top row is not the rev light.
  if (modRpm == 1)
    for (int i = kPrimoColorato; i <= kUltimoSlot; ++i) ordine[n++] = i;
  for (int i = kAbs; i <= kBatteria; ++i)
    if (!(i == kEsclusoB && capacitaB)) ordine[n++] = i;
  for (int i = 0; i < n; ++i)
    if (ordine[i] == s) return ordine[avanti ? (i + 1) % n : (i + n - 1) % n];
  // A slot no longer in the list, such as a coloured one after the rev light was turned on,
  // restarts from the first one offered.
  return ordine[0];
}

void AllarmiPage::loadPageData() {
  slotCorrente = kGrande;
  capacitaA = conversionSettings.hasAllarmeCanA();
  capacitaB = conversionSettings.hasAllarmeCanB();
  capacitaC = conversionSettings.hasAllarmeCanC();
  if (capacitaC) slotCorrente = kPrimoRpm;
  // The names and decimals must be fresh before the slots are read, because the threshold texts
  // below are written with them.
  catalogo.load();
  potenza = int(alarmSettings.getLedPower());
  modRpm = alarmSettings.getModRpm();
  fuorigiri = alarmSettings.getFuorigiri();
  for (int s = 0; s < kSlot; ++s) {
    const AlarmChannel record = alarmSettings.getCanaleAllarme(s);
    Slot& d = slot[s];
    d.canale = int(record.canaleAssociato);
    d.direzione = int(record.dirSoglia);
    d.lampeggio = record.ledEffect ? 1 : 0;
    d.soglia = catalogo.testoSoglia(d.canale, d.direzione, record.soglia);
    // Both the text and the exact number are kept, so that sogliaDaSalvare can tell an untouched
    // threshold from an edited one.
    d.sogliaCaricata = d.soglia;
    d.valoreCaricato = record.soglia;
  }
  // The four lamps keep their thresholds in the vehicle settings.
  slot[kBenzina].soglia = QString::asprintf("%d", int(conversionSettings.getSogliaBenzina()));
  // The vehicle settings hold only a yes or no for the direction of these two lamps: true becomes
  // kMinore, false kMaggiore.
  slot[kBenzina].direzione = conversionSettings.isVersoBenzina() ? kMinore : kMaggiore;
  slot[kOlio].soglia = QString::asprintf("%d", int(conversionSettings.getSogliaOlio()));
  slot[kOlio].direzione = conversionSettings.isVersoOlio() ? kMinore : kMaggiore;
  const unsigned acqua = conversionSettings.getSogliaTemp();
  // The water threshold is stored in °C and shown in whole degrees of the chosen unit: 90 °C reads
  // 194 in °F.
  slot[kAcqua].soglia = QString::asprintf(
      "%d", fahrenheit() ? SetupNumbers::truncated(float(double(acqua) * 1.8 + 32)) : int(acqua));
  slot[kBatteria].soglia = QString::asprintf("%2.1f", double(conversionSettings.getSogliaBatt()));
  // These texts replace the ones from the alarm records, so the reference for spotting a change is
  // taken again.
  for (int s : {kBenzina, kOlio, kAcqua, kBatteria}) slot[s].sogliaCaricata = slot[s].soglia;
  if (modRpm == 1) {
    ledSingolo = 0;
  } else {
    // The thresholds just loaded are kept; only the channel and direction of the rev-light slots
    // are forced, and the coloured slots are switched off.
    configuraRpm(false);
    ledSingolo = alarmSettings.getSingleLed() ? 1 : 2;
  }
  // The gear table counts only while the top row is the rev light. This must be known before
  // selezionabile is asked about the current line.
  tabellaMarce = sbkSettings.getGEAR_ACTIVE() && modRpm == 0;
  // The line kept from the last visit may not apply to the slot selected now.
  if (!selezionabile(rigaCorrente)) rigaCorrente = rigaSuccessiva(rigaCorrente, true);
  righe->setRowCursor(rigaCorrente);
  mostraFigura();
  aggiorna();
}

float AllarmiPage::sogliaDaSalvare(const Slot& s) const {
  // An unchanged text returns the number as loaded, not the rounded one on the screen: 3.14159
  // shown as 3.1 is stored again as 3.14159.
  return s.soglia == s.sogliaCaricata ? s.valoreCaricato : SetupNumbers::toFloat(s.soglia);
}

void AllarmiPage::savePageData() {
  salvaImpostazioni();
  inviaAllaScheda();
}

// Writes the three stores one after the other and gathers failures into one result and one notice.
// The vehicle settings' save returns false, while salvaLampade throws, which the handler turns
// into the same false.
bool AllarmiPage::salvaImpostazioni() {
  bool salvato = true;
  try {
    alarmSettings.setLedPower(unsigned(potenza));
    alarmSettings.setModRpm(modRpm);
    alarmSettings.setFuorigiri(fuorigiri);
    sbkSettings.setGEAR_ACTIVE(tabellaMarce);
    salvato = sbkSettings.save();
    alarmSettings.setSingleLed(ledSingolo == 1);
    for (int s = 0; s < kSlot; ++s) {
      const Slot& d = slot[s];
      AlarmChannel record;
      record.canaleAssociato = std::uint32_t(d.canale);
      record.dirSoglia = std::uint32_t(d.direzione);
      // The lamps' records take the texts as shown.
      record.soglia = s >= kBenzina && s <= kBatteria ? SetupNumbers::toFloat(d.soglia) : sogliaDaSalvare(d);
      record.ledEffect = d.lampeggio != 0;
      alarmSettings.setCanaleAllarme(s, record);
    }
    // The save comes before the && so that an earlier failure does not skip it.
    salvato = alarmSettings.save() && salvato;
    salvaLampade();
  } catch (const std::exception& e) {
    qWarning("ERROR: salvataggio allarmi: %s", e.what());
    salvato = false;
  }
  if (!salvato) SetupNotices::salvataggioFallito(this);
  return salvato;
}

// Both callers run this after the save whatever its result. The board's alarms and the cockpit's
// sentences are two separate transmissions, and the second is requested even when the first fails.
void AllarmiPage::inviaAllaScheda() {
  if (!i2c->inviaAllarmiUnita()) SetupNotices::schedaNonRaggiungibile(this);
  cockpit->reinviaFrasiSbk();
}

void AllarmiPage::salvaLampade() {
  // Only a threshold the rider changed is converted back: the water lamp's
  // shown in °F would otherwise lose a degree at every visit.
  const auto cambiata = [this](int s) { return slot[s].soglia != slot[s].sogliaCaricata; };
  // Any direction other than kMaggiore is stored as true, the reverse of the reading in
  // loadPageData.
  conversionSettings.setVersoBenzina(slot[kBenzina].direzione != kMaggiore);
  conversionSettings.setVersoOlio(slot[kOlio].direzione != kMaggiore);
  if (cambiata(kBenzina))
    conversionSettings.setSogliaBenzina(SetupNumbers::toUnsigned(slot[kBenzina].soglia));
  if (cambiata(kBatteria)) conversionSettings.setSogliaBatt(SetupNumbers::toFloat(slot[kBatteria].soglia));
  if (cambiata(kOlio)) conversionSettings.setSogliaOlio(SetupNumbers::toUnsigned(slot[kOlio].soglia));
  // Converting without a change would drift: 91 °C is 195.8 °F, shown as 195, and 195 °F comes
  // back as 90.6, cut to 90.
  if (cambiata(kAcqua)) {
    const float testo = SetupNumbers::toFloat(slot[kAcqua].soglia);
    const float celsius = fahrenheit() ? float(double(testo - 32.0f) / 1.8) : testo;
    conversionSettings.setSogliaTemp(SetupNumbers::truncatedUnsigned(celsius));
  }
  if (!conversionSettings.salva()) throw std::runtime_error("impostazioni del veicolo non scritte");
  // The reference moves on only after a successful write, so after a failure the lamp thresholds
  // still count as changed and are set again at the next save.
  for (int s : {kBenzina, kOlio, kAcqua, kBatteria}) slot[s].sogliaCaricata = slot[s].soglia;
}

void AllarmiPage::mostraFigura() { figura->setPixmap(figure[slotCorrente]); }

// Redraws all the lines from the copies. It starts from the slot's own values and then replaces
// those that do not apply to its kind, in the same order of cases as selezionabile.
void AllarmiPage::aggiorna() {
  const QString potenze[] = {tr(" BASSA"), tr(" MEDIA"), tr("    ALTA")};
  // A power outside 0..2 is shown as the highest level, which also keeps the index inside the
  // array.
  righe->setValue(kPotenza, potenze[potenza >= 0 && potenza <= 2 ? potenza : 2]);
  righe->setValue(kConfiguraRpm, modRpm == 0 ? tr(" ON") : tr("OFF"));
  const QString singolo[] = {QStringLiteral("  ---"), tr("  ON"), tr(" OFF")};
  righe->setValue(kLedSingolo, singolo[ledSingolo]);
  righe->setValue(kFuorigiri, fuorigiri == 0 ? tr(" ON") : tr("OFF"));
  righe->setValue(kAllarmeLed, QString::asprintf("%2d", slotCorrente));

  Slot& d = slot[slotCorrente];
  // This changes the slot itself, not just its text: the tyre direction exists only for analog
  // inputs, so stepping the channel to another kind turns it into kMaggiore.
  if (d.direzione == kGomme && !AlarmChannelCatalogue::analogico(d.canale)) d.direzione = kMaggiore;
  const QString direzioni[] = {tr("Spento"), tr("Auto"), tr("Minore"), tr("Maggiore"),
                               tr("Tyre Temperature")};
  const QString trattini = QStringLiteral("---");
  const QString direzione = d.direzione >= 0 && d.direzione <= kGomme ? direzioni[d.direzione] : direzioni[0];
  const QString lampeggio = d.lampeggio != 0 ? tr("ON") : tr("OFF");
  QString canale = catalogo.nome(d.canale);
  QString verso = direzione;
  QString valore = d.soglia;
  QString blink = lampeggio;
  if (abs()) {
    canale = QStringLiteral("ABS");
    verso = d.direzione == kSpento ? QStringLiteral("OFF") : QStringLiteral("ON");
    valore = trattini;
    blink = trattini;
  } else if (rpmInAlto(slotCorrente)) {
    canale = catalogo.nome(AlarmChannelCatalogue::kRpm);
    verso = direzioni[kMaggiore];
  } else if (slotCorrente == kBenzina || slotCorrente == kOlio) {
    canale = catalogo.nome(slotCorrente == kBenzina ? 13 : 14);
    blink = trattini;
  } else if (slotCorrente == kAcqua || slotCorrente == kBatteria) {
    canale = catalogo.nome(slotCorrente == kAcqua ? 11 : 12);
    verso = trattini;
    blink = trattini;
  } else if (AlarmChannelCatalogue::confrontoGiro(d.canale)) {
    verso = trattini;
    valore = trattini;
  }
  righe->setValue(kCanale, canale);
  righe->setValue(kVerso, verso);
  // The threshold being typed keeps its edit cursor.
  if (!(stato == 1 && rigaCorrente == kSoglia && d.direzione != kGomme)) soglia->setText(valore);
  righe->setValue(kLampeggio, blink);
  aggiornaColori();
}

void AllarmiPage::aggiornaColori() {
  const bool rpm = rpmInAlto(slotCorrente);
  const auto colora = [this](int riga, bool grigio) {
    // The line under the cursor keeps its colour; the channel and the
    // direction go together.
    if (riga == rigaCorrente) return;
    if ((riga == kCanale || riga == kVerso) && (rigaCorrente == kCanale || rigaCorrente == kVerso)) return;
    const QColor colore = grigio ? QColor(Qt::gray) : QColor(Qt::white);
    PagePattern::setTextColour(righe->captionLabel(riga), colore);
    PagePattern::setTextColour(righe->valueLabel(riga), colore);
  };
  colora(kCanale, rpm);
  colora(kVerso, rpm);
  colora(kLampeggio, rpm);
  // The threshold of a rev-light slot turns grey only when the gear table takes its place;
  // otherwise it can still be edited.
  colora(kSoglia, rpm && tabellaMarce);
}

// Applies one UP or DN step to the line being edited. It changes only the copies, and storing
// waits for conferma.
void AllarmiPage::modifica(bool su) {
  Slot& d = slot[slotCorrente];
  switch (rigaCorrente) {
    case kPotenza:
      potenza = su ? (potenza >= 2 ? 0 : potenza + 1) : (potenza <= 0 ? 2 : potenza - 1);
      break;
    case kConfiguraRpm:
      modRpm = modRpm == 0 ? 1 : 0;
      // Turning the rev light on moves to slot 1, since the selected slot may be a coloured one
      // that is now out of the list, and sets the single-LED option to OFF.
      if (modRpm == 0) {
        ledSingolo = 2;
        slotCorrente = kPrimoRpm;
      }
      break;
    case kLedSingolo:
      // 1 is ON and 2 is OFF, so 3 minus the value swaps them. 0 stands for not applicable and
      // moves to either one by the key pressed.
      ledSingolo = ledSingolo == 0 ? (su ? 1 : 2) : 3 - ledSingolo;
      break;
    case kFuorigiri:
      fuorigiri = fuorigiri == 0 ? 1 : 0;
      break;
    case kAllarmeLed:
      slotCorrente = slotSuccessivo(slotCorrente, su);
      break;
    case kCanale:
      if (!abs())
        d.canale =
            su ? AlarmChannelCatalogue::successivo(d.canale) : AlarmChannelCatalogue::precedente(d.canale);
      break;
    case kVerso:
      if (abs()) {
        d.direzione = su ? kAuto : kSpento;
      } else if (slotCorrente == kBenzina || slotCorrente == kOlio) {
        d.direzione = d.direzione == kMinore ? kMaggiore : kMinore;
      } else {
        // The modulus is 5 for an analog input and 4 for other channels, so kGomme is offered only
        // where it applies; from kMaggiore, UP then wraps to kSpento.
        const int giro = AlarmChannelCatalogue::analogico(d.canale) ? kGomme + 1 : kGomme;
        d.direzione = su ? (d.direzione + 1) % giro : (d.direzione + giro - 1) % giro;
      }
      break;
    case kSoglia:
      if (abs()) break;
      if (d.direzione == kGomme) {
        // Steps of 5, so 50 goes to 55 or 45; no step is taken up from 110 or down from 10.
        int v = SetupNumbers::truncated(SetupNumbers::toFloat(d.soglia));
        if (su && v < kGommeMassima) v += kPassoGomme;
        if (!su && v > kGommeMinima) v -= kPassoGomme;
        d.soglia = QString::asprintf("%d", v);
        soglia->setText(d.soglia);
      } else {
        if (su) {
          soglia->nextChar();
        } else {
          soglia->prevChar();
        }
        // The copy follows every character step, so the redraw below and a later save read the
        // same text.
        d.soglia = soglia->getText();
      }
      break;
    case kLampeggio:
      if (!abs()) d.lampeggio = d.lampeggio == 0 ? 1 : 0;
      break;
    default:
      break;
  }
  aggiorna();
  mostraFigura();
}

// Sets up slots 1..7 as the rev light. With conSoglie it also replaces their thresholds and turns
// their blinking off; without it, as at load, both are kept.
void AllarmiPage::configuraRpm(bool conSoglie) {
  if (conSoglie) {
    const int r0 = int(currentVisualSettings->getRpmMin());
    const int r1 = int(currentVisualSettings->getRpmMax());
    const int passo = (r1 - r0) / 7;
    for (int s = kPrimoRpm; s <= kUltimoRpm; ++s) {
      // The seven points start at the minimum and stay one step short of the maximum: 6000 to
      // 13000 gives a step of 1000 and thresholds from 6000 to 12000.
      slot[s].soglia = QString::asprintf("%5d", r0 + (s - kPrimoRpm) * passo);
      slot[s].lampeggio = 0;
    }
  }
  // While the top row is the rev light its coloured alarms are off.
  for (int s = kPrimoRpm; s <= kUltimoRpm; ++s) {
    slot[s].canale = AlarmChannelCatalogue::kRpm;
    slot[s].direzione = kMaggiore;
  }
  for (int s = kPrimoColorato; s <= kUltimoSlot; ++s) slot[s].direzione = kSpento;
  aggiorna();
}

// Closes the edit of one of the slot's lines. Returns false when the direction Auto was confirmed,
// in which case conferma must neither end the edit nor save.
bool AllarmiPage::confermaSlot() {
  Slot& d = slot[slotCorrente];
  if (rigaCorrente == kVerso) {
    if (d.direzione == kAuto && !abs()) {
      apprendi();
      return false;
    }
    // A threshold from another direction means nothing as a tyre temperature, so a slot that has
    // just become kGomme starts at 50. One that already was keeps its value.
    if (d.direzione == kGomme && direzioneIniziale != kGomme) d.soglia = QStringLiteral("50");
  }
  if (rigaCorrente == kSoglia && d.direzione != kGomme && !abs()) {
    soglia->endEdit();
    d.soglia = soglia->getText();
  }
  return true;
}

void AllarmiPage::apprendi() {
  // On this refusal stato stays 1, so the line remains in edit and the rider can pick another
  // direction.
  if (slot[slotCorrente].canale >= AlarmChannelCatalogue::kRpm) {
    // Only the board's analog inputs 1..8 can be read with the LED off and on.
    TimeoutMessageDialog(tr("<P ALIGN=CENTER>Funzione non disponibile<br>per il canale selezionato</P>"),
                         this, kAvvisoMs, true);
    return;
  }
  // From here only DN short is handled, and it leads to apprendimento; the other keys do nothing
  // until the learning ends.
  stato = 2;
  riquadro = PagePattern::showConfirmation(
      this, riquadro,
      tr("<P ALIGN=CENTER> Scegliere la configurazione con LED SPENTO <br>e premere DN...</P>"));
}

// Called once for each of the two readings. The first, with the LED to be off, is kept in spento;
// the second closes the learning.
void AllarmiPage::apprendimento() {
  Slot& d = slot[slotCorrente];
  const float valore = cockpit->getValoreCanale(d.canale);
  if (stato == 2) {
    spento = valore;
    stato = 3;
    riquadro = PagePattern::showConfirmation(
        this, riquadro,
        tr("<P ALIGN=CENTER> Scegliere la configurazione con LED ACCESO <br>e premere DN...</P>"));
    return;
  }
  const float acceso = valore;
  // The threshold lies midway and the direction follows the reading with the LED on: 1.0 off and
  // 3.0 on give 2.0 with kMaggiore. Equal readings give kMinore.
  const float valoreSoglia = (spento + acceso) * 0.5f;
  d.direzione = spento < acceso ? kMaggiore : kMinore;
  d.soglia = catalogo.testoSoglia(d.canale, d.direzione, valoreSoglia);
  riquadro->hide();
  // The learned values replace Auto in the copy only; they are stored at the next confirmed edit
  // or when the page is left.
  stato = 0;
  righe->setEditing(rigaCorrente, false);
  aggiorna();
}

// Ends an edit: settles the values that depend on the changed line, returns to browsing, stores
// and sends.
void AllarmiPage::conferma() {
  if (rigaCorrente <= kAllarmeLed) {
    // Without the rev light, the single LED option, the gear table and the downshift indication
    // have no use and are cleared together. The last one is not a copy of this page, so it is set
    // directly in the alarm settings and written by the save below.
    if (modRpm == 1) {
      ledSingolo = 0;
      tabellaMarce = false;
      alarmSettings.setGearDown(false);
    }
    if (rigaCorrente == kLedSingolo && ledSingolo == 1) {
      slotCorrente = capacitaC ? kPrimoRpm : kGrande;
      mostraFigura();
    }
    aggiorna();
  } else {
    righe->setRowCursor(rigaCorrente);
    if (!confermaSlot()) return;
  }
  // Confirming this line with ON spaces the seven thresholds anew, even if it was ON before the
  // edit, so values set by hand are replaced.
  const bool rpmConfigurati = rigaCorrente == kConfiguraRpm && modRpm == 0;
  if (rpmConfigurati) configuraRpm(true);
  stato = 0;
  righe->setEditing(rigaCorrente, false);
  aggiorna();
  // The rev-light thresholds are told once they are stored.
  if (salvaImpostazioni() && rpmConfigurati)
    TimeoutMessageDialog(tr("<P ALIGN=CENTER>Allarmi rpm configurati </P>"), this, kAvvisoMs, true);
  inviaAllaScheda();
}

void AllarmiPage::handleKeyUpShort() {
  if (stato == 1) {
    modifica(true);
  } else if (stato == 0) {
    rigaCorrente = rigaSuccessiva(rigaCorrente, false);
    righe->setRowCursor(rigaCorrente);
  }
}

void AllarmiPage::handleKeyDownShort() {
  if (stato == 1) {
    modifica(false);
  } else if (stato == 0) {
    rigaCorrente = rigaSuccessiva(rigaCorrente, true);
    righe->setRowCursor(rigaCorrente);
  } else {
    apprendimento();
  }
}

void AllarmiPage::handleKeyDownLong() {
  if (stato == 1) {
    if (rigaCorrente == kSoglia && slot[slotCorrente].direzione != kGomme && !abs()) soglia->nextPos();
    return;
  }
  if (stato != 0) return;
  // The test line is an action and not a value, so it starts at once and stato stays 0.
  if (rigaCorrente == kProva) {
    if (!i2c->avviaTestLuminosita()) {
      SetupNotices::schedaNonRaggiungibile(this);
      return;
    }
    TimeoutMessageDialog(tr("<P ALIGN=CENTER>Test luminosita  <br>in corso</P>"), this, kAvvisoMs, true);
    return;
  }
  // stato is set before the redraw so that aggiorna leaves the threshold text in place, and
  // startEdit comes last to work on that text.
  stato = 1;
  righe->setEditing(rigaCorrente, true);
  aggiorna();
  // Remembered for confermaSlot, which must know whether kGomme was chosen in this edit or was
  // already set.
  if (rigaCorrente == kVerso) direzioneIniziale = slot[slotCorrente].direzione;
  if (rigaCorrente == kSoglia && slot[slotCorrente].direzione != kGomme && !abs()) soglia->startEdit();
}

void AllarmiPage::handleKeyUpLong() {
  if (stato == 1) {
    conferma();
    return;
  }
  // During the learning the page cannot be left, so the first reading and its message are not
  // abandoned halfway.
  if (stato != 0) return;
  savePageData();
  controller->back();
}
