#include <QtMath>

#include "Areas.h"
#include "ArtworkSet.h"
#include "Paint.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;

// A regular octagon with flat sides up, down, left and right.
QPolygonF octagon(const QPointF& c, double radius) {
  QPolygonF poly;
  for (int k = 0; k < 8; ++k) {
    const double a = qDegreesToRadians(22.5 + 45.0 * k);
    poly << QPointF(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a));
  }
  return poly;
}

// The STOP sign over the whole screen: the field, an octagon with a rim and
// the word, in the two colours that alternate.
void stopSign(QPainter& p, const QSize& s, const QColor& field, const QColor& sign, const QColor& word) {
  p.fillRect(QRectF(0, 0, s.width(), s.height()), field);
  const QPointF centre(s.width() / 2.0, s.height() / 2.0);
  const double radius = s.height() * 0.47;
  p.setPen(QPen(word, 14.0));
  p.setBrush(sign);
  p.drawPolygon(octagon(centre, radius));
  p.setPen(QPen(word, 4.0));
  p.setBrush(Qt::NoBrush);
  p.drawPolygon(octagon(centre, radius - 22));
  centredText(p, QRectF(0, 0, s.width(), s.height()), "STOP", word, 124);
}

}  // namespace

void addMenuImages(ArtworkSet& set) {
  // The hotspot page: a dark field with the WiFi waves low on the right,
  // clear of the rows.
  set.add("sfondoHotspot.png", kScreenWidth, kScreenHeight, [](QPainter& p, const QSize& s) {
    p.fillRect(QRectF(0, 0, s.width(), s.height()), QColor(8, 16, 30));
    const QPointF base(s.width() - 150, s.height() - 50);
    p.setBrush(Qt::NoBrush);
    for (int k = 1; k <= 3; ++k) {
      p.setPen(QPen(QColor(40, 110, 190, 190), 16, Qt::SolidLine, Qt::RoundCap));
      const double r = 40.0 * k;
      p.drawArc(QRectF(base.x() - r, base.y() - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 110, 190, 190));
    p.drawEllipse(base, 12, 12);
  });
  // The settings menus' background: dark, so that white and grey captions
  // and the yellow of a value being edited read well on it.
  set.add("sfondoOpzioni.png", kScreenWidth, kScreenHeight, [](QPainter& p, const QSize& s) {
    const QRectF all(0, 0, s.width(), s.height());
    carbonWeave(p, all, QColor(14, 14, 16), QColor(30, 30, 34), 10);
    QLinearGradient shade(0, 0, 0, s.height());
    shade.setColorAt(0.0, QColor(0, 0, 0, 150));
    shade.setColorAt(0.5, QColor(0, 0, 0, 60));
    shade.setColorAt(1.0, QColor(10, 30, 60, 140));
    p.fillRect(all, shade);
  });
  set.add("stopGiallo.png", kScreenWidth, kScreenHeight, [](QPainter& p, const QSize& s) {
    stopSign(p, s, QColor(255, 214, 0), QColor(200, 16, 16), QColor(255, 255, 255));
  });
  set.add("stopRosso.png", kScreenWidth, kScreenHeight, [](QPainter& p, const QSize& s) {
    stopSign(p, s, QColor(200, 16, 16), QColor(255, 214, 0), QColor(0, 0, 0));
  });
}
