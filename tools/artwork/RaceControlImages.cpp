#include "Areas.h"
#include "ArtworkSet.h"
#include "Paint.h"

// The race-control frame of the race screen and the flags of race
// direction shown in it: a waving cloth on a short pole, 180 x 160, sized to
// sit in the frame above a message of two lines.

namespace {

constexpr int kWidth = 180;
constexpr int kHeight = 160;

const QColor kYellow(250, 215, 0);
const QColor kRed(215, 30, 30);
const QColor kGreen(20, 160, 60);
const QColor kBlue(30, 90, 220);
const QColor kBlack(15, 15, 15);
const QColor kWhite(248, 248, 248);
const QColor kOrange(245, 130, 20);

// The cloth: a rectangle whose top and bottom edges wave once.
QPainterPath cloth(const QRectF& b) {
  const double wave = b.height() * 0.06;
  QPainterPath path(b.topLeft());
  path.cubicTo(QPointF(b.left() + b.width() / 3, b.top() - wave),
               QPointF(b.left() + 2 * b.width() / 3, b.top() + wave), b.topRight());
  path.lineTo(b.bottomRight());
  path.cubicTo(QPointF(b.left() + 2 * b.width() / 3, b.bottom() + wave),
               QPointF(b.left() + b.width() / 3, b.bottom() - wave), b.bottomLeft());
  path.closeSubpath();
  return path;
}

// A flag whose cloth the drawing paints, clipped to it, in the cloth's box.
void flag(ArtworkSet& set, const QString& name, std::function<void(QPainter&, const QRectF&)> paint) {
  set.add(name, kWidth, kHeight, [paint](QPainter& p, const QSize& s) {
    // The pole.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 200, 205));
    p.drawRoundedRect(QRectF(4, 6, 8, s.height() - 8), 3, 3);
    p.setBrush(QColor(230, 230, 235));
    p.drawEllipse(QRectF(2, 1, 12, 12));
    const QRectF box(12, 14, s.width() - 16, s.height() - 44);
    const QPainterPath path = cloth(box);
    p.save();
    p.setClipPath(path);
    paint(p, box.adjusted(0, -10, 0, 10));
    // A soft fold across the cloth.
    QLinearGradient fold(box.topLeft(), box.topRight());
    fold.setColorAt(0.0, QColor(0, 0, 0, 0));
    fold.setColorAt(0.45, QColor(0, 0, 0, 45));
    fold.setColorAt(0.7, QColor(255, 255, 255, 35));
    fold.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.fillRect(box.adjusted(0, -10, 0, 10), fold);
    p.restore();
    p.setPen(QPen(QColor(60, 60, 60), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
  });
}

void plain(ArtworkSet& set, const QString& name, const QColor& colour) {
  flag(set, name, [colour](QPainter& p, const QRectF& b) { p.fillRect(b, colour); });
}

}  // namespace

void addRaceControlImages(ArtworkSet& set) {
  // The frame around a flag and its message, opaque over the areas and
  // titles it covers.
  set.add("messaggioX2.png", 330, 260, [](QPainter& p, const QSize& s) {
    panel(p, QRectF(0, 0, s.width(), s.height()), QColor(10, 10, 14), kWhite, 12, 3);
  });
  plain(set, "bandieraVerde.png", kGreen);
  plain(set, "bandieraBianca.png", kWhite);
  plain(set, "bandieraBlu.png", kBlue);
  plain(set, "bandieraNera.png", kBlack);
  plain(set, "bandieraGialla.png", kYellow);
  plain(set, "bandieraRossa.png", kRed);
  // White with a red cross.
  flag(set, "bandieraCroce.png", [](QPainter& p, const QRectF& b) {
    p.fillRect(b, kWhite);
    p.setPen(QPen(kRed, b.height() * 0.16, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(b.left(), b.center().y()), QPointF(b.right(), b.center().y()));
    p.drawLine(QPointF(b.center().x(), b.top()), QPointF(b.center().x(), b.bottom()));
  });
  // Black with an orange disc.
  flag(set, "bandieraNeraTondo.png", [](QPainter& p, const QRectF& b) {
    p.fillRect(b, kBlack);
    p.setPen(Qt::NoPen);
    p.setBrush(kOrange);
    const double r = b.height() * 0.28;
    p.drawEllipse(b.center(), r, r);
  });
  // Yellow with red upright stripes.
  flag(set, "bandieraGiallaRossa.png", [](QPainter& p, const QRectF& b) {
    p.fillRect(b, kYellow);
    const double w = b.width() / 8;
    for (int k = 1; k < 8; k += 2) p.fillRect(QRectF(b.left() + k * w, b.top(), w, b.height()), kRed);
  });
  // Two yellow flags side by side.
  flag(set, "bandieraDoppia.png", [](QPainter& p, const QRectF& b) {
    p.fillRect(b, kYellow);
    p.setPen(QPen(kBlack, 4.0));
    p.drawLine(QPointF(b.center().x(), b.top()), QPointF(b.center().x(), b.bottom()));
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow.darker(115));
    p.drawRect(QRectF(b.center().x() + 2, b.top(), b.width() / 2, b.height()));
  });
  // The safety car board: "SC" on yellow.
  flag(set, "bandieraSafety.png", [](QPainter& p, const QRectF& b) {
    p.fillRect(b, kYellow);
    centredText(p, b, "SC", kBlack, 64);
  });
  // Chequered, six squares across.
  flag(set, "bandieraScacchi.png", [](QPainter& p, const QRectF& b) {
    p.fillRect(b, kWhite);
    const double cell = b.width() / 6;
    for (int row = 0; row * cell < b.height(); ++row)
      for (int col = 0; col < 6; ++col)
        if ((row + col) % 2 == 0)
          p.fillRect(QRectF(b.left() + col * cell, b.top() + row * cell, cell, cell), kBlack);
  });
}
