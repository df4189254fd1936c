#include "display/widgets/RevCounter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "display/widgets/RevCounterGeometry.h"
#include "vehicle/ConversionSettings.h"

namespace {

// The scale's angles are turned into radians with 3.14, not pi: the
// printed marks of the backgrounds were laid out that way.
double radianti(double gradi) { return gradi * 3.14 / 180.0; }

constexpr int kModello65 = 65;

// How far a segment's drawing reaches beyond its corners: half the pen and
// the antialiased edge, with a pixel to spare.
constexpr double kMarginePenna = 2.0;

QRectF contorno(std::initializer_list<QPointF> punti) {
  QRectF r = QPolygonF(punti).boundingRect();
  return r.adjusted(-kMarginePenna, -kMarginePenna, kMarginePenna, kMarginePenna);
}

// Where bar record i and its segment are drawn (both looks of the bar).
const QRect& rettangoloSegmentoBarra(int i) {
  static const auto rettangoli = [] {
    const auto& t = tabellaBarra();
    std::array<QRect, kSegmentiBarra> r;
    for (int k = 0; k < kSegmentiBarra; ++k) {
      const int j = std::min(k + 1, kSegmentiBarra - 1);
      r[k] = contorno({t[k].p0, t[k].p1, t[k].p2, t[k].p3, t[j].p0, t[j].p1})
                 .translated(kSpostamentoBarra)
                 .toAlignedRect();
    }
    return r;
  }();
  return rettangoli[i];
}

// The outline of bar segment i, and its colour (look 2).
QPolygonF quadBarra(int i) {
  const auto& t = tabellaBarra();
  QPolygonF quad;
  if (i + 1 < kSegmentiBarra) {
    quad << t[i].p0 << t[i].p1 << t[i + 1].p1 << t[i + 1].p0;
  } else {
    quad << t[i].p0 << t[i].p1 << t[i].p3 << t[i].p2;
  }
  return quad.translated(kSpostamentoBarra);
}
QColor coloreBarra(int i) {
  const float h = float(i) / 93.0f * 255.0f;
  return QColor(int(h), int(255 - h), 0);
}

// The outline of arc segment i.
QPolygonF quadArco(int i) {
  const TabellaArco& t = tabellaArco();
  QPolygonF quad;
  if (i + 1 < kSegmentiArco) {
    quad << t.A[i] << t.B[i] << t.B[i + 1] << t.A[i + 1];
  } else {
    quad << t.A[i] << t.B[i] << t.C[i] << t.D[i];
  }
  return quad;
}

// The colour of arc segment i: blue, then from blue to red.
QColor coloreArco(int i) {
  if (i < 20) return QColor(10, 160, 230);
  const float v = float(i - 20) / 71.0f;
  return QColor(int(10 + v * 245), int(160 - v * 160), int(230 - v * 230));
}

// Where arc segment i is drawn.
const QRect& rettangoloSegmentoArco(int i) {
  static const auto rettangoli = [] {
    const TabellaArco& t = tabellaArco();
    std::array<QRect, kSegmentiArco> r;
    for (int k = 0; k + 1 < kSegmentiArco; ++k)
      r[k] = contorno({t.A[k], t.B[k], t.B[k + 1], t.A[k + 1]}).toAlignedRect();
    const int u = kSegmentiArco - 1;
    r[u] = contorno({t.A[u], t.B[u], t.C[u], t.D[u]}).toAlignedRect();
    return r;
  }();
  return rettangoli[i];
}
const QPointF kCentroQuadrante{540.0, 240.0};
const QRectF kMozzo{QPointF(516, 216), QPointF(565, 265)};

// The pixels of a picture that are not transparent, placed at origine, in
// bands of rows of height fascia; gaps narrower than kVarco within a band
// are taken in. Of a thin curved band, a bounding rect (even one of a
// narrow strip of it) takes in far more than the band.
QRegion ingombroImmagine(const QImage& immagine, int fascia, const QPoint& origine = QPoint()) {
  constexpr int kVarco = 16;
  const QImage argb = immagine.convertToFormat(QImage::Format_ARGB32);
  QVector<QRect> rettangoli;
  std::vector<bool> pieno(argb.width());
  for (int y0 = 0; y0 < argb.height(); y0 += fascia) {
    const int y1 = std::min(y0 + fascia, argb.height());
    std::fill(pieno.begin(), pieno.end(), false);
    for (int y = y0; y < y1; ++y) {
      const auto* riga = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
      for (int x = 0; x < argb.width(); ++x) pieno[x] = pieno[x] || qAlpha(riga[x]) != 0;
    }
    int inizio = -1, fine = -1;
    auto chiudi = [&] {
      if (inizio >= 0) rettangoli << QRect(inizio, y0, fine - inizio + 1, y1 - y0).translated(origine);
    };
    for (int x = 0; x < argb.width(); ++x) {
      if (!pieno[x]) continue;
      if (inizio >= 0 && x - fine > kVarco) {
        chiudi();
        inizio = -1;
      }
      if (inizio < 0) inizio = x;
      fine = x;
    }
    chiudi();
  }
  QRegion r;
  r.setRects(rettangoli.constData(), rettangoli.size());
  return r;
}

// Rows of the glow's outline taken together: fewer rects to clip with,
// for a few pixels more to repaint.
constexpr int kFasciaBagliore = 2;

// A segment drawn once, outline and pen, into a picture of the part of the
// widget it covers: laying the picture on the screen costs a fraction of
// drawing the antialiased outline and its pen again. Its edges may round a
// few levels of a colour apart from those drawn on the screen itself.
QImage immagineSegmento(const QPolygonF& quad, const QColor& colore, const QRect& dove) {
  QImage immagine(dove.size(), QImage::Format_ARGB32_Premultiplied);
  immagine.fill(Qt::transparent);
  QPainter p(&immagine);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(-dove.topLeft());
  p.setPen(colore);
  p.setBrush(colore);
  p.drawPolygon(quad);
  return immagine;
}

const QImage& immagineSegmentoBarra(int i) {
  static std::array<QImage, kSegmentiBarra> immagini;
  if (immagini[i].isNull())
    immagini[i] = immagineSegmento(quadBarra(i), coloreBarra(i), rettangoloSegmentoBarra(i));
  return immagini[i];
}

const QImage& immagineSegmentoArco(int i) {
  static std::array<QImage, kSegmentiArco> immagini;
  if (immagini[i].isNull())
    immagini[i] = immagineSegmento(quadArco(i), coloreArco(i), rettangoloSegmentoArco(i));
  return immagini[i];
}

// The pixels arc segment i's picture covers: its bounding rect reaches
// well beyond its slanted sides, under the glow above the arc.
const QRegion& pixelSegmentoArco(int i) {
  static const auto regioni = [] {
    std::array<QRegion, kSegmentiArco> r;
    for (int k = 0; k < kSegmentiArco; ++k)
      r[k] = ingombroImmagine(immagineSegmentoArco(k), 1, rettangoloSegmentoArco(k).topLeft());
    return r;
  }();
  return regioni[i];
}

// The hub over the needle, a black disc outlined in black, drawn once into
// a picture of the part it covers, and where that part lies: its
// antialiased outline costs far more than laying the picture.
const std::pair<QPoint, QImage>& immagineMozzo() {
  static const std::pair<QPoint, QImage> mozzo = [] {
    const QRect dove = contorno({kMozzo.topLeft(), kMozzo.bottomRight()}).toAlignedRect();
    QImage immagine(dove.size(), QImage::Format_ARGB32_Premultiplied);
    immagine.fill(Qt::transparent);
    QPainter p(&immagine);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-dove.topLeft());
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::black);
    p.drawEllipse(kMozzo);
    return std::make_pair(dove.topLeft(), immagine);
  }();
  return mozzo;
}

}  // namespace

