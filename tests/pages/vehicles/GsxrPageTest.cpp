// Page 54, the Suzuki GSX-R 1000 2017's faults: the record's bits as fault
// numbers, one shown at a time with its place, and whether the ECU's
// diagnosis is valid.
#include <gtest/gtest.h>

#include <QLabel>
#include <string>

#include "pages/vehicles/suzuki/gsxrPage.h"
#include "tests/pages/vehicles/VehiclePageTest.h"

namespace {

// Drives the page through keys and through records handed straight to aggiornaValori. In a key
// string u is UP and d is DN, lower case for a short press and upper case for a long one.
class GsxrPageTest : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    impostaTipoMotoSenzaSeguito(57);
    registerBoardPage<gsxrPage>(PageId::kGsxrPage);
    standIns();
  }
  gsxrPage* pagina() const { return dynamic_cast<gsxrPage*>(top()); }
  // Looks a label up by its object name, so renaming "stato", "contatore" or "guasto" in the page
  // breaks these tests.
  std::string testo(const char* nome) const { return top()->findChild<QLabel*>(nome)->text().toStdString(); }
  // State, counter and fault text.
  std::string mostrato() const {
    return testo("stato") + " | " + testo("contatore") + " | " + testo("guasto");
  }
};

TEST_F(GsxrPageTest, TheRecordsBitsAreTheFaults) {
  const struct {
    const char* what;
    // Four words: bit 7 of word 0 says the diagnosis is valid, and the fault bits are the low 7 of
    // word 0, 8 each in words 1 and 2 and the low 4 of word 3, so 7 + 8 + 8 + 4 = 27.
    DiagnosiGsxr record;
    const char* mostrato;
  } cases[] = {
      {"not valid: no faults whatever the bits", {0x7F, 0xFF, 0xFF, 0x0F}, "NON ATTIVA | 0 |  "},
      {"valid, no faults", {0x80, 0, 0, 0}, "ATTIVA | 0 |  "},
      {"word 0 bit 0", {0x81, 0, 0, 0}, "ATTIVA | 1/1 | Errore 32"},
      {"word 3 bit 3", {0x80, 0, 0, 0x08}, "ATTIVA | 1/1 | Errore 70"},
      {"word 0 bit 6 has no text", {0xC0, 0, 0, 0}, "ATTIVA | 1/1 | Codice non ancora codificato"},
      {"word 2 bit 5", {0x80, 0, 0x20, 0}, "ATTIVA | 1/1 | Errore 21"},
      {"bits above each word's own change nothing",
       {0xFF00 | 0x80, 0xFF00, 0xFF00, 0xFFF0},
       "ATTIVA | 0 |  "},
      {"every fault: 27 of them", {0xFF, 0xFF, 0xFF, 0x0F}, "ATTIVA | 27/27 | Errore 70"},
  };
  apri(PageId::kGsxrPage);
  EXPECT_EQ(titolo(), "Gsx-R Diagnosys ");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pagina()->aggiornaValori(c.record);
    pagina()->loadPageData();
    EXPECT_EQ(mostrato(), c.mostrato);
  }
}

TEST_F(GsxrPageTest, TheKeysBrowseTheFaultsWithoutWrapAndTheCursorStaysInTheList) {
  // Set before the page opens, because the first text is checked without any aggiornaValori. Bits
  // 0 and 1 of word 0 give 32 and 33, bit 0 of word 1 gives 22, in that order.
  cockpit->diagnosiGsxr = {0x83, 0x01, 0, 0};
  apri(PageId::kGsxrPage);
  EXPECT_EQ(mostrato(), "ATTIVA | 3/3 | Errore 22")
      << "the controller's record at construction, the last fault";
  press("d");
  EXPECT_EQ(mostrato(), "ATTIVA | 2/3 | Errore 33");
  press("dd");
  EXPECT_EQ(mostrato(), "ATTIVA | 1/3 | Errore 32") << "no wrap below the first";
  press("uuu");
  EXPECT_EQ(mostrato(), "ATTIVA | 3/3 | Errore 22") << "no wrap above the last";
  screenshot("page54_gsxrPage");
  // No faults: the cursor stays where it was; a list of one: its only fault.
  pagina()->aggiornaValori({0x80, 0, 0, 0});
  EXPECT_EQ(mostrato(), "ATTIVA | 0 |  ");
  // The same three faults come back at 3/3, so the empty list in between did not move the cursor.
  pagina()->aggiornaValori({0x83, 0x01, 0, 0});
  EXPECT_EQ(mostrato(), "ATTIVA | 3/3 | Errore 22");
  pagina()->aggiornaValori({0x88, 0, 0, 0});
  EXPECT_EQ(mostrato(), "ATTIVA | 1/1 | Errore 35");
  pagina()->aggiornaValori({0x80, 0, 0, 0});
  // UP short with no fault to browse, then UP long to leave for the menu.
  press("uU");
  EXPECT_EQ(current(), PageId::kMenuIngressi2Page);
  controller->goToPage(PageId::kGsxrPage);
  pagina()->aggiornaValori({0x83, 0x01, 0, 0});
  EXPECT_EQ(mostrato(), "ATTIVA | 1/3 | Errore 32") << "the cursor was left at the first place";
  // DN long has no action here: the page stays open.
  press("D");
  EXPECT_EQ(current(), PageId::kGsxrPage);
}

}  // namespace
