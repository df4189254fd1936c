/*
 * Drives the configuration menu by key presses and checks its rows, the pages they open and the
 * gear calculation on row 2. In the key strings u and d are short presses of UP and DN, U and D
 * long ones. The gear tests give the cockpit a file count and a session path before opening the
 * page, confirm the dialog and then look at the notice, the vehicle settings file and the commands
 * pushed to the board. Reading the pushes also empties them, so a bare pushes() call marks where a
 * test starts counting.
 */
#include <gtest/gtest.h>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <cstdio>
#include <string>

#include "pages/menus/MenuConfiguraPage.h"
#include "tests/support/BoardPageFixture.h"
#include "tests/support/QtPrinters.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"

namespace {

constexpr int kGearsCommand = 0x83;

class MenuConfiguraPageTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    registerBoardPage<MenuConfiguraPage>(PageId::kMenuConfiguraPage);
    standIns();
  }
  void open() {
    controller->showPage(PageId::kMenuIngressi2Page);
    // Coming from the inputs menu gives long UP that page to return to. A failed ASSERT in here
    // ends this helper but not the calling test.
    controller->goToPage(PageId::kMenuConfiguraPage);
    ASSERT_EQ(current(), PageId::kMenuConfiguraPage);
  }
  QDialog* confirmation() const {
    for (QDialog* box : top()->findChildren<QDialog*>()) {
      // A closed dialog may still be a child of the window, so only a visible one counts; the null
      // result tells the tests that it has closed.
      if (box->isVisible()) return box;
    }
    return nullptr;
  }
  // Today's session: ten seconds in each of six gears, 100 lines a second.
  std::string sessionInSixGears(double lastGearSeconds = 10) {
    const int engine[6] = {6025, 4275, 3275, 2625, 2225, 1925};
    std::string text = "$NEW SESSION\n";
    std::uint32_t ms = 1000000;
    for (int g = 0; g < 6; ++g) {
      // The sixth gear can be shortened: 10 gives it 1000 lines like the others, 2 gives it 200.
      const int lines = static_cast<int>((g == 5 ? lastGearSeconds : 10) * 100);
      for (int i = 0; i < lines; ++i, ms += 10) {
        char line[96];
        // ms grows by 10 and is printed in tenths, so the time starts at 100000.0 and rises by 1 a
        // line. The engine value swings by up to 3/400 around its gear's figure: for 6025 it runs
        // from 5980 to 6070.
        std::snprintf(line, sizeof line, "$VAL,100,%u.%u,%d,500,540,512,0,0,0,0,0,0,0,0,0,0,0,\n", ms / 10,
                      ms % 10, engine[g] + engine[g] * ((i % 7) - 3) / 400);
        text += line;
      }
    }
    writeFile("/home/root/dati/Oggi.dat", text);
    return root() + "/home/root/dati/Oggi.dat";
  }
  static constexpr const char* kFileCount =
      "<P ALIGN=CENTER><font color=#FF0000>ERRORE</font> Controllare il numero di file odierni</P>";
};

TEST_F(MenuConfiguraPageTest, SixRowsOnTheOptionsBackground) {
  open();
  ASSERT_EQ(rows()->count(), 6);
  const char* captions[] = {"Configura canali manualmente", "Configura in automatico(analogici)",
                            "Calcola marce (non CAN)",      "Configura sensori TPMS",
                            "Configura ingressi & Can Bus", "Configura sensori Parametrici"};
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(caption(row), captions[row]);
    EXPECT_EQ(rows()->captionLabel(row)->width(), row == 1 ? 740 : 700);
  }
  EXPECT_FALSE(top()->palette().brush(QPalette::Window).texture().isNull());
  screenshot("page43_MenuConfiguraPage");
  press("u");
  EXPECT_EQ(cursor(), 5);
  press("d");
  EXPECT_EQ(cursor(), 0);
}

TEST_F(MenuConfiguraPageTest, LinkRowsOpenTheirPages) {
  const struct {
    int row;
    int page;
  } links[] = {{0, PageId::kIngressiPage},
               {1, PageId::kAutoPage},
               {3, PageId::kTpmsPageNew},
               {4, PageId::kCanPageKelvra3Complete},
               {5, PageId::kSensorePage}};
  // Row 2 is left out because it opens a confirmation, not a page. Pressing DN until the cursor
  // stands on the wanted row works from whichever row the page opens on.
  for (const auto& link : links) {
    SCOPED_TRACE(link.row);
    open();
    while (cursor() != link.row) press("d");
    press("D");
    EXPECT_EQ(current(), link.page);
    controller->back();
    EXPECT_EQ(current(), PageId::kMenuConfiguraPage);
  }
}

