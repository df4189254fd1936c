#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "core/Bits.h"
#include "vehicle/InsiemeModelli.h"

class CockpitAccess;
class EtichetteEcu;
class QLabel;
class QWidget;
struct StatoEcu;

// The common base of the ECU mode boxes of the race screen: one box per
// maker group, fed by the screen's slots of that group. A box writes texts,
// pictures, colours and the visibility of the labels whose visibility
// carries information into labels the screen owns; it never moves one (the
// model layout places them). A text colour is a copy of the screen's own
// palette with one WindowText brush, built anew on each redraw.
class EcuBox {
 public:
  // What every box works with; the race screen outlives its boxes.
  struct Ambiente {
    const QWidget* schermo = nullptr;
    const EtichetteEcu* etichette = nullptr;
    StatoEcu* stato = nullptr;
    // The layout palettes of the style (the screen's paletta1..3).
    const QPalette* paletta1 = nullptr;
    const QPalette* paletta2 = nullptr;
    const QPalette* paletta3 = nullptr;
    CockpitAccess* cockpit = nullptr;
    // The launch-procedure notice of the race screen.
    std::function<void(bool mostra)> istruzioniLaunch;
    // The race screen's monotonic clock, ms (tests move it).
    std::function<std::int64_t()> trascorsoMs;
  };

  EcuBox(const Ambiente& ambiente, InsiemeModelli modelli);
  virtual ~EcuBox() = default;
  EcuBox(const EcuBox&) = delete;
  EcuBox& operator=(const EcuBox&) = delete;

  // Whether this box shows the model's electronics.
  bool serve(unsigned modello) const { return modelli_.contiene(modello); }
  // After the layout has placed the box of a model it serves: the last
  // values that make the next report redraw, and the box's refresh routine.
  virtual void dopoLayout(unsigned modello) = 0;

 protected:
  static unsigned modello();
  QLabel* etichetta(const char* nome) const;
  StatoEcu& stato() const { return *ambiente_.stato; }
  const Ambiente& ambiente() const { return ambiente_; }

  // A copy of the screen's palette whose text is this colour.
  QPalette paletta(const QColor& colore) const;
  void colora(QLabel* label, const QColor& colore) const;
  // The label in red while the rider edits its field, else white (or the
  // given layout palette).
  void rossoSe(QLabel* label, bool rosso) const;
  void rossoSe(QLabel* label, bool rosso, const QPalette& normale) const;
  // Whether a slot's three words are the ones last drawn (kept in
  // ultimo[0..2]); if not, they become the last ones and the box redraws.
  static bool invariati(int* ultimo, uint dato1, uint dato2, uint dato3);
  // Text, then the size of the new text at the label's place.
  static void scrivi(QLabel* label, const QString& testo);
  // One of the quickshifter pictures up, down, up and down, or none.
  static void mostraQuickshifter(const std::array<QLabel*, 3>& figure, bool su, bool giu);

 private:
  Ambiente ambiente_;
  InsiemeModelli modelli_;
};
