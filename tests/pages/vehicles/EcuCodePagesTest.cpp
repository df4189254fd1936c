// The ECU error-code pages 25, 35 and 41: up to three codes with their
// descriptions from the one code of each packet, ageing out by updates, and
// the warning when more arrive than fit.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPixmap>
#include <cstdint>
#include <string>
#include <vector>

#include "core/SensorSample.h"
#include "pages/vehicles/kawasaki/DiagnosiKawa.h"
#include "pages/vehicles/kawasaki/DiagnosiKawa2016.h"
#include "pages/vehicles/yamaha/DiagnosiR1.h"
#include "tests/pages/vehicles/VehiclePageTest.h"

namespace {

const QString kAvviso = "Attenzione: sono visualizzati i primi tre errori";

// The three pages share the base EcuCodePage, so one set of helpers drives them: codice and codici
// feed samples to the page on top, and righe reads its labels back by object name. One call of
// aggiornaCodice is one update, and codes age by updates, not by time, so the tests need no clock.
class EcuCodePagesTest : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    registerPage<DiagnosiKawa>(PageId::kDiagnosiKawa);
    registerPage<DiagnosiR1>(PageId::kDiagnosiR1);
    registerPage<DiagnosiKawa2016>(PageId::kDiagnosiKawa2016);
    standIns();
  }
  // Null when the page on top is not an EcuCodePage, so codice may be called only after one of the
  // three has been opened.
  EcuCodePage* pagina() const { return dynamic_cast<EcuCodePage*>(top()); }
  QLabel* etichetta(const QString& nome) const { return top()->findChild<QLabel*>(nome); }
  // The rows as "code description", " " for an empty one, then the warning.
  std::vector<std::string> righe() const {
    // Ends up with four entries, three rows and the warning. An empty row is a single blank, while
    // an absent warning is an empty string, and the expected lists keep the two apart.
    std::vector<std::string> r;
    for (int i = 0; i < 3; ++i) {
      const QString codice = etichetta(QString("codice%1").arg(i))->text();
      const QString testo = etichetta(QString("descrizione%1").arg(i))->text();
      // Both labels must be blank for a row to count as empty, so a code or a description left
      // behind alone shows up in the comparison.
      r.push_back(codice == " " && testo == " " ? " " : (codice + " " + testo).toStdString());
    }
    r.push_back(etichetta("avviso")->text().toStdString());
    return r;
  }
  // One packet's sample carrying a code in the word the page reads.
  void codice(std::uint32_t c, int parola = SensorSample::ACQUA) {
    // The braces zero the other words, so a page that reads a different word sees code 0 in this
    // update and not a stray number.
    SensorSample s{};
    s.parole[parola] = c;
    pagina()->aggiornaCodice(s);
  }
  void codici(const std::vector<std::uint32_t>& cs) {
    for (std::uint32_t c : cs) codice(c);
  }
};

TEST_F(EcuCodePagesTest, ANewPageShowsItsHeadingAndNothingElse) {
  impostaTipoMotoSenzaSeguito(14);
  apri(PageId::kDiagnosiKawa);
  EXPECT_EQ(titolo(), "Diagnosi ZX10R ");
  EXPECT_EQ(righe(), (std::vector<std::string>{" ", " ", " ", ""}));
  bool intestazione = false;
  for (const QLabel* l : top()->findChildren<QLabel*>())
    intestazione = intestazione || l->text() == "Codici errore/Descrizione";
  EXPECT_TRUE(intestazione);
}

