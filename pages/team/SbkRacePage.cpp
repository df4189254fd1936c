/*
 * Builds the race view once and then refreshes it from the packets passed to aggiornaValori.
 * creaLayout makes the widgets and paints the fixed captions into the background; layoutCompatto
 * moves the switch captions and values between two placements. An update writes the values, picks
 * the layout, shows the message parts and last asks the controller for the STOP or pit page. The
 * stop latch is kept in the cockpit, the arming of the speed check in controlloVel.
 */
#include "pages/team/SbkRacePage.h"

#include <QLabel>
#include <QPainter>

#include "display/widgets/RevCounter.h"
#include "pages/team/SbkDisplay.h"
#include "pages/team/SbkPacket.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"

namespace {

constexpr unsigned kRpmMassimi = 15000;
// The two limits leave a gap: 49 can leave the page and 51 arms the check, while exactly 50 does
// neither.
constexpr unsigned kVelocitaBox = 49;
constexpr unsigned kVelocitaGara = 50;
constexpr unsigned kCodiciStop[] = {35, 37, 39, 56};

const SbkOverlay::Posti kPosti = {
    {320, 145}, {550, 260}, {520, 280}, {330, 175}, {520, 285}, {560, 265}, {500, 220}, {655, 220}, 200,
};

// Captions and values of the two switches in each layout.
struct Disposizione {
  int pixelDidascalia;
  int pixelValore;
  QPoint didascaliaA, didascaliaD, valoreA, valoreD;
};
// The value points and the size 200 repeat numbers in kPosti. creaLayout applies this entry to the
// captions alone, so the tables must agree for the values to return to their first place after a
// compact spell.
const Disposizione kNormale = {30, 200, {525, 420}, {670, 420}, {500, 220}, {655, 220}};
const Disposizione kCompatta = {20, 65, {635, 191}, {740, 191}, {595, 150}, {695, 150}};

bool codiceStop(unsigned codice) {
  for (unsigned c : kCodiciStop)
    if (c == codice) return true;
  return false;
}

}  // namespace

SbkRacePage::SbkRacePage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(controller, parent), cockpit(cockpit) {
  creaLayout();
}

void SbkRacePage::creaLayout() {
  QPalette tavolozza = palette();
  tavolozza.setColor(QPalette::WindowText, Qt::white);
  setPalette(tavolozza);

  tempoGiro = new SbkDisplay(this, 8, {90, 375}, {380, 80});
  migliorGiro = new SbkDisplay(this, 8, {90, 245}, {380, 80});
  acqua = new SbkDisplay(this, 3, {600, 15}, {200, 110});
  contagiri = new RevCounter(this);
  contagiri->move(10, 20);
  contagiri->setRpmMin(0);
  contagiri->setRpmMax(kRpmMassimi);
  sopra.creaIndicatori(this, kPosti);
  logo = new QLabel(this);
  logo->setPixmap(QPixmap(QStringLiteral(":gui/res/r1.png")));
  logo->resize(logo->pixmap(Qt::ReturnByValue).size());
  logo->move(585, 160);
  // Made after the logo because later siblings are stacked on top, so a message can cover it.
  sopra.creaMessaggi(this, kPosti);
  didascaliaA = SbkOverlay::etichetta(this, QStringLiteral("SW A"), Qt::green, kNormale.pixelDidascalia,
                                      kNormale.didascaliaA);
  didascaliaD = SbkOverlay::etichetta(this, QStringLiteral("SW D"), Qt::red, kNormale.pixelDidascalia,
                                      kNormale.didascaliaD);

  sfondo = QPixmap(QStringLiteral(":gui/res/sfondoContagiriSBK.png"));
  QPainter p(&sfondo);
  p.drawPixmap(580, 145, QPixmap(QStringLiteral(":gui/res/mapBig.png")));
  p.setPen(Qt::white);
  p.setFont(SbkOverlay::font(22));
  p.drawText(670, 140, QStringLiteral("Water Temp."));
  p.setFont(SbkOverlay::font(25));
  p.drawText(310, 240, QStringLiteral("Best Lap:"));
  p.drawText(310, 370, QStringLiteral("Lap Time:"));
  p.end();
  PagePattern::setBackground(this, sfondo);
  layoutRidotto = false;
}

