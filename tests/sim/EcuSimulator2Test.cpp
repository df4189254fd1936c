// The simulated ECU of the Kawasaki, Honda, Suzuki, Yamaha and other ECU
// families: the words it puts into the samples, how the scenario and the
// dashboard's mode commands change them.
#include "sim/EcuSimulator2.h"

#include <gtest/gtest.h>

#include <vector>

#include "sim/EcuSimulator.h"
#include "sim/Scenario.h"

namespace {

// Runs the simulated ECU on a clock that stands still until avanza() moves it, so choices and key
// presses expire at an exact millisecond without any waiting.
class EcuSimulator2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda reads adesso at each call, so moving adesso is enough and the clock need not be
    // handed over again.
    ecu.setOrologio([this] { return adesso; });
  }
  // Fields h11 (word 18), h14 (word 20) and h20 (word 13) of sample i, the
  // ride's own being 0x155.
  struct Parole {
    std::uint16_t w18, w20, w13;
  };
  // Fills the 21 fields with 0x155 before the ECU writes its own, so a word that comes back as
  // 0x155 was left to the ride. pacchettoMs is the packet's time, which picks the error code when
  // several take turns.
  Parole parole(int i, std::uint32_t pacchettoMs = 0) const {
    std::uint16_t h[21] = {};
    for (int f = 0; f < 21; ++f) h[f] = 0x155;
    ecu.campi(pacchettoMs, i, h);
    return {h[11], h[14], h[20]};
  }
  void avanza(int ms) { adesso += std::chrono::milliseconds(ms); }

  EcuSimulator2::Clock::time_point adesso{std::chrono::seconds(100)};
  EcuSimulator2 ecu;
};

// Codes in one row share a family, and so the same word layout. Codes of other makers, as well as
// 200, must give kNessuna. The second loop goes through the codes 0 to 127 and wants at most one
// of the two simulators to claim each, since both would otherwise write into the same samples.
TEST_F(EcuSimulator2Test, EveryModelOfTheseMakersHasItsFamilyAndNoModelHasTwoEcus) {
  using F = EcuSimulator2::Famiglia;
  const struct {
    std::initializer_list<int> codici;
    F famiglia;
  } cases[] = {
      {{14, 22, 69}, F::kKawasaki},
      {{47, 68}, F::kZx10r},
      {{94, 95}, F::kZx10r21},
      {{57}, F::kGsxr},
      {{37, 46}, F::kMotec},
      {{49}, F::kMk7},
      {{44, 45, 63, 72, 73, 81}, F::kYamaha},
      {{55}, F::kR6},
      {{66}, F::kCbr},
      {{84}, F::kCbr2020},
      {{90, 101}, F::kCbrHrc},
      {{89}, F::kCampionato},
      {{91}, F::kMectronik2019},
      {{77}, F::kMectronikR1},
      {{78}, F::kMectronikR6},
      {{71, 99}, F::kMectronik2023},
      {{96}, F::kR7},
      {{60, 70}, F::kMotore},
      {{0, 8, 15, 61, 100, 42, 200}, F::kNessuna},
  };
  for (const auto& c : cases)
    for (int codice : c.codici) EXPECT_EQ(EcuSimulator2::famiglia(codice), c.famiglia) << codice;
  // The two simulators share the models out.
  for (int codice = 0; codice < 128; ++codice) {
    EXPECT_FALSE(EcuSimulator2::famiglia(codice) != EcuSimulator2::Famiglia::kNessuna &&
                 EcuSimulator::famiglia(codice) != EcuSimulator::Famiglia::kNessuna)
        << codice;
  }
}

TEST_F(EcuSimulator2Test, OnlyTheWordsAFamilyUsesAreItsOwn) {
  ecu.setTipoMoto(72);
  EXPECT_EQ(parole(0).w18, 0x155) << "sample 0 is the board's";
  EXPECT_EQ(parole(2).w20, 0x155) << "word 20 stays the ride's";
  ecu.setTipoMoto(89);
  EXPECT_EQ(parole(2).w18, 0x155) << "the championship ECU uses word 20 only";
  // 8 is the value at rest; the next test's level -3 turns the same word into 8 - 3 = 5.
  EXPECT_EQ(parole(9).w20, 8);
  // This model writes word 13, and in sample 8 but not in sample 7; word 18 of sample 8 stays the
  // ride's.
  ecu.setTipoMoto(91);
  EXPECT_EQ(parole(8).w18, 0x155);
  EXPECT_EQ(parole(7).w13, 0x155);
  // The shift binds tighter than the or, so this is 25 + 18 x 64 = 1177: one value in bits 0-5,
  // the other from bit 6.
  EXPECT_EQ(parole(8).w13, 25 | 18 << 6);
  ecu.setTipoMoto(61);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(parole(i).w18, 0x155) << i;
}

