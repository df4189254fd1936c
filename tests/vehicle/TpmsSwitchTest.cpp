/*
 * Checks when the tyre-pressure switch and a change of vehicle model rewrite the block of CAN
 * records 126 to 135. Each test stores a switch value, marks the block with names of its own,
 * acts, and then looks at record 130 to see whether the marks survived. The tests work on the
 * shared objects acquisitionSettings, canSettings and conversionSettings, so the marking has to
 * come after the starting value and before the action. The block moves only in the bluetoothOnly
 * edition; elsewhere the marks must stay.
 */
#include <gtest/gtest.h>

#include <string>

#include "can/CanSettings.h"
#include "core/AcquisitionSettings.h"
#include "core/Edition.h"
#include "tests/support/GlobalVehicleTest.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/TpmsSwitch.h"

namespace {

const std::string kCanFile = "/home/root/settings/canSettings.cfg";

class TpmsSwitchTest : public GlobalVehicleTest {
 protected:
  // Records 126..135 marked, so that both an install and a reset show.
  static void marcaBlocco() {
    for (int r = 126; r <= 135; ++r) canSettings.setNomeCanale(r, "Mine" + std::to_string(r));
  }
  enum Blocco { kMarcato, kInstallato, kTolto };
  // Record 130 stands for the whole block. The name "FrontPress" counts as installed only with
  // channel type 9; a name that is neither this nor the mark counts as removed.
  static Blocco blocco() {
    const std::string nome = canSettings.getNomeCanale(130);
    if (nome == "FrontPress") return canSettings.getTipoCanale(130) == 9 ? kInstallato : kMarcato;
    return nome == "Mine130" ? kMarcato : kTolto;
  }
};

TEST_F(TpmsSwitchTest, TheSwitchInstallsOnlyWhenItTurnsOnAndRemovesOnlyWhenItLeavesOn) {
  const struct {
    const char* what;
    unsigned prima;
    unsigned valore;
    Blocco blocco;
    bool scritto;
  } cases[] = {
      {"off to on installs and writes", 0, 1, kInstallato, true},
      {"on to off removes without writing", 1, 0, kTolto, false},
      {"on stored again: nothing", 1, 1, kMarcato, false},
      {"off stored again: nothing", 0, 0, kMarcato, false},
      {"a stored 2 is not 1: storing 1 installs", 2, 1, kInstallato, true},
      {"from 2 to 0: nothing was installed", 2, 0, kMarcato, false},
      {"on to 2 leaves 1: removes", 1, 2, kTolto, false},
  };
  impostaTipoMotoSenzaSeguito(14);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    acquisitionSettings.setTpms_attivo(c.prima);
    marcaBlocco();
    // Saves the marks first, so that a later difference in the file can come only from imposta.
    // Turning off changes the records in memory but must leave this file as it was.
    canSettings.salva();
    const std::string file = readFile(kCanFile);
    TpmsSwitch().imposta(c.valore);
    // Read from the store because the getter may not show the stored value: outside the
    // bluetoothOnly edition it gives 1 even after a 0.
    EXPECT_EQ(acquisitionSettings.store().getUInt("tpms_attivo"), c.valore) << "stored in every case";
    if constexpr (Edition::bluetoothOnly) {
      EXPECT_EQ(blocco(), c.blocco);
      EXPECT_EQ(readFile(kCanFile) != file, c.scritto);
      EXPECT_EQ(acquisitionSettings.getTpms_attivo(), int(c.valore));
    } else {
      // The board's packet carries the sensors: the CAN channels never move.
      EXPECT_EQ(blocco(), kMarcato);
      EXPECT_EQ(readFile(kCanFile), file);
      EXPECT_EQ(acquisitionSettings.getTpms_attivo(), 1);
    }
  }
}

// The model change treats 3 as on, while the switch itself installs only on 1. An expected line of
// 1 is can0 and 2 is can1.
TEST_F(TpmsSwitchTest, AModelChosenWhileOnTakesItsOwnLayout) {
  const struct {
    const char* what;
    unsigned tpms;
    int modello;
    const char* indirizzo;  // of record 130; "" for untouched
    int linea;
  } cases[] = {
      {"on, model 71: one frame on can0", 1, 71, "223", 1},
      {"on, back to model 14: the receiver on can1", 1, 14, "1688", 2},
      {"on, model 99", 1, 99, "223", 1},
      {"any value but 0 is on", 3, 41, "1688", 2},
      {"off: untouched", 0, 71, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    acquisitionSettings.setTpms_attivo(c.tpms);
    marcaBlocco();
    conversionSettings.impostaTipoMoto(c.modello);
    if (Edition::bluetoothOnly && *c.indirizzo != '\0') {
      EXPECT_EQ(canSettings.getIndirizzo(130), c.indirizzo);
      EXPECT_EQ(canSettings.getLineaCan(130), c.linea);
      // The new layout must also have reached the file, not just the records in memory.
      EXPECT_NE(readFile(kCanFile).find(std::string("canale130=9,FrontPress,1,0.013760,-0.013760,0,") +
                                        c.indirizzo + ","),
                std::string::npos);
    } else {
      EXPECT_EQ(canSettings.getNomeCanale(130), "Mine130");
    }
  }
}

// Another vehicle settings object (an import's copy) is not the one in use.
TEST_F(TpmsSwitchTest, OnlyTheVehicleSettingsInUseMoveTheBlock) {
  acquisitionSettings.setTpms_attivo(1);
  marcaBlocco();
  ConversionSettings copia(conversionSettings);
  // With the switch on, this same call on conversionSettings would replace the marks in the
  // bluetoothOnly edition.
  copia.impostaTipoMoto(71);
  EXPECT_EQ(canSettings.getNomeCanale(130), "Mine130");
}

}  // namespace
