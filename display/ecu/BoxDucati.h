#pragma once

#include <QtGlobal>

#include "display/ecu/EcuBox.h"

class QLabel;

// The Ducati V4 and V2 box (riding mode, the scrolling list of ABS, DTC,
// EBC, DWC and DSC centred on the setting the rider has selected, the
// quickshifter, the semi-active suspension, launch control, calibration and
// pit limiter) and the Panigale box (riding mode, the four levels, the
// quickshifter, DDA and the ABS badge). A riding-mode change started on the
// handlebar is first reported as a temporary map, drawn all red; the next
// full report saves the new mode in the vehicle settings and has the
// controller send that mode's settings to the board.
class BoxDucati : public EcuBox {
 public:
  explicit BoxDucati(const Ambiente& ambiente);

  void setMappaV4(int mappa);
  void setParametriV4(uint dato1, uint dato2, uint dato3, uint dato4, uint dato5, uint dato6, uint dato7,
                      uint dato8);
  void setMappaPanigale(int mappa);
  void setMappaPanigaleTemporanea(bool temporanea);
  void setParametriPanigale(uint dato1, uint dato2, uint dato3);
  void aggiornaBoxV4();
  void aggiornaBoxPanigale();

  void dopoLayout(unsigned modello) override;

  // For the tests: the selected setting and the list's centre.
  int pagina() const { return pagina_; }
  int paginaVista() const { return paginaVista_; }

 private:
  // The launch and calibration messages of the V4 box.
  void messaggiV4();
  // The row of setting k (0 ABS .. 4 DSC) of the V4 list.
  void rigaV4(QLabel* label, int k, const QPalette& normale) const;

  bool mappaTemporanea_ = false;
  int abs_ = 0;
  int modoAbs_ = 0;
  int dtc_ = 0;
  int ebc_ = 0;
  int dwc_ = 0;
  int dsc_ = 0;
  int des_ = 0;
  int statoDes_ = 0;
  bool dqs_ = false;
  int modoDqs_ = 0;
  bool dda_ = false;
  int evidenza_ = 0;
  int launch_ = 0;
  int pit_ = 0;
  int calibrazione_ = 0;
  int pagina_ = 4;
  int paginaVista_ = 4;

  QLabel* ecu01_;
  QLabel* ecu02_;
  QLabel* ecu08_;
  QLabel* ecu21_;
  QLabel* ecu36_;
  QLabel* ecu37_;
  QLabel* ecu39_;
  QLabel* ecu40_;
  QLabel* ecu41_;
  QLabel* ecu56_;
  QLabel* ecu59_;
  QLabel* ecu61_;
  QLabel* dqsLabel_;
  QLabel* ddaLabel_;
  QLabel* dynLabel_;
  QLabel* pitPronto_;
  QLabel* pitAttivo_;
  QLabel* pitErrore_;
};
