/*
 * Drives the key-assignment page with key strings, where u and d are short presses and U and D
 * long ones, then compares the rows shown with the settings files written. D on a row starts an
 * edit, U ends it and stores, and U while browsing leaves the page. The global settings objects
 * carry the state between test and page, so they are set before open(), which makes the page load
 * them.
 */
#include <gtest/gtest.h>
#include <QLabel>

#include "can/CanSettings.h"
#include "core/OpzioniSettings.h"
#include "core/VisualSettings.h"
#include "pages/menus/TastiPage.h"
#include "tests/support/BoardPageFixture.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

// In the order of the rows on the page: a value serves both as the row index and as the number of
// presses that edit() needs to get there from row 0.
enum Row { kUpLong, kUpShort, kDnLong, kPageChange, kChannel, kDecimals };

class TastiPageTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    registerBoardPage<TastiPage>(PageId::kTastiPage);
    standIns();
  }
  // From the race-screen display settings, as the rider gets there.
  void open() {
    controller->showPage(PageId::kVisualizzaPageQuor);
    controller->goToPage(PageId::kTastiPage);
    ASSERT_EQ(current(), PageId::kTastiPage);
  }
  // DN long on a row, the keys, UP long (which stores).
  void edit(Row row, const std::string& keys) {
    // Counts from row 0, so it needs an open() just before. The row is left in edit, and the
    // caller presses U to store.
    for (int i = 0; i < row; ++i) press("d");
    press("D" + keys);
  }
  void activeCanChannels(int count) {
    // Channel numbers start at 8 while the saved keys count from 0, so channel 8 is stored as
    // I,DECIMALI_CAN0.
    for (int c = 8; c < 8 + count; ++c) {
      canSettings.setTipoCanale(c, 9);
      canSettings.setNomeCanale(c, "CAN" + std::to_string(c));
    }
  }
};

TEST_F(TastiPageTest, ANewInstallation) {
  open();
  EXPECT_EQ(value(kUpLong), "Azzeramento pot.");
  EXPECT_EQ(value(kUpShort), "Visualizza tempi");
  EXPECT_EQ(value(kDnLong), "Download rapido");
  EXPECT_EQ(value(kPageChange), "Finish");
  EXPECT_EQ(value(kChannel), QString::fromStdString(conversionSettings.canaleAnalogico(1).nome));
  EXPECT_EQ(value(kDecimals), "Auto");
  EXPECT_EQ(rows()->captionLabel(kUpLong)->width(), 350);
  EXPECT_EQ(rows()->valueLabel(kUpLong)->width(), 395);
  EXPECT_EQ(rows()->captionLabel(kPageChange)->width(), 450);
  EXPECT_EQ(rows()->valueLabel(kDecimals)->width(), 345);
  // One more than the six rows the cursor visits.
  EXPECT_EQ(rows()->count(), 7);
  EXPECT_EQ(cursor(), 0);
  screenshot("page32_TastiPage");
}

TEST_F(TastiPageTest, BrowsingWrapsOverTheSixRows) {
  open();
  press("u");
  EXPECT_EQ(cursor(), kDecimals);
  press("d");
  EXPECT_EQ(cursor(), kUpLong);
}

// One edit of the UP long row: the motorcycle model and action code set beforehand, the keys
// pressed, and the text expected while still editing.
struct ActionCase {
  const char* what;
  unsigned model;
  int stored;
  const char* keys;
  const char* shown;
};

TEST_F(TastiPageTest, ActionStepsSkipDiagnosisWithoutTheCapability) {
  // Codes are stepped one at a time, with 4, Diagnosi, passed over when the model lacks the page:
  // on model 8, UP takes 3 to 5, on model 17 it takes 3 to 4. At the ends a step does nothing: 11
  // stays 11, and 1 goes down to 0 and stays there.
  const ActionCase cases[] = {
      {"no diagnosis page: up from Pagina Box", 8, 3, "u", "Tabella stechio"},
      {"no diagnosis page: down from Tabella stechio", 8, 5, "d", "Pagina Box"},
      {"with one: Diagnosi lies between", 17, 3, "u", "Diagnosi"},
      {"a stored Diagnosi is corrected by the first step", 8, 4, "u", "Tabella stechio"},
      {"Video is the last offered", 8, 11, "uu", "Video"},
      {"Send mail is kept until edited", 8, 12, "", "Send mail"},
      {"an unknown code shows nothing and goes down by one", 8, 40, "d", ""},
      {"Download rapido is the first", 8, 1, "ddd", "Download rapido"},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.what);
    conversionSettings.setTipoMoto(c.model);
    opzioniSettings.setTastoUpLungo(c.stored);
    open();
    edit(kUpLong, c.keys);
    EXPECT_EQ(value(kUpLong), c.shown);
    // The first U ends the edit and stores, the second leaves the page.
    press("UU");
  }
}

