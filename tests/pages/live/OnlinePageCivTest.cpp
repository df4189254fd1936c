/*
 * Drives the three live pages shown for model code 89 and checks the text in their cells. A
 * refresh has two sources: cockpit->valoriCanale, keyed by channel number, and the
 * SensorDataPacket passed to aggiornaValori(). The tests set the channel values first, reach a
 * page through apri(), refresh it and read the cells. The last test follows the keys between the
 * pages and out to the inputs menu.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <vector>

#include "display/widgets/LCDNumber.h"
#include "pages/live/OnlinePageCiv.h"
#include "tests/pages/live/LivePageFixture.h"
#include "ui/PageId.h"

namespace {

// Word positions inside a sample. What a word holds depends on the sample, not on these names:
// kW18 is the airbox temperature in sample 1 and the switches in sample 6.
constexpr int kW18 = SensorSample::ACQUA;
constexpr int kW20 = SensorSample::OLIO;

// The championship pages from the inputs menu (model code 89).
class OnlinePageCivTest : public LivePageFixture {
 protected:
  void SetUp() override {
    LivePageFixture::SetUp();
    registerCockpitPage<OnlinePageCiv>(PageId::kOnlinePageCiv);
    registerCockpitPage<OnlinePageCiv2>(PageId::kOnlinePageCiv2);
    registerCockpitPage<OnlinePageCiv3>(PageId::kOnlinePageCiv3);
    standIns();
    impostaTipoMotoSenzaSeguito(89);
  }
  template <typename P>
  P* apri(int id) {
    // Long DN steps through the pages. Reaching kOnlinePageQuor also ends the loop, so a page that
    // never shows gives a null pointer from the cast, not an endless loop.
    controller->showPage(PageId::kMenuIngressi2Page);
    controller->goToPage(PageId::kOnlinePageCiv);
    while (current() != id && current() != PageId::kOnlinePageQuor) press("D");
    return dynamic_cast<P*>(top());
  }
  static SensorDataPacket pacchetto(std::initializer_list<std::tuple<int, int, std::uint32_t>> parole) {
    SensorDataPacket p;
    for (const auto& [s, w, v] : parole) p.campioni[s].parole[w] = v;
    return p;
  }
};

TEST_F(OnlinePageCivTest, TheEngineAndTemperaturesPage) {
  cockpit->valoriCanale = {{8, 11250}, {11, 85.3f}, {12, 4.5f}, {0, 12.34f}, {10, 100}, {9, 50}, {6, 3}};
  auto* p = apri<OnlinePageCiv>(PageId::kOnlinePageCiv);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->cella(0)->text(), "0") << "0 before the first packet";
  // The gear force is a signed 16-bit number in tenths, low byte in sample 3, high byte in sample
  // 4: 0 and 255 make 0xFF00, which is -256 and reads -25.6. Rows with an empty packet read
  // channels: 100 on channel 10 gives 185.2 by the factor 1.852.
  const struct {
    const char* what;
    SensorDataPacket p;
    int cella;
    const char* testo;
  } cases[] = {
      {"engine speed", pacchetto({}), 0, "11250"},
      {"water", pacchetto({}), 1, "85.3"},
      {"rear speed in km/h", pacchetto({}), 4, "185.2"},
      {"front speed in km/h", pacchetto({}), 8, "92.6"},
      {"airbox temperature", pacchetto({{1, kW18, 50}}), 5, "40.0"},
      {"oil spray pressure", pacchetto({{9, kW18, 100}}), 6, "12.8"},
      {"oil temperature", pacchetto({{3, kW20, 100}}), 9, "80.0"},
      {"gear force -25.6", pacchetto({{3, kW18, 0}, {4, kW18, 255}}), 11, "-25.6"},
      {"gear force 1.6", pacchetto({{3, kW18, 16}, {4, kW18, 0}}), 11, "1.6"},
      {"gear force -3276.8", pacchetto({{3, kW18, 0}, {4, kW18, 128}}), 11, "-3276.8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    p->aggiornaValori(c.p);
    EXPECT_EQ(p->cella(c.cella)->text(), c.testo);
  }
  screenshot("page77_OnlinePageCiv");
}

TEST_F(OnlinePageCivTest, TheSwitchesVersionAndDiagnosticsPage) {
  auto* p = apri<OnlinePageCiv2>(PageId::kOnlinePageCiv2);
  ASSERT_NE(p, nullptr);
  // Bits 0 to 4 count and the highest one set wins. 0x11 has bits 0 and 4, so bit 4's text shows;
  // 0xE4 loses bits 5 to 7, which leaves bit 2.
  const struct {
    const char* what;
    std::uint32_t tasti;
    const char* pulsanti;
  } cases[] = {{"none", 0, "    "},
               {"pit", 1, "PIT SW"},
               {"pit and tilt: the highest", 0x11, "TILT SW"},
               {"bits above 4 ignored", 0xE4, "QS UP"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The version word is read as signed, so 4294967295 shows as -1.
    p->aggiornaValori(pacchetto({{6, kW18, c.tasti}, {7, kW20, 4294967295u}, {5, kW20, 0}, {4, kW20, 50}}));
    EXPECT_EQ(p->etichettaPulsanti()->text(), c.pulsanti);
  }
  EXPECT_EQ(p->etichettaVersione()->text(), "Vers. -1");
  EXPECT_EQ(p->cella(11)->text(), "-8") << "launch diagnosis: the word less 8";
  EXPECT_EQ(p->cella(9)->text(), "4.0L");
  EXPECT_FALSE(p->cella(6)->isVisible());
  EXPECT_FALSE(p->cella(10)->isVisible());
}

TEST_F(OnlinePageCivTest, TheLeanAnglePageIgnoresThePacketAndTheKeysWalkThePages) {
  cockpit->valoriCanale = {{7, -41.5f}, {20, 12}, {21, 7}};
  auto* p = apri<OnlinePageCiv3>(PageId::kOnlinePageCiv3);
  ASSERT_NE(p, nullptr);
  p->aggiornaValori(pacchetto({{1, kW18, 999}}));
  EXPECT_EQ(p->cella(0)->text(), "-41.5");
  EXPECT_EQ(p->cella(2)->text(), "7.0");
  press("d");
  EXPECT_EQ(current(), PageId::kOnlinePageCiv3) << "DN short does nothing";
  press("D");
  EXPECT_EQ(current(), PageId::kOnlinePageQuor);
  controller->back();
  EXPECT_EQ(current(), PageId::kOnlinePageCiv3) << "the user CAN page returns here for this model";
  press("u");
  EXPECT_EQ(current(), PageId::kOnlinePageCiv2);
  press("U");
  EXPECT_EQ(current(), PageId::kOnlinePageCiv);
  press("u");
  EXPECT_EQ(current(), PageId::kMenuIngressi2Page);
}

}  // namespace
