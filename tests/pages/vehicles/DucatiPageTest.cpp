/*
 * Covers the Ducati page: two switches, a row that clears the DDA, and a row for browsing the
 * error codes found in eight words. The words arrive in two ways, from cockpit->erroriDucati when
 * the page is shown and through aggiornaValori while it is open. Commands sent to the board are
 * read back with comandi under kComando88. The error row works as an edit while codes are browsed,
 * so the first U ends the browsing and only the next one would leave the page.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "pages/vehicles/ducati/DucatiPage.h"
#include "tests/pages/vehicles/VehiclePageTest.h"
#include "tests/support/LogCapture.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

enum Riga { kDda, kDqs, kCancella, kErrori };
constexpr int kComando88 = 0x88;

class DucatiPageTest : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    impostaTipoMotoSenzaSeguito(18);
    // Set before registerPage, which is handed the text at that moment; the page shows it as its
    // title.
    cockpit->testoDucati = "DTC 1198 ECU OK ";
    registerPage<DucatiPage>(PageId::kDucatiPage, static_cast<CockpitAccess*>(cockpit.get()),
                             cockpit->getTestoDucati(), i2c.get());
    standIns();
  }
  DucatiPage* pagina() const { return dynamic_cast<DucatiPage*>(top()); }
  // The error text under the rows: the page's largest label.
  QString testoErrore() const {
    for (QLabel* l : top()->findChildren<QLabel*>())
      if (l->width() == 800) return l->text();
    // Matches none of the expected texts, so a missing label fails the comparison instead of
    // crashing the test.
    return "?";
  }
};

TEST_F(DucatiPageTest, TheErrorWordsBecomeCodesInAscendingOrder) {
  // A code is word * 8 + bit + 1, with bits 0 to 7 counted. 0x60 in word 6 has bits 5 and 6 set,
  // so it gives 48 + 5 + 1 = 54 and 48 + 6 + 1 = 55. 0x100 has only bit 8 set and gives none.
  const struct {
    const char* what;
    DucatiPage::Parole parole;
    const char* contatore;
    const char* testo;  // of the last code, which a show selects
  } cases[] = {
      {"no error", {}, "0", " "},
      {"word 6 = 0x60: codes 54 and 55", {0, 0, 0, 0, 0, 0, 0x60, 0}, "2/2", "Codice debug=55"},
      {"word 7 = 0x02: code 58", {0, 0, 0, 0, 0, 0, 0, 0x02}, "1/1", "Errore Traction"},
      {"word 0 = 0x01: code 1", {1, 0, 0, 0, 0, 0, 0, 0}, "1/1", "Errore TPS scollegato"},
      {"a bit past the low byte counts for nothing", {0x100, 0, 0, 0, 0, 0, 0, 0}, "0", " "},
      {"all 64", {255, 255, 255, 255, 255, 255, 255, 255}, "64/64", "Codice debug=64"},
  };
  apri(PageId::kDucatiPage);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cockpit->erroriDucati = c.parole;
    pagina()->aggiornaValori(c.parole);
    // A new show selects the last code, whatever the case before had selected. The cockpit holds
    // the same words, so the show and the update agree.
    controller->loadCurrentPage();
    EXPECT_EQ(value(kErrori), c.contatore);
    EXPECT_EQ(testoErrore(), c.testo);
  }
}

TEST_F(DucatiPageTest, BrowsingTheErrorsStopsAtBothEndsAndFollowsNewWords) {
  cockpit->erroriDucati = {0x03, 0, 0, 0, 0, 0x20, 0, 0};  // codes 1, 2, 46
  apri(PageId::kDucatiPage);
  EXPECT_EQ(titolo(), "DTC 1198 ECU OK ");
  EXPECT_EQ(value(kErrori), "3/3");
  // UP wraps from the first row to kErrori, the last one, and D starts the browsing there.
  press("uD");
  EXPECT_EQ(rows()->valueLabel(kErrori)->palette().color(QPalette::WindowText), QColor(Qt::white));
  press("u");
  EXPECT_EQ(value(kErrori), "3/3") << "no wrap past the last";
  press("ddd");
  EXPECT_EQ(value(kErrori), "1/3");
  EXPECT_EQ(testoErrore(), "Errore TPS scollegato");
  press("d");
  EXPECT_EQ(value(kErrori), "1/3") << "no wrap before the first";
  press("uu");
  // Fewer errors while the third is shown: the last one.
  pagina()->aggiornaValori({0x01, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(value(kErrori), "1/1");
  screenshot("page26_DucatiPage");
  // UP long ends browsing, stores and stays.
  press("U");
  EXPECT_EQ(current(), PageId::kDucatiPage);
  EXPECT_EQ(rows()->valueLabel(kErrori)->palette().color(QPalette::WindowText), QColor(Qt::yellow));
}

TEST_F(DucatiPageTest, WithoutErrorsTheErrorRowTakesNoEdit) {
  apri(PageId::kDucatiPage);
  EXPECT_EQ(cursori("uuuu"), (std::vector<int>{kErrori, kCancella, kDqs, kDda}));
  press("uD");
  EXPECT_EQ(value(kErrori), "0");
  press("u");
  EXPECT_EQ(cursor(), kCancella) << "not editing: the cursor moves on";
}

TEST_F(DucatiPageTest, TheSwitchesAreStoredAndSentWithEveryUpLong) {
  conversionSettings.setLivelloDtc(2);
  apri(PageId::kDucatiPage);
  EXPECT_EQ(value(kDda), "NON ATTIVA");
  press("Du");
  EXPECT_EQ(value(kDda), "ATTIVA");
  EXPECT_TRUE(isEditing(kDda));
  // Discards what was pushed while the page opened, so that comandi lists only what closing the
  // edit sends.
  pushes();
  press("U");
  EXPECT_FALSE(isEditing(kDda));
  EXPECT_EQ(saved("conversionSettings.cfg", "I,DDA_ATTIVA"), "1");
  // The third byte follows the stored DTC level: (2 + 7) * 8 = 72. The first is 4 with the DDA on,
  // and the second becomes 4 below, once the DQS is on too.
  EXPECT_EQ(comandi(kComando88), (std::vector<std::vector<int>>{{4, 0, (2 + 7) * 8}}));
  press("dDdU");
  EXPECT_EQ(saved("conversionSettings.cfg", "I,DQS_ATTIVA"), "1");
  EXPECT_EQ(comandi(kComando88), (std::vector<std::vector<int>>{{4, 4, (2 + 7) * 8}}));
  press("U");
  EXPECT_EQ(current(), PageId::kMenuIngressi2Page);
}

TEST_F(DucatiPageTest, ClearingTheDdaSendsTheDefaultsAndWaitsOnItsNotices) {
  apri(PageId::kDucatiPage);
  pushes();
  press("ddD");
  // Clearing uses the same command number as the switches, with 10 in all three bytes in place of
  // their states.
  EXPECT_EQ(comandi(kComando88), (std::vector<std::vector<int>>{{10, 10, 10}}));
  EXPECT_EQ(notices->texts, (std::vector<QString>{"<P ALIGN=CENTER><br>         Wait..       <br></P>",
                                                  "<P ALIGN=CENTER><br>          Ok          <br></P>"}));
  EXPECT_EQ(saved("conversionSettings.cfg", "I,DDA_ATTIVA"), "") << "the switches are not stored";
}

}  // namespace
