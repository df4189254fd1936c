#pragma once

#include <memory>
#include <string>

#include "tests/support/ProcessoBoardsim.h"

class Cockpit;

// The whole controller on the process's root folder, with boardsim playing
// the board, the GPS and the CAN buses of a scenario: built as the program
// builds it and past its start-up stages.
class CockpitOnBoardsim {
 public:
  ~CockpitOnBoardsim();

  // scenario: the text of boardsim's scenario file (may be empty). False,
  // with why, when boardsim or the start-up does not come up.
  bool avvia(const std::string& scenario, std::string& errore);
  Cockpit& cockpit() { return *cockpit_; }

 private:
  ProcessoBoardsim sim_;
  std::unique_ptr<Cockpit> cockpit_;
};
