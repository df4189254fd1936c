/*
 * Turns the preset texts below into per-model sets of CAN channel and MD entries, then copies a
 * chosen set into the caller's tables. The first call of presetModello parses kCorpi once into an
 * array indexed by model code; a set built on another copies it and applies its exceptions, so the
 * order of kCorpi matters. presetModelloDatalogger derives two further sets from those for codes
 * 90 and 101 and hands the rest through. compilaTabellePreset clears both tables before it writes,
 * and keeps names and rate codes that the set does not give. A text that does not read stops the
 * program through qFatal, while the public readers report it by returning false.
 */
#include "can/CanPresets.h"

#include <QtGlobal>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "core/StringConversions.h"

namespace {

// A model's built-in set, written in the notation the ECU tables use, so that
// each line can be compared with the maker's table at a glance. A set either
// lists its entries or takes another set (named by its first code) and
// replaces, adds ("Default N ...", "MD N ...") or drops ("no Default N").
struct CorpoPreset {
  // The list must not be empty: its first code names the set in the failure message, and
  // costruisciModelli stores a separate copy under each code.
  std::vector<int> codici;
  // A value of 0 means no base, which is free for that use because model codes start at 14. With a
  // base, only `eccezioni` is read; without one, only the two entry lists are. The base must stand
  // earlier in kCorpi.
  int base;
  // Null means the model has no Default entries. A blank text would not do: dividi returns one
  // blank part for it and leggiCampi refuses that for want of a number.
  const char* vociDefault;
  const char* vociMd;
  // Must be given whenever `base` is not 0, since it is turned into a std::string without a null
  // test.
  const char* eccezioni;
};

// clang-format off
const CorpoPreset kCorpi[] = {
    // 14 "ZX10R 11-15"
    {{14}, 0,
     u8R"(1 id 256 b1/0; 2 id 992 b1/0 ×0.011764706; 3 id 992 b3/2 ×0.877; 4 id 288 b1/1 m00FF -60; 7 id 289 b0/0 m00FF)",
     u8R"(0 id 256 b2/2 m00FF; 7 id 546 b0/0 m00FF >>5)",
     nullptr},
    // 15 "BMW S1000RR", 16 "BMW S1000RR ABS 09-14", 20 "BMW S1000RR HL"
    {{15, 16, 20}, 0,
     u8R"(1 id 268 b2/3 ×0.25; 2 id 660 b2/3 ×0.0625; 3 id 680 b2/3 ×0.0625; 4 id 700 b2/3 m00FF ×0.75 -25; 5 id 700 b0/1 mC000 ×0.00390625; 7 id 700 b5/5 m00F0 >>4)",
     u8R"(0 id 268 b6/6 m00FF; 6 id 676 b1/2 >>6; 7 id 676 b0/1 m0FFF >>2)",
     nullptr},
    // 17 "DUCATI 1198", 18 "DUCATI 1198 TC"
    {{17, 18}, 0,
     u8R"(1 id 128 b3/2; 3 id 128 b1/0 ×0.015625; 4 id 512 b0/1 m00FF -40; 5 id 256 b5/7 m0020 ×0.0625)",
     u8R"(0 id 128 b4/4 m00FF)",
     nullptr},
    // 19 "BMW S1000RR HP4"
    {{19}, 15, nullptr, nullptr,
     u8R"(Default 5 id 700 b0/1 mC000 ×0.000061035156; MD 1 id 668 b5/6 m07FF >>1; MD 2 id 668 b6/7 >>5)"},
    // 22 "ZX10R 11-15 Race"
    {{22}, 14, nullptr, nullptr,
     u8R"(Default 3 id 992 b3/2 ×0.011764706; Default 7 id 289 b0/1 m00FF)"},
    // 29 "MV F3"
    {{29}, 0,
     u8R"(1 id 256 b4/3; 2 id 608 b1/0 ×0.0625; 3 id 256 b1/0 m0FFF ×0.25; 4 id 512 b0/1 m00FF -40; 7 id 256 b0/1 m00F0 >>4)",
     u8R"(0 id 530 b5/5 m007F; 7 id 530 b5/4 m3FFF >>7)",
     nullptr},
    // 36 "ECU Master"
    {{36}, 0,
     u8R"(1 id 1536 b0/1; 4 id 1538 b6/7 -40; 5 id 1538 b3/4 m00FF)",
     u8R"(0 id 1536 b2/2 m00FF; 3 id 1538 b3/1 m00FF; 4 id 1538 b4/1 m00FF)",
     nullptr},
    // 37 "Motec M800"
    {{37}, 0,
     u8R"(1 id 1520 b1/0; 2 id 1521 b3/2 ×0.1; 3 id 1521 b5/4 ×0.1; 4 id 1521 b1/0 m07FF >>1 ×0.2; 5 id 1523 b7/6 m03FF; 7 id 1520 b7/7 m00FF)",
     u8R"(0 id 1520 b3/2 m03FF; 4 id 1523 b3/2 m07FF >>1; 6 id 1522 b1/0 m07FF S16 -32256; 7 id 1521 b7/6 m03FF)",
     nullptr},
    // 38 "Ducati 899", 39 "Ducati 1199"
    {{38, 39}, 0,
     u8R"(1 id 128 b6/5 m7FFF; 2 id 24 b7/6 >>3 ×0.0625; 3 id 24 b5/4 m1FFF ×0.0625; 4 id 256 b3/3 m00FF -40; 5 id 256 b2/2 m0008 ×127.875; 6 id 288 b3/3 m0020 >>5 ×1023; 7 id 24 b4/4 m00FF >>5)",
     u8R"(0 id 128 b4/4 m00FF; 7 id 24 b1/1 m00FF)",
     nullptr},
    // 40 "Aprilia RSV4APRC ABS", 56 "Aprilia RSV4APRC NO ABS", 64 "Aprilia RSV4 2017", 75 "Aprilia RSV4 1100 19"
    {{40, 56, 64, 75}, 0,
     u8R"(1 id 256 b4/3; 2 id 608 b1/0 ×0.010416667; 3 id 608 b3/2 ×0.010416667; 4 id 512 b0/1 m00FF -40; 7 id 256 b0/0 m0070 >>4)",
     u8R"(0 id 2033 b5/5 m00FF; 7 id 384 b2/2 m0030 >>4)",
     nullptr},
    // 41 "Aprilia RSV 08-12"
    {{41}, 0,
     u8R"(1 id 512 b3/2; 3 id 512 b1/0 ×0.1; 4 id 786 b0/1 m00FF -40; 5 id 512 b6/6 m0020)",
     u8R"(0 id 786 b7/6 >>6)",
     nullptr},
    // 43 "BMW S1000RR 2015 HP", 108 "BMW S1000RR 2018 (beta)"
    {{43, 108}, 0,
     u8R"(1 id 268 b2/3 m0FFF ×5; 2 id 659 b1/2 >>4 ×0.125; 3 id 659 b0/1 m0FFF ×0.125; 4 id 700 b2/3 m00FF ×0.75 -25; 7 id 700 b5/5 m00F0 >>4)",
     u8R"(0 id 268 b5/5 m00FF ×4; 6 id 272 b5/5 m00FF; 7 id 272 b7/1 m00FF)",
     nullptr},
    // 44 "YAMAHA R1M 2015", 45 "YAMAHA R1 2015", 63 "YAMAHA R1 2018", 72 "YAMAHA R1 2020", 73 "R1 GMT94 18-19", 81 "R1 GMT94 2020"
    {{44, 45, 63, 72, 73, 81}, 0,
     u8R"(1 id 521 b1/0 ×0.39001563; 2 id 517 b1/0 ×0.010416667; 3 id 517 b3/2 ×0.010416667; 4 id 574 b0/1 m00FF ×0.625 -30; 7 id 521 b4/1 m0007; 8 "AX" id 592 b1/0 ×0.001 -7 r2; 9 "AY" id 592 b3/2 ×0.001 -7 r2; 10 "AZ" id 592 b5/4 ×0.001 -7 r2; 11 "Ang_rate_X" id 596 b1/0 ×0.01 -300 r2; 12 "Ang_rate_Y" id 596 b3/2 ×0.01 -300 r2; 13 "Ang_rate_Z" id 596 b5/4 ×0.01 -300 r2)",
     u8R"(0 id 533 b1/0 m03FF; 6 id 533 b3/2 m03FF; 7 id 533 b7/7 m0038 >>3)",
     nullptr},
    // 46 "MOTEC AUTO"
    {{46}, 0,
     u8R"(1 id 1520 b1/0; 2 id 1521 b3/2 ×0.1; 3 id 1521 b5/4 ×0.1; 4 id 1521 b1/0 m07FF >>1 ×0.2; 5 id 1523 b7/6 m03FF; 7 id 1520 b7/7 m00FF)",
     u8R"(0 id 1520 b3/2 m03FF; 1 id 1524 b3/2 m3FFF >>4; 2 id 1524 b5/4 m3FFF >>4; 3 id 1524 b7/6 m1FFF >>3; 4 id 1523 b3/2 m07FF >>1; 5 id 1523 b5/4 m07FF >>1; 6 id 1522 b1/0 m07FF >>1 S16 -31744; 7 id 1523 b7/6 m03FF)",
     nullptr},
    // 47 "ZX10R 2016", 68 "ZX10R 2016 EWC", 95 "ZX10R 2021 kit"
    {{47, 68, 95}, 0,
     u8R"(1 id 256 b1/0; 2 id 992 b1/0 ×0.012207031; 3 id 992 b3/2 ×0.012207031; 4 id 288 b1/0 m03FF ×0.5 -60; 7 id 289 b0/0 m0007)",
     u8R"(0 id 994 b1/0 m03FF; 6 id 994 b3/2 m03FF; 7 id 992 b4/5)",
     nullptr},
    // 49 "MK7"
    {{49}, 0,
     u8R"(1 id 1026 b0/1; 2 id 1033 b0/1 ×0.036001008; 3 id 1033 b2/3 ×0.036001008; 4 id 1072 b6/7 m07FF >>1 ×0.2 mux b0=6; 5 id 1072 b4/5 m03FF mux b0=11; 7 id 1024 b6/6 m0007)",
     u8R"(0 id 1030 b4/5 m03FF; 1 id 1064 b0/1 S16 -32748; 2 id 1072 b2/3 mux b0=2; 3 id 449 b1/0 m07FF >>1; 4 id 465 b1/0 m07FF >>1; 5 id 449 b3/2 m07FF >>1; 6 id 465 b3/2 m07FF >>1; 7 id 1072 b4/5 m03FF mux b0=11)",
     nullptr},
    // 50 "Test Bike"
    {{50}, 0,
     u8R"(8 "SW Vers. V4" id 768 L2 b3/3 m003F >>1 r2)",
     nullptr,
     nullptr},
    // 51 "Ducati 1299", 52 "Ducati 1199R >15", 82 "Ducati 959 2017"
    {{51, 52, 82}, 38, nullptr, nullptr,
     u8R"(Default 7 id 128 b0/0 m00FF >>5; MD 7 id 24 b0/0 m00FF)"},
    // 55 "YAMAHA R6 2017"
    {{55}, 44, nullptr, nullptr,
     u8R"(no Default 8; no Default 9; no Default 10; no Default 11; no Default 12; no Default 13)"},
    // 57 "GSXR 1000 2017"
    {{57}, 0,
     u8R"(4 id 256 b0/1 m00FF; 7 id 256 b4/1 m000F >>1)",
     nullptr,
     nullptr},
    // 58 "F3 Mectronik"
    {{58}, 0,
     u8R"(1 id 1026 b0/1; 2 id 1030 b0/1 ×0.036001008; 3 id 1030 b2/3 ×0.036001008; 4 id 1072 b6/7 ×0.1 mux b0=6; 5 id 1072 b2/3 mux b0=1; 7 id 1072 b2/3 m0007 mux b0=10)",
     u8R"(0 id 1027 b4/5; 4 id 289 b2/3 -512; 6 id 1027 b2/3; 7 id 1024 b0/1 m07FF >>1 S16 -31744; 8 id 289 b6/7)",
     nullptr},
    // 59 "R6 Mectronik WSS"
    {{59}, 0,
     u8R"(1 id 322 b0/1; 2 id 326 b0/1 ×0.036; 3 id 326 b2/3 ×0.036; 4 id 368 b6/7 >>1 ×0.2 mux b0=6; 5 id 368 b4/5 >>1 +200 mux b0=7; 7 id 368 b2/3 m00FF mux b0=10)",
     u8R"(0 id 323 b4/5; 1 id 321 b0/1 >>1 S16 -32568; 2 id 321 b2/3 >>1 S16 -32568; 3 id 329 b0/1 >>3; 4 id 328 b0/1 >>2; 5 id 329 b2/3 >>3; 6 id 323 b0/1; 7 id 368 b2/3 mux b0=1; 8 id 328 b6/7)",
     nullptr},
    // 60 "Yamaha R3"
    {{60}, 0,
     u8R"(1 id 001 b1/1 m00FF ×61.35; 3 id 004 b1/0 ×0.75; 4 id 001 b4/1 m00FF -30; 7 id 001 b6/6 m00FF)",
     nullptr,
     nullptr},
    // 61 "Ducati V4 18-19", 85 "Ducati V4S 18-19", 87 "Ducati V4 20-21", 88 "Ducati V4S 20-21", 92 "Ducati V2 2020", 93 "Ducati V4R 2019", 97 "Ducati V4 22-23 STD", 98 "Ducati V4S 22-23 STD", 104 "Ducati V4 22-23 EVO", 105 "Ducati V4S 22-23 EVO"
    {{61, 85, 87, 88, 92, 93, 97, 98, 104, 105}, 0,
     u8R"(1 id 36 b3/2 >>1; 2 id 24 b1/0 mFFF8 >>3 ×0.0625; 3 id 24 b3/2 m1FFF ×0.0625; 4 id 384 b5/3 m00FF -40; 6 id 288 b1/1 m0001 ×1023; 7 id 36 b4/4 m00FF >>5; 8 "Clutch status" id 36 b6/6 m0080 >>7 r2; 9 "Atm. pressure" id 384 b0/0 m00FF ×0.4 +15 r2; 10 "Fuel alarm" id 288 b1/1 m0001 r2; 11 "Fuel cons." id 336 b0/0 m00FF ×0.01 r1; 12 "Ax" id 376 b4/5 ×0.00125 -40.957 r2; 13 "Ay" id 372 b4/5 ×0.00125 -40.957 r2; 14 "Yaw rate" id 372 b0/1 ×0.005 -163.84 r2; 15 "Pitch rate" id 380 b0/1 ×0.005 -163.84 r2; 16 "Roll rate" id 376 b0/1 ×0.005 -163.84 r2)",
     u8R"(0 id 36 b0/0 m00FF; 6 id 256 b3/2 m7FFF >>5; 7 id 256 b4/3 m07FF >>1; 8 id 25 b3/3 m00FF; 9 id 25 b4/4 m00FF; 10 id 392 b3/2 >>6; 11 id 392 b5/4 >>6)",
     nullptr},
    // 66 "CBR1000 2017 SP"
    {{66}, 0,
     u8R"(1 id 476 b2/1; 2 id 343 b2/1 ×0.01; 3 id 343 b4/3 ×0.01; 4 id 582 b2/1 >>6 ×0.5 -40; 7 id 343 b5/5 m00FF >>4)",
     u8R"(0 id 362 b4/3 m3FFF >>4; 6 id 362 b5/4 m0FFF >>2; 7 id 362 b7/7 m007F)",
     nullptr},
    // 69 "ZX6R 636 12-18"
    {{69}, 0,
     u8R"(1 id 256 b1/0; 2 id 16 b1/0 ×0.05882353; 3 id 16 b3/2 ×0.05882353; 4 id 288 b1/0 m07FF >>1 -60; 7 id 289 b0/1 m01FF)",
     u8R"(0 id 256 b2/2 m00FF; 7 id 546 b0/0 m00FF >>5)",
     nullptr},
    // 70 "PreMoto3"
    {{70}, 0,
     u8R"(1 id 522 b3/2 ×0.391; 4 id 574 b0/1 m00FF ×0.625 -30)",
     u8R"(0 id 534 b1/0 m03FF; 6 id 574 b1/1 m00FF; 7 id 583 b4/4 m00FF)",
     nullptr},
    // 71 "WSSP Mectronik 2023"
    {{71}, 0,
     u8R"(1 id 513 b4/5; 2 id 516 b0/1 ×0.036; 3 id 516 b2/3 ×0.036; 4 id 521 b0/1 >>1 ×0.2; 5 id 521 b4/5 S16 ×0.1 -3276.8; 7 id 512 b6/6 m0007; 8 "Drum  Volt" id 512 b4/5 ×0.001 r2; 9 "Cut level" id 513 b7/7 m01FF r2; 10 "Rider demand" id 514 b2/3 S16 ×0.1 -3276.8 r2; 11 "BAP" id 515 b0/1 r2; 12 "Speed vehicle" id 516 b4/5 ×0.036 r2; 13 "Torque rear" id 517 b6/7 S16 ×0.1 -3276.8 r2; 14 "Lambda Temp" id 518 b2/3 ×0.1 r2; 15 "Inj corr lambda" id 518 b6/7 ×0.001 r2; 16 "Vref 1" id 519 b2/3 ×0.001 r1; 17 "Vref 2" id 519 b4/5 ×0.001 r1; 18 "Lean angle" id 520 b4/5 S16 ×0.1 -3276.8 r1; 19 "Vert Acc" id 520 b6/7 S16 ×0.01 -327.68 r1; 20 "Board Temp" id 521 b6/7 S16 ×0.1 -3276.8 r1; 21 "Stepper count" id 522 b0/1 S16 -32768 r1; 22 "Workmode" id 523 b2/3 r1)",
     u8R"(0 id 514 b4/5 S16 -32668; 1 id 513 b0/1 S16 -32468; 2 id 513 b2/3 S16 -32468; 3 id 517 b0/1 S16 -31768; 4 id 518 b0/1 >>2; 5 id 517 b2/3 S16 -31768; 6 id 514 b0/1 S16 -32668; 7 id 515 b2/3 S16 -31768; 8 id 515 b4/5; 9 id 512 b0/1 >>1 S16 -31744; 10 id 517 b4/5 S16 -32668; 11 id 516 b6/7)",
     nullptr},
    // 76 "BMW S1000RR 19-21", 106 "BMW S1000RR 2022", 107 "BMW S1000RR 2023 (beta)"
    {{76, 106, 107}, 43, nullptr, nullptr,
     u8R"(Default 4 id 700 b2/2 m00FF ×0.75 -25; Default 6 id 720 b0/0 m00FF; Default 7 id 700 b5/5 m00F0)"},
    // 77 "R1 Mectronik"
    {{77}, 0,
     u8R"(1 id 513 b4/5; 2 id 516 b0/1 ×0.036; 3 id 516 b2/3 ×0.036; 4 id 521 b0/1 >>1 ×0.2; 5 id 521 b4/5 S16 ×0.1 -3276.8; 7 id 512 b6/6 m0007)",
     u8R"(0 id 514 b4/5; 1 id 513 b0/1 >>1 S16 -32568; 2 id 513 b2/3 >>1 S16 -32568; 3 id 517 b0/1 >>3; 4 id 518 b0/1 >>2; 5 id 517 b2/3 >>3; 6 id 514 b0/1; 7 id 513 b7/7 m00FF; 8 id 515 b4/5; 9 id 512 b0/1 >>1 S16 -31744)",
     nullptr},
    // 78 "R6 Mectronik kit"
    {{78}, 59, nullptr, nullptr,
     u8R"(MD 7 id 322 b7/7 m00FF)"},
    // 80 "IGNITECH 12"
    {{80}, 0,
     u8R"(1 id 807 b2/3; 2 id 809 b6/7; 3 id 808 b6/7; 4 id 806 b4/4 m00FF -100; 7 id 806 b6/6 m00FF)",
     u8R"(0 id 809 b2/3 ×0.1; 4 id 807 b0/0 m00FF ×0.1; 5 id 806 b5/5 m00FF -100)",
     nullptr},
    // 84 "CBR 1000RR 2020"
    {{84}, 0,
     u8R"(1 id 476 b2/1; 2 id 343 b2/1 ×0.01; 3 id 343 b4/3 ×0.01; 4 id 582 b2/1 mFFC0 >>6 ×0.5 -40; 7 id 343 b5/5 m0078 >>3)",
     u8R"(0 id 347 b5/4 m03FF)",
     nullptr},
    // 89 "MOTEC CIV 2021"
    {{89}, 0,
     u8R"(1 id 1520 b3/2 ×6 mux b1=0; 2 id 1520 b3/2 ×0.1 mux b1=3; 3 id 1520 b5/4 ×0.1 mux b1=3; 4 id 1520 b7/6 S16 ×0.1 -3276.8 mux b1=0; 5 id 1520 b5/4 S16 ×0.1 -3276.8 mux b1=6; 7 id 1520 b7/6 S16 -32768 mux b1=1)",
     u8R"(0 id 1520 b5/4 S16 -32568 mux b1=0; 1 id 1520 b7/6 S16 -31768 mux b1=3; 2 id 1520 b7/6 S16 -31768 mux b1=2; 3 id 1520 b3/2 S16 -32668 mux b1=7; 5 id 1520 b5/4 S16 -32668 mux b1=7; 6 id 1520 b7/6 S16 -32568 mux b1=7; 7 id 1635 b3/2 S16 -31768; 8 id 1635 b5/4 S16 -32768; 9 id 1635 b7/6 S16 -32768)",
     nullptr},
    // 90 "CBR 1000RR 2020 HRC"
    {{90}, 0,
     u8R"(1 id 476 b2/1; 2 id 343 b2/1 ×0.01; 3 id 343 b4/3 ×0.01; 4 id 582 b2/1 mFFC0 >>6 ×0.5 -40; 7 id 343 b5/5 m0078 >>3; 8 "Thr. opening" id 1696 L2 b2/3 S16 ×0.12207 -3999.9897 r2; 9 "Grip opening" id 1696 L2 b4/5 ×0.0976563 r2; 10 "Bank angle" id 1697 L2 b2/3 S16 ×0.005 -163.84 r2; 11 "Pitch angle" id 1697 L2 b4/5 S16 ×0.005 -163.84 r2; 12 "Relative pich" id 1697 L2 b6/7 S16 ×0.005 -163.84 r2; 13 "GYXAC" id 1698 L2 b2/3 S16 ×0.0001275 -4.17792 r2; 14 "STRQTRG" id 1698 L2 b4/4 m00FF r2; 15 "Shift dr. angle" id 1698 L2 b6/7 S16 ×0.0109867 -360.01218 r2; 16 "Sh. sens value" id 1699 L2 b0/1 ×0.004883 r2; 17 "AUXAD1" id 1699 L2 b4/4 m00FF ×0.019531 r2; 18 "AUXAD2" id 1699 L2 b5/5 m00FF ×0.019531 r2; 19 "AUXAD3" id 1699 L2 b6/6 m00FF ×0.019531 r2; 20 "AUXAD4" id 1699 L2 b7/7 m00FF ×0.019531 r2; 21 "Slip %" id 1700 L2 b0/1 S16 ×0.005 -163.84 r2; 22 "target slip %." id 1700 L2 b2/3 S16 ×0.005 -163.84 r2; 23 "torque interv." id 1701 L2 b0/0 S16 ×0.00390625 -128 r2; 24 "Ret. ctrl value" id 1701 L2 b1/2 S16 ×0.03990625 -1307.648 r2; 25 "Fuel cons  pul" id 1701 L2 b3/3 m0001 r2; 26 "LAF" id 1701 L2 b5/5 m00FF ×0.0351563 +9 r2; 27 "LAFAD" id 1701 L2 b6/6 m00FF ×0.019531 r2; 28 "MAP sens val" id 1702 L2 b4/5 S16 ×0.17900391 -5865.6 r2; 29 "Thr.  position" id 1702 L2 b6/7 ×0.1 r2; 30 "Anti jerk  level" id 1706 L2 b3/3 S16 ×0.00390625 -128 r1; 31 "TC effect level" id 1706 L2 b0/0 m00FF r1; 32 "MIL CODE" id 1708 L2 b2/3 m00FF r1; 33 "MODE-A" id 1708 L2 b5/5 m00FF +1 r1; 34 "MODE-B" id 1708 L2 b6/6 m00FF +1 r1; 35 "MODE-TYR" id 1708 L2 b7/7 m00FF r1; 36 "FI MODE" id 1703 L2 b7/7 m00FF +1 r1; 37 "IG MODE" id 1704 L2 b0/0 m00FF +1 r1)",
     u8R"(0 id 347 b5/4 m03FF)",
     nullptr},
    // 91 "Bike2019 Mectronik"
    {{91}, 71, nullptr, nullptr,
     u8R"(MD 8 id 577 b0/1)"},
    // 94 "ZX10R 2021 "
    {{94}, 0,
     u8R"(1 id 256 b1/0; 2 id 16 b1/0 ×0.056152344; 3 id 16 b3/2 ×0.056152344; 4 id 288 b1/0 m03FF ×0.5 -60; 7 id 289 b0/0 m0007)",
     u8R"(0 id 256 b2/2 m00FF)",
     nullptr},
    // 96 "YAMAHA R7 2022"
    {{96}, 0,
     u8R"(1 id 522 b3/2 ×0.390625; 3 id 522 b4/4 m00FF ×0.1453125; 4 id 574 b0/0 m00FF ×0.625 -30)",
     u8R"(0 id 534 b0/0 m00FF)",
     nullptr},
    // 99 "Mecktronik NG 2024"
    {{99}, 0,
     u8R"(1 id 516 b0/1; 2 id 524 b0/1 ×0.036; 3 id 524 b2/3 ×0.036; 4 id 535 b0/1 >>1 ×0.2; 5 id 535 b4/5 S16 ×0.1 -3276.8; 7 id 512 b6/6 m0007; 8 "Drum  Volt" id 512 b4/5 ×0.001 r2; 9 "Cut level" id 513 b7/7 m00FF r2; 10 "Rider demand" id 517 b4/5 S16 ×0.1 -3276.8 r2; 11 "BAP" id 522 b2/3 r2; 12 "Speed vehicle" id 524 b4/5 ×0.036 r2; 13 "Torque rear" id 523 b6/7 S16 ×0.1 -3276.8 r2; 14 "Lambda 1 corr" id 521 b0/1 ×0.001 r2; 15 "Lambda 2 corr" id 521 b2/3 ×0.001 r2; 16 "Lambda 3 corr" id 521 b4/5 ×0.001 r2; 17 "Lambda 4 corr" id 521 b6/7 ×0.001 r2; 18 "Vref 1" id 539 b2/3 ×0.001 r1; 19 "Vref 2" id 539 b4/5 ×0.001 r1; 20 "Lean angle" id 527 b6/7 S16 ×0.1 -3276.8 r1; 21 "Cut strategy" id 513 b6/6 m00FF r1; 22 "Board Temp" id 535 b6/7 S16 ×0.1 -3276.8 r1; 23 "Workmode" id 542 b2/3 r1; 24 "Lambda 3" id 520 b4/5 ×0.001 r1; 25 "Lambda 4" id 520 b6/7 ×0.001 r1)",
     u8R"(0 id 518 b4/5 S16 -31768; 1 id 513 b0/1 S16 -32468; 2 id 513 b2/3 S16 -32468; 3 id 526 b0/1 S16 -31768; 4 id 520 b0/1 >>2; 5 id 526 b2/3 S16 -31768; 6 id 517 b0/1 S16 -31768; 7 id 522 b4/5 S16 -31768; 8 id 522 b6/7; 9 id 512 b0/1 >>1 S16 -31744; 10 id 518 b6/7 S16 -31768; 11 id 520 b2/3 >>2)",
     nullptr},
    // 100 "ApriliaRSV4 2021"
    {{100}, 0,
     u8R"(1 id 256 b4/3; 2 id 608 b1/0 ×0.01; 3 id 608 b3/2 ×0.01; 4 id 512 b0/1 m00FF -40; 7 id 256 b0/0 m0070 >>4)",
     u8R"(0 id 1537 b0/0 m00FF; 7 id 276 b3/2 S16 ×0.1 -3276.8)",
     nullptr},
    // 101 "CBR 1000RR 2022 HRC"
    {{101}, 0,
     u8R"(1 id 476 b2/1; 2 id 343 b2/1 ×0.01; 3 id 343 b4/3 ×0.01; 4 id 582 b2/1 mFFC0 >>6 ×0.5 -40; 7 id 343 b5/5 m0078 >>3; 8 "Thr pos TH" id 1696 L2 b6/7 S16 ×0.12207 -3999.9897 r2; 9 "Grip pos THGRP" id 1697 L2 b4/5 ×0.0976563 r2; 10 "Bank angle" id 1701 L2 b0/1 S16 ×0.005 -163.84 r2; 11 "Pitch angle" id 1701 L2 b2/3 S16 ×0.005 -163.84 r2; 12 "Relative pich" id 1701 L2 b4/5 S16 ×0.005 -163.84 r2; 13 "GYXAC" id 1701 L2 b6/7 S16 ×0.0001275 -4.17792 r2; 14 "STRQTRG" id 1703 L2 b7/7 m00FF r2; 15 "Shift dr. angle" id 1703 L2 b1/2 S16 ×0.0109867 -360.01218 r2; 16 "Sh. sens.  val" id 1703 L2 b3/4 ×0.004883 r2; 17 "AUXAD1" id 1702 L2 b2/2 m00FF ×0.019531 r2; 18 "AUXAD2" id 1702 L2 b3/3 m00FF ×0.019531 r2; 19 "AUXAD3" id 1702 L2 b4/4 m00FF ×0.019531 r2; 20 "AUXAD4" id 1702 L2 b5/5 m00FF ×0.019531 r2; 21 "Slip %." id 1699 L2 b4/5 S16 ×0.005 -163.84 r2; 22 "target slip %." id 1700 L2 b0/1 S16 ×0.005 -163.84 r2; 23 "torque interv" id 1705 L2 b0/0 S16 ×0.00390625 -128 r2; 24 "Ret ctrl value" id 1705 L2 b1/2 S16 ×0.03990625 -1307.648 r2; 25 "Fuel cons cc" id 1705 L2 b3/4 ×0.65536 r2; 26 "LAF" id 1702 L2 b6/6 m00FF ×0.0351563 +9 r2; 27 "LAFAD" id 1702 L2 b7/7 m00FF ×0.019531 r2; 28 "MAP sens val" id 1704 L2 b6/7 S16 ×0.17900391 -5865.6 r2; 29 "Thr position %" id 1697 L2 b0/1 ×0.1 r2; 30 "Anti jerk  level" id 1709 L2 b3/3 S16 ×0.00390625 -128 r1; 31 "TC effect level" id 1708 L2 b5/5 m00FF r1; 32 "MIL CODE" id 1709 L2 b7/7 m00FF r1; 33 "MODE-A" id 1709 L2 b4/4 m00FF r1; 34 "MODE-B" id 1709 L2 b5/5 m00FF r1; 35 "MODE-TYR" id 1709 L2 b6/6 m00FF r1; 36 "FI MODE" id 1708 L2 b0/0 m00FF +1 r1; 37 "IG MODE" id 1708 L2 b1/1 m00FF +1 r1)",
     u8R"(0 id 347 b5/4 m03FF)",
     nullptr},
    // 102 "Aprilia RS660"
    {{102}, 0,
     u8R"(1 id 256 b4/3; 2 id 608 b1/0 ×0.01; 3 id 608 b3/2 ×0.01; 4 id 512 b0/1 m00FF -40; 7 id 256 b0/0 m0070 >>4; 8 "Clutch" id 254 b4/5 m0008 >>3 ×0.001 r2; 9 "Lean angle" id 628 b0/1 ×0.00549316 -180 r2; 10 "Alarm" id 256 b5/5 m00C0 >>6 r2; 11 "AX" id 630 b0/1 m0FFF ×0.00254 -5.20192 r2; 12 "AY" id 630 b2/3 m0FFF ×0.00254 -5.20192 r2; 13 "AZ" id 630 b4/5 m0FFF ×0.00254 -5.20192 r2; 14 "Roll rate" id 629 b0/1 m0FFF ×0.08 -163.84 r2; 15 "Yaw rate" id 629 b4/5 m0FFF ×0.08 -163.84 r2; 16 "Pitch rate" id 629 b2/3 m0FFF ×0.08 -163.84 r2)",
     u8R"(0 id 1537 b0/0 m00FF; 7 id 276 b3/2 S16 ×0.1 -3276.8)",
     nullptr},
};
// clang-format on

// The data logger hears the HRC models (90 and 101) on line 1 alone: their
// basic values come from the frames of the extended channels, and every
// channel is on line 1, which runs at 1000000 bit/s.
const char* const kHrcDatalogger =
    u8R"(Default 1 id 1696 b0/1; Default 2 id 1697 b0/1 ×0.0078125; Default 3 id 1696 b6/7 ×0.0078125; Default 4 id 1708 b0/1 S16 ×0.016 -524.288; Default 7 id 1698 b5/5 m00FF; no MD 0)";

// A set stored under a lower code would be built but never returned, because presetModello refuses
// codes below this one.
constexpr int kCodiceMinimo = 14;
// Also sizes the table, at 109 places for the codes 0 to 108. A new model with a higher code needs
// this raised first, or `modelli.at` throws while the table is being built.
constexpr int kCodiceMassimo = 108;

// The rate goes by the model code alone, so a set built on another does not inherit it. A code not
// listed here gets 2, so a new model that runs at another rate needs its own case. Code 3 is the
// 1000000 bit/s that the data logger's sets use.
int bitrateCan0(int codice) {
  switch (codice) {
    case 17:
    case 18:
      return 0;
    case 41:
    case 80:
      return 1;
    case 36:
    case 37:
    case 46:
    case 49:
    case 71:
    case 77:
    case 89:
    case 91:
    case 99:
      return 3;
    case 50:
      return -1;
    default:
      return 2;
  }
}

// Only these four models set a rate for the second line; the others leave it as it is. Code 50 is
// the mirror of the usual case: its single entry is marked L2, so it sets this line and leaves the
// first alone.
int bitrateCan1(int codice) {
  switch (codice) {
    case 50:
      return 2;
    case 84:
    case 90:
    case 101:
      return 3;
    default:
      return -1;
  }
}

// N separators give N + 1 parts, blank ones included. leggiCampi skips blank words between spaces,
// but a blank entry is an error, so a list must not end in a semicolon: "1 id 5 b0/1;" gives a
// second, blank part that has no number.
std::vector<std::string> dividi(const std::string& testo, char separatore) {
  std::vector<std::string> parti;
  std::string parte;
  for (char c : testo) {
    if (c == separatore) {
      parti.push_back(parte);
      parte.clear();
    } else {
      parte += c;
    }
  }
  parti.push_back(parte);
  return parti;
}

// Strips spaces only, not tabs or line breaks. The early return matters because the length below
// needs a character that is not a space: for " b1/0 " the first is at 1, the last at 4, and the
// length is 4 - 1 + 1 = 4.
std::string senzaSpazi(const std::string& testo) {
  const auto inizio = testo.find_first_not_of(' ');
  if (inizio == std::string::npos) return std::string();
  return testo.substr(inizio, testo.find_last_not_of(' ') - inizio + 1);
}

// Blank text is refused, so the atoi and strtoul calls that follow this test have at least one
// digit to convert. No sign passes either, which keeps numbers read this way from being negative.
// The unsigned char parameter is needed because isdigit and isxdigit are undefined for negative
// values, which plain char can give for UTF-8 bytes.
bool soloCifre(const std::string& testo, bool esadecimali = false) {
  if (testo.empty()) return false;
  return std::all_of(testo.begin(), testo.end(), [esadecimali](unsigned char c) {
    return esadecimali ? std::isxdigit(c) != 0 : std::isdigit(c) != 0;
  });
}

// Makes a failed conversion an ordinary false, so that it can stand as a condition in the word
// tests of leggiCampi. `valore` keeps its earlier value when the conversion throws.
bool leggiNumero(const std::string& testo, float& valore) {
  try {
    valore = stringToFloat(testo);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Writes the mask as 16 characters with the highest bit first: character 0 is bit 15 and character
// 15 is bit 0. 0x0070 becomes "0000000001110000". Bits above 15 would be dropped, but the four hex
// digits leggiCampi accepts cannot set them.
std::string mascheraBinaria(unsigned bits) {
  std::string testo(16, '0');
  for (int i = 0; i < 16; ++i)
    if (bits & (1u << (15 - i))) testo[i] = '1';
  return testo;
}

// An entry as read: its number, which of the optional fields it gave, and
// the Default record they make (an MD entry takes its location, gain and
// offset). `nome`, `linea` and `frequenza` are refused by the caller where
// the entry has no such field.
struct Campi {
  // A channel for Default entries, an index for MD ones. leggiCampi does not check its range,
  // because the limit differs; leggiVociDefault and leggiVociMd do that.
  int numero = 0;
  bool conNome = false;
  // Needed only so that voceMd can refuse an L2 word; for Default entries the line travels inside
  // the record.
  bool conLinea = false;
  // Shows that a byte pair was really read, as the byte numbers alone cannot tell: b0/0 is a valid
  // pair.
  bool conByte = false;
  // An entry with r1 and one with no rate word both leave 1 in the record, so this flag is the
  // only way to tell them apart later.
  bool conFrequenza = false;
  // Starts from the cleared values, so an entry without a multiplication word keeps gain 1 and one
  // without a signed number keeps offset 0.
  CanPresetRecord record;
};

// Signed16, in the location's format codes.
constexpr int kSigned16 = 2;

// Reads the number first, then a name in quotes if there is one, then the remaining words in
// whatever order they come; a repeated word overrides the earlier one. `campi` must be fresh,
// since fields the entry leaves out are not reset. "4 id 288 b1/1 m00FF -60" gives number 4,
// address "288", byte 1 for both ends, a mask of the low eight bits and offset -60.
bool leggiCampi(const std::string& voce, Campi& campi, std::string& errore) {
  CanPresetRecord& r = campi.record;
  r.presente = true;
  // The closing test takes a blank address to mean that the id word is missing, so no default may
  // remain here.
  r.indirizzo.clear();
  std::string testo = senzaSpazi(voce);
  // With no space found, the whole text is taken as the number. Such an entry gets past the number
  // test and is refused at the end for lack of an id.
  const auto fineNumero = testo.find(' ');
  const std::string numero = testo.substr(0, fineNumero);
  if (!soloCifre(numero)) {
    errore = "numero di voce mancante: " + voce;
    return false;
  }
  campi.numero = std::atoi(numero.c_str());
  testo = fineNumero == std::string::npos ? std::string() : senzaSpazi(testo.substr(fineNumero));
  // The name is cut out before the text is split at spaces, because names contain them, as in
  // "Atm. pressure". There is no escape for a quote inside a name, and a semicolon cannot be used
  // either: the callers have already split the list there.
  if (!testo.empty() && testo[0] == '"') {
    const auto chiusura = testo.find('"', 1);
    if (chiusura == std::string::npos) {
      errore = "nome non chiuso: " + voce;
      return false;
    }
    campi.conNome = true;
    r.nome = testo.substr(1, chiusura - 1);
    testo = senzaSpazi(testo.substr(chiusura + 1));
  }
  const std::vector<std::string> parole = dividi(testo, ' ');
  // Two bytes in UTF-8, so the test below compares a two-byte prefix and the number starts after
  // it. The tables are u8 literals, which guarantees the same bytes.
  static const std::string kPer = "\xC3\x97";  // the multiplication sign
  // Each word goes to the first form that fits. The gain and offset branches have blank bodies
  // because leggiNumero stores the value inside the condition; if it refuses the number, the word
  // falls through to the error at the end.
  for (std::size_t i = 0; i < parole.size(); ++i) {
    const std::string& p = parole[i];
    // Two spaces in a row, or an entry with nothing after its number or name, give blank words
    // here.
    if (p.empty()) continue;
    if (p == "id" && i + 1 < parole.size() && soloCifre(parole[i + 1])) {
      // The address stays text exactly as written, so "001" keeps its zeros. The increment
      // consumes the number, which would otherwise be met as an unknown word on the next turn.
      r.indirizzo = parole[++i];
    } else if (p == "L2") {
      campi.conLinea = true;
      r.lineaCan = 2;
    } else if (p.size() == 4 && p[0] == 'b' && p[2] == '/' &&
               std::isdigit(static_cast<unsigned char>(p[1])) &&
               std::isdigit(static_cast<unsigned char>(p[3]))) {
      // One digit per byte is enough, as a classic CAN frame carries at most eight data bytes. The
      // low byte is written first: b3/2 means low byte 3 and high byte 2, so swapping the digits
      // changes the byte order of the value.
      campi.conByte = true;
      r.byteLsb = p[1] - '0';
      r.byteMsb = p[3] - '0';
    } else if (p.size() == 5 && p[0] == 'm' && soloCifre(p.substr(1), true)) {
      // Exactly four hex digits are required, which also keeps the word "mux" out of this branch
      // although it starts with the same letter.
      r.maschera = mascheraBinaria(static_cast<unsigned>(std::strtoul(p.c_str() + 1, nullptr, 16)));
    } else if (p.size() > 2 && p.compare(0, 2, ">>") == 0 && soloCifre(p.substr(2))) {
      // Holds the shift count as written, so >>4 is stored as 4 and not as the divisor 16.
      r.divisione = std::atoi(p.c_str() + 2);
    } else if (p == "S16") {
      r.formato = kSigned16;
    } else if (p.compare(0, kPer.size(), kPer) == 0 && leggiNumero(p.substr(kPer.size()), r.guadagno)) {
    } else if ((p[0] == '+' || p[0] == '-') && leggiNumero(p, r.offset)) {
    } else if (p.size() > 1 && p[0] == 'r' && soloCifre(p.substr(1))) {
      campi.conFrequenza = true;
      r.frequenza = std::atoi(p.c_str() + 1);
    } else if (p == "mux" && i + 1 < parole.size() && parole[i + 1].size() >= 4 && parole[i + 1][0] == 'b' &&
               parole[i + 1][2] == '=' && std::isdigit(static_cast<unsigned char>(parole[i + 1][1])) &&
               soloCifre(parole[i + 1].substr(3))) {
      // Steps onto the condition word, which must not be read again as a word of its own. In
      // "b0=11" the character at 1 is the byte number, 0, and the text from 3 on is the value, 11.
      ++i;
      r.byteMultiplex = parole[i][1] - '0';
      r.valoreMultiplex = std::atoi(parole[i].c_str() + 3);
    } else {
      // Nothing unknown is skipped: a mistyped mask or gain would otherwise leave the channel with
      // default scaling and no sign of it.
      errore = "parola sconosciuta '" + p + "' in: " + voce;
      return false;
    }
  }
  // The address and the byte pair are the only required words; the others have defaults that make
  // sense when left out.
  if (r.indirizzo.empty() || !campi.conByte) {
    errore = "identificatore o byte mancanti: " + voce;
    return false;
  }
  return true;
}

// Carries the two flags along with the record because compilaTabellePreset decides by them, much
// later, whether the table's own name and rate code survive.
VocePreset voceDefault(const Campi& campi) {
  VocePreset voce;
  voce.canale = campi.numero;
  voce.conNome = campi.conNome;
  voce.conFrequenza = campi.conFrequenza;
  voce.record = campi.record;
  return voce;
}

// Refuses the three fields that an MD entry has no place for, rather than dropping them silently,
// then builds the MD record from what is left.
bool voceMd(const Campi& campi, VoceMd& voce, std::string& errore) {
  if (campi.conNome || campi.conLinea || campi.conFrequenza) {
    errore = "una voce MD non ha nome, linea ne' frequenza";
    return false;
  }
  voce.indice = campi.numero;
  MdPresetRecord& r = voce.record;
  // Assigns only the shared location part of the record. Presence, gain and offset are not members
  // of that part, so they are set one by one below; a new field outside CanValueLocation would
  // need its own line too.
  static_cast<CanValueLocation&>(r) = campi.record;
  r.presente = true;
  r.guadagno = campi.record.guadagno;
  r.offset = campi.record.offset;
  return true;
}

// Replaces an entry as a whole and does not merge it with the old one. Code 76 gives "7 id 700
// b5/5 m00F0" over a base entry that ends in >>4, and the shift is gone from the result. An
// exception must therefore repeat whatever it wants to keep.
template <typename Voce, typename Numero>
void metti(std::vector<Voce>& voci, const Voce& nuova, Numero numero) {
  auto esistente =
      std::find_if(voci.begin(), voci.end(), [&](const Voce& v) { return numero(v) == numero(nuova); });
  if (esistente != voci.end())
    *esistente = nuova;
  else
    voci.push_back(nuova);
  // A new number is appended first and sorted into place here, which keeps the ascending order
  // PresetModello promises: the channel 6 that code 76 adds ends up between 4 and 7.
  std::sort(voci.begin(), voci.end(), [&](const Voce& a, const Voce& b) { return numero(a) < numero(b); });
}

int numeroCanale(const VocePreset& v) { return v.canale; }
int numeroMd(const VoceMd& v) { return v.indice; }

// Works on `preset` in place and in text order, so a later exception sees the result of the
// earlier ones. On failure those already applied remain, and the caller must not use the set; both
// callers stop the program.
bool applicaEccezioni(const std::string& testo, PresetModello& preset, std::string& errore) {
  for (const std::string& parte : dividi(testo, ';')) {
    const std::string voce = senzaSpazi(parte);
    // The prefix is 11 characters with its final space. compare returns unequal for a shorter
    // text, so substr is reached only when the prefix is there.
    if (voce.compare(0, 11, "no Default ") == 0 && soloCifre(voce.substr(11))) {
      const int canale = std::atoi(voce.c_str() + 11);
      // Dropping a channel the set does not have is no error and leaves the list as it was.
      preset.canali.erase(std::remove_if(preset.canali.begin(), preset.canali.end(),
                                         [canale](const VocePreset& v) { return v.canale == canale; }),
                          preset.canali.end());
    } else if (voce.compare(0, 6, "no MD ") == 0 && soloCifre(voce.substr(6))) {
      const int indice = std::atoi(voce.c_str() + 6);
      preset.md.erase(std::remove_if(preset.md.begin(), preset.md.end(),
                                     [indice](const VoceMd& v) { return v.indice == indice; }),
                      preset.md.end());
    } else if (voce.compare(0, 8, "Default ") == 0) {
      std::vector<VocePreset> nuove;
      // Goes through the public reader so that exceptions meet the same range and name checks as
      // full lists. The text comes from a split at semicolons, so success means exactly one entry
      // and front() below has something to return.
      if (!leggiVociDefault(voce.substr(8), nuove, errore)) return false;
      metti(preset.canali, nuove.front(), numeroCanale);
    } else if (voce.compare(0, 3, "MD ") == 0) {
      std::vector<VoceMd> nuove;
      if (!leggiVociMd(voce.substr(3), nuove, errore)) return false;
      metti(preset.md, nuove.front(), numeroMd);
    } else {
      errore = "eccezione sconosciuta: " + voce;
      return false;
    }
  }
  return true;
}

// Index by code; null for codes without presets.
using TabellaModelli = std::array<std::unique_ptr<PresetModello>, kCodiceMassimo + 1>;

// Walks kCorpi from top to bottom and fills the table as it goes, so that a set can build on one
// already stored: code 78 copies the set of 59 and replaces only MD 7. Codes that no set lists
// stay null.
TabellaModelli costruisciModelli() {
  TabellaModelli modelli;
  for (const CorpoPreset& corpo : kCorpi) {
    PresetModello preset;
    std::string errore;
    bool letto = true;
    if (corpo.base != 0) {
      const PresetModello* base = modelli.at(corpo.base).get();
      // qFatal ends the program, so the copy below is not reached with a null base. This is what
      // catches a set placed above its base in kCorpi.
      if (base == nullptr) qFatal("CANBUS: insieme base %d non ancora definito", corpo.base);
      // A copy, so the exceptions change this model only and the base keeps its own entries. The
      // rates copied with it are overwritten further down.
      preset = *base;
      letto = applicaEccezioni(corpo.eccezioni, preset, errore);
    } else {
      // The MD list is read only if the Default list was good, which keeps the first error for the
      // message.
      if (corpo.vociDefault != nullptr) letto = leggiVociDefault(corpo.vociDefault, preset.canali, errore);
      if (letto && corpo.vociMd != nullptr) letto = leggiVociMd(corpo.vociMd, preset.md, errore);
    }
    // The sets are part of the program: a set that does not read is a build fault.
    if (!letto) qFatal("CANBUS: preset del modello %d illeggibile: %s", corpo.codici.front(), errore.c_str());
    for (int codice : corpo.codici) {
      auto copia = std::make_unique<PresetModello>(preset);
      // Set on the copy because the rates depend on the single code and not on the set the codes
      // share.
      copia->bitrateCan0 = bitrateCan0(codice);
      copia->bitrateCan1 = bitrateCan1(codice);
      // A code listed twice would silently take the later set. at() checks the upper limit, where
      // plain indexing would write past the array.
      modelli.at(codice) = std::move(copia);
    }
  }
  return modelli;
}

}  // namespace

// Appends to `voci` without clearing it, and on failure leaves there the entries read before the
// bad one. Repeated channels are not noticed: both are kept, and the later one wins when the
// tables are written.
bool leggiVociDefault(const std::string& testo, std::vector<VocePreset>& voci, std::string& errore) {
  for (const std::string& parte : dividi(testo, ';')) {
    Campi campi;
    if (!leggiCampi(parte, campi, errore)) return false;
    // The name rule works both ways: channels from 8 up must have a name and those below must not.
    // `8 "AX" id 592 b1/0` passes, while the same entry without its name, or a channel 7 with one,
    // is refused.
    if (campi.numero >= NUMERO_CANALI_CAN || (campi.conNome != (campi.numero >= 8))) {
      errore = "canale non valido o nome fuori posto: " + parte;
      return false;
    }
    voci.push_back(voceDefault(campi));
  }
  return true;
}

// Same contract as leggiVociDefault, for indices 0 to 14.
bool leggiVociMd(const std::string& testo, std::vector<VoceMd>& voci, std::string& errore) {
  for (const std::string& parte : dividi(testo, ';')) {
    Campi campi;
    VoceMd voce;
    // The order counts: voceMd copies from fields that are complete only once leggiCampi has
    // succeeded.
    if (!leggiCampi(parte, campi, errore) || !voceMd(campi, voce, errore)) return false;
    if (voce.indice >= NUMERO_CANALI_MD) {
      errore = "indice MD fuori campo: " + parte;
      return false;
    }
    voci.push_back(voce);
  }
  return true;
}

// The pointer refers to the table held in this function and stays valid until the program ends;
// the caller does not own it.
const PresetModello* presetModello(int tipoMoto) {
  // Built on the first call, whatever code that call asks for, so an unreadable set stops the
  // program even if its model is never chosen. The language makes other threads wait until the
  // construction is done.
  static const TabellaModelli modelli = costruisciModelli();
  // Guards the index below against negative and too large codes. Gaps within the range, such as
  // 21, get their null from the table itself.
  if (tipoMoto < kCodiceMinimo || tipoMoto > kCodiceMassimo) return nullptr;
  return modelli[tipoMoto].get();
}

// Both special sets are built together on the first call, even when the code asked for is another
// one.
const PresetModello* presetModelloDatalogger(int tipoMoto) {
  static const std::array<PresetModello, 2> hrc = [] {
    std::array<PresetModello, 2> insiemi;
    // Order matters: the returns at the end take place 0 for code 90 and place 1 for code 101.
    const int codici[] = {90, 101};
    for (std::size_t i = 0; i < insiemi.size(); ++i) {
      PresetModello& preset = insiemi[i];
      // Copies the model's set, so the one presetModello returns stays unchanged. There is no null
      // test, so both codes must remain in kCorpi.
      preset = *presetModello(codici[i]);
      std::string errore;
      // Channel 1, for example, moves from address 476 to 1696, one of the extended frames. The MD
      // list ends up with nothing in it, since index 0 is the only MD entry these two models have.
      if (!applicaEccezioni(kHrcDatalogger, preset, errore))
        qFatal("CANBUS: preset HRC del datalogger illeggibile: %s", errore.c_str());
      // Has to come after the exceptions, so that it covers the entries they replace as well as
      // the extended channels, which are marked L2 in kCorpi.
      for (VocePreset& voce : preset.canali) voce.record.lineaCan = 1;
      preset.bitrateCan0 = 3;
      // Overrides the rate that bitrateCan1 gave these codes, so the second line is left as it is.
      preset.bitrateCan1 = -1;
    }
    return insiemi;
  }();
  if (tipoMoto == 90) return &hrc[0];
  if (tipoMoto == 101) return &hrc[1];
  return presetModello(tipoMoto);
}

// A code without presets gives a null set here, which the other overload treats as a request to
// clear only.
void compilaTabellePreset(int tipoMoto, TabellaDefault& tabellaDefault, TabellaMd& tabellaMd) {
  compilaTabellePreset(presetModello(tipoMoto), tabellaDefault, tabellaMd);
}

// Does not write the set's bitrate codes; a caller that wants them in channel 0 must take them
// from PresetModello. The channel and MD numbers index the tables unchecked, so a set built by
// hand must keep to the limits the two readers enforce.
void compilaTabellePreset(const PresetModello* preset, TabellaDefault& tabellaDefault, TabellaMd& tabellaMd) {
  for (CanPresetRecord& r : tabellaDefault) {
    // Starts from a new record, so a field added to CanPresetRecord later is cleared without a
    // change here.
    CanPresetRecord pulito;
    pulito.nome = r.nome;
    pulito.frequenza = r.frequenza;
    r = pulito;
  }
  tabellaMd.fill(MdPresetRecord());
  // Comes after the clearing on purpose: a change to a model without presets must not leave the
  // previous model's entries behind.
  if (preset == nullptr) return;
  for (const VocePreset& voce : preset->canali) {
    CanPresetRecord& r = tabellaDefault[voce.canale];
    // Saved before the whole record is overwritten. An entry for channel 1 has no name, so the
    // table's name goes back in; one such as `8 "AX" ... r2` brings its own name and sets the rate
    // code to 2.
    const std::string nome = r.nome;
    const int frequenza = r.frequenza;
    r = voce.record;
    if (!voce.conNome) r.nome = nome;
    if (!voce.conFrequenza) r.frequenza = frequenza;
  }
  // MD entries have no name or rate code to preserve, so the record is simply replaced.
  for (const VoceMd& voce : preset->md) tabellaMd[voce.indice] = voce.record;
}
