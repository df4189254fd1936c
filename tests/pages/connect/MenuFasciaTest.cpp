/*
 * Drives the strap page with key presses and checks the rows on screen, the calls a fake cockpit
 * receives and the values written to acquisitionSettings.cfg. In the key strings a capital is a
 * long press and a small letter a short one. A long D starts an edit or opens a page, and a long U
 * ends the edit with a save or, outside an edit, leaves the page. The reports of the strap client
 * are made by calling the page's own methods, so no strap is needed.
 */
#include "pages/connect/MenuFascia.h"

#include <gtest/gtest.h>

#include "core/AcquisitionSettings.h"
#include "tests/pages/connect/FintaFascia.h"
#include "tests/support/BoardPageFixture.h"
#include "ui/PageId.h"

namespace {

class MenuFasciaTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    cockpit->fascia = &fascia;
    registerCockpitPage<MenuFascia>(PageId::kMenuFascia);
    standIns();
  }
  // As the rider gets there: from the connections menu.
  void apri() {
    // Passing through the connections menu first gives the page somewhere to return to, which the
    // long U in the cursor test relies on.
    controller->showPage(PageId::kMenuConnessioni);
    controller->goToPage(PageId::kMenuFascia);
    ASSERT_EQ(current(), PageId::kMenuFascia);
  }
  // Null when another page is on top, so call it only while the strap page is the current one.
  MenuFascia* pagina() const { return dynamic_cast<MenuFascia*>(top()); }

  FintaFascia fascia;
};

TEST_F(MenuFasciaTest, TheDefaultsShowNoStrapAndTheConnectionFollowsTheSetting) {
  apri();
  const char* righe[] = {"NON ATTIVA", "", "00:00:00:00:00:00", "Polar H7", "non connesso", "---"};
  for (int r = 0; r < 6; ++r) EXPECT_EQ(value(r), righe[r]) << r;
  EXPECT_EQ(caption(1), "Mostra dispositivi disponibili");
  EXPECT_EQ(cursor(), 0);
  // The whole list is compared, so a second call, even with the same value, would fail the test.
  EXPECT_EQ(cockpit->abilitaBluetoothCalls, std::vector<bool>{false});
  EXPECT_EQ(cockpit->sospendiBluetoothCalls, std::vector<bool>{false}) << "the suspension of page 49 lifted";
  screenshot("page48_MenuFascia");
}

TEST_F(MenuFasciaTest, TheCursorVisitsRowsZeroOneAndThreeOnlyAndKeepsItsRow) {
  apri();
  // Each step starts where the one before ended: 0, 1, 3, 0 downwards, then 3, 1, 0 upwards, and a
  // last double press back to 3. The order of the entries therefore matters, and row 3 at the end
  // is what the re-entry check below expects.
  const struct {
    const char* tasti;
    int riga;
  } passi[] = {{"d", 1}, {"d", 3}, {"d", 0}, {"u", 3}, {"u", 1}, {"u", 0}, {"dd", 3}};
  for (const auto& p : passi) {
    press(p.tasti);
    EXPECT_EQ(cursor(), p.riga) << p.tasti;
  }
  press("U");
  EXPECT_EQ(current(), PageId::kMenuConnessioni);
  apri();
  EXPECT_EQ(cursor(), 3) << "re-entered on the row it was left";
  EXPECT_EQ(saved("acquisitionSettings.cfg", "btActive"), "") << "leaving writes nothing";
}

TEST_F(MenuFasciaTest, TheDeviceListOpensWithTheSupervisionSuspended) {
  apri();
  press("dD");
  EXPECT_EQ(current(), PageId::kDispositiviDisponibiliPage);
  EXPECT_EQ(cockpit->sospendiBluetoothCalls.back(), true);
}

TEST_F(MenuFasciaTest, SwitchingTheStrapOnAndOffSavesAtOnce) {
  apri();
  press("D");
  EXPECT_TRUE(isEditing(0));
  press("D");
  EXPECT_EQ(current(), PageId::kMenuFascia) << "DN long while editing does nothing";
  press("u");
  EXPECT_EQ(value(0), "ATTIVA");
  press("U");
  EXPECT_FALSE(isEditing(0));
  EXPECT_EQ(saved("acquisitionSettings.cfg", "btActive"), "1");
  EXPECT_EQ(cockpit->abilitaBluetoothCalls.back(), true);
  pagina()->aggiornaBattito(75);
  EXPECT_EQ(value(4), "connesso");
  // D reopens the edit, d turns ATTIVA back to NON ATTIVA and U saves it. The state and beat rows
  // must fall back too, although no report of a lost connection came.
  press("DdU");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "btActive"), "0");
  EXPECT_EQ(cockpit->abilitaBluetoothCalls.back(), false);
  EXPECT_EQ(value(4), "non connesso");
  EXPECT_EQ(value(5), "---");
}

TEST_F(MenuFasciaTest, TheTypeIsSavedWithTheRestAndTheClientLooksAgain) {
  // The stored name holds address, model and service in one string with a leading blank; row 2
  // must show the address alone.
  acquisitionSettings.setNomeBt(" C0:DE:00:00:00:01 Polar H10 SIM  HEART RATE");
  apri();
  EXPECT_EQ(value(2), "C0:DE:00:00:00:01");
  press("ddD");
  EXPECT_TRUE(isEditing(3));
  press("d");
  EXPECT_EQ(value(3), "Polar H10");
  screenshot("page48_MenuFascia_editing");
  press("U");
  // Only the type was edited, yet one confirmation writes the other strap settings as well,
  // including the switch that is still off.
  EXPECT_EQ(saved("acquisitionSettings.cfg", "tipoFasciaBT"), "1");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "saturaBT"), "1");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "btActive"), "0");
  ASSERT_EQ(fascia.indirizzi.size(), 1u);
  EXPECT_EQ(fascia.indirizzi[0], "C0:DE:00:00:00:01");
  // A second edit, back to the first type, must add one more request and not one for every
  // confirmation so far.
  press("DuU");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "tipoFasciaBT"), "0");
  EXPECT_EQ(fascia.indirizzi.size(), 2u) << "one connection, each confirmation one request";
}

TEST_F(MenuFasciaTest, TheClientsReportsWhileTheStrapIsShown) {
  apri();
  pagina()->setConnecting();
  EXPECT_EQ(value(4), "connessione in corso....");
  pagina()->aggiornaBattito(0);
  EXPECT_EQ(value(5), "0");
  EXPECT_EQ(value(4), "connessione in corso....") << "a beat of 0 leaves the state";
  pagina()->aggiornaBattito(143);
  EXPECT_EQ(value(5), "143");
  EXPECT_EQ(value(4), "connesso");
  screenshot("page48_MenuFascia_beats");
  pagina()->aggiornaConnessione(false);
  EXPECT_EQ(value(4), "non connesso");
  EXPECT_EQ(value(5), "---");
}

}  // namespace
