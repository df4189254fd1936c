#include <QtMath>

#include "Areas.h"
#include "ArtworkSet.h"
#include "Paint.h"

// The pictures that the ECU mode boxes and model layouts of the Kawasaki,
// Honda, Yamaha, GMT94 team and championship models name beyond the
// style's own: the Kawasaki mode strips and row bars, the EWC map box, the
// tyre, lift, launch and suspension icons, the big icons and value bars of
// the team layouts, and their two backgrounds.

namespace {

const QColor kWhite(250, 250, 250);
const QColor kDark(25, 25, 28);
const QColor kGreen(40, 190, 60);
const QColor kAmber(245, 160, 20);

// A strip of three positions (90 x 22) with the given one marked: the
// plain version in dark ink for the light boxes, "W" in white for the
// dark ones.
void strip(ArtworkSet& set, const QString& name, const char* const (&marks)[3], int marked, bool white) {
  set.add(name, 90, 22, [marks, marked, white](QPainter& p, const QSize& s) {
    const QColor ink = white ? kWhite : kDark;
    const double cell = s.width() / 3.0;
    for (int i = 0; i < 3; ++i) {
      const QRectF r(i * cell + 1, 1, cell - 2, s.height() - 2);
      if (i == marked) {
        panel(p, r, white ? QColor(255, 255, 255, 230) : QColor(25, 25, 28, 230), Qt::transparent, 4);
        centredText(p, r, marks[i], white ? kDark : kWhite, 15);
      } else {
        panel(p, r, Qt::transparent, QColor(ink.red(), ink.green(), ink.blue(), 120), 4, 1);
        centredText(p, r, marks[i], QColor(ink.red(), ink.green(), ink.blue(), 110), 13, false);
      }
    }
  });
}

// A row bar of the ZX10R boxes (84 x 21) behind a white caption.
void rowBar(ArtworkSet& set, const QString& name, const QColor& fill) {
  set.add(name, 84, 21, [fill](QPainter& p, const QSize& s) {
    const QRectF r(0, 0, s.width(), s.height());
    panel(p, r, fill, QColor(200, 200, 205, 160), 4, 1);
    // A lighter top half: the bar reads as raised.
    panel(p, QRectF(2, 2, s.width() - 4, s.height() / 2.0 - 2), QColor(255, 255, 255, 35), Qt::transparent,
          3);
  });
}

// A lamp with a caption.
void captioned(ArtworkSet& set, const QString& name, int w, int h, const QColor& colour, const QString& text,
               int pixels) {
  set.add(name, w, h, [=](QPainter& p, const QSize& s) {
    const QRectF r(0, 0, s.width(), s.height());
    lampBase(p, r, colour);
    centredText(p, r, text, kWhite, pixels);
  });
}

// The quick-shift arrows of the team layouts, bigger and on a dark plate.
void bigShift(ArtworkSet& set, const QString& name, bool up, bool down) {
  set.add(name, 48, 30, [up, down](QPainter& p, const QSize& s) {
    panel(p, QRectF(0, 0, s.width(), s.height()), QColor(0, 0, 0, 200), QColor(150, 150, 160), 5, 1.5);
    p.setPen(QPen(kDark, 1.0));
    p.setBrush(kGreen);
    if (up && down) {
      p.drawPolygon(arrow(QRectF(4, 4, 18, 22), true));
      p.drawPolygon(arrow(QRectF(26, 4, 18, 22), false));
    } else {
      p.drawPolygon(arrow(QRectF(12, 3, 24, 24), up));
    }
  });
}

// A tyre seen from the side: a slick, or a rain tyre with its grooves and a drop.
void tyre(QPainter& p, const QSize& s, bool rain) {
  const QPointF c(s.width() / 2.0, s.height() / 2.0);
  const double r = s.width() / 2.0 - 2;
  p.setPen(QPen(QColor(200, 200, 205), 1.5));
  p.setBrush(QColor(30, 30, 32));
  p.drawEllipse(c, r, r);
  p.setBrush(QColor(150, 150, 158));
  p.drawEllipse(c, r * 0.45, r * 0.45);
  if (!rain) return;
  p.setPen(QPen(QColor(200, 200, 205), 2.0));
  for (int k = 0; k < 8; ++k) {
    const double a = qDegreesToRadians(45.0 * k + 20);
    p.drawLine(QPointF(c.x() + r * 0.6 * std::cos(a), c.y() + r * 0.6 * std::sin(a)),
               QPointF(c.x() + r * 0.92 * std::cos(a + 0.35), c.y() + r * 0.92 * std::sin(a + 0.35)));
  }
  QPainterPath drop;
  drop.moveTo(c.x(), c.y() - r * 0.35);
  drop.cubicTo(c.x() + r * 0.3, c.y(), c.x() + r * 0.25, c.y() + r * 0.3, c.x(), c.y() + r * 0.3);
  drop.cubicTo(c.x() - r * 0.25, c.y() + r * 0.3, c.x() - r * 0.3, c.y(), c.x(), c.y() - r * 0.35);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 150, 240));
  p.drawPath(drop);
}