TEST_F(EcuSimulator2Test, TheScenarioChangesTheWordsByFamily) {
  // Each row names the event as a pointer to a member function and the word as a pointer to a
  // member, so one loop can drive them all. The expected words are written as the parts they pack:
  // for the GSX-R, level 7 counts in thirds as 7 x 3 = 21, and 4 | 21 << 3 is 172. For the R3,
  // level 4 is 128 + 4 = 132. Parts that the event doesn't touch, such as the R1's 2 | 5 << 2
  // beside riding mode 3, are the model's starting values.
  const struct {
    const char* what;
    int modello;
    void (EcuSimulator2::*evento)(int);
    int valore;
    int campione;
    std::uint16_t Parole::*parola;
    std::uint16_t attesa;
  } cases[] = {
      {"Kawasaki: power L, traction 2 is code 11", 14, &EcuSimulator2::modo, 3, 3, &Parole::w18, 11},
      {"Kawasaki: traction off is the last group", 22, &EcuSimulator2::livello, 0, 3, &Parole::w18, 18},
      {"ZX10R 2016: launch on", 47, &EcuSimulator2::launch, 1, 2, &Parole::w18, 0xF5},
      {"ZX10R 2021: the riding mode", 94, &EcuSimulator2::modo, 2, 2, &Parole::w18, 2 << 4},
      {"ZX10R 2021: the rider mode's KTRC", 95, &EcuSimulator2::livello, 1, 3, &Parole::w18,
       1 | 1 << 2 | 0x40 | 2 << 7},
      {"GSX-R: traction in thirds", 57, &EcuSimulator2::livello, 7, 1, &Parole::w18, 4 | 21 << 3},
      {"GSX-R: the fuel-injection menu", 57, &EcuSimulator2::pagina, 4, 6, &Parole::w18, 0x80},
      {"Motec: the level", 37, &EcuSimulator2::livello, 10, 7, &Parole::w18, 10},
      {"R1: the riding mode", 63, &EcuSimulator2::modo, 3, 2, &Parole::w18, 2 | 5 << 2 | 3 << 8},
      {"R1: the YEC's second mode", 72, &EcuSimulator2::calibrazione, 1, 4, &Parole::w18, 0x10},
      {"R6: power B", 55, &EcuSimulator2::modo, 3, 2, &Parole::w18, 3 << 2 | 2 << 6},
      {"CBR 2017: the riding mode", 66, &EcuSimulator2::modo, 3, 3, &Parole::w18, 3 | 2 << 3},
      {"CBR HRC: the map and the field", 90, &EcuSimulator2::modo, 2, 9, &Parole::w18, 2 << 4},
      {"CBR HRC: the badges", 101, &EcuSimulator2::calibrazione, 5, 4, &Parole::w18, 2 | 5 << 4},
      {"CBR 2020: the launch lamp", 84, &EcuSimulator2::launch, 2, 5, &Parole::w18, 2 | 0x10},
      {"championship: traction -3", 89, &EcuSimulator2::livello, -3, 9, &Parole::w20, 5},
      {"championship: the error", 89, &EcuSimulator2::calibrazione, 1, 8, &Parole::w20, 0x20},
      {"championship: switches B", 89, &EcuSimulator2::modo, 15, 6, &Parole::w20, 0x6E},
      {"EWC: the error code", 68, &EcuSimulator2::calibrazione, 21, 5, &Parole::w20, 21},
      {"Mectronik R1: the wheelie control", 77, &EcuSimulator2::modo, -4, 7, &Parole::w18, 16},
      {"Mectronik R6: its traction in word 20", 78, &EcuSimulator2::livello, 5, 1, &Parole::w20, 25},
      {"Mectronik 2023: the engine brake", 99, &EcuSimulator2::livello, -2, 8, &Parole::w18, 8},
      {"R3: above 128", 60, &EcuSimulator2::livello, 4, 1, &Parole::w18, 132},
      {"PreMoto3: on, and its value", 70, &EcuSimulator2::livello, 4, 3, &Parole::w18, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The model comes before the event, because the same call means different words, samples and
    // scales from one family to the next.
    ecu.setTipoMoto(c.modello);
    (ecu.*c.evento)(c.valore);
    EXPECT_EQ(parole(c.campione).*c.parola, c.attesa);
  }
}

TEST_F(EcuSimulator2Test, TheZx10r2016ShowsTheRowBeingEditedThenLeavesIt) {
  ecu.setTipoMoto(47);
  EXPECT_EQ(parole(3).w18, 2) << "KTRC 2, nothing edited";
  ecu.livello(4);
  // The level sits in bits 0-2 and, while the row is being edited, again from bit 3: 4 + 32 = 36.
  EXPECT_EQ(parole(3).w18, 4 | 4 << 3) << "the KTRC row";
  // One millisecond short of kSceltaMs the row still shows. At kSceltaMs exactly it goes, while
  // the level itself stays at 4.
  avanza(EcuSimulator2::kSceltaMs - 1);
  EXPECT_EQ(parole(3).w18, 4 | 4 << 3);
  avanza(1);
  EXPECT_EQ(parole(3).w18, 4);
}

TEST_F(EcuSimulator2Test, HandlebarKeysHoldForAPress) {
  ecu.setTipoMoto(72);
  // Key values are bits, so two keys can go into one press and appear together in the word.
  ecu.premi(EcuSimulator2::kAvanti | EcuSimulator2::kSu);
  EXPECT_EQ(parole(4).w18, 0x03);
  ecu.premi(EcuSimulator2::kIndietro);
  // Compares bits 4 and 5 alone, since the rest of the word does not belong to this key.
  EXPECT_EQ(parole(3).w18 & 0x30, 0x30) << "previous is both launch bits";
  // After exactly kPressioneMs the key counts as released; no call is needed to let it go.
  avanza(EcuSimulator2::kPressioneMs);
  EXPECT_EQ(parole(3).w18 & 0x30, 0);
  ecu.setTipoMoto(66);
  // The key's bit is added to the word of the sample: 0x40 for the key joins the shifter's 0x01.
  ecu.premi(EcuSimulator2::kGiu);
  EXPECT_EQ(parole(4).w18, 0x01 | 0x40) << "the down shifter and the down key";
  ecu.setTipoMoto(84);
  ecu.premi(EcuSimulator2::kAvanti);
  EXPECT_EQ(parole(4).w18, 2 | 0x10);
}

TEST_F(EcuSimulator2Test, TheEcuTakesTheDashboardsModeSentences) {
  // The R1 packs several settings into one number. In the first row 53 = 1 + 4 x 1 + 16 x 3: mode
  // 1 goes to bits 8-9, the power code 1 to bits 0-1 and TCS 3 to the bits from 2 on, while the
  // second number, 1, lands at bit 6. That makes 1 + 12 + 64 + 256 = 333. PAR-CBR has one number
  // for each setting: 4 and 6 become 4 | 6 << 3 = 52 in sample 2, and the fourth number, 3, is
  // read in sample 4.
  const struct {
    const char* what;
    int modello;
    std::string frase;
    int campione;
    std::uint16_t attesa;
  } cases[] = {
      {"R1: mode 1, PWR 2, TCS 3, SCS 1", 63, "PAR-R1,53,1,0,0,0,0,", 2, 1 | 3 << 2 | 1 << 6 | 1 << 8},
      {"R1 2020: the EBM in the extra value", 72, "PAR-R1,0,0,0,0,0,8,", 9, 2},
      {"R1 2015: no extra value", 45, "PAR-R1,2,0,0,0,0,", 2, 2 << 8},
      {"CBR 2017: mode, P, T, EB, suspension", 66, "PAR-R1,219,53,0,0,0,0,", 3, 3 | 1 << 3 | 3 << 5},
      {"CBR 2017: P and T", 66, "PAR-R1,219,53,0,0,0,0,", 2, 3 | 7 << 3 | 0x80},
      {"CBR 2020: P, T, EB, W", 84, "PAR-CBR,4,6,1,3,0,0,0,0,0,0,0,0,0,0", 2, 4 | 6 << 3},
      {"CBR 2020: W", 84, "PAR-CBR,4,6,1,3,0,0,0,0,0,0,0,0,0,0", 4, 3},
      {"CBR HRC: EB", 90, "PAR-CBR,4,6,1,3,0,0,0,0,0,0,0,0,0,0", 3, 1 << 3 | 0x20 | 0x300},
      {"ZX10R 2021: the mode and rider mode R3's power and KTRC", 94, "$ZX10R21,6,1,0,3,0,1,1,1,1,3,5,2,2,",
       4, 3 | 3 << 5},
      {"ZX10R 2021: KQS on, KEBC off", 94, "$ZX10R21,6,1,0,3,0,1,1,1,1,3,5,2,2,", 3, 5 << 2 | 0x40 | 2 << 7},
      {"a mode outside keeps the mode", 95, "$ZX10R21,0,0,0,1,0,1,1,1,1,1,1,1,1,", 2, 5 << 4},
      {"another model's sentence changes nothing", 72, "PAR-CBR,4,6,1,3,0,0,0,0,0,0,0,0,0,0", 2, 2 | 5 << 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Choosing the model brings back its starting values, and the rows rely on it: the last one
    // expects the R1's 2 | 5 << 2 although the 2015 row has set both parts to 0.
    ecu.setTipoMoto(c.modello);
    // The blanks stand for the padding of the sentence and must not change how its numbers are
    // read.
    ecu.frase(c.frase + std::string(10, ' '));
    EXPECT_EQ(parole(c.campione).w18, c.attesa);
  }
}

// The corner-by-corner setting steps the ZX10R 2016 one level at a time:
// KTRC (code 5, off, below level 1), power 1..3 and the engine-brake mode
// of bit 7. The R1's lift control comes with its parameter sentence.
TEST_F(EcuSimulator2Test, TheEcuTakesTheCornerSettingsSteps) {
  // Set once, before the loop, so the steps add up and their order matters. From KTRC 2, four
  // steps down give 1, 0, 5, 5 and six steps up give 0, 1, 2, 3, 4, 4: both ends hold instead of
  // wrapping round. Power holds likewise at 1 and at 3.
  ecu.setTipoMoto(47);
  const struct {
    const char* frase;
    unsigned ktrc, potenza, freno;
  } passi[] = {
      {"SKTRC_DN", 1, 1, 0}, {"SKTRC_DN", 0, 1, 0}, {"SKTRC_DN", 5, 1, 0}, {"SKTRC_DN", 5, 1, 0},
      {"SKTRC_UP", 0, 1, 0}, {"SKTRC_UP", 1, 1, 0}, {"SKTRC_UP", 2, 1, 0}, {"SKTRC_UP", 3, 1, 0},
      {"SKTRC_UP", 4, 1, 0}, {"SKTRC_UP", 4, 1, 0}, {"POWER_DN", 4, 1, 0}, {"POWER_UP", 4, 2, 0},
      {"POWER_UP", 4, 3, 0}, {"POWER_UP", 4, 3, 0}, {"KEBC__UP", 4, 3, 1}, {"KEBC__DN", 4, 3, 0},
  };
  for (const auto& p : passi) {
    SCOPED_TRACE(p.frase);
    ecu.frase(p.frase + std::string(51, ' '));
    // Bits 0-2 alone are the level; the bits from 3 on can carry the row being edited.
    EXPECT_EQ(parole(3).w18 & 7, p.ktrc);
    EXPECT_EQ(parole(2).w18 & 3, p.potenza);
    EXPECT_EQ((parole(2).w18 >> 7) & 1, p.freno);
  }
  ecu.setTipoMoto(44);
  EXPECT_EQ((parole(3).w18 >> 6) & 3, 3);
  // 128 is 2 << 6, so the lift control in bits 6-7 goes from its starting 3 to 2.
  ecu.frase("PAR-R1,3,128,0,0,0,");
  EXPECT_EQ((parole(3).w18 >> 6) & 3, 2);
}

// The scenario's key names must give the same bits that EcuSimulator2 takes in premi(), or a
// scripted press would reach the ECU as another key.
TEST(ScenarioEcu2, ReadsTheHandlebarKeysOfTheseModels) {
  Scenario s;
  std::string errore;
  ASSERT_TRUE(
      s.leggi("at 3 ecu key next\nat 4 ecu key previous\nat 5 ecu key up\nat 6 ecu key down\n", errore))
      << errore;
  // Stops the test when the count is wrong, as the loop below indexes four events.
  ASSERT_EQ(s.eventi.size(), 4u);
  const int tasti[] = {EcuSimulator2::kAvanti, EcuSimulator2::kIndietro, EcuSimulator2::kSu,
                       EcuSimulator2::kGiu};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(s.eventi[i].modoEcu, Scenario::ECU_TASTO);
    EXPECT_EQ(s.eventi[i].valore, tasti[i]);
  }
}

}  // namespace

