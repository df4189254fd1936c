/*
 * Checks what ConversionSettings and TipoMoto say about a vehicle model code against tables kept
 * here: its name, its neighbours in the pickers' ring and its twelve capabilities. The tables are
 * text in the notation of the model list; nomi and codici parse it, and atteso works out the
 * expected flag from one row. The capabilities are read on two paths, straight from
 * TipoMoto::capacita and through the getters of a settings object, and both are held against the
 * same rows.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <set>
#include <sstream>
#include <vector>

#include "core/Paths.h"
#include "tests/support/RootTest.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/TipoMoto.h"

namespace {

// The model names, written as the model list gives them: "code name;".
const char* const kNomi =
    "8 Yamaha R1;9 Kawasaki;10 Suzuki;11 Honda;12 Ducati;13 Yamaha R6;14 ZX10R 11-15;15 BMW S1000RR;"
    "16 BMW S1000RR ABS 09-14;17 DUCATI 1198;18 DUCATI 1198 TC;19 BMW S1000RR HP4;20 BMW S1000RR HL;"
    "21 ZX10R Dravok;22 ZX10R 11-15 Race;23 GSXR 1000 K7;24 GSXR 1000 k7M;25 GSXR 1000 k9;"
    "26 GSXR 1000 k9M;27 GSXR 600 k8;28 GSXR 600 k8M;29 MV F3;30 CBR1000RR 08-11;31 ZX6R 07-16;"
    "32 ZX10R 08-10;33 Yamaha R6 06-14;34 CBR600RR 08-13;35 Yamaha R1 07-08;36 ECU Master;"
    "37 Motec M800;38 Ducati 899;39 Ducati 1199;40 Aprilia RSV4APRC ABS;41 Aprilia RSV 08-12;"
    "42 BMW S1000RR 2015;43 BMW S1000RR 2015 HP;44 YAMAHA R1M 2015;45 YAMAHA R1 2015;46 MOTEC AUTO;"
    "47 ZX10R 2016;48 CBR1000RR 12-16;49 MK7;50 Test Bike;51 Ducati 1299;52 Ducati 1199R >15;"
    "53 R1 GMT94 15-17;54 Ninja 300;55 YAMAHA R6 2017;56 Aprilia RSV4APRC NO ABS;57 GSXR 1000 2017;"
    "58 F3 Mectronik;59 R6 Mectronik WSS;60 Yamaha R3;61 Ducati V4 18-19;62 Ninja 400;"
    "63 YAMAHA R1 2018;64 Aprilia RSV4 2017;65 R1 WSBK;66 CBR1000 2017 SP;67 Ninja 400 WSS;"
    "68 ZX10R 2016 EWC;69 ZX6R 636 12-18;70 PreMoto3;71 WSSP Mectronik 2023;72 YAMAHA R1 2020;"
    "73 R1 GMT94 18-19;75 Aprilia RSV4 1100 19;76 BMW S1000RR 19-21;77 R1 Mectronik;78 R6 Mectronik kit;"
    "80 IGNITECH 12;81 R1 GMT94 2020;82 Ducati 959 2017;83 ZX10R SBK;84 CBR 1000RR 2020;"
    "85 Ducati V4S 18-19;86 R1 WSBK 2021;87 Ducati V4 20-21;88 Ducati V4S 20-21;89 MOTEC CIV 2021;"
    "90 CBR 1000RR 2020 HRC;91 Bike2019 Mectronik;92 Ducati V2 2020;93 Ducati V4R 2019;94 ZX10R 2021 ;"
    "95 ZX10R 2021 kit;96 YAMAHA R7 2022;97 Ducati V4 22-23 STD;98 Ducati V4S 22-23 STD;"
    "99 Mecktronik NG 2024;100 ApriliaRSV4 2021;101 CBR 1000RR 2022 HRC;102 Aprilia RS660;"
    "104 Ducati V4 22-23 EVO;105 Ducati V4S 22-23 EVO;106 BMW S1000RR 2022;107 BMW S1000RR 2023 (beta);"
    "108 BMW S1000RR 2018 (beta);";

// The pickers' ring in stepping order.
const std::vector<unsigned> kAnello = {
    8,  35, 44, 45, 63,  72,  53, 73, 81, 77, 13, 33, 55, 59,  78,  60, 96, 70, 71, 99, 91,  89, 10,
    23, 24, 25, 26, 27,  28,  57, 29, 58, 37, 46, 36, 80, 49,  50,  11, 34, 30, 48, 66, 84,  90, 101,
    9,  32, 14, 22, 21,  47,  94, 95, 68, 31, 69, 54, 67, 62,  12,  17, 18, 38, 39, 82, 51,  61, 85,
    87, 88, 97, 98, 104, 105, 93, 92, 41, 56, 40, 64, 75, 100, 102, 16, 20, 19, 43, 76, 106, 107};

// Cuts the text at each semicolon and each item at its first space, so "94 ZX10R 2021 ;" gives
// code 94 and a name that keeps its trailing space. The semicolon that ends the list yields no
// extra item, since getline then has nothing left to read. A code written twice would keep the
// later name and shrink the map, which the size check in the first test catches.
std::map<unsigned, std::string> nomi() {
  std::map<unsigned, std::string> result;
  std::istringstream in(kNomi);
  std::string item;
  while (std::getline(in, item, ';')) {
    const std::size_t space = item.find(' ');
    result[std::stoul(item.substr(0, space))] = item.substr(space + 1);
  }
  return result;
}

// Codes written as a list such as "16, 19, 20, 43-45".
std::set<unsigned> codici(const std::string& list) {
  std::set<unsigned> result;
  std::istringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    const std::size_t dash = item.find('-');
    // stoul skips the space left after the comma, so " 43-45" gives from 43 and to 45, and the
    // loop adds 43, 44 and 45. An item with no dash is a range of one. An item with no digits
    // makes stoul throw, so a list must not end in a comma and a space.
    const unsigned from = std::stoul(item.substr(0, dash));
    const unsigned to = dash == std::string::npos ? from : std::stoul(item.substr(dash + 1));
    for (unsigned c = from; c <= to; ++c) result.insert(c);
  }
  return result;
}

// One capability as the model list gives it: the codes that have it, or
// (every code except) the codes that lack it.
struct Riga {
  // More than a label: atteso compares it to find the allarmeCanC row, and presenti returns it.
  const char* nome;
  // The field of the struct that TipoMoto::capacita returns. It must be the same capability as the
  // getter beside it, or the two paths would be checked against the wrong row.
  bool CapacitaTipoMoto::*flag;
  bool (ConversionSettings::*getter)() const;
  // Turns the meaning of codes round. Code 61 in the consumo row, where this is false, has the
  // capability; code 61 in the capacitaScheda row, where it is true, lacks it.
  bool tranne;
  const char* codes;
};

// The order of the rows matters: presenti reports in it, and the lists in
// CapabilitiesFollowTheModelCode are written in the same order. The rows also answer for codes
// without a name, such as 74 and 103 in the allarmeCanC row.
const Riga kRighe[] = {
    {"allarmeCanA", &CapacitaTipoMoto::allarmeCanA, &ConversionSettings::hasAllarmeCanA, false,
     "16, 19, 20, 29, 40, 43-45, 55, 57, 61, 63, 64, 66, 72, 73, 75, 76, 81, 84, 85, 87, 88, 90, 92-98, "
     "100-102, "
     "104-108"},
    {"ingressiAvanzati", &CapacitaTipoMoto::ingressiAvanzati, &ConversionSettings::hasIngressiAvanzati, false,
     "29, 55, 61, 63, 72, 73, 81, 85, 87, 88, 92, 93, 97, 98, 104, 105"},
    {"allarmeCanB", &CapacitaTipoMoto::allarmeCanB, &ConversionSettings::hasAllarmeCanB, false,
     "16, 19, 20, 40, 43, 56, 57, 61, 64, 66, 75, 76, 84, 85, 87, 88, 90, 92-95, 97, 98, 100-102, 104-108"},
    {"allarmeCanC", &CapacitaTipoMoto::allarmeCanC, &ConversionSettings::hasAllarmeCanC, true,
     "8-13, 21, 23-28, 30-35, 48, 50, 53, 54, 59, 62, 67, 70, 71, 74, 77-80, 83, 86, 89, 91, 99, 103"},
    {"funzioneTasto4", &CapacitaTipoMoto::funzioneTasto4, &ConversionSettings::hasFunzioneTasto4, false,
     "14, 17-19, 22, 29, 38, 39, 44, 45, 51, 52, 61, 63, 66, 69, 72, 73, 81, 82, 84, 85, 87, 88, 90, 92, 93, "
     "97, "
     "98, 101, 104, 105"},
    {"filtroParola20", &CapacitaTipoMoto::filtroParola20, &ConversionSettings::hasFiltroParola20, true,
     "15-20, 29, 37-39, 41, 43, 46, 47, 49, 51, 52, 58, 59, 61, 68, 71, 76-78, 82, 85, 87-89, 91-93, 97-99, "
     "104-108"},
    {"capacitaScheda", &CapacitaTipoMoto::capacitaScheda, &ConversionSettings::hasCapacitaScheda, true,
     "38, 39, 51, 52, 61, 82, 85, 87-89, 92, 93, 97, 98, 104, 105"},
    {"filtroParola18", &CapacitaTipoMoto::filtroParola18, &ConversionSettings::hasFiltroParola18, true,
     "14-20, 22, 29, 36-41, 43-47, 49, 51, 52, 55-61, 63, 64, 66, 68-73, 75-78, 80-82, 84, 85, 87-102, "
     "104-108"},
    {"odometro", &CapacitaTipoMoto::odometro, &ConversionSettings::hasOdometro, false,
     "15, 16, 19, 20, 38, 39, 43, 51, 52, 76, 82, 106-108"},
    {"consumo", &CapacitaTipoMoto::consumo, &ConversionSettings::hasConsumo, false,
     "38, 39, 51, 52, 61, 82, 85, 87, 88, 92, 93, 97, 98, 104, 105"},
    {"voceExtra1", &CapacitaTipoMoto::voceExtra1, &ConversionSettings::hasVoceExtra1, false,
     "14-20, 22, 29, 36, 38, 39, 43-45, 47, 49, 51, 52, 55, 57, 61, 63, 68, 69, 72, 73, 76, 81, 82, 85, 87, "
     "88, "
     "92-98, 104-108"},
    {"voceExtra2", &CapacitaTipoMoto::voceExtra2, &ConversionSettings::hasVoceExtra2, false,
     "15, 16, 19, 20, 43, 76, 106-108"},
};

// Gives the expected flag of one code from one row. Code 65 is answered as code 8, so a 65 written
// in a list has no effect: for allarmeCanC, 8 falls in the excepted 8-13, and both codes give
// false.
bool atteso(const Riga& riga, unsigned code) {
  if (code == 65) code = 8;
  const bool listed = codici(riga.codes).count(code) != 0;
  // With a plain list a code such as 200 is just not found, so only the "every code except" rows
  // need the range check below.
  if (!riga.tranne) return listed;
  // Codes outside 8..108 have the "every code except" capabilities, but alarm C.
  if (code < 8 || code > 108) return std::string(riga.nome) != "allarmeCanC";
  return !listed;
}

// The codes 8 to 108 are 101 and the names 98: 74, 79 and 103 have none and must read "----", as
// must the codes below 8 and above 108.
TEST(TipoMotoTest, EveryCodeHasItsNameAndOtherCodesNone) {
  const auto expected = nomi();
  ASSERT_EQ(expected.size(), 98u);
  for (unsigned code = 0; code <= 300; ++code) {
    SCOPED_TRACE(code);
    const auto it = expected.find(code);
    EXPECT_EQ(ConversionSettings::nomeTipoMoto(code).toStdString(),
              it == expected.end() ? "----" : it->second);
  }
  // Written out by hand, so that these two do not depend on the parsing in nomi.
  EXPECT_EQ(ConversionSettings::nomeTipoMoto(94), "ZX10R 2021 ");
  EXPECT_EQ(ConversionSettings::nomeTipoMoto(0xffffffffu), "----");
}

TEST(TipoMotoTest, PickersStepRoundTheRingBothWays) {
  ASSERT_EQ(kAnello.size(), 91u);
  // No code may stand twice: the next code depends on the current one alone, so a repeated code
  // could not lead to two different neighbours.
  ASSERT_EQ(std::set<unsigned>(kAnello.begin(), kAnello.end()).size(), 91u);
  unsigned code = 8;
  // Compares before it steps, so the last step, from 107, is the one that must close the ring at
  // 8.
  for (std::size_t i = 0; i < kAnello.size(); ++i) {
    EXPECT_EQ(code, kAnello[i]);
    code = ConversionSettings::tipoMotoSuccessivo(code);
  }
  EXPECT_EQ(code, 8u);
  // The index is tested before it is decremented, so the body sees 90 down to 0 and the unsigned
  // value does no harm by wrapping after the last pass. The first step back from 8 must give 107.
  for (std::size_t i = kAnello.size(); i-- > 0;) {
    code = ConversionSettings::tipoMotoPrecedente(code);
    EXPECT_EQ(code, kAnello[i]);
  }
  EXPECT_EQ(ConversionSettings::tipoMotoSuccessivo(8), 35u);
  EXPECT_EQ(ConversionSettings::tipoMotoPrecedente(8), 107u);
  EXPECT_EQ(ConversionSettings::tipoMotoSuccessivo(107), 8u);
}

// Code 65 steps as if it stood between 72 and 53, and 108 as if between 43 and 76, both pairs
// being neighbours in kAnello. Code 15 leads to 16 and 18, which are not neighbours. The other
// codes here go to 8 in both directions.
TEST(TipoMotoTest, CodesOutsideTheRingLeadIntoIt) {
  const struct {
    unsigned code, next, previous;
  } cases[] = {{15, 16, 18}, {65, 53, 72}, {108, 76, 43}, {42, 8, 8},  {52, 8, 8},
               {74, 8, 8},   {79, 8, 8},   {83, 8, 8},    {86, 8, 8},  {103, 8, 8},
               {0, 8, 8},    {7, 8, 8},    {109, 8, 8},   {200, 8, 8}, {0xffffffffu, 8, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ConversionSettings::tipoMotoSuccessivo(c.code), c.next);
    EXPECT_EQ(ConversionSettings::tipoMotoPrecedente(c.code), c.previous);
  }
}

// Runs to 130 to reach both sides of 8..108. At 109 the rows with tranne set expect true,
// allarmeCanC apart, and the others false.
TEST(TipoMotoTest, EveryCapabilityOfEveryCode) {
  for (unsigned code = 0; code <= 130; ++code) {
    SCOPED_TRACE(code);
    const CapacitaTipoMoto capacita = TipoMoto::capacita(code);
    for (const Riga& riga : kRighe) EXPECT_EQ(capacita.*riga.flag, atteso(riga, code)) << riga.nome;
  }
}

class TipoMotoSettingsTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    QDir().mkpath(QString::fromStdString(root() + "/home/root/settings"));
  }
  // Must name the same file that the test below writes, or its reread would not see the new code.
  std::string path() const { return PATH_SETTINGS_DIR + "conversionSettings.cfg"; }
};

std::vector<std::string> presenti(const ConversionSettings& settings) {
  std::vector<std::string> result;
  for (const Riga& riga : kRighe)
    if ((settings.*riga.getter)()) result.push_back(riga.nome);
  return result;
}

// One object goes through all the cases, so capabilities must also disappear: from 61 to 106 it
// loses ingressiAvanzati, funzioneTasto4 and consumo and gains capacitaScheda, odometro and
// voceExtra2.
TEST_F(TipoMotoSettingsTest, CapabilitiesFollowTheModelCode) {
  using V = std::vector<std::string>;
  const struct {
    unsigned code;
    V flags;
  } cases[] = {
      {8, {"filtroParola20", "capacitaScheda", "filtroParola18"}},
      {65, {"filtroParola20", "capacitaScheda", "filtroParola18"}},
      {200, {"filtroParola20", "capacitaScheda", "filtroParola18"}},
      {61,
       {"allarmeCanA", "ingressiAvanzati", "allarmeCanB", "allarmeCanC", "funzioneTasto4", "consumo",
        "voceExtra1"}},
      {106,
       {"allarmeCanA", "allarmeCanB", "allarmeCanC", "capacitaScheda", "odometro", "voceExtra1",
        "voceExtra2"}},
  };
  ConversionSettings settings(path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    settings.setTipoMoto(c.code);
    EXPECT_EQ(presenti(settings), c.flags);
    // The same code, now read from a file by a new object. The model code stands under the key
    // TIPO_SENSORE_ACQUA, and it is the only line of the file.
    writeFile("/home/root/settings/conversionSettings.cfg",
              "I,TIPO_SENSORE_ACQUA=" + std::to_string(c.code) + "\n");
    EXPECT_EQ(presenti(ConversionSettings(path())), c.flags);
  }
  // Every code through the object, against the list.
  for (unsigned code = 0; code <= 110; ++code) {
    SCOPED_TRACE(code);
    settings.setTipoMoto(code);
    for (const Riga& riga : kRighe) EXPECT_EQ((settings.*riga.getter)(), atteso(riga, code)) << riga.nome;
  }
}

}  // namespace
