/*
 * Times laps and sectors on a private copy of the circuit and turns the timer's events into
 * session state, gaps, best times, library updates and $BST messages. Events come from GPS fixes
 * through logicaGiroGps or from reported times through finishRiportato and splitRiportato, and
 * meet in gestisciFinish and gestisciSplit. statoGiro_ is 0 without a session, 1 in the first lap,
 * 2 after one completed lap and 3 after more. In the gap arrays, index 0 is the finish and the
 * higher ones are the split lines.
 */
#include "controller/LapTiming.h"

#include <QDebug>
#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "controller/SerialLine2.h"
#include "core/Date.h"
#include "core/Edition.h"
#include "core/Paths.h"
#include "core/VisualSettings.h"
#include "gps/GroundSpeed.h"
#include "gps/LineCrossing.h"
#include "gps/StopWatch.h"
#include "gps/TrackManager.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"

namespace {

// In hundredths, so 59.99 s: a larger gap is shown as dashes, and at a split it sends no message.
constexpr std::int32_t kDistaccoMassimo = 5999;
constexpr std::int32_t kPassoMappa = 95;

const char* const kTempoVuoto = "-:--.--";
const char* const kDistaccoVuoto = "--.--";
const char* const kDistaccoFuori = "-----";

std::int32_t centesimi(const Time& t) { return static_cast<std::int32_t>(t.hundredths()); }
// The count becomes unsigned, so a negative gap must lose its sign first, as testoDistacco does.
Time daCentesimi(std::int32_t c) { return Time::fromHundredths(static_cast<unsigned>(c)); }

// The pit page, when in use, opens after a session only with change mode 0.
bool paginaBoxAFineSessione() {
  return visualSettingsPista.getPaginabox() != 0 && visualSettingsPista.getCambio() == 0;
}

}  // namespace

// Takes the address of the library pointer, so that a library put in place later is seen; it may
// also be null, which the users of libreria() test for.
LapTiming::LapTiming(TrackManager* const* libreria, SerialLine2& seriale2, StopWatch& cronometro,
                     Azioni azioni)
    : libreria_(libreria), seriale2_(seriale2), cronometro_(cronometro), azioni_(std::move(azioni)) {}

void LapTiming::setCircuito(const Track& circuito) {
  // Best times, map and finish line change in this copy; the library sees them when memorizza
  // succeeds. The warning flag is cleared so that a new circuit can warn once for itself.
  circuito_ = std::make_unique<Track>(circuito);
  scartoSegnalato_ = false;
  timer_.setCircuit(*circuito_);
}

void LapTiming::caricaCircuito(const Track& circuito) {
  setCircuito(circuito);
  emettiNumeroIntertempi();
  azioni_.nomeCircuito(QString::fromStdString(circuito_->getName()));
  autotraguardo_ = false;
  aggiornaNumeroGiriCircuito();
  qDebug("Best=%s", circuito_->getBestLap().toString(5).c_str());
  qDebug("Ideal=%s", circuito_->getIdealLap().toString(5).c_str());
  // Opens the way for memorizza and for storing laps; a circuit given through setCircuito alone
  // does not set it.
  circuitoCaricato_ = true;
}

void LapTiming::scaricaCircuito() {
  if (!circuito_) return;
  circuito_.reset();
  azioni_.nomeCircuito(QStringLiteral("circuito non trovato"));
  azioni_.circuitoScaricato();
  autotraguardo_ = false;
  emettiNumeroIntertempi();
}

QString LapTiming::nomeCircuito() const {
  return circuito_ ? QString::fromStdString(circuito_->getName()) : QStringLiteral("UNKNOWN");
}

void LapTiming::emettiNumeroIntertempi() {
  if (circuito_) azioni_.numeroIntertempi(unsigned(numeroLineeSplit()));
}

int LapTiming::numeroLineeSplit() {
  // The setting is read again at each count, so a change made during a session takes effect at
  // once.
  timer_.setTransponder(conversionSettings.isTransponderAttivo());
  return timer_.splitCount();
}

