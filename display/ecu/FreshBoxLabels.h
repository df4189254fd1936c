#pragma once

#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <Qt>
#include <vector>

class QLabel;
class QWidget;

// The race screen's model and ECU box labels as construction left them:
// picture, text, font, palette, place and size, alignment, visibility and
// stacking. The layout puts every one back when the model changes, before it
// applies the new model's layout, so that nothing of the previous model's
// box (a red caption, a picture, a place) shows through the new one.
class FreshBoxLabels {
 public:
  // Takes the labels' state as it is now. The labels are children of one
  // screen and outlive this object.
  explicit FreshBoxLabels(const std::vector<QLabel*>& etichette);

  void ripristina() const;

 private:
  struct Stato {
    QLabel* etichetta;
    QPixmap figura;
    QString testo;
    // Default-built when the label inherits them.
    QFont font;
    QPalette paletta;
    QRect geometria;
    Qt::Alignment allineamento;
    bool visibile;
    // The nearest sibling above it that is not a box label; null when it
    // lay at the top.
    QWidget* sopra;
  };
  // Bottom to top, as they were stacked.
  std::vector<Stato> stati_;
};
