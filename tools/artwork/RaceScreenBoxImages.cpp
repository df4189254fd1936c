#include <vector>

#include "Areas.h"
#include "ArtworkSet.h"
#include "Paint.h"

// The pictures of the per-model ECU boxes that the race screen's widget
// set and its style tables name: box frames in a light-style (transparent
// with dark lines), a carbon and a black version, small lamps and the
// pit-limiter notices.

namespace {

const QColor kWhite(250, 250, 250);
const QColor kDark(25, 25, 28);

// Fumo: smoked glass, dark enough for the white texts of the Ducati and
// Aprilia boxes on the light styles.
enum class Look { Trasparente, Bianco, Carbonio, Nero, Fumo };

void frame(QPainter& p, const QSize& s, Look look) {
  const QRectF box(0, 0, s.width(), s.height());
  switch (look) {
    case Look::Trasparente:
      panel(p, box, QColor(255, 255, 255, 40), QColor(20, 20, 20, 200), 6);
      break;
    case Look::Bianco:
      panel(p, box, QColor(255, 255, 255, 30), QColor(245, 245, 245, 220), 6);
      break;
    case Look::Carbonio:
      p.save();
      p.setClipRect(box);
      carbonWeave(p, box, QColor(22, 22, 25), QColor(58, 58, 64), 6);
      p.restore();
      panel(p, box, Qt::transparent, QColor(150, 150, 160), 6);
      break;
    case Look::Nero:
      panel(p, box, QColor(0, 0, 0, 220), QColor(150, 150, 160), 6);
      break;
    case Look::Fumo:
      panel(p, box, QColor(20, 24, 30, 200), QColor(235, 235, 240, 230), 6);
      break;
  }
}

// A strip across the bottom of the style-7 screen: one smoked rectangle
// behind each value of the row, at the values' places.
void strip(ArtworkSet& set, const QString& name, std::vector<int> lefts) {
  set.add(name, 800, 42, [lefts](QPainter& p, const QSize& s) {
    for (int x : lefts)
      panel(p, QRectF(x, 4, 118, s.height() - 6), QColor(20, 24, 30, 200), QColor(235, 235, 240), 5);
  });
}

void box(ArtworkSet& set, const QString& name, int w, int h, Look look, int columns = 1) {
  set.add(name, w, h, [look, columns](QPainter& p, const QSize& s) {
    frame(p, s, look);
    const QColor line = look == Look::Trasparente ? QColor(20, 20, 20, 160) : QColor(230, 230, 230, 140);
    p.setPen(QPen(line, 1.0));
    for (int c = 1; c < columns; ++c) {
      const double x = s.width() * c / double(columns);
      p.drawLine(QPointF(x, 4), QPointF(x, s.height() - 4));
    }
  });
}

void roundLamp(ArtworkSet& set, const QString& name, const QColor& colour) {
  set.add(name, 30, 30, [colour](QPainter& p, const QSize&) {
    QRadialGradient g(QPointF(12, 12), 16);
    g.setColorAt(0.0, colour.lighter(150));
    g.setColorAt(1.0, colour.darker(120));
    p.setPen(QPen(kDark, 1.5));
    p.setBrush(g);
    p.drawEllipse(QRectF(2, 2, 26, 26));
  });
}

void captionLamp(ArtworkSet& set, const QString& name, int w, int h, const QColor& colour,
                 const QString& text, const QColor& textColour) {
  set.add(name, w, h, [=](QPainter& p, const QSize& s) {
    lampBase(p, QRectF(0, 0, s.width(), s.height()), colour);
    centredText(p, QRectF(0, 0, s.width(), s.height()), text, textColour, h * 6 / 10);
  });
}

}  // namespace

void addRaceScreenBoxImages(ArtworkSet& set) {
  // The map boxes at the right above the areas (layout A), sized to the
  // ECU labels the model layouts place on them.
  box(set, "bmwMappaTrasp.png", 147, 60, Look::Trasparente);
  box(set, "WbmwMappaTrasp.png", 147, 60, Look::Bianco);
  box(set, "ContagiriKawaTrasp.png", 200, 60, Look::Trasparente, 3);
  box(set, "WContagiriKawaTrasp.png", 200, 60, Look::Bianco, 3);
  box(set, "mapCarb.png", 166, 57, Look::Carbonio);
  box(set, "mapBlack.png", 166, 57, Look::Nero);
  box(set, "mapTrasp.png", 166, 57, Look::Fumo);
  // The value columns at the bottom left, to the screen's lower edge, and
  // their style-7 rows of three and four values.
  box(set, "dtcTrasp.png", 110, 113, Look::Fumo);
  box(set, "dtcBlack.png", 110, 113, Look::Nero);
  box(set, "dtcTrasp_R.png", 110, 117, Look::Fumo);
  box(set, "dtcBlack_R.png", 110, 117, Look::Nero);
  strip(set, "rettangoliR1.png", {22, 162, 542});
  strip(set, "rettangoliR120.png", {22, 162, 542, 672});
  box(set, "R1_Tech_Carb.png", 200, 80, Look::Carbonio, 3);
  box(set, "R1_Tech_Nero.png", 200, 80, Look::Nero, 3);
  // The column picture of the V4's values (the Honda ones are the Honda
  // boxes' own, with their captions).
  box(set, "rettangoloV4_3.png", 110, 117, Look::Fumo);

  roundLamp(set, "L_cbr_arancio.png", QColor(245, 140, 20));
  roundLamp(set, "L_cbr_grigio.png", QColor(130, 130, 135));
  roundLamp(set, "L_cbr_verde.png", QColor(40, 190, 60));

  const QColor grigio(130, 130, 135), verde(40, 170, 60), rosso(210, 30, 25), arancio(245, 140, 20);
  // The Aprilia 2021 icons in the column left of its map box.
  captionLamp(set, "aqsBianco.png", 54, 28, QColor(235, 235, 235), "AQS", kDark);
  captionLamp(set, "aqsGrigio.png", 54, 28, grigio, "AQS", kWhite);
  captionLamp(set, "aqsArancio.png", 54, 28, arancio, "AQS", kWhite);
  captionLamp(set, "aqsRosso.png", 54, 28, rosso, "AQS", kWhite);
  captionLamp(set, "aqsR.png", 20, 28, rosso, "R", kWhite);
  captionLamp(set, "pitAprilia.png", 54, 26, QColor(30, 110, 210), "PIT", kWhite);
  captionLamp(set, "pitV4Ready.png", 160, 50, grigio, "PIT", kWhite);
  captionLamp(set, "pitV4Activated.png", 160, 50, verde, "PIT", kWhite);
  captionLamp(set, "pitV4Error.png", 160, 50, rosso, "PIT", kWhite);
}