void LapTiming::aggiornaNumeroGiriCircuito() {
  if (!circuito_ || libreria() == nullptr) return;
  giriMemorizzati_ = static_cast<int>(libreria()->getLapCount(*circuito_));
  qDebug("Caricato %s con n giri=%d", circuito_->getName().c_str(), giriMemorizzati_);
}

void LapTiming::logicaGiroGps(bool fixValido) {
  const GPS_RMC* ultimo = timer_.lastFix();
  // Nothing is timed until three fixes are there.
  if (timer_.previousFix() == nullptr || timer_.oldestFix() == nullptr) return;
  // A fix whose speed is no speed says nothing of standing still or riding on.
  const std::optional<float> nodi = groundSpeedKnots(*ultimo);
  // Knots become whole km/h, rounded down: 1.0 knot gives 1 and counts as standing, 1.1 gives 2
  // and counts as riding. This comes before the circuit test, so a session can end after its
  // circuit was dropped.
  if (fixValido && statoGiro_ != 0 && nodi) verificaFineSessione(unsigned(int(double(*nodi) * 1.852)));
  if (!circuito_) return;

  if (circuito_->getFinishLine().isValid() && registraMappa_) {
    const std::int32_t t = centesimi(ultimo->getTime());
    // Measured on the day clock: a first lap across midnight keeps its map going.
    if (crossingInterval(ultimoPuntoMappa_, t) > kPassoMappa && puntiMappa_ < kPuntiMappa) {
      circuito_->addMapPoint(ultimo->getPosition());
      ++puntiMappa_;
      ultimoPuntoMappa_ = t;
    }
  }

  timer_.setTransponder(conversionSettings.isTransponderAttivo());
  const LapTimer::Event evento = timer_.timeLines();
  switch (evento.outcome) {
    case LapTimer::Outcome::SessionStarted:
    case LapTimer::Outcome::LapCompleted:
    // A lap that is too short still resets the distance and restarts the stopwatch, but
    // gestisciTraguardo records nothing of it.
    case LapTimer::Outcome::LapTooShort:
      azioni_.azzeraDistanza();
      azioni_.finishGps(evento);
      gestisciFinish(evento);
      break;
    case LapTimer::Outcome::SplitCrossed:
      gestisciSplit(evento);
      break;
    default:
      break;
  }
  azioni_.fixTemporizzato();
}

void LapTiming::gestisciTempoFinish(const Time& tempo) { finishRiportato(centesimi(tempo)); }

void LapTiming::finishRiportato(std::int32_t c) {
  if (!circuito_) return;
  // Ends in the same handler as a GPS crossing, but without the distance reset and the finishGps
  // call of that path.
  gestisciFinish(timer_.finish(c));
}

void LapTiming::splitRiportato(int linea, std::int32_t c) {
  // A circuit dropped during the lap leaves nothing to time the sector on.
  if (!circuito_) return;
  const LapTimer::Event evento = timer_.split(linea, c);
  if (evento.outcome == LapTimer::Outcome::SplitCrossed) gestisciSplit(evento);
}

void LapTiming::gestisciFinish(const LapTimer::Event& evento) {
  if (evento.outcome == LapTimer::Outcome::SessionStarted)
    gestisciStart(evento.time);
  else
    gestisciTraguardo(evento);
  azioni_.etichettaSettore(1);
}

void LapTiming::riavviaCronometro() {
  cronometro_.restart();
  cronometro_.start();
}

