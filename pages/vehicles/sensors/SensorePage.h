#pragma once

#include <QPixmap>
#include <QPoint>
#include <vector>

#include "ui/Page.h"

class CockpitAccess;
class EditableNumericLabel;
class PageRows;
class QLabel;

// Page 57, the parametric sensor tables A, B and C: the output value of a
// non-linear sensor at 3 to 10 input points spread evenly over 0..5 V,
// drawn as a curve. The rider chooses the number of points (which resets
// the table to the identity), types each point's value, or imports a table
// from "sensor.sen" on the USB key. A table is stored when the page is left
// or another table is chosen.
class SensorePage : public Page {
  Q_OBJECT
 public:
  SensorePage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

  // For tests: the table being edited and the curve's points on the page.
  int getNumeroPunti() const { return numeroPunti; }
  float punto(int i) const { return punti[i]; }
  int getPuntoSelezionato() const { return puntoSelezionato; }
  const std::vector<QPoint>& curva() const { return puntiCurva; }

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  enum Riga { kSensore, kNumeroPunti, kPunto, kValore, kImporta, kRighe };
  static constexpr int kPunti = 10;

  void creaInterfaccia();
  void creaRighe();
  void leggiTabella();
  void resetTabella();
  void disegnaCurva();
  void mostraValorePunto();
  void setCursore(int r);
  void evidenziaValore(int r, bool acceso);
  void importaSensore();
  // The table shown into the settings and their file; false when not written.
  bool salvaTabella();
  void modifica(bool su);
  void valoreDigitato();

  [[maybe_unused]] CockpitAccess* cockpit;
  PageRows* rows = nullptr;
  EditableNumericLabel* valore = nullptr;
  QLabel* tensione = nullptr;
  QLabel* tastoImporta = nullptr;
  int riga = 0;
  bool inModifica = false;
  int sensore = 0;
  int numeroPunti = 2;
  int puntoSelezionato = 0;
  float punti[kPunti] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  QPixmap sfondo;
  std::vector<QPoint> puntiCurva;
};
