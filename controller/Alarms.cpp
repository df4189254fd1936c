#include "controller/Alarms.h"

#include <algorithm>
#include <utility>

#include "controller/ChannelTable.h"
#include "controller/SerialLine2.h"
#include "core/AlarmSettings.h"
#include "core/Edition.h"
#include "core/VisualSettings.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/SbkSettings.h"

namespace {

constexpr unsigned kCodiceGiri = 8;
// A channel with this code has no source of its own: it tests the value of the channel before it,
// which allows a second threshold on one reading.
constexpr unsigned kCodiceVuoto = 155;
// The highest gear with a character of its own before the sentence leaves ASCII.
constexpr int kMarciaMassima = 'z' - '0';

// Strict comparisons: a value equal to the threshold changes nothing.
bool sopra(float v, float soglia) { return v > soglia; }
bool sotto(float v, float soglia) { return v < soglia; }

}  // namespace

Alarms::Alarms(const ChannelTable& tabella, SerialLine2& seriale2, Azioni azioni)
    : tabella_(tabella), seriale2_(seriale2), azioni_(std::move(azioni)) {
  // Lamps start their hold time now, so none can change until it has run out.
  const std::int64_t adesso = azioni_.trascorsoMs();
  for (Lampada& l : lampade_) l.cambio = adesso;
  bstQuando_.fill(adesso);
}

// Called only on a real change, so the spia action fires once per switch and the hold time
// restarts from there.
void Alarms::imposta(Spia spia, bool accesa, std::int64_t adesso) {
  lampade_[spia].accesa = accesa;
  lampade_[spia].cambio = adesso;
  azioni_.spia(spia, accesa);
}

void Alarms::aggiornaSpie() {
  const std::int64_t adesso = azioni_.trascorsoMs();
  const ConversionSettings& c = conversionSettings;
  const auto scaduta = [&](Spia s, std::int64_t tenuta) { return adesso - lampade_[s].cambio > tenuta; };

  // A lamp switches on when off and the on-condition holds, then off when on
  // and the off-condition holds.
  const auto regola = [&](Spia s, bool condizioneAccesa, bool condizioneSpenta) {
    // Callers pass strict opposites, so at most one condition holds and a lamp cannot go on and
    // off in one call.
    if (!lampade_[s].accesa && condizioneAccesa) imposta(s, true, adesso);
    if (lampade_[s].accesa && condizioneSpenta) imposta(s, false, adesso);
  };

  if (scaduta(kBatteria, kTenutaMs)) {
    const float v = tabella_.valoreCanale(ChannelTable::kBatteria);
    regola(kBatteria, sotto(v, c.getSogliaBatt()), sopra(v, c.getSogliaBatt()));
  }

  if (scaduta(kAcqua, kTenutaMs)) {
    float soglia = float(c.getSogliaTemp());
    const unsigned unita = currentVisualSettings->getUnitaVel();
    // The threshold is converted to Fahrenheit and cut to a whole degree: 111 gives 231.8, then
    // 231.
    if (unita == 1 || unita == 3) soglia = float(int(soglia * 1.8f + 32.0f));
    const float v = tabella_.valoreCanale(ChannelTable::kAcqua);
    regola(kAcqua, sopra(v, soglia), sotto(v, soglia));
  }

  {
    const float v = tabella_.valoreCanale(ChannelTable::kBenzina);
    const float soglia = float(c.getSogliaBenzina());
    // True means the alarm lies below the threshold, false above it; the off-condition is the
    // mirror image.
    const bool verso = c.isVersoBenzina();
    const bool condizioneAccesa = verso ? sotto(v, soglia) : sopra(v, soglia);
    const bool condizioneSpenta = verso ? sopra(v, soglia) : sotto(v, soglia);
    std::int64_t tenuta = kTenutaMs;
    // The long hold applies only to a lit lamp outside start-up. A reading on the alarm side
    // restarts it, so the lamp goes out only after a full hold without one; a dark lamp keeps the
    // normal hold.
    if (lampade_[kBenzina].accesa && !azioni_.avvioInCorso()) {
      const unsigned modello = c.leggiTipoMoto();
      if (c.getGmt94() != 0 || modello == 47 || modello == 68) {
        // Low fuel seen again keeps the lamp on 90 s after the last reading.
        tenuta = kTenutaBenzinaLungaMs;
        if (condizioneAccesa) lampade_[kBenzina].cambio = adesso;
      }
    }
    if (scaduta(kBenzina, tenuta)) regola(kBenzina, condizioneAccesa, condizioneSpenta);
  }

  if (scaduta(kOlio, kTenutaMs)) {
    const float v = tabella_.valoreCanale(ChannelTable::kOlio);
    const float soglia = float(c.getSogliaOlio());
    const bool verso = c.isVersoOlio();
    regola(kOlio, verso ? sotto(v, soglia) : sopra(v, soglia), verso ? sopra(v, soglia) : sotto(v, soglia));
  }
}

