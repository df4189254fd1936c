/*
 * Answers three questions about a model code: what it is called, which code comes before or after
 * it in the pickers, and which capabilities it has. The stepping order is computed at compile time
 * from one ring plus a short list of entry codes, and the build stops if a code from 8 to 108 is
 * left out or listed twice. Capabilities come from lists of code ranges, some naming the codes
 * that have one and others the codes that lack it. Only the capability lookup turns 65 into 8
 * first; names and stepping use the code as given.
 */
#include "vehicle/TipoMoto.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Every table here is constant-initialised: the global settings objects use
// them before main, whatever the order in which the modules' objects are built.

namespace {

struct Nome {
  unsigned code;
  const char* testo;
};

// Codes 74, 79 and 103 have no row, so nome() answers "----" for them although they can still be
// stepped from. Rows are found by comparing the code, not by position, so a gap needs no filler.
constexpr Nome kNomi[] = {
    {8, "Yamaha R1"},
    {9, "Kawasaki"},
    {10, "Suzuki"},
    {11, "Honda"},
    {12, "Ducati"},
    {13, "Yamaha R6"},
    {14, "ZX10R 11-15"},
    {15, "BMW S1000RR"},
    {16, "BMW S1000RR ABS 09-14"},
    {17, "DUCATI 1198"},
    {18, "DUCATI 1198 TC"},
    {19, "BMW S1000RR HP4"},
    {20, "BMW S1000RR HL"},
    {21, "ZX10R Dravok"},
    {22, "ZX10R 11-15 Race"},
    {23, "GSXR 1000 K7"},
    {24, "GSXR 1000 k7M"},
    {25, "GSXR 1000 k9"},
    {26, "GSXR 1000 k9M"},
    {27, "GSXR 600 k8"},
    {28, "GSXR 600 k8M"},
    {29, "MV F3"},
    {30, "CBR1000RR 08-11"},
    {31, "ZX6R 07-16"},
    {32, "ZX10R 08-10"},
    {33, "Yamaha R6 06-14"},
    {34, "CBR600RR 08-13"},
    {35, "Yamaha R1 07-08"},
    {36, "ECU Master"},
    {37, "Motec M800"},
    {38, "Ducati 899"},
    {39, "Ducati 1199"},
    {40, "Aprilia RSV4APRC ABS"},
    {41, "Aprilia RSV 08-12"},
    {42, "BMW S1000RR 2015"},
    {43, "BMW S1000RR 2015 HP"},
    {44, "YAMAHA R1M 2015"},
    {45, "YAMAHA R1 2015"},
    {46, "MOTEC AUTO"},
    {47, "ZX10R 2016"},
    {48, "CBR1000RR 12-16"},
    {49, "MK7"},
    {50, "Test Bike"},
    {51, "Ducati 1299"},
    {52, "Ducati 1199R >15"},
    {53, "R1 GMT94 15-17"},
    {54, "Ninja 300"},
    {55, "YAMAHA R6 2017"},
    {56, "Aprilia RSV4APRC NO ABS"},
    {57, "GSXR 1000 2017"},
    {58, "F3 Mectronik"},
    {59, "R6 Mectronik WSS"},
    {60, "Yamaha R3"},
    {61, "Ducati V4 18-19"},
    {62, "Ninja 400"},
    {63, "YAMAHA R1 2018"},
    {64, "Aprilia RSV4 2017"},
    {65, "R1 WSBK"},
    {66, "CBR1000 2017 SP"},
    {67, "Ninja 400 WSS"},
    {68, "ZX10R 2016 EWC"},
    {69, "ZX6R 636 12-18"},
    {70, "PreMoto3"},
    {71, "WSSP Mectronik 2023"},
    {72, "YAMAHA R1 2020"},
    {73, "R1 GMT94 18-19"},
    {75, "Aprilia RSV4 1100 19"},
    {76, "BMW S1000RR 19-21"},
    {77, "R1 Mectronik"},
    {78, "R6 Mectronik kit"},
    {80, "IGNITECH 12"},
    {81, "R1 GMT94 2020"},
    {82, "Ducati 959 2017"},
    {83, "ZX10R SBK"},
    {84, "CBR 1000RR 2020"},
    {85, "Ducati V4S 18-19"},
    {86, "R1 WSBK 2021"},
    {87, "Ducati V4 20-21"},
    {88, "Ducati V4S 20-21"},
    {89, "MOTEC CIV 2021"},
    {90, "CBR 1000RR 2020 HRC"},
    {91, "Bike2019 Mectronik"},
    {92, "Ducati V2 2020"},
    {93, "Ducati V4R 2019"},
    {94, "ZX10R 2021 "},
    {95, "ZX10R 2021 kit"},
    {96, "YAMAHA R7 2022"},
    {97, "Ducati V4 22-23 STD"},
    {98, "Ducati V4S 22-23 STD"},
    {99, "Mecktronik NG 2024"},
    {100, "ApriliaRSV4 2021"},
    {101, "CBR 1000RR 2022 HRC"},
    {102, "Aprilia RS660"},
    {104, "Ducati V4 22-23 EVO"},
    {105, "Ducati V4S 22-23 EVO"},
    {106, "BMW S1000RR 2022"},
    {107, "BMW S1000RR 2023 (beta)"},
    {108, "BMW S1000RR 2018 (beta)"},
};

// Both ends count: 108 - 8 + 1 = 101 slots, with code 8 in slot 0 and code 108 in slot 100.
constexpr std::size_t kCodici = TipoMoto::kUltimo - TipoMoto::kPrimo + 1;

// The pickers' ring, in stepping order; the next of the last is the first.
constexpr std::uint8_t kAnello[] = {
    8,  35, 44, 45, 63,  72,  53, 73, 81, 77, 13, 33, 55, 59,  78,  60, 96, 70, 71, 99, 91,  89,  10,
    23, 24, 25, 26, 27,  28,  57, 29, 58, 37, 46, 36, 80, 49,  50,  11, 34, 30, 48, 66, 84,  90,  101,
    9,  32, 14, 22, 21,  47,  94, 95, 68, 31, 69, 54, 67, 62,  12,  17, 18, 38, 39, 82, 51,  61,  85,
    87, 88, 97, 98, 104, 105, 93, 92, 41, 56, 40, 64, 75, 100, 102, 16, 20, 19, 43, 76, 106, 107,
};

// Codes outside the ring, and where each leads into it.
struct Ingresso {
  std::uint8_t code, successivo, precedente;
};
// Stepping can leave these codes but never arrives at them, since neither the ring nor a row here
// points to one. From 108 a picker goes on to 76 or back to 43; from 42 it goes to 8 either way.
constexpr Ingresso kIngressi[] = {
    {15, 16, 18}, {65, 53, 72}, {108, 76, 43}, {42, 8, 8}, {52, 8, 8},
    {74, 8, 8},   {79, 8, 8},   {83, 8, 8},    {86, 8, 8}, {103, 8, 8},
};

// Slot code - 8 holds the neighbour of that code. Zero means not filled in, which cannot clash
// with a real neighbour because the lowest code is 8.
struct Ordine {
  std::array<std::uint8_t, kCodici> successivo{};
  std::array<std::uint8_t, kCodici> precedente{};
};

constexpr Ordine costruisciOrdine() {
  Ordine ordine;
  // The byte size equals the number of entries only while the elements are one byte wide.
  constexpr std::size_t n = sizeof(kAnello);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t code = kAnello[i] - TipoMoto::kPrimo;
    // The modulo closes the ring: 107 is the last of the 91 entries, so its next code is 8.
    ordine.successivo[code] = kAnello[(i + 1) % n];
    // Adding n before taking 1 away keeps the unsigned index from wrapping at i = 0: (0 + 91 - 1)
    // % 91 = 90, so the code before 8 is 107.
    ordine.precedente[code] = kAnello[(i + n - 1) % n];
  }
  for (const Ingresso& ingresso : kIngressi) {
    ordine.successivo[ingresso.code - TipoMoto::kPrimo] = ingresso.successivo;
    ordine.precedente[ingresso.code - TipoMoto::kPrimo] = ingresso.precedente;
  }
  return ordine;
}

