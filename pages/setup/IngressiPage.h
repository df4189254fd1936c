#pragma once

#include <QString>

#include "ui/Page.h"

class EditableLabel;
class EditableNumericLabel;
class I2C;
class PageRows;
class QDialog;

// Page 8, how the board's inputs are read: the pulses per turn of the
// engine-speed input and of the two wheel-speed inputs, the final drive
// and wheel circumference of the wheel inputs, and the name, scale and
// sensor type of each of the twelve analog inputs. The two selector rows
// choose the speed input and the analog input the rows below them show.
// DN long edits a row; UP long ends the edit, saves the vehicle settings and
// pushes the pulse counts (and, for the Motec models, the analog zero
// points) to the board. UP long while browsing leaves without saving.
class IngressiPage : public Page {
  Q_OBJECT
 public:
  IngressiPage(QWidget* parent, GuiController* controller, I2C* i2c);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  static constexpr int kAnalogici = 12;

  void aggiorna();
  void mostraCursore();
  void modifica(bool su);
  void fineModifica();
  void confermaGiriRuota(bool confermato);
  bool motore() const { return velocita == 0; }

  I2C* i2c;
  PageRows* righe;
  EditableLabel* nome;
  EditableNumericLabel* minimo;
  EditableNumericLabel* massimo;
  QDialog* avvisoRuota = nullptr;
  // 0 browsing, 1 editing the row, 2 the wheel-turn prompt.
  int stato = 0;
  int rigaCorrente = 0;
  // The speed input shown: 0 engine, 1 and 2 the wheels.
  int velocita = 1;
  int analogico = 1;
  int impulsi[3] = {};
  int pignone[2] = {};
  int corona[2] = {};
  int circonferenza[2] = {};
  QString nomi[kAnalogici];
  QString minimi[kAnalogici];
  QString massimi[kAnalogici];
  int tipi[kAnalogici] = {};
};