TEST_F(TastiPageTest, EndingAnEditStoresEveryValueAndLeavingStoresNothing) {
  opzioniSettings.setTempoSms(7);
  open();
  edit(kUpShort, "uu");
  // Nothing is written while the edit is still open.
  EXPECT_EQ(saved("opzioniSettings.cfg", "tastoUpCorto"), "");
  press("U");
  EXPECT_EQ(saved("opzioniSettings.cfg", "tastoUpCorto"), "3");
  // The 7 was set in memory only; it reaches the file because ending an edit on one row saves the
  // other values too.
  EXPECT_EQ(saved("opzioniSettings.cfg", "tempoSms"), "7");
  EXPECT_EQ(saved("visualSettingsPista.cfg", "cambio"), "0");
  EXPECT_EQ(saved("conversionSettings.cfg", "I,DECIMALI_UNO"), "4");
  EXPECT_EQ(saved("conversionSettings.cfg", "I,DECIMALI_CAN0"), "1");
  // The cursor stays on the row just edited, so one d is enough to reach the next.
  press("dDu");
  EXPECT_EQ(value(kDnLong), "Visualizza tempi");
  press("U");
  EXPECT_EQ(saved("opzioniSettings.cfg", "tastoDnLungo"), "1");
  press("dDu");
  EXPECT_EQ(value(kPageChange), "Vel1");
  // Leaving while editing stores nothing of the edit.
  controller->showPage(PageId::kVisualizzaPageQuor);
  EXPECT_EQ(saved("visualSettingsPista.cfg", "cambio"), "0");
  controller->goToPage(PageId::kTastiPage);
  // Each show starts again from the settings, browsing on row 0.
  EXPECT_EQ(value(kPageChange), "Finish");
  EXPECT_EQ(cursor(), 0);
  EXPECT_FALSE(isEditing(kPageChange));
  press("U");
  EXPECT_EQ(current(), PageId::kVisualizzaPageQuor);
}

TEST_F(TastiPageTest, PageChangeStopsAtItsEnds) {
  open();
  // Finish is 0, Vel1 is 1 and OFF is 2; the third u has nowhere to go.
  edit(kPageChange, "uuu");
  EXPECT_EQ(value(kPageChange), "OFF");
  press("U");
  EXPECT_EQ(saved("visualSettingsPista.cfg", "cambio"), "2");
  EXPECT_EQ(visualSettingsPista.getCambio(), 2u);
}

TEST_F(TastiPageTest, ChannelsRunOverTheAnalogInputsThenTheActiveCanChannels) {
  const int before = canSettings.getNumeroCanaliAttivi();
  open();
  // From analog channel 1, 11 steps reach channel 12 and one more is needed for each active CAN
  // channel; the 3 spare presses check that the list stops at its end instead of wrapping.
  edit(kChannel, std::string(11 + before + 3, 'u'));
  const QString lastShown = value(kChannel);
  press("U");
  activeCanChannels(3);
  const int now = canSettings.getNumeroCanaliAttivi();
  ASSERT_EQ(now, before + 3);
  open();
  edit(kChannel, std::string(11 + now + 3, 'u'));
  const int last = canSettings.getCanaleAttivo(now - 1);
  EXPECT_EQ(value(kChannel), QString::fromStdString(canSettings.getNomeCanale(last)));
  // Only without CAN channels at the start is analog channel 12 the end of the first list.
  if (before == 0) {
    EXPECT_EQ(lastShown, QString::fromStdString(conversionSettings.canaleAnalogico(12).nome));
  }
  press("U");
}

TEST_F(TastiPageTest, DecimalsPerChannel) {
  activeCanChannels(1);
  conversionSettings.setDecimali(0, 2);
  open();
  EXPECT_EQ(value(kDecimals), " 2");
  // 2 goes to 3, then to 4, which reads Auto on an analog channel; the third press changes
  // nothing.
  edit(kDecimals, "uuu");
  EXPECT_EQ(value(kDecimals), "Auto");
  press("U");
  EXPECT_EQ(saved("conversionSettings.cfg", "I,DECIMALI_UNO"), "4");
  // The first CAN channel: a fresh one shows 1, and 4 reads Default.
  const int canale = canSettings.getCanaleAttivo(0);
  // Back up to the channel row: 11 steps to analog channel 12, the twelfth to the first CAN
  // channel. The decimals row then refers to that channel.
  press("uD" + std::string(12, 'u') + "U");
  ASSERT_EQ(value(kChannel), QString::fromStdString(canSettings.getNomeCanale(canale)));
  press("dDd");
  EXPECT_EQ(value(kDecimals), " 0");
  // Four steps lead from 0 to 4, the fifth is spare.
  press("uuuuu");
  EXPECT_EQ(value(kDecimals), "Default");
  press("U");
  EXPECT_EQ(saved("conversionSettings.cfg", "I,DECIMALI_CAN" + std::to_string(canale - 8)), "4");
}

TEST_F(TastiPageTest, DecimalsAboveTheRangeAreShownAndOnlyBroughtBack) {
  conversionSettings.setDecimali(0, 9);
  open();
  EXPECT_EQ(value(kDecimals), " 9");
  // Already above the top value of 4, so UP leaves 9 alone, and DN comes down by one instead of
  // jumping into the range.
  edit(kDecimals, "u");
  EXPECT_EQ(value(kDecimals), " 9");
  press("d");
  EXPECT_EQ(value(kDecimals), " 8");
  press("U");
}

}  // namespace
