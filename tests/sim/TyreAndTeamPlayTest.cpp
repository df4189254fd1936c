/*
 * Checks what the simulated tyre sensors and the team's race play write into the board's table of
 * ten records. Scenario text is parsed into events, esegui() hands each event to its simulator,
 * and applica() then writes the resulting values into the table, where the tests read them back.
 * The events' times are not waited for, so they take effect in the order of the lines. Both
 * simulators must also leave alone the fields that are not theirs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sim/Ride.h"
#include "sim/Scenario.h"
#include "sim/SimulatedTyreSensors.h"
#include "sim/TeamRacePlay.h"

namespace {

using Campi = std::uint16_t[10][BufferScheda::CAMPI];

// Field 20 of the first six records: the front tyre in 0 to 2 and the rear in 3 to 5, each with
// its pressure first and its battery third.
std::vector<std::uint16_t> h20(const Campi& c) {
  std::vector<std::uint16_t> v;
  for (int i = 0; i < 6; ++i) v.push_back(c[i][20]);
  return v;
}

// Sends the board both identifiers as three bytes each, highest first, the front one at 0 and the
// rear one at 3: 1193046 is 0x123456 and goes as 0x12, 0x34, 0x56. Bits above the 24th are lost.
void identificativi(SimulatedTyreSensors& s, std::uint32_t a, std::uint32_t b) {
  std::uint8_t dati[32] = {};
  const std::uint32_t id[2] = {a, b};
  for (int k = 0; k < 2; ++k)
    for (int n = 0; n < 3; ++n) dati[3 * k + n] = std::uint8_t(id[k] >> (8 * (2 - n)));
  s.comando(0x8E, dati);
}

// An identifier of 0 accepts whatever sensor is heard, while any other has to match exactly:
// 1193047 is one away from the front sensor's 1193046 and silences that tyre alone.
TEST(SimulatedTyreSensors, TheBoardReportsTheSensorsOfTheIdentifiersItWasSent) {
  const struct {
    const char* what;
    bool invia;
    std::uint32_t anteriore, posteriore;
    std::vector<std::uint16_t> atteso;
  } cases[] = {
      {"none sent yet: whatever it hears", false, 0, 0, {230, 75, 0, 210, 80, 0}},
      {"no sensor chosen: the same", true, 0, 0, {230, 75, 0, 210, 80, 0}},
      {"both of theirs", true, 1193046, 6636321, {230, 75, 0, 210, 80, 0}},
      {"another front sensor: nothing of it", true, 1193047, 6636321, {0, 0, 0, 210, 80, 0}},
      {"the largest identifier: nothing", true, 16777215, 16777215, {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SimulatedTyreSensors sensori;
    if (c.invia) identificativi(sensori, c.anteriore, c.posteriore);
    EXPECT_EQ(sensori.idScheda(SimulatedTyreSensors::kAnteriore), c.anteriore);
    EXPECT_EQ(sensori.idScheda(SimulatedTyreSensors::kPosteriore), c.posteriore);
    Campi campi = {};
    // Set beforehand to show that applica() leaves this field as it found it.
    campi[9][20] = 681;
    sensori.applica(campi);
    EXPECT_EQ(h20(campi), c.atteso);
    EXPECT_EQ(campi[9][20], 681) << "the gear voltage is the ride's";
  }
}

TEST(SimulatedTyreSensors, ScenarioLinesChangeTheSensors) {
  Scenario s;
  std::string errore;
  ASSERT_TRUE(
      s.leggi("tpms rear id 16777215\n"
              "at 2 tpms front battery 87\n"
              "at 3 tpms front pressure 1023\n",
              errore))
      << errore;
  ASSERT_EQ(s.eventi.size(), 3u);
  SimulatedTyreSensors sensori;
  for (const Scenario::Evento& e : s.eventi) {
    EXPECT_EQ(e.tipo, Scenario::GOMME);
    sensori.esegui(e.gomme);
  }
  // The rear sensor now has the identifier 16777215, so the board must be sent the same one to go
  // on hearing it. The front sensor keeps the one it started with.
  identificativi(sensori, 1193046, 16777215);
  Campi campi = {};
  sensori.applica(campi);
  EXPECT_EQ(h20(campi), (std::vector<std::uint16_t>{1023, 75, 87, 210, 80, 0}));
  // The numbers are one past their limits: 16777216 needs a 25th bit, and the largest pressure is
  // 1023.
  for (const char* cattiva :
       {"tpms front id 16777216\n", "tpms middle id 1\n", "at 1 tpms rear pressure 1024\n",
        "at 1 tpms rear temperature -1\n", "at 1 tpms rear\n", "tpms front speed 3\n"}) {
    Scenario altro;
    EXPECT_FALSE(altro.leggi(cattiva, errore)) << cattiva;
  }
}

TEST(TeamRacePlay, TheTeamsWordsInTheirRecordsOnlyForTheTeamsDashboard) {
  Ride ride;
  ride.impostaCostante(80, 3);
  TeamRacePlay squadra(ride);
  Campi campi = {};
  campi[0][11] = 400;
  squadra.applica(1000, campi);
  EXPECT_EQ(campi[0][11], 400) << "another dashboard: left alone";

  Scenario s;
  std::string errore;
  ASSERT_TRUE(
      s.leggi("at 1 team speed 42\nat 1 team message BOX_LAP\nat 1 team flags 0x10 0 4\n"
              "at 1 team pit 987\nat 1 team stop 35\nat 1 team indicators 0x11\nat 1 team suspension 2\n",
              errore))
      << errore;
  squadra.setAttiva(true);
  for (const Scenario::Evento& e : s.eventi) {
    EXPECT_EQ(e.tipo, Scenario::SQUADRA);
    squadra.esegui(e.squadra);
  }
  // One lap and 5000 ms into the ride, so that there is a finished lap to be the best and a
  // current one of 5000 ms.
  squadra.applica(TeamRacePlay::kGiroMs + 5000, campi);
  EXPECT_EQ(campi[9][1], 42) << "the speed word held";
  // The revs still follow the ride at 80 in third gear; only the speed word is held at 42.
  EXPECT_EQ(campi[9][0], std::uint16_t(Ride::giriInMarcia(80, 3)));
  // Word n of a record is its field 3 + n.
  EXPECT_EQ(std::string({char(campi[0][4]), char(campi[1][4]), char(campi[2][4]), char(campi[3][4])}),
            "BOX ");
  EXPECT_EQ(campi[8][4], 1) << "the message's enable word";
  EXPECT_EQ(campi[3][14], 0x10);
  EXPECT_EQ(campi[5][14], 4);
  EXPECT_EQ(campi[7][14], 0x11);
  EXPECT_EQ(campi[8][14], 2);
  // Larger values are split into bytes over successive records, highest first: 3 and 219 here, as
  // 256 * 3 + 219 = 987.
  EXPECT_EQ(256 * campi[8][6] + campi[9][6], 987) << "the pit time";
  EXPECT_EQ(campi[4][7], 35) << "the stop code";
  EXPECT_EQ(65536 * campi[1][6] + 256 * campi[2][6] + campi[3][6], 5000) << "the lap";
  EXPECT_EQ(65536 * campi[5][6] + 256 * campi[6][6] + campi[7][6], int(TeamRacePlay::kGiroMs) - 1234)
      << "a best lap after the first";

  // Among these, the message has 17 characters, the flags lack their third value and 65536 is one
  // more than a 16-bit word holds.
  for (const char* cattiva :
       {"at 1 team speed fast\n", "at 1 team message SEVENTEEN_LETTERS\n", "at 1 team flags 1 2\n",
        "at 1 team indicators 32\n", "at 1 team pit 65536\n", "at 1 team\n", "at 1 team lap 5\n"}) {
    Scenario altro;
    EXPECT_FALSE(altro.leggi(cattiva, errore)) << cattiva;
  }
}

}  // namespace
