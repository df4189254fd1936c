/*
 * Turns GPS records into state and calls on the rest of the program. handleRMC does most of the
 * work: it hands the fix to the lap timer, then derives course, position, clock offset, backlight,
 * recording and lap timing from it, in that order. GSA records are only stored on arrival and
 * evaluated later by qualitaSegnale, while controllaPerdita withdraws the GPS state when sentences
 * stop. Time-outs use the monotonic clock and times of day the system clock plus the GPS offset,
 * so a clock change does not disturb the intervals.
 */
#include "controller/GpsFixes.h"

#include <QDateTime>
#include <QDebug>
#include <exception>
#include <stdexcept>
#include <utility>

#include "controller/RecordingState.h"
#include "controller/SerialLine2.h"
#include "core/AcquisitionSettings.h"
#include "core/Edition.h"
#include "core/GPS_GGA.h"
#include "core/OpzioniSettings.h"
#include "core/VisualSettings.h"
#include "display/DisplayItems.h"
#include "gps/GroundSpeed.h"
#include "gps/LapTimer.h"
#include "gps/LineCrossing.h"
#include "gps/Track.h"
#include "gps/TrackManager.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr unsigned kContrastoVariabile = 11;
// In knots, about 9.3 km/h, because it is compared with groundSpeedKnots; the next threshold is
// compared with km/h.
constexpr float kVelocitaRotta = 5.0f;
constexpr float kVelocitaAutotraguardo = 150.0f;
constexpr int kVelocitaBoxKmh = 20;
constexpr std::int64_t kIntervalloLivelloMs = 1000;
// Handed to the race screen in place of a speed when there is none.
constexpr unsigned kNessunaVelocita = 1000;

// The fix's speed in km/h; none when the receiver's speed is no speed.
std::optional<float> kmh(const GPS_RMC& rmc) {
  const std::optional<float> nodi = groundSpeedKnots(rmc);
  if (!nodi) return std::nullopt;
  return static_cast<float>(double(*nodi) * 1.852);
}

// The speed in the unit of the settings, km/h or mph.
std::optional<float> velocitaInUnita(const GPS_RMC& rmc) {
  const std::optional<float> nodi = groundSpeedKnots(rmc);
  if (!nodi) return std::nullopt;
  return static_cast<float>(double(*nodi) *
                            double(DisplayItem::fattoreUnita(currentVisualSettings->getUnitaVel())));
}

// A missing speed counts as not faster, so callers need no check of their own.
bool piuVeloce(const std::optional<float>& velocita, float soglia) { return velocita && *velocita > soglia; }

// Whole km/h, truncated; 0 for a speed that is none.
int kmhInteri(const GPS_RMC& rmc) {
  const std::optional<float> v = kmh(rmc);
  return v ? int(*v) : 0;
}

// The time of day, to the millisecond, of a clock reading in ms since 1970.
Time oraDi(std::int64_t ms) {
  constexpr std::int64_t kMsAlGiorno = 86400000;
  // The second modulo keeps readings before 1970 in range: -1 ms becomes 86399999, which is
  // 23:59:59.999.
  const std::int64_t delGiorno = (ms % kMsAlGiorno + kMsAlGiorno) % kMsAlGiorno;
  return Time(unsigned(delGiorno / 3600000), unsigned(delGiorno / 60000 % 60),
              unsigned(delGiorno / 1000 % 60), unsigned(delGiorno % 1000));
}

}  // namespace

GpsFixes::GpsFixes(LapTimer& timer, TrackManager* const* libreria, SerialLine2& seriale2,
                   RecordingState& registrazione, Azioni azioni)
    : timer_(timer),
      libreria_(libreria),
      seriale2_(seriale2),
      registrazione_(registrazione),
      azioni_(std::move(azioni)) {
  // Both timers start from now, so the GPS has its full two seconds before it can count as lost.
  ultimaFrase_ = azioni_.trascorsoMs();
  ultimoLivello_ = ultimaFrase_;
}

