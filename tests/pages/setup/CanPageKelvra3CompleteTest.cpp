/*
 * Drives the CAN channel page by key strings and checks its layouts, its limits and the moment
 * each change is stored. One set of rows serves the general channel 0, the fixed channels 1 to 7
 * and the user channels from 8 on, and the channel's type picks which rows can be visited and what
 * they mean. A type change reaches canSettings at each step, text fields when their edit ends, and
 * the file when the page is left or an edit ends on channel 0. The last fixture adds a CAN manager
 * and a simulator to follow a bitrate change down to the shell commands.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <vector>

#include "can/CanSettings.h"
#include "can/gestorecanbus.h"
#include "core/AcquisitionSettings.h"
#include "pages/setup/CanPageKelvra3Complete.h"
#include "platform/ShellCommand.h"
#include "sim/CanSimulator.h"
#include "tests/support/BoardPageFixture.h"
#include "tests/support/PortaBusVirtuale.h"
#include "tests/support/QtPrinters.h"
#include "ui/EditableNumericLabel.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"

namespace {

// Row indices, named after the CAN decoding layout. Other layouts reuse the rows: on channel 0
// kType and kName hold the two bitrates and kMinimum and kMaximum the bus states, and the gear's
// own input puts its voltages on kName to kMsb.
enum Row { kChannel, kType, kName, kRate, kMinimum, kMaximum, kIdentifier, kLsb, kMsb, kFormat, kOptions };

class CanPageTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    registerCockpitPage<CanPageKelvra3Complete>(PageId::kCanPageKelvra3Complete);
    standIns();
    // The recorded commands are static and outlive a test, so each test starts with none.
    ShellCommand::clearRecorded();
  }
  // From the configuration menu, as the rider gets there.
  CanPageKelvra3Complete* page() {
    // The menu lies under the page, so a long UP on the page has somewhere to return to.
    open(PageId::kMenuConfiguraPage);
    controller->goToPage(PageId::kCanPageKelvra3Complete);
    return dynamic_cast<CanPageKelvra3Complete*>(top());
  }
  // Opens the page (on the channel and row it was left on) and steps the
  // channel row to a channel, the cursor on row 0.
  CanPageKelvra3Complete* channel(int n) {
    CanPageKelvra3Complete* p = page();
    while (cursor() != kChannel) press("d");
    const int from = p->getCanale();
    // D opens the edit of the channel row, one press per channel follows, and U ends it: from 0 to
    // 20 that is D, twenty u, U. With n equal to the current channel the edit is still opened and
    // closed, and on channel 0 that end saves the file and restarts the buses.
    press("D" + std::string(std::size_t(std::abs(n - from)), n > from ? 'u' : 'd') + "U");
    EXPECT_EQ(p->getCanale(), n);
    return p;
  }
  // The rows DN (or UP) visits from row 0 until it is back there.
  std::vector<int> walk(const char* key) {
    std::vector<int> rows{cursor()};
    // Expects the cursor on row 0 at the start. With 11 rows the eleventh press is back on row 0
    // at the latest, so the limit of 12 only ends a walk that never returns.
    for (int i = 0; i < 12; ++i) {
      press(key);
      if (cursor() == 0) break;
      rows.push_back(cursor());
    }
    return rows;
  }
  // Tells whether the file exists, not when it was written, so it can prove no more than the first
  // save of a test.
  bool fileSaved() const { return exists("/home/root/settings/canSettings.cfg"); }
};

TEST_F(CanPageTest, TheGeneralChannelShowsTheBitratesAndTheBuses) {
  CanPageKelvra3Complete* p = page();
  EXPECT_EQ(value(kChannel), "Generale");
  EXPECT_EQ(caption(kType), "Baud rate can 1:");
  EXPECT_EQ(value(kType), "125kbit/s");
  EXPECT_EQ(caption(kName), "Baud rate can 2:");
  EXPECT_EQ(value(kName), "250kbit/s");
  EXPECT_EQ(caption(kMinimum), "Status Can 1: ");
  EXPECT_EQ(value(kMinimum), "Disconnesso");
  EXPECT_EQ(value(kMaximum), "Disconnesso");
  EXPECT_EQ(value(kRate), "");
  EXPECT_EQ(caption(kOptions), " ");
  // The state is pushed into the page directly; with no edit open the row follows at once, without
  // a key press.
  p->setCan1Connesso(true);
  EXPECT_EQ(value(kMinimum), "Connesso");
  EXPECT_EQ(value(kMaximum), "Disconnesso");
  screenshot("page53_CanPage_general");
}

TEST_F(CanPageTest, RowsVisitedByChannelAndType) {
  const struct {
    const char* what;
    int channel;
    int type;
    std::vector<int> rows;
  } cases[] = {
      {"general", 0, 0, {0, 1, 2}},
      {"a fixed channel with its preset", 2, 0, {0, 1}},
      {"wheel speed from its own input", 2, 1, {0, 1}},
      {"water from its own input", 4, 1, {0, 1, 4, 5, 6}},
      {"gear from its own input", 7, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"oil decoded from CAN", 5, 2, {0, 1, 4, 5, 6, 7, 8, 9, 10}},
      {"gear decoded from CAN", 7, 2, {0, 1, 4, 5, 6, 7, 8, 9, 10}},
      {"a user channel off", 20, 0, {0, 1}},
      {"a user channel of the preset", 20, 10, {0, 1}},
      {"a user channel from an input", 20, 4, {0, 1, 2, 3, 4, 5, 6}},
      {"a user channel decoded from CAN", 20, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"a type out of range reads as off", 20, 15, {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // On channel 0 the type field holds the bitrate code of bus 1, so it is left alone.
    if (c.channel != 0) canSettings.setTipoCanale(c.channel, c.type);
    channel(c.channel);
    EXPECT_EQ(walk("d"), c.rows);
    std::vector<int> up{0};
    // UP visits the same rows backwards after row 0. Stopping one short of rend() leaves out the
    // leading 0: {0, 1, 4} gives {0, 4, 1}.
    up.insert(up.end(), c.rows.rbegin(), c.rows.rend() - 1);
    EXPECT_EQ(walk("u"), up);
  }
}

TEST_F(CanPageTest, TheChannelRowStopsAtItsEnds) {
  CanPageKelvra3Complete* p = page();
  press("DdU");
  EXPECT_EQ(p->getCanale(), 0);
  canSettings.setTipoCanale(135, 9);
  p = channel(134);
  press("DuuuU");
  EXPECT_EQ(p->getCanale(), 135);
  // User channels are numbered after the seven fixed ones: 135 - 7 = 128.
  EXPECT_EQ(value(kChannel), "Can channel 128");
  EXPECT_EQ(value(kName), "canale128");
}

TEST_F(CanPageTest, TypesAndTheirLayouts) {
  const struct {
    const char* what;
    int channel;
    const char* keys;
    int stored;
    const char* shown;
    const char* captionOfRow4;
  } cases[] = {
      {"a user channel up to its preset", 20, "uuuuuuuuuuuu", 10, "Default", " "},
      {"to an input", 20, "uuu", 3, "Input3", "Valore minimo:"},
      {"to CAN", 20, "uuuuuuuuu", 9, "Can Bus input", "Guadagno:"},
      {"a fixed channel up to CAN", 3, "uuuu", 2, "Can Bus input", "Guadagno:"},
      {"a fixed channel's own input", 6, "u", 1, "Ingresso benzina", "Valore minimo:"},
      {"the gear's own input", 7, "u", 1, "Ingresso neutro", "Tensione 3a marcia[V]:"},
      {"bus 1 up to 1 Mbit/s", 0, "uuuuu", 3, "1Mbit/s", "Status Can 1: "},
      {"and down to 125 kbit/s", 0, "uuddddd", 0, "125kbit/s", "Status Can 1: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts every case at the bottom of its range, so the count of u gives the code: three reach 3,
    // and twelve stop at 10. Fixed channels run from 0 to 2, and the bitrates of channel 0 from 0
    // to 3.
    canSettings.setTipoCanale(c.channel, 0);
    channel(c.channel);
    press("dD");
    press(c.keys);
    EXPECT_EQ(cursor(), kType);
    EXPECT_EQ(value(kType), c.shown);
    EXPECT_EQ(caption(kMinimum), c.captionOfRow4);
    // The edit is still open here: the type is stored at each step, and the layout has already
    // changed with it.
    EXPECT_EQ(canSettings.getTipoCanale(c.channel), c.stored);
    press("U");
  }
}

// The same two fields hold minimum and maximum for an input but gain and offset for CAN decoding,
// so values from one side make no sense on the other. The defaults are 0 and 1023 for an input,
// gain 1 and offset 0 for CAN.
TEST_F(CanPageTest, ATypeChangeAcrossCanDecodingResetsTheScaling) {
  const struct {
    const char* what;
    int channel;
    int from;
    const char* keys;
    float minimum;
    float maximum;
  } cases[] = {
      {"CAN to an input: 0 to 1023", 20, 9, "dddddd", 0, 1023},
      {"an input to CAN: gain 1, offset 0", 20, 3, "uuuuuu", 1, 0},
      {"between two inputs: kept", 20, 1, "u", 5, 50},
      {"off to the preset: nothing", 20, 0, "dddddddddd", 5, 50},
      {"the gear's own input to CAN", 7, 1, "u", 1, 0},
      {"the gear from CAN to the preset", 7, 2, "dd", 0, 1023},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    canSettings.setTipoCanale(c.channel, c.from);
    // 5 and 50 match none of the defaults, so a reset can be told from values that were kept.
    canSettings.setMinimo(c.channel, 5);
    canSettings.setMassimo(c.channel, 50);
    channel(c.channel);
    press(std::string("dD") + c.keys);
    // Nothing until the edit ends.
    EXPECT_EQ(canSettings.getMinimo(c.channel), 5.0f);
    press("U");
    EXPECT_EQ(canSettings.getMinimo(c.channel), c.minimum);
    EXPECT_EQ(canSettings.getMassimo(c.channel), c.maximum);
    // Brings the cursor from the type row back to row 0.
    press("u");
  }
  // The refresh after the check shows the stored values in the general format.
  canSettings.setTipoCanale(20, 9);
  channel(20);
  press("dDdddddddU");
  EXPECT_EQ(value(kMinimum), "0");
  EXPECT_EQ(value(kMaximum), "1023");
}

TEST_F(CanPageTest, EndingAnEditOnTheGeneralChannelSavesAndRestartsTheBuses) {
  page();
  // Opens and closes the edit of bus 1's bitrate without a step; on the general channel the end of
  // the edit is enough, whether or not a value changed.
  press("dDU");
  EXPECT_TRUE(fileSaved());
  EXPECT_EQ(cockpit->riavviiCanForzati, 1);
  // Even an edit of the channel row that changed nothing.
  press("uDU");
  EXPECT_EQ(cockpit->riavviiCanForzati, 2);
  EXPECT_EQ(cursor(), kChannel);
}

TEST_F(CanPageTest, EditsOfOtherChannelsWriteNoFile) {
  canSettings.setTipoCanale(20, 9);
  channel(20);
  // The CAN layout of a user channel skips no row, so seven DN reach row 7, the LSB byte, and one
  // UP makes it 1.
  press("dddddddDuU");
  EXPECT_EQ(canSettings.getByteLsb(20), 1);
  EXPECT_FALSE(fileSaved());
  EXPECT_EQ(cockpit->riavviiCanForzati, 0);
  // Leaving saves the file, zeroes the controller's values and rebuilds the
  // CAN lists, and puts the cursor back on row 0.
  press("U");
  EXPECT_EQ(current(), PageId::kMenuConfiguraPage);
  EXPECT_TRUE(fileSaved());
  // The record in the file begins with the channel's type, here 9 for CAN decoding.
  EXPECT_EQ(saved("canSettings.cfg", "canale20").substr(0, 2), "9,");
  EXPECT_EQ(cockpit->azzeramentiValoriCanali, 1);
  EXPECT_EQ(cockpit->elenchiIndirizzi, 1);
  CanPageKelvra3Complete* p = page();
  EXPECT_EQ(p->getCanale(), 20) << "the page opens on the channel it was left on";
  EXPECT_EQ(cursor(), kChannel);
}

TEST_F(CanPageTest, TheStatusRowsFollowTheBusesOnlyWhileShown) {
  CanPageKelvra3Complete* p = page();
  // An edit of row 1 holds them; an edit of row 0 does not.
  press("dD");
  // The page keeps the new state while the open edit holds back the drawing, and shows it once U
  // ends the edit.
  p->setCan1Connesso(true);
  EXPECT_EQ(value(kMinimum), "Disconnesso");
  press("U");
  EXPECT_EQ(value(kMinimum), "Connesso") << "the state received shows at the next refresh";
  press("uD");
  p->setCan2Connesso(true);
  EXPECT_EQ(value(kMaximum), "Connesso");
  // The u steps the channel from 0 to 1 in the edit that is still open.
  press("uU");
  // Another channel shows no state.
  ASSERT_EQ(p->getCanale(), 1);
  p->setCan1Connesso(false);
  EXPECT_EQ(value(kMinimum), " ");
}

TEST_F(CanPageTest, TextFieldsEditedInPlace) {
  canSettings.setTipoCanale(30, 9);
  canSettings.setMinimo(30, 1);
  canSettings.setIndirizzo(30, "0256");
  channel(30);
  // Name: the first character one step on.
  press("ddD");
  EXPECT_TRUE(isEditing(kName));
  press("uU");
  // The name edit starts on the first character, so c becomes d. The default name of channel 30
  // carries its user number, 30 - 7 = 23.
  EXPECT_EQ(canSettings.getNomeCanale(30), "danale23");
  // Gain: the last digit one up, and a refresh in between keeps the typed text.
  press("ddDu");
  // Down and up again leaves the typed 2 in place while canSettings still holds 1.
  press("d");
  press("u");
  screenshot("page53_CanPage_editingTheGain");
  EXPECT_EQ(canSettings.getMinimo(30), 1.0f) << "stored when the edit ends";
  press("U");
  EXPECT_EQ(canSettings.getMinimo(30), 2.0f);
  EXPECT_EQ(value(kMinimum), "2");
  // Identifier: digits changed in place, the length kept.
  press("ddDuuDdU");
  // This edit starts on the last digit: two UP turn the 6 of 0256 into 8, the long DN moves left
  // to the 5, and DN makes it 4.
  EXPECT_EQ(canSettings.getIndirizzo(30), "0248");
}

TEST_F(CanPageTest, NumberedRowsStopAtTheirLimits) {
  canSettings.setTipoCanale(40, 9);
  channel(40);
  const struct {
    int row;
    const char* keys;
    const char* shown;
  } cases[] = {
      {kRate, "uuuuuu", "500Hz"}, {kRate, "dddddd", "10Hz"},    {kLsb, "uuuuuuuuu", "7"},
      {kMsb, "ddd", "0"},         {kFormat, "uuu", "Signed16"}, {kFormat, "ddd", "Unsigned"},
  };
  // The cases build on each other: the rate goes down from the 500Hz the first one left. The
  // cursor wraps round, so rows may come in any order.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    while (cursor() != c.row) press("d");
    press(std::string("D") + c.keys + "U");
    EXPECT_EQ(value(c.row), c.shown);
  }
  // An input's sensor type on row 6.
  canSettings.setTipoCanale(41, 2);
  channel(41);
  EXPECT_EQ(caption(kIdentifier), "Tipo sensore:");
  screenshot("page53_CanPage_input");
  // UP from row 0 wraps to the last row of the input layout, which is row 6. The sensor types stop
  // at code 3.
  press("uDuuuuU");
  EXPECT_EQ(value(kIdentifier), "parametrico C");
  EXPECT_EQ(canSettings.getTipoSensore(41), 3);
  press("DddddddU");
  EXPECT_EQ(value(kIdentifier), "lineare");
}

TEST_F(CanPageTest, LoggingRatesOfTheFixedAndPresetChannels) {
  acquisitionSettings.setAcquisitionFrequency(100);
  channel(2);
  EXPECT_EQ(value(kRate), " ") << "not shown in the preset layout";
  canSettings.setTipoCanale(2, 2);
  // The page is opened again so that it shows the type just set from outside.
  channel(2);
  EXPECT_EQ(value(kRate), "100Hz") << "channels 1 to 3 at the acquisition rate";
  acquisitionSettings.setAcquisitionFrequency(10);
  channel(2);
  EXPECT_EQ(value(kRate), "10Hz");
  canSettings.setTipoCanale(5, 2);
  channel(5);
  EXPECT_EQ(value(kRate), "10Hz") << "channels 4 to 7 at 10 Hz";

  // A preset user channel shows the preset's rate, not the stored one.
  conversionSettings.setTipoMoto(61);
  ASSERT_TRUE(canSettings.isDefaultPresente(8));
  canSettings.setTipoCanale(8, 10);
  // Code 4 would read 500Hz, which sets the stored rate apart from a preset with another one.
  canSettings.setFrequenza(8, 4);
  // Indexed by the rate code, so code 1 is 10Hz.
  const char* const rates[] = {"1Hz", "10Hz", "100Hz", "200Hz", "500Hz"};
  channel(8);
  EXPECT_EQ(value(kRate), rates[canSettings.getFrequenzaDefault(8)]);
  conversionSettings.setTipoMoto(8);
  canSettings.setTipoCanale(8, 10);
  channel(8);
  // With this model the row shows the text of the stored code 4.
  EXPECT_EQ(value(kRate), "500Hz");
}

TEST_F(CanPageTest, TheGearVoltages) {
  canSettings.setTipoCanale(7, 1);
  CanPageKelvra3Complete* p = channel(7);
  // In row order: first to sixth gear, then neutral on kMsb with 1.1.
  const char* const shown[] = {"0.5", "1.2", "1.3", "1.4", "1.5", "1.6", "1.1"};
  for (int row = kName; row <= kMsb; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(p->campoMarcia(row)->text(), shown[row - kName]);
    // The voltages have fields of their own, so the ordinary value labels of these rows stay
    // blank.
    EXPECT_EQ(value(row), " ");
  }
  EXPECT_EQ(caption(kName), "Tensione 1a marcia[V]:");
  // This layout widens the caption to 445; the others go back to 345, as checked at the end.
  EXPECT_EQ(rows()->captionLabel(kName)->width(), 445);
  screenshot("page53_CanPage_gear");
  // Neutral: the last digit one up.
  press("ddddddddD");
  // Yellow marks the field being edited.
  EXPECT_TRUE(p->campoMarcia(kMsb)->palette().color(QPalette::WindowText) == Qt::yellow);
  press("uU");
  // Index 1 holds neutral, although its row comes last: 1.1 plus one step of the last digit gives
  // 1.2.
  EXPECT_FLOAT_EQ(canSettings.getSoglia(1), 1.2f);
  press("U");
  EXPECT_EQ(saved("canSettings.cfg", "soglia1").substr(0, 3), "1.2");
  // Any other layout blanks the gear fields.
  page();
  // Steps from channel 7 to 6. The pointer p still serves, because the page object is kept from
  // one show to the next.
  press("DdU");
  EXPECT_EQ(p->campoMarcia(kName)->text(), " ");
  EXPECT_EQ(rows()->captionLabel(kName)->width(), 345);
}

TEST_F(CanPageTest, TheOptionsRowOpensTheChannelsOptions) {
  canSettings.setTipoCanale(30, 9);
  channel(30);
  // UP wraps from row 0 to the options row, where a long DN opens a page instead of an edit.
  press("uD");
  EXPECT_EQ(current(), PageId::kCanOptionPage);
  EXPECT_EQ(cockpit->canaleCanInModifica, 30);
  EXPECT_FALSE(fileSaved());
  controller->back();
  EXPECT_EQ(current(), PageId::kCanPageKelvra3Complete);
  // Coming back from the options keeps the cursor on its row, whereas leaving by a long UP puts it
  // on row 0.
  EXPECT_EQ(cursor(), kOptions);
}

TEST_F(CanPageTest, StoredCodesOutOfRange) {
  canSettings.setTipoCanale(0, 7);
  canSettings.setTipoCanale(20, 15);
  canSettings.setFrequenza(21, 9);
  canSettings.setTipoCanale(21, 9);
  page();
  EXPECT_EQ(value(kType), "error");
  channel(20);
  EXPECT_EQ(value(kType), "Spento");
  // DN brings it back into range, one a press.
  press("dDddddd");
  // Five DN from 15 give 10, the highest valid type of a user channel.
  EXPECT_EQ(value(kType), "Default");
  EXPECT_EQ(canSettings.getTipoCanale(20), 10);
  // Ends the type edit, goes up to row 0 and steps the channel from 20 to 21.
  press("UuDuU");
  // Showing the channel does not correct the stored code.
  EXPECT_EQ(canSettings.getFrequenza(21), 9);
  EXPECT_EQ(value(kRate), "10Hz") << "a rate code without a text leaves the previous channel's";
}

// The page with the CAN manager of the dashboard on the virtual buses, where
// the simulator plays a motorcycle's ECU.
class CanPageBusTest : public CanPageTest {
 protected:
  void SetUp() override {
    CanPageTest::SetUp();
    usaPortaBusVirtuale();
    conversionSettings.setTipoMoto(61);
    simulator = std::make_unique<CanSimulator>();
    // The simulator plays the same model as the one set in conversionSettings, so its frames are
    // those the manager decodes.
    simulator->setTipoMoto(61);
    ASSERT_TRUE(simulator->avvia());
    manager = std::make_unique<gestorecanbus>();
    manager->connettiDevice();
    // Passes the restart that the page asks of the cockpit on to the manager.
    cockpit->onForzaRiavvioCan = [this] { manager->forzaRiavvioCan(); };
  }
  void TearDown() override {
    // The callback uses the manager, so it is removed before the manager is destroyed.
    cockpit->onForzaRiavvioCan = nullptr;
    manager.reset();
    simulator.reset();
    CanPageTest::TearDown();
  }
  bool can0Traffic() {
    // Clears the connected state first, so that only frames read from now on count. The wait then
    // reads the bus until can0 shows as connected or five seconds have passed.
    manager->resetConnessioneCan();
    return QTest::qWaitFor(
        [this] {
          manager->leggiCan();
          return manager->getCan1Connesso();
        },
        5000);
  }

  std::unique_ptr<CanSimulator> simulator;
  std::unique_ptr<gestorecanbus> manager;
};

TEST_F(CanPageBusTest, ABitrateChangeRestartsTheBusesWithTheNewBitrates) {
  ASSERT_TRUE(can0Traffic());
  canSettings.setTipoCanale(0, 0);
  // On channel 0 the type is the code of bus 1 and the rate that of bus 2: 0 for 125 kbit/s, 1 for
  // 250 and 3 for 1 Mbit/s.
  canSettings.setFrequenza(0, 1);
  page();
  // Drops the commands recorded while the manager connected, so the next ones belong to the
  // restart.
  ShellCommand::clearRecorded();
  // Waits for the four commands of a full restart, two down and two up, then empties the record
  // for the next call.
  const auto restartLines = [] {
    // The restart's second part runs 10 ms after the edit ends.
    EXPECT_TRUE(QTest::qWaitFor([] { return ShellCommand::recorded().size() >= 4; }, 5000));
    const std::vector<std::string> lines = ShellCommand::recorded();
    ShellCommand::clearRecorded();
    return lines;
  };
  // Bus 1 to 250 kbit/s: saved, then the buses down and up again.
  press("dDuU");
  EXPECT_EQ(saved("canSettings.cfg", "canale0").substr(0, 4), "1,ca");
  EXPECT_EQ(restartLines(),
            (std::vector<std::string>{"ip link set down can0 ", "ip link set down can1 ",
                                      "ip link set up can0 type can bitrate 250000 restart-ms 100",
                                      "ip link set up can1 type can bitrate 250000 restart-ms 100"}));
  EXPECT_TRUE(can0Traffic());
  // Bus 2 to 1 Mbit/s.
  press("dDuuU");
  // Two UP take bus 2 from code 1 to 3. Both buses go down and up again although the bitrate of
  // bus 1 stays the same.
  EXPECT_EQ(restartLines(),
            (std::vector<std::string>{"ip link set down can0 ", "ip link set down can1 ",
                                      "ip link set up can0 type can bitrate 250000 restart-ms 100",
                                      "ip link set up can1 type can bitrate 1000000 restart-ms 100"}));
  // The buses are connected again and deliver frames.
  EXPECT_TRUE(can0Traffic());
  EXPECT_EQ(saved("canSettings.cfg", "canale0").substr(0, 10), "1,canaleBa");
  EXPECT_EQ(canSettings.getFrequenza(0), 3);
}

}  // namespace
