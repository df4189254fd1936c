/*
 * Checks the lap times page: the order and text of its table rows, the loading notice, row
 * selection by keys and the notice for a full memory. Tests save sessions for a circuit, load that
 * circuit with carica() and then show the page. Showing and filling are two steps, since the page
 * first puts up a notice and fills the table when loadPageData() is called; mostra() does both,
 * and tests about the notice do them separately. Table rows are read through small helpers that
 * look at the page on top of the stack.
 */
#include <gtest/gtest.h>

#include <QTableWidget>
#include <string>
#include <utility>
#include <vector>

#include "core/VisualSettings.h"
#include "pages/laps/TempiPage.h"
#include "tests/pages/laps/LapPageFixture.h"

namespace {

class TempiPageTest : public LapPageFixture {
 protected:
  // Times are in hundredths of a second: 10150 is 1:41.50 and 9990 is 1:39.90, the best and ideal
  // times the labels are checked against later.
  void SetUp() override {
    LapPageFixture::SetUp();
    Track pista = circuito("Pista", 2);
    pista.setBestLap(centesimi(10150));
    pista.setIdealLap(centesimi(9990));
    libreria().addTrack(pista);
  }
  // The page shown from the menu, then loaded as the controller does.
  void mostra() {
    LapPageFixture::apri<TempiPage>(PageId::kTempiPage);
    pagina()->loadPageData();
  }
  // Gives null when another page is on top, so a pointer needed after leaving the page has to be
  // taken beforehand.
  TempiPage* pagina() const { return dynamic_cast<TempiPage*>(top()); }
  QTableWidget* tabella() const { return top()->findChild<QTableWidget*>(); }
  // A cell without an item reads as an empty string, so a missing cell shows up as a failed
  // comparison and not as a crash.
  QString cella(int r, int c) const {
    const QTableWidgetItem* item = tabella()->item(r, c);
    return item != nullptr ? item->text() : QString();
  }
  // Columns 0 and 1 of every row, top to bottom.
  std::vector<std::pair<QString, QString>> righe() const {
    std::vector<std::pair<QString, QString>> testi;
    for (int r = 0; r < tabella()->rowCount(); ++r) testi.emplace_back(cella(r, 0), cella(r, 1));
    return testi;
  }
  QDialog* finestra(const char* nome) const { return top()->findChild<QDialog*>(nome); }
  QString etichetta(const QString& inizio) const {
    for (const QLabel* l : top()->findChildren<QLabel*>())
      if (l->text().startsWith(inizio)) return l->text();
    return QString();
  }
};

// Sessions are numbered in the order saved but listed in reverse, while the laps inside one keep
// their order. The session without laps still gets its header row, which makes 3 headers + 6 laps
// = 9 rows.
TEST_F(TempiPageTest, SessionsNewestFirstEachWithItsLaps) {
  const Track pista("Pista");
  sessione(pista, giri(2, 10100), Date(3, 5, 2024), Time(9, 5, 0));
  sessione(pista, {}, Date(3, 5, 2024), Time(11, 0, 0));
  sessione(pista, giri(4, 10200), Date(4, 5, 2024), Time(14, 30, 0));
  carica("Pista");
  // The second showing proves that a load replaces the rows and the lap total of the previous one
  // instead of adding to them.
  for (int volta = 1; volta <= 2; ++volta) {
    SCOPED_TRACE(volta);
    mostra();
    const std::vector<std::pair<QString, QString>> attese = {
        {"Sess:", "3"}, {"L-1", "01:42.00"}, {"L-2", "01:42.00"}, {"L-3", "01:42.00"}, {"L-4", "01:42.00"},
        {"Sess:", "2"}, {"Sess:", "1"},      {"L-1", "01:41.00"}, {"L-2", "01:41.00"}};
    EXPECT_EQ(righe(), attese) << "9 rows, not twice as many";
    EXPECT_EQ(pagina()->totaleGiri(), 6);
    controller->back();
  }
  mostra();
  EXPECT_EQ(cella(0, 5), "14:30");
  EXPECT_EQ(cella(0, 6), "04/05/24");
  // Row 6 is the header of session 1: header 3 with its four laps takes rows 0 to 4, and the empty
  // session 2 takes row 5.
  EXPECT_EQ(cella(6, 5), "09:05");
  EXPECT_EQ(tabella()->item(0, 3)->background().color(), QColor(Qt::lightGray));
  EXPECT_EQ(tabella()->item(1, 3)->background().style(), Qt::NoBrush);
  EXPECT_EQ(etichetta("Ideal time: "), "Ideal time: 01:39.90");
  EXPECT_EQ(etichetta("Best time: "), "Best time: 01:41.50");
  screenshot("page05_TempiPage");
}

// The lap is 360000 + 10234 hundredths, one hour and 1:42.34, and shows as 01:42.34. The value
// 359900, which is 59:59.00, stands for a sector without a time. The speed 152.6 rounds to 153
// under both units, so the setting changes the unit text and not the number.
TEST_F(TempiPageTest, EachLapsTimesAndSpeedInTheUnitSet) {
  const Track pista("Pista");
  // An hour and more: the lap column drops the hours, the sectors show dashes for the no-time value.
  sessione(pista, {giro(360000 + 10234, {3000, 4000, 359900, 359900}, 152.6f)});
  carica("Pista");
  const struct {
    unsigned unita;
    const char* speed;
  } cases[] = {{0, "153Km/h"}, {2, "153Mph"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    currentVisualSettings->setUnitaVel(c.unita);
    mostra();
    ASSERT_EQ(tabella()->rowCount(), 2);
    EXPECT_EQ(cella(1, 1), "01:42.34");
    EXPECT_EQ(cella(1, 2), "00:30.00");
    EXPECT_EQ(cella(1, 4), "--------");
    EXPECT_EQ(cella(1, 5), "--------") << "sector 4 not timed";
    EXPECT_EQ(cella(1, 6), c.speed);
  }
  // The unit is set through a shared settings pointer, so it is put back to 0 at the end.
  currentVisualSettings->setUnitaVel(0);
}

// Follows the two steps one at a time. The notice must be visible before the load and hidden after
// it, with 1 header + 3 laps = 4 rows appearing in between.
TEST_F(TempiPageTest, TheNoticeComesFirstAndTheTableWithTheControllersLoad) {
  sessione(Track("Pista"), giri(3));
  carica("Pista");
  LapPageFixture::apri<TempiPage>(PageId::kTempiPage);
  ASSERT_NE(finestra("caricamentoTempi"), nullptr);
  EXPECT_TRUE(finestra("caricamentoTempi")->isVisible());
  EXPECT_EQ(finestra("caricamentoTempi")->findChild<QLabel*>()->text(),
            "<P ALIGN=CENTER><br>   CARICAMENTO TEMPI   <br>in corso...<br></P>");
  EXPECT_EQ(cockpit->paginaCorrenteGui, std::vector<bool>{true});
  EXPECT_EQ(tabella()->rowCount(), 0) << "nothing filled until the controller loads";
  press("d");
  EXPECT_EQ(current(), PageId::kTempiPage) << "the keys still work under the notice";
  pagina()->loadPageData();
  EXPECT_FALSE(finestra("caricamentoTempi")->isVisible());
  EXPECT_EQ(tabella()->rowCount(), 4);

  // Left before the load: the load still runs and hides the notice.
  press("U");
  controller->goToPage(PageId::kTempiPage);
  // The pointer is kept because pagina() and finestra() search the page on top, which is the menu
  // once U is pressed. The load must still work on a page that has been left.
  TempiPage* tempi = pagina();
  ASSERT_TRUE(finestra("caricamentoTempi")->isVisible());
  press("U");
  EXPECT_EQ(current(), PageId::kMenuCronoPage);
  tempi->loadPageData();
  EXPECT_FALSE(tempi->findChild<QDialog*>("caricamentoTempi")->isVisible());
}

// One session of two laps gives rows 0 to 2. Up with nothing selected leaves the row at -1, and
// four downs from row 0 stop at 2.
TEST_F(TempiPageTest, KeysMoveTheRowWithoutWrapping) {
  sessione(Track("Pista"), giri(2));
  carica("Pista");
  mostra();
  press("u");
  EXPECT_EQ(tabella()->currentRow(), -1);
  press("d");
  EXPECT_EQ(tabella()->currentRow(), 0);
  press("u");
  EXPECT_EQ(tabella()->currentRow(), 0);
  press("dddd");
  EXPECT_EQ(tabella()->currentRow(), 2) << "the last row";
  press("D");
  EXPECT_EQ(current(), PageId::kTempiPage);
  press("U");
  EXPECT_EQ(current(), PageId::kMenuCronoPage);
}

// The limit counts laps over all sessions of the circuit: 200 + 249 + 50 = 499 stays below it and
// 200 + 250 + 50 = 500 reaches it. Laps past 500 are still listed, so ten thousand laps in one
// session give 10001 rows.
TEST_F(TempiPageTest, FiveHundredLapsFillTheMemoryAndTheNoticeDoesNotWaitInTheLoad) {
  const struct {
    const char* what;
    std::vector<int> sessions;
    bool full;
  } cases[] = {
      {"499 laps", {200, 249, 50}, false},
      {"500 laps over three sessions", {200, 250, 50}, true},
      {"ten thousand laps", {10000}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new library for each case, so that laps of the previous case do not count towards this
    // total.
    cockpit->libreria = std::make_unique<TrackManager>();
    libreria().addTrack(circuito("Pista"));
    int totale = 0;
    for (int n : c.sessions) {
      sessione(Track("Pista"), giri(n));
      totale += n;
    }
    carica("Pista");
    mostra();
    EXPECT_EQ(pagina()->totaleGiri(), totale);
    EXPECT_EQ(tabella()->rowCount(), totale + static_cast<int>(c.sessions.size()));
    EXPECT_TRUE(notices->texts.empty()) << "no modal notice inside the load";
    QDialog* memoria = finestra("memoriaTempi");
    // The notice may be absent or merely hidden when the memory is not full; both count as not
    // shown.
    EXPECT_EQ(memoria != nullptr && memoria->isVisible(), c.full);
    if (c.full) {
      EXPECT_EQ(memoria->findChild<QLabel*>()->text(), "<P ALIGN=CENTER>Memoria tempi esaurita");
    }
    // Hidden here so that the next case cannot pass on a notice still showing from this one.
    if (memoria != nullptr) memoria->hide();
    controller->back();
  }
}

// The first showing fills 3 rows. With the circuit unloaded, a second load leaves those rows as
// they are but must still take the notice down, or it would stay over the page.
TEST_F(TempiPageTest, WithoutACircuitTheTableStaysAndTheNoticeGoes) {
  sessione(Track("Pista"), giri(2));
  carica("Pista");
  mostra();
  cockpit->scaricaCircuito();
  controller->back();
  LapPageFixture::apri<TempiPage>(PageId::kTempiPage);
  pagina()->loadPageData();
  EXPECT_EQ(tabella()->rowCount(), 3);
  EXPECT_FALSE(finestra("caricamentoTempi")->isVisible());
}

}  // namespace