GpsFixes::~GpsFixes() = default;

// Live video opened from the race screen counts as that screen, so opening it neither stops a
// recording nor interrupts lap timing.
bool GpsFixes::vistaGara() const {
  return azioni_.pagina() == PageId::kRaceWidgetQuor || azioni_.videoDaGara();
}

Time GpsFixes::oraDelGiorno() const { return oraDi(localClockMs(azioni_.adessoMs())); }

void GpsFixes::handleRMC(GPS_RMC* ricevuto) {
  std::unique_ptr<GPS_RMC> rmc(ricevuto);
  datiGps_ = true;
  // Cleared for each record, so the coordinates read 0 unless this very fix is valid.
  latitudine_ = 0;
  longitudine_ = 0;
  if (rmc == nullptr) return;
  if (!rmc->isValid()) {
    azioni_.logString(rmc->getSentence());
    return;
  }
  // The timer owns the record from here on and rmc is empty; the code below must go through
  // lastFix().
  timer_.addFix(std::move(rmc));
  const GPS_RMC& ultimo = *timer_.lastFix();
  const GPS_RMC* precedente = timer_.previousFix();

  // A course needs two valid fixes in a row, both above the threshold: at walking pace the
  // position error can outweigh the distance covered.
  if (precedente != nullptr && ultimo.getStatus() == 'A' && precedente->getStatus() == 'A' &&
      piuVeloce(groundSpeedKnots(ultimo), kVelocitaRotta) &&
      piuVeloce(groundSpeedKnots(*precedente), kVelocitaRotta)) {
    const std::int32_t dLon =
        ultimo.getPosition().longitude().value() - precedente->getPosition().longitude().value();
    const std::int32_t dLat =
        ultimo.getPosition().latitude().value() - precedente->getPosition().latitude().value();
    // The heading is taken from the origin to the difference of the two positions, longitude
    // first.
    lineaPosizione_ = TrackLine(ultimo.getPosition(), unsigned(headingBetween(0, 0, dLon, dLat)));
  } else {
    lineaPosizione_.reset();
  }

  if (azioni_.autotraguardo() && piuVeloce(kmh(ultimo), kVelocitaAutotraguardo)) azioni_.creaAutotraguardo();

  // A well-formed sentence without a valid position counts as a sign of life too; a malformed one
  // has already returned above.
  ultimaFrase_ = azioni_.trascorsoMs();
  // valido speaks for this fix alone, whereas fixValido_ stays true through later invalid fixes
  // until controllaPerdita clears it.
  const bool valido = ultimo.getStatus() == 'A';
  if (valido) {
    fixValido_ = true;
    fixPredictive_ = true;
    dataUltimoFix_ = ultimo.getDate();
    latitudine_ = ultimo.getPosition().latitude().value();
    longitudine_ = ultimo.getPosition().longitude().value();
  }

  if (primoFix_ && valido) seguiOrologio(ultimo);
  // The first-fix work waits for the circuits to be loaded and the pit view to be closed; until
  // then each valid fix tries again.
  if (azioni_.circuitiCaricati() && !primoFix_ && valido && !azioni_.pitVisibile()) primoFix(ultimo);
  if (opzioniSettings.getContrast() == kContrastoVariabile && valido) luminosita();

  // The data logger records whatever page is shown.
  if (!Edition::dataLogger && registrazione_.attiva &&
      (!acquisitionSettings.getRecordingActive() || !vistaGara()))
    azioni_.fermaRegistrazione();

  if (vistaGara()) {
    registrazioneGps(ultimo);
    consegnaAlLogger(ultimo);
    const std::optional<float> velocita = velocitaInUnita(ultimo);
    if (velocita) azioni_.velocitaGiro(*velocita);
    if (currentVisualSettings->getTipoVel() == 0)
      azioni_.velocita(velocita ? unsigned(*velocita) : kNessunaVelocita);
  }

  if (!azioni_.circuitiCaricati()) return;
  if (vistaGara()) {
    // Gets the lasting flag, not this fix's status, so a single invalid fix does not report the
    // position as lost.
    azioni_.logicaGiroGps(fixValido_);
  } else if (azioni_.pagina() == PageId::kMeccanicoPage && valido &&
             (kmhInteri(ultimo) > kVelocitaBoxKmh || azioni_.giroInCorso())) {
    // On the pit page a lap starts only with real movement. The speed is truncated first, so 20.9
    // km/h counts as 20 and does not pass, while 21 does.
    azioni_.logicaGiroGps(fixValido_);
  }
}

