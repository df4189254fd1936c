// Page 27, the BMW HP4's suspension clicks: the rows in use by the board's
// semi-active state, each end of an edit stored and sent with command 0x8A,
// the calibration with its notices, the way to the user map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/vehicles/bmw/Hp4Page.h"
#include "tests/pages/vehicles/VehiclePageTest.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr int kComando8A = 0x8A;

class Hp4PageTest : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    registerBoardPage<Hp4Page>(PageId::kHp4Page);
    standIns();
  }
  // The page as the rider reaches it, from the inputs menu; the model code
  // first: it starts the vehicle settings afresh.
  void apriHp4(unsigned modello, bool attive) {
    impostaTipoMotoSenzaSeguito(modello);
    mostraHp4(attive);
  }
  void mostraHp4(bool attive) {
    conversionSettings.setSospensioniAttive(attive);
    apri(PageId::kHp4Page);
  }
  std::vector<std::string> valori() const {
    std::vector<std::string> v;
    for (int r = 0; r < 5; ++r) v.push_back(value(r).toStdString());
    return v;
  }
};

TEST_F(Hp4PageTest, TheRowsInUseFollowTheBoardsSuspensionState) {
  const struct {
    const char* what;
    unsigned modello;
    bool attive;
    const char* tasti;
    std::vector<int> cursori;
    std::vector<std::string> valori;
  } cases[] = {
      {"HP4, not active: one front adjustment",
       19,
       false,
       "dddd",
       {1, 2, 5, 0},
       {"0   ", "0   ", "0   ", "---   ", "---   "}},
      {"HP4, not active, going up",
       19,
       false,
       "uuu",
       {5, 2, 1},
       {"0   ", "0   ", "0   ", "---   ", "---   "}},
      {"HP4, active: front compression and rebound",
       19,
       true,
       "ddddd",
       {1, 3, 4, 5, 0},
       {"0   ", "0   ", "---   ", "0   ", "0   "}},
      {"2018, active: the user map row",
       108,
       true,
       "dddddd",
       {1, 3, 4, 5, 6, 0},
       {"0   ", "0   ", "---   ", "0   ", "0   "}},
      {"2015, active, going up", 43, true, "uuuu", {6, 5, 4, 3}, {"0   ", "0   ", "---   ", "0   ", "0   "}},
      {"2015, active, up from the front compression",
       43,
       true,
       "ddu",
       {1, 3, 1},
       {"0   ", "0   ", "---   ", "0   ", "0   "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    apriHp4(c.modello, c.attive);
    EXPECT_EQ(titolo(), "Settaggio DDC  ");
    EXPECT_EQ(valori(), c.valori);
    EXPECT_EQ(cursori(c.tasti), c.cursori);
    screenshot(QString("page27_Hp4Page_%1_%2").arg(c.modello).arg(c.attive ? "active" : "off"));
  }
}

TEST_F(Hp4PageTest, EachEndOfAnEditStoresTheClicksAndSendsThem) {
  const struct {
    const char* what;
    bool attive;
    const char* tasti;
    unsigned comRear, rebRear, front, comFront, rebFront;
    std::vector<int> comando;
  } cases[] = {
      // Rear compression up eight times stops at 7 (stored 14), rear
      // rebound down eight times at -7 (stored 0), the front up two.
      {"not active: byte 1 front + 16 x rear rebound, byte 2 rear compression + 16 x front",
       false,
       "DuuuuuuuuU"
       "dDddddddddU"
       "dDuuU",
       14,
       0,
       9,
       7,
       7,
       {9 + 16 * 0, 14 + 16 * 9, 0}},
      {"active: byte 1 front compression + 16 x rear rebound, byte 2 rear compression + 16 x front rebound",
       true,
       "dDuU"
       "dDdU"
       "dDddU",
       7,
       8,
       7,
       6,
       5,
       {6 + 16 * 8, 7 + 16 * 5, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    apriHp4(19, c.attive);
    EXPECT_EQ(value(0), "0   ") << "a stored 7 is the middle";
    pushes();
    press(c.tasti);
    EXPECT_EQ(saved("conversionSettings.cfg", "I,COM_REAR"), std::to_string(c.comRear));
    EXPECT_EQ(saved("conversionSettings.cfg", "I,REB_REAR"), std::to_string(c.rebRear));
    EXPECT_EQ(saved("conversionSettings.cfg", "I,FRONT"), std::to_string(c.front));
    EXPECT_EQ(saved("conversionSettings.cfg", "I,COM_FRONT"), std::to_string(c.comFront));
    EXPECT_EQ(saved("conversionSettings.cfg", "I,REB_FRONT"), std::to_string(c.rebFront));
    const std::vector<std::vector<int>> inviati = comandi(kComando8A);
    ASSERT_EQ(inviati.size(), 3u) << "one command at each end of an edit";
    EXPECT_EQ(inviati.back(), c.comando);
    press("U");
    EXPECT_EQ(current(), PageId::kMenuIngressi2Page);
  }
}

TEST_F(Hp4PageTest, LeavingWithoutAnEditStoresAndSendsNothing) {
  impostaTipoMotoSenzaSeguito(19);
  conversionSettings.setComRear(3);
  conversionSettings.salva();
  mostraHp4(false);
  pushes();
  press("ddU");
  EXPECT_EQ(current(), PageId::kMenuIngressi2Page);
  EXPECT_TRUE(comandi(kComando8A).empty());
  EXPECT_EQ(saved("conversionSettings.cfg", "I,COM_REAR"), "3");
}

// The calibration asks the board with byte 3 at 1 (the controller's reset of
// its flag); the ECU's bit arriving during the 6 s means done on the HP4 and
// an error on the later models.
TEST_F(Hp4PageTest, TheCalibrationEndsWithTheModelsReadingOfTheECUsBit) {
  const struct {
    unsigned modello;
    bool bit;
    const char* esito;
  } cases[] = {
      {19, true, "<P ALIGN=CENTER><br> Calibrazione completata <br></P>"},
      {19, false, "<P ALIGN=CENTER><br> Errore calbrazione <br></P>"},
      {108, true, "<P ALIGN=CENTER><br> Errore calbrazione <br></P>"},
      {43, false, "<P ALIGN=CENTER><br> Calibrazione completata <br></P>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.modello) + (c.bit ? " bit" : " no bit"));
    apriHp4(c.modello, false);
    cockpit->flagHp4 = false;
    cockpit->modelCalls.clear();
    notices->texts.clear();
    const bool bit = c.bit;
    notices->duringNotice = [this, bit] { cockpit->flagHp4 = bit; };
    // Up to the calibration row: past the user map row on the later models.
    press(std::string(c.modello == 19 ? "u" : "uu") + "D");
    EXPECT_EQ(cockpit->modelCalls, std::vector<std::string>{"azzeraSospensioniHp4"});
    EXPECT_EQ(notices->texts,
              (std::vector<QString>{"<P ALIGN=CENTER><br> Calibrazione in corso... <br></P>", c.esito}));
    EXPECT_FALSE(isEditing(5));
    notices->duringNotice = nullptr;
  }
}

TEST_F(Hp4PageTest, TheUserMapRowLeadsToPage33OnTheLaterModelsOnly) {
  apriHp4(43, true);
  press("u");
  ASSERT_EQ(cursor(), 6);
  EXPECT_EQ(caption(6), "User Map");
  press("D");
  EXPECT_EQ(current(), PageId::kUserBmwPage);
  apriHp4(19, true);
  EXPECT_EQ(cursori("udd"), (std::vector<int>{5, 0, 1})) << "no row 6 on the HP4";
}

TEST_F(Hp4PageTest, AModelChangeWhileThePageLivesChangesItsRowsAtTheNextShow) {
  apriHp4(43, false);
  press("u");
  ASSERT_EQ(cursor(), 6);
  press("U");
  impostaTipoMotoSenzaSeguito(19);
  apri(PageId::kHp4Page);
  EXPECT_EQ(cursor(), 0);
  EXPECT_EQ(cursori("u"), std::vector<int>{5}) << "the HP4 has no user map row";
  EXPECT_TRUE(rows()->captionLabel(6)->isHidden());
}

}  // namespace