// The codes of the ECU error-code pages, one a packet in turn, and the
// diagnosis words, in the sample and word each page reads.
TEST_F(EcuSimulator2Test, TheErrorCodesAndDiagnosisWordsOfTheScenario) {
  const struct {
    const char* what;
    int modello;
    std::vector<int> errori, diagnosi;
    // The packet time picks the code, one for each 100 ms. With four codes, 300 gives index 3, the
    // code 14, and 400 wraps to index 0, the code 11. With two codes, 100 gives the second, 42.
    std::uint32_t pacchettoMs;
    int campione;
    std::uint16_t Parole::*parola;
    std::uint16_t attesa;
  } cases[] = {
      {"Kawasaki 2011: the first code", 14, {11, 12, 13, 14}, {}, 0, 2, &Parole::w18, 11},
      {"Kawasaki 2011: the fourth, three packets later", 69, {11, 12, 13, 14}, {}, 300, 2, &Parole::w18, 14},
      {"Kawasaki 2011: round again", 22, {11, 12, 13, 14}, {}, 400, 2, &Parole::w18, 11},
      {"Kawasaki 2011: no code is 0", 14, {}, {}, 0, 2, &Parole::w18, 0},
      {"ZX10R 2016: word 20 of sample 5", 47, {157}, {}, 0, 5, &Parole::w20, 157},
      {"ZX10R EWC: the codes over its own", 68, {41, 42}, {}, 100, 5, &Parole::w20, 42},
      {"R1: word 18 of sample 5", 72, {98}, {}, 0, 5, &Parole::w18, 98},
      {"R1: its other words stay", 72, {98}, {}, 0, 2, &Parole::w18, 2 | 5 << 2},
      {"GSX-R: word 0 in sample 6", 57, {}, {0x83, 0x01, 0, 0x08}, 0, 6, &Parole::w18, 0x83},
      {"GSX-R: word 1 in sample 7", 57, {}, {0x83, 0x01, 0, 0x08}, 0, 7, &Parole::w18, 0x01},
      {"GSX-R: only word 3's four bits in sample 4", 57, {}, {0x80, 0, 0, 0xFF}, 0, 4, &Parole::w18, 0x0F},
      {"another family ignores them", 89, {11}, {0x80}, 0, 2, &Parole::w18, 0x155},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ecu.setTipoMoto(c.modello);
    // Both lists are passed in each case, empty ones too, so no row depends on the errors or words
    // of the one before.
    ecu.errori(c.errori);
    ecu.diagnosi(c.diagnosi);
    EXPECT_EQ(parole(c.campione, c.pacchettoMs).*c.parola, c.attesa);
  }
}

