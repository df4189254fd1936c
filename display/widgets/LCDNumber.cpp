#include "display/widgets/LCDNumber.h"

#include <QPainter>
#include <QPixmap>
#include <array>

namespace {

constexpr int kPrimoCodice = 32;
constexpr int kCodici = 96;

// One entry per character code 32..127, filled on first use; a picture that
// failed to load is kept as a null picture so that it is looked for once.
// Never freed: pictures must not outlive the application object in a
// static destructor.
std::array<QPixmap*, kCodici> cacheGlifi{};

}  // namespace

LCDNumber::LCDNumber(QWidget* parent) : QWidget(parent) {
  setFixedSize(cifre * kLarghezzaCella, kAltezzaCella);
}

void LCDNumber::display(const QString& text) {
  testo = text;
  update();
}

void LCDNumber::display(int value) { display(QString::number(value, 10)); }

void LCDNumber::display(double value) { display(QString::number(value, 'g', 6)); }

const QPixmap* LCDNumber::glifo(QChar c) {
  // The cache has no entry outside 32..127: such characters draw nothing.
  const int indice = c.unicode() - kPrimoCodice;
  if (indice < 0 || indice >= kCodici) return nullptr;
  QPixmap*& entry = cacheGlifi[indice];
  if (entry == nullptr) entry = new QPixmap(QString(":gui/res/%1_%2.png").arg(0).arg(indice));
  return entry->isNull() ? nullptr : entry;
}

void LCDNumber::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int n = testo.size();
  // The last character goes into the rightmost cell; a text longer than the
  // cells puts its first characters at negative x, clipped away.
  for (int k = n - 1; k >= 0; --k) {
    const QPixmap* picture = glifo(testo.at(n - 1 - k));
    if (picture == nullptr) continue;
    painter.drawPixmap(kLarghezzaCella * (cifre - 1 - k), 0, *picture);
  }
}
