/*
 * Turns each incoming packet into what the pit screen shows, and leaves the screen when the
 * motorcycle speeds up. The constructor builds the widgets once, in an order that fixes which lies
 * over which, and paints the fixed captions into one background picture. aggiornaValori then
 * decodes a packet through SbkPacket, fills the page's own displays and hands the rest to the
 * overlay, which holds the shared indicators and texts. The keys change the page, or flip
 * mostraOlio, which the next packet reads.
 */
#include "pages/team/Sbk1Page.h"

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
constexpr unsigned kVelocitaGara = 50;

const SbkOverlay::Posti kPosti = {
    {320, 150}, {220, 255}, {195, 285}, {330, 180}, {190, 280}, {240, 255}, {595, 150}, {695, 150}, 65,
};

}  // namespace

Sbk1Page::Sbk1Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(controller, parent), cockpit(cockpit) {
  creaLayout();
}

void Sbk1Page::creaLayout() {
  QPalette tavolozza = palette();
  tavolozza.setColor(QPalette::WindowText, Qt::white);
  setPalette(tavolozza);

  grande = new SbkDisplay(this, 5, {425, 330}, {400, 120});
  acqua = new SbkDisplay(this, 4, {80, 330}, {400, 120});
  batteria = new SbkDisplay(this, 4, {590, 15}, {200, 110});
  contagiri = new RevCounter(this);
  contagiri->move(10, 20);
  contagiri->setRpmMin(0);
  contagiri->setRpmMax(kRpmMassimi);
  // Qt stacks later siblings over earlier ones: the indicators come before the panel so that it
  // can cover them, and the messages after it so that the pit time and the codes stay readable on
  // it.
  sopra.creaIndicatori(this, kPosti);
  pannello = new QLabel(this);
  pannello->setPixmap(QPixmap(QStringLiteral(":gui/res/messaggio.jpg")));
  pannello->resize(pannello->pixmap(Qt::ReturnByValue).size());
  pannello->move(165, 245);
  pannello->hide();
  sopra.creaMessaggi(this, kPosti);
  // Sized to "OIL P:" once: the right-aligned caption keeps its right edge.
  didascaliaGrande = SbkOverlay::etichetta(this, QStringLiteral("OIL P:"), Qt::white, 30, {684, 274});
  didascaliaGrande->setAlignment(Qt::AlignRight);

  sfondo = QPixmap(QStringLiteral(":gui/res/sfondoContagiriNero.png"));
  QPainter p(&sfondo);
  p.drawPixmap(580, 145, QPixmap(QStringLiteral(":gui/res/mapBig.png")));
  p.setFont(SbkOverlay::font(20));
  p.setPen(Qt::green);
  p.drawText(635, 210, QStringLiteral("SW A"));
  p.setPen(Qt::red);
  p.drawText(740, 210, QStringLiteral("SW D"));
  p.setPen(Qt::white);
  p.setFont(SbkOverlay::font(22));
  p.drawText(670, 140, QStringLiteral("Battery"));
  p.setFont(SbkOverlay::font(30));
  p.drawText(285, 300, QStringLiteral("Water T:"));
  // The painter must finish before the pixmap it draws on is handed over as the background.
  p.end();
  PagePattern::setBackground(this, sfondo);
}

void Sbk1Page::aggiornaValori(SensorDataPacket p) {
  const unsigned giri = SbkPacket::giri(p);
  contagiri->setRpm(giri);
  grande->mostra(mostraOlio ? QString::asprintf("%.1f", SbkPacket::pressioneOlio(p))
                            : QString::asprintf("%d", int(giri)));
  acqua->mostra(QString::asprintf("%d", SbkPacket::acqua(p)));
  sopra.aggiornaSwitch(SbkPacket::switchA(p), SbkPacket::switchD(p));
  batteria->mostra(QString::asprintf("%.1f", double(SbkPacket::batteria(p))));
  const bool messaggio = sopra.aggiornaMessaggio(p);
  const int codice = SbkPacket::codiceSospensioni(p);
  const int pit = SbkPacket::tempoPit(p);
  // A pit time above 0 wins over a suspension code, and either one swaps the water display for the
  // panel. With pit 1234 and code 15 the time shows; once pit is 0 the code does.
  const bool pitMostrato = pit > 0;
  const bool codiceMostrato = !pitMostrato && codice != 0;
  sopra.aggiornaIndicatori(SbkPacket::indicatori(p), messaggio);
  acqua->setVisible(!pitMostrato && !codiceMostrato);
  pannello->setVisible(pitMostrato || codiceMostrato);
  sopra.mostraSfondoMessaggio(messaggio);
  sopra.mostraPit(pitMostrato, pit);
  sopra.mostraCodice(codiceMostrato, codice);
  // The limit is strict: 50 stays here, 51 goes back, after the widgets have taken this packet's
  // values.
  if (SbkPacket::velocita(p) > kVelocitaGara) controller->back();
}

QString Sbk1Page::testoGrande() const { return grande->testo(); }
QString Sbk1Page::didascalia() const { return didascaliaGrande->text(); }
QString Sbk1Page::testoBatteria() const { return batteria->testo(); }
bool Sbk1Page::isPannelloVisibile() const { return pannello->isVisibleTo(this); }

void Sbk1Page::handleKeyUpShort() { controller->goToPage(PageId::kSbk2Page); }

void Sbk1Page::handleKeyUpLong() { cockpit->mostraPaginaSbk(true); }

void Sbk1Page::handleKeyDownShort() {
  // The caption changes at once, but the digits keep the old quantity until aggiornaValori runs
  // again.
  mostraOlio = !mostraOlio;
  didascaliaGrande->setText(mostraOlio ? QStringLiteral("OIL P:") : QStringLiteral("RPM:"));
}

void Sbk1Page::handleKeyDownLong() { controller->goToPage(PageId::kOpzioniSBK); }
