/*
 * Checks the general live page: its captions, the channel behind each cell and the number of
 * decimals. SetUp names twelve analog inputs A1 to A12 on a 0 to 1023 scale; a test then changes a
 * scale, a name, the speed unit or the model, opens the page again and reads it. Channels 0 to 7
 * belong to inputs 1 to 8, channels 20 to 23 to inputs 9 to 12.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/VisualSettings.h"
#include "display/widgets/LCDNumber.h"
#include "pages/live/OnlinePage.h"
#include "tests/pages/live/LivePageFixture.h"
#include "ui/PageId.h"

namespace {

class OnlinePageTest : public LivePageFixture {
 protected:
  void SetUp() override {
    LivePageFixture::SetUp();
    registerCockpitPage<OnlinePage>(PageId::kOnlinePage);
    standIns();
    for (int n = 1; n <= 12; ++n) analogico(n, "A" + std::to_string(n), 0, 1023);
  }
  OnlinePage* page() {
    open(PageId::kOnlinePage);
    return dynamic_cast<OnlinePage*>(top());
  }
  // Captions come from the page's list, not from its cells, so there can be fewer than twelve:
  // model 91 has eleven.
  static std::vector<QString> texts(const OnlinePage* p) {
    std::vector<QString> t;
    for (const auto& d : p->getDidascalie()) t.push_back(d.testo);
    return t;
  }
  static QString shown(const OnlinePage* p, int k) { return p->cella(k)->text(); }
};

TEST_F(OnlinePageTest, DecimalsFollowEachInputsScale) {
  // The step is the input's range over 1023, and a finer step gets more decimals. 5000 / 1023 is
  // about 4.9, so 2.44 shows as 2; 5 / 1023 is about 0.005, so it shows as 2.440.
  const struct {
    const char* what;
    float maximum;
    const char* shown;
  } cases[] = {
      {"a step of exactly 1: one decimal", 1023, "2.4"},
      {"0 to 5000: none", 5000, "2"},
      {"0 to 5: three", 5, "2.440"},
      {"0 to 0.001: six", 0.001f, "2.440000"},
      {"0 to 102.3: a step of about 0.1 reads as just above it", 102.3f, "2.4"},
  };
  cockpit->valoriCanale = {{0, 2.44f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    analogico(1, "A1", 0, c.maximum);
    OnlinePage* p = page();
    p->aggiornaValori();
    EXPECT_EQ(shown(p, 0), c.shown);
  }
}

TEST_F(OnlinePageTest, UsualArrangementInputsEngineSpeedAndWheelSpeeds) {
  cockpit->valoriCanale = {{0, 1.0f}, {1, 2.0f}, {2, 3.0f},     {3, 4.0f},    {4, 5.0f},  {5, 6.0f},
                           {6, 7.0f}, {7, 8.2f}, {8, 12345.0f}, {10, 100.0f}, {9, 50.0f}, {20, 99.0f}};
  for (unsigned unit : {0u, 1u, 2u, 3u}) {
    SCOPED_TRACE(unit);
    visualSettingsPista.setUnitaVel(unit);
    OnlinePage* p = page();
    EXPECT_FALSE(p->isLayoutSpeciale());
    EXPECT_EQ(texts(p), (std::vector<QString>{"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "RPM",
                                              "Velocita 1", "Velocita 2"}));
    p->aggiornaValori();
    EXPECT_EQ(shown(p, 0), "1.0");
    EXPECT_EQ(shown(p, 7), "8.2");
    EXPECT_EQ(shown(p, 8), "12345");
    // Units 0 and 3 are km/h, 1 and 2 mph. Decimals are cut, not rounded: 50 gives 92.6 km/h or
    // about 57.5 mph, shown as 92 and 57.
    const bool kmh = unit == 0 || unit == 3;
    EXPECT_EQ(shown(p, 9), kmh ? "185" : "115");
    EXPECT_EQ(shown(p, 10), kmh ? "92" : "57");
    // Cell 11 stays off the screen and is never refreshed.
    EXPECT_EQ(p->cella(11)->pos(), QPoint(600, 600));
    EXPECT_EQ(shown(p, 11), "0");
  }
  screenshot("page16_OnlinePage");
}

TEST_F(OnlinePageTest, ModelArrangements) {
  analogico(11, "A11", 0, 5);
  // An input's value is its own number, so a cell fed by the wrong channel stands out. Input 11 is
  // the exception: 1.5 on a 0 to 5 scale, shown as 1.500 under the caption TPS B.
  cockpit->valoriCanale = {{8, 9000.0f}, {11, 88.5f}, {12, 101.2f}, {1, 2.0f}, {3, 4.0f},
                           {0, 1.0f},    {22, 1.5f},  {2, 3.0f},    {5, 6.0f}, {4, 5.0f},
                           {7, 8.0f},    {23, 12.0f}, {21, 10.0f},  {20, 9.0f}};
  struct Case {
    const char* what;
    unsigned model;
    std::vector<QString> captions;
    std::vector<const char*> values;
    QPoint cell11;
  } cases[] = {
      {"59",
       59,
       {"RPM", "WATER TEMP", "A2", "A4", "A1", "OIL TEMP", "A3", "A6", "A5", "A8", "A10", "A9"},
       {"9000", "88.5", "2.0", "4.0", "1.0", "101.2", "3.0", "6.0", "5.0", "8.0", "10.0", "9.0"},
       {580, 410}},
      {"99: TPS B and analog 12",
       99,
       {"RPM", "WATER TEMP", "A2", "A4", "A1", "TPS B", "A3", "A6", "A5", "A12", "A10", "A9"},
       {"9000", "88.5", "2.0", "4.0", "1.0", "1.500", "3.0", "6.0", "5.0", "12.0", "10.0", "9.0"},
       {580, 410}},
      {"91: no twelfth caption, its cell out of sight",
       91,
       {"RPM", "WATER TEMP", "A2", "A4", "A1", "OIL TEMP", "A3", "A6", "A5", "A8", "A10"},
       {"9000", "88.5", "2.0", "4.0", "1.0", "101.2", "3.0", "6.0", "5.0", "8.0", "10.0", "9.0"},
       {1120, 650}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    conversionSettings.setTipoMoto(c.model);
    OnlinePage* p = page();
    EXPECT_TRUE(p->isLayoutSpeciale());
    EXPECT_EQ(texts(p), c.captions);
    p->aggiornaValori();
    // The twelfth cell is refreshed for model 91 too, although it has no caption and lies out of
    // sight.
    for (int k = 0; k < 12; ++k) EXPECT_EQ(shown(p, k), c.values[k]) << "cell " << k;
    EXPECT_EQ(p->cella(11)->pos(), c.cell11);
  }
}

TEST_F(OnlinePageTest, ARenamedInputShowsAtTheNextOpening) {
  OnlinePage* p = page();
  analogico(3, "OIL P", 0, 1023);
  // The open page keeps its captions; the next opening reads the names anew. The page object is
  // used again, so p stays valid.
  EXPECT_EQ(texts(p)[2], "A3");
  page();
  EXPECT_EQ(texts(p)[2], "OIL P");
}

TEST_F(OnlinePageTest, KeysGoBackToTheInputsMenuOrOnToTheEcuData) {
  const struct {
    const char* keys;
    int page;
  } cases[] = {{"u", PageId::kMenuIngressi2Page},
               {"U", PageId::kMenuIngressi2Page},
               {"d", PageId::kOnlinePage},
               {"D", PageId::kOnlinePage2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    // The key of the case before may have left the page, so each case comes in again through the
    // menu.
    open(PageId::kMenuIngressi2Page);
    controller->goToPage(PageId::kOnlinePage);
    ASSERT_EQ(current(), PageId::kOnlinePage);
    press(c.keys);
    EXPECT_EQ(current(), c.page);
  }
}

}  // namespace
