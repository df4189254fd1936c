#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <memory>
#include <string>

#include "sim/CanSimulator.h"
#include "sim/EcuSimulator.h"
#include "sim/EcuSimulator2.h"
#include "sim/Ride.h"
#include "sim/Scenario.h"
#include "sim/SimulatedBluetooth.h"
#include "sim/SimulatedWifi.h"
#include "sim/SimulatedBoard.h"
#include "sim/SimulatedCable.h"
#include "sim/SimulatedKeys.h"
#include "sim/SimulatedSerial2.h"
#include "sim/SimulatedTyreSensors.h"
#include "sim/SimulatedUsbKey.h"
#include "sim/TeamRacePlay.h"

// The board's world on a PC: one object per simulated device under the root
// folder (and the motorcycle's two CAN buses), and the scenario's events
// played on the event loop at their times. Serial line 2's sentences go to
// ROOT/boardsim/serial2.log, a firmware image the bootloader received to
// ROOT/boardsim/firmware.hex; the PC's end of the USB cable is
// ROOT/boardsim/cable. At the start the board boots: nothing is
// mounted, the SD card (a folder at its device node) and the USB key's
// mount point with its marker file are there.
class BoardSim : public QObject {
  Q_OBJECT
 public:
  BoardSim(const std::string& root, const std::string& logPath, const Scenario& scenario);
  // Prepares every device and schedules the events. False when a device cannot start.
  bool avvia();
  // A live command (CommandInput), played now.
  void comando(Scenario::Evento evento);
  SimulatedUsbKey& chiavetta() { return chiavetta_; }

  // How long the scenario's end waits for the programs on the board's bus
  // to let it go after the power-off: the dashboard's own shutdown.
  static constexpr int kAttesaFineMs = 20000;

 signals:
  // The scenario's end: 0 once no program holds the board's bus, 1 when one
  // still held it kAttesaFineMs after the power-off.
  void fine(int esito);

 private:
  void esegui(const Scenario::Evento& evento);
  // The scenario's end as the board's power switch plays it: with a program
  // on the board's bus, the power goes off and the end waits until the
  // program has shut down and closed its connection; without one it is now.
  void termina();
  void ecuEvento(const Scenario::Evento& evento);
  // The model whose ECU the CAN buses play: the scenario's, or the one set
  // on the dashboard, followed while it changes; the ECU's words in the
  // packets follow the dashboard's model.
  void seguiModello();
  // The board's own file system as installed, before the program starts.
  bool preparaFileSystem();

  std::string root_;
  Scenario scenario_;
  Ride ride_;
  SimulatedBoard scheda_;
  SimulatedKeys tasti_;
  SimulatedUsbKey chiavetta_;
  SimulatedSerial2 seriale2_;
  SimulatedCable cavo_;
  CanSimulator can_;
  EcuSimulator ecu_;
  EcuSimulator2 ecu2_;
  RaceControlPlay gara_;
  SimulatedTyreSensors gomme_;
  TeamRacePlay squadra_{ride_};
  SimulatedBluetooth bluetooth_;
  SimulatedWifi wifi_;
  QFileSystemWatcher modello_;
  bool canAttivo_ = false;
  bool terminando_ = false;
  QTimer attesaFine_;
  QElapsedTimer spento_;
  // Since avvia: the time a live command is logged at.
  QElapsedTimer avviato_;
};
