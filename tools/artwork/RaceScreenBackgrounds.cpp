#include <QtMath>

#include "Areas.h"
#include "ArtworkSet.h"
#include "Paint.h"
#include "display/widgets/RevCounterGeometry.h"

// The race screen's backgrounds, 800 x 480, one per style. Each leaves the
// places of the rev counter, the centre value and the four display areas
// of its layout readable in the text colour of its style: dark text on the
// light styles 0 to 3, light text on the others.

namespace {

constexpr QRectF kScreen(0, 0, 800, 480);

struct Tinta {
  QColor top;
  QColor bottom;
  QColor panel;
  QColor border;
  QColor trackFill;
  QColor trackEdge;
};

// The empty cells of the bar of rev-counter looks 1 and 2.
void barTrack(QPainter& p, const QColor& fill, const QColor& edge) {
  p.save();
  p.translate(kSpostamentoBarra);
  p.setPen(QPen(edge, 1.0));
  p.setBrush(fill);
  for (const RecordBarra& r : tabellaBarra()) {
    QPolygonF cell;
    cell << r.p0 << r.p1 << r.p3 << r.p2;
    p.drawPolygon(cell);
  }
  p.restore();
}

// The empty cells of the arc of look 5.
void arcTrack(QPainter& p, const QColor& fill, const QColor& edge) {
  const TabellaArco& t = tabellaArco();
  p.save();
  p.setPen(QPen(edge, 1.0));
  p.setBrush(fill);
  for (int i = 0; i < kSegmentiArco; ++i) {
    QPolygonF cell;
    cell << t.A[i] << t.B[i] << t.C[i] << t.D[i];
    p.drawPolygon(cell);
  }
  p.restore();
}

void gradient(QPainter& p, const QColor& top, const QColor& bottom) {
  QLinearGradient g(0, 0, 0, 480);
  g.setColorAt(0.0, top);
  g.setColorAt(1.0, bottom);
  p.fillRect(kScreen, g);
}

// Layout A (styles 0 to 4): the bar at the upper left, the centre value at
// the upper right, the areas in two rows, the circuit line at the bottom.
void layoutA(QPainter& p, const Tinta& t) {
  barTrack(p, t.trackFill, t.trackEdge);
  panel(p, QRectF(588, 8, 206, 144), t.panel, t.border, 10);
  panel(p, QRectF(52, 208, 350, 122), t.panel, t.border);
  panel(p, QRectF(410, 208, 384, 122), t.panel, t.border);
  panel(p, QRectF(52, 338, 350, 112), t.panel, t.border);
  panel(p, QRectF(410, 338, 384, 112), t.panel, t.border);
  p.fillRect(QRectF(0, 452, 800, 28), t.panel);
}

void lightStyle(ArtworkSet& set, const QString& name, const QColor& top, const QColor& bottom) {
  const Tinta t{top,
                bottom,
                QColor(255, 255, 255, 110),
                QColor(40, 70, 100, 150),
                QColor(255, 255, 255, 150),
                QColor(40, 40, 40, 160)};
  set.add(name, 800, 480, [t](QPainter& p, const QSize&) {
    gradient(p, t.top, t.bottom);
    layoutA(p, t);
  });
}

// The dial of layout B around (540, 240): face, bezel and a band over the
// part of the sweep from the fraction `from` to its end.
void dial(QPainter& p, const QColor& face, const QColor& bezel, const QColor& band, double sweep,
          double from) {
  const QPointF c(540, 240);
  QRadialGradient g(c, 225);
  g.setColorAt(0.0, face.lighter(125));
  g.setColorAt(1.0, face);
  p.setPen(QPen(bezel, 8.0));
  p.setBrush(g);
  p.drawEllipse(c, 224, 224);
  // Qt counts arc angles counter-clockwise from 3 o'clock; the scale runs
  // clockwise from 111 degrees (screen coordinates, y down).
  p.setPen(QPen(band, 10.0, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(c.x() - 218, c.y() - 218, 436, 436), int(-(111 + sweep * from) * 16),
            int(-sweep * (1.0 - from) * 16));
}

// The left column of areas 2 to 4 in layout B.
void columnB(QPainter& p, const QColor& fill, const QColor& border) {
  panel(p, QRectF(4, 10, 346, 124), fill, border);
  panel(p, QRectF(4, 137, 346, 122), fill, border);
  panel(p, QRectF(4, 262, 346, 122), fill, border);
}

}  // namespace

void addRaceScreenBackgrounds(ArtworkSet& set) {
  lightStyle(set, "sfondoContagiri.png", QColor(190, 224, 249), QColor(140, 192, 236));
  lightStyle(set, "R_sfondoContagiri.png", QColor(250, 185, 180), QColor(225, 120, 115));
  lightStyle(set, "V_sfondoContagiri.png", QColor(195, 240, 190), QColor(130, 205, 125));
  lightStyle(set, "B_sfondoContagiri.png", QColor(252, 252, 252), QColor(215, 218, 222));

  set.add("sfondoContagiriCarbonio.png", 800, 480, [](QPainter& p, const QSize&) {
    carbonWeave(p, kScreen, QColor(22, 22, 25), QColor(58, 58, 64));
    const Tinta t{
        {}, {}, QColor(0, 0, 0, 140), QColor(150, 150, 160, 180), QColor(80, 80, 86), QColor(10, 10, 10)};
    layoutA(p, t);
  });

  // Classic: a dark dial with a printed white scale, the centre value in an
  // ivory window at its lower right, the areas in a dark column.
  set.add("sfondoAnalogico2.png", 800, 480, [](QPainter& p, const QSize&) {
    gradient(p, QColor(60, 60, 66), QColor(28, 28, 32));
    dial(p, QColor(24, 24, 28), QColor(185, 185, 192), QColor(200, 40, 30, 220), 245, 0.8);
    panel(p, QRectF(604, 226, 194, 146), QColor(240, 236, 220), QColor(120, 110, 90), 10);
    columnB(p, QColor(0, 0, 0, 110), QColor(150, 150, 160, 160));
    panel(p, QRectF(596, 384, 202, 90), QColor(0, 0, 0, 150), QColor(150, 150, 160, 160));
    p.fillRect(QRectF(0, 420, 436, 60), QColor(240, 236, 220));
  });

  // Tech: a dark blue face with a cyan band for the number images, a light
  // panel for area 1 and the circuit line.
  set.add("sfondoTecno.png", 800, 480, [](QPainter& p, const QSize&) {
    gradient(p, QColor(14, 28, 48), QColor(4, 10, 20));
    p.setPen(QPen(QColor(40, 80, 120, 90), 1.0));
    for (int x = 0; x < 800; x += 20) p.drawLine(x, 0, x, 480);
    for (int y = 0; y < 480; y += 20) p.drawLine(0, y, 800, y);
    dial(p, QColor(8, 18, 32), QColor(30, 150, 200), QColor(30, 200, 230, 160), 228, 0.0);
    columnB(p, QColor(0, 0, 0, 130), QColor(30, 150, 200, 180));
    panel(p, QRectF(596, 384, 202, 90), QColor(205, 220, 232), QColor(30, 150, 200), 8);
    p.fillRect(QRectF(0, 420, 436, 60), QColor(205, 220, 232));
  });

  // Tech2: black with the arc of look 5 and small boxes along the bottom.
  set.add("sfondoTecnoart4.png", 800, 480, [](QPainter& p, const QSize&) {
    gradient(p, QColor(18, 18, 22), QColor(0, 0, 0));
    arcTrack(p, QColor(38, 38, 44), QColor(8, 8, 10));
    const QColor fill(255, 255, 255, 18), border(110, 110, 120, 160);
    panel(p, QRectF(352, 160, 136, 124), fill, border, 10);
    panel(p, QRectF(2, 312, 164, 66), fill, border, 6);
    panel(p, QRectF(2, 370, 226, 78), fill, border, 6);
    // Area 3's eight digits (a lap time) reach x = 255.
    panel(p, QRectF(236, 280, 366, 102), fill, border, 6);
    panel(p, QRectF(560, 342, 238, 96), fill, border, 6);
  });
}
