#pragma once

#include <QLineF>
#include <QPointF>
#include <array>

// The constant outlines of the rev counter's bar (looks 1 and 2) and arc
// (look 5). The style backgrounds draw the same outlines as empty tracks,
// so the lit segments fall exactly on them: both take them from here.

// One segment of the bar: p0 and p1 the inner and outer corners of its
// leading edge, p2 and p3 those of its trailing edge.
struct RecordBarra {
  QPointF p0;
  QPointF p1;
  QPointF p2;
  QPointF p3;
};

constexpr int kSegmentiBarra = 94;
constexpr int kSegmentiArco = 91;
// The bar's records are drawn shifted by this offset.
constexpr QPointF kSpostamentoBarra{10.0, 20.0};

// Records 0..59 climb along a curve from the lower left, 60..93 run
// straight along the top.
const std::array<RecordBarra, kSegmentiBarra>& tabellaBarra();

// The arc around about (400, 444): A inner and B outer corners of each
// segment's leading edge; C and D the outer and inner corners of the last
// segment's closing edge (only entry 90 of C and D is meaningful).
struct TabellaArco {
  std::array<QPointF, kSegmentiArco> A;
  std::array<QPointF, kSegmentiArco> B;
  std::array<QPointF, kSegmentiArco> C;
  std::array<QPointF, kSegmentiArco> D;
};
const TabellaArco& tabellaArco();

// The mark of the straight part of the bar scale.
inline const QLineF lineaTacca{0.0, 0.0, 0.0, 10.0};