// The shift-light glow over the arc: its picture drawn at an opacity,
// nothing at all at 0. A change of opacity repaints only the pixels its
// hexagons cover, not the window-wide rectangle of the picture: what lies
// under that, the arc's segments above all, stays as it is.
class RevCounter::Bagliore : public QWidget {
 public:
  explicit Bagliore(QWidget* parent) : QWidget(parent), immagine(":gui/res/esagoniRossi2.png") {
    resize(immagine.size());
  }

  void setOpacita(double o) {
    if (o == opacita) return;
    opacita = o;
    static const QRegion coperto = ingombroImmagine(immagine.toImage(), kFasciaBagliore);
    update(coperto);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (opacita <= 0.0) return;
    QPainter p(this);
    p.setOpacity(opacita);
    p.drawPixmap(0, 0, immagine);
  }

 private:
  QPixmap immagine;
  double opacita = 0.0;
};

ScalaGiri calcolaScala(unsigned rpmMin, unsigned rpmMax) {
  ScalaGiri scala;
  const unsigned range = rpmMax > rpmMin ? rpmMax - rpmMin : 0;
  unsigned passo = 1000, incremento = 1;
  if (range >= 6000) {
    incremento = range / 6000;
    passo = incremento * 1000;
  }
  const unsigned tacche = range / passo + 1;
  const double base = rpmMin / 1000;
  const double ampiezza = double(rpmMax / 1000) - base;
  for (unsigned j = 0; j < tacche; ++j) {
    const unsigned v = rpmMin / 1000 + j * incremento;
    scala.valori.push_back(v);
    scala.frazioni.push_back(ampiezza > 0 ? (v - base) / ampiezza : 0.0);
  }
  return scala;
}

