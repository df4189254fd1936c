#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class Position;
class Track;

// A frame a circuit's recorded trace is drawn in: the box the trace is fitted
// to, the picture's size, the vertical offset added, the line baseline that
// screen rows count from, and the picture shown when there is no trace.
struct TraceFrame {
  int fitWidth;
  int fitHeight;
  int width;
  int height;
  int extraOffset;
  int baseline;
  const char* emptyPicture;

  // The circuit details page's picture, the map page's screen, and the
  // predictive-lap page's picture.
  static const TraceFrame kSmall;
  static const TraceFrame kFull;
  static const TraceFrame kPredictive;
};

// The map points of a circuit projected into a frame, north up and east
// right: the longitude scaled by the cosine of the latitude, both fitted to
// the frame's box with one scale and centred. Single precision and
// truncation throughout, so that a point lands on the same pixel every time;
// the projected values are kept in 64 bits, so that the raw numbers of a
// broken file cannot overflow them.
class TraceProjection {
 public:
  TraceProjection(const Track& track, const TraceFrame& frame);

  // Two points or more that do not all lie on one spot: only such a trace
  // has a scale and can be drawn.
  bool isDrawable() const { return drawable_; }
  std::size_t count() const { return x_.size(); }
  // Map point i on the frame's line baseline; (0, 0) when nothing can be drawn.
  QPoint point(std::size_t i) const { return at(i, frame_.baseline); }
  // Map point i, and any position, with its rows counted from baseline.
  QPoint at(std::size_t i, int baseline) const;
  QPoint project(const Position& position, int baseline) const;

  // The black field and a 4-pixel line with round ends for each segment, in
  // the colour given for the index of its first point. The picture must be
  // of the frame's size.
  void draw(QPixmap& picture, const std::function<QColor(std::size_t)>& colour) const;
  // The frame's empty-trace picture; over it "Traccia troppo corta" when the
  // map has points that make no trace.
  QPixmap emptyPicture() const;

 private:
  static std::int64_t projectedX(std::int32_t latitude, std::int32_t longitude);
  QPoint punto(std::int64_t x, std::int64_t y, int baseline) const;

  TraceFrame frame_;
  bool drawable_ = false;
  std::vector<std::int64_t> x_;
  std::vector<std::int64_t> y_;
  std::int64_t minX_ = 0;
  std::int64_t minY_ = 0;
  float scale_ = 0;
  int offsetX_ = 0;
  int offsetY_ = 0;
};
