#pragma once

#include <QString>
#include <QWidget>

class QPixmap;

// A short text drawn right-aligned in seven equal cells, each character a
// compiled-in picture (":gui/res/0_<code - 32>.png"). Characters without a
// picture leave their cell empty; so does everything outside the cells'
// pictures, letting the page show through.
class LCDNumber : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kLarghezzaCella = 28;
  static constexpr int kAltezzaCella = 52;

  explicit LCDNumber(QWidget* parent = nullptr);

  // Each stores the text and schedules a repaint, changed or not.
  void display(const QString& text);
  // Base 10, a leading "-" for negative values.
  void display(int value);
  // General format, six significant digits (2500000 gives "2.5e+06").
  void display(double value);

  const QString& text() const { return testo; }

  // The picture of a character, loaded once per process and shared by every
  // instance; null for a character without one (also outside codes 32..127).
  static const QPixmap* glifo(QChar c);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString testo;
  int cifre = 7;
};
