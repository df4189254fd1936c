/*
 * Goes through the sensor setup page by keys: choose an input, choose a sensor type, start, and
 * answer the prompts while the test sets the raw readings. Depending on the type, the start writes
 * a fixed scale at once, asks for one reading to fix the zero, asks for two readings, or hands
 * over to another page. At a prompt DN short takes the current raw reading and UP short cancels.
 * The results are read back from the conversion settings, which are shared by the cases of a test.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <string>

#include "pages/setup/AutoPage.h"
#include "tests/support/BoardPageFixture.h"
#include "tests/support/QtPrinters.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"

namespace {

// Row indexes as the cursor counts them, from top to bottom.
enum Row { kInput, kType, kStart };

const QString kConfigured = "<P ALIGN=CENTER><br> Sensore  configurato <br></P>";
const QString kTooClose =
    "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br> Differenza inferiore ai 100mV !! <br></P>";
// Positions of the two level readings in valoriInteri; those of the analog inputs start at 0, so
// input 3 is read from index 2.
constexpr unsigned kOilLevel = 12;
constexpr unsigned kFuelLevel = 13;

// Page 13 over the configuration menu; the raw readings are the test's.
class AutoPageTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    registerPage<AutoPage>(PageId::kAutoPage, i2c.get(), static_cast<CockpitAccess*>(cockpit.get()));
    standIns();
    open(PageId::kMenuConfiguraPage);
    controller->goToPage(PageId::kAutoPage);
    ASSERT_EQ(current(), PageId::kAutoPage);
  }
  // The input and the type by the texts shown, each edit ended with UP long,
  // on the page shown again so that it reads the input names set meanwhile.
  void choose(const QString& input, const QString& type) {
    controller->loadCurrentPage();
    while (cursor() != kInput) press("u");
    press("D");
    // Ten presses pass all eight analog inputs and the two levels; a text that is not found fails
    // the check below.
    for (int i = 0; i < 10 && value(kInput) != input; ++i) press("u");
    // U ends the edit and d moves on to the type row, where the cursor stays when choose()
    // returns.
    press("Ud");
    ASSERT_EQ(value(kInput), input);
    // A level input brings its own type, so there is nothing to select.
    if (type.isEmpty()) return;
    press("D");
    for (int i = 0; i < 14 && value(kType) != type; ++i) press("u");
    press("U");
    ASSERT_EQ(value(kType), type);
  }
  void start() {
    while (cursor() != kStart) press("d");
    press("D");
  }
  // Text of the visible prompt, empty when none is open; closed dialogs that still exist are
  // ignored.
  QString prompt() const {
    for (QDialog* box : top()->findChildren<QDialog*>())
      if (box->isVisible()) return box->findChild<QLabel*>()->text();
    return QString();
  }
  DatiCanaleAnalogico input(int n) const { return conversionSettings.canaleAnalogico(n); }
  // The value the scale gives a raw reading.
  static float reading(const DatiCanaleAnalogico& d, float raw) {
    // Straight line over the raw range: raw 0 gives the minimum, raw 1023 the maximum.
    return d.minimo + raw / 1023.0f * (d.massimo - d.minimo);
  }
};

// The span comes from the type, or from the stored scale for "Azzera canale", and the minimum is
// moved until the present raw value reads 0. For 175 mm at raw 512 the minimum is -512 / 1023 *
// 175 = -87.59 and the maximum 87.41.
TEST_F(AutoPageTest, TheZeroPromptShiftsTheScaleToReadZeroThere) {
  const struct {
    const char* what;
    const char* type;
    float minimum;  // stored before
    float maximum;
    float span;  // the new scale's maximum - minimum
  } cases[] = {
      {"potentiometer 175 mm", "Potenziometro 175mm", 0, 1023, 175},
      {"potentiometer 100 mm", "Potenziometro 100mm", 0, 1023, 100},
      {"potentiometer 75 mm", "Potenziometro 75mm", 0, 1023, 75},
      {"zeroing keeps the span", "Azzera canale", 3, 53, 50},
      // A sensor mounted the other way keeps falling as its raw value rises.
      {"zeroing keeps a falling scale", "Azzera canale", 10, 0, -10},
  };
  // Raw reading of input 3, held for all cases.
  cockpit->valoriInteri[2] = 512;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    conversionSettings.setCanaleAnalogico(3, {"Susp", c.minimum, c.maximum});
    choose("Susp", c.type);
    start();
    EXPECT_NE(prompt().indexOf("Premere DN per fissare lo zero"), -1);
    press("d");
    EXPECT_TRUE(prompt().isEmpty());
    EXPECT_EQ(notices->texts.back(), kConfigured);
    const DatiCanaleAnalogico d = input(3);
    // With the falling span of -10 the minimum becomes positive, about 5.005.
    EXPECT_NEAR(d.minimo, -512.0f / 1023.0f * c.span, 1e-3);
    EXPECT_NEAR(d.massimo - d.minimo, c.span, 1e-3);
    EXPECT_NEAR(reading(d, 512), 0.0f, 1e-3);
    EXPECT_EQ(d.nome, "Susp");
    EXPECT_FLOAT_EQ(conversionSettings.canaleAnalogico(3).minimo, d.minimo);
  }
  EXPECT_NE(readFile("/home/root/settings/conversionSettings.cfg").find("I,ANALOG3_MIN="), std::string::npos);
}

// Two readings fix the line. From 100 to 900 each count is worth 100 / 800 = 0.125, so the minimum
// is -100 * 0.125 = -12.5 and the maximum -12.5 + 1023 * 0.125 = 115.375. Equal readings would
// mean a division by zero, so the raw range 0..1023 is stored instead.
TEST_F(AutoPageTest, TheThrottleReadsZeroClosedAndHundredOpen) {
  const struct {
    const char* what;
    int closed;
    int open;
    float minimum;
    float maximum;
  } cases[] = {
      {"rising", 100, 900, -12.5f, 115.375f},
      {"falling", 900, 100, 112.5f, -15.375f},
      {"no travel: the raw range", 300, 300, 0, 1023},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    choose(QString::fromStdString(input(1).nome), "TPS");
    cockpit->valoriInteri[0] = c.closed;
    start();
    EXPECT_NE(prompt().indexOf("Chiudere completamente il gas"), -1);
    press("d");
    EXPECT_NE(prompt().indexOf("Aprire completamente il gas"), -1);
    // Changed between the two prompts, as each DN takes the reading of that moment.
    cockpit->valoriInteri[0] = c.open;
    press("d");
    EXPECT_NEAR(input(1).minimo, c.minimum, 1e-3);
    EXPECT_NEAR(input(1).massimo, c.maximum, 1e-3);
    // Without travel there is no 0 to 100 scale to check.
    if (c.closed != c.open) {
      EXPECT_NEAR(reading(input(1), float(c.closed)), 0.0f, 1e-3);
      EXPECT_NEAR(reading(input(1), float(c.open)), 100.0f, 1e-3);
    }
  }
}

// The threshold is the mean of both readings in whole numbers, (319 + 300) / 2 = 309, and the
// direction is true when the second reading is higher. Readings less than 20 counts apart bring a
// warning, but the sensor is configured all the same.
TEST_F(AutoPageTest, TheLevelSensorsGetTheirLampThresholds) {
  const struct {
    const char* what;
    const char* input;
    unsigned raw;
    int first;
    int second;
    unsigned threshold;
    bool rising;
    bool warned;
  } cases[] = {
      {"fuel, reserve below full, close together", "Livello benzina", kFuelLevel, 400, 410, 405, true, true},
      {"fuel, reserve above full", "Livello benzina", kFuelLevel, 600, 200, 400, false, false},
      {"oil, 20 counts apart", "Livello Olio", kOilLevel, 300, 320, 310, true, false},
      {"oil, 19 counts apart", "Livello Olio", kOilLevel, 319, 300, 309, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The warning is looked for as the first notice, so those of the previous case must be gone.
    notices->texts.clear();
    choose(c.input, "");
    EXPECT_EQ(value(kType), " ") << "the level inputs have their own type";
    cockpit->valoriInteri[c.raw] = c.first;
    // The input's other reading must not be taken.
    cockpit->valoriInteri[c.raw == kFuelLevel ? kOilLevel : kFuelLevel] = 999;
    start();
    press("d");
    cockpit->valoriInteri[c.raw] = c.second;
    press("d");
    const bool fuel = c.raw == kFuelLevel;
    EXPECT_EQ(fuel ? conversionSettings.getSogliaBenzina() : conversionSettings.getSogliaOlio(), c.threshold);
    EXPECT_EQ(fuel ? conversionSettings.isVersoBenzina() : conversionSettings.isVersoOlio(), c.rising);
    ASSERT_FALSE(notices->texts.empty());
    // The warning comes before the confirmation, hence front() here and back() below.
    EXPECT_EQ(notices->texts.front() == kTooClose, c.warned);
    EXPECT_EQ(notices->texts.back(), kConfigured);
  }
}

TEST_F(AutoPageTest, ImmediateTypesWriteTheirScaleAtOnce) {
  const struct {
    const char* type;
    float minimum;
    float maximum;
    const char* notice;
  } cases[] = {
      {"Pressione freno 50bar", 0, 50, "<P ALIGN=CENTER><br> Sensore pressione configurato <br></P>"},
      {"Temperatura gomme Ostrel", -37.5f, 262.5f,
       "<P ALIGN=CENTER><br> Sensore temperatura configurato <br></P>"},
      {"Sonda Lambda AIM", 0, 1.666f, "<P ALIGN=CENTER><br> Sensore Lambda AIM configurato <br></P>"},
      {"Sonda Lambda Ostrel", 8, 22, "<P ALIGN=CENTER><br> Sensore Lambda Ostrel configurato <br></P>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    choose(QString::fromStdString(input(5).nome), c.type);
    start();
    // No prompt may open, since these scales do not depend on a reading.
    EXPECT_TRUE(prompt().isEmpty());
    EXPECT_EQ(notices->texts.back(), c.notice);
    EXPECT_FLOAT_EQ(input(5).minimo, c.minimum);
    EXPECT_FLOAT_EQ(input(5).massimo, c.maximum);
  }
}

// Covers a type with one prompt and one with two; UP at the first prompt leaves the stored 1..2 as
// it was. The 100 bar brake type stores its scale before it asks, so cancelling leaves that scale
// in place.
TEST_F(AutoPageTest, CancellingStoresNothingButTheBrakeSpanWrittenAtTheStart) {
  conversionSettings.setCanaleAnalogico(4, {"Brake", 1, 2});
  // Raw reading of input 4, used when the zero is confirmed at the end.
  cockpit->valoriInteri[3] = 100;
  for (const char* type : {"Potenziometro 150mm", "TPS"}) {
    SCOPED_TRACE(type);
    choose("Brake", type);
    start();
    press("DUU");
    EXPECT_FALSE(prompt().isEmpty()) << "long keys do nothing";
    press("u");
    EXPECT_TRUE(prompt().isEmpty());
    EXPECT_FLOAT_EQ(input(4).minimo, 1);
    EXPECT_FLOAT_EQ(input(4).massimo, 2);
  }
  choose("Brake", "Pressione freno 100bar");
  start();
  EXPECT_FLOAT_EQ(input(4).minimo, -12.5f);
  EXPECT_FLOAT_EQ(input(4).massimo, 112.5f);
  press("u");
  EXPECT_FLOAT_EQ(input(4).minimo, -12.5f);
  // Confirmed, the 125 bar span moves to read 0 at raw 100.
  start();
  press("d");
  // 100 / 1023 * 125 = 12.22, so the minimum moves from -12.5 to about -12.22 while the span stays
  // 125.
  EXPECT_NEAR(input(4).minimo, -100.0f / 1023.0f * 125.0f, 1e-3);
  EXPECT_NEAR(input(4).massimo - input(4).minimo, 125.0f, 1e-3);
}

TEST_F(AutoPageTest, TheTypeListAndTheHandOverToThePotentiometerPage) {
  choose(QString::fromStdString(input(1).nome), "Sonda Lambda Ostrel");
  // choose() has ended its edit on the type row, so the list has to be opened again.
  press("D");
  press("u");
  EXPECT_EQ(value(kType), "Calibrazione potenziometro") << "after type 8 comes 11";
  press("d");
  EXPECT_EQ(value(kType), "Sonda Lambda Ostrel");
  // Eight steps down lead from type 8 to the first one, the ninth goes round to the end of the
  // list.
  press("ddddddddd");
  EXPECT_EQ(value(kType), "Pressione freno 100bar") << "before the first comes the last";
  press("U");
  screenshot("page13_AutoPage");
  // Input 4 (index 3) handed over.
  choose(QString::fromStdString(input(4).nome), "Calibrazione potenziometro");
  start();
  // The other page is given the input's index counted from 0, so input 4 arrives as 3.
  EXPECT_EQ(cockpit->valoreAutocalibrazione, 3);
  EXPECT_EQ(current(), PageId::kPotenziometriPage);
}

// The input row runs through the eight analog inputs, then the fuel level, then the oil level.
// Changing the input also has to change the type when the old one does not suit the new input.
TEST_F(AutoPageTest, ALevelTypeCannotStayOnAnAnalogInput) {
  choose("Livello benzina", "");
  EXPECT_EQ(value(kType), " ");
  press("DuuU");
  EXPECT_EQ(value(kType), " ") << "the type row ignores the keys";
  // From the fuel level back to analog input 8: the level type becomes the
  // last fixed scale.
  press("uDdU");
  // One step down from the fuel level is the last analog input.
  EXPECT_EQ(value(kInput), QString::fromStdString(input(8).nome));
  EXPECT_EQ(value(kType), "Sonda Lambda Ostrel");
  // The oil level takes its own.
  press("DuuU");
  // Two steps up from input 8, past the fuel level.
  EXPECT_EQ(value(kInput), "Livello Olio");
  EXPECT_EQ(value(kType), " ");
}

}  // namespace
