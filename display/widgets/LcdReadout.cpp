#include "display/widgets/LcdReadout.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>

LcdReadout::LcdReadout(int cifre, QWidget* parent) : QLCDNumber(cifre, parent) {}

LcdReadout::~LcdReadout() = default;

void LcdReadout::display(const QString& testo) {
  const QString prima = cifre();
  testo_ = testo;
  if (!updatesEnabled() || disegnoProprio()) {
    QLCDNumber::display(testo);
    return;
  }
  // QLCDNumber would repaint all of itself: the cells that changed are enough.
  setAttribute(Qt::WA_UpdatesDisabled, true);
  QLCDNumber::display(testo);
  setAttribute(Qt::WA_UpdatesDisabled, false);
  const QString dopo = cifre();
  const Celle g = celle();
  QRegion cambiate;
  for (int k = 0; k < dopo.size(); ++k)
    if (prima[k] != dopo[k]) cambiate |= rettangoloCella(g, k);
  if (!cambiate.isEmpty()) update(cambiate);
}

void LcdReadout::setDigitCount(int n) {
  // QLCDNumber keeps the characters in the cells: fewer cells drop the first
  // ones, more add blanks before them. It repaints whole.
  testo_ = cifre();
  QLCDNumber::setDigitCount(n);
}

QString LcdReadout::cifre() const {
  const int n = digitCount();
  return testo_.right(n).rightJustified(n, QLatin1Char(' '));
}

// QLCDNumber's own layout: equal cells across the width, centred.
LcdReadout::Celle LcdReadout::celle() const {
  const int n = std::max(1, digitCount());
  const int xSegLen = width() * 5 / (n * 6 + 1);
  const int ySegLen = height() * 5 / 12;
  const int segLen = std::min(xSegLen, ySegLen);
  const int xAdvance = segLen * 6 / 5;
  return {(width() - n * xAdvance + segLen / 5) / 2, xAdvance, segLen / 5 + 2};
}

QRect LcdReadout::rettangoloCella(const Celle& g, int k) const {
  return QRect(g.xOffset + k * g.xAdvance - g.margine, 0, g.xAdvance + 2 * g.margine, height());
}

// The outlined styles' lighter and darker edges overlap where segments meet,
// which pictures of whole characters would blend apart from QLCDNumber.
bool LcdReadout::disegnoProprio() const {
  return smallDecimalPoint() || frameWidth() != 0 || segmentStyle() != QLCDNumber::Flat;
}

void LcdReadout::dimenticaSeCambiato() {
  if (chiaveDimensione_ == size() && chiaveCifre_ == digitCount() && chiavePalette_ == palette().cacheKey())
    return;
  chiaveDimensione_ = size();
  chiaveCifre_ = digitCount();
  chiavePalette_ = palette().cacheKey();
  immagini_.clear();
  if (!disegnatore_) {
    disegnatore_ = std::make_unique<QLCDNumber>();
    disegnatore_->setAttribute(Qt::WA_DontShowOnScreen);
    disegnatore_->setFrameShape(QFrame::NoFrame);
    disegnatore_->setSegmentStyle(QLCDNumber::Flat);
  }
  disegnatore_->setDigitCount(digitCount());
  disegnatore_->setPalette(palette());
  disegnatore_->resize(size());
}

// The character as QLCDNumber draws it in the last cell, cut to that cell.
const QImage& LcdReadout::immagine(QChar c) {
  auto it = immagini_.find(c);
  if (it != immagini_.end()) return *it;
  disegnatore_->display(QString(c));
  QImage tutto(size(), QImage::Format_ARGB32_Premultiplied);
  tutto.fill(Qt::transparent);
  disegnatore_->render(&tutto, QPoint(), QRegion(), QWidget::DrawChildren);
  return *immagini_.insert(c, tutto.copy(rettangoloCella(celle(), digitCount() - 1)));
}

void LcdReadout::paintEvent(QPaintEvent* event) {
  if (disegnoProprio()) {
    QLCDNumber::paintEvent(event);
    return;
  }
  dimenticaSeCambiato();
  const QString s = cifre();
  const Celle g = celle();
  QPainter p(this);
  for (int k = 0; k < s.size(); ++k) {
    if (s[k] == QLatin1Char(' ')) continue;
    const QRect cella = rettangoloCella(g, k);
    if (event->region().intersects(cella)) p.drawImage(cella.topLeft(), immagine(s[k]));
  }
}