// Each update's code against the three slots: order, ageing after 20
// updates, moving up, and the warning of a code without a slot.
TEST_F(EcuCodePagesTest, CodesFillTheSlotsAgeOutAndWarnWhenTooMany) {
  // Twenty updates with code 0, as long as a code stays listed after its last report. The
  // parentheses make this 20 zeros; braces would make the two elements 20 and 0.
  const std::vector<std::uint32_t> zeri20(20, 0);
  // In the case of the fourth code, 11 is seen at update 1 only. Code 14 comes at update 4 and in
  // the 17 that follow, up to update 21, where 11 is 20 updates old and still listed, so 14 has no
  // slot and the warning stays. Update 22 is the 21st without 11: it goes, 12 and 13 move up, 14
  // takes the third slot and the warning disappears.
  const struct {
    const char* what;
    // fasi and righe run in parallel and need the same length: the rows in righe[f] are those
    // expected after the updates of fasi[f].
    std::vector<std::vector<std::uint32_t>> fasi;  // updates, then the rows after them
    std::vector<std::vector<std::string>> righe;
  } cases[] = {
      {"only code 0: nothing, no warning", {std::vector<std::uint32_t>(30, 0)}, {{" ", " ", " ", ""}}},
      {"two codes alternating fill two rows in order",
       {{12, 33, 12, 33}},
       {{"12 Sensore pressione aria", "33 Sensore ossigeno", " ", ""}}},
      {"a code reported once is listed through 20 more updates, gone at the 21st",
       {{33}, zeri20, {0}},
       {{"33 Sensore ossigeno", " ", " ", ""}, {"33 Sensore ossigeno", " ", " ", ""}, {" ", " ", " ", ""}}},
      {"a fourth code raises the warning; it goes when a slot frees and the code takes it",
       {{11, 12, 13, 14}, std::vector<std::uint32_t>(17, 14), {14}},
       {{"11 Sensore apertura del gas", "12 Sensore pressione aria", "13 Sens. temperatura aria",
         kAvviso.toStdString()},
        {"11 Sensore apertura del gas", "12 Sensore pressione aria", "13 Sens. temperatura aria",
         kAvviso.toStdString()},
        {"12 Sensore pressione aria", "13 Sens. temperatura aria", "14 Sensore temperatura acqua", ""}}},
      {"the first row ages out while the others stay: they move up in order",
       {{11, 12, 13}, std::vector<std::uint32_t>(9, 12), std::vector<std::uint32_t>(9, 13), {12, 13}},
       {{"11 Sensore apertura del gas", "12 Sensore pressione aria", "13 Sens. temperatura aria", ""},
        {"11 Sensore apertura del gas", "12 Sensore pressione aria", "13 Sens. temperatura aria", ""},
        {"11 Sensore apertura del gas", "12 Sensore pressione aria", "13 Sens. temperatura aria", ""},
        {"12 Sensore pressione aria", "13 Sens. temperatura aria", " ", ""}}},
      {"three codes listed and a code 0: the warning, as a fourth code",
       {{11, 12, 13, 0}},
       {{"11 Sensore apertura del gas", "12 Sensore pressione aria", "13 Sens. temperatura aria",
         kAvviso.toStdString()}}},
      {"a negative word and a code the table does not know",
       {{0xFFFFFFFFu, 18}},
       {{"-1 Codice sconosciuto", "18 Codice sconosciuto", " ", ""}}},
  };
  impostaTipoMotoSenzaSeguito(14);
  apri(PageId::kDiagnosiKawa);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the list between cases, as the same page stays open; otherwise the codes of one case
    // would still hold slots in the next.
    pagina()->loadPageData();
    for (std::size_t f = 0; f < c.fasi.size(); ++f) {
      // Ageing runs on across phases. Where the first row ages out, 12 comes up to update 12 and
      // 13 up to update 21, so at update 22 only 11, last seen at update 1, has gone more than 20
      // updates without a report.
      codici(c.fasi[f]);
      EXPECT_EQ(righe(), c.righe[f]) << "after phase " << f;
    }
  }
}

TEST_F(EcuCodePagesTest, ShowingThePageAgainEmptiesTheListAtTheNextPacket) {
  impostaTipoMotoSenzaSeguito(22);
  apri(PageId::kDiagnosiKawa);
  codici({35, 36});
  press("U");
  EXPECT_EQ(current(), PageId::kMenuIngressi2Page);
  controller->goToPage(PageId::kDiagnosiKawa);
  EXPECT_EQ(righe()[1], "36 Chiave utente") << "the rows stay until a packet repaints them";
  // Code 0 takes no slot while there is a free one, so what this packet paints is the list as the
  // new show left it: empty.
  codice(0);
  EXPECT_EQ(righe(), (std::vector<std::string>{" ", " ", " ", ""}));
}