int contaSegmenti(unsigned rpmAttuale, unsigned rpmMin, unsigned rpmMax, int n) {
  // An empty scale has nothing to divide by: it shows the lowest position.
  if (rpmMax <= rpmMin) return 0;
  if (rpmAttuale > rpmMax) return n;
  if (rpmAttuale < rpmMin) return 0;
  return int(std::uint64_t(rpmAttuale - rpmMin) * unsigned(n) / (rpmMax - rpmMin));
}

RevCounter::RevCounter(QWidget* parent) : QWidget(parent) {
  setFixedSize(800, 350);
  for (QLabel*& label : etichetteNumeri) {
    label = new QLabel(this);
    label->hide();
  }
  labelNicchie = new QLabel(this);
  labelNicchie->setPixmap(QPixmap(":gui/res/nicchie.png"));
  labelNicchie->adjustSize();
  labelNicchie->hide();
  bagliore = new Bagliore(this);
  bagliore->hide();
  labelRettangoli = new QLabel(this);
  labelRettangoli->setPixmap(QPixmap(":gui/res/rettangoli.png"));
  labelRettangoli->adjustSize();
  labelRettangoli->hide();
}

void RevCounter::setModalita(int look) {
  modalita_ = look;
  // A count of another look's segments says nothing of this one's.
  passato_ = -1;
  for (QLabel* label : etichetteNumeri) label->hide();
  bagliore->hide();
  labelNicchie->hide();
  labelRettangoli->hide();
  if (look >= 1 && look <= 5) setFixedSize(800, 480);
  if (look == 5) {
    bagliore->show();
    labelNicchie->show();
    labelRettangoli->show();
  }
  aggiornaBagliore();
  ridisegnaScala = true;
  ingombroScala = QRect();
  update();
}

void RevCounter::setRpmMin(unsigned v) {
  if (v != rpmMin_) ridisegnaScala = true;
  if (v != rpmMin_) ingombroScala = QRect();
  rpmMin_ = v;
  if (rpmAttuale_ < v || rpmRicevuto <= v) rpmAttuale_ = v;
  aggiornaBagliore();
  update();
}

void RevCounter::setRpmMax(unsigned v) {
  if (v != rpmMax_) ridisegnaScala = true;
  if (v != rpmMax_) ingombroScala = QRect();
  rpmMax_ = v;
  if (rpmAttuale_ > v) rpmAttuale_ = v;
  aggiornaBagliore();
  update();
}

