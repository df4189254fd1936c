/*
 * Draws the lap pages' backgrounds, warning sign, map placeholders, marker flags and legend, and
 * registers each under its resource name. The helpers take the size or box to fill and scale most
 * of their shapes to it, so one helper can serve several pictures. Nothing is painted at
 * registration: the stored drawings run later, each on its own transparent image. The flags and
 * the legend share the colour constants, which keeps the key in step with the markers.
 */
#include <QPainterPath>
#include <QtMath>

#include "Areas.h"
#include "ArtworkSet.h"
#include "Paint.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;

// The dark field of the lap pages, with a tint of their own.
void field(QPainter& p, const QSize& s, const QColor& tint) {
  const QRectF all(0, 0, s.width(), s.height());
  carbonWeave(p, all, QColor(14, 14, 16), QColor(28, 28, 32), 10);
  // The gradient goes over the weave and must stay translucent: an opaque tint would hide the
  // carbon towards the bottom edge.
  QLinearGradient shade(0, 0, 0, s.height());
  shade.setColorAt(0.0, QColor(0, 0, 0, 150));
  shade.setColorAt(0.6, QColor(0, 0, 0, 70));
  shade.setColorAt(1.0, tint);
  p.fillRect(all, shade);
}

// A stopwatch's dial, faint, in the lower right corner.
void stopwatch(QPainter& p, const QPointF& c, double r) {
  const QColor ink(255, 255, 255, 28);
  p.setPen(QPen(ink, 10));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r, r);
  p.setBrush(ink);
  p.setPen(Qt::NoPen);
  // The button floats just above the ring. For r = 95 its lower edge is 102.6 above the centre,
  // while the 10-pixel ring ends at 100.
  p.drawRoundedRect(QRectF(c.x() - r * 0.12, c.y() - r - r * 0.28, r * 0.24, r * 0.2), 4, 4);
  p.setPen(QPen(ink, 4));
  for (int k = 0; k < 12; ++k) {
    // One tick every 30 degrees, from 0.78 to 0.9 of the radius; for r = 95 they end at 85.5,
    // inside the ring's inner edge at 90.
    const double a = qDegreesToRadians(30.0 * k);
    p.drawLine(QPointF(c.x() + std::cos(a) * r * 0.78, c.y() + std::sin(a) * r * 0.78),
               QPointF(c.x() + std::cos(a) * r * 0.9, c.y() + std::sin(a) * r * 0.9));
  }
  p.setPen(QPen(ink, 8, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c, QPointF(c.x() + r * 0.45, c.y() - r * 0.45));
}