// Being evaluated by the compiler, a ring or entry code outside 8..108 would index past the arrays
// and fail the build.
constexpr Ordine kOrdine = costruisciOrdine();

// The loop finds codes left out, the count finds codes listed twice: 91 ring codes and 10 entry
// codes exactly fill 101 slots, so a duplicate would leave another slot at 0.
constexpr bool ordineCompleto() {
  for (std::size_t i = 0; i < kCodici; ++i)
    if (kOrdine.successivo[i] == 0 || kOrdine.precedente[i] == 0) return false;
  return sizeof(kAnello) + sizeof(kIngressi) / sizeof(kIngressi[0]) == kCodici;
}
static_assert(ordineCompleto(), "every code 8..108 needs a next and a previous code, once");

// Both ends belong to the interval; a single code has da equal to a.
struct Intervallo {
  unsigned da, a;
};

// The scan needs no sorted list, and N is deduced from the array, so a list can grow without a
// count to update.
template <std::size_t N>
constexpr bool in(const Intervallo (&lista)[N], unsigned code) {
  for (const Intervallo& intervallo : lista)
    if (code >= intervallo.da && code <= intervallo.a) return true;
  return false;
}

// The codes that have each capability.
constexpr Intervallo kAllarmeCanA[] = {
    {16, 16}, {19, 20}, {29, 29}, {40, 40}, {43, 45}, {55, 55}, {57, 57}, {61, 61},   {63, 64},  {66, 66},
    {72, 73}, {75, 76}, {81, 81}, {84, 85}, {87, 88}, {90, 90}, {92, 98}, {100, 102}, {104, 108}};
