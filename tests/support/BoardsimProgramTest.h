#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <string>

#include "tests/support/ProcessoBoardsim.h"
#include "tests/support/RootTest.h"

// An edition's program as it runs on the board, a process of its own on the
// test's root: boardsim plays the board and the buses, the program draws
// offscreen and writes all it prints to a log file on the root. At the end
// the program is killed, then boardsim stops.
class BoardsimProgramTest : public RootTest {
 protected:
  // The board path of the program's log.
  explicit BoardsimProgramTest(std::string log = "/dashboard.log");

  void TearDown() override;

  // boardsim on the root, playing these scenario lines (/scenario.txt) with
  // more of its options, its buses on this program's virtual-bus port.
  ::testing::AssertionResult avviaBoardsim(const std::string& scenario, const QStringList& opzioni = {});
  // The program on the root and boardsim's buses, its data-exchange server on
  // a port the system picks; these variables besides.
  ::testing::AssertionResult avviaProgramma(const QString& programma,
                                            const QProcessEnvironment& inPiu = QProcessEnvironment());
  // All the program printed so far.
  std::string log() const;
  // Whether the log holds this text within the time.
  bool nelLog(const std::string& testo, int attesaMs);
  // Whether the file at this board path keeps one content for a while (its
  // writer is done with it) within the time; that content in contenuto.
  bool fileFermo(const std::string& percorso, std::string& contenuto, int attesaMs) const;

  ProcessoBoardsim sim_;
  QProcess programma_;

 private:
  std::string log_;
};
