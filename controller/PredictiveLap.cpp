/*
 * Compares the running lap with a stored one at points along the circuit and turns the result into
 * a text, either a gap or a predicted lap time. preparaPredictive gives the timer one line per map
 * point and keeps the stored references in step with the circuit; calcolaPuntoPredictive then
 * updates the text whenever the timer reports a checkpoint. Two references exist, the best lap and
 * the day's, and the visual settings choose between them. The timer works in hundredths while the
 * circuit stores milliseconds, so values are converted on the way in and out.
 */
#include "controller/PredictiveLap.h"

#include <utility>
#include <vector>

#include "core/Time.h"
#include "core/VisualSettings.h"
#include "gps/LineCrossing.h"
#include "gps/Track.h"

namespace {

// In hundredths: gaps beyond 59.99 seconds either way are shown as dashes.
constexpr std::int32_t kDistaccoMassimo = 5999;

const char* const kTempoVuoto = "-:--.--";
const char* const kFuori = "-----";

std::int32_t centesimi(const Time& t) { return static_cast<std::int32_t>(t.hundredths()); }

// The value must not be negative, because the cast would turn it into a huge time; callers pass
// the size of a gap and add the sign themselves.
QString testoTempo(std::int32_t centesimi, int codice) {
  return QString::fromStdString(Time::fromHundredths(static_cast<unsigned>(centesimi)).toString(codice));
}

// The circuit keeps milliseconds; the no-time value stays 59:59.00.
std::vector<std::int32_t> inMillisecondi(const std::vector<std::int32_t>& centesimi) {
  std::vector<std::int32_t> ms;
  ms.reserve(centesimi.size());
  for (std::int32_t c : centesimi) ms.push_back(c * 10);
  return ms;
}

}  // namespace

PredictiveLap::PredictiveLap(LapTimer& timer, Azioni azioni)
    : timer_(timer), azioni_(std::move(azioni)), testoMostrato_(QLatin1String(kTempoVuoto)) {}

// The division drops the last digit: 83456 ms becomes 8345. Values written by inMillisecondi come
// back exactly.
std::int32_t PredictiveLap::centesimiRiferimento(std::int32_t ms) { return ms / 10; }

// Restarts the text's clock but leaves testoMostrato_ alone, so the old text stays until the next
// calculation. Without a circuit the timer gets an empty list.
void PredictiveLap::creaCheckpointPredictive() {
  testoLavoro_ = QLatin1String(kTempoVuoto);
  ultimoCambio_ = azioni_.trascorsoMs();
  checkpointMostrato_ = 0;
  std::vector<TrackLine> linee;
  const Track* circuito = azioni_.circuito();
  if (circuito != nullptr) {
    for (std::size_t i = 0; i < circuito->getMapPointCount(); ++i) linee.push_back(calcolaLineaCheckpoint(i));
  }
  timer_.setCheckpoints(std::move(linee));
}

TrackLine PredictiveLap::calcolaLineaCheckpoint(std::size_t i) const {
  const Track* circuito = azioni_.circuito();
  if (circuito == nullptr || i >= circuito->getMapPointCount()) return TrackLine();
  const std::size_t n = circuito->getMapPointCount();
  const Position punto = circuito->getMapPoint(i);
  // A map of one point has no direction of its own: it lies on the finish
  // line, whose heading it takes.
  int verso = circuito->getFinishLine().heading();
  if (n > 1) {
    // Each point takes the direction towards the next one, and the last takes that of the segment
    // reaching it. With four points, point 1 uses 1 to 2 and point 3 uses 2 to 3.
    const Position da = circuito->getMapPoint(i + 1 < n ? i : i - 1);
    const Position a = circuito->getMapPoint(i + 1 < n ? i + 1 : i);
    verso = headingBetween(da.longitude().value(), da.latitude().value(), a.longitude().value(),
                           a.latitude().value());
  }
  TrackLine linea(punto, static_cast<unsigned>(verso));
  linea.setValid(true);
  return linea;
}

