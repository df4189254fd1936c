#include "Areas.h"
#include "ArtworkSet.h"
#include "Paint.h"

namespace {
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;
}  // namespace

void addVehiclePageImages(ArtworkSet& set) {
  // The Ducati diagnosis page's background: a dark red, light enough at the
  // top for the title and dark under the rows and the error text.
  set.add("sfondoDucati.png", kScreenWidth, kScreenHeight, [](QPainter& p, const QSize& s) {
    const QRectF all(0, 0, s.width(), s.height());
    carbonWeave(p, all, QColor(24, 6, 6), QColor(44, 12, 12), 10);
    QLinearGradient shade(0, 0, 0, s.height());
    shade.setColorAt(0.0, QColor(150, 20, 20, 150));
    shade.setColorAt(0.35, QColor(60, 0, 0, 90));
    shade.setColorAt(1.0, QColor(0, 0, 0, 170));
    p.fillRect(all, shade);
  });
}