void RevCounter::setRpm(uint rpm) {
  const unsigned prima = rpmAttuale_;
  rpmRicevuto = rpm;
  if (rpm < rpmMin_) {
    rpmAttuale_ = rpmMin_;
  } else if (rpm > rpmMax_) {
    rpmAttuale_ = rpmMax_;
  } else {
    rpmAttuale_ = rpm;
  }
  aggiornaBagliore();
  switch (modalita_) {
    case 1:
    case 2:
      aggiornaSegmenti(contaSegmenti(rpmAttuale_, rpmMin_, rpmMax_, kSegmentiBarra));
      break;
    case 5:
      aggiornaSegmenti(contaSegmenti(rpmAttuale_, rpmMin_, rpmMax_, kSegmentiArco));
      break;
    case 3:
    case 4:
      // The needle moves at every value: where it was and where it goes.
      if (lookDisegnato() == modalita_ && (modalita_ == 3 || !ridisegnaScala)) {
        const double sweep = modalita_ == 3 ? 245 : 228;
        update(ingombroAgo(prima, sweep) | ingombroAgo(rpmAttuale_, sweep));
      } else {
        update();
      }
      break;
    default:
      update();
  }
}

void RevCounter::aggiornaSegmenti(int c) {
  if (c == passato_) return;
  // Nothing drawn yet, or a look drawn in place of the one set: all of it.
  if (passato_ < 0 || lookDisegnato() != modalita_) {
    update();
    return;
  }
  // Only the segments that went on or off, with the edges they share.
  update(ingombroSegmenti(std::min(c, passato_), std::max(c, passato_)));
}

QRect RevCounter::ingombroSegmenti(int da, int a) const {
  QRect r;
  if (modalita_ == 5) {
    for (int i = da; i < a; ++i) r |= rettangoloSegmentoArco(i);
  } else {
    // Look 1's band ends on the trailing edge of its last segment, look 2's
    // segments reach the leading edge of the next: both lie in this outline.
    for (int i = std::max(da - 1, 0); i <= std::min(a, kSegmentiBarra - 1); ++i)
      r |= rettangoloSegmentoBarra(i);
  }
  return r;
}

void RevCounter::resetPassato() { passato_ = -1; }

void RevCounter::aggiornaBagliore() {
  // The glow fades in over the last 4000 revolutions of the scale; an empty
  // scale shows the lowest position, without it.
  const unsigned soglia = rpmMax_ - 4000;
  const bool acceso = modalita_ == 5 && rpmMax_ > rpmMin_ && rpmAttuale_ > soglia;
  bagliore->setOpacita(acceso ? double(rpmAttuale_ - soglia) / 4000.0 : 0.0);
}

int RevCounter::lookDisegnato() const {
  if (conversionSettings.getGmt94() != 0 || conversionSettings.getTipoMoto() == kModello65 ||
      conversionSettings.isSquadraSbk())
    return 2;
  return modalita_;
}

QRect RevCounter::ingombroDisegno(int look) const {
  switch (look) {
    case 1:
    case 2: {
      // The scale's texts are placed by the last paint that drew them.
      if (ingombroScala.isNull()) return QRect();
      static const QRect barra = [] {
        QRect r;
        for (int i = 0; i < kSegmentiBarra; ++i) r |= rettangoloSegmentoBarra(i);
        return r;
      }();
      return barra | ingombroScala;
    }
    case 3:
    case 4: {
      // The dial's marks, numbers and needle stay within this circle.
      constexpr int kRaggio = 240;
      const QPoint c = kCentroQuadrante.toPoint();
      return QRect(c.x() - kRaggio, c.y() - kRaggio, 2 * kRaggio, 2 * kRaggio);
    }
    case 5: {
      static const QRect arco = [] {
        QRect r;
        for (int i = 0; i < kSegmentiArco; ++i) r |= rettangoloSegmentoArco(i);
        return r;
      }();
      return arco;
    }
    default:
      return QRect();
  }
}

void RevCounter::paintEvent(QPaintEvent* event) {
  esposto = event->region();
  const int look = lookDisegnato();
  // The widget spans the screen: a paint of a part where it draws nothing
  // (a display area below it that changed, the glow above the arc) ends
  // here. A look due for its number pictures lays them out first.
  if (!((look == 4 || look == 5) && ridisegnaScala)) {
    const QRect disegno = ingombroDisegno(look);
    if (!disegno.isNull() && !esposto.intersects(disegno)) return;
  }
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QBrush(Qt::black, Qt::SolidPattern));
  switch (look) {
    case 1:
      disegnaBarraNera(p);
      break;
    case 2:
      disegnaBarraColorata(p);
      break;
    case 3:
      disegnaQuadrante(p);
      disegnaLancetta(p, 245);
      break;
    case 4:
      if (ridisegnaScala) disponiNumeri(false);
      disegnaLancetta(p, 228);
      break;
    case 5:
      disegnaArco(p);
      break;
    default:
      break;
  }
}

