/*
 * Finds the table entry of a model code and carries out its rows on the screen's widgets. The
 * chained setters only record settings in a row; applica() filters the rows by code and style, and
 * applicaRiga() turns each remaining one into widget calls: content, font and colour first, then
 * size, place, stacking and visibility. applica() and sfondo() share the lookup in perModello(),
 * so labels and background come from the same entry.
 */
#include "display/ModelLayout.h"

#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <algorithm>

#include "display/LayoutDucatiBmwMvAprilia.h"
#include "display/LayoutKawasakiHondaSuzukiYamaha.h"
#include "display/ecu/EtichetteEcu.h"

namespace {

// The result indexes posti_, so it must agree with a(), b() and c(), which fill slots 0, 1 and 2.
int indice(RaceScreenStyles::Layout layout) {
  switch (layout) {
    case RaceScreenStyles::Layout::B:
      return 1;
    case RaceScreenStyles::Layout::C:
      return 2;
    case RaceScreenStyles::Layout::A:
      break;
  }
  return 0;
}

// Every maker group's tables.
const std::vector<const std::vector<ModelLayout::Layout>*>& tabelle() {
  // Built on first use, so it does not depend on the order in which the source files' globals are
  // initialised. perModello() searches the groups in this order.
  static const std::vector<const std::vector<ModelLayout::Layout>*> tutte = {
      &layoutDucatiBmwMvAprilia(), &layoutKawasakiHondaSuzukiYamaha()};
  return tutte;
}

}  // namespace

using Riga = ModelLayout::Riga;

Riga& Riga::solo(InsiemeModelli codici) {
  perTutti_ = false;
  codici_ = codici;
  return *this;
}

Riga& Riga::tranneStili(InsiemeModelli stili) {
  stiliEsclusi_ = stili;
  return *this;
}

Riga& Riga::soloStili(InsiemeModelli stili) {
  soloStili_ = true;
  stili_ = stili;
  return *this;
}

Riga& Riga::figuraStile() {
  contenuto_ = Contenuto::kFiguraStile;
  return *this;
}

Riga& Riga::colonna(int n) {
  contenuto_ = Contenuto::kColonna;
  colonna_ = n;
  return *this;
}

// Keeps only the pointer, in the field testo() also uses: the string must outlive the row, and the
// later of the two calls wins.
Riga& Riga::figura(const char* nome) {
  contenuto_ = Contenuto::kFigura;
  nome_ = nome;
  return *this;
}

Riga& Riga::testo(const char* testo) {
  contenuto_ = Contenuto::kTesto;
  nome_ = testo;
  return *this;
}

Riga& Riga::font(int pixel) {
  pixel_ = pixel;
  return *this;
}

Riga& Riga::colore(Qt::GlobalColor colore) {
  colore_ = colore;
  return *this;
}

// Clears the right alignment of this slot, so allineaDestra() has to come after the places in a
// chain.
Riga& Riga::a(int x, int y) {
  posti_[0] = {x, y, false, true};
  return *this;
}

Riga& Riga::b(int x, int y) {
  posti_[1] = {x, y, false, true};
  return *this;
}

Riga& Riga::c(int x, int y) {
  posti_[2] = {x, y, false, true};
  return *this;
}

Riga& Riga::ovunque(int x, int y) { return a(x, y).b(x, y).c(x, y); }

Riga& Riga::allineaDestra() {
  for (Posizione& posto : posti_) posto.allaDestra = true;
  return *this;
}

Riga& Riga::dimensioni(int larghezza, int altezza) {
  larghezza_ = larghezza;
  altezza_ = altezza;
  return *this;
}

Riga& Riga::mostra() {
  visibilita_ = Visibilita::kMostra;
  return *this;
}

Riga& Riga::nascondi() {
  visibilita_ = Visibilita::kNascondi;
  return *this;
}

Riga& Riga::mostraSu(InsiemeModelli codici) {
  visibilita_ = Visibilita::kMostraSu;
  mostraSu_ = codici;
  return *this;
}

Riga& Riga::dietro() {
  dietro_ = true;
  return *this;
}

Riga& Riga::inPrimoPiano() {
  inPrimoPiano_ = true;
  return *this;
}

ModelLayout::ModelLayout(const QWidget& schermo, const EtichetteEcu& etichette)
    : schermo_(schermo), etichette_(etichette) {}

const ModelLayout::Layout* ModelLayout::perModello(unsigned codice) {
  for (const std::vector<Layout>* tabella : tabelle())
    for (const Layout& layout : *tabella)
      if (layout.codici.contiene(codice)) return &layout;
  return nullptr;
}

