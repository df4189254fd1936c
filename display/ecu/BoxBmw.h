#pragma once

#include <array>

#include "display/ecu/EcuBox.h"

class QLabel;

// The BMW S1000RR box: the current riding mode with the engine work-mode
// level, or the launch-control state; while the rider scrolls through the
// modes on the handlebar, the list of the four modes with the one being
// chosen marked. The 2019-and-later models have their own mode names and,
// with the Pro maps on, the Race and Pro modes. The MK7 shows only the
// work-mode level.
class BoxBmw : public EcuBox {
 public:
  explicit BoxBmw(const Ambiente& ambiente);

  void setMappaAttuale(int mappa);
  void setMappaSelezionata(int mappa);
  void setLanchBmw(int livello);
  void setLivelloBmw(int livello);
  void aggiornaBoxBmw();
  void aggiornaBoxBmw2019();

  void dopoLayout(unsigned modello) override;

  int mappaAttuale() const { return mappaAttuale_; }
  int mappaSelezionata() const { return mappaSelezionata_; }
  int statoLanch() const { return statoLanch_; }
  int livello() const { return livello_; }

 private:
  // The drawing of the model in use.
  void ridisegna();
  // No choice in progress: the mode (its level in place of "%d"), or the
  // launch state while the ECU reports one.
  void mostraCorrente(QString testo);
  // Step 3: the current mode, the list top to bottom and the marked entry.
  void mostraScelta(const QString& corrente, const std::array<const char*, 4>& lista, int marcata,
                    const QString& testoMarcato);

  int mappaAttuale_ = 1;
  int mappaSelezionata_ = 0;
  int statoLanch_ = 4;
  int livello_ = 0;

  QLabel* ecu08_;
  QLabel* ecu09_;
  QLabel* livelloLabel_;
  std::array<QLabel*, 4> modo_;
};
