#pragma once

#include <QColor>
#include <QWidget>

// The race screen's GPS gauge: up to five rising bars and the word "GPS",
// red when there are no bars. Empty and silent until the first report.
class GpsStrengthIndicator : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 125;
  static constexpr int kHeight = 80;

  explicit GpsStrengthIndicator(QWidget* parent);

  // Connected or not; not connected clears the bars too.
  void setCollegato(bool connesso);
  // The colour of the bars and of the word.
  void setColore(const QColor& colore);

  int getForza() const;
  bool isCollegato() const;

 public slots:
  // A report from the receiver: that many bars, and the word shown.
  void setStrength(uint gpsStrength);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void mostra(int nuovaForza, bool connesso);

  int forza = 0;
  bool collegato = false;
  QColor coloreBarre = Qt::black;
};
