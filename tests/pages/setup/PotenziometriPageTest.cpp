#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>

#include "pages/setup/PotenziometriPage.h"
#include "tests/support/BoardPageFixture.h"
#include "tests/support/QtPrinters.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"

namespace {

enum Row { kNominal, kMeasured, kStart };

// Page 74 as the auto-calibration page hands it an input (index 2, analog
// input 3); the raw readings are the test's.
class PotenziometriPageTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    registerPage<PotenziometriPage>(PageId::kPotenziometriPage, i2c.get(),
                                    static_cast<CockpitAccess*>(cockpit.get()));
    standIns();
    // Counts from 0, like valoriInteri, while the channel settings count from 1: index 2 here is
    // channel 3 on the next line. Both are set before the page opens.
    cockpit->valoreAutocalibrazione = 2;
    conversionSettings.setCanaleAnalogico(3, {"Fork", 0, 1023});
    open(PageId::kAutoPage);
    controller->goToPage(PageId::kPotenziometriPage);
    ASSERT_EQ(current(), PageId::kPotenziometriPage);
  }
  QString prompt() const {
    // Only a visible dialog counts, so an empty string means that no prompt is open.
    for (QDialog* box : top()->findChildren<QDialog*>())
      if (box->isVisible()) return box->findChild<QLabel*>()->text();
    return QString();
  }
  // The three readings, each confirmed by DN.
  void calibrate(int compressed, int extended, int zero) {
    while (cursor() != kStart) press("d");
    press("D");
    EXPECT_NE(prompt().indexOf("Comprimere completamente"), -1);
    // The reading has to be in place before the key, because the DN that confirms is what takes
    // it. The same holds for the two readings below.
    cockpit->valoriInteri[2] = compressed;
    press("d");
    EXPECT_NE(prompt().indexOf("Estendere completamente"), -1);
    cockpit->valoriInteri[2] = extended;
    press("d");
    EXPECT_NE(prompt().indexOf("Premere DN per fissare lo zero"), -1);
    cockpit->valoriInteri[2] = zero;
    press("d");
    EXPECT_TRUE(prompt().isEmpty());
  }
  // The measured length set by the keys from its start of 50.0 mm.
  void measured(int tenths) {
    while (cursor() != kMeasured) press("d");
    press("D");
    // Each press adds 0.1 mm, so 1000 of them take 50.0 to 150.0.
    for (int i = 0; i < tenths; ++i) press("u");
    press("U");
  }
  DatiCanaleAnalogico fork() const { return conversionSettings.canaleAnalogico(3); }
};

TEST_F(PotenziometriPageTest, TheScaleReadsZeroAtTheZeroPositionAndTheStrokeBetweenTheEnds) {
  const struct {
    const char* what;
    int compressed;
    int extended;
    int zero;
    // Millimetres over the whole raw range of 1023. A stroke of 150 mm over 900 - 100 = 800 counts
    // gives 191.8125. With equal ends there is no distance to divide by, and the length itself is
    // expected.
    float fullScale;
  } cases[] = {
      {"compressed low", 100, 900, 150, 150.0f / 800.0f * 1023.0f},
      {"compressed high: the same full scale", 900, 100, 150, 150.0f / 800.0f * 1023.0f},
      {"both ends equal: the measured length", 400, 400, 150, 150.0f},
  };
  measured(1000);
  EXPECT_EQ(value(kMeasured), "150.0mm");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    calibrate(c.compressed, c.extended, c.zero);
    EXPECT_EQ(notices->texts.back(), "<P ALIGN=CENTER><br> Sensore  configurato <br></P>");
    EXPECT_NEAR(fork().massimo - fork().minimo, c.fullScale, 1e-3);
    // The minimum sits below zero by the share of the scale under the zero position, so raw 150
    // reads 0: 150 / 1023 of 191.8125 is 28.125.
    EXPECT_NEAR(fork().minimo, -150.0f / 1023.0f * c.fullScale, 1e-3);
    EXPECT_EQ(fork().nome, "Fork");
  }
  // The first case's figures: 191.8125 mm of full scale.
  calibrate(100, 900, 150);
  EXPECT_NEAR(fork().minimo, -28.125f, 1e-3);
  EXPECT_NEAR(fork().massimo, 163.6875f, 1e-3);
  EXPECT_NE(readFile("/home/root/settings/conversionSettings.cfg").find("I,ANALOG3_MAX=163.6"),
            std::string::npos);
}

TEST_F(PotenziometriPageTest, CancellingAtAnyStepStoresNothing) {
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    while (cursor() != kStart) press("d");
    press("D");
    // Confirms as many prompts as the step number, so the cancel meets the first, second and third
    // prompt in turn.
    for (int i = 0; i < step; ++i) press("d");
    press("DUU");
    EXPECT_FALSE(prompt().isEmpty()) << "long keys do nothing";
    press("u");
    EXPECT_TRUE(prompt().isEmpty());
    // Still the scale from SetUp: readings already confirmed are dropped along with the prompt.
    EXPECT_FLOAT_EQ(fork().minimo, 0);
    EXPECT_FLOAT_EQ(fork().massimo, 1023);
  }
}

TEST_F(PotenziometriPageTest, TheLengthsAndTheirLimits) {
  EXPECT_EQ(value(kNominal), "50mm");
  EXPECT_EQ(value(kMeasured), "50.0mm");
  screenshot("page74_PotenziometriPage");
  // Nominal: 50 to 175 and no further either way; ending the edit makes it
  // the measured length, changed or not.
  press("Duuuuuu");
  EXPECT_EQ(value(kNominal), "175mm");
  press("dU");
  EXPECT_EQ(value(kNominal), "150mm");
  EXPECT_EQ(value(kMeasured), "150.0mm");
  press("Ddddddd");
  EXPECT_EQ(value(kNominal), "50mm");
  press("U");
  EXPECT_EQ(value(kMeasured), "50.0mm");
  // Measured: steps of 0.1 that stop once at or below 0, and at or above 200.
  press("dD");
  // 500 presses cover the 50.0 mm down to 0, and the rest push against the limit.
  for (int i = 0; i < 600; ++i) press("d");
  const QString bottom = value(kMeasured);
  press("d");
  EXPECT_EQ(value(kMeasured), bottom);
  // The steps add up in floating point, so the stop may fall one step past the limit, hence the
  // tolerance of 0.1. The last two characters are the unit.
  EXPECT_NEAR(bottom.chopped(2).toDouble(), 0.0, 0.1);
  for (int i = 0; i < 2100; ++i) press("u");
  const QString top = value(kMeasured);
  press("u");
  EXPECT_EQ(value(kMeasured), top);
  EXPECT_NEAR(top.chopped(2).toDouble(), 200.0, 0.1);
  // The first long UP ends the edit and the second returns to the calling page.
  press("U");
  press("U");
  EXPECT_EQ(current(), PageId::kAutoPage);
}

}  // namespace