void LapTiming::gestisciStart(std::int32_t) {
  azioni_.nuovaSessione();
  // A circuit that already has a map keeps it; otherwise this lap is recorded, beginning with the
  // fix at the start line.
  if (!circuito_->hasMap()) {
    circuito_->clearMap();
    registraMappa_ = true;
    puntiMappa_ = 1;
    if (timer_.lastFix() != nullptr) circuito_->addMapPoint(timer_.lastFix()->getPosition());
  }
  // The counterpart of fineSessione: leaving the pit page for the race screen arms the return to
  // it, and the end of the session uses that up.
  if (azioni_.pagina() == PageId::kMeccanicoPage && visualSettingsPista.getCambio() == 0 &&
      !azioni_.pitArmato()) {
    azioni_.vaiAPagina(PageId::kRaceWidgetQuor);
    azioni_.setPitArmato(true);
  }
  settoreMostrato_ = 0;
  riavviaCronometro();
  statoGiro_ = 1;
  inizioSessione_ = azioni_.trascorsoMs();
  giriSessione_ = 0;
  giro_ = Lap();
  // A session without laps is used again.
  TrackManager* l = libreria();
  // The count is tested first, so the last session is not asked for when there is none.
  if (l != nullptr && (l->getSessionCount(*circuito_) == 0 || l->getLastSessionLapCount(*circuito_) > 0)) {
    // Read once, so that date and time agree even at midnight.
    const std::int64_t adesso = azioni_.adessoMs();
    l->appendSession(*circuito_, Date::fromClock(adesso), Time::fromClock(adesso));
  }
}

bool LapTiming::memorizza() {
  TrackManager* l = libreria();
  // False means that the library was not changed; creaAutotraguardo then neither saves the file
  // nor reads the circuit back.
  if (!circuitoCaricato_ || l == nullptr) return false;
  if (l->updateTrack(*circuito_)) return true;
  // The library was replaced under the circuit: a circuit it no longer holds
  // does not come back into it.
  if (!scartoSegnalato_)
    qWarning("LapTiming: circuito %s non piu' nella libreria, non salvato", circuito_->getName().c_str());
  scartoSegnalato_ = true;
  return false;
}

void LapTiming::settoreMigliore(int n, std::int32_t tempo) {
  // An equal time does not replace the best. A better one changes the ideal lap too, which is
  // therefore summed again at once.
  if (tempo >= centesimi(circuito_->getBestSplit(n))) return;
  circuito_->setBestSplit(daCentesimi(tempo), n);
  calcolaIdealLap();
}

void LapTiming::gestisciTraguardo(const LapTimer::Event& evento) {
  settoreMostrato_ = 0;
  cronometro_.stop();
  riavviaCronometro();
  // From here on the lap is complete; for other outcomes the restarted stopwatch is the whole
  // effect.
  if (evento.outcome != LapTimer::Outcome::LapCompleted) return;

  const std::int32_t giro = evento.interval;
  ++giriSessione_;
  // The data logger keeps no laps, maps or best times in the library: they
  // live in the current circuit alone.
  if (!Edition::dataLogger && circuitoCaricato_ && !circuito_->hasMap()) {
    // The first lap's map is kept only for a circuit the library knows.
    circuito_->setHasMap();
    registraMappa_ = false;
    memorizza();
  }
  giro_.lapTime = daCentesimi(giro);
  for (int i = 0; i < 4; ++i) giro_.sectorTime[i] = daCentesimi(evento.sectors[std::size_t(i)]);
  // The finish closes the sector after the last split line. With two lines it is sectors[2],
  // counted from 0, and best split 3, counted from 1; the sectors before it were compared in
  // gestisciSplit. A sector without a time is left out.
  const int k = numeroLineeSplit();
  if (k > 0 && evento.sectors[std::size_t(k)] != kNessunTempo)
    settoreMigliore(k + 1, evento.sectors[std::size_t(k)]);

  azioni_.nuovoTragardo(unsigned(giro), double(giro_.topSpeed));
  if (!Edition::dataLogger && giriMemorizzati_ < kGiriMassimi) {
    if (circuitoCaricato_ && libreria() != nullptr) libreria()->addLap(*circuito_, giro_);
    ++giriMemorizzati_;
    qDebug("numero giri= %d", giriMemorizzati_);
  }
  if (giro_.topSpeed > circuito_->getMaxSpeed()) circuito_->setMaxSpeed(giro_.topSpeed);

  const bool precedente = statoGiro_ == 2 || statoGiro_ == 3;
  // Must be taken before ultimoGiro_ is overwritten: 9150 after 9200 gives -50 and sends $BST2, as
  // an equal lap does; a slower one sends $BST4.
  if (precedente) distaccoPrecedente_[0] = giro - ultimoGiro_;
  ultimoGiro_ = giro;
  settoriUltimoGiro_ = evento.sectors;
  if (precedente) inviaBst(distaccoPrecedente_[0] > 0 ? 4 : 2);

  // Only a strictly faster lap sends $BST1 and brings its own sectors along as the reference for
  // the split gaps; an equal one sends $BST3.
  if (giro < centesimi(circuito_->getBestLap())) {
    circuito_->setBestLap(daCentesimi(giro));
    for (int n = 1; n <= 4; ++n) circuito_->setBestLapSplit(giro_.sectorTime[n - 1], n);
    inviaBst(1);
  } else {
    inviaBst(3);
  }
  if constexpr (!Edition::dataLogger) memorizza();
  // Measured after the update, so a new best lap gives 0, which the display text treats as no gap.
  // The ideal lap likewise already includes this lap's last sector.
  distaccoBest_[0] = giro - centesimi(circuito_->getBestLap());
  distaccoIdeale_[0] = giro - centesimi(circuito_->getIdealLap());
  // Stops at 3: the texts need to know no more than that two laps are complete.
  if (statoGiro_ < 3) ++statoGiro_;
  giro_ = Lap();
}

