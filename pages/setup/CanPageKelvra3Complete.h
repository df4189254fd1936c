#pragma once

#include <array>

#include "ui/Page.h"

class CockpitAccess;
class EditableLabel;
class EditableNumericLabel;
class EditablePinLabel;
class PageRows;
class QLabel;

// Page 53, the CAN channel configuration: one of the 136 CAN channels at a
// time. Channel 0 holds the two bus bitrates and shows whether each bus
// delivers frames; channels 1 to 7 choose how the fixed quantities are
// obtained (channel 7 also holds the gear voltages); the user channels
// 8 to 135 get their type, name, rate, scaling and frame position. Values
// are stored in the CAN settings as they change; the file is written when
// the page is left, and on channel 0 whenever an edit ends, which also
// restarts the buses.
class CanPageKelvra3Complete : public Page {
  Q_OBJECT
 public:
  CanPageKelvra3Complete(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

  // For tests: the channel shown and the gear voltage field of a row (2..8).
  int getCanale() const { return canale; }
  const EditableNumericLabel* campoMarcia(int riga) const { return marce[riga - kPrimaRigaMarce]; }

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;
  void setCan1Connesso(bool connesso);
  void setCan2Connesso(bool connesso);

 private:
  static constexpr int kPrimaRigaMarce = 2;
  static constexpr int kCampiMarcia = 7;

  int tipoEffettivo() const;
  bool isLayoutMarce() const;
  // The cursor row holds a gear voltage field (rows 2 to 8 of the gear layout).
  bool isRigaMarcia() const;
  // Runs the action on the text editor of the cursor row; false when the row
  // has none (its value steps with the keys instead).
  template <typename Azione>
  bool conEditore(Azione azione);
  void impostaLayout(int layout);
  void aggiornaPagina();
  void mostraCursore();
  void coloraRiga(int riga, bool inModifica);
  QLabel* valoreRiga(int riga) const;
  void verificaCambioTipo();
  void modifica(bool su);
  void avviaModifica();
  void terminaModifica();

  CockpitAccess* cockpit;
  PageRows* righe = nullptr;
  EditableLabel* nome = nullptr;
  EditableNumericLabel* minimo = nullptr;
  EditableNumericLabel* massimo = nullptr;
  EditablePinLabel* indirizzo = nullptr;
  std::array<EditableNumericLabel*, kCampiMarcia> marce{};
  int canale = 0;
  int riga = 0;
  bool inModifica = false;
  int tipoInizioModifica = 0;
  bool can1Connesso = false;
  bool can2Connesso = false;
};
