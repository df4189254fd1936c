#include "display/widgets/RevCounterGeometry.h"

#include <QtMath>

namespace {

QPointF polar(const QPointF& centre, double radius, double degrees) {
  const double a = qDegreesToRadians(degrees);
  return {centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a)};
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// The curve of the bar bends around this point (in unshifted coordinates).
constexpr QPointF kCentroCurva{303.0, 354.0};

std::array<RecordBarra, kSegmentiBarra> buildBarra() {
  std::array<RecordBarra, kSegmentiBarra> t{};
  // The two first records and the first of the straight part are fixed
  // points of the drawing; the rest of the curve is interpolated between
  // them: radial edges, the inner edge on a circle, the outer edge widening
  // towards the top.
  t[0] = {{32.76, 335.2}, {3.4158, 335.2}, {33.1271, 330.481}, {3.2572, 329.959}};
  t[1] = {{33.3412, 328.126}, {3.2103, 327.337}, {33.8307, 323.426}, {3.1809, 322.088}};
  constexpr double kAngoloInizio = -174.5192;  // leading edge of record 1
  constexpr double kAngoloDritto = -89.7288;   // leading edge of record 60
  constexpr double kRaggioInterno = 270.9;
  constexpr double kRaggioInternoFine = 271.485;
  constexpr double kRaggioEsterno = 300.97;
  constexpr double kRaggioEsternoFine = 349.417;
  const double passo = (kAngoloDritto - kAngoloInizio) / 59.0;
  const double larghezza = passo * 2.0 / 3.0;
  for (int i = 2; i < 60; ++i) {
    const double f = (i - 1) / 59.0;
    const double a = kAngoloInizio + (i - 1) * passo;
    const double ri = lerp(kRaggioInterno, kRaggioInternoFine, f);
    const double ro = lerp(kRaggioEsterno, kRaggioEsternoFine, f * std::sqrt(f));
    t[i] = {polar(kCentroCurva, ri, a), polar(kCentroCurva, ro, a), polar(kCentroCurva, ri, a + larghezza),
            polar(kCentroCurva, ro, a + larghezza)};
  }
  // The straight part: 4.41 pixels wide, 3-pixel gaps.
  constexpr double kInizio = 304.285;
  constexpr double kFine = 548.805;
  constexpr double kInterno = 82.518;
  constexpr double kEsterno = 4.5853;
  constexpr double kLarghezza = 4.41;
  for (int i = 60; i < kSegmentiBarra; ++i) {
    const double x = kInizio + (kFine - kInizio) * (i - 60) / 33.0;
    t[i] = {{x, kInterno}, {x, kEsterno}, {x + kLarghezza, kInterno}, {x + kLarghezza, kEsterno}};
  }
  return t;
}

TabellaArco buildArco() {
  TabellaArco t{};
  constexpr QPointF kCentro{400.0, 444.0};
  // Fixed points of the drawing: segments 0, 1, 45 and 90 and the closing
  // edge; the others are spread evenly between them.
  const QPointF a0{96.2117, 304.7437}, b0{49.7308, 281.8860};
  const QPointF a1{100.1239, 296.1442}, b1{54.2797, 272.0382};
  const QPointF a45{397.0823, 109.9210}, b45{395.4142, 57.0142};
  const QPointF a90{701.0361, 297.4713}, b90{746.8042, 273.8815};
  auto angolo = [&](const QPointF& p) {
    return qRadiansToDegrees(std::atan2(p.y() - kCentro.y(), p.x() - kCentro.x()));
  };
  auto raggio = [&](const QPointF& p) { return QLineF(kCentro, p).length(); };
  auto fill = [&](int from, int to, const QPointF& af, const QPointF& bf, const QPointF& at,
                  const QPointF& bt) {
    for (int i = from + 1; i < to; ++i) {
      const double f = double(i - from) / (to - from);
      t.A[i] = polar(kCentro, lerp(raggio(af), raggio(at), f), lerp(angolo(af), angolo(at), f));
      t.B[i] = polar(kCentro, lerp(raggio(bf), raggio(bt), f), lerp(angolo(bf), angolo(bt), f));
    }
  };
  t.A[0] = a0, t.B[0] = b0, t.A[1] = a1, t.B[1] = b1;
  t.A[45] = a45, t.B[45] = b45, t.A[90] = a90, t.B[90] = b90;
  fill(1, 45, a1, b1, a45, b45);
  fill(45, 90, a45, b45, a90, b90);
  // C and D close each segment on the next one's leading edge; the last
  // segment has its own closing edge.
  for (int i = 0; i + 1 < kSegmentiArco; ++i) {
    t.C[i] = t.B[i + 1];
    t.D[i] = t.A[i + 1];
  }
  t.C[90] = {750.5820, 282.2179};
  t.D[90] = {704.6752, 305.0319};
  return t;
}

}  // namespace

const std::array<RecordBarra, kSegmentiBarra>& tabellaBarra() {
  static const std::array<RecordBarra, kSegmentiBarra> table = buildBarra();
  return table;
}

const TabellaArco& tabellaArco() {
  static const TabellaArco table = buildArco();
  return table;
}