// A bar across the bottom of the team layouts (800 x 59): one dark cell
// behind each large value, from the given left edges to the next one.
void valueBar(ArtworkSet& set, const QString& name, std::vector<int> edges) {
  set.add(name, 800, 59, [edges](QPainter& p, const QSize& s) {
    carbonWeave(p, QRectF(0, 0, s.width(), s.height()), QColor(10, 10, 12), QColor(36, 36, 40), 6);
    p.fillRect(QRectF(0, 0, s.width(), 3), QColor(200, 30, 30));
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
      const QRectF cell(edges[i] + 3, 6, edges[i + 1] - edges[i] - 6, s.height() - 9);
      panel(p, cell, QColor(0, 0, 0, 200), QColor(160, 160, 170), 6, 1.5);
    }
  });
}

// Smoked glass, dark enough for the boxes' white values on the light styles.
const QColor kFumo(20, 24, 30, 200);
const QColor kBordo(235, 235, 240, 230);

// A rider-mode letter of the ZX10R 2016 (28 x 24): F, M, L or OFF, in the
// dark (N), black (B) or red (R, being edited) version.
void modeLetter(ArtworkSet& set, char version, const QString& mode) {
  const QString name = QString("%1-kawa-%2.png").arg(version).arg(mode);
  set.add(name, 28, 24, [version, mode](QPainter& p, const QSize& s) {
    const QRectF r(0, 0, s.width(), s.height());
    QColor fill = Qt::transparent, text = kDark, edge = kDark;
    if (version == 'B') fill = QColor(0, 0, 0, 200), text = kWhite, edge = QColor(150, 150, 160);
    if (version == 'R') fill = QColor(210, 30, 25), text = kWhite, edge = QColor(120, 10, 10);
    panel(p, r, fill, edge, 4, 1.5);
    centredText(p, r, mode, text, mode.size() > 1 ? 10 : 16);
  });
}

// The quick-shift arrows of the Honda and Yamaha boxes (36 x 24): up,
// down, or both side by side.
void shift(ArtworkSet& set, const QString& name, bool up, bool down) {
  set.add(name, 36, 24, [up, down](QPainter& p, const QSize&) {
    p.setPen(QPen(kDark, 1.0));
    p.setBrush(QColor(60, 200, 60));
    if (up && down) {
      p.drawPolygon(arrow(QRectF(1, 1, 16, 22), true));
      p.drawPolygon(arrow(QRectF(19, 1, 16, 22), false));
    } else {
      p.drawPolygon(arrow(QRectF(8, 1, 20, 22), up));
    }
  });
}

// The Honda value column (120 x 115) with the captions of its four rows at
// these heights, left of the values.
void hondaColumn(ArtworkSet& set, const QString& name, const char* const (&captions)[4],
                 const int (&rows)[4]) {
  set.add(name, 120, 115, [captions, rows](QPainter& p, const QSize& s) {
    panel(p, QRectF(0, 0, s.width(), s.height()), kFumo, kBordo, 6);
    for (int i = 0; i < 4; ++i) {
      const QRectF caption(8, rows[i], 48, 24);
      p.save();
      p.setFont(vera(15));
      p.setPen(QColor(200, 205, 215));
      p.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter, captions[i]);
      p.restore();
    }
  });
}

// The same four captions in a row across the bottom of the style-7 screen
// (800 x 44), one cell before each value.
void hondaRow(ArtworkSet& set, const QString& name, const char* const (&captions)[4]) {
  set.add(name, 800, 44, [captions](QPainter& p, const QSize& s) {
    const int lefts[4] = {44, 184, 562, 697};
    for (int i = 0; i < 4; ++i) {
      const QRectF cell(lefts[i], 4, i == 3 ? s.width() - lefts[i] - 2 : 124, s.height() - 6);
      panel(p, cell, kFumo, kBordo, 5);
      p.save();
      p.setFont(vera(14));
      p.setPen(QColor(200, 205, 215));
      p.drawText(cell.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, captions[i]);
      p.restore();
    }
  });
}