void GpsFixes::primoFix(const GPS_RMC& rmc) {
  primoFix_ = true;
  qDebug("Controllo ora");
  const Date data = rmc.getDate();
  const Time ora = rmc.getTime();
  qDebug("data: anno=%d mese=%d, giorno=%d ora=%d minuti=%d secondi=%d", data.year(), data.month(),
         data.day(), int(ora.hours()), int(ora.minutes()), int(ora.seconds()));
  const std::string certificato =
      std::to_string(data.year()) + "-" + std::to_string(data.month()) + "-" + std::to_string(data.day());
  qDebug("Cockpit: data per certificato=%s", certificato.c_str());
  // The Bluetooth-only edition starts from a fixed date and keeps the stored one.
  if constexpr (!Edition::bluetoothOnly) conversionSettings.setDataCertificato(certificato);

  // The system clock is taken as UTC and never set: local times add the offset.
  gpsClockOffsetMs = scartoGps(rmc);

  // Taken after the offset is stored, since local times include it.
  ricezione_ = oraDelGiorno();
  cercaCircuito(rmc);
  // Makes luminosita(), which may follow in the same handleRMC call, work out the level even if
  // the hour has not changed.
  oraLuminosita_ = -1;
}

std::int64_t GpsFixes::scartoGps(const GPS_RMC& rmc) const {
  const Date data = rmc.getDate();
  const Time ora = rmc.getTime();
  // Only whole seconds are used, so the offset can come out up to a second low: a fix at
  // 12:00:00.8 handled at 12:00:00.9 gives -900 ms.
  const QDateTime gps(QDate(data.year(), data.month(), data.day()),
                      QTime(int(ora.hours() % 24), int(ora.minutes()), int(ora.seconds())), Qt::UTC);
  return gps.toMSecsSinceEpoch() - azioni_.adessoMs();
}

void GpsFixes::seguiOrologio(const GPS_RMC& rmc) {
  // The offset of the first fix holds while the system clock runs on; a
  // clock set since (by hand, by the network) would move every local time,
  // and the names of the session files, by its step.
  const std::int64_t scarto = scartoGps(rmc);
  // A clock put forward by an hour lowers the new offset by 3600000, so passo is negative; the log
  // line turns the sign to show the clock's own movement.
  const std::int64_t passo = scarto - gpsClockOffsetMs.load();
  if (passo >= -kOrologioSpostatoMs && passo <= kOrologioSpostatoMs) return;
  qDebug("Cockpit: orologio di sistema spostato di %lld ms: scarto GPS aggiornato",
         static_cast<long long>(-passo));
  gpsClockOffsetMs = scarto;
}

