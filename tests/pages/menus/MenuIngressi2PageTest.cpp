/*
 * Opens the inputs menu from row 4 of the main menu with a chosen vehicle model and checks what
 * depends on it: the last row's caption, target and presence, the live inputs page, and whether
 * error codes can be cleared. The cursor row outlives a visit that ends through a link, while a
 * long UP resets it to the first row, and several tests lean on one or the other. The main menu,
 * the configuration menu and the options page are the real ones.
 */
#include <gtest/gtest.h>
#include <QLabel>

#include "core/OpzioniSettings.h"
#include "pages/menus/MenuConfiguraPage.h"
#include "pages/menus/MenuIngressi2Page.h"
#include "pages/menus/MenuPage.h"
#include "pages/menus/OpzioniPage.h"
#include "tests/support/BoardPageFixture.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"
#include "ui/WarningText.h"
#include "vehicle/ConversionSettings.h"

namespace {

// Row indexes as the cursor counts them from 0, so the order must be the page's own.
enum Row { kConfigura, kOnline, kSettaggi, kStechio, kKds, kDtc, kVehicle };

class MenuIngressi2PageTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    registerCockpitPage<MenuPage>(PageId::kMenuPage);
    registerBoardPage<MenuIngressi2Page>(PageId::kMenuIngressi2Page);
    registerBoardPage<MenuConfiguraPage>(PageId::kMenuConfiguraPage);
    registerBoardPage<OpzioniPage>(PageId::kOpzioniPage);
    standIns();
  }
  // From the main menu's row 4.
  void openFromMenu(unsigned model) {
    conversionSettings.setTipoMoto(model);
    controller->goToPage(PageId::kMenuPage);
    // Eight presses cover the menu's eight rows, so row 4 is reached from any start and a stuck
    // cursor still ends the loop.
    for (int i = 0; i < 8 && cursor() != 4; ++i) press("d");
    // Empties the earlier pushes, so that what a test then reads comes from showing the page.
    pushes();
    press("D");
    ASSERT_EQ(current(), PageId::kMenuIngressi2Page);
    notices->texts.clear();
  }
  QColor captionColour(int row) const {
    return rows()->captionLabel(row)->palette().color(QPalette::WindowText);
  }
};

TEST_F(MenuIngressi2PageTest, EveryShowPushesAllSettings) {
  openFromMenu(8);
  const std::vector<int> first = pushedCommands();
  EXPECT_GE(first.size(), 5u);
  // The main menu still has its cursor on row 4, so U and D make a second visit. The comparison
  // covers the leaving too, which must add no push.
  press("U");
  press("D");
  EXPECT_EQ(pushedCommands(), first);
  EXPECT_EQ(caption(kConfigura), "Configura ingressi");
  EXPECT_EQ(caption(kDtc), "Cancella DTC");
  screenshot("page15_MenuIngressi2Page");
}

struct VehicleCase {
  unsigned model;
  const char* caption;
  int page;
};

TEST_F(MenuIngressi2PageTest, TheVehicleRowByModel) {
  // Caption and target vary independently: 14 and 68 share a caption but open different pages, 105
  // and 92 share a page under different captions.
  const VehicleCase cases[] = {
      {14, "Diagnosi Kawasaki", PageId::kDiagnosiKawa},  {68, "Diagnosi Kawasaki", PageId::kDiagnosiKawa2016},
      {18, "Diagnosi Ducati", PageId::kDucatiPage},      {19, "Settaggio DDC", PageId::kHp4Page},
      {29, "Diagnosi MV F3", PageId::kMVPage},           {38, "Menu Panigale", PageId::kPanigalePage},
      {82, "Menu Panigale", PageId::kPanigalePage},      {45, "Yamaha Settings", PageId::kR1Page},
      {57, "Diagnosi Gsx-R", PageId::kGsxrPage},         {105, "Menu Ducati V4", PageId::kV4Page},
      {92, "Menu Ducati V2", PageId::kV4Page},           {75, "Aprilia settings", PageId::kRSV4Page},
      {102, "Aprilia settings", PageId::kAprc21Page},    {66, "Honda CBR Settings", PageId::kCbrPage},
      {101, "Honda CBR Settings", PageId::kCbrPage2020}, {107, "BMW Pro configuration", PageId::kBmwPage},
      {94, "ZX10R Settings", PageId::kKawa21Page},       {108, "Settaggio DDC", PageId::kHp4Page},
  };
  for (const VehicleCase& c : cases) {
    SCOPED_TRACE(c.model);
    openFromMenu(c.model);
    EXPECT_EQ(caption(kVehicle), c.caption);
    // UP from row 0 wraps to the last row, which is row 6 only when the vehicle row can be
    // reached.
    press("u");
    EXPECT_EQ(cursor(), kVehicle);
    press("D");
    EXPECT_EQ(current(), c.page);
    controller->back();
    ASSERT_EQ(current(), PageId::kMenuIngressi2Page);
    // Puts the row back to 0 for the next model. If it stayed on 6, the next u would stop on row
    // 5.
    press("U");
  }
}

TEST_F(MenuIngressi2PageTest, AModelWithoutAVehicleRowSkipsIt) {
  openFromMenu(8);
  EXPECT_EQ(caption(kVehicle), " ");
  // From row 0 u passes over the blank row 6 and lands on 5; d from 5 passes over it again and
  // reaches 0.
  press("u");
  EXPECT_EQ(cursor(), kDtc);
  press("d");
  EXPECT_EQ(cursor(), kConfigura);
}

