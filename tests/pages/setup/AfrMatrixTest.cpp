/*
 * Feeds simulated channel readings to the mixture matrix and checks which cell each one falls
 * into, the running mean a cell keeps and the channel a stored index selects. A reading goes
 * through the fixture's cockpit into addSample(), which takes the row from the throttle kept in
 * lastThrottle and the column from the current engine speed. Since lastThrottle carries over from
 * one sample to the next, the order of the calls in a test decides the cells it expects.
 */
#include <gtest/gtest.h>

#include "pages/setup/AfrMatrix.h"
#include "tests/support/FakeCockpit.h"
#include "tests/support/GlobalVehicleTest.h"
#include "vehicle/ConversionSettings.h"

namespace {

// The matrix fed through the controller's channel values, as the packet
// handling does; throttle on analog input 2 (index 1) and mixture on
// analog input 3 (index 2), the settings' defaults.
class AfrMatrixTest : public GlobalVehicleTest {
 protected:
  void sample(float throttle, float rpm, float mixture) {
    cockpit.valoriCanale[1] = throttle;
    cockpit.valoriCanale[2] = mixture;
    cockpit.valoriCanale[8] = rpm;
    matrix.addSample(cockpit);
  }
  // Sum over all cells; a total of 1 next to a filled cell proves that the sample landed nowhere
  // else.
  int samples() const {
    int n = 0;
    for (const auto& row : matrix.count)
      for (int c : row) n += c;
    return n;
  }

  FakeCockpit cockpit{nullptr};
  AfrMatrix matrix;
};

// Rows are bands of 10 throttle points and columns bands of 1000 rpm, so 57 and 4500 give cell
// [5][4].
TEST_F(AfrMatrixTest, TheCellIsTheThrottleOfThePacketBeforeAndTheEngineSpeedNow) {
  sample(57, 4500, 13.0f);
  EXPECT_EQ(matrix.count[0][4], 1) << "the first sample after a clear lands in row 0";
  EXPECT_FLOAT_EQ(matrix.lastThrottle, 57);
  sample(57, 4500, 14.0f);
  EXPECT_EQ(matrix.count[5][4], 1);
  EXPECT_FLOAT_EQ(matrix.value(5, 4), 14.0f);
  const struct {
    const char* what;
    float last;
    float rpm;
    int row;
    int column;
  } cases[] = {
      {"above 16000 rpm: the last column", 57, 16800, 5, 15},
      {"a negative engine speed: column 0", 57, -50, 5, 0},
      {"throttle above 100: the last row", 130, 9999, 9, 9},
      {"a band's lower end belongs to it", 10, 1000, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    matrix.clear();
    // The sample repeats this throttle, so it does not count as closing and the row depends on
    // c.last alone.
    matrix.lastThrottle = c.last;
    sample(c.last, c.rpm, 1.0f);
    EXPECT_EQ(matrix.count[c.row][c.column], 1);
    EXPECT_EQ(samples(), 1);
  }
}

TEST_F(AfrMatrixTest, NoSampleWhileTheEngineStandsOrTheThrottleCloses) {
  matrix.lastThrottle = 40;
  sample(60, 0.0f, 13.0f);
  EXPECT_EQ(samples(), 0);
  EXPECT_FLOAT_EQ(matrix.lastThrottle, 40) << "a standing engine changes nothing";
  // 30 is below the remembered 40, so the sample is dropped, but 30 is remembered all the same.
  sample(30, 5000, 13.0f);
  EXPECT_EQ(samples(), 0) << "a closing throttle gives no sample";
  EXPECT_FLOAT_EQ(matrix.lastThrottle, 30);
}

// The throttle followed on every packet: after full throttle the matrix
// goes on filling at part throttle, which a throttle kept at its highest
// would have refused until the next clear.
TEST_F(AfrMatrixTest, AfterFullThrottleTheMatrixKeepsFillingAtPartThrottle) {
  // The first packet goes to row 0, the second to row 9, as 100 is clamped to the last band. The
  // drop to 40 gives no sample; the two packets after it average (13.2 + 13.4) / 2 = 13.3.
  sample(100, 12000, 12.5f);
  sample(100, 12000, 12.5f);
  sample(40, 8000, 13.0f);
  sample(40, 8000, 13.2f);
  sample(40, 8000, 13.4f);
  EXPECT_EQ(matrix.count[4][8], 2);
  EXPECT_FLOAT_EQ(matrix.value(4, 8), 13.3f);
  EXPECT_EQ(matrix.count[9][12], 1);
}

TEST_F(AfrMatrixTest, RunningMeanAndClampedCells) {
  matrix.updateCell(3, 3, 14.0f);
  EXPECT_FLOAT_EQ(matrix.value(3, 3), 14.0f);
  matrix.updateCell(3, 3, 15.0f);
  EXPECT_FLOAT_EQ(matrix.value(3, 3), 14.5f);
  EXPECT_EQ(matrix.count[3][3], 2);
  // Row -4 is pulled to 0 and column 99 to 15.
  matrix.updateCell(-4, 99, 2.0f);
  EXPECT_FLOAT_EQ(matrix.value(0, 15), 2.0f);
  EXPECT_FLOAT_EQ(matrix.value(12, -1), matrix.value(9, 0));
  matrix.clear();
  EXPECT_EQ(samples(), 0);
  EXPECT_FLOAT_EQ(matrix.value(3, 3), 0.0f);
  EXPECT_FLOAT_EQ(matrix.lastThrottle, 0.0f);
}

TEST_F(AfrMatrixTest, TheAnalysisChannelIndexNamesTheValueSource) {
  // Each slot holds a different number, so the value returned tells which one was read: 120 for
  // index 8 means valoriCanale[20].
  for (int i = 0; i < 24; ++i) cockpit.valoriCanale[i] = 100.0f + float(i);
  for (int k = 0; k < 128; ++k) cockpit.valoriCanaleCan[k] = 1000.0f + float(k);
  const struct {
    const char* what;
    int index;
    float value;
  } cases[] = {
      {"analog input 1", 0, 100},           {"analog input 8", 7, 107},
      {"analog input 9", 8, 120},           {"analog input 10", 9, 121},
      {"analog input 12", 11, 123},         {"CAN channel 0", 12, 1000},
      {"CAN channel 127", 139, 1127},       {"none: CAN channel 128", 140, 0},
      {"beyond: analog input 1", 141, 100}, {"below: analog input 1", -3, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(AfrMatrix::valoreCanale(cockpit, c.index), c.value);
  }
  // A stored index beyond the table samples analog input 1.
  conversionSettings.setCanaleTps(0);
  conversionSettings.setCanaleLambda(200);
  cockpit.valoriCanale[8] = 3000;
  matrix.addSample(cockpit);
  // Row 0 because lastThrottle is still 0, column 3 from the 3000 rpm.
  EXPECT_FLOAT_EQ(matrix.value(0, 3), 100.0f);
}

}  // namespace
