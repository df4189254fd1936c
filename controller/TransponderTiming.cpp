/*
 * Turns the board's crossing lines into finish and split times for LapTiming. handleX2Signal logs
 * each line, drops it while the option is off or avvioInCorso() answers true, checks its value,
 * and then picks doTimingX2 or doTimingSplitX2 by the line's prefix, the transponder type and
 * whether a lap runs. The lap state itself stays in giri_.
 */
#include "controller/TransponderTiming.h"

#include <QDebug>
#include <QStringList>
#include <stdexcept>
#include <utility>

#include "controller/LapTiming.h"
#include "core/StringConversions.h"
#include "vehicle/ConversionSettings.h"

namespace {

// 24 h x 3600 s x 100 hundredths = 8640000, the first value that is no time of day; 8639999 is
// 23:59:59.99.
constexpr unsigned kCentesimiGiorno = 8640000;

}  // namespace

TransponderTiming::TransponderTiming(LapTiming& giri, Azioni azioni)
    : giri_(giri), azioni_(std::move(azioni)) {}

void TransponderTiming::handleX2Signal(const QString& s) {
  const bool attivo = conversionSettings.isTransponderAttivo();
  const bool avvio = azioni_.avvioInCorso();
  azioni_.logString(QString::asprintf("$X2,handleSignal,%d,%d,%d", attivo ? 1 : 0, avvio ? 1 : 0,
                                      giri_.statoGiro() == 0 ? 1 : 0));
  if (!attivo || avvio) return;
  qDebug("Handle finish");
  const QStringList campi = s.split(QLatin1Char(','));
  if (campi.size() < 2 || campi[1].isEmpty()) return;
  unsigned valore = 0;
  try {
    valore = stringToUInt(campi[1].toStdString());
  } catch (const std::runtime_error&) {
    // The packet handling writes the number itself; anything else is no event.
    qDebug("tempo non valido: %s", qPrintable(campi[1]));
    return;
  }
  qDebug("tempo=%d", int(valore));
  // A crossing time is a time of the day: anything past it is no crossing,
  // and would make a lap of days.
  if (valore >= kCentesimiGiorno) {
    qDebug("tempo fuori dal giorno: %u", valore);
    return;
  }
  const unsigned tipo = conversionSettings.getTransponder();
  // With type 2, "$X2T_FINISH,4512345" gives 4512345, or 12:32:03.45, to doTimingX2; with type 3
  // the same line times nothing.
  if (s.startsWith(QLatin1String("$X2T_FINISH")) && (tipo == 2 || tipo == 4)) doTimingX2(valore);
  if (s.startsWith(QLatin1String("$X2T_LAP")) && (tipo == 3 || tipo == 5)) doTimingX2(valore);
  // A split needs a lap to belong to, and statoGiro() 0 means that none runs.
  if (giri_.statoGiro() == 0) return;
  for (int n = 1; n <= 3; ++n) {
    if (s.startsWith(QString::asprintf("$X2T_SPLIT%d", n))) doTimingSplitX2(valore, n);
  }
}

void TransponderTiming::doTimingX2(unsigned valore) {
  qDebug("do timing finish");
  azioni_.logString(QString::asprintf("$X2,doTimingX2,%d,%d", int(valore), giri_.statoGiro() == 0 ? 1 : 0));
  if (giri_.circuito() == nullptr) return;
  if (giri_.statoGiro() == 0) qDebug("gestisci start");
  // The cast keeps the value when it comes from handleX2Signal, which lets through less than
  // 8640000.
  giri_.finishRiportato(static_cast<std::int32_t>(valore));
}

void TransponderTiming::doTimingSplitX2(unsigned valore, int n) {
  azioni_.logString(QString::asprintf("$X2,doTimingSplitX2,%d,%d", int(valore), n));
  giri_.splitRiportato(n, static_cast<std::int32_t>(valore));
}
