#pragma once

#include <vector>

#include "gps/Track.h"
#include "gps/TrackManager.h"
#include "ui/Page.h"

class CockpitAccess;
class PageRows;
class QDialog;

// Page 28, the circuit library: one of the 20 circuits in use is swapped
// for a circuit of the library kept on the device ("libreria.txt"), after a
// confirmation, and a new library can be loaded from the USB key.
class LibreriaPage : public Page {
  Q_OBJECT
 public:
  LibreriaPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

  static constexpr int kCircuiti = static_cast<int>(kCircuitiInUso);

  void sostituisciCircuito();
  void importaLibreria();

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override {}

 private:
  void ridisegna();
  void chiudiConferma();
  bool listaCompleta() const { return attivi.size() == static_cast<std::size_t>(kCircuiti); }

  CockpitAccess* cockpit;
  PageRows* rows;
  TrackManager libreria;
  std::vector<Track> attivi;
  std::vector<Track> inLibreria;
  int currentRow = 0;
  bool inModifica = false;
  int indiceCircuito = 0;
  int sceltaLibreria = 0;
  QDialog* conferma = nullptr;
};
