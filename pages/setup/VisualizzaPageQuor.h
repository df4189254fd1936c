#pragma once

#include <QString>

#include "core/VisualSettings.h"
#include "ui/Page.h"

class PageRows;
class QVBoxLayout;
class QLabel;

// Page 6, the display configuration: what the two race pages (track and
// road) show, the centre value, units, rev range and style, the quantities
// of their four display areas, and the cells of the four box pages. The
// page edits a working copy of its own; ending an edit writes the whole
// copy into both visual settings files and the track or road choice.
class VisualizzaPageQuor : public Page {
  Q_OBJECT
 public:
  VisualizzaPageQuor(QWidget* parent, GuiController* controller);

  // For tests: the preview picture shown, and the label of the upper end of
  // the rev range (the lower end is the row's value).
  const QString& getAnteprima() const { return anteprima; }
  const QLabel* etichettaRpmMax() const { return valoreRpmMax; }

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  static constexpr int kPagine = VisualSettings::kBoxPages;
  static constexpr int kCelle = VisualSettings::kBoxCells;
  static constexpr int kVoci = 167;
  static constexpr int kRighe = 10;

  void creaRigheOpzioni(QVBoxLayout* colonna);
  void creaRighePosizioni(QVBoxLayout* colonna);
  void caricaNomiVoci();
  void aggiornaTesti();
  void evidenziaRiga(int riga, bool acceso);
  void setCursore(int riga);
  void mostraAnteprima();
  void modifica(bool su);
  bool isModoBox() const { return modalita >= 2; }
  // The race page (0 track, 1 road) and the box page of the current mode.
  int paginaGara() const { return modalita == 1 ? 1 : 0; }
  int paginaBox() const { return modalita - 2; }
  QString nomeVoce(int codice) const;

  PageRows* righe = nullptr;
  QLabel* anteprimaLabel = nullptr;
  QLabel* valoreRpmMax = nullptr;
  QString anteprima;
  QString nomiVoci[kVoci];

  int modalita = 0;
  int tipoVel[2] = {0, 0};
  int unitaVel = 0;
  int rpmMin[2] = {1000, 1000};
  int rpmMax[2] = {14000, 14000};
  int coloreSfondo = 0;
  // The edition's styles; the page still names all eight.
  int numeroColori = int(VisualSettings::kStiliSfondo);
  int voceArea[4][2] = {};
  int sceltaPagina[kPagine][kCelle] = {};
  int cellaBox = 0;
  int riga = 0;
  bool inModifica = false;
  bool modificaMinimo = false;
};
