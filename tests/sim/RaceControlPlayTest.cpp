/*
 * Checks the transponder and race-direction events from the scenario text to the fields of the
 * board's buffer. A line is first read into a command, which is then played for a given
 * transponder type and written into the samples each time a buffer is filled in. A transponder
 * event lasts a fixed number of buffers and then clears, while race-direction words stay. The type
 * decides the event's code, and an event without a code leaves no trace.
 */
#include "sim/RaceControlPlay.h"

#include <gtest/gtest.h>

#include <cstring>

#include "sim/Scenario.h"

namespace {

using Evento = RaceControlPlay::Evento;

TEST(RaceControlPlay, ScenarioLinesOfTheTransponderAndRaceDirection) {
  Scenario s;
  std::string errore;
  ASSERT_TRUE(
      s.leggi("at 3 transponder finish 8000\n"
              "at 2 transponder split2\n"
              "at 4 race-direction 0x20 0 8 0 25 0x40\n",
              errore))
      << errore;
  ASSERT_EQ(s.eventi.size(), 3u);
  // The split at 2 s comes first although the finish was written before it.
  EXPECT_EQ(s.eventi[0].ms, 2000);
  EXPECT_EQ(s.eventi[0].tipo, Scenario::GARA);
  EXPECT_EQ(s.eventi[0].gara.evento, Evento::Split2);
  EXPECT_EQ(s.eventi[0].gara.centesimi, -1) << "the time of day at the event";
  EXPECT_EQ(s.eventi[1].gara.centesimi, 8000);
  const RaceControlPlay::Comando& d = s.eventi[2].gara;
  EXPECT_TRUE(d.direzione);
  const std::uint32_t parole[6] = {0x20, 0, 8, 0, 25, 0x40};
  EXPECT_EQ(std::memcmp(d.parole, parole, sizeof parole), 0);

  // The limits are each passed by one: 16777216 is 2^24, too big for the three bytes that carry
  // the time, and 0x10000 does not fit a 16-bit word.
  for (const char* cattiva :
       {"at 1 transponder\n", "at 1 transponder lap2\n", "at 1 transponder finish -5\n",
        "at 1 transponder finish 16777216\n", "at 1 transponder pit 1 2\n", "at 1 race-direction 1 2 3\n",
        "at 1 race-direction 1 2 3 4 5 0x10000\n", "at x transponder pit\n"}) {
    Scenario altro;
    EXPECT_FALSE(altro.leggi(cattiva, errore)) << cattiva;
  }
}

// The same event has different codes by type: a finish is 30 for types 2 and 4, 34 for 3 and 5. A
// 0 means that the type gives no such event, as with type 6, which knows the pit but not the
// finish.
TEST(RaceControlPlay, CodesFollowTheTransponderType) {
  struct Case {
    Evento evento;
    unsigned tipo;
    std::uint16_t codice;
  } cases[] = {
      {Evento::Finish, 4, 30}, {Evento::Finish, 2, 30}, {Evento::Finish, 5, 34}, {Evento::Finish, 3, 34},
      {Evento::Finish, 6, 0},  {Evento::Finish, 0, 0},  {Evento::Split1, 4, 22}, {Evento::Split3, 5, 26},
      {Evento::Split2, 6, 0},  {Evento::Pit, 6, 3},     {Evento::Pit, 4, 3},     {Evento::Pit, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.tipo << " event " << static_cast<int>(c.evento));
    EXPECT_EQ(RaceControlPlay::codice(c.evento, c.tipo), c.codice);
  }
}

TEST(RaceControlPlay, AnEventHoldsThreeBuffersAndTheWordsStay) {
  RaceControlPlay gara;
  RaceControlPlay::Comando finish;
  // Three different bytes, so a swap would show: they go out lowest first, 0x56, 0x34, 0x12, in
  // samples 2 to 4.
  finish.centesimi = 0x123456;
  gara.esegui(finish, 4);
  RaceControlPlay::Comando direzione;
  direzione.direzione = true;
  const std::uint32_t parole[6] = {0x10, 1, 8, 3, 25, 0x40};
  std::memcpy(direzione.parole, parole, sizeof parole);
  gara.esegui(direzione, 4);

  for (int buffer = 0; buffer < 5; ++buffer) {
    SCOPED_TRACE(buffer);
    // Cleared for each buffer, so what is found in it was written by this call and not left by the
    // last.
    std::uint16_t campi[10][BufferScheda::CAMPI] = {};
    gara.applica(campi);
    if (buffer < RaceControlPlay::kBufferEvento) {
      EXPECT_EQ(campi[1][19], 30);
      EXPECT_EQ(campi[2][19], 0x56);
      EXPECT_EQ(campi[3][19], 0x34);
      EXPECT_EQ(campi[4][19], 0x12);
    } else {
      EXPECT_EQ(campi[1][19], 0) << "back to no event, so that the next one is new";
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(campi[5 + i][19], parole[i]) << "w" << 5 + i;
    // The last of the six words goes to field 12 of sample 1, not to field 19 like the other five.
    EXPECT_EQ(campi[1][12], 0x40) << "w1";
  }

  // A type that gives no such event leaves the buffer alone.
  RaceControlPlay senza;
  senza.esegui(finish, 6);
  std::uint16_t campi[10][BufferScheda::CAMPI] = {};
  // A value already in the field that w1 would take, to show whether applica() writes there
  // unasked.
  campi[1][12] = 820;
  senza.applica(campi);
  EXPECT_EQ(campi[1][19], 0);
  EXPECT_EQ(campi[1][12], 820) << "no race-direction words played: the battery stays";
}

}  // namespace
