// Page 58, the Aprilia RSV4 2017 and 1100's: the states the board reports
// in the packets, and the short sentences that drive the motorcycle's own
// menu; the calibration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SensorDataPacket.h"
#include "pages/vehicles/aprilia/RSV4Page.h"
#include "tests/pages/vehicles/VehiclePageTest.h"

namespace {

// Keeps page 58 open for model code 64. The tests feed it states through pacchetto and read what
// it sends from the cockpit, which lists the menu sentences in modelCalls but counts the closing
// one apart, in inviaRsvOutCalls.
class RSV4PageTest : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    impostaTipoMotoSenzaSeguito(64);
    registerBoardPage<RSV4Page>(PageId::kRSV4Page);
    standIns();
    apri(PageId::kRSV4Page);
  }
  // Hands a packet straight to the page, zero but for word 18 of samples 7 and 9, where the states
  // are read from. The RSV4 page has to be on top, as the cast relies on it.
  void pacchetto(std::uint32_t s7, std::uint32_t s9 = 0) {
    SensorDataPacket p{};
    p.campioni[7].parole[18] = s7;
    p.campioni[9].parole[18] = s9;
    dynamic_cast<RSV4Page*>(top())->aggiornaValori(p);
  }
  std::vector<std::string> valori() const {
    std::vector<std::string> v;
    for (int r = 0; r < 4; ++r) v.push_back(value(r).toStdString());
    return v;
  }
  // The swap empties the cockpit's list as it hands it over, so each check sees just the sentences
  // sent since the previous call.
  std::vector<std::string> inviate() {
    std::vector<std::string> v;
    v.swap(cockpit->modelCalls);
    return v;
  }
};

TEST_F(RSV4PageTest, BeforeThePacketsNothingIsShownAndEveryStateIsOff) {
  EXPECT_EQ(titolo(), "Aprilia settings  ");
  EXPECT_EQ(valori(), (std::vector<std::string>{"", " ", " ", " "}));
  // Rows 0, 1 and 3 are the switches; row 2 is the speed. With no packet yet a switch counts as
  // off, so UP and DN both ask for on, after the sentence that entered the row.
  for (int riga : {0, 1, 3}) {
    SCOPED_TRACE(riga);
    for (int i = 0; i < riga; ++i) press("d");
    press("Dud");
    press("U");
    EXPECT_EQ(cockpit->inviaRsvOutCalls, 1);
    cockpit->inviaRsvOutCalls = 0;
    const std::vector<std::string> passi = inviate();
    ASSERT_EQ(passi.size(), 3u);
    EXPECT_EQ(passi[1], "inviaRsvUp");
    EXPECT_EQ(passi[2], "inviaRsvUp");
    press(std::string(std::size_t(riga), 'u'));
    ASSERT_EQ(cursor(), 0);
  }
}

TEST_F(RSV4PageTest, ThePacketsStatesAreShownAsTheyCome) {
  // In s7, bit 0 is the ABS, bit 1 the pit limiter and bits 2 to 7 the speed less 50; in s9, bit 0
  // is the quick shift. So 0xFC gives 63 + 50 = 113, and 10 << 2 gives 60. The bits of 0x300 and
  // the 0x2 in s9 lie outside these fields and change nothing.
  const struct {
    std::uint32_t s7, s9;
    std::vector<std::string> valori;
  } cases[] = {
      {0x03, 0, {"ON", "ON", "50", "OFF"}},
      {0xFC, 1, {"OFF", "OFF", "113", "ON"}},
      {0x01 | 10 << 2, 0, {"ON", "OFF", "60", "OFF"}},
      {0x300, 0x2, {"OFF", "OFF", "50", "OFF"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s7);
    pacchetto(c.s7, c.s9);
    EXPECT_EQ(valori(), c.valori);
  }
  pacchetto(0x03 | 5 << 2, 1);
  screenshot("page58_RSV4Page");
}

// DN long enters a row with its menu sentence; in editing either key asks
// the motorcycle for the other state of a switch, or steps the speed; UP
// long leaves with "$RSVOUT" and stays.
TEST_F(RSV4PageTest, EachRowDrivesTheMotorcyclesMenu) {
  const struct {
    const char* what;
    int riga;
    std::uint32_t s7, s9;
    std::vector<std::string> inviate;  // DN long, UP short, DN short
  } cases[] = {
      {"ABS off", 0, 0x00, 0, {"inviaRsvAbs", "inviaRsvUp", "inviaRsvUp"}},
      {"ABS on: both keys ask for off", 0, 0x01, 0, {"inviaRsvAbs", "inviaRsvDn", "inviaRsvDn"}},
      {"pit limiter on", 1, 0x02, 0, {"inviaRsvPit", "inviaRsvDn", "inviaRsvDn"}},
      {"pit limiter off", 1, 0x01, 0, {"inviaRsvPit", "inviaRsvUp", "inviaRsvUp"}},
      {"speed: up and down", 2, 0x03, 1, {"inviaRsvSpeed", "inviaRsvUp", "inviaRsvDn"}},
      {"quick shift on", 3, 0x00, 1, {"inviaRsvQs", "inviaRsvDn", "inviaRsvDn"}},
      {"quick shift off", 3, 0x03, 0, {"inviaRsvQs", "inviaRsvUp", "inviaRsvUp"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The states have to arrive before the keys, since the page chooses a switch's sentence from
    // the last packet.
    pacchetto(c.s7, c.s9);
    for (int i = 0; i < c.riga; ++i) press("d");
    // Drops whatever was recorded before the row is entered, so the comparison below starts with
    // the row's own sentence.
    inviate();
    press("Dud");
    EXPECT_EQ(inviate(), c.inviate);
    EXPECT_TRUE(isEditing(c.riga));
    EXPECT_EQ(cursor(), c.riga) << "the cursor stays on its row while editing";
    press("D");
    EXPECT_TRUE(inviate().empty()) << "DN long does nothing in editing";
    press("U");
    EXPECT_EQ(cockpit->inviaRsvOutCalls, 1);
    cockpit->inviaRsvOutCalls = 0;
    EXPECT_EQ(current(), PageId::kRSV4Page);
    EXPECT_FALSE(isEditing(c.riga));
    for (int i = 0; i < c.riga; ++i) press("u");
  }
  // With no row in editing, the same long UP now leaves the page.
  press("U");
  EXPECT_EQ(current(), PageId::kMenuIngressi2Page);
}

TEST_F(RSV4PageTest, TheCursorWrapsAndTheCalibrationRowNeverEdits) {
  // The cursor wraps both ways between rows 0 and 4 and ends on row 4, the calibration, where the
  // long DN follows.
  EXPECT_EQ(cursori("udu"), (std::vector<int>{4, 0, 4}));
  press("D");
  EXPECT_EQ(cockpit->calibrazioniAprilia, 1);
  EXPECT_EQ(
      notices->texts,
      std::vector<QString>{"<P ALIGN=CENTER><font color=#FF0000>CALIBRATION:</font><br>Calibration ON</P>"});
  EXPECT_TRUE(inviate().empty());
  // In editing the cursor would stay on its row; that it moves on to row 0 shows that the
  // calibration opened none.
  EXPECT_EQ(cursori("d"), std::vector<int>{0}) << "not in editing";
}

}  // namespace
