/*
 * Painting helpers of two kinds. Those that take a painter change its pen, brush or font between
 * save and restore, so the caller's settings survive the call. The others only build a font, path
 * or polygon, which the caller draws with its own pen and brush.
 */
#include "Paint.h"

#include <QtMath>

QFont vera(int pixels, bool bold) {
  QFont font("Bitstream Vera Sans");
  font.setPixelSize(pixels);
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  return font;
}

void centredText(QPainter& p, const QRectF& box, const QString& text, const QColor& colour, int pixels,
                 bool bold) {
  p.save();
  p.setFont(vera(pixels, bold));
  p.setPen(colour);
  p.drawText(box, Qt::AlignCenter, text);
  p.restore();
}

void panel(QPainter& p, const QRectF& box, const QColor& fill, const QColor& border, double radius,
           double borderWidth) {
  p.save();
  if (border.alpha() == 0) {
    p.setPen(Qt::NoPen);
  } else {
    p.setPen(QPen(border, borderWidth));
  }
  p.setBrush(fill);
  // Half of a stroke falls outside the shape it follows, so the shape shrinks by half the border:
  // a width of 3 insets it by 1.5 and the border ends exactly on the box.
  const double inset = border.alpha() == 0 ? 0.0 : borderWidth / 2.0;
  p.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), radius, radius);
  p.restore();
}

void lampBase(QPainter& p, const QRectF& box, const QColor& colour) {
  QLinearGradient shade(box.topLeft(), box.bottomLeft());
  shade.setColorAt(0.0, colour.lighter(130));
  shade.setColorAt(1.0, colour.darker(130));
  p.save();
  p.setPen(QPen(QColor(40, 40, 40), 2.0));
  p.setBrush(shade);
  p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 6, 6);
  p.restore();
}

QPainterPath heartPath(const QRectF& r) {
  QPainterPath path;
  const double w = r.width(), h = r.height(), x = r.x(), y = r.y();
  // Both curves run between the bottom tip and the notch at 28% of the height. The second mirrors
  // the first, so a changed control point needs its twin changed too.
  path.moveTo(x + w / 2, y + h);
  path.cubicTo(x - w * 0.05, y + h * 0.55, x + w * 0.05, y - h * 0.05, x + w / 2, y + h * 0.28);
  path.cubicTo(x + w * 0.95, y - h * 0.05, x + w * 1.05, y + h * 0.55, x + w / 2, y + h);
  return path;
}

QPolygonF hexagon(const QPointF& c, double radius) {
  QPolygonF poly;
  for (int k = 0; k < 6; ++k) {
    // Corner 0 lies at 0 degrees, directly right of the centre, which puts points at left and
    // right.
    const double a = qDegreesToRadians(60.0 * k);
    poly << QPointF(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a));
  }
  return poly;
}

void carbonWeave(QPainter& p, const QRectF& area, const QColor& dark, const QColor& light, int cell) {
  p.save();
  p.fillRect(area, dark);
  p.setPen(Qt::NoPen);
  // The cell size must be positive or the loops never advance. Cells are not cut at the right and
  // bottom: width 166 with cell 6 paints to 168, so a caller filling part of a picture must clip.
  for (int y = int(area.top()); y < area.bottom(); y += cell) {
    for (int x = int(area.left()); x < area.right(); x += cell) {
      // Neighbouring cells alternate between a horizontal and a vertical sheen; with cell 8, (0,
      // 0) is horizontal and (8, 0) vertical.
      const bool across = ((x / cell) + (y / cell)) % 2 == 0;
      QLinearGradient g(x, y, across ? x + cell : x, across ? y : y + cell);
      g.setColorAt(0.0, dark);
      g.setColorAt(0.5, light);
      g.setColorAt(1.0, dark);
      p.setBrush(g);
      p.drawRect(QRectF(x + 0.5, y + 0.5, cell - 1, cell - 1));
    }
  }
  p.restore();
}

QPolygonF arrow(const QRectF& b, bool up) {
  QPolygonF poly;
  // The head takes half the height, and the shaft is 36% of the width, 18% to each side of the
  // centre.
  const double cx = b.center().x();
  if (up) {
    poly << QPointF(cx, b.top()) << QPointF(b.right(), b.center().y())
         << QPointF(cx + b.width() * 0.18, b.center().y()) << QPointF(cx + b.width() * 0.18, b.bottom())
         << QPointF(cx - b.width() * 0.18, b.bottom()) << QPointF(cx - b.width() * 0.18, b.center().y())
         << QPointF(b.left(), b.center().y());
  } else {
    poly << QPointF(cx, b.bottom()) << QPointF(b.right(), b.center().y())
         << QPointF(cx + b.width() * 0.18, b.center().y()) << QPointF(cx + b.width() * 0.18, b.top())
         << QPointF(cx - b.width() * 0.18, b.top()) << QPointF(cx - b.width() * 0.18, b.center().y())
         << QPointF(b.left(), b.center().y());
  }
  return poly;
}
