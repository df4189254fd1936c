#pragma once

#include <QPixmap>
#include <array>
#include <string>

#include "ui/Page.h"

class CockpitAccess;
class EditableLabel;
class PageRows;
class QDialog;
class QLabel;
class Track;

// Page 4, the current circuit's details: a small picture of its trace, its
// laps, best, ideal and top speed, and the rows that rename it, remove its
// trace and create, move or delete its finish and split lines (from the GPS
// fix, on the map page, or the automatic finish line). Every change goes at
// once into the library and the circuits file. Showing the page switches
// the automatic finish line off. A circuit that is not the library's own is
// shown as none; when the circuit shown is replaced under the page (the
// circuits were received or imported), the next key drops whatever was
// pending and the page shows what is current.
class DettagliPage : public Page {
  Q_OBJECT
 public:
  DettagliPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

  // The line options, by line: finish 0 "Assente", 1 "Modifica", 2 "Mappa",
  // 3 "Auto", 4 "Presente"; splits 0 "Assente", 1 "Modifica", 2 "Mappa",
  // 3 "Presente", 4 "--------" (an earlier line is missing).
  enum Opzione { kAssente = 0, kModifica = 1, kMappa = 2, kAuto = 3, kPresenteTraguardo = 4 };
  static constexpr int kPresenteSplit = 3;
  static constexpr int kNonDisponibile = 4;

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override {}

 private:
  enum class Modo { kScelta, kModifica, kRimozioneMappa, kConfermaGps, kEliminaTraguardo };

  void modificaOpzione(int passo);
  void mostraOpzioni();
  void applicaOpzioni();
  void rinomina();
  void rimuoviMappa();
  void fissaDaGps();
  void eliminaLinea(int k);
  // The cascade of the load rule: a missing line makes the later splits unavailable.
  void cascata();
  void fineModifica();
  void chiudiBox();
  void disegnaMappa();
  // True, with the page loaded again, when the circuit shown is gone.
  bool circuitoCambiato();
  // The circuit shown and editable; null when it is gone.
  const Track* circuito() const;

  CockpitAccess* cockpit;
  PageRows* rows;
  EditableLabel* nome;
  QLabel* mappa;
  QPixmap picture;
  QDialog* box = nullptr;
  int currentRow = 1;
  Modo modo = Modo::kScelta;
  std::array<int, 4> opzioni{};
  std::array<int, 4> ricordate{};
  std::array<int, 4> conteggi{};
  bool abilitata = false;
  // The name of the circuit shown while enabled.
  std::string mostrato;
};