TEST_F(MenuConfiguraPageTest, GearsAfterAConfirmationFromTodaysOneFile) {
  cockpit->datiMenuConfigura = 1;
  cockpit->elencoMenuConfigura = QString::fromStdString(sessionInSixGears());
  open();
  press("ddD");
  ASSERT_NE(confirmation(), nullptr);
  EXPECT_NE(confirmation()->findChild<QLabel*>()->text().indexOf("DN per confermare UP per annullare"), -1);
  screenshot("page43_MenuConfiguraPage_confirm");
  // Long presses do nothing while it is up; UP short cancels.
  press("DUu");
  EXPECT_EQ(confirmation(), nullptr);
  EXPECT_TRUE(notices->texts.empty());
  EXPECT_EQ(saved("conversionSettings.cfg", "I,GEARS1"), "");
  pushes();
  // The cancelled dialog left the cursor on row 2, so D asks again and d confirms.
  press("Dd");
  EXPECT_EQ(confirmation(), nullptr);
  ASSERT_EQ(notices->texts.size(), 1u);
  EXPECT_EQ(notices->texts[0], "<P ALIGN=CENTER>Marce configurate</P>");
  EXPECT_NE(saved("conversionSettings.cfg", "I,GEARS1"), "");
  EXPECT_EQ(pushedCommands(), std::vector<int>{kGearsCommand});
  EXPECT_EQ(cursor(), 2);
}

TEST_F(MenuConfiguraPageTest, RefusedUnlessExactlyOneFileIsFromToday) {
  // The counts on either side of the accepted one. Notices are cleared in each pass, so the size
  // of 1 belongs to that pass.
  for (int files : {0, 2}) {
    SCOPED_TRACE(files);
    cockpit->datiMenuConfigura = files;
    notices->texts.clear();
    open();
    while (cursor() != 2) press("d");
    pushes();
    press("Dd");
    ASSERT_EQ(notices->texts.size(), 1u);
    EXPECT_EQ(notices->texts[0], kFileCount);
    EXPECT_TRUE(pushes().empty());
  }
}

TEST_F(MenuConfiguraPageTest, WithoutSixGearsTheBoardReceivesNothing) {
  cockpit->datiMenuConfigura = 1;
  // With 200 lines in sixth gear against 1000 in the others, the search does not find six gears.
  cockpit->elencoMenuConfigura = QString::fromStdString(sessionInSixGears(2));
  open();
  press("ddD");
  pushes();
  press("d");
  ASSERT_EQ(notices->texts.size(), 1u);
  EXPECT_NE(notices->texts[0].indexOf("Impossibile trovare sei marce"), -1);
  EXPECT_TRUE(pushes().empty());
  EXPECT_EQ(saved("conversionSettings.cfg", "I,GEARS1"), "");
}

// The vehicle settings file cannot be replaced (a folder where its temporary
// file goes): the gears found are told as not saved, not as configured.
TEST_F(MenuConfiguraPageTest, GearsWhoseFileIsNotWrittenAreToldAsNotSaved) {
  cockpit->datiMenuConfigura = 1;
  cockpit->elencoMenuConfigura = QString::fromStdString(sessionInSixGears());
  blockSave("/home/root/settings/conversionSettings.cfg");
  open();
  press("ddD");
  pushes();
  press("d");
  EXPECT_EQ(notices->texts, std::vector<QString>{"<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>"
                                                 "Impostazioni non salvate:<br>memoria non scrivibile</P>"});
  EXPECT_EQ(saved("conversionSettings.cfg", "I,GEARS1"), "");
  // The ratios the dashboard now holds reach the board all the same.
  EXPECT_EQ(pushedCommands(), std::vector<int>{kGearsCommand});
  EXPECT_EQ(cursor(), 2);
}

TEST_F(MenuConfiguraPageTest, UpLongReturnsToTheInputsMenuAndReopensOnRowZero) {
  open();
  // Moves to row 3 first, so that row 0 at the end proves a reset.
  press("ddd");
  press("U");
  EXPECT_EQ(current(), PageId::kMenuIngressi2Page);
  open();
  EXPECT_EQ(cursor(), 0);
}

}  // namespace
