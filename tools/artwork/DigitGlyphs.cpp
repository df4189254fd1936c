/*
 * Adds one 28 x 52 picture for each digit, the space, the minus sign and the full stop. Digits and
 * minus come from a bit mask of lit segments, the full stop is a plain dot and the space draws
 * nothing. The drawings are only stored here and run when the set is rendered.
 */
#include <QtGlobal>

#include "Areas.h"
#include "ArtworkSet.h"
#include "Paint.h"

namespace {

constexpr int kCellWidth = 28;
constexpr int kCellHeight = 52;
const QColor kLit(245, 245, 245);

// Seven segments a..g of a 28 x 52 cell, as bits 0..6.
void segments(QPainter& p, int mask) {
  const double t = 4.0;  // thickness
  const double l = 6.0, r = 22.0, top = 6.0, mid = 26.0, bot = 46.0;
  auto horizontal = [&](double y) {
    QPolygonF s;
    // The tips stop 1 pixel short of the corners, so lit neighbours stay apart: at the top left
    // this one begins at x 7, the vertical one at y 7.
    s << QPointF(l + 1, y) << QPointF(l + t, y - t / 2) << QPointF(r - t, y - t / 2) << QPointF(r - 1, y)
      << QPointF(r - t, y + t / 2) << QPointF(l + t, y + t / 2);
    p.drawPolygon(s);
  };
  auto vertical = [&](double x, double y0, double y1) {
    QPolygonF s;
    s << QPointF(x, y0 + 1) << QPointF(x + t / 2, y0 + t) << QPointF(x + t / 2, y1 - t) << QPointF(x, y1 - 1)
      << QPointF(x - t / 2, y1 - t) << QPointF(x - t / 2, y0 + t);
    p.drawPolygon(s);
  };
  p.setPen(Qt::NoPen);
  p.setBrush(kLit);
  if (mask & 1) horizontal(top);
  if (mask & 2) vertical(r, top, mid);
  if (mask & 4) vertical(r, mid, bot);
  if (mask & 8) horizontal(bot);
  if (mask & 16) vertical(l, mid, bot);
  if (mask & 32) vertical(l, top, mid);
  if (mask & 64) horizontal(mid);
}

// Glyph size 0, named by the character code minus 32.
QString glyphName(char c) { return QString("0_%1.png").arg(int(c) - 32); }

}  // namespace

void addDigitGlyphs(ArtworkSet& set) {
  // Entry d is the mask of digit d: 0x5B for 2 is 1 + 2 + 8 + 16 + 64, so top, upper right,
  // bottom, lower left and middle.
  static const int kMasks[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  for (int d = 0; d < 10; ++d) {
    const int mask = kMasks[d];
    // '0' has code 48, so the digits become 0_16.png to 0_25.png.
    set.add(glyphName(char('0' + d)), kCellWidth, kCellHeight,
            [mask](QPainter& p, const QSize&) { segments(p, mask); });
  }
  set.add(glyphName(' '), kCellWidth, kCellHeight, [](QPainter&, const QSize&) {});
  set.add(glyphName('-'), kCellWidth, kCellHeight, [](QPainter& p, const QSize&) { segments(p, 64); });
  set.add(glyphName('.'), kCellWidth, kCellHeight, [](QPainter& p, const QSize&) {
    p.setPen(Qt::NoPen);
    p.setBrush(kLit);
    p.drawEllipse(QRectF(11, 42, 6, 6));
  });
}
