/*
 * Drives the alarm page with key strings (u and d short, U and D long presses of UP and DN) and
 * checks its lines, the settings files, the writes to the simulated board and the notices. The
 * slot line selects the alarm whose channel, direction, threshold and blink lines follow it, and
 * the kind of slot decides which of them the cursor can reach. Ending an edit or leaving the page
 * saves the settings and sends them on. The settings objects are shared, so values written by one
 * case remain for the next unless it sets them again.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <memory>
#include <vector>

#include "can/CanSettings.h"
#include "core/AlarmSettings.h"
#include "core/OpzioniSettings.h"
#include "core/Paths.h"
#include "core/VisualSettings.h"
#include "pages/setup/AllarmiPage.h"
#include "tests/support/BoardPageFixture.h"
#include "tests/support/QtPrinters.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/SbkSettings.h"

namespace {

// Line indexes in cursor order. The tests compare them by position too: anything below kSlot lies
// above the lines of the selected slot.
enum Line { kPower, kRpmConfig, kSingle, kOverRev, kTest, kSlot, kChannel, kDirection, kThreshold, kBlink };

constexpr int kBrightnessTest = 0x81;
constexpr int kLedPower = 0x84;
const QString kBoardAway =
    "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Scheda non raggiungibile:<br>le impostazioni "
    "salvate<br>verranno inviate di nuovo</P>";
const QString kFailedSave =
    "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Impostazioni non salvate:<br>memoria non "
    "scrivibile</P>";

// Builds a slot's settings. Channels count from 0, so 2 is analog input 3 and 8 is the engine
// speed; the directions used here are 0 off, 2 Minore, 3 Maggiore and 4 Tyre Temperature.
AlarmChannel record(int channel, int direction, float threshold, bool blink) {
  AlarmChannel r;
  r.canaleAssociato = std::uint32_t(channel);
  r.dirSoglia = std::uint32_t(direction);
  r.soglia = threshold;
  r.ledEffect = blink;
  return r;
}

// Page 11 over the main menu, on alarm and shift-light settings of the test's own.
class AllarmiPageTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    // No CAN channel on unless a test says so.
    for (int c = 8; c < CanSettings::kNumeroCanali; ++c) canSettings.setTipoCanale(c, 0);
    registerPage<AllarmiPage>(PageId::kAllarmiPage, i2c.get(), static_cast<CockpitAccess*>(cockpit.get()));
    standIns();
  }
  void page() {
    open(PageId::kMenuPage);
    controller->goToPage(PageId::kAllarmiPage);
    ASSERT_EQ(current(), PageId::kAllarmiPage);
    // Takes away the board writes made so far, so that a test counts just the ones it causes
    // itself.
    pushes();
  }
  void toLine(int line) {
    // Twelve presses pass all ten lines. The bound makes an unreachable line fail the check below
    // instead of looping forever.
    for (int i = 0; i < 12 && cursor() != line; ++i) press("d");
    ASSERT_EQ(cursor(), line);
  }
  // The slot chosen on "Allarme led:"; the confirmation saves.
  void selectSlot(int slot) {
    toLine(kSlot);
    press("D");
    // The page pads slot numbers to two characters, so slot 7 is compared as " 7".
    const QString shown = QString::asprintf("%2d", slot);
    // Slot numbers go up to 44, so 50 presses cover a whole turn from any starting slot.
    for (int i = 0; i < 50 && value(kSlot) != shown; ++i) press("u");
    press("U");
    ASSERT_EQ(value(kSlot), shown);
  }
  // The lines DN short reaches from "Allarme led:" until it is back on the first line.
  std::vector<int> slotLinesReached() {
    toLine(kSlot);
    std::vector<int> reached;
    // At most four lines follow the slot line, so six presses are enough to wrap to the top, where
    // the loop stops.
    for (int i = 0; i < 6; ++i) {
      press("d");
      if (cursor() < kSlot) break;
      reached.push_back(cursor());
    }
    return reached;
  }
  // Text of the dialog now open, empty when none is visible; hidden dialogs left over from earlier
  // steps are passed over.
  QString box() const {
    for (QDialog* b : top()->findChildren<QDialog*>())
      if (b->isVisible()) return b->findChild<QLabel*>()->text();
    return QString();
  }
  // Text colour of a line's value; grey marks a line that cannot be edited.
  QColor colour(int line) const { return rows()->valueLabel(line)->palette().color(QPalette::WindowText); }
  // The files store each slot's settings under a key ending in its number, such as soglia_12.
  std::string slotKey(const char* key, int slot) const {
    return saved("alarmSettings.cfg", key + std::to_string(slot));
  }
};

TEST_F(AllarmiPageTest, TheLedPowerGoesToTheBoardAsOneTwoOrThree) {
  // A contrast that differs from every power code, so the second byte sent can be recognised.
  opzioniSettings.setContrast(7);
  const struct {
    unsigned stored;
    const char* shown;
    // The board's code is the stored level plus 1, and a stored level above 2 counts as the
    // highest: 5 is sent as 3.
    int code;
  } cases[] = {{0, " BASSA", 1}, {1, " MEDIA", 2}, {2, "    ALTA", 3}, {5, "    ALTA", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    alarmSettings.setLedPower(c.stored);
    page();
    EXPECT_EQ(value(kPower), c.shown);
    // The counter runs on through the cases, so each one compares with its own starting value.
    const int sbk = cockpit->reinviaFrasiSbkCalls;
    press("U");
    EXPECT_EQ(current(), PageId::kMenuPage) << "leaving saves and goes back";
    const std::vector<SimulatedBoard::Scrittura> sent = pushes();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].comando, kLedPower);
    EXPECT_EQ(std::vector<int>(sent[0].dati, sent[0].dati + 3), (std::vector<int>{c.code, 7, 1}));
    EXPECT_EQ(cockpit->reinviaFrasiSbkCalls, sbk + 1) << "the shift-light sentence goes again";
  }
  // The three levels wrap both ways.
  page();
  // From ALTA, shown for the stored 5, UP goes round to BASSA and DN back again; the save then
  // writes 2.
  press("Du");
  EXPECT_EQ(value(kPower), " BASSA");
  press("d");
  EXPECT_EQ(value(kPower), "    ALTA");
  press("U");
  EXPECT_EQ(saved("alarmSettings.cfg", "ledPower"), "2");
}

TEST_F(AllarmiPageTest, TheBrightnessTest) {
  page();
  toLine(kTest);
  press("D");
  EXPECT_EQ(pushedCommands(), std::vector<int>{kBrightnessTest});
  ASSERT_EQ(notices->texts.size(), 1u);
  EXPECT_EQ(notices->texts.back(), "<P ALIGN=CENTER>Test luminosita  <br>in corso</P>");
  // The line acts on the key at once and opens no edit, so no U is needed to finish.
  EXPECT_FALSE(isEditing(kTest));
  // Makes the next 1000 transfers fail, so that repeated attempts by the sender do not get through
  // either.
  board->falliscePerTrasferimenti(1000);
  press("D");
  EXPECT_EQ(notices->texts.back(), kBoardAway);
  board->falliscePerTrasferimenti(0);
}

// The thresholds start at the minimum and rise by a seventh of the range in whole numbers: (15000
// - 4000) / 7 = 1571, so the second is 5571 and the seventh 4000 + 6 * 1571 = 13426. With the
// range upside down the step is (2000 - 9000) / 7 = -1000, which needs signed arithmetic.
TEST_F(AllarmiPageTest, TheTopRowBecomesTheRevLightOverTheRevCounterRange) {
  const struct {
    const char* what;
    unsigned minimum;
    unsigned maximum;
    const char* thresholds[7];
  } cases[] = {
      {"rising", 4000, 15000, {"4000", "5571", "7142", "8713", "10284", "11855", "13426"}},
      {"a range upside down falls", 9000, 2000, {"9000", "8000", "7000", "6000", "5000", "4000", "3000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set again for each case, because the previous one saved the rev light as on (modRpm 0) and
    // switched slot 30 off.
    alarmSettings.setModRpm(1);
    alarmSettings.setCanaleAllarme(30, record(0, 2, 5, true));
    currentVisualSettings->setRpmMin(c.minimum);
    currentVisualSettings->setRpmMax(c.maximum);
    page();
    EXPECT_EQ(value(kRpmConfig), "OFF");
    toLine(kRpmConfig);
    press("Du");
    EXPECT_EQ(value(kRpmConfig), " ON");
    EXPECT_EQ(value(kSlot), " 1") << "slot 1 selected at once";
    EXPECT_EQ(value(kSingle), " OFF");
    // Drops earlier notices, so the count below covers the confirmation alone.
    notices->texts.clear();
    press("U");
    ASSERT_EQ(notices->texts.size(), 1u);
    EXPECT_EQ(notices->texts[0], "<P ALIGN=CENTER>Allarmi rpm configurati </P>");
    EXPECT_EQ(saved("alarmSettings.cfg", "modRpm"), "0");
    // Each of the seven slots becomes an engine speed alarm: channel 8, direction 3 (Maggiore), no
    // blinking.
    for (int slot = 1; slot <= 7; ++slot) {
      EXPECT_EQ(slotKey("soglia_", slot), c.thresholds[slot - 1]);
      EXPECT_EQ(slotKey("canaleAssociato_", slot), "8");
      EXPECT_EQ(slotKey("dirSoglia_", slot), "3");
      EXPECT_EQ(slotKey("ledEffect_", slot), "0");
    }
    EXPECT_EQ(slotKey("dirSoglia_", 30), "0") << "the coloured top-row alarms are off";
    EXPECT_EQ(pushedCommands(), std::vector<int>{kLedPower});
    // Slot 1 as the rev light: only its threshold can be reached, and the
    // rest of its lines are grey.
    EXPECT_EQ(value(kChannel), "RPM");
    EXPECT_EQ(value(kDirection), "Maggiore");
    EXPECT_EQ(value(kThreshold), QString(c.thresholds[0]).rightJustified(5));
    EXPECT_EQ(colour(kChannel), QColor(Qt::gray));
    EXPECT_EQ(colour(kBlink), QColor(Qt::gray));
    // Channel, direction and blink belong to the rev light now, so DN passes over them.
    EXPECT_EQ(slotLinesReached(), std::vector<int>{kThreshold});
    press("U");
  }
}

TEST_F(AllarmiPageTest, WithoutTheRevLightTheSingleLedLineIsSkippedAndAnEditClearsTheDownshift) {
  alarmSettings.setModRpm(1);
  // Set on purpose: the edit further down must store it as 0.
  alarmSettings.setGearDown(true);
  page();
  EXPECT_EQ(value(kSingle), "  ---");
  toLine(kRpmConfig);
  press("d");
  EXPECT_EQ(cursor(), kOverRev);
  press("DuU");
  EXPECT_EQ(value(kOverRev), " ON");
  EXPECT_EQ(saved("alarmSettings.cfg", "gearDown"), "0");
  EXPECT_EQ(saved("sbkSettings.cfg", "GEAR_ACTIVE"), "0") << "every save writes the per-gear switch off";
  // With the rev light the single LED toggles on and off.
  press("uDuU");
  // The cursor went up from the over-rev line to the rev light and switched it on, so DN no longer
  // skips the single LED line.
  press("dDu");
  EXPECT_EQ(value(kSingle), "  ON");
  press("u");
  EXPECT_EQ(value(kSingle), " OFF");
  press("uU");
  EXPECT_EQ(value(kSlot), " 0") << "the single LED on selects slot 0";
  EXPECT_EQ(saved("alarmSettings.cfg", "singleLed"), "1");
}

// UP runs from slot 7 through 24 to 44, then 8 to 23 and round to the start; with the rev light on
// it goes from 7 straight to 8. Model 14 has no slot 0, and model 16 passes over slot 9.
TEST_F(AllarmiPageTest, TheSlotOrderByTopRowModeAndModel) {
  const struct {
    const char* what;
    unsigned model;
    unsigned modRpm;
    int from;
    const char* key;
    int to;
  } cases[] = {
      {"rev light: 7 to 8", 8, 0, 7, "u", 8},
      {"rev light: 8 back to 7", 8, 0, 8, "d", 7},
      {"coloured top row: 7 to 24", 8, 1, 7, "u", 24},
      {"44 to 8", 8, 1, 44, "u", 8},
      {"23 wraps to 0", 8, 1, 23, "u", 0},
      {"0 wraps back to 23", 8, 1, 0, "d", 23},
      {"flag C: no slot 0", 14, 1, 23, "u", 1},
      {"flag B: 8 to 10", 16, 1, 8, "u", 10},
      {"flag B: 10 back to 8", 16, 1, 10, "d", 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    conversionSettings.setTipoMoto(c.model);
    alarmSettings.setModRpm(c.modRpm);
    page();
    // Of the models used here, 8 opens on slot 0 while 14 and 16 open on slot 1.
    EXPECT_EQ(value(kSlot), c.model == 8 ? " 0" : " 1") << "every show starts on slot 0, 1 with flag C";
    selectSlot(c.from);
    // selectSlot() has already ended its edit, so the slot line must be opened again before the
    // key under test.
    press("D");
    press(c.key);
    EXPECT_EQ(value(kSlot), QString::asprintf("%2d", c.to));
    // The first U ends the edit, the second leaves the page.
    press("U");
    press("U");
  }
}

// A line showing "---" is skipped by the cursor. The lamp and ABS slots also have a fixed channel,
// whose name is shown but cannot be reached.
TEST_F(AllarmiPageTest, WhatEachSlotShowsAndWhichOfItsLinesCanBeReached) {
  conversionSettings.setCanaleAnalogico(1, {"Oil P", 0, 10});
  // The lamp slots show these vehicle settings in place of an alarm record: 300 for the fuel, 105
  // for the water.
  conversionSettings.setSogliaBenzina(300);
  conversionSettings.setVersoBenzina(true);
  conversionSettings.setSogliaTemp(105);
  alarmSettings.setModRpm(1);
  alarmSettings.setCanaleAllarme(0, record(0, 2, 12.3f, true));
  // A lap comparison needs neither direction nor threshold, so the stored 3 and 7 appear as "---".
  alarmSettings.setCanaleAllarme(12, record(15, 3, 7, false));
  const struct {
    const char* what;
    unsigned model;
    int slot;
    const char* channel;
    const char* direction;
    const char* threshold;
    const char* blink;
    std::vector<int> lines;
  } cases[] = {
      {"an analog input",
       8,
       0,
       "Oil P",
       "Minore",
       "12.300",
       "ON",
       {kChannel, kDirection, kThreshold, kBlink}},
      {"a lap comparison", 8, 12, "< Best lap", "---", "---", "OFF", {kChannel, kBlink}},
      {"the fuel lamp", 8, 20, "Allarme benzina", "Minore", "300", "---", {kDirection, kThreshold}},
      {"the water lamp", 8, 22, "Allarme acqua", "---", "105", "---", {kThreshold}},
      {"the ABS of flag A", 16, 8, "ABS", "OFF", "---", "---", {kDirection}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    conversionSettings.setTipoMoto(c.model);
    page();
    selectSlot(c.slot);
    EXPECT_EQ(value(kChannel), c.channel);
    EXPECT_EQ(value(kDirection), c.direction);
    EXPECT_EQ(value(kThreshold), c.threshold);
    EXPECT_EQ(value(kBlink), c.blink);
    EXPECT_EQ(slotLinesReached(), c.lines);
    press("U");
  }
  page();
  selectSlot(8);
  screenshot("page11_AllarmiPage");
}

// Going up, the channels run 0 to 16, then 25 and 26, then 17 to 24, and after them the CAN
// channels switched on. A CAN settings record has the channel number 19 higher: record 10 is
// channel 29, record 40 is 59.
TEST_F(AllarmiPageTest, TheChannelOrder) {
  const struct {
    const char* what;
    std::vector<int> on;  // CAN settings records switched on
    int from;
    const char* key;
    int to;
  } cases[] = {
      {"after 16 the lap comparisons", {}, 16, "u", 25},
      {"then analog input 9", {}, 26, "u", 17},
      {"no CAN channel on: 24 wraps to 0", {}, 24, "u", 0},
      {"and 0 back to 24", {}, 0, "d", 24},
      {"a CAN channel on after 24", {10}, 24, "u", 29},
      {"DN from 0 to the last one on", {10, 40}, 0, "d", 59},
      {"one switched off is left for the next on", {40}, 35, "u", 59},
      {"or back to the one before", {10}, 35, "d", 29},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The switches outlive a case, so all are turned off before those of this case are turned on.
    for (int r = 8; r < CanSettings::kNumeroCanali; ++r) canSettings.setTipoCanale(r, 0);
    for (int r : c.on) canSettings.setTipoCanale(r, 1);
    alarmSettings.setCanaleAllarme(0, record(c.from, 0, 1, false));
    page();
    toLine(kChannel);
    press("D");
    press(c.key);
    press("U");
    // Read from the file, as ending the edit has already saved; the U after it leaves the page.
    EXPECT_EQ(slotKey("canaleAssociato_", 0), std::to_string(c.to));
    press("U");
  }
  // A CAN channel keeps its name from the CAN settings.
  canSettings.setTipoCanale(10, 1);
  // Channel 29 belongs to record 10, whose name the line must show.
  alarmSettings.setCanaleAllarme(0, record(29, 0, 1, false));
  page();
  EXPECT_EQ(value(kChannel), QString::fromStdString(canSettings.getNomeCanale(10)));
}

// The wider the input's scale, the fewer decimals: 2.7 reads "2.700" on a width of 5 and is
// rounded to "3" on 2000. The width is taken without its sign, so 100..0 counts as 100.
TEST_F(AllarmiPageTest, ThresholdsCarryTheDecimalsOfTheInputsScale) {
  const struct {
    const char* what;
    float minimum;
    float maximum;
    const char* shown;
  } cases[] = {
      {"0..5: 3 decimals", 0, 5, "2.700"},
      {"0..100: 2", 0, 100, "2.70"},
      {"exactly 1023: 1", 0, 1023, "2.7"},
      {"0..2000: none", 0, 2000, "3"},
      {"a falling scale counts its width", 100, 0, "2.70"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    conversionSettings.setCanaleAnalogico(3, {"In3", c.minimum, c.maximum});
    // Channel 2 is analog input 3, the one whose scale was just set.
    alarmSettings.setCanaleAllarme(0, record(2, 3, 2.7f, false));
    page();
    EXPECT_EQ(value(kThreshold), c.shown);
    press("U");
  }
}

// Each case starts from a known direction and checks the text after every single key. Engine speed
// has no Tyre Temperature, so DN from Spento gives Maggiore there and Tyre Temperature on an
// analog input. The fuel lamp has two directions, so either key switches to the other.
TEST_F(AllarmiPageTest, DirectionsByChannel) {
  const struct {
    const char* what;
    int slot;
    int channel;
    unsigned model;
    const char* keys;
    std::vector<const char*> shown;
  } cases[] = {
      {"analog: five directions",
       0,
       0,
       8,
       "uuuuu",
       {"Auto", "Minore", "Maggiore", "Tyre Temperature", "Spento"}},
      {"analog DN", 0, 0, 8, "d", {"Tyre Temperature"}},
      {"engine speed: four", 0, 8, 8, "uuuu", {"Auto", "Minore", "Maggiore", "Spento"}},
      {"engine speed DN", 0, 8, 8, "d", {"Maggiore"}},
      {"the fuel lamp toggles", 20, 0, 8, "uud", {"Maggiore", "Minore", "Maggiore"}},
      {"the ABS: UP on, DN off", 8, 0, 16, "ud", {"ON", "OFF"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    conversionSettings.setTipoMoto(c.model);
    // The fuel lamp then starts on Minore, whatever an earlier case has saved.
    conversionSettings.setVersoBenzina(true);
    alarmSettings.setCanaleAllarme(c.slot, record(c.channel, 0, 1, false));
    page();
    selectSlot(c.slot);
    toLine(kDirection);
    press("D");
    // One key for each expected text: keys and shown must have the same length.
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      press(std::string(1, c.keys[i]));
      EXPECT_EQ(value(kDirection), c.shown[i]);
    }
    press("U");
    press("U");
  }
  // Tyre temperature on engine speed shows Maggiore and is stored so once
  // its slot is shown; a slot never shown keeps it.
  alarmSettings.setCanaleAllarme(0, record(8, 4, 1, false));
  alarmSettings.setCanaleAllarme(10, record(8, 4, 1, false));
  // The last case left model 16, which opens on slot 1; with model 8 the page opens on slot 0, the
  // one checked here.
  conversionSettings.setTipoMoto(8);
  page();
  EXPECT_EQ(value(kDirection), "Maggiore");
  press("U");
  EXPECT_EQ(slotKey("dirSoglia_", 0), "3");
  EXPECT_EQ(slotKey("dirSoglia_", 10), "4");
}

// One step up from Maggiore is Tyre Temperature. Choosing it replaces the stored 1000 with 50, and
// the threshold then stays within 10 to 110.
TEST_F(AllarmiPageTest, TheTyreTemperatureThresholdStepsByFive) {
  alarmSettings.setCanaleAllarme(0, record(0, 3, 1000, false));
  page();
  toLine(kDirection);
  press("DuU");
  EXPECT_EQ(value(kDirection), "Tyre Temperature");
  EXPECT_EQ(value(kThreshold), "50");
  toLine(kThreshold);
  press("D");
  // Twelve steps of 5 lead from 50 to 110; the other three must change nothing.
  for (int i = 0; i < 15; ++i) press("u");
  EXPECT_EQ(value(kThreshold), "110");
  // Twenty steps lead from 110 to 10, and the remaining ten stay there.
  for (int i = 0; i < 30; ++i) press("d");
  EXPECT_EQ(value(kThreshold), "10");
  press("uU");
  EXPECT_EQ(slotKey("soglia_", 0), "15");
  EXPECT_EQ(slotKey("dirSoglia_", 0), "4");
}

// The page takes one live reading with the LED off and one with it on, and puts the threshold
// halfway: (1.2 + 3.4) / 2 = 2.3. The direction is Maggiore if the second reading is the higher
// one, otherwise Minore, also when both are equal.
TEST_F(AllarmiPageTest, AThresholdLearnedFromTheLiveValueWithTheLedOffAndOn) {
  conversionSettings.setCanaleAnalogico(3, {"Gear", 0, 5});
  const struct {
    const char* what;
    float off;
    float on;
    const char* direction;
    const char* threshold;
  } cases[] = {
      {"lit above", 1.2f, 3.4f, "Maggiore", "2.300"},
      {"lit below", 3.4f, 1.2f, "Minore", "2.300"},
      {"the same value", 2.0f, 2.0f, "Minore", "2.000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Direction 0 is one step before Auto, so a single UP selects the learning; the threshold 9
    // differs from every learned value.
    alarmSettings.setCanaleAllarme(12, record(2, 0, 9, true));
    page();
    selectSlot(12);
    toLine(kDirection);
    // U on Auto starts the learning and opens the first prompt.
    press("DuU");
    EXPECT_NE(box().indexOf("LED SPENTO"), -1);
    // The learning cannot be left half-way.
    press("uUD");
    EXPECT_NE(box().indexOf("LED SPENTO"), -1);
    // The reading has to be in place before DN, which takes it and moves on to the next prompt.
    cockpit->valoriCanale[2] = c.off;
    press("d");
    EXPECT_NE(box().indexOf("LED ACCESO"), -1);
    cockpit->valoriCanale[2] = c.on;
    press("d");
    EXPECT_TRUE(box().isEmpty());
    EXPECT_FALSE(isEditing(kDirection));
    EXPECT_EQ(value(kDirection), c.direction);
    EXPECT_EQ(value(kThreshold), c.threshold);
    EXPECT_EQ(slotKey("soglia_", 12), "9") << "stored by the next save";
    press("U");
    // Compared as numbers, since the file need not write the decimals the page shows.
    EXPECT_FLOAT_EQ(std::stof(slotKey("soglia_", 12)), std::stof(c.threshold));
  }
  // Engine speed and every channel from it on cannot be learned.
  alarmSettings.setCanaleAllarme(0, record(8, 0, 9, true));
  page();
  toLine(kDirection);
  // The U that would start the learning is refused with a notice, and direction 0 stays in the
  // file.
  press("DuU");
  EXPECT_EQ(notices->texts.back(),
            "<P ALIGN=CENTER>Funzione non disponibile<br>per il canale selezionato</P>");
  EXPECT_TRUE(isEditing(kDirection)) << "the line stays in its edit";
  EXPECT_TRUE(box().isEmpty());
  EXPECT_EQ(slotKey("dirSoglia_", 0), "0");
}

// The page shows rounded or converted values, so writing the shown text back could change a
// setting nobody touched. A lamp threshold is therefore stored anew just after an edit.
TEST_F(AllarmiPageTest, TheLampThresholdsKeepTheirStoredValueUntilEdited) {
  // Makes the page show temperatures in °F.
  currentVisualSettings->setUnitaVel(1);
  conversionSettings.setSogliaTemp(103);
  // 12.55 has one decimal more than the battery line displays, so a save of the shown text would
  // alter it.
  conversionSettings.setSogliaBatt(12.55f);
  conversionSettings.setSogliaOlio(250);
  // Shown in °F, rounded down: leaving the page three times keeps 103 °C.
  for (int visit = 0; visit < 3; ++visit) {
    // Selecting the slot and leaving the page both save, so the threshold must outlast two saves
    // in each visit.
    SCOPED_TRACE(visit);
    page();
    selectSlot(22);
    EXPECT_EQ(value(kThreshold), "217");
    press("U");
    EXPECT_EQ(conversionSettings.getSogliaTemp(), 103u);
    EXPECT_FLOAT_EQ(conversionSettings.getSogliaBatt(), 12.55f);
  }
  // 100 °C reads 212 °F and is stored back as 100.
  conversionSettings.setSogliaTemp(100);
  page();
  selectSlot(22);
  EXPECT_EQ(value(kThreshold), "212");
  // Edited: 211 °F is 99.4 °C, stored as 99.
  toLine(kThreshold);
  // One step down from 212; (211 - 32) * 5 / 9 = 99.4.
  press("DdU");
  EXPECT_EQ(conversionSettings.getSogliaTemp(), 99u);
  EXPECT_EQ(saved("conversionSettings.cfg", "I,SOGLIA_TEMP"), "99");
  // The battery's 12.5 V edited to 12.4.
  conversionSettings.setSogliaBatt(12.5f);
  page();
  selectSlot(23);
  EXPECT_EQ(value(kThreshold), "12.5");
  toLine(kThreshold);
  press("DdU");
  EXPECT_FLOAT_EQ(conversionSettings.getSogliaBatt(), 12.4f);
  // The oil threshold was neither shown nor edited, and all these saves must leave it alone.
  EXPECT_EQ(conversionSettings.getSogliaOlio(), 250u);
}

TEST_F(AllarmiPageTest, ASaveThatCannotBeWrittenOrABoardAwayIsTold) {
  page();
  // Blocks the settings file, so the save started by leaving the page has to fail.
  blockSave("/home/root/settings/alarmSettings.cfg");
  press("U");
  ASSERT_FALSE(notices->texts.empty());
  EXPECT_EQ(notices->texts.front(), kFailedSave);
  EXPECT_FALSE(exists("/home/root/settings/alarmSettings.cfg"));
  // Writing must work again before the second half, which expects a single notice, the one about
  // the board.
  blockSave("/home/root/settings/alarmSettings.cfg", false);
  notices->texts.clear();
  page();
  board->falliscePerTrasferimenti(1000);
  press("U");
  ASSERT_EQ(notices->texts.size(), 1u);
  EXPECT_EQ(notices->texts[0], kBoardAway);
  EXPECT_NE(saved("alarmSettings.cfg", "ledPower"), "") << "the settings are saved all the same";
  board->falliscePerTrasferimenti(0);
}

}  // namespace