void RevCounter::usaFont(QPainter& p, int pixels) {
  QFont f = font();
  f.setFamily("Bitstream Vera Sans");
  f.setPixelSize(pixels);
  f.setWeight(QFont::Bold);
  // Setting an equal font again would only post a change event.
  if (font() != f) setFont(f);
  p.setFont(f);
}

QRectF RevCounter::misuraTesto(const QPainter& p, const QString& testo) {
  // Measuring a text lays it out: each of a scale's few texts once.
  const QPair<int, QString> chiave(p.font().pixelSize(), testo);
  auto misura = misureTesti.constFind(chiave);
  if (misura == misureTesti.constEnd())
    misura = misureTesti.insert(chiave, QFontMetricsF(p.font()).boundingRect(testo));
  return *misura;
}

void RevCounter::disegnaBarraNera(QPainter& p) {
  const int c = contaSegmenti(rpmAttuale_, rpmMin_, rpmMax_, kSegmentiBarra);
  passato_ = c;
  disegnaScalaBarra(p);
  // Only the part of the band over the exposed segments: from the trailing
  // edge of the last segment before them to that of the first one after
  // them. Both segments lie outside the exposed part, and so do the edges
  // that close the part off, with their pen: every exposed pixel is the
  // whole band's. With nothing lit the band is its first edge alone.
  int da = 0, a = c;
  if (c > 0) {
    int primo = -1, ultimo = -1;
    for (int i = 0; i < c; ++i) {
      if (!esposto.intersects(rettangoloSegmentoBarra(i))) continue;
      if (primo < 0) primo = i;
      ultimo = i;
    }
    if (primo < 0) return;
    da = primo;
    a = std::min(c, ultimo + 2);
  }
  const auto& t = tabellaBarra();
  QPolygonF band;
  band << (da == 0 ? t[0].p0 : t[da - 1].p2) + kSpostamentoBarra;
  for (int i = da; i < a; ++i) band << t[i].p2 + kSpostamentoBarra;
  for (int i = a - 1; i >= da; --i) band << t[i].p3 + kSpostamentoBarra;
  band << (da == 0 ? t[0].p1 : t[da - 1].p3) + kSpostamentoBarra;
  // The painter's own pen: the widget's text colour.
  p.drawPolygon(band);
}

void RevCounter::disegnaBarraColorata(QPainter& p) {
  const int c = contaSegmenti(rpmAttuale_, rpmMin_, rpmMax_, kSegmentiBarra);
  passato_ = c;
  disegnaScalaBarra(p);
  for (int i = 0; i < c; ++i) {
    // A segment outside the exposed part would be clipped away whole.
    const QRect& r = rettangoloSegmentoBarra(i);
    if (esposto.intersects(r)) p.drawImage(r.topLeft(), immagineSegmentoBarra(i));
  }
}

