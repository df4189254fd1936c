#include "Areas.h"
#include "ArtworkSet.h"
#include "Paint.h"

// The pictures of the tyre-pressure and parametric sensor pages and of the
// superbike team's race, pit and data pages.

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;
const QColor kFrame(200, 30, 30, 220);
const QColor kBox(10, 10, 12, 235);
const QColor kWhite(245, 245, 245);

void darkCarbon(QPainter& p, const QSize& s) {
  carbonWeave(p, QRectF(0, 0, s.width(), s.height()), QColor(14, 14, 16), QColor(34, 34, 40), 8);
}

// A tyre seen from the side, for the tyre pages.
void tyre(QPainter& p, const QPointF& centre, double radius) {
  p.setPen(QPen(QColor(90, 90, 96), 3));
  p.setBrush(QColor(28, 28, 30));
  p.drawEllipse(centre, radius, radius);
  p.setBrush(QColor(120, 120, 128));
  p.drawEllipse(centre, radius * 0.55, radius * 0.55);
  p.setBrush(QColor(40, 40, 44));
  p.drawEllipse(centre, radius * 0.18, radius * 0.18);
}

}  // namespace

void addTeamPageImages(ArtworkSet& set) {
  // The tyre-pressure page: the rows on top, below them a panel per wheel
  // with the three value boxes (pressure, temperature, battery) whose units
  // the page paints at their right.
  set.add("tpmsSfondo.png", kScreenWidth, kScreenHeight, [](QPainter& p, const QSize& s) {
    darkCarbon(p, s);
    for (int wheel = 0; wheel < 2; ++wheel) {
      const double x = 20 + 390.0 * wheel;
      panel(p, QRectF(x, 225, 370, 245), QColor(0, 0, 0, 160), kFrame, 10, 2);
      centredText(p, QRectF(x, 228, 370, 24), wheel == 0 ? "FRONT" : "REAR", QColor(230, 230, 235), 20);
      for (int row = 0; row < 3; ++row)
        panel(p, QRectF(x + 90, 256 + 70.0 * row, 220, 60), kBox, QColor(150, 150, 160), 6, 1.5);
      tyre(p, QPointF(x + 45, 340), 34);
    }
  });
  // The parametric sensor page: the rows on the left, the curve's frame on
  // the right (points from x = 380 to 730, values from y = 150 to 430).
  set.add("fondoSensore.png", kScreenWidth, kScreenHeight, [](QPainter& p, const QSize& s) {
    darkCarbon(p, s);
    panel(p, QRectF(360, 130, 400, 320), QColor(0, 0, 0, 190), QColor(150, 150, 160), 8, 2);
    p.setPen(QPen(QColor(80, 80, 90), 1, Qt::DotLine));
    for (int y = 150; y <= 430; y += 70) p.drawLine(QPointF(375, y), QPointF(745, y));
    p.setPen(QPen(QColor(170, 170, 180), 2));
    p.drawLine(QPointF(375, 440), QPointF(745, 440));
    p.drawLine(QPointF(375, 440), QPointF(375, 140));
    p.setPen(QColor(170, 170, 180));
    p.setFont(vera(16));
    p.drawText(QPointF(372, 466), "0 V");
    p.drawText(QPointF(712, 466), "5 V");
  });
  const auto button = [](const QColor& fill) {
    return [fill](QPainter& p, const QSize& s) {
      panel(p, QRectF(1, 1, s.width() - 2, s.height() - 2), fill, kWhite, 10, 2);
      centredText(p, QRectF(0, 0, s.width(), s.height()), "IMPORTA", kWhite, 24);
    };
  };
  set.add("tastoImporta.png", 220, 60, button(QColor(40, 40, 48)));
  set.add("tastoImportaPremuto.png", 220, 60, button(QColor(190, 30, 30)));

  // The team's race page: carbon, the rev counter's track left to the page's
  // widget, boxes behind the lap times and the water temperature.
  set.add("sfondoContagiriSBK.png", kScreenWidth, kScreenHeight, [](QPainter& p, const QSize& s) {
    darkCarbon(p, s);
    p.fillRect(QRectF(0, 0, s.width(), s.height()), QColor(0, 0, 0, 120));
    panel(p, QRectF(80, 245, 400, 90), kBox, kFrame);
    panel(p, QRectF(80, 375, 400, 90), kBox, kFrame);
    panel(p, QRectF(600, 10, 195, 120), kBox, kFrame);
  });
  set.add("limiter.jpg", 250, 65, [](QPainter& p, const QSize& s) {
    p.fillRect(QRectF(0, 0, s.width(), s.height()), QColor(20, 90, 210));
    p.setPen(QPen(kWhite, 3));
    p.drawRect(QRectF(2, 2, s.width() - 4, s.height() - 4));
    centredText(p, QRectF(0, 0, s.width(), s.height()), "PIT LIMITER", kWhite, 30);
  });
  set.add("fondoDiag.jpg", 250, 65, [](QPainter& p, const QSize& s) {
    p.fillRect(QRectF(0, 0, s.width(), s.height()), QColor(15, 15, 18));
    p.setPen(QPen(QColor(250, 200, 0), 3));
    p.drawRect(QRectF(2, 2, s.width() - 4, s.height() - 4));
  });
  set.add("BenzinaTraspError.png", 55, 55, [](QPainter& p, const QSize& s) {
    lampBase(p, QRectF(0, 0, s.width(), s.height()), QColor(215, 30, 30));
    p.setPen(QPen(kWhite, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(12, 12, 18, 30));
    p.drawLine(QPointF(30, 18), QPointF(42, 22));
    p.drawLine(QPointF(42, 22), QPointF(42, 38));
    p.drawLine(QPointF(14, 40), QPointF(42, 14));
  });
  set.add("launchSBK.png", 79, 85, [](QPainter& p, const QSize& s) {
    lampBase(p, QRectF(0, 0, s.width(), s.height()), QColor(20, 160, 60));
    centredText(p, QRectF(0, 8, s.width(), 40), "L", kWhite, 40);
    centredText(p, QRectF(0, 50, s.width(), 28), "LAUNCH", kWhite, 13);
  });
  set.add("r1.png", 213, 44, [](QPainter& p, const QSize& s) {
    panel(p, QRectF(1, 1, s.width() - 2, s.height() - 2), QColor(10, 30, 120), kWhite, 6, 2);
    centredText(p, QRectF(0, 0, s.width(), s.height()), "R1 WSBK", kWhite, 28);
  });
  set.add("messaggio.jpg", 292, 200, [](QPainter& p, const QSize& s) {
    p.fillRect(QRectF(0, 0, s.width(), s.height()), QColor(10, 10, 12));
    panel(p, QRectF(3, 3, s.width() - 6, s.height() - 6), QColor(25, 25, 30), QColor(250, 200, 0), 10, 3);
  });

  // The data pages: framed boxes behind the displays (the page paints the
  // captions above them); page 64 carries its own captions and the tyres.
  set.add("sbk2.jpg", kScreenWidth, kScreenHeight, [](QPainter& p, const QSize& s) {
    darkCarbon(p, s);
    for (int col = 0; col < 2; ++col)
      for (int row = 0; row < 3; ++row)
        panel(p, QRectF(20 + 400.0 * col, 50 + 158.0 * row, 360, 100), kBox, kFrame);
  });
  set.add("sbk3.jpg", kScreenWidth, kScreenHeight, [](QPainter& p, const QSize& s) {
    darkCarbon(p, s);
    for (int col = 0; col < 3; ++col) panel(p, QRectF(15 + 262.0 * col, 45, 250, 75), kBox, kFrame);
    for (int col = 0; col < 2; ++col)
      for (int row = 0; row < 2; ++row)
        panel(p, QRectF(20 + 395.0 * col, 175 + 180.0 * row, 370, 110), kBox, kFrame);
  });
  set.add("sbk4.jpg", kScreenWidth, kScreenHeight, [](QPainter& p, const QSize& s) {
    darkCarbon(p, s);
    for (int wheel = 0; wheel < 2; ++wheel) {
      const double x = 15 + 395.0 * wheel;
      panel(p, QRectF(x, 20, 375, 445), QColor(0, 0, 0, 170), kFrame, 10, 2);
      centredText(p, QRectF(x, 30, 375, 36), wheel == 0 ? "FRONT TYRE" : "REAR TYRE", kWhite, 30);
      tyre(p, QPointF(x + 187, 150), 70);
      p.setPen(QColor(250, 215, 0));
      p.setFont(vera(24));
      p.drawText(QPointF(x + 15, 244), "Pressure (bar)");
      p.drawText(QPointF(x + 15, 364), QString::fromUtf8("Temperature (\u00b0C)"));
      panel(p, QRectF(x + 10, 250, 355, 70), kBox, QColor(150, 150, 160), 6, 1.5);
      panel(p, QRectF(x + 10, 370, 355, 70), kBox, QColor(150, 150, 160), 6, 1.5);
    }
  });
}
