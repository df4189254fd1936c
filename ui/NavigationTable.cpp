/*
 * Answers navigation questions from constant tables: which forward moves exist, which of them
 * raise the race-screen flag, and where back leads. GuiController::goToPage asks
 * setsRaceScreenFlag when it leaves page 0, then findMove, and acts on the guard of the row;
 * GuiController::back switches on the way that backRule returns. No state is kept here: the flag,
 * the model code and the start-up test are all read by the caller. The forward and back tables are
 * independent, so a row in one does not create the return path in the other.
 */
#include "ui/NavigationTable.h"

#include <algorithm>
#include <iterator>

namespace NavigationTable {

namespace {

// Guards are tested only in GuiController::goToPage. Its showPage, and therefore back, opens the
// same page without looking at them.
constexpr Guard kA = Guard::kStartUp;
// A single row carries this guard, the move from 2 to 3.
constexpr Guard kC = Guard::kCircuits;
constexpr Guard kN = Guard::kNone;

// Every allowed move, by page. Pages without a row allow no move.
// clang-format off
constexpr Move kMoves[] = {
    {0, 1, kN}, {0, 5, kN}, {0, 16, kN}, {0, 23, kN}, {0, 25, kN}, {0, 26, kN}, {0, 27, kN}, {0, 30, kN},
    {0, 31, kN}, {0, 33, kN}, {0, 34, kN}, {0, 39, kN}, {0, 47, kN}, {0, 52, kN}, {0, 56, kN}, {0, 59, kN},
    {0, 60, kN}, {0, 69, kN}, {0, 71, kN}, {0, 76, kN}, {0, 77, kN}, {0, 80, kN},
    {1, 2, kN}, {1, 6, kN}, {1, 7, kN}, {1, 10, kA}, {1, 11, kN}, {1, 14, kN}, {1, 15, kN}, {1, 47, kN},
    {1, 67, kN}, {1, 72, kN}, {1, 81, kN},
    {2, 3, kC}, {2, 4, kN}, {2, 5, kN}, {2, 12, kN}, {2, 19, kN}, {2, 20, kN}, {2, 28, kN}, {2, 47, kN},
    {2, 50, kA}, {2, 82, kA},
    {4, 17, kN}, {4, 47, kN},
    {6, 32, kN}, {6, 47, kN},
    {10, 9, kN}, {10, 37, kN}, {10, 45, kN}, {10, 47, kN},
    {11, 86, kN},
    {13, 74, kN},
    {14, 21, kN}, {14, 29, kN}, {14, 47, kN}, {14, 51, kN},
    {15, 16, kN}, {15, 22, kN}, {15, 25, kN}, {15, 26, kN}, {15, 27, kN}, {15, 30, kN}, {15, 31, kN},
    {15, 33, kN}, {15, 34, kN}, {15, 41, kN}, {15, 42, kN}, {15, 43, kN}, {15, 44, kN}, {15, 47, kN},
    {15, 54, kN}, {15, 56, kN}, {15, 58, kN}, {15, 59, kN}, {15, 71, kN}, {15, 76, kN}, {15, 77, kN},
    {15, 80, kN}, {15, 83, kN},
    {16, 24, kN}, {16, 47, kN},
    {18, 0, kN}, {18, 60, kN},
    {22, 23, kN}, {22, 47, kN},
    {24, 47, kN}, {24, 68, kN}, {24, 69, kN},
    {27, 33, kN}, {27, 47, kN},
    {31, 0, kN},
    {32, 55, kN},
    {34, 35, kN}, {34, 36, kN}, {34, 47, kN},
    {37, 38, kN}, {37, 39, kN}, {37, 47, kN},
    {38, 40, kN}, {38, 47, kN},
    {41, 42, kN}, {41, 47, kN},
    {43, 8, kN}, {43, 13, kN}, {43, 25, kN}, {43, 26, kN}, {43, 27, kN}, {43, 30, kN}, {43, 31, kN},
    {43, 34, kN}, {43, 41, kN}, {43, 47, kN}, {43, 48, kN}, {43, 52, kN}, {43, 53, kN}, {43, 56, kN},
    {43, 57, kN}, {43, 59, kN}, {43, 76, kN}, {43, 80, kN},
    {45, 46, kN}, {45, 47, kN}, {45, 66, kN},
    {47, 0, kN},
    {48, 49, kN},
    {53, 73, kN},
    {56, 0, kN}, {56, 75, kN},
    {60, 61, kN}, {60, 65, kN}, {60, 70, kN},
    {61, 60, kN}, {61, 62, kN}, {61, 65, kN},
    {62, 60, kN}, {62, 63, kN}, {62, 65, kN},
    {63, 60, kN}, {63, 64, kN}, {63, 65, kN},
    {64, 60, kN}, {64, 61, kN}, {64, 65, kN},
    {65, 21, kN}, {65, 29, kN},
    {67, 45, kA}, {67, 48, kA}, {67, 72, kA}, {67, 81, kA},
    {69, 0, kN},
    {77, 78, kN},
    {78, 79, kN},
    {79, 68, kN},
    {80, 0, kN},
    {83, 84, kN},
    {84, 85, kN},
};
// clang-format on

constexpr int kRaceScreenFlagTargets[] = {5, 16, 23, 25, 26, 27, 30, 31, 33, 34, 39, 52, 56, 59, 76, 77, 80};

// The zeros are fillers. Since 0 is also the race screen's id, target means nothing until way has
// been checked.
constexpr BackRule kNoMove{BackWay::kNoMove, 0, 0, 0};

// One back rule with the page it applies to. The lookup stops at the first match, so a second row
// for the same page would have no effect.
struct BackRow {
  int from;
  BackRule rule;
};

constexpr BackRule page(int target) { return {BackWay::kPage, target, 0, 0}; }
// Page 5 has raceOr(2): with the race-screen flag set, back leads to page 0 and clears the flag;
// otherwise it leads to page 2.
constexpr BackRule raceOr(int target) { return {BackWay::kRaceScreenOrPage, target, 0, 0}; }
// The arguments come in another order than the fields of BackRule, where target stands before
// model. The first is a model code and the others are page ids, so in byModel(65, 65, 14) the two
// 65s are unrelated: model 65 goes back to page 65, other models to page 14. Likewise byModel(89,
// 79, 24) sends page 68 back to 79 for model 89 and to 24 otherwise.
constexpr BackRule byModel(unsigned model, int modelTarget, int target) {
  return {BackWay::kPageByModel, target, model, modelTarget};
}

// Ids without a row (0, 18, 47, 60) do not move.
// clang-format off
constexpr BackRow kBackRows[] = {
    {1, {BackWay::kRaceScreenClearingFlag, 0, 0, 0}},
    {2, page(1)}, {6, page(1)}, {7, page(1)}, {10, page(1)}, {11, page(1)}, {15, page(1)}, {67, page(1)},
    {3, page(2)}, {4, page(2)}, {12, page(2)}, {19, page(2)}, {20, page(2)}, {28, page(2)}, {50, page(2)},
    {82, page(2)},
    {5, raceOr(2)},
    {8, page(43)}, {13, page(43)}, {53, page(43)}, {57, page(43)},
    {9, page(10)}, {37, page(10)},
    {14, byModel(65, 60, 1)}, {65, byModel(65, 60, 1)},
    {16, raceOr(15)}, {25, raceOr(15)}, {26, raceOr(15)}, {27, raceOr(15)}, {30, raceOr(15)},
    {31, raceOr(15)}, {33, raceOr(15)}, {34, raceOr(15)}, {41, raceOr(15)}, {56, raceOr(15)},
    {59, raceOr(15)}, {71, raceOr(15)}, {76, raceOr(15)}, {77, raceOr(15)}, {80, raceOr(15)},
    {17, page(4)},
    {21, byModel(65, 65, 14)}, {29, byModel(65, 65, 14)},
    {22, page(15)}, {42, page(15)}, {43, page(15)}, {44, page(15)}, {54, page(15)}, {58, page(15)},
    {83, page(15)},
    {23, raceOr(22)},
    {24, page(16)},
    {32, page(6)},
    {35, page(34)}, {36, page(34)},
    {38, page(37)},
    {39, raceOr(37)},
    {40, page(38)},
    {45, page(67)}, {48, page(67)}, {72, page(67)}, {81, page(67)},
    {46, page(45)}, {66, page(45)},
    {49, page(48)},
    {51, page(14)},
    {52, raceOr(43)},
    {55, page(32)},
    {61, page(60)}, {62, page(60)}, {63, page(60)}, {64, page(60)}, {70, page(60)},
    {68, byModel(89, 79, 24)},
    {69, {BackWay::kRaceScreenKeepingFlag, 0, 0, 0}},
    {73, page(53)},
    {74, page(13)},
    {75, page(56)},
    {78, page(77)},
    {79, page(78)},
    {84, page(83)},
    {85, page(84)},
    {86, page(11)},
};
// clang-format on

}  // namespace

// Both ids must match, so a move is one-way unless the reverse has its own row: 0 to 5 is allowed,
// 5 to 0 is not. The pointer leads into the static table and stays valid; the caller must test it
// for null.
const Move* findMove(int from, int to) {
  const auto* found = std::find_if(std::begin(kMoves), std::end(kMoves),
                                   [from, to](const Move& m) { return m.from == from && m.to == to; });
  return found == std::end(kMoves) ? nullptr : found;
}

// Every page in this list also has a kRaceScreenOrPage row, so going back from it consumes the
// flag. Page 1 is reached from page 0 too but is not listed, and its back rule clears the flag
// anyway.
bool setsRaceScreenFlag(int to) {
  return std::find(std::begin(kRaceScreenFlagTargets), std::end(kRaceScreenFlagTargets), to) !=
         std::end(kRaceScreenFlagTargets);
}

// An id without a row yields kNoMove, never an error. Pages 18 and 47 are such ids and are left
// through their forward moves to page 0 instead.
BackRule backRule(int from) {
  const auto* found = std::find_if(std::begin(kBackRows), std::end(kBackRows),
                                   [from](const BackRow& r) { return r.from == from; });
  return found == std::end(kBackRows) ? kNoMove : found->rule;
}

}  // namespace NavigationTable