void RevCounter::disegnaScalaBarra(QPainter& p) {
  const ScalaGiri scala = calcolaScala(rpmMin_, rpmMax_);
  numeroTacche = int(scala.valori.size());
  const unsigned range = rpmMax_ > rpmMin_ ? rpmMax_ - rpmMin_ : 0;
  // Where the bar stops bending and runs straight.
  const unsigned s = unsigned(double(range) * 60.0 / 93.0 + rpmMin_);
  int m = 0;
  while (m < numeroTacche && scala.valori[m] * 1000 <= s) ++m;
  usaFont(p, 20);
  // Whether a text (or the mark line) drawn at punto with the painter's
  // transformation now lies outside the exposed part: then it is not drawn.
  QRect testi;
  auto fuori = [&](const QPointF& punto, const QString& testo, bool tacca = false) {
    QRectF r = misuraTesto(p, testo).translated(punto);
    if (tacca) r |= QRectF(lineaTacca.p1(), lineaTacca.p2());
    const QRect suSchermo = p.worldTransform().mapRect(r).adjusted(-3, -3, 3, 3).toAlignedRect();
    testi |= suSchermo;
    return !esposto.intersects(suSchermo);
  };
  // Marks and numbers in the painter's own pen, the widget's text colour.
  p.save();
  const unsigned curva = s - rpmMin_;
  const unsigned dritto = rpmMax_ > s ? rpmMax_ - s : 0;
  auto angolo = [&](int j) {
    return curva == 0 ? 5.0 : double(scala.valori[j] - rpmMin_ / 1000) * 85000.0 / curva + 5.0;
  };
  for (int j = 0; j < m; ++j) {
    p.save();
    p.translate(kSpostamentoBarra);
    p.translate(303, 354);
    p.rotate(angolo(j));
    p.translate(-261, 0);
    if (!fuori(QPointF(0, 0), "_")) p.drawText(QPointF(0, 0), "_");
    p.restore();
  }
  for (int j = 0; j < m; ++j) {
    p.save();
    p.translate(kSpostamentoBarra);
    p.translate(303, 354);
    p.rotate(angolo(j));
    p.translate(-250, 0);
    p.rotate(-angolo(j));
    const QString numero = QString::asprintf("%d", int(scala.valori[j]));
    if (!fuori(QPointF(5, 10), numero)) p.drawText(QPointF(5, 10), numero);
    p.restore();
  }
  for (int j = m; j < numeroTacche; ++j) {
    const unsigned oltre = scala.valori[j] * 1000 - s;
    const unsigned x = (dritto == 0 ? 0 : oltre * 250 / dritto) + 303;
    p.save();
    p.translate(kSpostamentoBarra);
    p.translate(x, 94);
    const QString numero = QString::asprintf("%d", int(scala.valori[j]));
    if (!fuori(QPointF(7, 20), numero, true)) {
      p.drawLine(lineaTacca);
      p.drawText(QPointF(7, 20), numero);
    }
    p.restore();
  }
  p.restore();
  ingombroScala = testi;
}

void RevCounter::disegnaQuadrante(QPainter& p) {
  const ScalaGiri scala = calcolaScala(rpmMin_, rpmMax_);
  numeroTacche = int(scala.valori.size());
  p.save();
  p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  usaFont(p, 28);
  const double cx = kCentroQuadrante.x(), cy = kCentroQuadrante.y();
  // A mark or number wholly outside the exposed part is not drawn: the
  // needle's paints expose only the thin pieces it covers.
  auto segmento = [&](double gradi, double da, double a) {
    const double r = radianti(gradi);
    const QPoint inizio(int(cx + std::cos(r) * da), int(cy + std::sin(r) * da));
    const QPoint fine(int(cx + std::cos(r) * a), int(cy + std::sin(r) * a));
    // The square cap reaches half the pen beyond each end, any way round.
    if (esposto.intersects(QRect(inizio, fine).normalized().adjusted(-4, -4, 4, 4)))
      p.drawLine(inizio, fine);
  };
  for (int j = 0; j < numeroTacche; ++j) {
    const double f = 111.0 + scala.frazioni[j] * 245.0;
    segmento(f, 205, 215);
    if (j + 1 < numeroTacche) {
      const double prossima = 111.0 + scala.frazioni[j + 1] * 245.0;
      segmento((f + prossima) / 2.0, 210, 215);
    }
    const double a = radianti(f - (f - 101.0) * 0.016);
    const int raggio = int(195.0 - (f - 101.0) * 0.15);
    const QPoint punto(int(cx + std::cos(a) * raggio), int(cy + std::sin(a) * raggio));
    const QString numero = QString::asprintf("%d", int(scala.valori[j]));
    if (esposto.intersects(misuraTesto(p, numero).translated(punto).toAlignedRect().adjusted(-3, -3, 3, 3)))
      p.drawText(punto, numero);
  }
  p.restore();
}

