/*
 * Drives the superbike team's pit page and its three data pages with hand-built packets and key
 * presses, then checks the texts, the overlay and the page on screen. A test begins with box() and
 * sends packets through refresh() to whichever page is on top. Speed is part of the input: a
 * packet stays at 50 or below while a page is to remain, since above 50 the race page takes over.
 */
#include <gtest/gtest.h>

#include "tests/pages/team/TeamPageTest.h"

namespace {

// A word index, not a value. What the word means depends on the sample: oil pressure in sample 1,
// the suspension state in sample 8.
constexpr int kW20 = SensorSample::OLIO;

class Sbk1PageTest : public TeamPageTest {
 protected:
  // gara() comes first so that the fixture holds the race page, which its page-change hook
  // disarms. On later calls it shows nothing, and goToPage alone brings the pit page back.
  Sbk1Page* box() {
    gara();
    controller->goToPage(PageId::kSbk1Page);
    return dynamic_cast<Sbk1Page*>(top());
  }
};

TEST_F(Sbk1PageTest, TheSuspensionStateGivesTheMessagesAndTheFlagsNone) {
  const struct {
    std::uint32_t stato;
    const char* testo;
  } cases[] = {{2, "SUSPENS. MODE"},
               {3, "FRONT ZERO"},
               {4, "WAITING FR. ZERO"},
               {5, "REAR ZERO"},
               {6, "WAITING RR. ZERO"},
               {0, ""},
               {1, ""},
               {7, ""}};
  Sbk1Page* p = box();
  ASSERT_NE(p, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stato);
    // Flag bits are raised in samples 3 and 4 as well, so the flag stays hidden although the
    // packet carries some.
    refresh(pacchetto({{8, kW20, c.stato}, {3, kW20, 0x1F}, {4, kW20, 0x0F}}, 20));
    EXPECT_EQ(p->overlay().codiceMostrato(), c.testo);
    EXPECT_FALSE(p->overlay().isBandieraVisibile()) << "no flag on the pit page";
    EXPECT_EQ(p->isPannelloVisibile(), *c.testo != '\0');
  }
}

TEST_F(Sbk1PageTest, TheBigDisplaySwitchesAtTheNextPacket) {
  Sbk1Page* p = box();
  const SensorDataPacket pacchetto1 =
      pacchetto({{9, SensorSample::MOTORE, 7300}, {1, kW20, 43}, {9, SensorSample::BATTERIA, 131}}, 20);
  refresh(pacchetto1);
  EXPECT_EQ(p->testoGrande(), "4.3");
  EXPECT_EQ(p->didascalia(), "OIL P:");
  EXPECT_EQ(p->testoBatteria(), "13.1");
  press("d");
  EXPECT_EQ(p->didascalia(), "RPM:");
  EXPECT_EQ(p->testoGrande(), "4.3") << "until the next packet";
  refresh(pacchetto1);
  EXPECT_EQ(p->testoGrande(), "7300");
  press("d");
  refresh(pacchetto1);
  EXPECT_EQ(p->testoGrande(), "4.3");
  EXPECT_EQ(p->didascalia(), "OIL P:");
  screenshot("page61_Sbk1Page");
}

TEST_F(Sbk1PageTest, ThePitTimeShowsOverThePanel) {
  Sbk1Page* p = box();
  // The pit time is 1 x 256 + 44 = 300 hundredths. State 2 on its own would show SUSPENS. MODE.
  refresh(pacchetto({{8, 3, 1}, {9, 3, 44}, {8, kW20, 2}}, 20));
  EXPECT_EQ(p->overlay().pitMostrato(), "3.0");
  EXPECT_EQ(p->overlay().codiceMostrato(), "") << "the pit time hides the code";
  EXPECT_TRUE(p->isPannelloVisibile());
}