// Each code here is also in kAllarmeCanA.
constexpr Intervallo kIngressiAvanzati[] = {{29, 29}, {55, 55}, {61, 61}, {63, 63}, {72, 73},  {81, 81},
                                            {85, 85}, {87, 88}, {92, 93}, {97, 98}, {104, 105}};
// Not a subset of kAllarmeCanA: 56 is here and not there, so the two lists are edited separately.
constexpr Intervallo kAllarmeCanB[] = {{16, 16}, {19, 20}, {40, 40},   {43, 43},  {56, 57}, {61, 61},
                                       {64, 64}, {66, 66}, {75, 76},   {84, 85},  {87, 88}, {90, 90},
                                       {92, 95}, {97, 98}, {100, 102}, {104, 108}};
constexpr Intervallo kFunzioneTasto4[] = {
    {14, 14}, {17, 19}, {22, 22}, {29, 29}, {38, 39}, {44, 45}, {51, 52}, {61, 61}, {63, 63},   {66, 66},
    {69, 69}, {72, 73}, {81, 82}, {84, 85}, {87, 88}, {90, 90}, {92, 93}, {97, 98}, {101, 101}, {104, 105}};
constexpr Intervallo kOdometro[] = {{15, 16}, {19, 20}, {38, 39}, {43, 43},
                                    {51, 52}, {76, 76}, {82, 82}, {106, 108}};
constexpr Intervallo kConsumo[] = {{38, 39}, {51, 52}, {61, 61}, {82, 82},  {85, 85},
                                   {87, 88}, {92, 93}, {97, 98}, {104, 105}};
constexpr Intervallo kVoceExtra1[] = {{14, 20}, {22, 22}, {29, 29}, {36, 36}, {38, 39}, {43, 45}, {47, 47},
                                      {49, 49}, {51, 52}, {55, 55}, {57, 57}, {61, 61}, {63, 63}, {68, 69},
                                      {72, 73}, {76, 76}, {81, 82}, {85, 85}, {87, 88}, {92, 98}, {104, 108}};