void LapTiming::gestisciSplit(const LapTimer::Event& evento) {
  const int n = evento.line;
  const std::size_t i = std::size_t(n);
  // Time since the start of the lap, not since the previous line, so it holds even when a line was
  // missed.
  const std::int32_t nelGiro = crossingInterval(timer_.lapStart(), evento.time);
  const std::int32_t settore = evento.interval;
  settoreMostrato_ = n;

  const auto somma = [n](auto tempo) {
    std::int32_t s = 0;
    for (int k = 1; k <= n; ++k) s += tempo(k);
    return s;
  };
  // Here a gap of 0 counts as better, unlike at the finish, where an equal best lap sends $BST3.
  const auto indica = [this](std::int32_t distacco, int meglio, int peggio) {
    if (distacco >= -kDistaccoMassimo && distacco <= 0) inviaBst(meglio);
    if (distacco >= 1 && distacco <= kDistaccoMassimo) inviaBst(peggio);
  };

  if (settore == kNessunTempo) {
    // The line before was missed: no sector, so no comparison with the last lap.
    distaccoPrecedente_[i] = kNessunTempo;
  } else {
    // Runs before the ideal gap below, so a new best sector is already part of the sum it is
    // compared with.
    settoreMigliore(n, settore);
    if (statoGiro_ == 2 || statoGiro_ == 3) {
      distaccoPrecedente_[i] =
          nelGiro - somma([this](int k) { return settoriUltimoGiro_[std::size_t(k - 1)]; });
      indica(distaccoPrecedente_[i], 2, 4);
    }
  }
  // The best lap's own sectors serve here, while the ideal gap uses the best time of each sector,
  // whichever lap it came from.
  distaccoBest_[i] = nelGiro - somma([this](int k) { return centesimi(circuito_->getBestLapSplit(k)); });
  indica(distaccoBest_[i], 1, 3);
  distaccoIdeale_[i] = nelGiro - somma([this](int k) { return centesimi(circuito_->getBestSplit(k)); });
  // The lap service gets no record of a sector without a time.
  if (settore != kNessunTempo) azioni_.nuovoSplit(n, unsigned(settore));
  azioni_.etichettaSettore(n + 1);
}

