/*
 * Checks the functions that turn raw diagnosis words from the engine electronics into short texts.
 * One table drives them all through a common signature, in two families: bit decoders look for the
 * highest set bit that has a name, and code decoders look up the whole value. Either way, an input
 * without an entry gives empty text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "pages/live/EcuDiagnosisTexts.h"
#include "tests/support/QtPrinters.h"

namespace {

using namespace EcuDiagnosisTexts;

struct Case {
  const char* what;
  std::function<QString(std::uint64_t)> decoder;
  std::uint64_t input;
  const char* text;
};

// For example, (1 << 4) | 1 has bits 4 and 0 set and reads as bit 4, "ARMED". A set bit without a
// name is passed over: (1 << 12) | (1 << 2) falls through to bit 2.
TEST(EcuDiagnosisTexts, BitsNameTheHighestSetBitAndCodesTheirCode) {
  const Case cases[] = {
      {"several bits: the highest", testoDropoff, (1 << 4) | 1, "ARMED"},
      {"drop-off, top bit", testoDropoff, 1 << 9, "LATCH OFF"},
      {"drop-off, bits above its table are no text", testoDropoff, 1 << 10, ""},
      {"drop-off, a named bit under an unnamed one", testoDropoff, (1 << 12) | (1 << 2), "OPS CHECK"},
      {"no bit set", testoStatoRbw, 0, ""},
      {"ride-by-wire", testoStatoRbw, (1 << 5) | (1 << 1), "ERR HBR"},
      {"sensors over three bytes", testoDiagSensori, 1u << 17, "BRAKE REAR"},
      {"sensors, bit 8", testoDiagSensori, (1 << 8) | (1 << 3), "WTS"},
      {"actuators over four bytes", testoDiagAttuatori, 1u << 30, "MFO 5"},
      {"actuators, bit 31 has no name", testoDiagAttuatori, (1u << 31) | (1 << 13), "HBRIDGE 2"},
      {"actuators, coil 1", testoDiagAttuatori, 1, "COIL 1"},
      {"sensor state code", testoStatoSensore, 8, "NO VALID DATA"},
      {"sensor state 0", testoStatoSensore, 0, ""},
      {"sensor state past its table", testoStatoSensore, 9, ""},
      {"drive-by-wire 3 has no text", testoStatoDbw, 3, ""},
      {"drive-by-wire 6 has no text", testoStatoDbw, 6, ""},
      {"drive-by-wire 10", testoStatoDbw, 10, "HBR A FAULT"},
      {"ride-by-wire code 12 has no text", testoStatoRbwCodice, 12, ""},
      {"ride-by-wire code 15", testoStatoRbwCodice, 15, "ERR_HBR_B"},
      {"sensor codes 19 to 29 have no text", testoSensoreCodice, 25, ""},
      {"sensor code 30", testoSensoreCodice, 30, "VREF_1"},
      {"sensor code 32, the last", testoSensoreCodice, 32, "VBAT"},
      {"sensor code 33", testoSensoreCodice, 33, ""},
      {"actuator code 31", testoAttuatoreCodice, 31, "MFO_5"},
      {"actuator code 13", testoAttuatoreCodice, 13, "H_BRIDGE_1"},
      {"a huge code", testoAttuatoreCodice, 1ull << 40, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // QString treats null and empty strings as equal, so an expected "" accepts either from a
    // decoder.
    EXPECT_EQ(c.decoder(c.input), QString(c.text));
  }
}

}  // namespace