TEST_F(MenuIngressi2PageTest, LiveInputsByModel) {
  for (const auto& c : {std::pair<unsigned, int>{89, PageId::kOnlinePageCiv}, {8, PageId::kOnlinePage}}) {
    SCOPED_TRACE(c.first);
    openFromMenu(c.first);
    press("dD");
    EXPECT_EQ(current(), c.second);
    controller->showPage(PageId::kMenuIngressi2Page);
    press("U");
  }
}

TEST_F(MenuIngressi2PageTest, LinkRowsOpenTheirPages) {
  // The other three rows are tested apart: live inputs and the vehicle row depend on the model,
  // and the error code row acts without leaving the page.
  const std::pair<int, int> links[] = {{kConfigura, PageId::kMenuConfiguraPage},
                                       {kSettaggi, PageId::kImportaEsportaSettaggiPage},
                                       {kStechio, PageId::kStechioPage},
                                       {kKds, PageId::kCurvaCurvaPage}};
  openFromMenu(8);
  for (const auto& link : links) {
    SCOPED_TRACE(link.first);
    while (cursor() != link.first) press("d");
    press("D");
    EXPECT_EQ(current(), link.second);
    controller->back();
    ASSERT_EQ(current(), PageId::kMenuIngressi2Page);
  }
}

TEST_F(MenuIngressi2PageTest, TheApriliaCalibrationStaysOnThePage) {
  openFromMenu(56);
  EXPECT_EQ(caption(kVehicle), "Calibration");
  press("uD");
  EXPECT_EQ(current(), PageId::kMenuIngressi2Page);
  EXPECT_EQ(cockpit->calibrazioniAprilia, 1);
  EXPECT_EQ(
      notices->texts,
      std::vector<QString>{"<P ALIGN=CENTER><font color=#FF0000>CALIBRATION:</font><br>Calibration ON</P>"});
}

TEST_F(MenuIngressi2PageTest, ClearingTheErrorCodes) {
  openFromMenu(12);
  EXPECT_EQ(captionColour(kDtc), QColor(Qt::gray));
  // Model 12 has no vehicle row, so one UP lands on the error code row. The grey caption does not
  // close the row to the cursor; pressing it brings a notice and no request.
  press("uD");
  EXPECT_EQ(notices->texts, std::vector<QString>{"Funzione non supportata su questa moto"});
  EXPECT_EQ(cockpit->eraseRequests, 0);
  press("U");

  openFromMenu(93);
  EXPECT_EQ(captionColour(kDtc), QColor(Qt::white));
  while (cursor() != kDtc) press("d");
  press("D");
  EXPECT_EQ(cockpit->eraseRequests, 1);
  EXPECT_EQ(notices->texts, std::vector<QString>{"Comando inviato"});
  // Serial line 2 closed or a firmware upload running: nothing went out.
  cockpit->eraseAccepted = false;
  notices->texts.clear();
  press("D");
  // The request is counted although it was refused: the page asks first and picks its notice from
  // the answer.
  EXPECT_EQ(cockpit->eraseRequests, 2);
  EXPECT_EQ(notices->texts, std::vector<QString>{warningText("Comando non inviato")});
}

TEST_F(MenuIngressi2PageTest, AModelChangedOnTheOptionsPageShowsAtTheNextVisit) {
  openFromMenu(44);
  EXPECT_EQ(caption(kVehicle), "Yamaha Settings");
  press("uD");
  ASSERT_EQ(current(), PageId::kR1Page);
  // From the race screen, over the menu, to the options: the model becomes 17.
  controller->showPage(PageId::kRaceWidgetQuor);
  controller->goToPage(PageId::kMenuPage);
  while (cursor() != 7) press("d");
  press("D");
  ASSERT_EQ(current(), PageId::kOpzioniPage);
  while (rows()->cursorRow() != 8) press("d");
  // The cursor is on row 8, the model row. D opens the edit, each u is one step in the selection
  // order from 44 towards 17, the first U ends the edit and the second leaves the page, which is
  // when the model takes effect.
  std::string keys = "D";
  for (unsigned m = 44; m != 17; m = ConversionSettings::tipoMotoSuccessivo(m)) keys += 'u';
  press(keys + "UU");
  ASSERT_EQ(conversionSettings.getTipoMoto(), 17u);
  while (cursor() != 4) press("d");
  press("D");
  EXPECT_EQ(caption(kVehicle), "Diagnosi Ducati");
  // The row kept from the last visit still exists for this model.
  EXPECT_EQ(cursor(), kVehicle);
}

TEST_F(MenuIngressi2PageTest, ARowKeptFromAnotherModelFallsBackToTheFirst) {
  openFromMenu(38);
  press("uD");
  // Leaves without a long UP, which would itself reset the row and hide the fallback.
  controller->showPage(PageId::kRaceWidgetQuor);
  openFromMenu(8);
  EXPECT_EQ(cursor(), kConfigura);
}

TEST_F(MenuIngressi2PageTest, UpLongReturnsToTheMenuAndReopensOnRowZero) {
  openFromMenu(8);
  press("ddd");
  press("U");
  EXPECT_EQ(current(), PageId::kMenuPage);
  press("D");
  EXPECT_EQ(cursor(), kConfigura);
}

}  // namespace