TEST_F(Sbk1PageTest, TheKeysWalkTheRingAndLeaveForTheRacePageDisarmed) {
  box();
  press("u");
  EXPECT_EQ(current(), PageId::kSbk2Page);
  press("u");
  EXPECT_EQ(current(), PageId::kSbk3Page);
  press("u");
  EXPECT_EQ(current(), PageId::kSbk4Page);
  press("d");
  EXPECT_EQ(current(), PageId::kSbk4Page) << "DN short does nothing";
  press("u");
  EXPECT_EQ(current(), PageId::kSbk1Page) << "the ring goes back to the pit page";
  press("U");
  EXPECT_EQ(current(), PageId::kSbkRacePage);
  EXPECT_FALSE(gara()->isControlloVel());
  // At 10 an armed race page would give way to the pit page. The 60 below arms it, so the second
  // 10 does just that.
  refresh(pacchetto({}, 10));
  EXPECT_EQ(current(), PageId::kSbkRacePage) << "disarmed at low speed";
  refresh(pacchetto({}, 60));
  refresh(pacchetto({}, 10));
  EXPECT_EQ(current(), PageId::kSbk1Page) << "armed again once fast";
  press("D");
  EXPECT_EQ(current(), PageId::kOpzioniSBK);
}

TEST_F(Sbk1PageTest, TheDataPagesValues) {
  // Two-byte values here have the low byte first: 3 x 256 + 232 = 1000 is lambda 1.000, and 2 x
  // 256 + 12 = 524 is throttle 52.4. Front suspension is zero at 127 x 256 + 255 = 32767, so an
  // empty packet reads -327.67. Fuel pressure comes in twentieths: 71 / 20 = 3.55.
  const struct {
    const char* what;
    int pagina;
    SensorDataPacket p;
    int display;
    const char* testo;
  } cases[] = {
      {"front suspension 0.00", PageId::kSbk2Page, pacchetto({{0, 4, 255}, {1, 4, 127}}, 20), 0, "0.00"},
      {"front suspension at its bottom", PageId::kSbk2Page, pacchetto({}, 20), 0, "-327.67"},
      {"rear suspension -0.00", PageId::kSbk2Page, pacchetto({{2, 4, 0}, {3, 4, 64}}, 20), 3, "-0.00"},
      {"oil pressure", PageId::kSbk2Page, pacchetto({{1, kW20, 45}}, 20), 4, "4.5"},
      {"fuel pressure", PageId::kSbk2Page, pacchetto({{2, kW20, 71}}, 20), 5, "3.55"},
      {"lambda 1", PageId::kSbk3Page, pacchetto({{0, 5, 232}, {1, 5, 3}}, 20), 3, "1.000"},
      {"throttle", PageId::kSbk3Page,
       pacchetto({{3, SensorSample::ACQUA, 12}, {4, SensorSample::ACQUA, 2}}, 20), 1, "52.4"},
      {"front tyre pressure", PageId::kSbk4Page, pacchetto({{0, 0, 160}}, 20), 0, "2.19"},
      {"front tyre temperature at 0", PageId::kSbk4Page, pacchetto({}, 20), 1, "-50.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    box();
    while (current() != c.pagina) press("u");
    auto* p = dynamic_cast<SbkDataPage*>(top());
    ASSERT_NE(p, nullptr);
    refresh(c.p);
    EXPECT_EQ(p->testo(c.display), c.testo);
    EXPECT_EQ(current(), c.pagina);
  }
}

TEST_F(Sbk1PageTest, TheDataPagesShowZeroFirstAndGiveWayAboveFifty) {
  for (int pagina : {PageId::kSbk2Page, PageId::kSbk3Page, PageId::kSbk4Page}) {
    SCOPED_TRACE(pagina);
    box();
    while (current() != pagina) press("u");
    auto* p = dynamic_cast<SbkDataPage*>(top());
    ASSERT_NE(p, nullptr);
    if (pagina == PageId::kSbk2Page) {
      EXPECT_EQ(p->testo(0), "0");
    }
    refresh(pacchetto({}, 50));
    EXPECT_EQ(current(), pagina);
    refresh(pacchetto({}, 51));
    EXPECT_EQ(current(), PageId::kSbkRacePage);
  }
}

}  // namespace
