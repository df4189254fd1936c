/*
 * Places and paints what the live pages have in common. Two tables turn a cell number into a
 * screen point and the caption points derive from it; a page paints its captions into a background
 * pixmap and moves its cells to the matching points, so digits and captions stay together.
 */
#include "pages/live/LiveGrid.h"

#include <QPainter>

#include "core/Style.h"
#include "core/VisualSettings.h"
#include "display/DisplayItems.h"
#include "display/widgets/LCDNumber.h"

namespace LiveGrid {

namespace {

constexpr int kColonne[] = {40, 310, 580};
constexpr int kRighe[] = {50, 170, 290, 410};
constexpr int kRientroDidascalia = 15;
const char* const kSfondoGrigio = ":gui/res/sfondoOnlineGrigio.png";

}  // namespace

// k must not be negative. k = 6 gives column 1, row 2, so (310, 290).
QPoint posizioneCella(int k) { return {kColonne[(k / 4) % 3], kRighe[k % 4]}; }

QPoint puntoDidascalia(int k) { return posizioneCella(k) - QPoint(kRientroDidascalia, kRientroDidascalia); }

QPixmap sfondoConDidascalie(const std::vector<Didascalia>& didascalie) {
  return sfondoConDidascalie(didascalie, QString::fromLatin1(kSfondoGrigio));
}

QPixmap sfondoConDidascalie(const std::vector<Didascalia>& didascalie, const QString& immagine) {
  QPixmap sfondo(immagine);
  QPainter painter(&sfondo);
  painter.setPen(Qt::yellow);
  painter.setFont(font26Bold);
  for (const Didascalia& d : didascalie) painter.drawText(d.punto, d.testo);
  // The painter has to let go of the pixmap before it is returned.
  painter.end();
  return sfondo;
}

std::array<LCDNumber*, kCelle> creaCelle(QWidget* page) {
  std::array<LCDNumber*, kCelle> celle{};
  for (LCDNumber*& cella : celle) {
    cella = new LCDNumber(page);
    cella->display(0);
  }
  return celle;
}

int velocitaMostrata(float nodi) {
  return int(nodi * DisplayItem::fattoreUnita(currentVisualSettings->getUnitaVel()));
}

}  // namespace LiveGrid
