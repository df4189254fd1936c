/*
 * Checks the page that edits four change hours, rows 0 to 3, and four intensities, rows 4 to 7.
 * Tests fill the global opzioniSettings, enter from the options page and work the rows by key.
 * Here ending an edit with U keeps the value in the page only; a further U while browsing writes
 * all eight, returns to the options page and has the cockpit evaluate the schedule again.
 */
#include <gtest/gtest.h>
#include <QLabel>
#include <array>

#include "core/OpzioniSettings.h"
#include "core/Paths.h"
#include "pages/menus/endurancePage.h"
#include "tests/support/BoardPageFixture.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"

namespace {

class endurancePageTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    registerBoardPage<endurancePage>(PageId::kEndurancePage);
    standIns();
  }
  // As the rider gets there: from the options page.
  void openFromOptions() {
    controller->showPage(PageId::kOpzioniPage);
    controller->goToPage(PageId::kEndurancePage);
    ASSERT_EQ(current(), PageId::kEndurancePage);
  }
  // Changes the settings in memory only; a test that compares against the file must call save()
  // first.
  void store(std::array<unsigned, 4> hours, std::array<unsigned, 4> levels) {
    for (int i = 0; i < 4; ++i) {
      opzioniSettings.setTempoT(i, hours[i]);
      opzioniSettings.setIntens(i, levels[i]);
    }
  }
};

TEST_F(endurancePageTest, EightRowsWithASeparatorBetweenHoursAndIntensities) {
  store({7, 12, 18, 21}, {2, 10, 8, 4});
  openFromOptions();
  ASSERT_EQ(rows()->count(), 8);
  EXPECT_EQ(caption(0), "T1, primo cambio intensita (T1<T2):");
  EXPECT_EQ(caption(7), "Valore intensita dopo T3 (T3-T4):");
  const char* shown[] = {" 7", "12", "18", "21", " 2", "10", " 8", " 4"};
  for (int row = 0; row < 8; ++row) EXPECT_EQ(value(row), shown[row]) << row;
  // The separator: three blanks, no cursor, between T4 and intensity 1.
  const QLabel* t4 = rows()->captionLabel(3);
  const QLabel* i1 = rows()->captionLabel(4);
  bool separator = false;
  // The separator is not among the eight rows, so it is looked up by its text, width and height on
  // the page.
  for (const QLabel* label : top()->findChildren<QLabel*>()) {
    if (label->text() == "   " && label->width() == 700 && label->y() > t4->y() && label->y() < i1->y()) {
      separator = true;
    }
  }
  EXPECT_TRUE(separator);
  EXPECT_EQ(cursor(), 0);
  screenshot("page51_endurancePage");
}

// Starting hours and intensities, the row to edit, the keys pressed in edit and the value then
// shown.
struct StepCase {
  const char* what;
  std::array<unsigned, 4> hours;
  std::array<unsigned, 4> levels;
  int row;
  const char* keys;
  const char* shown;
};

