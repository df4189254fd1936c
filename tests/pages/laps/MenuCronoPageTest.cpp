#include <gtest/gtest.h>

#include "core/Edition.h"
#include "pages/laps/MenuCronoPage.h"
#include "tests/pages/laps/LapPageFixture.h"
#include "ui/PageRows.h"

namespace {

const QString kNessunCircuito = "<P ALIGN=CENTER>Nessun circuito selezionato</P>";

class MenuCronoPageTest : public LapPageFixture {
 protected:
  void SetUp() override {
    LapPageFixture::SetUp();
    registerCockpitPage<MenuCronoPage>(PageId::kMenuCronoPage);
    standIns();
    // Opened from the main menu, so that UP long has that page to return to.
    open(PageId::kMenuPage);
    controller->goToPage(PageId::kMenuCronoPage);
    ASSERT_EQ(current(), PageId::kMenuCronoPage);
  }
  // DN long on the row, then back to the menu when a page opened.
  int opens(int row) {
    while (cursor() != row) press("d");
    // The walk above ends when the cursor meets the row, so a row that is not shown must not be
    // asked for: it would go round for ever.
    press("D");
    const int opened = current();
    // After a refusal the menu is still on top, and back() would leave the menu itself.
    if (opened != PageId::kMenuCronoPage) controller->back();
    return opened;
  }
};

TEST_F(MenuCronoPageTest, NineRowsEachOpeningItsPage) {
  libreria().addTrack(circuito("Pista"));
  carica("Pista");
  ASSERT_EQ(rows()->count(), 9);
  // The Bluetooth-only edition has no online lap service: its row keeps its
  // index and is neither shown nor reached.
  constexpr int kLaps = 7;
  const struct {
    const char* caption;
    int page;
  } cases[] = {{"Visualizza tempi", PageId::kTempiPage},
               {"Cancella tempi", PageId::kCancellaPage},
               {"Scelta circuito", PageId::kCircuitiPage},
               {"Dettagli circuito", PageId::kDettagliPage},
               {"Dettagli del giorno", PageId::kDettagliDayPage},
               {"Esporta & Importa", PageId::kEsportaImportaPage},
               {"Gestione libreria circuiti", PageId::kLibreriaPage},
               {"KelvraLaps", PageId::kMenuKelvraLaps},
               {"Predictive Lap settings", PageId::kPredictivePage}};
  for (int row = 0; row < 9; ++row) {
    SCOPED_TRACE(cases[row].caption);
    const bool shown = row != kLaps || !Edition::bluetoothOnly;
    EXPECT_EQ(rows()->isShown(row), shown);
    EXPECT_EQ(!rows()->captionLabel(row)->isHidden(), shown);
    if (!shown) continue;
    EXPECT_EQ(caption(row), cases[row].caption);
    EXPECT_EQ(opens(row), cases[row].page);
    EXPECT_EQ(cursor(), row) << "back on the row last used";
  }
  EXPECT_TRUE(notices->texts.empty());
  // The last round of the loop left the cursor on row 8.
  press("d");
  EXPECT_EQ(cursor(), 0) << "the last row wraps to the first";
  press("u");
  EXPECT_EQ(cursor(), 8) << "the first row wraps to the last";
  press("u");
  // UP from row 8 steps over row 7 when that is hidden and lands on 6.
  EXPECT_EQ(cursor(), Edition::bluetoothOnly ? 6 : kLaps);
  press("d");
  EXPECT_EQ(cursor(), 8);
  screenshot("page02_MenuCronoPage");
}

// Eight rows have room for larger letters than nine.
TEST_F(MenuCronoPageTest, TheRowsLetters) {
  const int pixels = Edition::bluetoothOnly ? 36 : 28;
  // Rows shown in both editions; row 7 is left out.
  for (int row : {0, 6, 8}) {
    SCOPED_TRACE(row);
    const QFont font = rows()->captionLabel(row)->font();
    EXPECT_EQ(font.pixelSize(), pixels);
    EXPECT_TRUE(font.bold());
  }
}

TEST_F(MenuCronoPageTest, TheCircuitPagesNeedALoadedCircuit) {
  libreria().addTrack(circuito("Pista"));
  const struct {
    const char* what;
    bool current;
    bool loaded;
    bool opens;
  } cases[] = {
      {"the template circuit of the start-up", true, false, false},
      {"the search found none near the position", true, false, false},
      {"no circuit at all", false, true, false},
      {"a circuit chosen on the list", true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The circuit and the loaded flag are set separately, so that either can be missing alone; the
    // four rows need both.
    cockpit->scaricaCircuito();
    if (c.current) cockpit->setTrackCorrente(circuito("Pista"));
    cockpit->registraMappa = c.loaded;
    // Row 2 is checked apart, since it must open without a circuit: that is where one is chosen.
    for (int row : {0, 1, 3, 4}) {
      notices->texts.clear();
      const int opened = opens(row);
      EXPECT_EQ(opened != PageId::kMenuCronoPage, c.opens) << "row " << row;
      EXPECT_EQ(notices->texts, c.opens ? std::vector<QString>{} : std::vector<QString>{kNessunCircuito});
    }
    EXPECT_EQ(opens(2), PageId::kCircuitiPage) << "the circuit list opens whatever";
  }
}

TEST_F(MenuCronoPageTest, TheNavigationTableKeepsTheStartUpGuards) {
  cockpit->flagGui = false;
  EXPECT_EQ(opens(2), PageId::kMenuCronoPage);
  cockpit->flagGui = true;
  cockpit->avvioInCorso = true;
  EXPECT_EQ(opens(8), PageId::kMenuCronoPage);
  // Both refusals are counted, the one with flagGui off and the one with avvioInCorso on.
  EXPECT_EQ(cockpit->avvioInCorsoNotices, 2);
  // avvioInCorso is still set here, yet UP long leaves the menu all the same.
  press("U");
  EXPECT_EQ(current(), PageId::kMenuPage);
}

}  // namespace
