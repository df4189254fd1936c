#include <gtest/gtest.h>

#include <QLabel>

#include "can/CanSettings.h"
#include "display/widgets/LCDNumber.h"
#include "pages/live/OnlinePageQuor.h"
#include "tests/pages/live/LivePageFixture.h"
#include "ui/PageId.h"

namespace {

class OnlinePageQuorTest : public LivePageFixture {
 protected:
  void SetUp() override {
    LivePageFixture::SetUp();
    registerCockpitPage<OnlinePageQuor>(PageId::kOnlinePageQuor);
    standIns();
  }
  // User channels from `first` on, decoded from CAN, named after their number.
  static void enable(int count, int first = 8) {
    for (int c = first; c < first + count; ++c) {
      canSettings.setTipoCanale(c, 9);
      canSettings.setNomeCanale(c, "CH" + std::to_string(c));
    }
  }
  // Opened as the rider does, from the live ECU data page.
  OnlinePageQuor* openFromEcuPage() {
    open(PageId::kOnlinePage2);
    controller->goToPage(PageId::kOnlinePageQuor);
    return dynamic_cast<OnlinePageQuor*>(top());
  }
  // The names shown, in cell order; hidden cells as "-".
  static std::vector<QString> names(OnlinePageQuor* p) {
    std::vector<QString> shown;
    for (int i = 0; i < 12; ++i) {
      const bool visible = p->nome(i)->isVisibleTo(p) && p->cella(i)->isVisibleTo(p);
      shown.push_back(visible ? p->nome(i)->text() : QString("-"));
    }
    return shown;
  }
  static std::vector<QString> channels(int first, int count) {
    std::vector<QString> shown(12, "-");
    for (int i = 0; i < count; ++i) shown[i] = QString("CH%1").arg(first + i);
    return shown;
  }
};

TEST_F(OnlinePageQuorTest, ThirteenChannelsTwelveAtATime) {
  enable(13);
  OnlinePageQuor* p = openFromEcuPage();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(names(p), channels(8, 12));
  // Row by row: the fourth channel starts the second row.
  EXPECT_EQ(p->nome(3)->pos(), QPoint(25, 130));
  EXPECT_EQ(p->cella(3)->pos(), QPoint(40, 170));
  EXPECT_EQ(p->cella(2)->pos(), QPoint(580, 50));
  press("d");
  EXPECT_EQ(p->schermata(), 1);
  EXPECT_EQ(names(p), channels(20, 1)) << "the 13th channel in the top-left cell";
  press("D");
  EXPECT_EQ(p->schermata(), 1) << "the last screen with channels stays";
  EXPECT_EQ(names(p), channels(20, 1));
  press("u");
  EXPECT_EQ(p->schermata(), 0);
  EXPECT_EQ(names(p), channels(8, 12));
  press("U");
  EXPECT_EQ(current(), PageId::kOnlinePage2);
}

TEST_F(OnlinePageQuorTest, TwelveChannelsFillOneScreen) {
  enable(12, 30);
  OnlinePageQuor* p = openFromEcuPage();
  press("d");
  EXPECT_EQ(p->schermata(), 0);
  EXPECT_EQ(names(p), channels(30, 12));
}

TEST_F(OnlinePageQuorTest, NoChannelEnabledLeavesAtOnce) {
  openFromEcuPage();
  EXPECT_EQ(current(), PageId::kOnlinePage2);
  // The championship model's live page is where it came from.
  conversionSettings.setTipoMoto(89);
  for (int c = 8; c <= 135; ++c) canSettings.setTipoCanale(c, 0);
  open(PageId::kOnlinePageCiv3);
  controller->goToPage(PageId::kOnlinePageQuor);
  EXPECT_EQ(current(), PageId::kOnlinePageCiv3);
}

TEST_F(OnlinePageQuorTest, ValuesWithTheChannelsDecimals) {
  enable(4);
  const struct {
    const char* what;
    int channel;
    unsigned decimals;
    float value;
    const char* shown;
  } cases[] = {
      {"automatic decimals show two", 8, 4, 3.14159f, "3.14"},
      {"none: an integer", 9, 0, 41.7f, "42"},
      {"three", 10, 3, -1.5f, "-1.500"},
      {"beyond the cells the text is kept whole", 11, 2, -12345.678f, "-12345.68"},
  };
  for (const auto& c : cases) {
    conversionSettings.setDecimali(unsigned(c.channel + 4), c.decimals);
    cockpit->valoriCanaleCan[c.channel - 8] = c.value;
  }
  OnlinePageQuor* p = openFromEcuPage();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(p->cella(i)->text(), cases[i].shown);
  }
  // The packet refresh follows the values.
  cockpit->valoriCanaleCan[0] = 2.0f;
  p->aggiornaValori();
  EXPECT_EQ(p->cella(0)->text(), "2.00");
  screenshot("page68_OnlinePageQuor");
}

TEST_F(OnlinePageQuorTest, TheChannelSetFollowsTheSettings) {
  enable(14);
  OnlinePageQuor* p = openFromEcuPage();
  press("d");
  ASSERT_EQ(names(p), channels(20, 2));
  // Two channels go off while the second screen is shown: it is empty now,
  // and the refresh goes back to the first, packed again in channel order.
  canSettings.setTipoCanale(9, 0);
  canSettings.setTipoCanale(12, 0);
  p->aggiornaValori();
  EXPECT_EQ(p->schermata(), 0);
  std::vector<QString> expected = {"CH8",  "CH10", "CH11", "CH13", "CH14", "CH15",
                                   "CH16", "CH17", "CH18", "CH19", "CH20", "CH21"};
  EXPECT_EQ(names(p), expected);
  // An own analog input as a user channel is one of them too.
  canSettings.setTipoCanale(100, 3);
  canSettings.setNomeCanale(100, "IN3");
  press("d");
  EXPECT_EQ(names(p)[0], "IN3");
}

}  // namespace
