/*
 * Hands the race screen's small pictures to the artwork set, each as a file name, a pixel size and
 * a function that paints it. Pictures that come in several colours or states go through a shared
 * builder, which fixes their size and outline; single pictures are painted by a lambda in place.
 * The builders' lambdas capture what they need by value, so they do not depend on the builders'
 * arguments staying alive. Within a picture, later strokes cover earlier ones, so the order of
 * drawing matters.
 */
#include "Areas.h"
#include "ArtworkSet.h"
#include "Paint.h"

// The race screen's lamps, status icons and bars. Sizes follow the places
// the layouts give them: the lamps sit 60 pixels apart, the status icons in
// the 30-pixel rows of the status bars.

namespace {

const QColor kRed(215, 35, 30);
const QColor kAmber(245, 165, 20);
const QColor kWhite(250, 250, 250);
const QColor kGrey(150, 150, 155);

// Builds one lamp: the coloured base first, then the symbol over it. The symbol function must not
// be empty, since it is called without a check.
void lamp(ArtworkSet& set, const QString& name, const QColor& colour,
          std::function<void(QPainter&, const QRectF&)> symbol) {
  set.add(name, 50, 40, [colour, symbol](QPainter& p, const QSize& s) {
    const QRectF box(0, 0, s.width(), s.height());
    lampBase(p, box, colour);
    p.save();
    // Pen and brush are set after the base and before the symbol, so the symbol functions draw
    // only shapes and all come out as white outlines.
    p.setPen(QPen(kWhite, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // On the 50 x 40 lamp the symbol gets the box from (10, 7) to (40, 33), 30 x 26. The fixed
    // offsets in the symbols below are chosen against that size.
    symbol(p, box.adjusted(10, 7, -10, -7));
    p.restore();
  });
}

// A small video camera: body and lens cone.
void camera(QPainter& p, const QRectF& b, const QColor& colour) {
  p.save();
  p.setPen(QPen(colour, 1.5));
  p.setBrush(colour);
  // The body takes 62% of the width and the lens the rest; in a box 28 wide that is about 17 for
  // the body and 11 for the lens.
  const QRectF body(b.left(), b.top() + b.height() * 0.15, b.width() * 0.62, b.height() * 0.7);
  p.drawRoundedRect(body, 2, 2);
  QPolygonF lens;
  // The cone's tip touches the body at mid-height and widens towards the right edge.
  lens << QPointF(body.right(), b.center().y()) << QPointF(b.right(), b.top() + b.height() * 0.1)
       << QPointF(b.right(), b.bottom() - b.height() * 0.1);
  p.drawPolygon(lens);
  p.restore();
}

// Painted after the camera it marks, or the camera's filled body would hide it.
void recordDot(QPainter& p, const QRectF& b) {
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(kRed);
  p.drawEllipse(b);
  p.restore();
}

// The action camera's outline with its lens, in the colour of its state.
void actionCamera(ArtworkSet& set, const QString& name, const QColor& colour, bool cross, bool dots) {
  set.add(name, 36, 12, [=](QPainter& p, const QSize& s) {
    p.setPen(QPen(colour, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1, 1, 22, s.height() - 2), 2, 2);
    p.drawEllipse(QRectF(13, 2.5, 7, 7));
    // The outline ends near x = 23, and the cross and the dots both use the space from 26 on. They
    // would overlap, so a picture should ask for one of them at most.
    if (cross) {
      p.setPen(QPen(kRed, 2.0));
      p.drawLine(QPointF(26, 1), QPointF(35, 11));
      p.drawLine(QPointF(35, 1), QPointF(26, 11));
    }
    if (dots) {
      p.setPen(Qt::NoPen);
      p.setBrush(colour);
      // The last dot starts at 26 + 2 * 3.5 = 33 and ends at 35.5, just inside the width of 36.
      for (int k = 0; k < 3; ++k) p.drawEllipse(QRectF(26 + k * 3.5, 5, 2.5, 2.5));
    }
  });
}

void heart(ArtworkSet& set, const QString& name, double scale, const QColor& fill, const QColor& edge) {
  set.add(name, 36, 32, [=](QPainter& p, const QSize& s) {
    // The scale shrinks the heart but not the picture, and the heart stays centred. At 0.7 it gets
    // a box of 25.2 x 22.4 placed at (5.4, 4.8), so the large and small hearts share one centre.
    const double w = s.width() * scale, h = s.height() * scale;
    const QRectF box((s.width() - w) / 2, (s.height() - h) / 2, w, h);
    p.setPen(QPen(edge, 2.0));
    p.setBrush(fill);
    p.drawPath(heartPath(box.adjusted(2, 2, -2, -2)));
  });
}

void bluetooth(ArtworkSet& set, const QString& name, const QColor& colour) {
  set.add(name, 36, 32, [colour](QPainter& p, const QSize&) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(8, 1, 20, 30), 9, 9);
    p.setPen(QPen(kWhite, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF rune;
    // One unbroken line draws the whole sign: down across to the right, back to the bottom of the
    // spine, up the spine at x = 18, out to the right and down across to the left. The order of
    // the points is what forms the shape.
    rune << QPointF(13, 10) << QPointF(23, 20) << QPointF(18, 25) << QPointF(18, 6) << QPointF(23, 11)
         << QPointF(13, 21);
    p.drawPolyline(rune);
  });
}

// A status bar: a slanted strip, its slant at the side away from the
// screen edge. The icons created before it show through its middle.
void statusBar(ArtworkSet& set, const QString& name, const QColor& a, const QColor& b, bool flip) {
  set.add(name, 100, 30, [=](QPainter& p, const QSize& s) {
    QPolygonF strip;
    // The slant takes 12 pixels off the top corner only: the left one when flipped, otherwise the
    // right one. The bottom edge keeps the full width.
    if (flip) {
      strip << QPointF(12, 0) << QPointF(s.width(), 0) << QPointF(s.width(), s.height())
            << QPointF(0, s.height());
    } else {
      strip << QPointF(0, 0) << QPointF(s.width() - 12, 0) << QPointF(s.width(), s.height())
            << QPointF(0, s.height());
    }
    // The alpha is lowered on a copy, because the upper line further down is derived from the same
    // colour and must keep its full strength.
    QColor fill = a;
    fill.setAlpha(90);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPolygon(strip);
    p.setPen(QPen(a.lighter(150), 2.0));
    // A pen 2 wide centred at y = 1 covers 0 to 2, and the lower line covers the last two rows in
    // the same way, so neither is cut by the picture's edge.
    p.drawLine(QPointF(0, 1), QPointF(flip ? s.width() : s.width() - 12, 1));
    p.setPen(QPen(b, 2.0));
    p.drawLine(QPointF(0, s.height() - 1), QPointF(s.width(), s.height() - 1));
  });
}

void thermometer(ArtworkSet& set, const QString& name, const QColor& colour) {
  set.add(name, 40, 40, [colour](QPainter& p, const QSize&) {
    p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(16, 3, 8, 24), 4, 4);
    // The filled bulb comes after the hollow tube and covers its lower end, from y = 24 to 27. The
    // line after it is the liquid, which runs down into the bulb so that no gap shows.
    p.setBrush(colour);
    p.drawEllipse(QRectF(12, 24, 16, 13));
    p.drawLine(QPointF(20, 12), QPointF(20, 26));
    for (int k = 0; k < 3; ++k) p.drawLine(QPointF(27, 7 + k * 6), QPointF(32, 7 + k * 6));
  });
}

}  // namespace

void addRaceScreenIcons(ArtworkSet& set) {
  // Warning lamps.
  lamp(set, "BatteriaTrasp.png", kRed, [](QPainter& p, const QRectF& b) {
    // The case starts 4 below the top of the box, leaving room for the two terminals that stand on
    // it.
    p.drawRect(b.adjusted(0, 4, 0, 0));
    p.drawLine(QPointF(b.left() + 6, b.top() + 1), QPointF(b.left() + 6, b.top() + 4));
    p.drawLine(QPointF(b.right() - 6, b.top() + 1), QPointF(b.right() - 6, b.top() + 4));
  });
  lamp(set, "OlioTrasp.png", kRed, [](QPainter& p, const QRectF& b) {
    QPolygonF can;
    // The third point lies 4 higher than the can's top edge and forms the spout at the right.
    can << QPointF(b.left(), b.top() + 8) << QPointF(b.right() - 8, b.top() + 8)
        << QPointF(b.right(), b.top() + 4) << QPointF(b.right() - 6, b.bottom())
        << QPointF(b.left(), b.bottom());
    p.drawPolygon(can);
  });
  lamp(set, "AcquaTrasp.png", kRed, [](QPainter& p, const QRectF& b) {
    // The upright with its short side mark is the thermometer, and the line across the bottom is
    // the liquid's surface.
    p.drawLine(QPointF(b.center().x(), b.top()), QPointF(b.center().x(), b.bottom() - 6));
    p.drawLine(QPointF(b.left(), b.bottom() - 2), QPointF(b.right(), b.bottom() - 2));
    p.drawLine(QPointF(b.center().x(), b.top() + 5), QPointF(b.center().x() + 6, b.top() + 5));
  });
  // A memory card: its clipped corner and contacts.
  lamp(set, "MemoriaTrasp.png", kRed, [](QPainter& p, const QRectF& b) {
    // The card is 18 wide and centred in the 30-wide box, so it spans x = 16 to 34 and its
    // contacts fall at 22, 26 and 30.
    const QRectF c(b.center().x() - 9, b.top(), 18, b.height());
    QPolygonF card;
    card << QPointF(c.left() + 6, c.top()) << QPointF(c.right(), c.top()) << QPointF(c.right(), c.bottom())
         << QPointF(c.left(), c.bottom()) << QPointF(c.left(), c.top() + 6);
    p.drawPolygon(card);
    for (int k = 0; k < 3; ++k)
      p.drawLine(QPointF(c.left() + 6 + k * 4, c.top() + 5), QPointF(c.left() + 6 + k * 4, c.top() + 10));
  });
  lamp(set, "BenzinaTrasp.png", kAmber, [](QPainter& p, const QRectF& b) {
    p.drawRect(QRectF(b.left() + 2, b.top(), b.width() * 0.55, b.height()));
    // The hose starts on the pump's right side, at 2 + 55% of the width, so it must move with the
    // pump's width.
    p.drawLine(QPointF(b.left() + 2 + b.width() * 0.55, b.top() + 6), QPointF(b.right(), b.top() + 10));
    p.drawLine(QPointF(b.right(), b.top() + 10), QPointF(b.right(), b.bottom() - 4));
  });
  set.add("TCTasp.png", 50, 30, [](QPainter& p, const QSize& s) {
    // Painted without the lamp builder, which fixes the size at 50 x 40 and sets a pen for line
    // symbols; this one is 30 high and carries a caption.
    lampBase(p, QRectF(0, 0, s.width(), s.height()), kAmber);
    centredText(p, QRectF(0, 0, s.width(), s.height()), "TC", kWhite, 18);
  });
  set.add("diagEWC.png", 60, 40, [](QPainter& p, const QSize& s) {
    lampBase(p, QRectF(0, 0, s.width(), s.height()), kAmber);
    centredText(p, QRectF(0, 0, s.width(), s.height()), "ECU", kWhite, 16);
  });
  set.add("engine.png", 48, 32, [](QPainter& p, const QSize&) {
    // No lamp base here: the amber outline is the whole picture.
    p.setPen(QPen(kAmber, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPolygonF block;
    block << QPointF(8, 10) << QPointF(34, 10) << QPointF(40, 16) << QPointF(46, 14) << QPointF(46, 26)
          << QPointF(40, 24) << QPointF(34, 29) << QPointF(12, 29) << QPointF(8, 24) << QPointF(2, 24)
          << QPointF(2, 14) << QPointF(8, 14);
    p.drawPolygon(block);
    // The stem starts on the block's top edge at y = 10 and ends at the cap drawn next.
    p.drawLine(QPointF(16, 10), QPointF(16, 4));
    p.drawLine(QPointF(10, 4), QPointF(24, 4));
  });

  // Heart-rate strap.
  heart(set, "cuoreTrasp.png", 1.0, Qt::transparent, kGrey);
  heart(set, "cuore.png", 1.0, kRed, kRed.darker(140));
  heart(set, "cuorePiccolo.png", 0.7, kRed, kRed.darker(140));
  bluetooth(set, "bluetooth.png", QColor(30, 100, 220));
  bluetooth(set, "bluetoothRed.png", kRed);

  // Action camera and video recorder.
  actionCamera(set, "goProTrasparente.png", kGrey, false, false);
  actionCamera(set, "goPro3.png", QColor(60, 170, 255), false, false);
  actionCamera(set, "goProErrore.png", kGrey, true, false);
  actionCamera(set, "goProRicerca.png", QColor(60, 170, 255), false, true);
  set.add("videoCamera.png", 30, 18, [](QPainter& p, const QSize&) {
    camera(p, QRectF(1, 1, 28, 16), kWhite);
    // The dot lies inside the camera's body, which reaches from x = 1 to about 18.
    recordDot(p, QRectF(4, 6, 6, 6));
  });
  set.add("videoGopro.png", 30, 18, [](QPainter& p, const QSize&) {
    p.setPen(QPen(QColor(60, 170, 255), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1, 2, 26, 14), 2, 2);
    p.drawEllipse(QRectF(15, 4, 10, 10));
    recordDot(p, QRectF(4, 6, 6, 6));
  });
  set.add("videoCameraGopro.png", 30, 18, [](QPainter& p, const QSize&) {
    // Both devices share one picture: the camera shrinks to 18 x 10 at the upper left, the action
    // camera's outline sits at the lower right, and the dot takes the free lower left corner.
    camera(p, QRectF(1, 1, 18, 10), kWhite);
    p.setPen(QPen(QColor(60, 170, 255), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(12, 8, 17, 9), 2, 2);
    recordDot(p, QRectF(2, 11, 6, 6));
  });
  set.add("videoCompact.png", 30, 18,
          [](QPainter& p, const QSize&) { camera(p, QRectF(4, 3, 22, 12), kGrey); });
  set.add("batteriaGopro.png", 24, 12, [](QPainter& p, const QSize&) {
    p.setPen(QPen(kWhite, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, 19, 10));
    p.fillRect(QRectF(20.5, 3.5, 2.5, 5), kWhite);
    // The green part has a fixed width of 12; the picture shows no actual charge level.
    p.fillRect(QRectF(3, 3, 12, 6), QColor(80, 200, 80));
  });

  // Status bars behind the recording, connection and strap icons.
  statusBar(set, "barraCarbonio.png", QColor(55, 55, 60), QColor(20, 20, 22), false);
  statusBar(set, "barraCarbonioGrigio.png", QColor(120, 120, 128), QColor(70, 70, 76), false);
  // The flipped bars repeat the colours of their unflipped partners, so a change of colour belongs
  // in both lines.
  statusBar(set, "barraCarbonioGrigioFlip.png", QColor(120, 120, 128), QColor(70, 70, 76), true);
  statusBar(set, "barraClosing.png", QColor(235, 120, 20), QColor(170, 70, 10), false);
  statusBar(set, "barraClosingFlip.png", QColor(235, 120, 20), QColor(170, 70, 10), true);

  // The temperature icon of area 1, dark and white versions.
  thermometer(set, "tempTrasp.png", QColor(20, 20, 20));
  thermometer(set, "WtempTrasp.png", kWhite);

  // Rider-message box: a title strip and the 270 x 180 text area below it.
  // Opaque, so that no digit under it mixes with the message's white text.
  // The strip's amber is mid-dark: the title is black in the light styles
  // and white in the dark ones, and reads on it either way.
  set.add("messaggio.png", 290, 225, [](QPainter& p, const QSize& s) {
    panel(p, QRectF(0, 0, s.width(), s.height()), QColor(10, 10, 14), QColor(250, 200, 30), 12, 3);
    // The border covers the outer 3 pixels and the strip starts at 6, so a dark gap of 3 remains.
    // The strip ends at y = 34, leaving 191 of the 225 rows for the text area and its margins.
    p.fillRect(QRectF(6, 6, s.width() - 12, 28), QColor(170, 100, 0));
  });
  // The yellow flag shown first; JPEG, so drawn opaque.
  set.add("bandieraGialla.jpg", 180, 120, [](QPainter& p, const QSize& s) {
    p.fillRect(QRectF(0, 0, s.width(), s.height()), QColor(250, 215, 0));
    p.setPen(QPen(QColor(40, 40, 40), 3.0));
    p.setBrush(Qt::NoBrush);
    // The inset of 1.5 is half the pen's width, which keeps the whole border inside the picture.
    p.drawRect(QRectF(1.5, 1.5, s.width() - 3, s.height() - 3));
  });
  // Start-up: a row of dots under way.
  set.add("startup.png", 260, 24, [](QPainter& p, const QSize& s) {
    // A transparent border makes the panel skip both pen and inset, so the fill reaches the
    // picture's edges.
    panel(p, QRectF(0, 0, s.width(), s.height()), QColor(0, 0, 0, 150), Qt::transparent, 10);
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 12; ++k) {
      // The dots grow more opaque to the right, from alpha 60 to 60 + 11 * 16 = 236. A thirteenth
      // dot would end at x = 264, past the width of 260, and a fourteenth would need alpha 268,
      // above the limit of 255.
      p.setBrush(QColor(255, 255, 255, 60 + k * 16));
      p.drawEllipse(QRectF(14 + k * 20, 7, 10, 10));
    }
  });
}
