#pragma once

// The fixed navigation of the page stack: which moves each page allows, the
// moves guarded by start-up, and where back goes from each page.
namespace NavigationTable {

// A move refused while start-up is in progress, or until the circuits are
// loaded; refused moves show the start-up notice.
enum class Guard { kNone, kStartUp, kCircuits };

struct Move {
  int from;
  int to;
  Guard guard;
};

enum class BackWay {
  kNoMove,
  // To the race screen, clearing the race-screen flag (the main menu).
  kRaceScreenClearingFlag,
  // To the race screen, leaving the flag as it is (the pit page).
  kRaceScreenKeepingFlag,
  kPage,
  // To the race screen when the page was entered from it (clearing the
  // flag), else to the page.
  kRaceScreenOrPage,
  // To modelTarget when the model code is model, else to the page.
  kPageByModel,
};

struct BackRule {
  BackWay way;
  int target;
  unsigned model;
  int modelTarget;
};

// The allowed move from one page to another, null when there is none.
const Move* findMove(int from, int to);
// Moves from the race screen to these pages set the race-screen flag.
bool setsRaceScreenFlag(int to);
// Where back goes from a page; no move for ids without a row.
BackRule backRule(int from);

}  // namespace NavigationTable