const char* ModelLayout::sfondo(unsigned codice, bool spiaBenzina, bool allarmeEcu) {
  const Layout* layout = perModello(codice);
  return layout != nullptr && layout->sfondo != nullptr ? layout->sfondo(spiaBenzina, allarmeEcu) : nullptr;
}

bool ModelLayout::applica(unsigned codice, const RaceScreenStyles::Stile& s, int stileImpostato) const {
  const Layout* layout = perModello(codice);
  if (layout == nullptr) return false;
  // Codes above 127 have no layout; style codes outside 0..127 match no exclusion.
  const unsigned stile = stileImpostato < 0 ? 128u : unsigned(stileImpostato);
  for (const Riga& riga : layout->righe) {
    if (!riga.perTutti_ && !riga.codici_.contiene(codice)) continue;
    if (riga.stiliEsclusi_.contiene(stile)) continue;
    // A negative setting, turned into 128, fails this test but passes the one above: rows for
    // particular styles are skipped, the others count.
    if (riga.soloStili_ && !riga.stili_.contiene(stile)) continue;
    applicaRiga(riga, codice, s);
  }
  return true;
}

void ModelLayout::applicaRiga(const Riga& riga, unsigned codice, const RaceScreenStyles::Stile& s) const {
  const QString nome = QString::fromLatin1(riga.etichetta_);
  if (!etichette_.contiene(nome)) {
    // A display area: only its size and place.
    QWidget* area = schermo_.findChild<QWidget*>(nome, Qt::FindDirectChildrenOnly);
    // A misspelt label name in a table also ends here, unless a child widget happens to bear it,
    // and stops the program.
    if (area == nullptr) qFatal("ModelLayout: no widget %s on the race screen", riga.etichetta_);
    if (riga.larghezza_ > 0) area->resize(riga.larghezza_, riga.altezza_);
    const Posizione& posto = riga.posti_[indice(s.layout)];
    if (posto.piazzata) area->move(posto.x, posto.y);
    return;
  }
  QLabel* label = etichette_(nome);
  bool ridimensiona = riga.pixel_ > 0;
  // A box's picture lies behind its values, whichever label was made first.
  bool sfondo = riga.dietro_;
  switch (riga.contenuto_) {
    case Riga::Contenuto::kNessuno:
      break;
    case Riga::Contenuto::kFiguraStile:
      ridimensiona = true;
      sfondo = true;
      break;
    case Riga::Contenuto::kColonna:
      // colonna() counts from 1, so 3 reads colonne[2]; the clamp turns 0 into 1 and 5 into 3.
      label->setPixmap(QPixmap(QString(":gui/res/") + s.colonne[std::clamp(riga.colonna_, 1, 3) - 1]));
      ridimensiona = true;
      sfondo = true;
      break;
    case Riga::Contenuto::kFigura:
      label->setPixmap(QPixmap(QString(":gui/res/") + riga.nome_));
      ridimensiona = true;
      break;
    case Riga::Contenuto::kTesto:
      label->setText(QString::fromUtf8(riga.nome_));
      ridimensiona = true;
      break;
  }
  if (riga.pixel_ > 0) {
    QFont f = schermo_.font();
    f.setFamily("Bitstream Vera Sans");
    f.setWeight(QFont::Bold);
    f.setPixelSize(riga.pixel_);
    label->setFont(f);
  }
  // Transparent is the default and means that the row sets no colour.
  if (riga.colore_ != Qt::transparent) {
    QPalette p = schermo_.palette();
    p.setBrush(QPalette::All, QPalette::WindowText, QColor(riga.colore_));
    label->setPalette(p);
  }
  // Must follow content and font and precede the move, which needs the final width: a right edge
  // at 780 and a width of 60 give x 720.
  if (ridimensiona) label->adjustSize();
  const Posizione& posto = riga.posti_[indice(s.layout)];
  if (posto.piazzata) label->move(posto.allaDestra ? posto.x - label->width() : posto.x, posto.y);
  // Each lowered label goes beneath those lowered before it, so of two background rows the later
  // one lies at the bottom.
  if (sfondo) label->lower();
  if (riga.inPrimoPiano_) label->raise();
  if (riga.visibilita_ == Riga::Visibilita::kMostra) label->show();
  if (riga.visibilita_ == Riga::Visibilita::kNascondi) label->hide();
  if (riga.visibilita_ == Riga::Visibilita::kMostraSu && riga.mostraSu_.contiene(codice)) label->show();
}