void LapTiming::calcolaIdealLap() {
  const int k = numeroLineeSplit();
  // Without split lines there are no sectors to combine, and the ideal lap is marked as having no
  // time.
  if (k < 1) {
    circuito_->setIdealLap(daCentesimi(kNessunTempo));
    return;
  }
  std::int32_t ideale = 0;
  // There is one sector more than lines: two lines with bests of 3000, 3100 and 2900 give 9000, or
  // 90.00 s.
  for (int n = 1; n <= k + 1; ++n) ideale += centesimi(circuito_->getBestSplit(n));
  circuito_->setIdealLap(daCentesimi(ideale));
}

void LapTiming::verificaFineSessione(unsigned kmh) {
  const std::int64_t adesso = azioni_.trascorsoMs();
  // The first slow fix starts the wait and a later one finds it expired, so one slow fix cannot
  // end a session; a faster fix in between cancels the wait.
  if (kmh > 1) {
    fermo_.ferma();
  } else if (!fermo_.attiva) {
    fermo_.avvia(adesso, kFermoMs);
  } else if (fermo_.scaduta(adesso)) {
    fineSessione();
    azioni_.fineSessioneDaFermo();
  }
}

void LapTiming::fineSessione() {
  cronometro_.stop();
  // Tested before the state is cleared, so the label goes back to sector 1 only if a session was
  // running.
  if (statoGiro_ != 0) azioni_.etichettaSettore(1);
  statoGiro_ = 0;
  if (azioni_.pitArmato()) {
    const int pagina = azioni_.pagina();
    if (pagina == PageId::kRaceWidgetQuor && paginaBoxAFineSessione()) {
      azioni_.vaiAPagina(PageId::kMeccanicoPage);
      // On the race screen the pit page opens; if the rider is already there, it is only disarmed.
      // On other pages it stays armed.
      azioni_.setPitArmato(false);
    } else if (pagina == PageId::kMeccanicoPage && paginaBoxAFineSessione()) {
      azioni_.setPitArmato(false);
    }
  }
  timer_.endSession();
  // The last lap and the gaps go with the session, so the next one compares nothing with laps from
  // before the stop. The best times remain in the circuit.
  ultimoGiro_ = 0;
  settoriUltimoGiro_.fill(0);
  distaccoPrecedente_.fill(0);
  distaccoBest_.fill(0);
  distaccoIdeale_.fill(0);
  cronometro_.restart();
  registraMappa_ = false;
  puntiMappa_ = 0;
  ultimoPuntoMappa_ = 0;
  settoreMostrato_ = 0;
}

void LapTiming::setAutotraguardo(bool attivo) {
  autotraguardo_ = attivo;
  azioni_.nomeCircuito(attivo ? QStringLiteral("autotraguardo >150km/h") : nomeCircuito());
}

void LapTiming::creaAutotraguardo() {
  TrackLine linea = azioni_.lineaPosizione();
  // A position of exactly 0, 0 is taken as no position, and the request stays pending.
  if (linea.position().latitude().value() == 0 && linea.position().longitude().value() == 0) return;
  if (!circuito_) return;
  linea.setValid(true);
  circuito_->setFinishLine(linea);
  if (memorizza()) {
    try {
      libreria()->saveToFile(PATH_CIRCUITI.str());
    } catch (const std::runtime_error& e) {
      qDebug("ERRORE: salvataggio circuiti: %s", e.what());
    }
    // Read back after the update, so that the working copy matches what the library holds. A
    // failed file save is logged and does not undo the new line.
    circuito_ = std::make_unique<Track>(libreria()->getTrack(*circuito_));
  }
  // Repeated on both paths, since the finish line has changed and the circuit object may be a new
  // one.
  timer_.setCircuit(*circuito_);
  azioni_.nomeCircuito(QString::fromStdString(circuito_->getName()));
  emettiNumeroIntertempi();
  autotraguardo_ = false;
}

void LapTiming::inviaBst(int n) {
  seriale2_.invia(QString::asprintf("$BST%d\r", n));
  azioni_.bst(n);
}

