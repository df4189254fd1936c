#pragma once

#include <QString>
#include <Qt>
#include <vector>

#include "display/RaceScreenStyles.h"
#include "vehicle/InsiemeModelli.h"

class EtichetteEcu;
class QWidget;

// The model step of the race screen's layout: for the current model code it
// places the labels of the model's ECU box at the places of the style's
// layout, gives them fonts, fixed captions, pictures and colours, and shows
// the labels that are always visible for that model. Each maker group's
// tables live in a source file of their own (see layouts()).
class ModelLayout {
 public:
  // One label's place in one layout: its top-left corner, or with
  // allaDestra its right edge at x once resized; or not placed at all.
  struct Posizione {
    int x = 0;
    int y = 0;
    bool allaDestra = false;
    bool piazzata = false;
  };

  // One row of a model's table: a label and what the layout does with it.
  class Riga {
   public:
    explicit Riga(const char* etichetta) : etichetta_(etichetta) {}

    // The row counts only for these codes of its layout.
    Riga& solo(InsiemeModelli codici);
    // The row is skipped while the style setting is one of these codes, or
    // counts only while it is one of them.
    Riga& tranneStili(InsiemeModelli stili);
    Riga& soloStili(InsiemeModelli stili);
    // Content: the picture the style gave the label (kept), one of the
    // style's three column pictures (both a box's background, put behind
    // every other widget), a picture by name, a caption.
    Riga& figuraStile();
    Riga& colonna(int n);
    Riga& figura(const char* nome);
    Riga& testo(const char* testo);
    // A bold "Bitstream Vera Sans" of this pixel size; a text colour.
    Riga& font(int pixel);
    Riga& colore(Qt::GlobalColor colore);
    // Places in layouts A, B and C; ovunque: the same place in all three.
    Riga& a(int x, int y);
    Riga& b(int x, int y);
    Riga& c(int x, int y);
    Riga& ovunque(int x, int y);
    // The places give the right edge: x minus the label's width, once resized.
    Riga& allineaDestra();
    // The new size of a display area: a row naming a widget that is no
    // label sizes and places it, nothing else.
    Riga& dimensioni(int larghezza, int altezza);
    // Visibility; without one the label stays as it is (hidden until its
    // box shows it, or as the common layout left it).
    Riga& mostra();
    Riga& nascondi();
    // Shown for these codes, left as it is for the others.
    Riga& mostraSu(InsiemeModelli codici);
    // In front of its sibling widgets.
    Riga& inPrimoPiano();
    // Behind them: a picture by name that is a box's background.
    Riga& dietro();

   private:
    friend class ModelLayout;
    enum class Contenuto { kNessuno, kFiguraStile, kColonna, kFigura, kTesto };
    enum class Visibilita { kLascia, kMostra, kNascondi, kMostraSu };

    const char* etichetta_;
    bool perTutti_ = true;
    InsiemeModelli codici_{};
    InsiemeModelli stiliEsclusi_{};
    bool soloStili_ = false;
    InsiemeModelli stili_{};
    Contenuto contenuto_ = Contenuto::kNessuno;
    const char* nome_ = nullptr;
    int colonna_ = 0;
    int pixel_ = 0;
    Qt::GlobalColor colore_ = Qt::transparent;
    Posizione posti_[3];
    Visibilita visibilita_ = Visibilita::kLascia;
    InsiemeModelli mostraSu_{};
    bool inPrimoPiano_ = false;
    bool dietro_ = false;
    int larghezza_ = 0;
    int altezza_ = 0;
  };

  // A background of the layout's own, chosen by the fuel lamp and the ECU
  // alarm as they are when the layout is built.
  using Sfondo = const char* (*)(bool spiaBenzina, bool allarmeEcu);

  // The layout of a group of model codes; without a background of its own
  // the style's stays.
  struct Layout {
    InsiemeModelli codici;
    std::vector<Riga> righe;
    Sfondo sfondo = nullptr;
  };

  ModelLayout(const QWidget& schermo, const EtichetteEcu& etichette);

  // The layout of a model code, or null: the code shows the common layout.
  static const Layout* perModello(unsigned codice);
  // The background picture of the code's layout, or null: the style's.
  static const char* sfondo(unsigned codice, bool spiaBenzina, bool allarmeEcu);

  // Places the box of the code in the style (the forced style s, and the
  // style setting as the getter returns it); false when the code has no
  // layout and nothing was done.
  bool applica(unsigned codice, const RaceScreenStyles::Stile& s, int stileImpostato) const;

 private:
  void applicaRiga(const Riga& riga, unsigned codice, const RaceScreenStyles::Stile& s) const;

  const QWidget& schermo_;
  const EtichetteEcu& etichette_;
};