void SbkRacePage::layoutCompatto(bool compatto) {
  layoutRidotto = compatto;
  const Disposizione& d = compatto ? kCompatta : kNormale;
  didascaliaA->setFont(SbkOverlay::font(d.pixelDidascalia));
  didascaliaD->setFont(SbkOverlay::font(d.pixelDidascalia));
  sopra.valoreSwitchA()->setFont(SbkOverlay::font(d.pixelValore));
  sopra.valoreSwitchD()->setFont(SbkOverlay::font(d.pixelValore));
  // These labels are placed by hand, so a new font does not resize them; going from 65 back to 200
  // without this would cut the digits.
  for (QLabel* l : {didascaliaA, didascaliaD, sopra.valoreSwitchA(), sopra.valoreSwitchD()}) l->adjustSize();
  didascaliaA->move(d.didascaliaA);
  didascaliaD->move(d.didascaliaD);
  sopra.valoreSwitchA()->move(d.valoreA);
  sopra.valoreSwitchD()->move(d.valoreD);
  logo->setVisible(!compatto);
}

void SbkRacePage::aggiornaValori(SensorDataPacket p) {
  contagiri->setRpm(SbkPacket::giri(p));
  acqua->mostra(QString::asprintf("%d", SbkPacket::acqua(p)));
  sopra.aggiornaSwitch(SbkPacket::switchA(p), SbkPacket::switchD(p));
  tempoGiro->mostra(SbkPacket::formattaTempo(SbkPacket::tempoGiro(p)));
  // Without this test the no-lap marker would be shown as a real lap of 9:59.999.
  const unsigned migliore = SbkPacket::migliorGiro(p);
  migliorGiro->mostra(migliore == SbkPacket::kNessunGiro ? QStringLiteral("-:--.---")
                                                         : SbkPacket::formattaTempo(migliore));
  const int codice = SbkPacket::codiceBandiere(p);
  const bool messaggio = sopra.aggiornaMessaggio(p);
  sopra.aggiornaIndicatori(SbkPacket::indicatori(p), messaggio);

  // The pit time hides any message code.
  const int pit = SbkPacket::tempoPit(p);
  const bool pitMostrato = pit > 0;
  const bool codiceMostrato = !pitMostrato && codice != 0;
  // The layout is redone on a change, not on each packet. With a pit time of 1234 and a code, the
  // page turns compact and shows the time; when the time drops to 0 and the code remains, the code
  // takes its place and the layout stays as it is.
  if ((pitMostrato || codiceMostrato) && !layoutRidotto)
    layoutCompatto(true);
  else if (!pitMostrato && !codiceMostrato && layoutRidotto)
    layoutCompatto(false);
  sopra.mostraSfondoMessaggio(messaggio);
  sopra.mostraPit(pitMostrato, pit);
  sopra.mostraCodice(codiceMostrato, codice);

  // The STOP sign once per latch, not while the system starts.
  if (codiceStop(SbkPacket::codiceStop(p)) && !cockpit->getValoreSbk() && !cockpit->isAvvioInCorso()) {
    // The latch is set before the page change, so later packets repeating the stop code do not
    // open the page again while it holds.
    cockpit->setValoreSbk(true);
    controller->goToPage(PageId::kStopPage);
  }

  const unsigned v = SbkPacket::velocita(p);
  if (v <= kVelocitaBox && controlloVel) controller->goToPage(PageId::kSbk1Page);
  if (v > kVelocitaGara) {
    controlloVel = true;
    cockpit->setFlagSbk(true);
  }
}

// Lets the page stay up at low speed: after this call a packet at 30 changes nothing, until one
// above 50 arms the check again.
void SbkRacePage::evitaControlloVel() { controlloVel = false; }

QString SbkRacePage::testoTempoGiro() const { return tempoGiro->testo(); }
QString SbkRacePage::testoMigliorGiro() const { return migliorGiro->testo(); }
QString SbkRacePage::testoAcqua() const { return acqua->testo(); }
bool SbkRacePage::isLogoVisibile() const { return logo->isVisibleTo(this); }

void SbkRacePage::handleKeyUpLong() { cockpit->mostraPaginaSbk(false); }

void SbkRacePage::handleKeyDownLong() { controller->goToPage(PageId::kOpzioniSBK); }