// Another picture's drawing, for a variant of it.
ArtworkSet::Drawing drawingOf(const ArtworkSet& set, const QString& name) {
  for (const ArtworkSet::Picture& picture : set.pictures())
    if (picture.name == name) return picture.draw;
  qFatal("artwork: %s is drawn after %s", "the ECU box pictures", qPrintable(name));
}

}  // namespace

void addEcuBoxImages2(ArtworkSet& set) {
  for (const char* mode : {"F", "M", "L", "OFF"}) {
    modeLetter(set, 'N', mode);
    modeLetter(set, 'B', mode);
    modeLetter(set, 'R', mode);
  }
  shift(set, "qs_up.png", true, false);
  shift(set, "qs_dn.png", false, true);
  shift(set, "qs_up_dn.png", true, true);
  // The 2020 R1's engine-brake control, below its quickshifter.
  captioned(set, "bc1.png", 36, 24, QColor(30, 110, 210), "BC1", 11);
  captioned(set, "bc2.png", 36, 24, QColor(30, 110, 210), "BC2", 11);
  // The HRC information badges (54 x 23) in grey, green and red.
  const QColor grey(130, 130, 135), green(40, 170, 60), red(210, 30, 25);
  for (const char* badge : {"A", "B"}) {
    captioned(set, QString("info%1Grigio.png").arg(badge), 54, 23, grey, QString("INFO ") + badge, 11);
    captioned(set, QString("info%1Verde.png").arg(badge), 54, 23, green, QString("INFO ") + badge, 11);
    captioned(set, QString("info%1Rosso.png").arg(badge), 54, 23, red, QString("INFO ") + badge, 11);
  }
  // The Honda value columns: the 2017 SP's (first column picture) with the
  // suspension row, the 2020's (third) with the wheelie row.
  static const char* const kCbr2017[4] = {"P", "T", "EB", "S"};
  static const char* const kCbr2020[4] = {"P", "T", "EB", "W"};
  hondaColumn(set, "honda4.png", kCbr2017, {5, 35, 65, 91});
  hondaColumn(set, "honda6.png", kCbr2020, {5, 35, 63, 89});
  hondaRow(set, "honda5.png", kCbr2017);
  hondaRow(set, "honda7.png", kCbr2020);

  static const char* const kPower[3] = {"F", "M", "L"};
  static const char* const kLevels[3] = {"1", "2", "3"};
  const char* const powerNames[3] = {"kawaFTrasp.png", "kawaMTras.png", "kawaLTrasp.png"};
  for (int i = 0; i < 3; ++i) {
    strip(set, powerNames[i], kPower, i, false);
    strip(set, QString("W") + powerNames[i], kPower, i, true);
    strip(set, QString("kawa%1Trasp.png").arg(i + 1), kLevels, i, false);
    strip(set, QString("Wkawa%1Trasp.png").arg(i + 1), kLevels, i, true);
  }
  rowBar(set, "N-box-kawa.png", QColor(20, 22, 26, 235));
  rowBar(set, "G-box-kawa.png", QColor(120, 120, 126, 235));
  rowBar(set, "R-box-kawa.png", QColor(200, 30, 25, 240));

  // The EWC box: KTRC, map letter and launch side by side on carbon, their
  // captions along the bottom edge.
  set.add("mappaEWC.png", 222, 76, [](QPainter& p, const QSize& s) {
    const QRectF box(0, 0, s.width(), s.height());
    p.save();
    p.setClipRect(box);
    carbonWeave(p, box, QColor(14, 14, 16), QColor(48, 48, 54), 6);
    p.restore();
    panel(p, box, Qt::transparent, QColor(230, 190, 40), 6, 2);
    p.setPen(QPen(QColor(230, 230, 235, 150), 1.0));
    for (double x : {96.0, 170.0}) p.drawLine(QPointF(x, 6), QPointF(x, s.height() - 6));
  });

  set.add("slickCbr.png", 40, 40, [](QPainter& p, const QSize& s) { tyre(p, s, false); });
  set.add("rainCbr.png", 40, 40, [](QPainter& p, const QSize& s) { tyre(p, s, true); });

  captioned(set, "lif.png", 38, 24, QColor(30, 110, 210), "LIF", 13);
  captioned(set, "lcs.png", 38, 24, kGreen, "LCS", 13);
  captioned(set, "lcsB.png", 38, 24, kAmber, "LCS", 13);
  // The R1M's suspension: a spring at the left of a light plate, whose
  // right part carries the mode text in black.
  set.add("sosp.png", 82, 26, [](QPainter& p, const QSize& s) {
    panel(p, QRectF(0, 0, s.width(), s.height()), QColor(235, 235, 230, 235), QColor(60, 60, 60), 5, 1);
    p.setPen(QPen(kDark, 2.0));
    QPolygonF spring;
    for (int k = 0; k <= 8; ++k) spring << QPointF(k % 2 == 0 ? 8 : 28, 4 + k * 2.25);
    p.drawPolyline(spring);
    p.drawLine(QPointF(6, 3), QPointF(30, 3));
    p.drawLine(QPointF(6, 23), QPointF(30, 23));
  });

  // The team layouts: the big map box, its quick-shift and launch icons,
  // the value bars of the 2018-19 and 2020 bikes and of the championship.
  set.add("mapBig.png", 220, 70, [](QPainter& p, const QSize& s) {
    const QRectF box(0, 0, s.width(), s.height());
    panel(p, box, QColor(0, 0, 0, 225), QColor(200, 30, 30), 8, 3);
    p.setPen(QPen(QColor(200, 200, 210, 140), 1.0));
    p.drawLine(QPointF(164, 6), QPointF(164, s.height() - 6));
  });
  bigShift(set, "qsBig_up.png", true, false);
  bigShift(set, "qsBig_dn.png", false, true);
  bigShift(set, "qsBig_up_dn.png", true, true);
  captioned(set, "lcsBig.png", 48, 30, kGreen, "LCS", 15);
  captioned(set, "lcsBBig.png", 48, 30, kAmber, "LCS", 15);
  valueBar(set, "barraGMT.png", {40, 305, 550, 797});
  valueBar(set, "barraGMT20.png", {3, 190, 405, 625, 797});
  valueBar(set, "barraCiv.png", {3, 165, 335, 485, 655, 797});
  set.add("qsBig.png", 48, 40, [](QPainter& p, const QSize& s) {
    panel(p, QRectF(0, 0, s.width(), s.height()), QColor(0, 0, 0, 200), QColor(150, 150, 160), 5, 1.5);
    p.setPen(QPen(kDark, 1.0));
    p.setBrush(kGreen);
    p.drawPolygon(arrow(QRectF(6, 2, 18, 36), true));
    p.drawPolygon(arrow(QRectF(24, 2, 18, 36), false));
  });
  set.add("rain_civ.png", 48, 40, [](QPainter& p, const QSize& s) {
    panel(p, QRectF(0, 0, s.width(), s.height()), QColor(0, 0, 0, 200), QColor(150, 150, 160), 5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 215, 225));
    p.drawEllipse(QRectF(8, 8, 18, 14));
    p.drawEllipse(QRectF(18, 5, 22, 18));
    p.drawRect(QRectF(14, 14, 22, 8));
    p.setPen(QPen(QColor(60, 150, 240), 2.5, Qt::SolidLine, Qt::RoundCap));
    for (int x : {14, 23, 32}) p.drawLine(QPointF(x + 2, 26), QPointF(x - 2, 35));
  });
  // The R7's quickshifter: the letters on a green lamp.
  captioned(set, "qsR7.png", 40, 26, kGreen, "QS", 14);

  // The backgrounds of the EWC with its fuel lamp lit (the carbon turned
  // yellow) and of the GMT94 team (the carbon nearly black, with the team
  // layout's areas 3 and 4 in a row above its bar).
  const ArtworkSet::Drawing carbon = drawingOf(set, "sfondoContagiriCarbonio.png");
  set.add("sfondoContagiriCarbonioGiallo.png", 800, 480, [carbon](QPainter& p, const QSize& s) {
    carbon(p, s);
    p.fillRect(QRectF(0, 0, s.width(), s.height()), QColor(255, 200, 0, 70));
    p.setPen(QPen(QColor(255, 210, 0), 6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3, 3, s.width() - 6, s.height() - 6));
  });
  set.add("sfondoContagiriNero.png", 800, 480, [carbon](QPainter& p, const QSize& s) {
    carbon(p, s);
    p.fillRect(QRectF(0, 0, s.width(), s.height()), QColor(0, 0, 0, 215));
    const QColor fill(20, 20, 24, 230), border(200, 30, 30, 200);
    panel(p, QRectF(52, 208, 350, 122), fill, border);
    panel(p, QRectF(410, 208, 384, 122), fill, border);
    panel(p, QRectF(82, 336, 330, 72), fill, border);
    panel(p, QRectF(448, 336, 346, 72), fill, border);
  });
}
