/*
 * Turns a circuit's map points into pixels of a picture and draws the trace there. The constructor
 * projects the points once and derives one scale and the offsets that centre them; the point
 * lookups and the drawing all go through punto, so lines and markers agree. When the points give
 * no usable scale, lookups return (0, 0) and emptyPicture supplies the image instead.
 */
#include "pages/laps/TraceProjection.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "core/Position.h"
#include "core/Style.h"
#include "gps/Track.h"

namespace {

// Radians per ten-thousandth of an arc-minute, with pi taken as 3.14.
constexpr float kRadiantiPerUnita = 2.9074075e-08f;
constexpr int kSpessoreLinea = 4;
// Limit in pixels, either way, for a distance from the trace's lowest x or y.
constexpr int kFuoriSchermo = 100000;

}  // namespace

const TraceFrame TraceFrame::kSmall{280, 170, 290, 182, 0, 175, ":gui/res/noMappa.png"};
// A trace filling the height has a vertical offset of (480 - 420) / 2 + 10 = 40, so it runs from
// row 20 down to row 440.
const TraceFrame TraceFrame::kFull{760, 420, 800, 480, 10, 480, ":gui/res/noMappaBig.png"};
const TraceFrame TraceFrame::kPredictive{280, 160, 290, 182, 0, 182, ":gui/res/noMappa.png"};

TraceProjection::TraceProjection(const Track& track, const TraceFrame& frame) : frame_(frame) {
  const std::size_t n = track.getMapPointCount();
  x_.reserve(n);
  y_.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Position p = track.getMapPoint(i);
    x_.push_back(projectedX(p.latitude().value(), p.longitude().value()));
    y_.push_back(p.latitude().value());
  }
  if (n == 0) return;
  minX_ = *std::min_element(x_.begin(), x_.end());
  minY_ = *std::min_element(y_.begin(), y_.end());
  const float dx = static_cast<float>(*std::max_element(x_.begin(), x_.end()) - minX_);
  const float dy = static_cast<float>(*std::max_element(y_.begin(), y_.end()) - minY_);
  // The larger ratio wins, so both directions fit. In kFull, extents of 76000 by 21000 give 100
  // and 50; the scale is 100 and the trace covers 760 by 210 pixels.
  scale_ = std::max(dx / static_cast<float>(frame.fitWidth), dy / static_cast<float>(frame.fitHeight));
  // One point, or points all on one spot, have no extent to fit: a scale of
  // 0 would put every point at infinity.
  drawable_ = n >= 2 && scale_ > 0 && std::isfinite(scale_);
  if (!drawable_) return;
  offsetX_ = static_cast<int>((static_cast<float>(frame.width) - dx / scale_) * 0.5f);
  offsetY_ = static_cast<int>((static_cast<float>(frame.height) - dy / scale_) * 0.5f +
                              static_cast<float>(frame.extraOffset));
}

std::int64_t TraceProjection::projectedX(std::int32_t latitude, std::int32_t longitude) {
  // At 45 degrees, 27,000,000 units, the cosine is about 0.707, so a longitude of 6,000,000
  // becomes about 4.24 million.
  return static_cast<std::int64_t>(static_cast<float>(longitude) *
                                   std::cos(static_cast<float>(latitude) * kRadiantiPerUnita));
}

QPoint TraceProjection::at(std::size_t i, int baseline) const {
  if (!drawable_ || i >= x_.size()) return {};
  return punto(x_[i], y_[i], baseline);
}

QPoint TraceProjection::project(const Position& position, int baseline) const {
  if (!drawable_) return {};
  return punto(projectedX(position.latitude().value(), position.longitude().value()),
               position.latitude().value(), baseline);
}

QPoint TraceProjection::punto(std::int64_t x, std::int64_t y, int baseline) const {
  // A position far outside the trace (a line of another place) stays far
  // outside the screen instead of wrapping around.
  const auto pixel = [this](std::int64_t d) {
    // Limited before the conversion, because converting a float too large for an int is undefined.
    const float p = static_cast<float>(d) / scale_;
    return p > kFuoriSchermo ? kFuoriSchermo : p < -kFuoriSchermo ? -kFuoriSchermo : static_cast<int>(p);
  };
  // The vertical distance is subtracted since screen rows grow downwards while latitude grows to
  // the north.
  return {offsetX_ + pixel(x - minX_), baseline - pixel(y - minY_) - offsetY_};
}

void TraceProjection::draw(QPixmap& picture, const std::function<QColor(std::size_t)>& colour) const {
  QPainter painter(&picture);
  painter.setPen(QPen(Qt::black));
  painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
  painter.drawRect(0, 0, frame_.width - 1, frame_.height - 1);
  if (!drawable_) return;
  painter.setBrush(Qt::NoBrush);
  // Writing i + 1 on the left keeps the test right for an empty trace, where size() - 1 would wrap
  // around.
  for (std::size_t i = 0; i + 1 < x_.size(); ++i) {
    painter.setPen(QPen(colour(i), kSpessoreLinea, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(point(i), point(i + 1));
  }
}

QPixmap TraceProjection::emptyPicture() const {
  QPixmap picture(QString::fromLatin1(frame_.emptyPicture));
  // The text is only for a map that has points but no extent; a map without points gets the plain
  // picture.
  if (x_.empty() || drawable_) return picture;
  QPainter painter(&picture);
  painter.setFont(font20BoldItalic);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, picture.width(), picture.height()), Qt::AlignCenter,
                   QCoreApplication::translate("TraceProjection", "Traccia troppo corta"));
  return picture;
}
