#pragma once

#include <QPixmap>
#include <QString>

#include "pages/setup/AlarmChannelCatalogue.h"
#include "ui/Page.h"

class CockpitAccess;
class EditableNumericLabel;
class I2C;
class PageRows;
class QDialog;
class QLabel;

// Page 11, the warning LEDs: their brightness, whether the top row works as
// the rev light (with a single-LED mode), flashing at over-rev, a brightness
// test on the board, and for each of the 45 LED slots (one indicator of the
// dashboard in one colour, shown lit on the picture) the channel it
// watches, when it lights, its threshold and whether it blinks. The fuel,
// oil, water and battery lamps keep their thresholds in the vehicle
// settings. A threshold can be learned from the live value with the LED
// off and on. DN long edits a line, UP long ends the edit, saves and pushes
// to the board; UP long while browsing saves and leaves.
class AllarmiPage : public Page {
  Q_OBJECT
 public:
  static constexpr int kSlot = 45;

  AllarmiPage(QWidget* parent, GuiController* controller, I2C* i2c, CockpitAccess* cockpit);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  struct Slot {
    int canale = 0;
    int direzione = 3;
    QString soglia = QStringLiteral("00000");
    int lampeggio = 1;
    // The threshold as loaded: a text the rider left as it was is stored
    // back as this value, so that showing it rounded or in another unit
    // never changes it.
    QString sogliaCaricata;
    float valoreCaricato = 0;
  };

  bool selezionabile(int riga) const;
  int rigaSuccessiva(int riga, bool avanti) const;
  int slotSuccessivo(int slot, bool avanti) const;
  bool abs() const;
  bool rpmInAlto(int slot) const;
  void aggiorna();
  void aggiornaColori();
  void mostraFigura();
  void modifica(bool su);
  void conferma();
  bool confermaSlot();
  void configuraRpm(bool conSoglie);
  void apprendi();
  void apprendimento();
  float sogliaDaSalvare(const Slot& s) const;
  // The settings to their files; false (and told) when one was not written.
  bool salvaImpostazioni();
  void salvaLampade();
  void inviaAllaScheda();

  I2C* i2c;
  CockpitAccess* cockpit;
  PageRows* righe;
  EditableNumericLabel* soglia;
  QLabel* figura;
  QDialog* riquadro = nullptr;
  QPixmap figure[kSlot];
  AlarmChannelCatalogue catalogo;
  Slot slot[kSlot];
  int rigaCorrente = 0;
  // 0 browsing, 1 editing a line, 2 and 3 the two steps of the learning.
  int stato = 0;
  int potenza = 0;
  unsigned modRpm = 0;
  // 0 not applicable, 1 on, 2 off.
  int ledSingolo = 0;
  unsigned fuorigiri = 0;
  bool tabellaMarce = false;
  int slotCorrente = 0;
  bool capacitaA = false;
  bool capacitaB = false;
  bool capacitaC = false;
  int direzioneIniziale = 0;
  float spento = 0;
};