TEST_F(endurancePageTest, HoursKeepTheirOrderAndEveryValueStopsAtItsLimits) {
  // An hour is bounded by its neighbours, and equality is allowed: with T2 at 18 and T3 at 20,
  // four presses of u give 19, 20, 20, 20. The outer limits are 0 and 24 for the hours, 0 and 10
  // for the intensities.
  const StepCase cases[] = {
      {"T1 cannot pass an equal T2", {10, 10, 20, 24}, {1, 1, 1, 1}, 0, "u", "10"},
      {"T2 cannot go under an equal T1", {10, 10, 20, 24}, {1, 1, 1, 1}, 1, "d", "10"},
      {"T2 goes up below T3", {10, 10, 20, 24}, {1, 1, 1, 1}, 1, "u", "11"},
      {"T2 reaches T3 and stops", {10, 18, 20, 24}, {1, 1, 1, 1}, 1, "uuuu", "20"},
      {"T4 stops at 24", {0, 0, 0, 23}, {1, 1, 1, 1}, 3, "uuu", "24"},
      {"T1 stops at 0", {1, 5, 5, 5}, {1, 1, 1, 1}, 0, "ddd", " 0"},
      {"T4 cannot go under T3", {1, 5, 9, 10}, {1, 1, 1, 1}, 3, "dddd", " 9"},
      {"intensities stop at 10", {24, 24, 24, 24}, {9, 1, 1, 1}, 4, "uu", "10"},
      {"intensities stop at 0", {24, 24, 24, 24}, {1, 1, 1, 1}, 7, "ddd", " 0"},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.what);
    store(c.hours, c.levels);
    openFromOptions();
    for (int i = 0; i < c.row; ++i) press("d");
    press("D");
    EXPECT_TRUE(isEditing(c.row));
    press(c.keys);
    EXPECT_EQ(value(c.row), c.shown);
    // Leave edit, then the page (saving).
    press("UU");
    // Two U presses, two effects: the first closed the edit, the second left the page.
    EXPECT_FALSE(isEditing(c.row));
    ASSERT_EQ(current(), PageId::kOpzioniPage);
  }
}

TEST_F(endurancePageTest, UpLongStoresAllEightAndTheScheduleIsEvaluatedAgain) {
  store({7, 12, 18, 21}, {2, 10, 8, 4});
  opzioniSettings.save();
  openFromOptions();
  // Row 1 is T2, raised from 12 to 13.
  press("dDuU");
  // Four rows further down is row 5, the second intensity, lowered from 10 to 9. Both edits are
  // closed now, yet the file must still hold the old 12.
  press("ddddDdU");
  EXPECT_EQ(saved("opzioniSettings.cfg", "tempoT2"), "12");
  press("U");
  EXPECT_EQ(current(), PageId::kOpzioniPage);
  EXPECT_EQ(saved("opzioniSettings.cfg", "tempoT2"), "13");
  EXPECT_EQ(saved("opzioniSettings.cfg", "intens2"), "9");
  EXPECT_EQ(saved("opzioniSettings.cfg", "tempoT1"), "7");
  EXPECT_EQ(saved("opzioniSettings.cfg", "intens4"), "4");
  EXPECT_EQ(cockpit->azzeraEnduranceCalls, 1);
  // The page reopens on its first row.
  openFromOptions();
  EXPECT_EQ(cursor(), 0);
}

TEST_F(endurancePageTest, LeavingWithoutUpLongStoresNothing) {
  store({7, 12, 18, 21}, {2, 10, 8, 4});
  opzioniSettings.save();
  openFromOptions();
  // T1 is raised to 8 and the edit left open, so the 7 in the file shows that the change was
  // dropped.
  press("Du");
  // Stand-by: the controller shows the black page.
  controller->showPage(PageId::kNeroPage);
  EXPECT_EQ(saved("opzioniSettings.cfg", "tempoT1"), "7");
  EXPECT_EQ(cockpit->azzeraEnduranceCalls, 0);
}

TEST_F(endurancePageTest, OutOfRangeValuesAreShownAndStoredWithinTheLimits) {
  writeFile("/home/root/settings/opzioniSettings.cfg", "tempoT4=40\nintens1=77\n");
  // Rebuilt from the file just written, because the global object was loaded before it existed in
  // this form.
  opzioniSettings = OpzioniSettings(PATH_SETTINGS_DIR + "opzioniSettings.cfg");
  openFromOptions();
  EXPECT_EQ(value(3), "24");
  EXPECT_EQ(value(4), "10");
  // No edit is needed: leaving the page writes the limited values, 24 for 40 and 10 for 77, over
  // those in the file.
  press("U");
  EXPECT_EQ(saved("opzioniSettings.cfg", "tempoT4"), "24");
  EXPECT_EQ(saved("opzioniSettings.cfg", "intens1"), "10");
}

}  // namespace
