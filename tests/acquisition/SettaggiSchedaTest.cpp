// The settings pushes: what each one reads, the bytes it sends, and the
// complete send; the parameter sentences built from the same settings.
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <vector>

#include "acquisition/I2C.h"
#include "acquisition/ProfiloCan.h"
#include "core/AcquisitionSettings.h"
#include "core/AlarmSettings.h"
#include "core/OpzioniSettings.h"
#include "tests/acquisition/SchedaDiProva.h"
#include "vehicle/ConversionSettings.h"

namespace {

// Runs each push of I2C against the simulated board and reads back what the board received. The
// vehicle settings are global, so they are copied before each test and restored afterwards; tests
// may change them freely.
class Settaggi : public SchedaDiProva {
 protected:
  void SetUp() override {
    SchedaDiProva::SetUp();
    salvato = new ConversionSettings(conversionSettings);
  }
  void TearDown() override {
    // Restored before the base class takes its own turn at tearing down.
    conversionSettings = *salvato;
    delete salvato;
    SchedaDiProva::TearDown();
  }
  // The first n bytes of the last write, with its command first.
  std::vector<int> ultima(int n) const {
    const auto scritture = scheda->scritture();
    if (scritture.empty()) return {};
    std::vector<int> bytes{scritture.back().comando};
    for (int i = 0; i < n; ++i) bytes.push_back(scritture.back().dati[i]);
    return bytes;
  }
  // Covers all writes since this board object started; tests that need only the latest ones
  // remember the count beforehand.
  std::vector<int> comandi() const {
    std::vector<int> c;
    for (const auto& s : scheda->scritture()) c.push_back(s.comando);
    return c;
  }
  void marce(float g1, float g2, float g3, float g4, float g5, float g6) {
    const float g[] = {g1, g2, g3, g4, g5, g6};
    for (int n = 1; n <= 6; ++n) conversionSettings.setGears(n, g[n - 1]);
  }

