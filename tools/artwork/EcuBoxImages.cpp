#include "Areas.h"
#include "ArtworkSet.h"
#include "Paint.h"

// The pictures that the ECU mode boxes of the Ducati, BMW, MV Agusta and
// Aprilia models name beyond the style's own: the Panigale's ABS badges and
// the backdrop of the calibration message.

namespace {

// A round badge with a caption on two lines at most; struck through when off.
void absBadge(ArtworkSet& set, const QString& name, bool off) {
  set.add(name, 62, 60, [off](QPainter& p, const QSize& s) {
    const QRectF disc(3, 2, s.width() - 6, s.height() - 4);
    const QColor amber(245, 170, 20);
    const QColor ring = off ? QColor(210, 30, 25) : amber;
    p.setPen(QPen(ring, 4));
    p.setBrush(QColor(15, 15, 18, 210));
    p.drawEllipse(disc);
    if (off) {
      centredText(p, disc.adjusted(0, 10, 0, -26), "ABS", amber, 15);
      centredText(p, disc.adjusted(0, 28, 0, -8), "OFF", QColor(235, 60, 50), 13);
      p.setPen(QPen(QColor(210, 30, 25), 3));
      p.drawLine(QPointF(disc.left() + 10, disc.bottom() - 10), QPointF(disc.right() - 10, disc.top() + 10));
    } else {
      centredText(p, disc, "ABS", amber, 18);
    }
  });
}

}  // namespace

void addEcuBoxImages(ArtworkSet& set) {
  absBadge(set, "absTrasp.png", false);
  absBadge(set, "abs_offTrasp.png", true);
  // Behind the 50-pixel calibration message in the middle of the screen.
  set.add("sfondoCalib.png", 600, 110, [](QPainter& p, const QSize& s) {
    const QRectF box(0, 0, s.width(), s.height());
    panel(p, box, QColor(10, 10, 14, 225), QColor(235, 235, 235), 14, 3);
    panel(p, box.adjusted(7, 7, -7, -7), Qt::transparent, QColor(120, 120, 130), 10, 1);
  });
}
