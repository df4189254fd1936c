#pragma once

#include <QImage>
#include <QLabel>

#include "tests/display/RaceScreenFixture.h"
#include "vehicle/ConversionSettings.h"

// The model layouts on the race screen: a model in a style, and where its
// labels stand.
class ModelLayoutTest : public RaceScreenFixture {
 protected:
  void modello(unsigned codice, int stile) {
    conversionSettings.setTipoMoto(codice);
    style(stile);
  }
  bool shown(const char* name) const { return !label(name)->isHidden(); }
  // Its place in the stack of the screen's children, bottom first.
  int stackIndex(const char* name) const { return race->children().indexOf(label(name)); }
};

inline QImage picture(const QLabel* label) {
  return label->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);
}
inline QImage resource(const char* name) {
  return QImage(QString(":gui/res/") + name).convertToFormat(QImage::Format_ARGB32);
}

// Styles 0, 5 and 7: layouts A, B and C.
constexpr int kStili[3] = {0, 5, 7};

struct Posto {
  int x, y;
  bool piazzato = true;
};
constexpr Posto kNonPiazzato{0, 0, false};