// The R1 2015's diagnosis mode: the marker the controller opens the page on,
// in sample 0's engine and speed fields, and the item and its value in
// sample 9's first two analog inputs; other models and "off" leave them.
TEST_F(EcuSimulator2Test, TheR1DiagnosisModeCarriesItsMarkerAndItem) {
  // Wraps the array because a lambda cannot return a plain C++ array by value; the operator keeps
  // the checks as short as with an array.
  struct Campi {
    std::uint16_t h[21];
    std::uint16_t operator[](int f) const { return h[f]; }
  };
  // Returns the whole sample, since this mode writes fields that parole() does not look at. Fields
  // the ECU leaves alone read 0x155.
  const auto campi = [this](int i) {
    Campi c{};
    for (std::uint16_t& f : c.h) f = 0x155;
    ecu.campi(0, i, c.h);
    return c;
  };
  ecu.setTipoMoto(45);
  ecu.diagnosi({61, 89});
  EXPECT_EQ(campi(0)[0], 480);
  EXPECT_EQ(campi(0)[1], 48000);
  EXPECT_EQ(campi(9)[3], 61);
  EXPECT_EQ(campi(9)[4], 89);
  // With 0 pulses the simulator sends 2 x 480 = 960, so the board's halving brings the marker back
  // to 480.
  ecu.setImpulsiMotore(0);
  EXPECT_EQ(campi(0)[0], 960) << "the board halves the engine field for 0 pulses";
  // An empty list ends the mode: marker and item both give way to the ride's values.
  ecu.diagnosi({});
  EXPECT_EQ(campi(0)[0], 0x155);
  EXPECT_EQ(campi(9)[3], 0x155);
  ecu.setTipoMoto(72);
  ecu.diagnosi({61, 89});
  EXPECT_EQ(campi(0)[1], 0x155) << "the 2020 has no such mode";
}