// Each page: its title, the word it reads, its table, its description font,
// its picture and its keys.
TEST_F(EcuCodePagesTest, EachPageHasItsOwnWordTableFontPictureAndKeys) {
  // parola is the word the page reads, ACQUA for two of the pages and OLIO for the 2016 one.
  // dopoDnLungo is the page expected after DN long, and dopoUp the one after UP pressed on the
  // page under test.
  const struct {
    const char* what;
    unsigned modello;
    int pagina;
    const char* titolo;
    int parola;
    std::vector<std::uint32_t> codici;
    std::vector<std::string> righe;
    int pixelDescrizione;
    bool logo;
    int dopoDnLungo;
    int dopoUp;
  } cases[] = {
      {"Kawasaki 2011-15",
       69,
       PageId::kDiagnosiKawa,
       "Diagnosi ZX10R ",
       SensorSample::ACQUA,
       {62, 63, 21},
       {"62 Att. valvola secondaria", "63 Att. valvola secondaria", "21 Sensore albero motore difettoso", ""},
       36,
       true,
       PageId::kDiagnosiKawa,
       PageId::kMenuIngressi2Page},
      {"Kawasaki 2016",
       47,
       PageId::kDiagnosiKawa2016,
       "Diagnosi ZX10R ",
       SensorSample::OLIO,
       {18, 21, 157},
       {"18 Sens. posizione gas", "21 Sens. albero", "157 Comunicazione IMU", ""},
       36,
       true,
       PageId::kCurvaCurvaPage,
       PageId::kMenuIngressi2Page},
      {"Yamaha R1",
       72,
       PageId::kDiagnosiR1,
       "Diagnosi R1 ",
       SensorSample::ACQUA,
       {13, 14, 99},
       {"13 Sensore pressione aria di aspirazione", "14 Sensore pressione aria di aspirazione", "99 ECU IMU",
        ""},
       26,
       false,
       PageId::kDiagnosiR1,
       PageId::kR1Page},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    impostaTipoMotoSenzaSeguito(c.modello);
    if (c.pagina == PageId::kDiagnosiR1) {
      // Reached from the R1 settings page, to which it goes back.
      open(PageId::kR1Page);
      controller->goToPage(c.pagina);
    } else {
      apri(c.pagina);
    }
    // An ASSERT, because on another page pagina() would be null and the updates below would be
    // called through it.
    ASSERT_EQ(current(), c.pagina);
    EXPECT_EQ(titolo(), c.titolo);
    for (std::uint32_t k : c.codici) {
      // The code goes first into the word this page ignores, which it must take as code 0, and
      // then into its own. The order matters: the last 0 arrives with two slots filled and is
      // harmless, whereas the other way round it would follow the third code and, with the slots
      // full, raise the warning.
      codice(k, c.parola == SensorSample::ACQUA ? SensorSample::OLIO : SensorSample::ACQUA);
      codice(k, c.parola);
    }
    EXPECT_EQ(righe(), c.righe) << "the other word carries nothing for this page";
    EXPECT_EQ(etichetta("descrizione0")->font().pixelSize(), c.pixelDescrizione);
    // A label without a picture returns a null pixmap, which is what the R1 page is expected to
    // have.
    EXPECT_EQ(!etichetta("logo")->pixmap(Qt::ReturnByValue).isNull(), c.logo);
    screenshot(QString("page%1_%2").arg(c.pagina).arg(top()->metaObject()->className()));
    press("dD");
    EXPECT_EQ(current(), c.dopoDnLungo);
    // DN long takes the 2016 page to the KDS page, so it is brought back for UP to be tried from
    // the page itself.
    if (current() != c.pagina) controller->showPage(c.pagina);
    press("u");
    EXPECT_EQ(current(), c.dopoUp);
  }
}

TEST_F(EcuCodePagesTest, FromTheRaceScreenUpGoesBackThere) {
  impostaTipoMotoSenzaSeguito(14);
  // Goes straight to the page instead of through apri, after which UP long would lead to the
  // inputs menu; here the page to return to is the race screen.
  controller->goToPage(PageId::kDiagnosiKawa);
  ASSERT_EQ(current(), PageId::kDiagnosiKawa);
  press("U");
  EXPECT_EQ(current(), PageId::kRaceWidgetQuor);
}

}  // namespace