float Alarms::valore(unsigned codice, float precedente) const {
  if (codice <= 7) return tabella_.valoreCanale(codice);
  if (codice >= 17 && codice <= 20) return tabella_.valoreCanale(codice + 3);
  if (codice >= 21 && codice <= 24) return tabella_.valoreCanale(codice - 6);
  // Code 27 reads CAN index 0 and code 154 index 127.
  if (codice >= 27 && codice <= 154) return tabella_.valoreCanaleCan(codice - 27);
  switch (codice) {
    case kCodiceGiri:
      return tabella_.valoreCanale(ChannelTable::kGiri);
    case 9:
      return tabella_.valoreCanale(ChannelTable::kVelocita1);
    case 10:
      return tabella_.valoreCanale(ChannelTable::kVelocita2);
    case 11:
      return tabella_.valoreCanale(ChannelTable::kAcqua);
    case 12:
      return tabella_.valoreCanale(ChannelTable::kBatteria);
    case 13:
      return tabella_.valoreCanale(ChannelTable::kBenzina);
    case 14:
      return tabella_.valoreCanale(ChannelTable::kOlio);
    case kCodiceVuoto:
      // Several such channels in a row all repeat the same value; with none before them they get
      // 0.
      return precedente;
    default:
      return 0;
  }
}

bool Alarms::eventoBst(unsigned codice, std::int64_t adesso) {
  // Expects only the codes 15, 16, 25 and 26, as anything else would land on the last flag.
  const std::size_t n = codice == 15 ? 0 : codice == 16 ? 1 : codice == 25 ? 2 : 3;
  if (!bst_[n]) return false;
  if (adesso - bstQuando_[n] <= kEventoBstMs) return true;
  // An expired event is cleared here, on reading, since no timer does it.
  bst_[n] = false;
  return false;
}

