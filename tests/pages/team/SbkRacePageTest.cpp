/*
 * Checks the packet decoding on its own, then the race page through the packets and keys the
 * fixture passes on. A page test hands a packet to the page on top and reads back the texts, the
 * overlay and the current page. Below 50 an armed race page gives way to the pit page, so the
 * tests of the display keep the fixture's default speed of 100. The armed state and the stop latch
 * outlive a packet, so the loops over speeds and stop codes prepare them before the packet.
 */
#include <gtest/gtest.h>

#include "pages/team/SbkPacket.h"
#include "tests/pages/team/TeamPageTest.h"

namespace {

constexpr int kW20 = SensorSample::OLIO;

TEST(SbkPacket, TimesInMinutesSecondsAndMilliseconds) {
  // Minutes are not padded and may take two digits, seconds take two and milliseconds three: 61005
  // is 1 min, 1 s and 5 ms, hence 1:01.005.
  const struct {
    unsigned ms;
    const char* testo;
  } cases[] = {
      {83456, "1:23.456"}, {599999, "9:59.999"}, {600000, "10:00.000"}, {0, "0:00.000"}, {61005, "1:01.005"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ms);
    EXPECT_EQ(SbkPacket::formattaTempo(c.ms), c.testo);
  }
}

TEST(SbkPacket, TheMessageCodeOfHighestPriority) {
  // Rank is not code order: 9 beats 5, yet 16 beats 17. The last case sets bits 5 to 7 of w3, 4 to
  // 7 of w4 and 3 to 7 of w5, and none of them raises a message.
  const struct {
    const char* what;
    std::uint32_t w3, w4, w5;
    int codice;
  } cases[] = {
      {"none", 0, 0, 0, 0},
      {"red (9) over black (5)", 1u << 4, 1u << 0, 0, 9},
      {"crossed (3) over green (1)", 1u << 0 | 1u << 2, 0, 0, 3},
      {"ride through (16) over chequered (17)", 0, 1u << 3, 1u << 0, 16},
      {"bits above 4 raise nothing", 0xE0, 0xF0, 0xF8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SensorDataPacket p;
    p.campioni[3].parole[kW20] = c.w3;
    p.campioni[4].parole[kW20] = c.w4;
    p.campioni[5].parole[kW20] = c.w5;
    EXPECT_EQ(SbkPacket::codiceBandiere(p), c.codice);
  }
  EXPECT_EQ(SbkPacket::prioritaMessaggio(19), 0);
  EXPECT_EQ(SbkPacket::prioritaMessaggio(8), 0) << "there is no code 8";
}

class SbkRacePageTest : public TeamPageTest {};

TEST_F(SbkRacePageTest, LapTimesWaterAndSwitches) {
  SbkRacePage* p = gara();
  // 83456 ms = 1 x 65536 + 70 x 256 + 0; 599999 = 9 x 65536 + 39 x 256 + 191.
  refresh(pacchetto({{1, 3, 1},
                     {2, 3, 70},
                     {3, 3, 0},
                     {5, 3, 9},
                     {6, 3, 39},
                     {7, 3, 191},
                     {0, SensorSample::ACQUA, 87},
                     {1, SensorSample::ACQUA, 3},
                     {2, SensorSample::ACQUA, 12}}));
  EXPECT_EQ(p->testoTempoGiro(), "1:23.456");
  // A best lap of 599999 shows dashes, although formattaTempo alone would give 9:59.999.
  EXPECT_EQ(p->testoMigliorGiro(), "-:--.---");
  EXPECT_EQ(p->testoAcqua(), "87");
  EXPECT_EQ(p->overlay().valoreSwitchA()->text(), "3");
  EXPECT_EQ(p->overlay().valoreSwitchD()->text(), "12");
  refresh(pacchetto({{5, 3, 1}, {6, 3, 70}, {7, 3, 0}}));
  EXPECT_EQ(p->testoMigliorGiro(), "1:23.456");
  EXPECT_EQ(p->testoTempoGiro(), "0:00.000") << "whatever its value";
}

TEST_F(SbkRacePageTest, TheSpeedHandsOverToThePitPageAndBack) {
  const struct {
    const char* what;
    bool disarmata;
    unsigned velocita;
    int pagina;
    bool armata;
  } cases[] = {
      {"49, armed: the pit page", false, 49, PageId::kSbk1Page, true},
      {"50: nothing", false, 50, PageId::kSbkRacePage, true},
      {"50 disarmed: nothing", true, 50, PageId::kSbkRacePage, false},
      {"49 disarmed: stays", true, 49, PageId::kSbkRacePage, false},
      {"51 arms it", true, 51, PageId::kSbkRacePage, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SbkRacePage* p = gara();
    // An earlier case may have left the pit page on top, and the packet goes to the top page.
    controller->showPage(PageId::kSbkRacePage);
    if (c.disarmata) p->evitaControlloVel();
    cockpit->flagSbk.clear();
    refresh(pacchetto({}, c.velocita));
    EXPECT_EQ(current(), c.pagina);
    EXPECT_EQ(p->isControlloVel(), c.armata);
    // One true above 50 and an empty list otherwise. The clear before the packet keeps earlier
    // cases out of the count.
    EXPECT_EQ(cockpit->flagSbk, std::vector<bool>(c.velocita > 50 ? 1 : 0, true));
    if (c.velocita <= 49 && !c.disarmata) {
      // The pit page gives way above 50, not at 50.
      refresh(pacchetto({}, 50));
      EXPECT_EQ(current(), PageId::kSbk1Page);
      refresh(pacchetto({}, 51));
      EXPECT_EQ(current(), PageId::kSbkRacePage);
    }
  }
}

TEST_F(SbkRacePageTest, TheStopCodeOpensTheStopPageOncePerLatch) {
  // pagina tells just whether the stop page opens. At speed 20 a case with kSbkRacePage ends on
  // the pit page, because the low speed still acts when the stop code does not.
  const struct {
    const char* what;
    unsigned codice;
    bool latch;
    bool avvio;
    int pagina;
  } cases[] = {
      {"35", 35, false, false, PageId::kStopPage},
      {"37", 37, false, false, PageId::kStopPage},
      {"39", 39, false, false, PageId::kStopPage},
      {"56", 56, false, false, PageId::kStopPage},
      {"36", 36, false, false, PageId::kSbkRacePage},
      {"38", 38, false, false, PageId::kSbkRacePage},
      {"latched", 35, true, false, PageId::kSbkRacePage},
      {"starting up", 35, false, true, PageId::kSbkRacePage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gara();
    controller->showPage(PageId::kSbkRacePage);
    cockpit->valoreSbk = c.latch;
    cockpit->avvioInCorso = c.avvio;
    // Slow as well: the STOP sign stays, the page controller refuses 70 to 61.
    refresh(pacchetto({{4, 4, c.codice}}, 20));
    EXPECT_EQ(current(), c.pagina == PageId::kStopPage ? c.pagina : PageId::kSbk1Page);
    // Opening the stop page sets the latch, and a latch already set keeps the code from opening it
    // again. A code ignored during start-up leaves it unset.
    EXPECT_EQ(cockpit->valoreSbk, c.latch || c.pagina == PageId::kStopPage);
  }
}

TEST_F(SbkRacePageTest, TheMessageShowsOnlyWithItsEnableWord) {
  SbkRacePage* p = gara();
  // The length is given because the text holds a zero byte. That byte shows as a space, and
  // another space parts the two halves of eight, so 16 characters become 17.
  refresh(conMessaggio(std::string("BOX\0LAP 3PUSH!!!", 16), 1));
  EXPECT_EQ(p->overlay().messaggioMostrato(), "BOX LAP  3PUSH!!!");
  EXPECT_FALSE(p->overlay().isLimitatoreVisibile());
  refresh(conMessaggio("BOX", 0));
  EXPECT_EQ(p->overlay().messaggioMostrato(), "") << "no enable word";
  refresh(pacchetto({{7, kW20, 1}}));
  EXPECT_EQ(p->overlay().messaggioMostrato(), "");
  EXPECT_TRUE(p->overlay().isLimitatoreVisibile()) << "without a message the limiter shows";
}

TEST_F(SbkRacePageTest, IndicatorsShareOnePlaceOilFirst) {
  // 0x0E sets oil, fuel and fuel error at once and just oil shows; 0x0C leaves fuel and 0x08 fuel
  // error. Limiter (0x01) and launch (0x10) stand outside this ranking and can show together.
  const struct {
    std::uint32_t bit;
    std::vector<bool> visibili;  // limiter, oil, fuel, fuel error, launch
  } cases[] = {
      {0x0E, {false, true, false, false, false}},
      {0x0C, {false, false, true, false, false}},
      {0x08, {false, false, false, true, false}},
      {0x11, {true, false, false, false, true}},
  };
  SbkRacePage* p = gara();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bit);
    refresh(pacchetto({{7, kW20, c.bit}}));
    std::vector<bool> visti;
    for (int b = 0; b < 5; ++b) visti.push_back(p->overlay().isIndicatoreVisibile(b));
    EXPECT_EQ(visti, c.visibili);
  }
}

TEST_F(SbkRacePageTest, APitTimeHidesTheCodeAndCompactsTheLayout) {
  SbkRacePage* p = gara();
  refresh(pacchetto({{3, kW20, 1u << 4}}));
  EXPECT_TRUE(p->overlay().isBandieraVisibile());
  EXPECT_EQ(p->overlay().ultimoCodice(), 9);
  EXPECT_TRUE(p->isLayoutRidotto());
  EXPECT_FALSE(p->isLogoVisibile());
  screenshot("page60_SbkRacePage_flag");
  // 3 x 256 + 219 = 987, rounded to 9.9. The flag bit is still set, so it is the pit time that
  // hides the flag and puts ultimoCodice back to -1.
  refresh(pacchetto({{3, kW20, 1u << 4}, {8, 3, 3}, {9, 3, 219}}));
  EXPECT_EQ(p->overlay().pitMostrato(), "9.9") << "987 hundredths";
  EXPECT_FALSE(p->overlay().isBandieraVisibile());
  EXPECT_EQ(p->overlay().ultimoCodice(), -1);
  refresh(pacchetto({{5, kW20, 1u << 1}}));
  EXPECT_EQ(p->overlay().codiceMostrato(), "BACK POSITION");
  EXPECT_EQ(p->overlay().pitMostrato(), "");
  refresh(pacchetto({}));
  EXPECT_FALSE(p->isLayoutRidotto());
  EXPECT_TRUE(p->isLogoVisibile());
  EXPECT_EQ(p->overlay().codiceMostrato(), "");
}

TEST_F(SbkRacePageTest, TheKeys) {
  gara();
  press("ud");
  EXPECT_EQ(current(), PageId::kSbkRacePage) << "short presses do nothing";
  press("U");
  // The page asks the cockpit for the change and the fixture's hook carries it out, so the call
  // and the resulting page are checked separately.
  EXPECT_EQ(cockpit->modelCalls, std::vector<std::string>{"mostraPaginaSbk(false)"});
  EXPECT_EQ(current(), PageId::kSbk1Page);
  controller->showPage(PageId::kSbkRacePage);
  press("D");
  EXPECT_EQ(current(), PageId::kOpzioniSBK);
}

}  // namespace
