/*
 * Sums up today's laps on the current circuit in seven caption and value rows. The constructor
 * builds the rows with placeholder texts, and loadPageData replaces them after one pass over the
 * circuit's sessions that gathers count, sum, top speed, best lap and best sectors. Times are
 * handled as whole hundredths of a second, with one large value standing for "no time", and become
 * text through the local tempo. Long UP, the one key in use, goes back.
 */
#include "pages/laps/DettagliDayPage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cstdint>
#include <vector>

#include "core/Date.h"
#include "core/Style.h"
#include "gps/Lap.h"
#include "gps/Session.h"
#include "gps/Track.h"
#include "gps/TrackManager.h"
#include "pages/laps/LapPages.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"

namespace {

// Marks a missing time, in hundredths: 3599 seconds. It is also the starting value of the minimum
// searches, so a minimum still equal to it means that no lower time was found.
constexpr std::int32_t kNessunTempo = 359900;
constexpr int kCaptionWidth = 500;
constexpr int kValueWidth = 245;
// The last row gives its caption 10 pixels more and its value 10 fewer; both kinds of row add up
// to 745, which keeps the right edges of the values in line.
constexpr int kLastCaptionWidth = 510;
constexpr int kLastValueWidth = 235;

struct Riga {
  const char* caption;
  const char* iniziale;
};
// The order is fixed by loadPageData, which writes to valori by number: 0 laps, 1 speed, 2 best, 3
// ideal, 4 and 5 the gaps, 6 the average. A row moved here must be moved there too.
const Riga kRighe[DettagliDayPage::kRighe] = {
    {QT_TRANSLATE_NOOP("DettagliDayPage", "   Numero giri:"), "399"},
    {QT_TRANSLATE_NOOP("DettagliDayPage", "   Velocita max:"), "299 km/h"},
    {QT_TRANSLATE_NOOP("DettagliDayPage", "   Best Lap:"), "1:23.99"},
    {QT_TRANSLATE_NOOP("DettagliDayPage", "   Ideal Lap:"), "1.59.99"},
    {QT_TRANSLATE_NOOP("DettagliDayPage", "   Gap BestLap assoluto:"), "+ 1:45.00"},
    {QT_TRANSLATE_NOOP("DettagliDayPage", "   Gap IdealLap assoluto:"), "+ 1:32.89"},
    {QT_TRANSLATE_NOOP("DettagliDayPage", "   Media giri effettuati:"), "1.59.99"},
};

QFrame* spazio(QWidget* page, int height) {
  auto* frame = new QFrame(page);
  frame->setFrameShape(QFrame::NoFrame);
  frame->setFixedSize(780, height);
  return frame;
}

std::int32_t centesimi(const Time& t) { return static_cast<std::int32_t>(t.hundredths()); }

// The cast to unsigned would turn a negative count into a huge time, so callers must pass zero or
// more.
QString tempo(std::int32_t c) { return LapPages::tempo(Time::fromHundredths(static_cast<unsigned>(c))); }

}  // namespace

DettagliDayPage::DettagliDayPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(tr("Dettagli del giorno "), controller, parent), cockpit(cockpit) {
  layout->addWidget(spazio(this, 7));
  auto* colonna = new QVBoxLayout;
  colonna->setSpacing(5);
  for (int i = 0; i < kRighe; ++i) {
    const bool ultima = i == kRighe - 1;
    auto* riga = new QHBoxLayout;
    riga->setAlignment(Qt::AlignLeft);
    // The leading :: picks the table of texts; a plain kRighe in this class is the number of rows.
    auto* caption = new QLabel(tr(::kRighe[i].caption), this);
    caption->setFont(font36Bold);
    caption->setFixedWidth(ultima ? kLastCaptionWidth : kCaptionWidth);
    valori[static_cast<std::size_t>(i)] = new QLabel(QString::fromLatin1(::kRighe[i].iniziale), this);
    QLabel* valore = valori[static_cast<std::size_t>(i)];
    valore->setFont(font36Bold);
    valore->setFixedWidth(ultima ? kLastValueWidth : kValueWidth);
    valore->setAlignment(Qt::AlignRight);
    riga->addWidget(caption);
    riga->addWidget(valore);
    colonna->addLayout(riga);
  }
  layout->addLayout(colonna);
  layout->addWidget(spazio(this, 40));
  layout->addStretch();
}

