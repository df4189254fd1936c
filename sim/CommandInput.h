#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>

#include "sim/Scenario.h"

// Live commands for the simulator, one a line, from a file the event loop
// watches: a FIFO that tools/demo writes the keys typed on its standard
// input into, or standard input itself ("-"). Each line is a scenario
// command (Scenario::leggiComando), played at once; a line that is none is
// reported on standard error and skipped.
class CommandInput : public QObject {
  Q_OBJECT
 public:
  explicit CommandInput(std::function<void(const Scenario::Evento&)> esegui, QObject* parent = nullptr);
  ~CommandInput() override;

  // False, with the reason on standard error, when the file cannot be opened.
  bool apri(const std::string& percorso);

 private:
  void leggi();
  void riga(const std::string& testo);

  std::function<void(const Scenario::Evento&)> esegui_;
  int fd_ = -1;
  bool chiudiFd_ = false;
  std::string resto_;
  std::unique_ptr<QSocketNotifier> notifica_;
};
