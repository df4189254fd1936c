/*
 * Translates numeric diagnosis values into short display texts. Each public function pairs one
 * table with one of two lookups: bitPiuAlto treats the value as a set of flags and names the
 * highest one that has a text, codice treats it as a direct index. A table's positions are
 * therefore the bit numbers or codes themselves, and a value without a text gives an empty string.
 */
#include "pages/live/EcuDiagnosisTexts.h"

#include <iterator>

namespace EcuDiagnosisTexts {

namespace {

// Texts by bit or by code, from 0; null where a bit or code has none.
template <std::size_t N>
QString bitPiuAlto(const char* const (&testi)[N], std::uint64_t bits) {
  // Goes from the top bit down and skips set bits without a text. In kDropoff the value 34 has
  // bits 1 and 5 set and gives "IMU DROP", not "IMU CHECK". Bits from N up are ignored, and N must
  // not exceed 64, the width of the value shifted.
  for (std::size_t b = N; b-- > 0;) {
    if (((bits >> b) & 1) != 0 && testi[b] != nullptr) return QString::fromLatin1(testi[b]);
  }
  return QString();
}

template <std::size_t N>
QString codice(const char* const (&testi)[N], std::uint64_t c) {
  // The range is tested first, so a code past the table's end is never used as an index.
  return c < N && testi[c] != nullptr ? QString::fromLatin1(testi[c]) : QString();
}

// The order is also the priority: "ENABLED", at bit 0, appears only when no higher bit of the
// table is set.
const char* const kDropoff[] = {"ENABLED",  "IMU CHECK", "OPS CHECK", "TILT CHECK", "ARMED",
                                "IMU DROP", "OPS DROP",  "TILT DROP", "ENGINE OFF", "LATCH OFF"};

const char* const kStatoRbw[] = {"ENABLED", "RECOVERY", "ERR GAS", "ERR TPS", "ERR PID", "ERR HBR"};

// Eighteen texts for bits 0 to 17. An entry put in the middle would move the meaning of all bits
// after it.
const char* const kDiagSensori[] = {"PICKUP",     "PHASE SIG",   "GAS",       "TPS",       "MAP",
                                    "BAP",        "OPS",         "FPS",       "WTS",       "ATS",
                                    "OTS",        "LAMBDA",      "DRUMPOS",   "LOAD CELL", "SPEED FRONT",
                                    "SPEED REAR", "BRAKE FRONT", "BRAKE REAR"};

// Counts from bit 0, whereas kAttuatoreCodice starts at code 1: "INJECTOR 1" is bit 4 here and
// code 5 there.
const char* const kDiagAttuatori[] = {
    "COIL 1",     "COIL 2",     "COIL 3",     "COIL 4",     "INJECTOR 1", "INJECTOR 2", "INJECTOR 3",
    "INJECTOR 4", "INJECTOR 5", "INJECTOR 6", "INJECTOR 7", "INJECTOR 8", "HBRIDGE 1",  "HBRIDGE 2",
    "PWM 1",      "PWM 2",      "PWM 3",      "PWM 4",      "PWM 5",      "PWM 6",      "PWM 7",
    "PWM 8",      "PWM 9",      "PWM 10",     "PWM 11",     "PWM 12",     "MFO 1",      "MFO 2",
    "MFO 3",      "MFO 4",      "MFO 5"};

const char* const kStatoSensore[] = {nullptr,         "NO INPUT",      "TOO LOW",
                                     "TOO HI",        "TOO NOISE",     "TOO FAST",
                                     "TOO DIFFERENT", "COMP. MISSING", "NO VALID DATA"};

// The null entries at 3 and 6 hold the places of codes without a text; removing them would shift
// the later ones.
const char* const kStatoDbw[] = {nullptr,       "ENABLED",     "BANK A",     nullptr,
                                 "RECOVERY",    "DISABLE A",   nullptr,      "GAS FAULT",
                                 "TPS A FAULT", "PID A FAULT", "HBR A FAULT"};

// Not interchangeable with kStatoDbw: code 4 is "CHECKING" here and "RECOVERY" there.
const char* const kStatoRbwCodice[] = {
    nullptr,   "ENABLED",   "BANK A",    "BANK B",    "CHECKING", "RECOVERY",  "DISABLE A", "DISABLE B",
    "ERR_GAS", "ERR_TPS_A", "ERR_PID_A", "ERR_HBR_A", nullptr,    "ERR_TPS_B", "ERR_PID_B", "ERR_HBR_B"};

// Codes 19 to 29 have no text; the nulls keep "VREF_1" at 30 and "VBAT" at 32.
const char* const kSensoreCodice[] = {nullptr,  "PICKUP",  "PHASE",    "CAM",     "GAS",     "TPS_A", "TPS_B",
                                      "MAP",    "BAP",     "OPS",      "FPS",     "WTS",     "ATS",   "OTS",
                                      "LAMBDA", "GEARPOS", "LOADCELL", "SPEED_F", "SPEED_R", nullptr, nullptr,
                                      nullptr,  nullptr,   nullptr,    nullptr,   nullptr,   nullptr, nullptr,
                                      nullptr,  nullptr,   "VREF_1",   "VREF_2",  "VBAT"};

const char* const kAttuatoreCodice[] = {
    nullptr,      "COIL_1",     "COIL_2",     "COIL_3",     "COIL_4",     "INJECTOR_1", "INJECTOR_2",
    "INJECTOR_3", "INJECTOR_4", "INJECTOR_5", "INJECTOR_6", "INJECTOR_7", "INJECTOR_8", "H_BRIDGE_1",
    "H_BRIDGE_2", "PWM_1",      "PWM_2",      "PWM_3",      "PWM_4",      "PWM_5",      "PWM_6",
    "PWM_7",      "PWM_8",      "PWM_9",      "PWM_10",     "PWM_11",     "PWM_12",     "MFO_1",
    "MFO_2",      "MFO_3",      "MFO_4",      "MFO_5"};

}  // namespace

// The first four functions take flags, the five from testoStatoSensore on take codes. The value 3
// means bits 0 and 1 to the former and entry 3 to the latter.
QString testoDropoff(std::uint64_t bits) { return bitPiuAlto(kDropoff, bits); }
QString testoStatoRbw(std::uint64_t bits) { return bitPiuAlto(kStatoRbw, bits); }
QString testoDiagSensori(std::uint64_t bits) { return bitPiuAlto(kDiagSensori, bits); }
QString testoDiagAttuatori(std::uint64_t bits) { return bitPiuAlto(kDiagAttuatori, bits); }
QString testoStatoSensore(std::uint64_t c) { return codice(kStatoSensore, c); }
QString testoStatoDbw(std::uint64_t c) { return codice(kStatoDbw, c); }
QString testoStatoRbwCodice(std::uint64_t c) { return codice(kStatoRbwCodice, c); }
QString testoSensoreCodice(std::uint64_t c) { return codice(kSensoreCodice, c); }
QString testoAttuatoreCodice(std::uint64_t c) { return codice(kAttuatoreCodice, c); }

}  // namespace EcuDiagnosisTexts