void DettagliDayPage::loadPageData() {
  const Track* corrente = cockpit->getTrackCorrente();
  // With no current circuit the labels keep the texts they have.
  if (corrente == nullptr) return;
  const Track circuito = *corrente;
  const TrackManager* libreria = cockpit->getTrackManager();
  const std::vector<Session> sessioni =
      libreria != nullptr ? libreria->getSessions(circuito) : std::vector<Session>();
  int giri = 0;
  // 64 bits: ten thousand laps of an hour overflow 32.
  std::int64_t somma = 0;
  float velocita = 0;
  std::uint32_t migliore = kNessunTempo;
  std::uint32_t settori[4] = {kNessunTempo, kNessunTempo, kNessunTempo, kNessunTempo};
  const Date oggi;
  // Counts down with an unsigned index: three sessions give 2, 1, 0, and an empty list ends at
  // once because the test comes before the decrement takes effect in the body. The results do not
  // depend on the order.
  for (std::size_t i = sessioni.size(); i-- > 0;) {
    if (sessioni[i].getDate() != oggi) continue;
    for (const Lap& g : sessioni[i].getLaps()) {
      ++giri;
      somma += centesimi(g.lapTime);
      if (g.topSpeed > velocita) velocita = g.topSpeed;
      if (g.lapTime.hundredths() < migliore) migliore = g.lapTime.hundredths();
      for (int k = 0; k < 4; ++k)
        if (g.sectorTime[k].hundredths() < settori[k]) settori[k] = g.sectorTime[k].hundredths();
    }
  }
  // As many sectors as were timed today: with no split line, the best lap.
  std::int32_t idealeGiorno = static_cast<std::int32_t>(migliore);
  // The last sector with a time decides how many are added. With bests of 3000, 3100 and 2900 and
  // no fourth, the ideal lap is 9000 hundredths, or 90 seconds.
  if (settori[3] != kNessunTempo)
    idealeGiorno = static_cast<std::int32_t>(settori[0] + settori[1] + settori[2] + settori[3]);
  else if (settori[2] != kNessunTempo)
    idealeGiorno = static_cast<std::int32_t>(settori[0] + settori[1] + settori[2]);
  else if (settori[1] != kNessunTempo)
    idealeGiorno = static_cast<std::int32_t>(settori[0] + settori[1]);

  const std::int32_t best = static_cast<std::int32_t>(migliore);
  valori[0]->setText(QString::asprintf("%3d", giri));
  valori[1]->setText(
      QString::asprintf(LapPages::inMiglia() ? "%.1f Mph" : "%.1f Km/h", static_cast<double>(velocita)));
  valori[2]->setText(best == kNessunTempo ? QStringLiteral("---") : tempo(best));
  // A sum of sectors can pass the marker without being equal to it, hence a comparison by size and
  // not the equality test used for the best lap.
  valori[3]->setText(idealeGiorno > kNessunTempo - 1 ? QStringLiteral("---") : tempo(idealeGiorno));
  // The test for zero laps also guards the division, which drops the remainder: 25000 hundredths
  // over 3 laps give 8333.
  valori[6]->setText(giri == 0 ? QStringLiteral("---") : tempo(static_cast<std::int32_t>(somma / giri)));
  const std::int32_t bestCircuito = centesimi(circuito.getBestLap());
  // A gap is shown when there are laps today and the circuit's best is known and not slower than
  // today's. Today's 8450 against 8300 gives 150 hundredths; equal times give a gap of zero. The
  // last test also keeps a negative difference away from tempo.
  valori[4]->setText(giri == 0 || bestCircuito == kNessunTempo || bestCircuito > best
                         ? QStringLiteral("---")
                         : QStringLiteral("+ %1").arg(tempo(best - bestCircuito)));
  const std::int32_t idealCircuito = centesimi(circuito.getIdealLap());
  // Same rule for the ideal lap, with one more test: today's ideal must itself be below the
  // marker.
  valori[5]->setText(giri == 0 || idealCircuito == kNessunTempo || idealeGiorno < idealCircuito ||
                             idealeGiorno > kNessunTempo - 1
                         ? QStringLiteral("---")
                         : QStringLiteral("+ %1").arg(tempo(idealeGiorno - idealCircuito)));
}

void DettagliDayPage::handleKeyUpLong() { controller->back(); }
