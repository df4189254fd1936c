#pragma once

#include <QPixmap>
#include <array>
#include <memory>
#include <optional>

#include "gps/Track.h"

#include "ui/Page.h"

class CockpitAccess;
class QLabel;
class TraceProjection;

// Page 17, the map: the current circuit's recorded trace over the whole
// screen with its lines marked, and a cursor that walks the trace's points;
// DN long places the line chosen on the details page at the cursor, heading
// along the trace, then offers the next line until split 3 is placed. The
// line is taken from the trace shown; when the circuit shown is no longer
// the current one (the circuits were replaced under the page) a key only
// leaves the page.
class MappaPage : public Page {
  Q_OBJECT
 public:
  MappaPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);
  ~MappaPage() override;

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override {}

 private:
  void disegnaTraccia();
  void mostraMarcatori();
  void muoviCursore(std::size_t indice);
  void posizionaLinea();
  // False, and back to the details, when the circuit shown is gone.
  bool ancoraMostrato();

  CockpitAccess* cockpit;
  QLabel* mappa;
  QPixmap picture;
  QLabel* cursore;
  std::array<QLabel*, 4> marcatori{};
  QLabel* legenda;
  QLabel* aiuto;
  QLabel* titolo;
  // The circuit drawn, as it was then; none when nothing was.
  std::optional<Track> mostrato;
  std::unique_ptr<TraceProjection> traccia;
  std::size_t indiceCursore = 0;
  // 0 the finish line, 1 to 3 the split lines.
  int lineaInModifica = 0;
};
