// Page 47, the Yamaha R1 2015's self-diagnosis monitor: the item and its
// value in its unit, the fault history's descriptions, the running sums of
// the wheel pulses, and the log line of updates more than 500 ms apart.
#include <gtest/gtest.h>

#include <QLabel>
#include <cstdint>
#include <string>

#include "pages/vehicles/yamaha/AutodiagnosiR1Page.h"
#include "tests/pages/vehicles/VehiclePageTest.h"
#include "tests/support/LogCapture.h"

namespace {

// Opens the page in SetUp, so a test starts with it shown and feeds it pairs of item and value
// through aggiorna(). The page's clock reads adessoMs at each call, so a test moves time by
// changing that member.
class AutodiagnosiR1PageTest : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    impostaTipoMotoSenzaSeguito(45);
    registerPage<AutodiagnosiR1Page>(PageId::kAutodiagnosiR1Page, MonotonicMs([this] { return adessoMs; }));
    standIns();
    open(PageId::kAutodiagnosiR1Page);
  }
  AutodiagnosiR1Page* pagina() const { return dynamic_cast<AutodiagnosiR1Page*>(top()); }
  // The label is found by its object name and used at once, so nome must name a label on the top
  // page.
  std::string testo(const char* nome) const { return top()->findChild<QLabel*>(nome)->text().toStdString(); }
  void aggiorna(int codice, int valore) { pagina()->aggiornaValori(codice, valore); }

  std::int64_t adessoMs = 1000000;
};

TEST_F(AutodiagnosiR1PageTest, AShowReadsItemZeroWithTheFaultRowsBlank) {
  EXPECT_EQ(titolo(), "Autodiagnosi R1 ");
  // A fault history item fills the two fault rows first, so their blanks after loadPageData() show
  // that it clears them.
  aggiorna(61, 13);
  pagina()->loadPageData();
  EXPECT_EQ(testo("monitor"), "(0)");
  EXPECT_EQ(testo("valore"), "0");
  EXPECT_EQ(testo("titoloGuasto"), " ");
  EXPECT_EQ(testo("guasto"), " ");
}

