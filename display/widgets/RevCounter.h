#pragma once

#include <QHash>
#include <QPolygonF>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

class QLabel;
class QPainter;

// The marks of a rev-counter scale from rpmMin to rpmMax: their values in
// thousands and each one's place along the scale (0 at the start, 1 at the
// end). A scale with no width (equal ends, ends in the same thousand, or
// the minimum above the maximum) places every mark at the start.
struct ScalaGiri {
  std::vector<unsigned> valori;
  std::vector<double> frazioni;
};
ScalaGiri calcolaScala(unsigned rpmMin, unsigned rpmMax);

// The number of lit segments of a look with n segments for an engine
// speed already clamped to the scale; an empty scale lights none.
int contaSegmenti(unsigned rpmAttuale, unsigned rpmMin, unsigned rpmMax, int n);

// The race screen's engine-speed display in one of five looks: 1 a bar
// filled in black, 2 a bar of coloured segments, 3 a dial with a printed
// scale and a needle, 4 a dial with number pictures and a needle, 5 an arc
// of coloured segments under picture overlays with a shift-light glow.
// Looks 1, 2 and 5 repaint only when their lit-segment count changes, and
// only the segments that changed; the glow only its own pixels.
class RevCounter : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kNumeriScala = 15;

  explicit RevCounter(QWidget* parent = nullptr);

  void setModalita(int look);
  void setRpmMin(unsigned v);
  void setRpmMax(unsigned v);

  int modalita() const { return modalita_; }
  unsigned rpmAttuale() const { return rpmAttuale_; }
  unsigned rpmMin() const { return rpmMin_; }
  unsigned rpmMax() const { return rpmMax_; }
  int passato() const { return passato_; }

 public slots:
  void setRpm(uint rpm);
  // The next setRpm repaints whatever the value.
  void resetPassato();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  class Bagliore;

  // Gives the shift-light glow the opacity of the engine speed shown.
  void aggiornaBagliore();
  // The look drawn: the team and model-65 displays always show the bar.
  int lookDisegnato() const;
  // Schedules the paint of a new lit count: only where it differs from the
  // one drawn.
  void aggiornaSegmenti(int c);
  // The part of the widget that segments da..a-1 (looks 1, 2, 5) cover.
  QRect ingombroSegmenti(int da, int a) const;
  // Where a look draws anything at all; null when not known yet.
  QRect ingombroDisegno(int look) const;
  void disegnaBarraNera(QPainter& p);
  void disegnaBarraColorata(QPainter& p);
  void disegnaScalaBarra(QPainter& p);
  void disegnaQuadrante(QPainter& p);
  void disegnaLancetta(QPainter& p, double sweep);
  // The needle at an engine speed, and the part of the widget it and the
  // hub cover.
  QPolygonF ago(unsigned rpm, double sweep) const;
  QRegion ingombroAgo(unsigned rpm, double sweep) const;
  void disegnaArco(QPainter& p);
  // Places the number pictures on a dial (look 4) or the arc (look 5).
  void disponiNumeri(bool arco);
  void usaFont(QPainter& p, int pixels);
  // The extent of a text in the painter's font, measured once.
  QRectF misuraTesto(const QPainter& p, const QString& testo);

  unsigned rpmAttuale_ = 0;
  unsigned rpmRicevuto = 0;
  unsigned rpmMin_ = 0;
  unsigned rpmMax_ = 17000;
  int numeroTacche = 0;
  int passato_ = -1;
  bool ridisegnaScala = false;
  int modalita_ = 1;
  std::array<QLabel*, kNumeriScala> etichetteNumeri{};
  QLabel* labelNicchie = nullptr;
  Bagliore* bagliore = nullptr;
  QLabel* labelRettangoli = nullptr;
  // The part of the widget the paint under way draws.
  QRegion esposto;
  // Where the bar scale's marks and numbers were last drawn, and the
  // extent of each text of the scales by font size.
  QRect ingombroScala;
  QHash<QPair<int, QString>, QRectF> misureTesti;
};