void GpsFixes::cercaCircuito(const GPS_RMC& rmc) {
  // Read through the pointer on each search, because the start-up thread may not have filled it
  // yet.
  TrackManager* libreria = *libreria_;
  if (!azioni_.circuitoCaricato() && libreria != nullptr && libreria->getTrackCount() > 0) {
    qDebug("cerco circuito nelle vicinanze");
    try {
      const Track trovato = libreria->findNearestTrack(rmc.getPosition());
      azioni_.circuitoTrovato(trovato);
      if (registrazione_.attiva) {
        azioni_.setTrack(azioni_.nomeCircuito());
        azioni_.startSession();
      }
      // Returns here so that the session is not started a second time below.
      return;
    } catch (const std::runtime_error&) {
      qDebug("nessun circuito all'interno della distanza massima");
      azioni_.setCircuitoCaricato(false);
    } catch (const std::logic_error&) {
    }
  }
  // A recording that began before the first fix gets its session anew, now
  // that the date and the circuit are known.
  if (registrazione_.attiva) {
    azioni_.setTrack(azioni_.nomeCircuito());
    azioni_.startSession();
  }
}

void GpsFixes::luminosita() {
  const int ora = int(Time::fromClock(azioni_.adessoMs()).hours());
  if (ora == oraLuminosita_) return;
  qDebug("Elaboro luminosita variabile");
  const OpzioniSettings& o = opzioniSettings;
  // The four hours are expected in ascending order. With 6, 9, 18 and 21, ten o'clock takes level
  // 2; from 21 on no branch matches and level 0 stays, the same as before 6, so it spans midnight.
  unsigned livello = o.getIntens(0);
  if (ora < int(o.getTempoT(0)))
    livello = o.getIntens(0);
  else if (ora < int(o.getTempoT(1)))
    livello = o.getIntens(1);
  else if (ora < int(o.getTempoT(2)))
    livello = o.getIntens(2);
  else if (ora < int(o.getTempoT(3)))
    livello = o.getIntens(3);
  if (seriale2_.isAperta() && !seriale2_.isMuto()) {
    const QString frase = QString::asprintf("$LER,4,%u,\r", livello);
    qDebug("Invio:%s", qPrintable(frase));
    seriale2_.invia(frase);
  }
  oraLuminosita_ = ora;
}

void GpsFixes::registrazioneGps(const GPS_RMC& rmc) {
  const unsigned criterio = acquisitionSettings.getAutoStartCriteria();
  if (criterio != 1 && criterio != 3) return;
  const std::int64_t adesso = azioni_.trascorsoMs();
  const std::optional<float> v = kmh(rmc);
  // A fix whose speed is no speed neither counts towards the window nor breaks it.
  if (rmc.getStatus() == 'A' && !v) return;
  const int minimo = int(acquisitionSettings.getMinSpeed());
  const bool sopra = rmc.getStatus() == 'A' && int(*v) >= minimo;
  TimeWindow& finestra = registrazione_.finestraGps;
  if (registrazione_.attiva) {
    if (sopra) {
      // While recording, the window measures slowness: one fast enough fix cancels it, so only an
      // unbroken slow or invalid stretch ends the recording.
      finestra.ferma();
    } else if (!finestra.attiva) {
      finestra.avvia(adesso, conversionSettings.getDravok() != 0 ? kFinestraDravokMs : kFinestraMs);
    } else if (finestra.scaduta(adesso)) {
      // Under criterion 3 the GPS only agrees; the sensors stop the recording.
      if (criterio == 1)
        azioni_.fermaRegistrazione();
      else
        registrazione_.partenzaGps = false;
    }
    return;
  }
  if (!acquisitionSettings.getRecordingActive() || azioni_.avvioInCorso() || registrazione_.erroreLogger ||
      registrazione_.chiusuraFileInCorso)
    return;
  if (!sopra) {
    finestra.ferma();
  } else if (!finestra.attiva) {
    finestra.avvia(adesso, kFinestraMs);
  } else if (finestra.scaduta(adesso)) {
    // Start and stop share this window; left running, it would already be expired at the first
    // slow fix of the new recording.
    finestra.ferma();
    registrazione_.partenzaGps = true;
    azioni_.avviaRegistrazione();
  }
}

