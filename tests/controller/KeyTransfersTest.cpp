#include <gtest/gtest.h>

#include <string>

#include "acquisition/DataFileManager.h"
#include "controller/KeyTransfers.h"
#include "core/AcquisitionSettings.h"
#include "core/Edition.h"
#include "platform/Mount.h"
#include "sim/SimulatedUsbKey.h"
#include "tests/support/GlobalVehicleTest.h"

namespace {

// The copy of the newest sessions at power-off, with the simulator's key.
class KeyTransfersTest : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
    writeFile("/home/root/dati/Mugello_12052019_090000_4.dat", "old\n");
  }
  void TearDown() override {
    Mount::unmountAllSimulated();
    GlobalVehicleTest::TearDown();
  }

  SimulatedUsbKey key_{root()};
  DataFileManager dati_;
};

// The index was read at start-up; the session recorded since must go to the
// key all the same, and the key is left unmounted.
TEST_F(KeyTransfersTest, TheSessionsRecordedInThisRunAreCopiedToo) {
  acquisitionSettings.setUltimaSessioneSalvata(4);
  dati_.carica();
  const std::string ride = "$NEW SESSION\n$VAL,1,2,3,\n";
  writeFile("/home/root/dati/Mugello_12052019_101500_5.dat", ride);
  key_.inserisci();
  KeyTransfers::scaricaUltimeSessioni(dati_);
  EXPECT_EQ(readFile("/dev/sda1/Dati/Mugello_12052019/5_Ostrel_Mugello_12052019_101500.dat"), ride);
  EXPECT_FALSE(exists("/dev/sda1/Dati/Mugello_12052019/4_Ostrel_Mugello_12052019_090000.dat"))
      << "already copied";
  EXPECT_TRUE(exists("/media/usbkey/verificaMontaggioChiavetta.abc")) << "unmounted";
  EXPECT_EQ(acquisitionSettings.getUltimaSessioneSalvata(), Edition::dataLogger ? 5 : 4);
}

}  // namespace