TEST_F(AutodiagnosiR1PageTest, EachItemShowsItsNameAndItsValueInItsUnit) {
  // Throttle 100 gives 47.86, shown as 48, and pressure 200 gives 98.77, shown as 99. Switches
  // read 0 as ON and another value as OFF, be it 1 or the 7 of the blip switch.
  const struct {
    const char* what;
    int codice, valore;
    const char* monitor;
    const char* valoreMostrato;
  } cases[] = {
      {"throttle 1: 100 x 0.4725 + 0.6105", 1, 100, "(1) Posizione farfalla 1", "48"},
      {"accelerator 2", 15, 200, "(15) Posizione acceleratore 2", "95"},
      {"atmospheric pressure: 200 x 0.4968 - 0.5891", 2, 200, "(2) Pressione atmosferica", "99"},
      {"intake temperature 0 is -30", 5, 0, "(5) Temperatura di aspirazione", "-30"},
      {"water temperature", 6, 120, "(6) Temperatura dell'acqua", "90"},
      {"battery 0 is -0.1", 9, 0, "(9) Tensione batteria", "-0.1"},
      {"battery", 9, 170, "(9) Tensione batteria", "12.5"},
      {"side stand 0 is ON", 20, 0, "(20) Cavalletto/limitatore box", "ON"},
      {"neutral 1 is OFF", 21, 1, "(21) Folle/mappe YMS", "OFF"},
      {"shift switch", 86, 0, "(86) Interruttore cambio", "ON"},
      {"blip switch", 87, 7, "(87) Interruttore Blip", "OFF"},
      {"shift input 255 is 5.0 V", 88, 255, "(88) Tensione input cambio [V]", "5.0"},
      {"front wheel pulses, two blanks", 16, 4, "(16) Impulsi  ruota anteriore", "4"},
      {"an item without a name: its number and its raw value", 4, 77, "(4)", "77"},
      {"the program version: raw", 70, 12, "(70) Versione del programma", "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case left, the wheel pulse sums included, so a case does not depend
    // on its place in the table.
    pagina()->loadPageData();
    aggiorna(c.codice, c.valore);
    EXPECT_EQ(testo("monitor"), c.monitor);
    EXPECT_EQ(testo("valore"), c.valoreMostrato);
    EXPECT_EQ(testo("guasto"), " ");
  }
}

TEST_F(AutodiagnosiR1PageTest, TheFaultHistoryNamesTheFaultCode) {
  // 13 and 14 share one description, and 0 gets the text for an unknown code. The strings must
  // match the page's own spelling letter for letter.
  const struct {
    int valore;
    const char* guasto;
  } cases[] = {{89, "Cominicazione CAN con tevrano"},
               {13, "Sensore pressione aria di aspirazione"},
               {14, "Sensore pressione aria di aspirazione"},
               {0, "Codice sconosciuto"},
               {98, "ECU IMU"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.valore);
    aggiorna(61, c.valore);
    EXPECT_EQ(testo("monitor"), "(61) Storico guasti");
    EXPECT_EQ(testo("titoloGuasto"), "Descrizione errore:");
    EXPECT_EQ(testo("guasto"), c.guasto);
  }
}

// A repeated pair is no update: the sums grow only with a new item or value.
TEST_F(AutodiagnosiR1PageTest, TheWheelPulsesAddUpPerChangeAndRestartAtEachShow) {
  // Items 7 and 16 keep separate sums. The second 7, 5 in a row leaves 8, but after item 1 the
  // same pair counts again and gives 13. Item 16 then shows its own 2, and 1 more for item 7 makes
  // 14. The throttle step shows 1 because 0 x 0.4725 + 0.6105 rounds up.
  const struct {
    int codice, valore;
    const char* mostrato;
  } passi[] = {{7, 3, "3"}, {7, 5, "8"}, {7, 5, "8"}, {1, 0, "1"}, {7, 5, "13"}, {16, 2, "2"}, {7, 1, "14"}};
  for (const auto& p : passi) {
    aggiorna(p.codice, p.valore);
    EXPECT_EQ(testo("valore"), p.mostrato) << p.codice << " " << p.valore;
  }
  pagina()->loadPageData();
  aggiorna(7, 5);
  EXPECT_EQ(testo("valore"), "5");
}

TEST_F(AutodiagnosiR1PageTest, UpdatesMoreThan500MsApartAreLogged) {
  const struct {
    int trascorsi;
    bool riga;
  } cases[] = {{600, true}, {400, false}, {500, false}, {501, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trascorsi);
    // Marks the start of the gap. The update after it repeats the same pair, so the timing also
    // counts repeats, which the pulse sums ignore.
    aggiorna(1, 1);
    adessoMs += c.trascorsi;
    // Capture starts after the first update, so it holds just what the second one logs.
    LogCapture log;
    aggiorna(1, 1);
    EXPECT_EQ(log.contains("Ritardo autodiagnosi:" + std::to_string(c.trascorsi)), c.riga);
    // Checked without the number too, so that a short gap is not logged with some other figure.
    EXPECT_EQ(log.contains("Ritardo autodiagnosi"), c.riga);
  }
}

TEST_F(AutodiagnosiR1PageTest, ItsKeysNeverLeaveItAndDnWarns) {
  press("uUD");
  EXPECT_EQ(current(), PageId::kAutodiagnosiR1Page);
  // Still empty after three keys, so the single notice below comes from the short DN press.
  EXPECT_TRUE(notices->texts.empty());
  press("d");
  EXPECT_EQ(notices->texts,
            std::vector<QString>{
                "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br> tasto DN premuto</P>"});
  EXPECT_EQ(current(), PageId::kAutodiagnosiR1Page);
  aggiorna(61, 89);
  screenshot("page47_AutodiagnosiR1Page");
}

}  // namespace
