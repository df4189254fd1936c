#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "sim/Ride.h"
#include "sim/Scenario.h"
#include "sim/SimulatedBoard.h"
#include "sim/SimulatedKeys.h"
#include "sim/SimulatedUsbKey.h"

// The board's world on a PC: one object per simulated device under the root
// folder, and the scenario's events played on the event loop at their times.
class BoardSim : public QObject {
  Q_OBJECT
 public:
  BoardSim(const std::string& root, const std::string& logPath, const Scenario& scenario);
  // Prepares every device and schedules the events. False when a device cannot start.
  bool avvia();

 signals:
  // The scenario's end.
  void fine();

 private:
  void esegui(const Scenario::Evento& evento);

  Scenario scenario_;
  Ride ride_;
  SimulatedBoard scheda_;
  SimulatedKeys tasti_;
  SimulatedUsbKey chiavetta_;
};
