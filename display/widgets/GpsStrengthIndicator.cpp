#include "display/widgets/GpsStrengthIndicator.h"

#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <climits>

namespace {

constexpr int kBarWidth = 10;
constexpr int kBarStep = 15;
constexpr int kBarBaseline = 49;
constexpr int kFirstBarTop = 40;
constexpr int kBarRise = 10;
// Bars from this one on start right of the widget: drawing them would
// only waste time on a strength out of range.
constexpr int kBarsInWidth = (GpsStrengthIndicator::kWidth + kBarStep - 1) / kBarStep;

}  // namespace

GpsStrengthIndicator::GpsStrengthIndicator(QWidget* parent) : QWidget(parent) {
  setFixedSize(kWidth, kHeight);
  QFont own = font();
  own.setWeight(75);
  own.setPixelSize(25);
  setFont(own);
}

void GpsStrengthIndicator::setStrength(uint gpsStrength) {
  mostra(static_cast<int>(std::min<uint>(gpsStrength, INT_MAX)), true);
}

void GpsStrengthIndicator::setCollegato(bool connesso) { mostra(connesso ? forza : 0, connesso); }

void GpsStrengthIndicator::mostra(int nuovaForza, bool connesso) {
  // Reports come with every fix, mostly unchanged; a paint is scheduled,
  // never drawn inside the caller.
  if (nuovaForza == forza && connesso == collegato) return;
  forza = nuovaForza;
  collegato = connesso;
  update();
}

void GpsStrengthIndicator::setColore(const QColor& colore) {
  QPalette own = palette();
  own.setColor(QPalette::WindowText, colore);
  setPalette(own);
  coloreBarre = colore;
}

int GpsStrengthIndicator::getForza() const { return forza; }

bool GpsStrengthIndicator::isCollegato() const { return collegato; }

void GpsStrengthIndicator::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int bars = std::min(forza, kBarsInWidth);
  for (int a = 0; a < bars; ++a) {
    painter.fillRect(QRect(QPoint(kBarStep * a, kFirstBarTop - kBarRise * a),
                           QPoint(kBarStep * a + kBarWidth - 1, kBarBaseline)),
                     coloreBarre);
  }
  if (forza == 0) painter.setPen(Qt::red);
  if (collegato) painter.drawText(0, 75, QStringLiteral("GPS"));
}
