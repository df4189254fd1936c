/*
 * Checks the main menu: its eight rows, the page behind each, the wrap of the cursor and the two
 * conditions that hold the recording row back. SetUp already opens the menu, so a test starts on
 * row 0. Unlike the inputs menu, this one keeps its row even when a long UP leaves it.
 */
#include <gtest/gtest.h>
#include <QLabel>

#include "core/Edition.h"
#include "pages/menus/MenuPage.h"
#include "tests/support/BoardPageFixture.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"

namespace {

class MenuPageTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    registerCockpitPage<MenuPage>(PageId::kMenuPage);
    standIns();
    controller->goToPage(PageId::kMenuPage);
  }
};

TEST_F(MenuPageTest, EightLinkRowsWithTheCursorOnTheFirst) {
  ASSERT_EQ(current(), PageId::kMenuPage);
  ASSERT_EQ(rows()->count(), 8);
  // The Bluetooth-only edition's connections are Bluetooth alone.
  const char* connessioni =
      Edition::bluetoothOnly ? "Connessione Bluetotooth " : "Connessione WiFi e Bluetotooth";
  const char* captions[] = {"Cronometro",
                            "Visualizzazione sul display",
                            "Acquisizione dati e Video",
                            "Contatori",
                            "Ingressi & funzioni speciali",
                            "Gestione allarmi",
                            connessioni,
                            "Opzioni"};
  for (int row = 0; row < 8; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(caption(row), captions[row]);
    EXPECT_EQ(rows()->captionLabel(row)->width(), row == 2 || row == 6 ? 745 : 545);
    EXPECT_EQ(rows()->valueLabel(row), nullptr);
  }
  EXPECT_EQ(cursor(), 0);
  screenshot("page01_MenuPage");
}

TEST_F(MenuPageTest, BrowsingWrapsBothWays) {
  press("u");
  EXPECT_EQ(cursor(), 7);
  press("d");
  EXPECT_EQ(cursor(), 0);
  press("ddd");
  EXPECT_EQ(cursor(), 3);
}

TEST_F(MenuPageTest, EachRowOpensItsPageAndBackReturnsHere) {
  const int targets[] = {PageId::kMenuCronoPage,   PageId::kVisualizzaPageQuor, PageId::kAcquisizionePage,
                         PageId::kContatoriPage,   PageId::kMenuIngressi2Page,  PageId::kAllarmiPage,
                         PageId::kMenuConnessioni, PageId::kOpzioniPage};
  for (int row = 0; row < 8; ++row) {
    SCOPED_TRACE(row);
    press("D");
    EXPECT_EQ(current(), targets[row]);
    controller->back();
    EXPECT_EQ(current(), PageId::kMenuPage);
    EXPECT_EQ(cursor(), row);
    // The row survives the visit, so one d moves on to the next; after row 7 it wraps to 0.
    press("d");
  }
}

TEST_F(MenuPageTest, RecordingRowWaitsForFilesBeingClosedAndForStartUp) {
  press("dd");
  // The two holds are raised one at a time. Files being closed bring a notice with its own text,
  // start-up one that the cockpit counts. Neither moves the cursor, so the last D still acts on
  // row 2.
  cockpit->chiusuraFileInCorso = true;
  press("D");
  EXPECT_EQ(current(), PageId::kMenuPage);
  ASSERT_EQ(notices->texts.size(), 1u);
  EXPECT_EQ(
      notices->texts[0],
      "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>        Chiusura files ancora in corso.     "
      "   <br>Attendere...</P>");
  cockpit->chiusuraFileInCorso = false;
  cockpit->avvioInCorso = true;
  press("D");
  EXPECT_EQ(current(), PageId::kMenuPage);
  EXPECT_EQ(cockpit->avvioInCorsoNotices, 1);
  cockpit->avvioInCorso = false;
  press("D");
  EXPECT_EQ(current(), PageId::kAcquisizionePage);
}

TEST_F(MenuPageTest, UpLongReturnsToTheRaceScreenAndTheMenuReopensOnTheLastRow) {
  press("ddddd");
  press("U");
  EXPECT_EQ(current(), PageId::kRaceWidgetQuor);
  // Once back on the race screen, the controller must no longer report a page entered from there.
  EXPECT_FALSE(controller->isEnteredFromRaceScreen());
  controller->goToPage(PageId::kMenuPage);
  EXPECT_EQ(cursor(), 5);
}

}  // namespace