void LapTiming::inviaFlag(bool acceso) {
  seriale2_.invia(acceso ? QStringLiteral("$FLAG_ON\r") : QStringLiteral("$FLAG_OFF\r"));
}

void LapTiming::velocitaGiro(float velocita) {
  // Keeps the highest speed of the lap; the new Lap set at the start and after a completed lap
  // brings it back to its initial value.
  if (giro_.topSpeed < velocita) giro_.topSpeed = velocita;
}

QString LapTiming::getTempoGiroCorrenteTesto() const {
  // Counts from the start of the session, which gestisciStart sets, so the text does not go back
  // to zero at the finish line.
  const std::int64_t ms = azioni_.trascorsoMs() - inizioSessione_;
  if (ms < 0 || statoGiro_ == 0) return QStringLiteral("-:--:--");
  // Capped before the cast, so a very long session cannot overflow the 32-bit count.
  const auto centesimi = std::min<std::int64_t>(ms / 10, std::numeric_limits<std::int32_t>::max());
  return QString::fromStdString(daCentesimi(std::int32_t(centesimi)).toString(4));
}

QString LapTiming::getUltimoGiroTesto() const {
  if (statoGiro_ <= 1) return QLatin1String(kTempoVuoto);
  return QString::fromStdString(daCentesimi(ultimoGiro_).toString(5));
}

QString LapTiming::getBestLapTesto() const {
  if (!circuito_ || centesimi(circuito_->getBestLap()) >= kNessunTempo) return QLatin1String(kTempoVuoto);
  return QString::fromStdString(circuito_->getBestLap().toString(5));
}

QString LapTiming::getIdealLapTesto() const {
  if (!circuito_) return QLatin1String(kTempoVuoto);
  const std::int32_t ideale = centesimi(circuito_->getIdealLap());
  // A sum of 0 is also shown as empty, as no lap can take no time.
  if (ideale >= kNessunTempo || ideale == 0) return QLatin1String(kTempoVuoto);
  return QString::fromStdString(circuito_->getIdealLap().toString(5));
}

QString LapTiming::testoDistacco(std::int32_t distacco, bool zeroPiu) const {
  // Tested first, so the negation below works on small numbers. zeroPiu chooses the sign of an
  // exact 0: plus when true, minus when false.
  if (distacco < -kDistaccoMassimo || distacco > kDistaccoMassimo) return QLatin1String(kDistaccoFuori);
  if (distacco < 0 || (distacco == 0 && !zeroPiu))
    return QLatin1Char('-') + QString::fromStdString(daCentesimi(-distacco).toString(7));
  return QLatin1Char('+') + QString::fromStdString(daCentesimi(distacco).toString(7));
}

QString LapTiming::getDeltaPrecedenteTesto() const {
  if (settoreMostrato_ == 0)
    return statoGiro_ == 3 ? testoDistacco(distaccoPrecedente_[0], false) : QLatin1String(kDistaccoVuoto);
  return statoGiro_ >= 2 ? testoDistacco(distaccoPrecedente_[std::size_t(settoreMostrato_)], false)
                         : QLatin1String(kDistaccoVuoto);
}

QString LapTiming::testoDistaccoRiferimento(const std::array<std::int32_t, 4>& distacchi) const {
  if (settoreMostrato_ == 0) {
    // 0 at the finish: the lap just completed is the reference itself.
    if (statoGiro_ < 2 || distacchi[0] == 0) return QLatin1String(kDistaccoVuoto);
    return testoDistacco(distacchi[0], false);
  }
  // A split has a gap even in the first lap, because the reference times come from the circuit and
  // not from this session.
  if (statoGiro_ < 1) return QLatin1String(kDistaccoVuoto);
  return testoDistacco(distacchi[std::size_t(settoreMostrato_)], true);
}

QString LapTiming::getDeltaBestTesto() const { return testoDistaccoRiferimento(distaccoBest_); }

QString LapTiming::getDeltaIdealTesto() const { return testoDistaccoRiferimento(distaccoIdeale_); }
