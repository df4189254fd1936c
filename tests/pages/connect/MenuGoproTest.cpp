/*
 * Checks the camera page: its switch, the reset and pairing rows, the state line and the notices.
 * The switch decides which second row the cursor can reach, the reset row while it is off and the
 * pairing row while it is on, and the caption colours show the same choice. Keys drive the page,
 * while the fake cockpit counts the requests and ShellCommand records the commands. Camera reports
 * are made by calling the page's methods directly.
 */
#include "pages/connect/MenuGopro.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>

#include "core/AcquisitionSettings.h"
#include "platform/ShellCommand.h"
#include "tests/support/BoardPageFixture.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"

namespace {

class MenuGoproTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    // The record belongs to ShellCommand and not to the fixture, so it is emptied here to keep
    // commands from before this point out of the checks.
    ShellCommand::clearRecorded();
    registerCockpitPage<MenuGopro>(PageId::kMenuGopro);
    standIns();
  }
  void apri() {
    controller->showPage(PageId::kMenuConnessioni);
    controller->goToPage(PageId::kMenuGopro);
    ASSERT_EQ(current(), PageId::kMenuGopro);
  }
  MenuGopro* pagina() const { return dynamic_cast<MenuGopro*>(top()); }
  // The caption's text colour tells whether a row can be used: white when the cursor can reach it,
  // grey when it is skipped.
  QColor colore(int riga) const { return rows()->captionLabel(riga)->palette().color(QPalette::WindowText); }
};

TEST_F(MenuGoproTest, TheDefaultsAndTheCursorBetweenTheSwitchAndTheResetRow) {
  apri();
  EXPECT_EQ(value(0), "NON ATTIVA");
  EXPECT_EQ(value(1), "---");
  EXPECT_EQ(value(4), "non connesso");
  EXPECT_EQ(colore(2), QColor(Qt::white)) << "Resetta pairing attuale";
  EXPECT_EQ(colore(3), QColor(Qt::gray)) << "Effettua nuovo pairing";
  screenshot("page72_MenuGopro");
  // With only two rows to visit, up and down do the same: either key goes from 0 to 2 and, pressed
  // again, from 2 to 0.
  for (const char* tasto : {"d", "u"}) {
    press(tasto);
    EXPECT_EQ(cursor(), 2) << tasto;
    press(tasto);
    EXPECT_EQ(cursor(), 0) << tasto;
  }
  press("U");
  EXPECT_EQ(current(), PageId::kMenuConnessioni);
  EXPECT_EQ(saved("acquisitionSettings.cfg", "goProActive"), "") << "leaving writes nothing";
}

TEST_F(MenuGoproTest, SwitchingTheCameraOnSavesAndTheCursorThenVisitsThePairingRow) {
  apri();
  press("Dd");
  EXPECT_TRUE(isEditing(0));
  EXPECT_EQ(value(0), "ATTIVA");
  press("U");
  EXPECT_FALSE(isEditing(0));
  EXPECT_EQ(saved("acquisitionSettings.cfg", "goProActive"), "1");
  EXPECT_EQ(cockpit->abilitaGoproCalls, std::vector<bool>{true});
  EXPECT_EQ(colore(2), QColor(Qt::gray));
  EXPECT_EQ(colore(3), QColor(Qt::white));
  const struct {
    const char* tasto;
    int riga;
  } passi[] = {{"d", 3}, {"d", 0}, {"u", 3}, {"u", 0}};
  for (const auto& p : passi) {
    press(p.tasto);
    EXPECT_EQ(cursor(), p.riga) << p.tasto;
  }
  // The moves above end on row 0, so this edits the switch again and turns it off. The cockpit
  // must then have one call for each save, in order.
  press("DuU");
  EXPECT_EQ(cockpit->abilitaGoproCalls, (std::vector<bool>{true, false}));
}

TEST_F(MenuGoproTest, ResettingRemovesTheArchiveAndSearchingShowsItAtOnce) {
  apri();
  press("dD");
  EXPECT_EQ(cockpit->resetPairingCalls, 1);
  const std::vector<std::string> righe = ShellCommand::recorded();
  // Searched for in the whole record, so other commands around it do not matter.
  EXPECT_NE(std::find(righe.begin(), righe.end(), "rm -f /home/root/bluetoothPaired.tar"), righe.end());
  ASSERT_FALSE(notices->texts.empty());
  EXPECT_EQ(notices->texts.back(), "<P ALIGN=CENTER>Pairing attuale rimosso. Riavviare il tevrano.</P>");
  // The search row acts whatever the switch: here reached with the switch on.
  press("uDdUd");
  // From the reset row the keys went up to the switch, started the edit, turned it on, saved it
  // and moved down, which now leads to row 3 instead of row 2.
  ASSERT_EQ(cursor(), 3);
  press("D");
  EXPECT_EQ(value(4), "Ricerca GoPro in corso....");
  EXPECT_EQ(cockpit->ricercaGoproCalls, 1);
}

TEST_F(MenuGoproTest, TheCamerasReportsWhileThePageIsShown) {
  apri();
  // Both reports take no argument, so the table holds pointers to the methods and the loop calls
  // them on the page that is on top.
  const struct {
    const char* what;
    void (MenuGopro::*slot)();
    const char* avviso;
  } cases[] = {
      {"no camera found", &MenuGopro::setScansioneFinita,
       "<P ALIGN=CENTER>Nessuna Gopro trovata. Eseguire reboot</P>"},
      {"scan error", &MenuGopro::erroreScansione,
       "<P ALIGN=CENTER>Errore scansione Bluetooth. Eseguire reboot</P>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cockpit->goproConnessa = false;
    (pagina()->*c.slot)();
    EXPECT_EQ(notices->texts.back(), c.avviso);
    EXPECT_EQ(value(4), "non connesso");
  }
  pagina()->setConnecting();
  EXPECT_EQ(value(4), "pairing in corso....");
  // Set before the report, because the state row is expected to read connected once the pairing
  // has ended well.
  cockpit->goproConnessa = true;
  pagina()->setPairingFinito(true);
  EXPECT_EQ(notices->texts.back(), "<P ALIGN=CENTER>Pairing completato</P>");
  EXPECT_EQ(value(4), "connesso");
  pagina()->setPairingFinito(false);
  EXPECT_EQ(notices->texts.back(), "<P ALIGN=CENTER>Pairing Fallito. Eseguire reboot</P>");
  // The cockpit's flag is still true here, so the row must follow the argument of the report.
  pagina()->aggiornaConnessione(false);
  EXPECT_EQ(value(4), "non connesso");
}

TEST_F(MenuGoproTest, TheCamerasNameIsShownAsText) {
  // A name with markup in it: a QLabel left to detect the format could render it in bold and drop
  // the tags, so the label must be set to plain text.
  acquisitionSettings.setNomeGopro("<b>HERO</b> 9");
  apri();
  EXPECT_EQ(value(1), "<b>HERO</b> 9");
  EXPECT_EQ(rows()->valueLabel(1)->textFormat(), Qt::PlainText);
  acquisitionSettings.setNomeGopro("HERO 10");
  pagina()->aggiornaNome();
  EXPECT_EQ(value(1), "HERO 10");
}

}  // namespace
