#include "Areas.h"
#include "ArtworkSet.h"
#include "Paint.h"

namespace {

constexpr int kOutlineWidth = 300;
constexpr int kOutlineHeight = 190;

// What one picture of the dashboard outline shows lit.
enum class Spia { kGrande, kAlta, kDestra, kSchermo };

struct Accesa {
  Spia dove;
  int numero;  // the LED 0..6 of the top row, 0..3 of the right column or the screen
  QColor colore;
};

const QColor kSpenta(55, 55, 60);
const QColor kGiallo(255, 210, 0);
const QColor kRosso(235, 30, 30);
const QColor kVerde(40, 220, 70);
const QColor kBlu(40, 110, 255);

void led(QPainter& p, const QPointF& centro, double raggio, const QColor& colore, bool acceso) {
  if (acceso) {
    QRadialGradient alone(centro, raggio * 2.2);
    QColor bordo = colore;
    bordo.setAlpha(0);
    alone.setColorAt(0.0, colore);
    alone.setColorAt(1.0, bordo);
    p.setPen(Qt::NoPen);
    p.setBrush(alone);
    p.drawEllipse(centro, raggio * 2.2, raggio * 2.2);
  }
  p.setPen(QPen(QColor(20, 20, 20), 1.5));
  p.setBrush(acceso ? colore : kSpenta);
  p.drawEllipse(centro, raggio, raggio);
}

// The dashboard seen from the rider: the large lamp on the left, the seven
// LEDs of the top row, the four of the right column, and the screen with its
// four on-screen lamps (fuel, oil, water, battery).
void cruscotto(QPainter& p, const QSize& s, const Accesa& accesa) {
  panel(p, QRectF(4, 4, s.width() - 8, s.height() - 8), QColor(25, 25, 28), QColor(150, 150, 155), 22, 3);
  const QRectF schermo(70, 52, 170, 110);
  panel(p, schermo, QColor(8, 8, 10), QColor(90, 90, 95), 6, 2);
  led(p, QPointF(38, 105), 16, accesa.colore, accesa.dove == Spia::kGrande);
  for (int i = 0; i < 7; ++i)
    led(p, QPointF(70 + 170.0 * i / 6, 28), 9, accesa.colore,
        accesa.dove == Spia::kAlta && accesa.numero == i);
  for (int i = 0; i < 4; ++i)
    led(p, QPointF(268, 64 + 28.0 * i), 9, accesa.colore, accesa.dove == Spia::kDestra && accesa.numero == i);
  const char* const sigle[] = {"F", "O", "W", "B"};
  for (int i = 0; i < 4; ++i) {
    const QRectF lampada(schermo.left() + 12 + 40.0 * i, schermo.bottom() - 42, 32, 32);
    const bool acceso = accesa.dove == Spia::kSchermo && accesa.numero == i;
    lampBase(p, lampada, acceso ? accesa.colore : kSpenta);
    centredText(p, lampada, sigle[i], acceso ? QColor(0, 0, 0) : QColor(120, 120, 125), 18);
  }
}

void aggiungi(ArtworkSet& set, const QString& nome, const Accesa& accesa) {
  set.add(nome, kOutlineWidth, kOutlineHeight,
          [accesa](QPainter& p, const QSize& s) { cruscotto(p, s, accesa); });
}

}  // namespace

void addSetupPageImages(ArtworkSet& set) {
  // The alarm slots by picture number: 0 the large lamp; 1..7 the top row in
  // yellow; 8..19 the right column in red, green and blue; 25..45 the top row
  // in red, green and blue. The on-screen lamps have names of their own.
  aggiungi(set, "alarm0.png", {Spia::kGrande, 0, kGiallo});
  for (int i = 0; i < 7; ++i) aggiungi(set, QString("alarm%1.png").arg(1 + i), {Spia::kAlta, i, kGiallo});
  const QColor colori[] = {kRosso, kVerde, kBlu};
  for (int c = 0; c < 3; ++c) {
    for (int i = 0; i < 4; ++i)
      aggiungi(set, QString("alarm%1.png").arg(8 + 4 * c + i), {Spia::kDestra, i, colori[c]});
    for (int i = 0; i < 7; ++i)
      aggiungi(set, QString("alarm%1.png").arg(25 + 7 * c + i), {Spia::kAlta, i, colori[c]});
  }
  const char* const schermo[] = {"alarmBenzina.png", "alarmOlio.png", "alarmAcqua.png", "alarmBatteria.png"};
  const QColor coloriSchermo[] = {kGiallo, kGiallo, kRosso, kRosso};
  for (int i = 0; i < 4; ++i) aggiungi(set, schermo[i], {Spia::kSchermo, i, coloriSchermo[i]});

  // The cursor of the two selector rows of the input settings page.
  set.add("triangolinoGiallo.png", 22, 22, [](QPainter& p, const QSize& s) {
    QPolygonF t;
    t << QPointF(3, 3) << QPointF(s.width() - 3, s.height() / 2.0) << QPointF(3, s.height() - 3);
    p.setPen(QPen(QColor(60, 60, 60), 1.0));
    p.setBrush(kGiallo);
    p.drawPolygon(t);
  });

  // The air/fuel analysis page's background: dark, with a faint grid of
  // throttle and engine-speed bands rising to the right.
  set.add("stechio.png", 800, 480, [](QPainter& p, const QSize& s) {
    const QRectF all(0, 0, s.width(), s.height());
    carbonWeave(p, all, QColor(14, 14, 16), QColor(28, 28, 32), 10);
    QLinearGradient shade(0, 0, s.width(), s.height());
    shade.setColorAt(0.0, QColor(0, 0, 0, 160));
    shade.setColorAt(1.0, QColor(60, 20, 0, 140));
    p.fillRect(all, shade);
    p.setPen(QPen(QColor(255, 140, 0, 40), 1.0));
    for (int c = 1; c < 16; ++c) p.drawLine(QPointF(50.0 * c, 0), QPointF(50.0 * c, s.height()));
    for (int r = 1; r < 10; ++r) p.drawLine(QPointF(0, 48.0 * r), QPointF(s.width(), 48.0 * r));
  });
}