void GpsFixes::consegnaAlLogger(const GPS_RMC& rmc) {
  if (!registrazione_.attiva) return;
  try {
    // Before any GSA sentence or first fix, the fix goes with the time it is handled.
    azioni_.rmcDaSalvare(rmc, ricezione_ ? *ricezione_ : oraDelGiorno(), altitudine_);
    // Counted only after the row was handed over without an exception; once the free bytes are
    // used up, the recording is stopped.
    registrazione_.byteLiberi -= kByteRigaGps;
  } catch (const std::exception&) {
    azioni_.spiaMemoria(true);
  }
  if (registrazione_.byteLiberi <= 0) azioni_.fermaRegistrazione();
}

void GpsFixes::handleGSA(GPS_GSA* ricevuto) {
  std::unique_ptr<GPS_GSA> gsa(ricevuto);
  ricezione_ = oraDelGiorno();
  datiGps_ = true;
  ultimaFrase_ = azioni_.trascorsoMs();
  gsa_ = std::move(gsa);
  nuovoGsa_ = true;
}

void GpsFixes::handleGGA(GPS_GGA* ricevuto) {
  std::unique_ptr<GPS_GGA> gga(ricevuto);
  if (gga != nullptr) altitudine_ = gga->getAltitudine();
  datiGps_ = true;
}

void GpsFixes::handleError(const QString& testo) { qDebug("errore:%s", testo.toUtf8().constData()); }

void GpsFixes::handleFinish(const Time& tempo) {
  if (conversionSettings.isTransponderAttivo()) azioni_.tempoFinish(tempo);
}

// Limits are inclusive: 2.0 gives level 4, 2.1 gives 3, and above 20 gives 0. A value that is not
// a number fails each comparison and also gives 0.
void GpsFixes::livelloSegnaleGps(float dop) {
  unsigned livello = 0;
  if (dop <= 1.0f)
    livello = 5;
  else if (dop <= 2.0f)
    livello = 4;
  else if (dop <= 5.0f)
    livello = 3;
  else if (dop <= 10.0f)
    livello = 2;
  else if (dop <= 20.0f)
    livello = 1;
  livelloMostrato_ = livello > 0;
  azioni_.forzaSegnale(livello);
}

void GpsFixes::qualitaSegnale() {
  if (!nuovoGsa_) return;
  // Cleared before the checks, so a record is used once at most, and one arriving within a second
  // of the last level is passed over.
  nuovoGsa_ = false;
  if (gsa_ == nullptr) return;
  if (gsa_->getFixType() == 1) {
    // Any value above 20 shows level 0. This path skips the one-second limit, so the loss of the
    // fix shows at once.
    livelloSegnaleGps(100.0f);
    if (currentVisualSettings->getTipoVel() == 0) azioni_.velocita(kNessunaVelocita);
    return;
  }
  const std::int64_t adesso = azioni_.trascorsoMs();
  if (adesso - ultimoLivello_ > kIntervalloLivelloMs) {
    ultimoLivello_ = adesso;
    livelloSegnaleGps(gsa_->getPdop());
  }
}

void GpsFixes::controllaPerdita() {
  // After a loss this repeats its calls on each packet until a new sentence moves ultimaFrase_ on.
  if (azioni_.trascorsoMs() - ultimaFrase_ <= kGpsPersoMs) return;
  azioni_.gpsCollegato(false);
  datiGps_ = false;
  fixValido_ = false;
  livelloMostrato_ = false;
  if (currentVisualSettings->getTipoVel() == 0) azioni_.velocita(kNessunaVelocita);
}

Time GpsFixes::getTempoMeccanico() const {
  if (timer_.lastFix() != nullptr && azioni_.trascorsoMs() - ultimaFrase_ <= kGpsPersoMs)
    return timer_.lastFix()->getTime();
  // UTC like a fix's time, so that the page adds the time zone once in both
  // cases; the GPS offset keeps the clock from jumping when the fix lapses.
  return oraDi(azioni_.adessoMs() + gpsClockOffsetMs.load());
}
