/*
 * Adds two full-screen update pictures to the artwork set, each painted by a lambda that captures
 * nothing and works from fixed pixel positions. Both lay down the background first, since it
 * covers the whole picture, then draw a USB key, an arrow and the target from left to right, and
 * the captions last. The helpers share no state except the painter, whose pen and brush they leave
 * changed.
 */
#include "Areas.h"
#include "ArtworkSet.h"
#include "Paint.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;

void background(QPainter& p, const QSize& s) {
  const QRectF all(0, 0, s.width(), s.height());
  carbonWeave(p, all, QColor(14, 14, 16), QColor(30, 30, 34), 10);
  // Equal x coordinates make the gradient vertical; its partial alpha tints the weave instead of
  // hiding it.
  QLinearGradient shade(0, 0, 0, s.height());
  shade.setColorAt(0.0, QColor(0, 0, 0, 120));
  shade.setColorAt(1.0, QColor(10, 30, 60, 160));
  p.fillRect(all, shade);
}

// A USB key lying flat, its plug to the right.
void usbKey(QPainter& p, const QRectF& body) {
  panel(p, body, QColor(40, 90, 170), QColor(200, 220, 255), 14, 3);
  // The plug extends beyond the body by half its height, so callers must leave room: a body of
  // 170x80 at x = 110 ends at 280 and its plug at 320, short of the arrow at 340.
  const QRectF plug(body.right(), body.center().y() - body.height() * 0.28, body.height() * 0.5,
                    body.height() * 0.56);
  panel(p, plug, QColor(200, 200, 205), QColor(120, 120, 125), 3, 2);
  p.fillRect(QRectF(plug.left() + plug.width() * 0.35, plug.top() + plug.height() * 0.2, plug.width() * 0.25,
                    plug.height() * 0.2),
             QColor(60, 60, 65));
  p.fillRect(QRectF(plug.left() + plug.width() * 0.35, plug.top() + plug.height() * 0.6, plug.width() * 0.25,
                    plug.height() * 0.2),
             QColor(60, 60, 65));
}

// A thick arrow pointing right.
void flowArrow(QPainter& p, const QRectF& box, const QColor& colour) {
  QPolygonF shape;
  const double mid = box.center().y();
  // Half the shaft's thickness, measured either way from the middle: a box 80 high gives 17.6, so
  // a shaft 35.2 thick.
  const double shaft = box.height() * 0.22;
  const double head = box.left() + box.width() * 0.6;
  shape << QPointF(box.left(), mid - shaft) << QPointF(head, mid - shaft) << QPointF(head, box.top())
        << QPointF(box.right(), mid) << QPointF(head, box.bottom()) << QPointF(head, mid + shaft)
        << QPointF(box.left(), mid + shaft);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPolygon(shape);
}

// The acquisition board: a chip with its pins.
void chip(QPainter& p, const QRectF& body) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(170, 170, 175));
  const int pins = 6;
  for (int i = 0; i < pins; ++i) {
    const double step = body.height() / pins;
    // Each pin fills 0.4 of its step with 0.3 free on either side, which centres the row on the
    // body's height. The pins stick out 18 pixels beyond the body left and right.
    const double y = body.top() + step * (i + 0.3);
    p.drawRect(QRectF(body.left() - 18, y, 18, step * 0.4));
    p.drawRect(QRectF(body.right(), y, 18, step * 0.4));
  }
  panel(p, body, QColor(28, 28, 30), QColor(120, 120, 125), 6, 2);
  centredText(p, body, "BRASK", QColor(230, 230, 230), 22);
}

}  // namespace

void addUpdateImages(ArtworkSet& set) {
  // The board firmware page: key to board, above the progress line.
  set.add("firmware.png", kScreenWidth, kScreenHeight, [](QPainter& p, const QSize& s) {
    background(p, s);
    // Key, arrow and chip share the centre line y = 170; moving one means moving all three.
    usbKey(p, QRectF(110, 130, 170, 80));
    flowArrow(p, QRectF(340, 130, 120, 80), QColor(255, 214, 0));
    chip(p, QRectF(530, 100, 140, 140));
    centredText(p, QRectF(0, 20, s.width(), 60), QStringLiteral("Aggiornamento firmware"), Qt::white, 34);
    centredText(p, QRectF(0, 270, s.width(), 40), QStringLiteral("Non toccare i tasti"), QColor(255, 214, 0),
                24);
  });
  // The program update page: key to the dashboard.
  set.add("software.png", kScreenWidth, kScreenHeight, [](QPainter& p, const QSize& s) {
    background(p, s);
    usbKey(p, QRectF(110, 180, 170, 80));
    flowArrow(p, QRectF(340, 180, 120, 80), QColor(255, 214, 0));
    panel(p, QRectF(520, 150, 180, 140), QColor(20, 20, 24), QColor(200, 200, 205), 10, 4);
    // The screen sits 15 pixels inside the housing on every side; its border colour is fully
    // transparent.
    panel(p, QRectF(535, 165, 150, 110), QColor(40, 90, 170), QColor(0, 0, 0, 0), 4, 0);
    centredText(p, QRectF(0, 40, s.width(), 60), QStringLiteral("Aggiornamento software"), Qt::white, 36);
    centredText(p, QRectF(0, 340, s.width(), 40), QStringLiteral("Copia in corso..."), QColor(255, 214, 0),
                26);
  });
}