// These codes are all in kVoceExtra1 and kOdometro as well.
constexpr Intervallo kVoceExtra2[] = {{15, 16}, {19, 20}, {43, 43}, {76, 76}, {106, 108}};

// The codes that lack each capability; every other code has it, also one
// outside 8..108, except for alarm channel C, which no such code has.
constexpr Intervallo kSenzaAllarmeCanC[] = {
    {8, 13},  {21, 21}, {23, 28}, {30, 35}, {48, 48}, {50, 50}, {53, 54}, {59, 59}, {62, 62},  {67, 67},
    {70, 71}, {74, 74}, {77, 80}, {83, 83}, {86, 86}, {89, 89}, {91, 91}, {99, 99}, {103, 103}};
// A code listed here is also in kSenzaFiltroParola18; the reverse does not hold, as 14 lacks only
// the word 18 filter.
constexpr Intervallo kSenzaFiltroParola20[] = {
    {15, 20}, {29, 29}, {37, 39}, {41, 41}, {43, 43}, {46, 47}, {49, 49}, {51, 52}, {58, 59},  {61, 61},
    {68, 68}, {71, 71}, {76, 78}, {82, 82}, {85, 85}, {87, 89}, {91, 93}, {97, 99}, {104, 108}};
// The kConsumo codes plus 89, so no code has both consumo and capacitaScheda.
constexpr Intervallo kSenzaCapacitaScheda[] = {{38, 39}, {51, 52}, {61, 61}, {82, 82},  {85, 85},
                                               {87, 89}, {92, 93}, {97, 98}, {104, 105}};
constexpr Intervallo kSenzaFiltroParola18[] = {{14, 20}, {22, 22}, {29, 29},  {36, 41},  {43, 47}, {49, 49},
                                               {51, 52}, {55, 61}, {63, 64},  {66, 66},  {68, 73}, {75, 78},
                                               {80, 82}, {84, 85}, {87, 102}, {104, 108}};

}  // namespace

namespace TipoMoto {

const char* nome(unsigned code) {
  for (const Nome& nome : kNomi)
    if (nome.code == code) return nome.testo;
  return "----";
}

// The range test guards the unsigned subtraction, which would wrap below 8. A 65 is not read as 8
// here: its own entry leads to 53.
unsigned successivo(unsigned code) {
  return code >= kPrimo && code <= kUltimo ? kOrdine.successivo[code - kPrimo] : kDefault;
}

// Not an exact inverse of successivo for the entry codes: 15 goes back to 18, but 18 goes on to
// 38.
unsigned precedente(unsigned code) {
  return code >= kPrimo && code <= kUltimo ? kOrdine.precedente[code - kPrimo] : kDefault;
}

CapacitaTipoMoto capacita(unsigned code) {
  const unsigned c = letto(code);
  const bool modello = c >= kPrimo && c <= kUltimo;
  CapacitaTipoMoto result;
  result.allarmeCanA = in(kAllarmeCanA, c);
  result.ingressiAvanzati = in(kIngressiAvanzati, c);
  result.allarmeCanB = in(kAllarmeCanB, c);
  // Without the modello test a code such as 200, absent from the list of exclusions, would be
  // given channel C.
  result.allarmeCanC = modello && !in(kSenzaAllarmeCanC, c);
  result.funzioneTasto4 = in(kFunzioneTasto4, c);
  // Absence from a list grants this one, capacitaScheda and filtroParola18. Code 8, and so 65, has
  // just these three, and so does 200; a new code gets them too until it is listed.
  result.filtroParola20 = !in(kSenzaFiltroParola20, c);
  result.capacitaScheda = !in(kSenzaCapacitaScheda, c);
  result.filtroParola18 = !in(kSenzaFiltroParola18, c);
  result.odometro = in(kOdometro, c);
  result.consumo = in(kConsumo, c);
  result.voceExtra1 = in(kVoceExtra1, c);
  result.voceExtra2 = in(kVoceExtra2, c);
  return result;
}

}  // namespace TipoMoto