QPolygonF RevCounter::ago(unsigned rpm, double sweep) const {
  const double range = rpmMax_ > rpmMin_ ? double(rpmMax_ - rpmMin_) : 0.0;
  const double t = range > 0 ? (double(rpm) - double(rpmMin_)) / range : 0.0;
  const double theta = t * sweep - 69.0;
  const double cx = kCentroQuadrante.x(), cy = kCentroQuadrante.y();
  auto punto = [&](double gradi, double raggio, double segno) {
    const double r = radianti(gradi);
    return QPointF(cx + segno * std::cos(r) * raggio, cy + segno * std::sin(r) * raggio);
  };
  QPolygonF ago;
  ago << punto(theta - 10, 45, 1) << punto(theta + 10, 45, 1) << punto(theta - 0.5, 210, -1)
      << punto(theta + 0.5, 210, -1);
  return ago;
}

QRegion RevCounter::ingombroAgo(unsigned rpm, double sweep) const {
  // The long thin needle in short pieces, each within its own rectangle:
  // a slanted needle's one rectangle would take most of the dial.
  constexpr int kPezzi = 12;
  const QPolygonF a = ago(rpm, sweep);
  auto lungo = [](const QPointF& da, const QPointF& fino, double t) { return da + (fino - da) * t; };
  QRegion r(contorno({kMozzo.topLeft(), kMozzo.bottomRight()}).toAlignedRect());
  for (int k = 0; k < kPezzi; ++k) {
    const double t0 = double(k) / kPezzi, t1 = double(k + 1) / kPezzi;
    r |=
        contorno({lungo(a[0], a[3], t0), lungo(a[1], a[2], t0), lungo(a[1], a[2], t1), lungo(a[0], a[3], t1)})
            .toAlignedRect();
  }
  return r;
}

void RevCounter::disegnaLancetta(QPainter& p, double sweep) {
  p.save();
  p.setBrush(Qt::red);
  p.setPen(QPen(Qt::red, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  p.drawPolygon(ago(rpmAttuale_, sweep));
  p.restore();
  p.drawImage(immagineMozzo().first, immagineMozzo().second);
}

void RevCounter::disponiNumeri(bool arco) {
  for (QLabel* label : etichetteNumeri) label->hide();
  const ScalaGiri scala = calcolaScala(rpmMin_, rpmMax_);
  numeroTacche = int(scala.valori.size());
  for (int j = 0; j < numeroTacche && j < kNumeriScala; ++j) {
    // Marks above 17 thousand have no picture: their place stays empty.
    if (scala.valori[j] > 17) continue;
    QLabel* label = etichetteNumeri[j];
    label->setPixmap(QPixmap(QString(":gui/res/%1T.png").arg(scala.valori[j])));
    label->adjustSize();
    if (arco) {
      const double q = 213.0 + scala.frazioni[j] * 112.0;
      const int l = int(345.0 - (q - 101.0) * 0.15);
      label->move(int(380 + std::cos(radianti(q)) * l), int(446 + std::sin(radianti(q)) * l));
    } else {
      const double q = 111.0 + scala.frazioni[j] * 228.0;
      const double d = q - 101.0;
      const double a = radianti(q - d * 0.016);
      const int l = int(195.0 - d * 0.15);
      label->move(int(525 + std::cos(a) * l), int(205 + std::sin(a) * l));
    }
    label->show();
  }
  ridisegnaScala = false;
}

void RevCounter::disegnaArco(QPainter& p) {
  if (ridisegnaScala) disponiNumeri(true);
  const int c = contaSegmenti(rpmAttuale_, rpmMin_, rpmMax_, kSegmentiArco);
  passato_ = c;
  // The exposed part of the arc, once: the glow's outline above it has
  // many rects, and few of them touch a segment.
  static const QRegion pixelArco = [] {
    QRegion r;
    for (int i = 0; i < kSegmentiArco; ++i) r |= pixelSegmentoArco(i);
    return r;
  }();
  const QRegion suArco = esposto.rectCount() > 1 ? esposto & pixelArco : esposto;
  for (int i = 0; i < c; ++i) {
    const QRect& rettangolo = rettangoloSegmentoArco(i);
    if (!suArco.intersects(rettangolo)) continue;
    if ((suArco & rettangolo & pixelSegmentoArco(i)).isEmpty()) continue;
    p.drawImage(rettangolo.topLeft(), immagineSegmentoArco(i));
  }
}