  ConversionSettings* salvato = nullptr;
  I2C link;
};

// The flag turns the profile into 29 for models 14, 56, 62, 8 and 103, whether or not they have
// one of their own. Models 57 and 108 keep 30 and 73 with the flag set.
TEST(ProfiloCan, ByModelAndTeamKey) {
  struct Case {
    unsigned modello;
    bool lon61;
    int profilo;
  } cases[] = {{14, false, 1},   {20, false, 7},   {22, false, 8},  {26, false, 9},   {29, false, 10},
               {40, false, 15},  {41, false, 20},  {46, false, 19}, {52, false, 26},  {56, false, 28},
               {57, false, 30},  {61, false, 34},  {62, false, 0},  {63, false, 35},  {67, false, 39},
               {68, false, 21},  {71, false, 42},  {72, false, 43}, {78, false, 47},  {80, false, 48},
               {82, false, 49},  {89, false, 56},  {90, false, 57}, {91, false, 58},  {100, false, 67},
               {101, false, 57}, {102, false, 68}, {103, false, 0}, {104, false, 69}, {108, false, 73},
               {8, false, 0},    {14, true, 29},   {56, true, 29},  {57, true, 30},   {62, true, 29},
               {8, true, 29},    {103, true, 29},  {108, true, 73}};
  for (const Case& c : cases)
    EXPECT_EQ(profiloCan(c.modello, c.lon61), c.profilo) << c.modello << " " << c.lon61;
}

TEST_F(Settaggi, CanProfileOfTheModel) {
  conversionSettings.setTipoMoto(57);
  conversionSettings.setGmt94(true);
  link.setCanSettings();
  // The profile travels in the sixth data byte, with 0xFD in the others. Model 57 gives 30 with or
  // without the flag.
  EXPECT_EQ(ultima(7), (std::vector<int>{0x83, 0xFD, 0xFD, 0xFD, 0xFD, 0xFD, 30, 0xFD}));
}

// The bytes are thresholds around the gear codes: half the first code sent, the five midpoints
// between neighbours, then twice the last code, at most 255. For 10 to 60 sent from sixth gear
// down: 60 / 2 = 30, (60 + 50) / 2 = 55, then 45, 35, 25, 15, and 2 x 10 = 20. In the rounding
// case 99.5 becomes 100 and 80.49 becomes 80, so their midpoint is 90, and (100 + 253) / 2 is cut
// to 176.
TEST_F(Settaggi, GearCodes) {
  struct Case {
    const char* what;
    unsigned modello;
    float g[6];
    std::vector<int> bytes;
  } cases[] = {
      {"six 253: the middle ones become 252",
       8,
       {253, 253, 253, 253, 253, 253},
       {126, 252, 252, 252, 252, 252, 255}},
      {"sent sixth gear first", 8, {10, 20, 30, 40, 50, 60}, {30, 55, 45, 35, 25, 15, 20}},
      {"models 17 and 18: first gear first", 17, {10, 20, 30, 40, 50, 60}, {5, 15, 25, 35, 45, 55, 120}},
      {"rounded half up; 254 at the ends reads 253",
       8,
       {254, 99.5f, 80.49f, 60, 40, 254},
       {126, 146, 50, 70, 90, 176, 255}},
      {"no gears set", 8, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    conversionSettings.setTipoMoto(c.modello);
    marce(c.g[0], c.g[1], c.g[2], c.g[3], c.g[4], c.g[5]);
    link.inviaRapportiCambio();
    std::vector<int> atteso{0x83};
    atteso.insert(atteso.end(), c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(ultima(7), atteso) << c.what;
  }
}

// marce() is not called: the teeth set here, 41 and 15, are what the thresholds depend on. The
// last byte stays 0.
TEST_F(Settaggi, GearCodesOfModel70FromTheFinalDrive) {
  conversionSettings.setTipoMoto(70);
  conversionSettings.setVeloc1Coro(41);
  conversionSettings.setVeloc1Pign(15);
  link.inviaRapportiCambio();
  EXPECT_EQ(ultima(7), (std::vector<int>{0x83, 59, 108, 88, 74, 63, 29, 0}));
}

TEST_F(Settaggi, Model70WithoutPinionSendsNothing) {
  QSignalSpy reinvio(&link, &I2C::inviaSettaggi);
  conversionSettings.setTipoMoto(70);
  conversionSettings.setVeloc1Coro(41);
  conversionSettings.setVeloc1Pign(0);
  link.inviaRapportiCambio();
  // With a pinion of 0 there is no ratio to compute. The push is skipped and, unlike a failed
  // write, does not ask for a resend.
  EXPECT_TRUE(scheda->scritture().empty());
  EXPECT_EQ(reinvio.count(), 0);
}

// Ratios and teeth as an import from the PC may carry them, far beyond any
// gearbox: the push still goes out, the top threshold saturated.
TEST_F(Settaggi, GearCodesFromAbsurdSettings) {
  conversionSettings.setTipoMoto(8);
  // 3e9 does not fit a signed 32-bit integer, so the code has to be limited before it is converted
  // or doubled.
  marce(3e9f, 100, 100, 100, 100, 100);
  link.inviaRapportiCambio();
  ASSERT_EQ(scheda->scritture().size(), 1u);
  EXPECT_EQ(ultima(7)[7], 255) << "first gear sent last: min(2 x c6, 255)";

  conversionSettings.setTipoMoto(70);
  // Fits only an unsigned 32-bit value; the ratio to a pinion of 1 is equally large.
  conversionSettings.setVeloc1Coro(4000000000u);
  conversionSettings.setVeloc1Pign(1);
  link.inviaRapportiCambio();
  ASSERT_EQ(scheda->scritture().size(), 2u);
  EXPECT_EQ(ultima(7)[7], 0) << "model 70 sends no first gear";
}

TEST_F(Settaggi, ZeroedGearsForTheFirmwareUpdate) {
  link.azzeraRapportiCambio();
  // Unlike six gears set to 253, which give 252 in the middle, this fixed block carries 253 there.
  EXPECT_EQ(ultima(7), (std::vector<int>{0x83, 126, 253, 253, 253, 253, 253, 255}));
  scheda.reset();
  QSignalSpy reinvio(&link, &I2C::inviaSettaggi);
  testing::internal::CaptureStderr();
  link.azzeraRapportiCambio();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(reinvio.count(), 0) << "an unreachable bus is not reported by this push";
}

// An engine pulse setting of 0 is sent as 1 and makes leggiDati halve the engine period: 1001 / 2
// = 500 in whole numbers. A setting of 2 is sent as it is and the period stays 1001. The effect on
// reading starts with the push, so inviaImpulsi comes before leggiDati.
TEST_F(Settaggi, PulsesAndTheHalvedEnginePeriod) {
  conversionSettings.setMotoreImpu(0);
  conversionSettings.setVeloc1Impu(3);
  conversionSettings.setVeloc2Impu(4);
  link.inviaImpulsi();
  EXPECT_EQ(ultima(5), (std::vector<int>{0x82, 1, 3, 4, 1, 1}));
  pubblicaUniforme(1001);
  EXPECT_EQ(link.leggiDati(0, true, true).campioni[0].parole[SensorSample::MOTORE], 500u);
  conversionSettings.setMotoreImpu(2);
  link.inviaImpulsi();
  EXPECT_EQ(ultima(1), (std::vector<int>{0x82, 2}));
  pubblicaUniforme(1001);
  EXPECT_EQ(link.leggiDati(0, true, true).campioni[0].parole[SensorSample::MOTORE], 1001u);
}

// The model decides which words are smoothed, and how: primed at 500, then
// one step to 1000 (h14 of record i: 1000 + i).
TEST_F(Settaggi, SmoothingByModel) {
  struct Case {
    const char* what;
    unsigned modello;
    std::uint32_t batteria, acqua, olio0, olio1;
  } cases[] = {
      {"every filter", 8, 501, 501, 501, 502},
      {"words 18 and 20 raw", 17, 501, 1000, 1000, 1001},
      {"battery raw", 83, 1000, 501, 501, 502},
      {"oil from record 0 only, slower, in sample 0 only", 67, 501, 501, 510, 1001},
  };
  for (const Case& c : cases) {
    conversionSettings.setTipoMoto(c.modello);
    // The link is told about the new model explicitly; changing the setting alone is not relied on
    // here.
    link.aggiornaTipoMoto();
    link.riprendi();
    for (int k = 0; k < 2; ++k) {
      pubblicaUniforme(500);
      link.leggiDati(0, true, true);
    }
    // Only field 14 differs between records, so the oil value shows which record a sample came
    // from: unsmoothed, sample 0 reads 1000 and sample 1 reads 1001.
    pubblica([](int i, int f) { return f == 14 ? 1000 + i : 1000; });
    const SensorDataPacket p = link.leggiDati(0, true, true);
    EXPECT_EQ(p.campioni[0].parole[SensorSample::BATTERIA], c.batteria) << c.what;
    EXPECT_EQ(p.campioni[0].parole[SensorSample::ACQUA], c.acqua) << c.what;
    EXPECT_EQ(p.campioni[0].parole[SensorSample::OLIO], c.olio0) << c.what;
    EXPECT_EQ(p.campioni[1].parole[SensorSample::OLIO], c.olio1) << c.what;
  }
}

// The cases sit at the edges of the ranges. A stand-by time of 10 is sent and 11 becomes 0; LED
// power 0 gives 1, while 2 and 5 both give 3; contrast 11 passes, but 12 is replaced by 10.
TEST_F(Settaggi, OptionsAlarmsAndLambda) {
  struct Case {
    unsigned standBy, led, contrasto;
    std::vector<int> opzione, allarmi;
  } cases[] = {{5, 0, 11, {0x80, 5}, {0x84, 1, 11, 1}},
               {11, 5, 12, {0x80, 0}, {0x84, 3, 10, 1}},
               {10, 2, 0, {0x80, 10}, {0x84, 3, 0, 1}}};
  for (const Case& c : cases) {
    opzioniSettings.setStandByTime(c.standBy);
    alarmSettings.setLedPower(c.led);
    opzioniSettings.setContrast(c.contrasto);
    link.inviaOpzione();
    EXPECT_EQ(ultima(1), c.opzione) << c.standBy;
    link.inviaAllarmiUnita();
    EXPECT_EQ(ultima(3), c.allarmi) << c.led << " " << c.contrasto;
  }
  link.azzeraOpzione();
  EXPECT_EQ(ultima(1), (std::vector<int>{0x80, 0}));
  // Uses the same command as the unit alarms, with 255 in the first two bytes for a non-zero
  // setting and 254 for zero.
  link.setLambdaInterna(7);
  EXPECT_EQ(ultima(3), (std::vector<int>{0x84, 255, 255, 1}));
  link.setLambdaInterna(0);
  EXPECT_EQ(ultima(3), (std::vector<int>{0x84, 254, 254, 1}));
}

// Each identifier is text read as a decimal number and sent in three bytes, highest first: 1193046
// is 0x123456. Leading blanks and trailing letters are tolerated, so " 42x" gives 42. Text without
// a number gives 0, and a number that is too large saturates at 0xFFFFFF.
TEST_F(Settaggi, TyreSensorIdentifiers) {
  struct Case {
    const char* id1;
    const char* id2;
    std::vector<int> bytes;
  } cases[] = {{"abc", "16777215", {0x8E, 0, 0, 0, 0xFF, 0xFF, 0xFF}},
               {"99999999999", " 42x", {0x8E, 0xFF, 0xFF, 0xFF, 0, 0, 42}},
               {"1193046", "", {0x8E, 0x12, 0x34, 0x56, 0, 0, 0}}};
  for (const Case& c : cases) {
    acquisitionSettings.setId1Code(c.id1);
    acquisitionSettings.setId2Code(c.id2);
    link.inviaParametriAcquisizione();
    EXPECT_EQ(ultima(6), c.bytes) << c.id1 << " " << c.id2;
  }
}

// The two expected bytes fit power + 4 x TC, with a TC of 0 travelling as 4: 2 + 4 x 4 = 18 and 2
// + 4 x 3 = 14.
TEST_F(Settaggi, ModelParameters) {
  conversionSettings.setTipoMoto(14);
  conversionSettings.setKawaPower(2);
  conversionSettings.setKawaTc(0);
  link.inviaParametriKawasaki();
  EXPECT_EQ(ultima(1), (std::vector<int>{0x89, 18}));
  conversionSettings.setKawaTc(3);
  link.inviaParametriKawasaki();
  EXPECT_EQ(ultima(1), (std::vector<int>{0x89, 14}));

  // ABS counts 1, the pit setting 2 and the limiter 4 per step, so limiter 2 adds 8.
  conversionSettings.setApriliaPit(true);
  conversionSettings.setApriliaLimiter(2);
  link.inviaParametriAprilia();
  EXPECT_EQ(ultima(1), (std::vector<int>{0x89, 1 + 2 + 8})) << "APRILIA_ABS is 1 by default";
  // Times 4 this is 0x100000004, whose low byte is 4, so the flags below it are undisturbed.
  conversionSettings.setApriliaLimiter(0x40000001u);  // a settings file may hold any number
  link.inviaParametriAprilia();
  EXPECT_EQ(ultima(1), (std::vector<int>{0x89, 1 + 2 + 4})) << "the low byte of the sum";

  // Four fields share the first byte, two bits apart: 1 + 2 x 4 + 3 x 16 + 1 x 64 = 121.
  conversionSettings.setUserAbs(1);
  conversionSettings.setUserDtc(2);
  conversionSettings.setUserDdc(3);
  conversionSettings.setUserEngine(1);
  link.inviaUserMap();
  EXPECT_EQ(ultima(3), (std::vector<int>{0x88, 1 + 8 + 48 + 64, 255, 0}));

  link.inviaParametriDefault();
  EXPECT_EQ(ultima(3), (std::vector<int>{0x88, 10, 10, 10}));
  link.inviaCalibrazione(1);
  EXPECT_EQ(ultima(3), (std::vector<int>{0x8A, 0, 0, 1}));
  link.avviaTestLuminosita();
  EXPECT_EQ(ultima(0), (std::vector<int>{0x81}));
}

// The same DTC level 3 is encoded differently by model: compare the third byte, 80 for model 17
// and 49 for model 29. A model outside the supported ones must leave the board's write list
// unchanged.
TEST_F(Settaggi, DucatiDtcAndSuspensions) {
  conversionSettings.setTipoMoto(17);
  conversionSettings.setLivelloDtc(3);
  conversionSettings.setDdaAttiva(true);
  conversionSettings.setDqsAttiva(false);
  link.inviaParametri1198F3();
  EXPECT_EQ(ultima(3), (std::vector<int>{0x88, 4, 0, 80}));
  conversionSettings.setTipoMoto(29);
  conversionSettings.setLivelloDtc(3);
  conversionSettings.setDqsAttiva(true);
  link.inviaParametri1198F3();
  EXPECT_EQ(ultima(3), (std::vector<int>{0x88, 0, 1, 1 + 48}));
  const std::size_t prima = scheda->scritture().size();
  conversionSettings.setTipoMoto(8);
  link.inviaParametri1198F3();
  EXPECT_EQ(scheda->scritture().size(), prima) << "other models send nothing";

  // Five different values make each field recognisable. With the suspensions off, the front
  // setting 1 stands in for front compression and front rebound: 1 + 5 x 16 and 3 + 1 x 16. With
  // them on, the separate values 2 and 4 are used: 2 + 5 x 16 and 3 + 4 x 16. The argument is sent
  // unchanged as the third byte.
  conversionSettings.setFront(1);
  conversionSettings.setComFront(2);
  conversionSettings.setComRear(3);
  conversionSettings.setRebFront(4);
  conversionSettings.setRebRear(5);
  conversionSettings.setSospensioniAttive(false);
  link.inviaSospensioni(0);
  EXPECT_EQ(ultima(3), (std::vector<int>{0x8A, 1 + 80, 3 + 16, 0}));
  conversionSettings.setSospensioniAttive(true);
  link.inviaSospensioni(9);
  EXPECT_EQ(ultima(3), (std::vector<int>{0x8A, 2 + 80, 3 + 64, 9}));
}

TEST_F(Settaggi, RideModesCarryTheCalibrationRequestUntilTheBoardHasIt) {
  conversionSettings.setTipoMoto(51);
  conversionSettings.setDtcPanigale(3, 2);
  conversionSettings.setDqsPanigale(1, 2);
  conversionSettings.setAbsPanigale(2, 2);
  conversionSettings.setApsPanigale(1, 2);
  conversionSettings.setDwcPanigale(3, 2);
  conversionSettings.setEbcPanigale(2, 2);
  conversionSettings.setDscPanigale(1, 2);
  conversionSettings.setDdaPanigale(1, 2);
  conversionSettings.setSceltaPanigale(1);
  link.inviaRideModeV4(2);
  // In the first two bytes DTC 3 sits in the low bits and DWC 3 counts 3 x 4 = 12. The Panigale
  // push below sends the same two bytes; its third lacks the 64.
  EXPECT_EQ(ultima(3), (std::vector<int>{0x8A, 3 + 128 + 16, 2 + 64 + 12, 2 + 64 + 128 + 8}));

  link.richiediCalibrazioneDucati();
  // Without a board the next push fails, which must leave the calibration request pending. The new
  // board starts with no writes, so what ultima() returns afterwards was received by it.
  scheda.reset();
  testing::internal::CaptureStderr();
  link.inviaRideModePanigale(2);
  testing::internal::GetCapturedStderr();
  scheda = std::make_unique<SimulatedBoard>(root(), "");
  ASSERT_TRUE(scheda->avvia());
  link.inviaRideModePanigale(2);
  // The last 4 is the calibration request. This write succeeds and uses the request up, so the
  // same push repeated below lacks it.
  EXPECT_EQ(ultima(3), (std::vector<int>{0x8A, 3 + 16 + 128, 2 + 12 + 64, 2 + 8 + 128 + 4}));
  link.inviaRideModePanigale(2);
  EXPECT_EQ(ultima(3), (std::vector<int>{0x8A, 3 + 16 + 128, 2 + 12 + 64, 2 + 8 + 128})) << "asked for once";
}

// A settings file may hold any number: each field of the ride-mode bytes
// stays within its levels, and a riding mode past MAP4 is sent as MAP4.
TEST_F(Settaggi, RideModesKeepEveryFieldInItsBits) {
  // The values are stored for mode 3 and the pushes ask for mode 7, so they are found only if the
  // mode is limited first. DTC 200 and DWC 40 are both limited to 8, the latter as 4 x 8, which
  // keeps them out of the neighbouring bits.
  conversionSettings.setDtcPanigale(200, 3);
  conversionSettings.setDqsPanigale(7, 3);
  conversionSettings.setAbsPanigale(9, 3);
  conversionSettings.setApsPanigale(9, 3);
  conversionSettings.setDwcPanigale(40, 3);
  conversionSettings.setEbcPanigale(9, 3);
  conversionSettings.setDscPanigale(9, 3);
  conversionSettings.setDdaPanigale(5, 3);
  conversionSettings.setSceltaPanigale(9);
  conversionSettings.setTipoMoto(61);
  link.inviaRideModePanigale(7);
  EXPECT_EQ(ultima(3), (std::vector<int>{0x8A, 8 + 16 * 2 + 64 * 3, 3 + 4 * 8 + 64 * 3, 3 + 8 * 2 + 128}));
  conversionSettings.setTipoMoto(51);
  link.inviaRideModeV4(7);
  EXPECT_EQ(ultima(3),
            (std::vector<int>{0x8A, 8 + 16 * 2 + 64 * 3, 3 + 4 * 8 + 64 * 3, 3 + 64 + 128 + 8 * 4}));
}

TEST_F(Settaggi, R1AndCbrMaps) {
  conversionSettings.setTipoMoto(72);
  conversionSettings.setR1Mappa(1);
  // The first byte is map 1 + 4 x 5. The second is v shifted right by 6 and masked to 200, which
  // drops the suspension index above it. That index, 2, selects the suspension word 0x12345: its
  // low digit 5 joins the index as 2 + 16 x 5 = 82, and the rest, 0x1234, follows low byte first.
  const unsigned v = 5 | (200u << 6) | (2u << 14);  // 6-bit item, 8 bits above, suspension index 2
  conversionSettings.setR1MappaN(v, 1);
  conversionSettings.setR1Sospensioni(0x12345, 2);
  conversionSettings.setR1Blip(1, 1);
  conversionSettings.setR1Abs(1, 1);
  // With blip and ABS at 1 the last setting byte is 1 + 1 x 2 + 2 x 4 = 11. Model 44 sends 254 in
  // its place, and its sentence ends one value earlier.
  conversionSettings.setR1Ebm(2, 1);
  link.inviaMappeR1();
  EXPECT_EQ(ultima(7),
            (std::vector<int>{0x83, 1 + 20, (v >> 6) & 255, 2 + 16 * 5, 0x34, 0x12, 1 + 2 + 8, 254}));
  EXPECT_EQ(link.fraseParR1(), QString::asprintf("PAR-R1,21,%u,82,52,18,11,\r", (v >> 6) & 255));
  conversionSettings.setTipoMoto(44);
  EXPECT_EQ(link.fraseParR1(), QString::asprintf("PAR-R1,21,%u,82,52,18,\r", (v >> 6) & 255));
  link.inviaMappeR1();
  EXPECT_EQ(ultima(7)[6], 254) << "no blip byte for this model";

  conversionSettings.setCbrMappa(2);
  // The first byte is map 2 + 8 x 7 = 58. Shifting c right by 5 gives 10 + 3 x 16, also 58. The
  // suspension word 0xABCDE goes out low byte first: 0xDE, 0xBC, 0x0A, or 222, 188, 10 in the
  // sentence.
  const unsigned c = 7 | (10u << 5) | (3u << 9);
  conversionSettings.setCbrMappaN(c, 2);
  conversionSettings.setCbrLivelli(4);
  conversionSettings.setCbrSospensioni(0xABCDE, 3);
  link.inviaMappeCbr();
  EXPECT_EQ(ultima(7), (std::vector<int>{0x83, 2 + 56, (c >> 5) & 255, 4, 0xDE, 0xBC, 0xA, 254}));
  EXPECT_EQ(link.fraseParR1DaCbr(), QString::asprintf("PAR-R1,58,%u,4,222,188,10,\r", c >> 5));
}

TEST_F(Settaggi, CbrSentences) {
  conversionSettings.setCbrMappa20(1);
  // Read from the lowest bit this holds fields of 2, 3 and 4 bits, 3, 5 and 15, which are the
  // fifth to seventh values of the sentence.
  conversionSettings.setCbr20Fix(0x1F7);
  conversionSettings.setCbr20Qs(2);
  // Items 5, 9, 2, 3 and suspension index 1.
  const unsigned e = 5 | (9u << 3) | (2u << 7) | (3u << 9) | (1u << 11);
  conversionSettings.setCbrMappa20N(e, 1);
  // The five-bit fields 3 to 7 come out packed in pairs: 5 + 6 x 16 = 101, 3 + 7 x 16 = 115 and 4
  // x 16 = 64.
  const unsigned g = 3 | (4u << 5) | (5u << 10) | (6u << 15) | (7u << 20) | (2u << 25);
  conversionSettings.setCbrSospensioni20(g, 1);
  EXPECT_EQ(link.fraseParCbr2020(), "PAR-CBR,5,9,2,3,3,5,15,2,2,101,115,64,0,0\r");
  // The arguments replace just the four map items; the values after them still come from the
  // settings.
  EXPECT_EQ(link.fraseParCbr(1, 2, 3, 4), "PAR-CBR,1,2,3,4,3,5,15,2,2,101,115,64,0,0\r");
  const unsigned e4 = (4u << 11);
  conversionSettings.setCbrMappa20N(e4, 1);
  // Suspension index 4 uses another layout of the word, and here the last two values of the
  // sentence are filled instead of 0.
  const unsigned g4 = 1 | (6u << 1) | (2u << 5) | (3u << 10) | (1u << 13) | (9u << 15);
  conversionSettings.setCbrSospensioni20(g4, 4);
  EXPECT_EQ(link.fraseParCbr2020(), "PAR-CBR,0,0,0,0,3,5,15,2,3,85,85,86,137,105\r");
}

TEST_F(Settaggi, BmwAndApriliaSentences) {
  // For map 0 the second and third value of each group are 255. For map 1 they carry the settings,
  // where a stored 0 shows as 1.
  conversionSettings.setBmwMappaPro(0);
  for (unsigned i = 0; i < 3; ++i) conversionSettings.setBmwPro(0, i);
  EXPECT_EQ(link.fraseParBww(), "PAR-BWW,241,255,255,241,255,255,241,255,255,0\r");
  conversionSettings.setBmwMappaPro(1);
  // Most levels are sent one higher and two to a byte: 69 = (4 + 1) + (3 + 1) x 16 and 19 = (2 +
  // 1) + 1 x 16. The low six bits, 5, form the last value. The word is stored for index 2 only, so
  // the first two groups keep the values of an empty word.
  const unsigned b = 5 | (2u << 6) | (1u << 9) | (2u << 12) | (3u << 15) | (4u << 18);
  conversionSettings.setBmwPro(b, 2);
  EXPECT_EQ(link.fraseParBww(), "PAR-BWW,241,17,1,241,17,1,243,69,19,5\r");

  conversionSettings.setApriliaCurrentRide(2);
  conversionSettings.setApriliaPit(false);
  conversionSettings.setApriliaLimiter(1);
  conversionSettings.setApriliaAqs(true);
  // Stored for ride 2, the current one. The sentence carries the whole word as one decimal number,
  // 3 x 16384 + 77 = 49229, without splitting it into fields.
  conversionSettings.setAprcAprilia(static_cast<int>(3u << 14 | 77), 2);
  conversionSettings.setAscAprilia(9, 3);
  EXPECT_EQ(link.fraseParRsv4(), QString::asprintf("PAR-RSV4,2,0,1,1,1,%u,9,\r", 3u << 14 | 77));
}

TEST_F(Settaggi, FailuresBookOneResendUntilTheCompleteSendStarts) {
  QSignalSpy reinvio(&link, &I2C::inviaSettaggi);
  // Silent for a minute, longer than the test needs, so that each push below fails. The second
  // failure finds a resend already booked and adds no signal.
  scheda->silenziosaPer(60000);
  link.inviaOpzione();
  link.inviaImpulsi();
  EXPECT_EQ(reinvio.count(), 1);
  conversionSettings.setTipoMoto(8);
  link.inviaTuttiSettaggi();
  EXPECT_EQ(reinvio.count(), 2) << "the complete send cleared the booking, its own failure books again";
  // True although the board took nothing: it tells that a complete send was made, not that it
  // succeeded.
  EXPECT_TRUE(link.settaggiInviati());
}

// Each input's zero volt position is scaled to 0..1023, and the two 10-bit results share three
// bytes: the upper six bits of z2, both low nibbles, the upper six bits of z3. For 511 and 852
// that is 31, 15 + 16 x 4 = 79 and 53. One empty range is enough to skip the push for both inputs.
TEST_F(Settaggi, AnalogZerosOfInputs2And3) {
  struct Case {
    float min2, max2, min3, max3;
    std::vector<int> bytes;  // empty: nothing may be sent
  } cases[] = {
      // z2 = 10/20 x 1023 = 511.5 -> 511; z3 = 5/6 x 1023 = 852.5 -> 852.
      {-10, 10, -5, 1, {0x8A, 511 >> 4, (511 & 15) + 16 * (852 & 15), 852 >> 4}},
      // Zero below the range gives 0, above it 1023.
      {5, 10, -10, -5, {0x8A, 0, 0 + 16 * (1023 & 15), 1023 >> 4}},
      // A reversed input: z = 2/4 x 1023 = 511.5 -> 511.
      {2, -2, 0, 5, {0x8A, 511 >> 4, 511 & 15, 0}},
      // An empty range would divide by zero: the push is skipped.
      {3, 3, 0, 5, {}},
      {0, 5, -1, -1, {}},
  };
  for (const Case& c : cases) {
    conversionSettings.setCanaleAnalogico(2, {"in2", c.min2, c.max2});
    conversionSettings.setCanaleAnalogico(3, {"in3", c.min3, c.max3});
    const std::size_t prima = scheda->scritture().size();
    link.inviaZeroAnalogici();
    if (c.bytes.empty()) {
      EXPECT_EQ(scheda->scritture().size(), prima) << c.min2 << " " << c.max2;
    } else {
      EXPECT_EQ(ultima(3), c.bytes) << c.min2 << " " << c.max2;
    }
  }
}

// Each model gets the same seven commands in the same order, and those of its own come last: none
// for model 8, two for models 37 and 46.
TEST_F(Settaggi, CompleteSendInTheBoardsOrder) {
  struct Case {
    unsigned modello;
    std::vector<int> extra;
  } cases[] = {{8, {}},      {17, {0x88}},       {72, {0x83}},      {69, {0x89}}, {75, {0x89}},
               {19, {0x8A}}, {108, {0x88}},      {66, {0x83}},      {82, {0x8A}}, {104, {0x8A}},
               {29, {0x88}}, {37, {0x88, 0x8A}}, {46, {0x88, 0x8A}}};
  for (const Case& c : cases) {
    conversionSettings.setTipoMoto(c.modello);
    conversionSettings.setVeloc1Pign(15);
    // Ranges that are not empty, since inviaZeroAnalogici sends nothing for an empty one and a
    // command could then be absent from the list.
    conversionSettings.setCanaleAnalogico(2, {"in2", 0, 5});
    conversionSettings.setCanaleAnalogico(3, {"in3", 0, 5});
    const std::size_t prima = scheda->scritture().size();
    link.inviaTuttiSettaggi();
    std::vector<int> atteso = {0x83, 0x80, 0x83, 0x82, 0x84, 0x84, 0x8E};
    atteso.insert(atteso.end(), c.extra.begin(), c.extra.end());
    const std::vector<int> tutti = comandi();
    // The board's list grows from case to case, so only the writes after prima belong to this
    // model.
    EXPECT_EQ(std::vector<int>(tutti.begin() + static_cast<long>(prima), tutti.end()), atteso) << c.modello;
  }
  EXPECT_TRUE(link.settaggiInviati());
}

// After readings at 500 a smoothed battery word would move only slightly towards 1000. Reading
// exactly 1000 shows that the complete send discarded the old average and that the first reading
// afterwards is taken as it is.
TEST_F(Settaggi, CompleteSendRestartsTheSmoothing) {
  pubblicaUniforme(500);
  link.leggiDati(0, true, true);
  pubblicaUniforme(500);
  link.leggiDati(0, true, true);
  link.inviaTuttiSettaggi();
  pubblicaUniforme(1000);
  EXPECT_EQ(link.leggiDati(0, true, true).campioni[0].parole[SensorSample::BATTERIA], 1000u);
}

}  // namespace
