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

  // The BMW suspension pages' badge: the model's letters on a blue and
  // white split panel, our own drawing.
  set.add("HP4logo.png", 180, 70, [](QPainter& p, const QSize& s) {
    const QRectF all(2, 2, s.width() - 4, s.height() - 4);
    panel(p, all, QColor(20, 28, 48), QColor(200, 210, 230), 10, 3);
    QRectF stripe(all.left() + 8, all.top() + 8, 18, all.height() - 16);
    p.fillRect(stripe.adjusted(0, 0, 0, -stripe.height() / 2), QColor(40, 110, 200));
    p.fillRect(stripe.adjusted(0, stripe.height() / 2, 0, 0), QColor(235, 235, 240));
    centredText(p, all.adjusted(30, 0, 0, 0), QStringLiteral("HP4"), QColor(235, 240, 250), 40);
  });
  // The Kawasaki diagnosis pages' badge: a green band with the model's name.
  set.add("kawasaki.png", 240, 50, [](QPainter& p, const QSize& s) {
    const QRectF all(2, 2, s.width() - 4, s.height() - 4);
    panel(p, all, QColor(20, 120, 40), QColor(10, 60, 20), 6, 2);
    centredText(p, all, QStringLiteral("ZX-10R"), QColor(245, 250, 245), 30);
  });
}
