#include "Areas.h"
#include "ArtworkSet.h"
#include "Paint.h"

void addPageImages(ArtworkSet& set) {
  // The rule under a page title, across the page.
  set.add("linea.png", 780, 4, [](QPainter& p, const QSize& s) {
    p.fillRect(QRectF(0, 0, s.width(), 2), QColor(235, 235, 235));
    p.fillRect(QRectF(0, 2, s.width(), 2), QColor(120, 120, 120));
  });
  // The cursor cell of a row that is not selected.
  set.add("trasparente.png", 25, 22, [](QPainter&, const QSize&) {});
  // The cursor of the selected row: a triangle pointing at the caption.
  set.add("triangolino.png", 22, 22, [](QPainter& p, const QSize& s) {
    QPolygonF t;
    t << QPointF(3, 3) << QPointF(s.width() - 3, s.height() / 2.0) << QPointF(3, s.height() - 3);
    p.setPen(QPen(QColor(60, 60, 60), 1.0));
    p.setBrush(QColor(255, 255, 255));
    p.drawPolygon(t);
  });
}
