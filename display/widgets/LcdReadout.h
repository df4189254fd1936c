#pragma once

#include <QHash>
#include <QImage>
#include <QLCDNumber>
#include <QString>
#include <memory>

// A QLCDNumber that draws what QLCDNumber draws, at a fraction of the cost:
// each digit cell is a picture of its character, drawn once per size, digit
// count and palette by a QLCDNumber of its own that is never shown, and a
// new text repaints only the cells whose character changed.
// The race screen writes its values every refresh, a digit or two changing
// at a time. Write through this class: QLCDNumber's display() and
// setDigitCount() are not virtual, and a text given to them behind its back
// would not be the one it draws. A frame, a small decimal point or a style
// other than Flat is drawn by QLCDNumber itself.
class LcdReadout : public QLCDNumber {
  Q_OBJECT

 public:
  LcdReadout(int cifre, QWidget* parent);
  ~LcdReadout() override;

  // QLCDNumber's texts: the last digitCount() characters, right-aligned.
  void display(const QString& testo);
  void setDigitCount(int n);

  // The characters in the cells, one a cell, as QLCDNumber holds them.
  QString cifre() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Celle {
    int xOffset;
    int xAdvance;
    int margine;  // the slanted ends and the antialiased edges reach past the cell
  };
  Celle celle() const;
  QRect rettangoloCella(const Celle& g, int k) const;
  bool disegnoProprio() const;
  const QImage& immagine(QChar c);
  void dimenticaSeCambiato();

  QString testo_ = QStringLiteral("0");  // QLCDNumber's own first text
  std::unique_ptr<QLCDNumber> disegnatore_;
  QHash<QChar, QImage> immagini_;
  QSize chiaveDimensione_;
  int chiaveCifre_ = -1;
  qint64 chiavePalette_ = -1;
};
