#pragma once

#include "ui/Page.h"

class CockpitAccess;
class I2C;
class PageRows;
class QDialog;

// Page 13, the automatic calibration of an analog input from live raw
// readings: the rider picks the input and the sensor type, then starts.
// Some types write a fixed scale at once; the others ask for one or two
// positions (zero, throttle closed and open, fuel reserve and full, oil low
// and high) and compute the scale, or the level lamp's threshold, from the
// raw readings taken when DN confirms (UP cancels). Every result is saved
// at once. "Calibrazione potenziometro" hands the input to page 74.
class AutoPage : public Page {
  Q_OBJECT
 public:
  AutoPage(QWidget* parent, GuiController* controller, I2C* i2c, CockpitAccess* cockpit);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override {}

 private:
  void aggiornaTesti();
  void avviaCalibrazione();
  void mostraRichiesta(int richiesta);
  void conferma();
  void annulla();
  void fine(bool salvato);
  void fissa(float minimo, float massimo, const QString& fatto);
  // The result stored and its file written: false when the file was not.
  bool scala(float minimo, float massimo);
  bool azzeramento(float span);
  bool farfalla(float chiusa, float aperta);
  bool livello(bool benzina, float primo, float secondo);
  void avviso(const QString& testo);
  // The notice of a result: its own text when saved, the failure otherwise.
  void esito(bool salvato, const QString& fatto);
  int grezzo(unsigned canale) const;

  CockpitAccess* cockpit;
  PageRows* righe;
  QDialog* richiesta = nullptr;
  int rigaCorrente = 0;
  // 0 browsing, 1 editing row 0 or 1, 2 the first prompt, 3 the second.
  int stato = 0;
  int ingresso = 0;
  int tipo = 0;
  float primaLettura = 0;
  QString nomi[12];
};
