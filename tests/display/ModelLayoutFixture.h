#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <optional>
#include <vector>

#include "tests/display/RaceScreenFixture.h"
#include "vehicle/ConversionSettings.h"

// Styles 0, 5 and 7: layouts A, B and C.
constexpr int kStili[3] = {0, 5, 7};

struct Posto {
  int x, y;
  bool piazzato = true;
};
constexpr Posto kNonPiazzato{0, 0, false};

// A label of a box: its place in layouts A, B and C, and whether it shows.
struct Riga {
  const char* label;
  Posto posti[3];
  bool mostrato;
};
// The box of some model codes, label by label.
struct BoxModelli {
  const char* what;
  std::vector<unsigned> codici;
  std::vector<Riga> righe;
};

// A label of one model in one style: its place (where it has one) and,
// where given, whether it shows.
struct PostoInStile {
  const char* what;
  unsigned codice;
  int stile;
  const char* label;
  Posto posto;
  std::optional<bool> mostrato = std::nullopt;
};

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

  // Every code of each box in layouts A, B and C: each label at its place
  // (where it has one) and shown or hidden.
  void verificaBox(const std::vector<BoxModelli>& boxes) {
    for (const BoxModelli& c : boxes) {
      SCOPED_TRACE(c.what);
      for (unsigned codice : c.codici) {
        SCOPED_TRACE(codice);
        for (int l = 0; l < 3; ++l) {
          SCOPED_TRACE(kStili[l]);
          if (lacks(kStili[l])) continue;
          modello(codice, kStili[l]);
          for (const Riga& r : c.righe) {
            SCOPED_TRACE(r.label);
            const Posto& p = r.posti[l];
            if (p.piazzato) {
              EXPECT_EQ(label(r.label)->pos(), QPoint(p.x, p.y));
            }
            EXPECT_EQ(shown(r.label), r.mostrato);
          }
        }
      }
    }
  }
  void verificaPosti(const std::vector<PostoInStile>& cases) {
    for (const PostoInStile& c : cases) {
      SCOPED_TRACE(c.what);
      if (lacks(c.stile)) continue;
      modello(c.codice, c.stile);
      if (c.posto.piazzato) {
        EXPECT_EQ(label(c.label)->pos(), QPoint(c.posto.x, c.posto.y));
      }
      if (c.mostrato) {
        EXPECT_EQ(shown(c.label), *c.mostrato);
      }
    }
  }
};

inline QImage picture(const QLabel* label) {
  return label->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);
}
inline QImage resource(const char* name) {
  return QImage(QString(":gui/res/") + name).convertToFormat(QImage::Format_ARGB32);
}
