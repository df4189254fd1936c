#include "Areas.h"
#include "ArtworkSet.h"
#include "Paint.h"
#include "display/RaceScreenStyles.h"

// The live data pages' backgrounds, the box pages' background and the
// display configuration page's previews of the race screen's areas and of
// the box cells.

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;
constexpr int kPreviewWidth = 355;
constexpr int kPreviewHeight = 193;
const QColor kYellow(255, 214, 0);
const QColor kOutline(225, 228, 232);
const QColor kFaint(120, 124, 132);

// The live pages' grey: a soft vertical shade.
void grey(QPainter& p, const QSize& s) {
  QLinearGradient shade(0, 0, 0, s.height());
  shade.setColorAt(0.0, QColor(70, 73, 79));
  shade.setColorAt(1.0, QColor(38, 40, 44));
  p.fillRect(QRectF(0, 0, s.width(), s.height()), shade);
}

// The twelve places of the live grid, three columns by four rows, each
// holding a caption above a row of seven digit cells.
void liveGrid(QPainter& p) {
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 4; ++row) {
      const QRectF place(14 + 270 * column, 8 + 120 * row, 238, 106);
      panel(p, place, QColor(0, 0, 0, 70), QColor(110, 114, 122), 8, 1.5);
      panel(p, QRectF(place.x() + 22, place.y() + 40, 200, 56), QColor(0, 0, 0, 110), Qt::transparent, 4);
    }
  }
}

// The box pages' cells: 3 columns by 4 rows of 250 x 112, the title at the
// top and the 220 x 65 value below it.
QRectF boxCell(int cell) { return QRectF(12 + 265 * (cell % 3), 4 + 118 * (cell / 3), 250, 112); }

// The race screen at preview scale.
QRectF scaled(const QRectF& r) {
  const double sx = double(kPreviewWidth - 4) / kScreenWidth;
  const double sy = double(kPreviewHeight - 4) / kScreenHeight;
  return QRectF(2 + r.x() * sx, 2 + r.y() * sy, r.width() * sx, r.height() * sy);
}

void screenOutline(QPainter& p, const QSize& s) {
  p.fillRect(QRectF(0, 0, s.width(), s.height()), QColor(22, 23, 26));
  p.setPen(QPen(kOutline, 2.0));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(1, 1, s.width() - 2, s.height() - 2), 4, 4);
}

// The outline of a layout's centre value and four areas; area `filled`
// (1..4) in yellow, none when 0.
void layoutPreview(QPainter& p, const QSize& s, RaceScreenStyles::Layout layout, int filled) {
  screenOutline(p, s);
  const RaceScreenStyles::Geometria& g = RaceScreenStyles::geometria(layout);
  p.save();
  p.setClipRect(QRectF(2, 2, s.width() - 4, s.height() - 4));
  panel(p, scaled(g.lcdCentrale), Qt::transparent, kFaint, 3, 1.5);
  for (int area = 1; area <= 4; ++area) {
    const QRectF box = scaled(g.lcdArea[area - 1]);
    if (area == filled) {
      panel(p, box, kYellow, QColor(120, 100, 0), 3, 1.5);
      centredText(p, box, QString::number(area), QColor(30, 30, 30), 18);
    } else {
      panel(p, box, Qt::transparent, kOutline, 3, 1.5);
    }
  }
  p.restore();
}

}  // namespace

void addLivePageImages(ArtworkSet& set) {
  set.add("onlineSfondo.png", kScreenWidth, kScreenHeight, [](QPainter& p, const QSize& s) { grey(p, s); });
  set.add("sfondoOnlineGrigio.png", kScreenWidth, kScreenHeight, [](QPainter& p, const QSize& s) {
    grey(p, s);
    liveGrid(p);
  });
  // Twelve rounded black boxes with white borders on carbon.
  set.add("sfondoWss.png", kScreenWidth, kScreenHeight, [](QPainter& p, const QSize& s) {
    carbonWeave(p, QRectF(0, 0, s.width(), s.height()), QColor(16, 16, 18), QColor(44, 44, 50), 8);
    for (int cell = 0; cell < 12; ++cell)
      panel(p, boxCell(cell), QColor(0, 0, 0), QColor(240, 240, 240), 12, 3);
  });

  using RaceScreenStyles::Layout;
  set.add("DisplayAn.png", kPreviewWidth, kPreviewHeight,
          [](QPainter& p, const QSize& s) { layoutPreview(p, s, Layout::A, 0); });
  const struct {
    const char* pattern;
    Layout layout;
  } sets[] = {{"Display%1.png", Layout::A}, {"Display%1An.png", Layout::B}, {"DisplayTech%1.png", Layout::C}};
  for (const auto& look : sets) {
    for (int area = 1; area <= 4; ++area) {
      const Layout layout = look.layout;
      set.add(QString(look.pattern).arg(area), kPreviewWidth, kPreviewHeight,
              [layout, area](QPainter& p, const QSize& s) { layoutPreview(p, s, layout, area); });
    }
  }
  for (int cell = 1; cell <= 12; ++cell) {
    set.add(QString("pos%1.png").arg(cell), kPreviewWidth, kPreviewHeight,
            [cell](QPainter& p, const QSize& s) {
              screenOutline(p, s);
              for (int c = 1; c <= 12; ++c) {
                const QRectF box = scaled(boxCell(c - 1)).adjusted(2, 2, -2, -2);
                if (c == cell) {
                  panel(p, box, kYellow, QColor(120, 100, 0), 4, 1.5);
                  centredText(p, box, QString::number(c), QColor(30, 30, 30), 20);
                } else {
                  panel(p, box, Qt::transparent, kOutline, 4, 1.5);
                  centredText(p, box, QString::number(c), kFaint, 16);
                }
              }
            });
  }
}
