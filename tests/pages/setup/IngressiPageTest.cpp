/*
 * Works the input setup page through its keys and follows each edit to the three places it can
 * reach: the row shown, the settings with their file, and the simulated board. SetUp gives the
 * speed inputs distinct figures, and page() opens the page over its menu and clears the record of
 * what was sent. Long DN opens an edit on the current row, short keys change the value, and long
 * UP ends the edit, which saves and pushes. With no edit open, long UP leaves the page.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>

#include "pages/setup/IngressiPage.h"
#include "tests/support/BoardPageFixture.h"
#include "tests/support/QtPrinters.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

// In the order of the rows on the page, because the values are compared with cursor() and passed
// to value() and caption() as row indices.
enum Row { kSpeed, kPulses, kPinion, kCrown, kWheel, kAnalog, kName, kMinimum, kMaximum, kType };

constexpr int kPulsesCommand = 0x82;
constexpr int kZeroPointsCommand = 0x8A;
const QString kBoardAway =
    "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Scheda non raggiungibile:<br>le impostazioni "
    "salvate<br>verranno inviate di nuovo</P>";

// Page 8 over the configuration menu.
class IngressiPageTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    // The three pulse counts differ, so a row or a byte taken from the wrong input shows up.
    conversionSettings.setMotoreImpu(2);
    conversionSettings.setVeloc1Impu(4);
    conversionSettings.setVeloc2Impu(6);
    conversionSettings.setVeloc1Pign(15);
    conversionSettings.setVeloc1Coro(41);
    conversionSettings.setVeloc1Circ(1951.9f);
    registerPage<IngressiPage>(PageId::kIngressiPage, i2c.get());
    standIns();
  }
  void page() {
    open(PageId::kMenuConfiguraPage);
    controller->goToPage(PageId::kIngressiPage);
    ASSERT_EQ(current(), PageId::kIngressiPage);
    // Takes out whatever opening the pages sent, so that the next pushes() holds only what the
    // test itself caused.
    pushes();
  }
  void toRow(int row) {
    // Expects no edit to be open, as short DN would then change the value. The cursor wraps past
    // the last row, so a row above is reached too. The limit of 12 ends the loop when a row is
    // being skipped, and the check below reports it.
    for (int i = 0; i < 12 && cursor() != row; ++i) press("d");
    ASSERT_EQ(cursor(), row);
  }
  // Row 0's speed input chosen, the edit ended (a save).
  void speedInput(const QString& name) {
    toRow(kSpeed);
    press("D");
    // There are three speed inputs and they wrap, so three steps are enough from any of them.
    for (int i = 0; i < 3 && value(kSpeed) != name; ++i) press("u");
    press("U");
  }
  QColor valueColour(int row) const { return rows()->valueLabel(row)->palette().color(QPalette::WindowText); }
  QDialog* prompt() const {
    // A dialog can remain as a hidden child after it closes, so only a visible one counts. Null
    // means that no prompt is waiting.
    for (QDialog* box : top()->findChildren<QDialog*>())
      if (box->isVisible()) return box;
    return nullptr;
  }
};

TEST_F(IngressiPageTest, TheSpeedInputsAndTheirRows) {
  page();
  EXPECT_EQ(value(kSpeed), "VEL1");
  EXPECT_EQ(value(kPulses), " 4");
  EXPECT_EQ(value(kPinion), "15");
  EXPECT_EQ(value(kCrown), "41");
  EXPECT_EQ(value(kWheel), "1951") << "the stored 1951.9 truncated";
  EXPECT_EQ(valueColour(kSpeed), QColor(Qt::yellow));
  screenshot("page08_IngressiPage");
  // To the engine input: its wheel rows go blank and are skipped.
  press("DdU");
  EXPECT_EQ(value(kSpeed), "RPM");
  EXPECT_EQ(value(kPulses), " 2");
  // The captions are overwritten with blanks and not hidden, so the text is a run of spaces.
  EXPECT_EQ(caption(kPinion), QString(24, ' '));
  EXPECT_EQ(caption(kWheel), QString(15, ' '));
  EXPECT_EQ(value(kCrown), " ");
  press("d");
  EXPECT_EQ(cursor(), kPulses);
  press("d");
  EXPECT_EQ(cursor(), kAnalog) << "DN from the pulses skips the wheel rows";
  press("u");
  EXPECT_EQ(cursor(), kPulses);
  // Speed inputs wrap both ways.
  press("uDd");
  EXPECT_EQ(value(kSpeed), "VEL2");
  press("u");
  EXPECT_EQ(value(kSpeed), "RPM");
}

TEST_F(IngressiPageTest, ValuesStopAtTheirLimits) {
  const struct {
    const char* what;
    const char* speed;
    int row;
    // Goes into every field the table covers, whichever row the case is about, so some of the
    // others hold figures outside their usual range.
    int stored;
    const char* keys;
    const char* shown;
  } cases[] = {
      {"engine pulses 1 DN: half a pulse", "RPM", kPulses, 1, "d", "0.5"},
      {"then DN does nothing", "RPM", kPulses, 1, "dd", "0.5"},
      {"and UP gives 1", "RPM", kPulses, 1, "du", " 1"},
      {"VEL1 stops at 1", "VEL1", kPulses, 1, "d", " 1"},
      {"VEL1 stops at 100", "VEL1", kPulses, 100, "u", "100"},
      {"crown stops at 1", "VEL1", kCrown, 1, "d", " 1"},
      {"pinion stops at 100", "VEL1", kPinion, 100, "u", "100"},
      {"circumference stops at 1500", "VEL1", kWheel, 1500, "d", "1500"},
      {"and at 2500", "VEL1", kWheel, 2500, "u", "2500"},
      {"one from the file below 1500 is left by DN", "VEL1", kWheel, 1200, "d", "1200"},
      {"and brought back by UP", "VEL1", kWheel, 1200, "u", "1201"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Written before the page opens, so that it starts from these figures.
    conversionSettings.setMotoreImpu(unsigned(c.stored));
    conversionSettings.setVeloc1Impu(unsigned(c.stored));
    conversionSettings.setVeloc1Pign(unsigned(c.stored));
    conversionSettings.setVeloc1Coro(unsigned(c.stored));
    conversionSettings.setVeloc1Circ(float(c.stored));
    page();
    speedInput(c.speed);
    toRow(c.row);
    press("D");
    press(c.keys);
    EXPECT_EQ(value(c.row), c.shown);
    // The first long UP ends the edit and the second leaves the page, so that the next case opens
    // it anew.
    press("U");
    press("U");
  }
}

TEST_F(IngressiPageTest, EndingAnEditSavesAndPushesThePulseCounts) {
  page();
  toRow(kPulses);
  press("DuU");
  EXPECT_EQ(conversionSettings.leggiVeloc1Impu(), 5u);
  EXPECT_EQ(saved("conversionSettings.cfg", "I,VELOC1_IMPU"), "5");
  // The save stores the circumference as shown, so the fraction of 1951.9 is gone even though
  // another row was edited.
  EXPECT_EQ(saved("conversionSettings.cfg", "I,VELOC1_CIRC"), "1951");
  const std::vector<SimulatedBoard::Scrittura> sent = pushes();
  ASSERT_EQ(sent.size(), 1u) << "no zero points outside the Motec models";
  EXPECT_EQ(sent[0].comando, kPulsesCommand);
  const std::vector<int> bytes(sent[0].dati, sent[0].dati + 5);
  // The first three bytes are the pulses of the engine, VEL1 and VEL2, with VEL1 already at its
  // new 5.
  EXPECT_EQ(bytes, (std::vector<int>{2, 5, 6, 1, 1}));
  EXPECT_TRUE(notices->texts.empty());
}

TEST_F(IngressiPageTest, TheMotecModelsAlsoGetTheZeroPointsOfInputsTwoAndThree) {
  for (unsigned model : {37u, 46u}) {
    SCOPED_TRACE(model);
    conversionSettings.setTipoMoto(model);
    // Zero lies halfway along this scale: 50 / 100 of 1023 is 511.5, cut to 511. Input 3 starts at
    // 0, so its zero is raw 0.
    conversionSettings.setCanaleAnalogico(2, {"Press", -50.0f, 50.0f});
    conversionSettings.setCanaleAnalogico(3, {"Temp", 0.0f, 100.0f});
    page();
    toRow(kPulses);
    press("DuU");
    const std::vector<SimulatedBoard::Scrittura> sent = pushes();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].comando, kPulsesCommand);
    EXPECT_EQ(sent[1].comando, kZeroPointsCommand);
    // Input 2 reads 0 at raw 511, input 3 at raw 0.
    const std::vector<int> bytes(sent[1].dati, sent[1].dati + 3);
    // The raw 511 travels split, 31 in the first byte and its low four bits, 15, in the second.
    EXPECT_EQ(bytes, (std::vector<int>{511 >> 4, 511 & 15, 0}));
    press("dU");
  }
}

TEST_F(IngressiPageTest, TheAnalogInputsNameScaleAndType) {
  conversionSettings.setCanaleAnalogico(4, {"Brake", 0.0f, 50.0f});
  // Sensor table B: four points.
  conversionSettings.setNumeroSensor(1, 4);
  // The lowest point comes first but the highest is third, so taking the two ends of the table
  // would give 20 as the maximum and fail.
  const float points[] = {-10.5f, 3.0f, 140.25f, 20.0f};
  for (unsigned p = 0; p < 4; ++p) conversionSettings.setTabellaSensore(1, p, points[p]);
  conversionSettings.aggiorna();
  page();
  toRow(kAnalog);
  // Inputs wrap both ways; 9..12 read EXT-1..EXT-4.
  press("Dd");
  EXPECT_EQ(value(kAnalog), "EXT-4");
  // From input 12 the steps are 1, 2, 3 and 4.
  press("uuuu");
  EXPECT_EQ(value(kAnalog), " 4");
  press("U");
  EXPECT_EQ(value(kName), "Brake");
  EXPECT_EQ(value(kMinimum), "0");
  EXPECT_EQ(value(kMaximum), "50");
  // The name typed: B -> C at the first place.
  toRow(kName);
  press("DuU");
  EXPECT_EQ(value(kName), "Crake");
  EXPECT_EQ(conversionSettings.canaleAnalogico(4).nome, "Crake") << "stored without the edit's blanks";
  // Parametric B: the table's extremes, grey, skipped by the cursor.
  toRow(kType);
  // Two steps up from lineare, passing parametrico A.
  press("DuuU");
  EXPECT_EQ(value(kType), "parametrico B");
  EXPECT_EQ(value(kMinimum), "-10.5");
  EXPECT_EQ(value(kMaximum), "140.25");
  EXPECT_EQ(valueColour(kMinimum), QColor(Qt::gray));
  // The index counts from 0 here, so 3 is analog input 4, while canaleAnalogico takes the 4
  // itself.
  EXPECT_EQ(conversionSettings.getPSensor(3), 2);
  EXPECT_FLOAT_EQ(conversionSettings.canaleAnalogico(4).minimo, -10.5f) << "the save stores the extremes";
  EXPECT_FLOAT_EQ(conversionSettings.canaleAnalogico(4).massimo, 140.25f);
  // Minimum and maximum come from the table now and cannot be edited, so the cursor passes over
  // both.
  press("u");
  EXPECT_EQ(cursor(), kName) << "UP onto the maximum lands on the name";
  press("d");
  EXPECT_EQ(cursor(), kType) << "DN from the name lands on the type";
}

TEST_F(IngressiPageTest, TypedScalesAndTheTypesOfTheLastTwoInputs) {
  page();
  toRow(kAnalog);
  press("DuuU");
  EXPECT_EQ(value(kAnalog), " 3");
  // The maximum 1023 (the default) typed down at its last digit: 1022.
  toRow(kMaximum);
  press("DdU");
  EXPECT_FLOAT_EQ(conversionSettings.canaleAnalogico(3).massimo, 1022.0f);
  // EXT-3 takes a type on the page, but has none stored: the next show reads lineare.
  toRow(kAnalog);
  // From input 3 the four steps down are 2, 1, EXT-4 and EXT-3.
  press("DddddU");
  EXPECT_EQ(value(kAnalog), "EXT-3");
  toRow(kType);
  press("DuU");
  EXPECT_EQ(value(kType), "parametrico A");
  // Leaving and coming back makes the page read the type again instead of keeping what was chosen
  // on screen.
  controller->back();
  controller->goToPage(PageId::kIngressiPage);
  EXPECT_EQ(value(kType), "lineare");
}

TEST_F(IngressiPageTest, LeavingWhileMovingSavesNothing) {
  page();
  toRow(kPulses);
  press("U");
  EXPECT_EQ(current(), PageId::kMenuConfiguraPage);
  // Holds only because the setters called in SetUp change memory alone; the file appears with the
  // first save.
  EXPECT_FALSE(exists("/home/root/settings/conversionSettings.cfg"));
  EXPECT_TRUE(pushes().empty());
}

TEST_F(IngressiPageTest, TheWheelTurnPromptOfAVel1WithoutPulses) {
  for (bool confirmed : {true, false}) {
    SCOPED_TRACE(confirmed);
    // Zero pulses on VEL1 is what brings up the prompt when the edit ends. It is set again on each
    // pass, since the pass before stored another count.
    conversionSettings.setVeloc1Impu(0);
    page();
    toRow(kPulses);
    press("DU");
    ASSERT_NE(prompt(), nullptr);
    EXPECT_NE(prompt()->findChild<QLabel*>()->text().indexOf("Fare due giri completi della ruota posteriore"),
              -1);
    // Only the short keys act on the prompt.
    press("DU");
    ASSERT_NE(prompt(), nullptr);
    // Confirming puts 5 in the row and cancelling puts 1, so the row no longer shows zero either
    // way.
    press(confirmed ? "d" : "u");
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(value(kPulses), confirmed ? " 5" : " 1");
    EXPECT_EQ(conversionSettings.leggiVeloc1Impu(), 0u) << "stored by the next save only";
    if (confirmed) {
      EXPECT_EQ(notices->texts.back(), "<P ALIGN=CENTER>Impulsi configurati</P>");
    }
    // An edit opened and closed without a change still saves, which is how the count from the
    // prompt gets stored.
    press("DU");
    EXPECT_EQ(conversionSettings.leggiVeloc1Impu(), confirmed ? 5u : 1u);
    press("U");
  }
}

TEST_F(IngressiPageTest, ABoardThatDoesNotAnswerIsToldAndTheSettingsStaySaved) {
  page();
  toRow(kPulses);
  // Starts after the page is open, so that only the push of this edit fails. The count is large
  // enough to outlast repeated attempts.
  board->falliscePerTrasferimenti(1000);
  press("DuU");
  ASSERT_FALSE(notices->texts.empty());
  EXPECT_EQ(notices->texts.back(), kBoardAway);
  // The file keeps the new count although the push failed, as the notice tells the rider.
  EXPECT_EQ(saved("conversionSettings.cfg", "I,VELOC1_IMPU"), "5");
  // Ends the failures, so that whatever still talks to the board while the test closes gets an
  // answer.
  board->falliscePerTrasferimenti(0);
}

}  // namespace