// With giroInCorso false it sets up the checkpoints and drops references that no longer fit; with
// true it judges the lap giro, in hundredths, as a new reference.
void PredictiveLap::preparaPredictive(bool giroInCorso, std::int32_t giro) {
  Track* circuito = azioni_.circuito();
  if (!giroInCorso) {
    creaCheckpointPredictive();
    if (circuito == nullptr) return;
    // The references belong to one finish line and one map.
    const std::size_t punti = circuito->getMapPointCount();
    const TrackLine traguardo = circuito->getFinishLine();
    if (circuito->getPredictiveReferenceLine() != traguardo || circuito->getPredictiveBestCount() != punti) {
      circuito->clearPredictiveBest();
      circuito->setPredictiveReferenceLine(traguardo);
    }
    const Date oggi = azioni_.dataUltimoFix();
    if (circuito->getReferenceDate() != oggi || circuito->getPredictiveReferenceLine() != traguardo ||
        circuito->getPredictiveDayCount() != punti) {
      circuito->clearPredictiveDay();
      circuito->setReferenceDate(oggi);
      circuito->setPredictiveReferenceLine(traguardo);
    }
    return;
  }
  // A lap this short changes neither the references nor the checkpoints.
  if (giro < LapTimer::kMinimumLap) return;
  if (circuito != nullptr) {
    // The best lap is only read here, so this must run before giro is recorded as the best;
    // otherwise the comparison fails and its checkpoint times are not stored. An equal lap keeps
    // the older reference.
    if (giro < centesimi(circuito->getBestLap())) impostaRiferimentoPredictive();
    if (giro < centesimi(circuito->getPredictiveDayLap())) {
      circuito->setPredictiveDay(inMillisecondi(timer_.checkpointTimes()));
      circuito->setPredictiveReferenceLine(circuito->getFinishLine());
      circuito->setPredictiveDayLap(Time::fromHundredths(static_cast<unsigned>(giro)));
      circuito->setReferenceDate(azioni_.dataUltimoFix());
    }
  }
  // Comes last because the timer's checkpoint times have to be copied before it is given a new
  // list.
  creaCheckpointPredictive();
}

void PredictiveLap::impostaRiferimentoPredictive() {
  Track* circuito = azioni_.circuito();
  if (circuito == nullptr) return;
  circuito->setPredictiveBest(inMillisecondi(timer_.checkpointTimes()));
  circuito->setPredictiveReferenceLine(circuito->getFinishLine());
}

void PredictiveLap::calcolaPuntoPredictive() {
  if (timer_.timeCheckpoints()) calcolaDeltaPredictive();
}

// Needs a circuit, which the caller has checked. prossimo is the checkpoint still ahead, so the
// comparison uses the one before it, and 0 means none has been passed yet.
QString PredictiveLap::testoNuovo(std::size_t prossimo) {
  const Track* circuito = azioni_.circuito();
  const bool giornata = visualSettingsPista.getPredictiveReference() == 1;
  const std::size_t conteggio =
      giornata ? circuito->getPredictiveDayCount() : circuito->getPredictiveBestCount();
  if (prossimo == 0 || prossimo >= conteggio) return QLatin1String(kFuori);
  const std::size_t k = prossimo - 1;
  const std::int32_t tempo = timer_.checkpointTimes()[k];
  const std::int32_t riferimento =
      centesimiRiferimento(giornata ? circuito->getPredictiveDay(k) : circuito->getPredictiveBest(k));

  if (visualSettingsPista.getPredictiveMode() == 0) {
    if (riferimento == kNessunTempo) return QLatin1String(kFuori);
    const std::int32_t distacco = tempo - riferimento;
    // Noted before the range test, so an excessive gap shows dashes at once instead of keeping the
    // old text.
    checkpointMostrato_ = prossimo;
    if (distacco < -kDistaccoMassimo || distacco > kDistaccoMassimo) return QLatin1String(kFuori);
    return distacco <= 0 ? QLatin1Char('-') + testoTempo(-distacco, 7)
                         : QLatin1Char('+') + testoTempo(distacco, 7);
  }
  const std::int32_t giroRiferimento =
      centesimi(giornata ? circuito->getPredictiveDayLap() : circuito->getBestLap());
  if (giroRiferimento >= kNessunTempo) return QLatin1String(kFuori);
  // For example, 4210 at the checkpoint against 4250 in a reference lap of 9000 predicts 8960,
  // which is 89.60 seconds.
  const std::int32_t previsto = tempo - riferimento + giroRiferimento;
  if (previsto <= 0) return QLatin1String(kFuori);
  checkpointMostrato_ = prossimo;
  return previsto < kNessunTempo ? testoTempo(previsto, 5) : QLatin1String(kFuori);
}

void PredictiveLap::calcolaDeltaPredictive() {
  if (azioni_.circuito() == nullptr) {
    testoLavoro_ = testoMostrato_ = QLatin1String(kTempoVuoto);
    return;
  }
  const std::size_t prossimo = timer_.nextCheckpoint();
  // Must come before the test below, since a usable result moves checkpointMostrato_ up to
  // prossimo. If 4 was the last one shown, 6 without a text keeps the old one, while 10 is six
  // away and lets the dashes through.
  const QString nuovo = testoNuovo(prossimo);
  // Checkpoints that gave no text keep the last good one a few places on.
  if (prossimo > checkpointMostrato_ && prossimo - checkpointMostrato_ <= 5) {
    testoMostrato_ = testoLavoro_;
    return;
  }
  const std::int64_t adesso = azioni_.trascorsoMs();
  // A text that comes too early is dropped, not queued; a later checkpoint brings a fresh one.
  if (adesso - ultimoCambio_ > kCambioTestoMs) {
    ultimoCambio_ = adesso;
    testoMostrato_ = testoLavoro_ = nuovo;
  } else {
    testoMostrato_ = testoLavoro_;
  }
}
