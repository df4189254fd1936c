#include <QtMath>

#include "Areas.h"
#include "ArtworkSet.h"
#include "Paint.h"
#include "display/widgets/RevCounterGeometry.h"

namespace {

constexpr QPointF kCentroArco{400.0, 444.0};

QPointF polar(double radius, double degrees) {
  const double a = qDegreesToRadians(degrees);
  return {kCentroArco.x() + radius * std::cos(a), kCentroArco.y() + radius * std::sin(a)};
}

}  // namespace

void addRevCounterImages(ArtworkSet& set) {
  // Thousands of revolutions on the dial and arc scales.
  for (int n = 0; n <= 17; ++n) {
    set.add(QString("%1T.png").arg(n), 40, 30, [n](QPainter& p, const QSize& s) {
      const QRectF box(0, 0, s.width(), s.height());
      centredText(p, box.translated(1, 1), QString::number(n), QColor(0, 0, 0, 160), 24);
      centredText(p, box, QString::number(n), QColor(250, 250, 250), 24);
    });
  }
  // The housing of the arc: its rims and end caps; the segments show
  // through the middle.
  set.add("nicchie.png", 800, 480, [](QPainter& p, const QSize&) {
    const TabellaArco& t = tabellaArco();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(90, 90, 95), 5.0, Qt::SolidLine, Qt::RoundCap));
    QPainterPath inner, outer;
    inner.moveTo(t.A[0]);
    outer.moveTo(t.B[0]);
    for (int i = 1; i < kSegmentiArco; ++i) {
      inner.lineTo(t.A[i]);
      outer.lineTo(t.B[i]);
    }
    inner.lineTo(t.D[90]);
    outer.lineTo(t.C[90]);
    p.drawPath(inner);
    p.drawPath(outer);
    p.drawLine(t.A[0], t.B[0]);
    p.drawLine(t.D[90], t.C[90]);
    // A tick outside the arc at each tenth of the scale.
    p.setPen(QPen(QColor(150, 150, 155), 3.0));
    for (int i = 0; i <= 90; i += 9) {
      const QLineF edge(t.A[i], t.B[i]);
      QLineF tick(edge.p2(), edge.pointAt(1.25));
      p.drawLine(tick);
    }
  });
  // The separators that cut the arc into its segments.
  set.add("rettangoli.png", 800, 480, [](QPainter& p, const QSize&) {
    const TabellaArco& t = tabellaArco();
    p.setPen(QPen(QColor(15, 15, 18), 2.0));
    for (int i = 1; i < kSegmentiArco; ++i) p.drawLine(t.A[i], t.B[i]);
  });
  // The shift-light glow above the end of the arc: red hexagons that fade
  // in towards the top of the scale.
  set.add("esagoniRossi2.png", 800, 480, [](QPainter& p, const QSize&) {
    constexpr double kRaggio = 11.0;
    for (int ring = 0; ring < 3; ++ring) {
      const double r = 400.0 + ring * 19.0;
      const double step = qRadiansToDegrees(2.0 * kRaggio * 1.05 / r);
      for (double a = -150.0 + (ring % 2) * step / 2; a <= -30.0; a += step) {
        const QPointF c = polar(r, a);
        if (c.y() < kRaggio) continue;
        p.setPen(QPen(QColor(255, 90, 60), 1.5));
        p.setBrush(QColor(220, 20, 10, 170));
        p.drawPolygon(hexagon(c, kRaggio));
      }
    }
  });
}
