#pragma once

#include <functional>

#include "controller/ClockMs.h"
#include "controller/HandlebarModes.h"
#include "controller/KawasakiModels.h"
#include "controller/ModelCommands.h"
#include "controller/ModelValues.h"
#include "controller/OtherEcuValues.h"
#include "core/Time.h"

// The model step of the sensor-packet handling: which forwarding operation
// and which command handler runs for which model code, and on which page,
// top to bottom of one table. Owns the parts that do the work.
class ModelDispatch {
 public:
  // azzeraDistanza: the packet handling's distance accumulator to zero.
  ModelDispatch(
      RaceWidgetQuor& schermo, I2C& i2c, SerialLine2& seriale2, GuiController& gui,
      MonotonicMs trascorsoMs = &monotonicClockMs, std::function<void()> azzeraDistanza = [] {});

  // Runs the rows of the current model code for this packet.
  void inoltra(const SensorDataPacket& pacchetto);

  ModelValues& valori() { return valori_; }
  const ModelValues& valori() const { return valori_; }
  ModelCommands& comandi() { return comandi_; }
  const ModelCommands& comandi() const { return comandi_; }
  KawasakiModels& kawasaki() { return kawasaki_; }
  HandlebarModes& manubrio() { return manubrio_; }
  const HandlebarModes& manubrio() const { return manubrio_; }
  OtherEcuValues& altri() { return altri_; }
  const OtherEcuValues& altri() const { return altri_; }

  // The model page on screen takes what its row has just decoded (the
  // Ducati, MV Agusta, Panigale and GSX-R diagnosis pages).
  void setAggiornaPagina(std::function<void(int pagina)> aggiorna) { aggiornaPagina_ = std::move(aggiorna); }
  void paginaModello(int pagina);
  // The CBR pages on screen take their ECU's DTC value, before the command
  // handler of the row.
  void setValorePagina(std::function<void(int pagina, int valore)> valore) { valorePagina_ = std::move(valore); }
  void valorePagina(int pagina, int valore);

 private:
  GuiController& gui_;
  ModelValues valori_;
  ModelCommands comandi_;
  KawasakiModels kawasaki_;
  HandlebarModes manubrio_;
  OtherEcuValues altri_;
  std::function<void(int)> aggiornaPagina_;
  std::function<void(int, int)> valorePagina_;
};
