/*
 * Checks the MV settings page: seven settings unpacked from two stored values, a browsable list of
 * error codes and an identification number edited one character at a time. Settings are loaded
 * when the page opens, while error codes come from the words passed to aggiornaValori, which also
 * redraws the labels. Edits stay in the page until a long UP outside an edit leaves it; that
 * stores them and sends command 0x88.
 */
#include <gtest/gtest.h>

#include "pages/vehicles/mv/MVPage.h"
#include "tests/pages/vehicles/VehiclePageTest.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

// Rows 0 to 6 are the settings, 7 and 8 the error counter and its text, 9 the identification
// number.
enum Riga { kAbs, kCoppia, kFreno, kRisposta, kLimitatore, kGas, kQuickShift, kNumero, kCodice, kVin };
constexpr int kComando88 = 0x88;

class MVPageTest : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    impostaTipoMotoSenzaSeguito(29);
    registerBoardPage<MVPage>(PageId::kMVPage);
    standIns();
  }
  MVPage* pagina() const { return dynamic_cast<MVPage*>(top()); }
};

TEST_F(MVPageTest, TheSettingsAreShownFromTheirTwoKeys) {
  const struct {
    const char* what;
    // abs is a number of its own; parola packs the other six settings. Its low five bits are one
    // switch each and the top two the throttle: 0x40 gives 1, Rain, and 0x80 gives 2, Sport.
    unsigned abs, parola;
    std::vector<const char*> mostrati;  // rows 0..6
  } cases[] = {
      {"all zero", 0, 0, {"OFF", "Sport", "Normal", "Fast", "Normal", "Normal", "OFF"}},
      {"every bit", 1, 0x9F, {"Race", "Rain", "Sport", "Slow", "Sport", "Sport", "ON"}},
      {"ABS 3 is Normal", 3, 0x40, {"Normal", "Sport", "Normal", "Fast", "Normal", "Rain", "OFF"}},
      {"ABS 2 is Normal too", 2, 0, {"Normal", "Sport", "Normal", "Fast", "Normal", "Normal", "OFF"}},
      // Throttle 3 has no text: the label keeps the previous case's.
      {"a throttle value without a text",
       0,
       0xC0,
       {"OFF", "Sport", "Normal", "Fast", "Normal", "Normal", "OFF"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The keys' names differ from their use here: this one holds the ABS value and the next the
    // packed word.
    conversionSettings.setDdaAttivaValore(c.abs);
    conversionSettings.setDqsAttivaValore(c.parola);
    apri(PageId::kMVPage);
    // The labels follow at the first packet's redraw.
    pagina()->aggiornaValori({});
    for (int r = 0; r < 7; ++r) EXPECT_EQ(value(r), c.mostrati[std::size_t(r)]) << r;
    // Leaves the page so that the next case loads its own values on opening. The page object keeps
    // its labels meanwhile, which the last case relies on, so the order of the cases matters.
    press("U");
  }
}

TEST_F(MVPageTest, TheErrorCodesOfTheSixWords) {
  const struct {
    const char* what;
    // Words 0 to 3 give 8 codes each, word 4 gives 5 from bits 3 to 7 and word 5 one from bit 7:
    // 32 + 5 + 1 = 38.
    MVPage::Parole parole;
    const char* contatore;
    const char* testo;  // of the first code, where a new list starts
  } cases[] = {
      {"none", {}, "0", " "},
      {"word 0 bit 0", {1, 0, 0, 0, 0, 0, 0, 0}, "1/1", "TSS Error"},
      {"word 3 bit 7", {0, 0, 0, 0x80, 0, 0, 0, 0}, "1/1", "Vehicle speed Error"},
      {"word 4 bits 0..2 give nothing", {0, 0, 0, 0, 0x07, 0, 0, 0}, "0", " "},
      {"word 4 bit 3", {0, 0, 0, 0, 0x08, 0, 0, 0}, "1/1", "Node CAN ABS  Error"},
      {"word 5 but bit 7 gives nothing", {0, 0, 0, 0, 0, 0x7F, 0, 0}, "0", " "},
      {"word 5 bit 7", {0, 0, 0, 0, 0, 0x80, 0, 0}, "1/1", "VIN error Lock"},
      {"words 6 and 7 are not copied", {0, 0, 0, 0, 0, 0, 0xFF, 0xFF}, "0", " "},
      {"all of them", {255, 255, 255, 255, 255, 255, 255, 255}, "1/38", "TSS Error"},
  };
  apri(PageId::kMVPage);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pagina()->aggiornaValori(c.parole);
    EXPECT_EQ(value(kNumero), c.contatore);
    EXPECT_EQ(value(kCodice), c.testo);
  }
  // To the last of the 38, then a list of one: its only code.
  press(
      "ddddddd"
      "D");
  // Forty steps for 38 codes, so the list has to stop at its end without wrapping.
  press(std::string(40, 'u'));
  EXPECT_EQ(value(kNumero), "38/38");
  EXPECT_EQ(value(kCodice), "VIN error Lock");
  pagina()->aggiornaValori({0, 2, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(value(kNumero), "1/1");
  EXPECT_EQ(value(kCodice), "Injector up cyl 3 Error");
}

TEST_F(MVPageTest, TheCursorPassesTheErrorTextGoingDownOnly) {
  apri(PageId::kMVPage);
  EXPECT_EQ(cursori("dddddddddd"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 9, 0, 1}));
  // Continues from row 1, where the ten DN presses ended; upwards row 8 is a stop.
  EXPECT_EQ(cursori("uuu"), (std::vector<int>{0, 9, 8}));
}

TEST_F(MVPageTest, EditedValuesAndTheIdentificationNumberGoOutWhenThePageIsLeft) {
  conversionSettings.setLivelloDtc(2);
  conversionSettings.setDqsAttivaValore(0xC0);
  apri(PageId::kMVPage);
  EXPECT_EQ(value(kVin), "00000000000000000");
  // ABS to Normal, throttle down from its 3, VIN's first two characters.
  press(
      "DuuuU"
      "dddddDdU"
      "uuuuuu");
  ASSERT_EQ(cursor(), kVin);
  // While editing the number a long DN moves on to the next character: one step up on the first,
  // two on the second.
  press("DuDuuU");
  EXPECT_EQ(value(kVin), "12000000000000000");
  // Ending the edit changes only the page; the file gets the number on leaving.
  EXPECT_EQ(saved("conversionSettings.cfg", "numeroTelaio"), "");
  pushes();
  press("U");
  EXPECT_EQ(current(), PageId::kMenuIngressi2Page);
  EXPECT_EQ(saved("conversionSettings.cfg", "I,DDA_ATTIVA"), "3");
  EXPECT_EQ(saved("conversionSettings.cfg", "I,DQS_ATTIVA"), "128");
  EXPECT_EQ(saved("conversionSettings.cfg", "numeroTelaio"), "12000000000000000");
  // Second byte: the packed word with throttle 2, 2 x 64 = 128. Third byte: ABS 3 plus 16 times
  // the DTC level 2 set at the start, 35.
  EXPECT_EQ(comandi(kComando88), (std::vector<std::vector<int>>{{0, 128, 3 + 16 * 2}}));
  screenshot("page30_MVPage");
}

}  // namespace