void Alarms::gestisciAllarmi() {
  // The board's LEDs listen on serial line 2 alone: the GPS line has no part in it.
  if (!seriale2_.isAperta()) return;
  const std::int64_t adesso = azioni_.trascorsoMs();
  const AlarmSettings& a = alarmSettings;
  const ConversionSettings& c = conversionSettings;
  const float giri = tabella_.valoreCanale(ChannelTable::kGiri);
  const bool singolo = a.getSingleLed();
  const unsigned modRpm = a.getModRpm();
  const int marcia = tabella_.marcia();

  std::array<AlarmChannel, AlarmSettings::kChannels> canali;
  bool sogliaMassimaPresente = false;
  int sogliaMassima = 0;
  int acceso = -1;
  for (int i = 0; i < AlarmSettings::kChannels; ++i) {
    canali[std::size_t(i)] = a.getCanaleAllarme(i);
    const AlarmChannel& ch = canali[std::size_t(i)];
    if (ch.canaleAssociato != kCodiceGiri) continue;
    // Every engine-speed channel counts towards the top threshold, whatever its direction or the
    // current speed.
    if (!sogliaMassimaPresente || int(ch.soglia) > sogliaMassima) sogliaMassima = int(ch.soglia);
    sogliaMassimaPresente = true;
    // Picks the highest threshold already passed: with 9000, 10000 and 11000 at 10500 rpm, acceso
    // is the 10000 channel while sogliaMassima is 11000. On equal thresholds the first channel
    // stays.
    if (giri > ch.soglia && (acceso == -1 || ch.soglia > canali[std::size_t(acceso)].soglia)) acceso = i;
  }

  QString frase = QStringLiteral("$ALLARM,");
  float precedente = 0;
  for (int i = 0; i < AlarmSettings::kChannels; ++i) {
    const AlarmChannel& ch = canali[std::size_t(i)];
    // For channels 1 to 7 a zero modRpm turns the flashing effect off, leaving them steadily lit.
    const bool effetto = ch.ledEffect && !(i >= 1 && i <= 7 && modRpm == 0);
    bool illuminato = false;
    const unsigned codice = ch.canaleAssociato;
    if (codice == 15 || codice == 16 || codice == 25 || codice == 26) {
      illuminato = eventoBst(codice, adesso);
    } else {
      const float v = valore(codice, precedente);
      precedente = v;
      // Direction 3 lights above the threshold and 2 below it; any other value keeps the channel
      // dark.
      illuminato = (ch.dirSoglia == 3 && sopra(v, ch.soglia)) || (ch.dirSoglia == 2 && sotto(v, ch.soglia));
      // In single-LED mode only the channel found in the first scan stays lit, not all those below
      // it.
      if (codice == kCodiceGiri && ch.dirSoglia == 3 && singolo) illuminato = illuminato && i == acceso;
    }
    QChar carattere = !illuminato ? QLatin1Char('0') : effetto ? QLatin1Char('2') : QLatin1Char('1');
    // The dash replaces whatever was worked out above for this channel.
    if (i == 0 && c.hasAllarmeCanC()) carattere = QLatin1Char('-');
    if (i == 8 && c.hasAllarmeCanA()) carattere = ch.dirSoglia != 0 ? QLatin1Char('-') : QLatin1Char('0');
    if (i == 9 && c.hasAllarmeCanB()) carattere = QLatin1Char('-');

    if (i >= 1 && i <= 7) {
      led_[std::size_t(i - 1)] = carattere.toLatin1() - '0';
      // Above the top threshold the whole shift light flashes; without an
      // engine-speed channel there is no top threshold.
      if (i == 7 && a.getFuorigiri() == 0 && sogliaMassimaPresente && giri > float(sogliaMassima))
        led_.fill(2);
      // Channels 1 to 7 add no character of their own; they reach the sentence only through the
      // mirrors below.
      continue;
    }
    // Left out of the sentence, but already evaluated, so a following channel with code 155 still
    // sees their value.
    if (i >= 20 && i <= 23) continue;
    // Three groups of seven mirror the shift light: channel 33 gives 2, the level of channel 3. A
    // dark source leaves the channel its own character.
    int specchio = -1;
    if (i >= 24 && i <= 30) specchio = i - 24;
    if (i >= 31 && i <= 37) specchio = i - 31;
    if (i >= 38 && i <= 44) specchio = i - 38;
    if (specchio >= 0 && led_[std::size_t(specchio)] != 0)
      carattere = QLatin1Char(char('0' + led_[std::size_t(specchio)]));
    frase += carattere;
  }
  // A gear out of the characters' range (absurd CAN values) reads as missing.
  frase += marcia >= 0 && marcia <= kMarciaMassima ? QLatin1Char(char('0' + marcia)) : QLatin1Char('-');
  if constexpr (Edition::dataLogger) frase += caratteriRegistratore(azioni_.statoRegistratore(), fase_);
  frase += QLatin1Char('\r');
  ultimaFrase_ = frase;
  seriale2_.invia(frase);
}

QString Alarms::caratteriRegistratore(const StatoRegistratore& stato, int fase) {
  QString caratteri;
  caratteri += stato.gpsPreciso ? QLatin1Char('2') : stato.gpsRicevuto ? QLatin1Char('1') : QLatin1Char('0');
  // The order is the priority: an error hides recording, which hides the stick or cable.
  caratteri += stato.erroreLogger     ? QLatin1Char('1')
               : stato.registrazione  ? QLatin1Char('4')
               : stato.chiavettaOCavo ? QLatin1Char('3')
                                      : QLatin1Char('0');
  // Two pulses of four phases with a gap at 4 and 5; the pulse's character tells whether CAN is
  // active.
  const bool impulso = (fase >= 0 && fase <= 3) || (fase >= 6 && fase <= 9);
  caratteri += !impulso ? QLatin1Char('0') : stato.canAttivo ? QLatin1Char('3') : QLatin1Char('1');
  return caratteri;
}

void Alarms::inviaFamLed() {
  // One sentence goes out per call, numbered from 1, until all have been sent.
  if (famLedDaInviare_ >= kFrasiFamLed) return;
  // Counted as sent even when the line drops it: a resend request starts over.
  seriale2_.invia(sbkSettings.buildFamLedSentence(unsigned(famLedDaInviare_ + 1)));
  ++famLedDaInviare_;
}

// Numbers 1 to 4 match codes 15, 16, 25 and 26; others are ignored. A repeated event restarts its
// display time.
void Alarms::segnaBst(int n) {
  if (n < 1 || n > 4) return;
  bst_[std::size_t(n - 1)] = true;
  bstQuando_[std::size_t(n - 1)] = azioni_.trascorsoMs();
}