// A waste bin, faint, in the lower right corner.
void bin(QPainter& p, const QRectF& box) {
  const QColor ink(255, 255, 255, 30);
  p.setPen(QPen(ink, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  // The lid line lies 12% down the box, which leaves the space above it for the handle: 24 pixels
  // for a box 200 high.
  const double lid = box.top() + box.height() * 0.12;
  p.drawLine(QPointF(box.left(), lid), QPointF(box.right(), lid));
  p.drawRect(
      QRectF(box.center().x() - box.width() * 0.15, box.top(), box.width() * 0.3, box.height() * 0.12));
  QPolygonF body;
  body << QPointF(box.left() + box.width() * 0.08, lid)
       << QPointF(box.left() + box.width() * 0.18, box.bottom())
       << QPointF(box.right() - box.width() * 0.18, box.bottom())
       << QPointF(box.right() - box.width() * 0.08, lid);
  p.drawPolygon(body);
  for (int k = 1; k <= 3; ++k) {
    // The ribs fall at 0.35, 0.5 and 0.65 of the width, symmetric about the middle of the tapering
    // body.
    const double x = box.left() + box.width() * (0.2 + 0.15 * k);
    p.drawLine(QPointF(x, lid + box.height() * 0.12), QPointF(x, box.bottom() - box.height() * 0.1));
  }
}

// The shape of a circuit, dashed: what a recorded trace would look like.
void ghostCircuit(QPainter& p, const QRectF& box) {
  QPainterPath path;
  const double w = box.width(), h = box.height(), x = box.left(), y = box.top();
  // The last curve ends on this starting point, so the circuit closes. Some control points lie on
  // or beyond the box edge, such as 1.02 of the width, but they only pull the curve and it stays
  // inside.
  path.moveTo(x + w * 0.15, y + h * 0.75);
  path.cubicTo(x + w * 0.0, y + h * 0.4, x + w * 0.2, y + h * 0.05, x + w * 0.45, y + h * 0.2);
  path.cubicTo(x + w * 0.6, y + h * 0.3, x + w * 0.7, y + h * 0.0, x + w * 0.88, y + h * 0.2);
  path.cubicTo(x + w * 1.02, y + h * 0.35, x + w * 0.9, y + h * 0.9, x + w * 0.6, y + h * 0.85);
  path.cubicTo(x + w * 0.45, y + h * 0.82, x + w * 0.35, y + h * 1.0, x + w * 0.15, y + h * 0.75);
  QPen pen(QColor(120, 120, 130), 3, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

// The layout is in fractions of the picture, so the small and the full-screen version share it;
// only the text size must be passed in. The circuit ends at 0.72 of the height and the caption
// begins at 0.74, so the two don't overlap.
void noMap(QPainter& p, const QSize& s, int textPixels) {
  p.fillRect(QRectF(0, 0, s.width(), s.height()), QColor(0, 0, 0));
  p.setPen(QPen(QColor(70, 70, 80), 2));
  p.setBrush(Qt::NoBrush);
  // Inset by half the pen's width, so that the whole 2-pixel border falls within the image.
  p.drawRect(QRectF(1, 1, s.width() - 2, s.height() - 2));
  ghostCircuit(p, QRectF(s.width() * 0.2, s.height() * 0.12, s.width() * 0.6, s.height() * 0.6));
  centredText(p, QRectF(0, s.height() * 0.74, s.width(), s.height() * 0.2), "Mappa non disponibile",
              QColor(170, 170, 180), textPixels);
}

// A flag on a pole whose foot is the picture's bottom-left corner: the
// point the page places it at lies there.
void flag(QPainter& p, const QSize& s, const QColor& cloth, bool chequered) {
  // A 2-pixel pen centred on x = 1 covers 0 to 2, exactly up to where the cloth begins; at x = 0
  // half the pole would be cut off.
  p.setPen(QPen(QColor(240, 240, 240), 2));
  p.drawLine(QPointF(1, 0), QPointF(1, s.height()));
  const QRectF cloth_(2, 0, s.width() - 2, s.height() * 0.7);
  p.setPen(QPen(QColor(0, 0, 0), 1));
  p.setBrush(cloth);
  p.drawRect(cloth_);
  if (!chequered) return;
  const int cols = 6, rowsCount = 3;
  // Fractional cells fill the cloth exactly: at 30 x 15 it is 28 x 10.5, giving cells of about
  // 4.67 x 3.5. Only those with an even row plus column are painted black; the others keep the
  // cloth's colour.
  const double cw = cloth_.width() / cols, ch = cloth_.height() / rowsCount;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0));
  for (int r = 0; r < rowsCount; ++r)
    for (int c = 0; c < cols; ++c)
      if ((r + c) % 2 == 0) p.drawRect(QRectF(cloth_.left() + c * cw, cloth_.top() + r * ch, cw, ch));
}

const QColor kGreen(40, 200, 70);
const QColor kYellow(250, 220, 30);
const QColor kAzure(60, 180, 250);
const QColor kPink(250, 110, 190);

}  // namespace

void addLapPageImages(ArtworkSet& set) {
  set.add("sfondoCrono.png", kScreenWidth, kScreenHeight, [](QPainter& p, const QSize& s) {
    field(p, s, QColor(10, 50, 30, 150));
    // At 800 x 480 the centre is (670, 360), so the dial reaches down to about 460 and stays clear
    // of the edges.
    stopwatch(p, QPointF(s.width() - 130, s.height() - 120), 95);
  });
  set.add("sfondoTrash.png", kScreenWidth, kScreenHeight, [](QPainter& p, const QSize& s) {
    field(p, s, QColor(60, 15, 10, 150));
    bin(p, QRectF(s.width() - 230, s.height() - 250, 160, 200));
  });
  set.add("warning.png", 56, 50, [](QPainter& p, const QSize& s) {
    QPolygonF t;
    t << QPointF(s.width() / 2.0, 3) << QPointF(s.width() - 3, s.height() - 3) << QPointF(3, s.height() - 3);
    p.setPen(QPen(QColor(30, 30, 30), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(250, 200, 0));
    p.drawPolygon(t);
    // The text box runs from 12 to 48, which centres the mark at 30 instead of 25, down where the
    // triangle is wider.
    centredText(p, QRectF(0, 12, s.width(), s.height() - 14), "!", QColor(20, 20, 20), 30);
  });
  // Draws nothing, so the image stays fully transparent at the same size as warning.png.
  set.add("warning_vuoto.png", 56, 50, [](QPainter&, const QSize&) {});
  set.add("noMappa.png", 290, 182, [](QPainter& p, const QSize& s) { noMap(p, s, 18); });
  set.add("noMappaBig.png", kScreenWidth, kScreenHeight,
          [](QPainter& p, const QSize& s) { noMap(p, s, 34); });
  set.add("traguardo.png", 30, 15,
          [](QPainter& p, const QSize& s) { flag(p, s, QColor(255, 255, 255), true); });
  set.add("traguardoVerde.png", 20, 15, [](QPainter& p, const QSize& s) { flag(p, s, kGreen, false); });
  set.add("traguardoGiallo.png", 20, 15, [](QPainter& p, const QSize& s) { flag(p, s, kYellow, false); });
  set.add("traguardoAzzurro.png", 20, 15, [](QPainter& p, const QSize& s) { flag(p, s, kAzure, false); });
  set.add("traguardoRosa.png", 20, 15, [](QPainter& p, const QSize& s) { flag(p, s, kPink, false); });
  // What each marker of the map page stands for.
  set.add("legenda.png", 170, 112, [](QPainter& p, const QSize& s) {
    panel(p, QRectF(1, 1, s.width() - 2, s.height() - 2), QColor(0, 0, 0, 200), QColor(120, 120, 130), 6, 2);
    // The order here is the order of the rows, and the loop below counts to four by itself: a new
    // key needs both that limit and the picture's height changed.
    const struct {
      const char* text;
      QColor colour;
    } keys[] = {{"Traguardo", kGreen}, {"Split 1", kYellow}, {"Split 2", kAzure}, {"Split 3", kPink}};
    for (int k = 0; k < 4; ++k) {
      // Rows start at 10, 35, 60 and 85; the last pole ends at 101, within the height of 112.
      const double y = 10 + k * 25;
      p.setPen(QPen(QColor(240, 240, 240), 2));
      p.drawLine(QPointF(13, y), QPointF(13, y + 16));
      p.setPen(QPen(QColor(0, 0, 0), 1));
      p.setBrush(keys[k].colour);
      p.drawRect(QRectF(14, y, 20, 11));
      // Text takes its colour from the pen, which is still black from the cloth's outline.
      p.setPen(QColor(240, 240, 240));
      p.setFont(vera(17));
      // The text box is 22 high and starts 3 above the row, so its middle is at y + 8, level with
      // the middle of the pole.
      p.drawText(QRectF(44, y - 3, s.width() - 50, 22), Qt::AlignLeft | Qt::AlignVCenter, keys[k].text);
    }
  });
}
