/*
 * Runs decodificaComunicazioniX2 over a table of race-direction words and checks the flag number,
 * the message text and the two yes/no answers of each result. Rows with several bits set fix which
 * one wins: red over green, for instance, or RIDE THROUGH over ENTER PIT LANE when word 7 holds
 * 0x81.
 */
#include "controller/RaceDirection.h"

#include <gtest/gtest.h>

namespace {

TEST(RaceDirection, FlagAndMessageByTheWordsBits) {
  struct Case {
    const char* what;
    // Word 1 stands last, as in the decoder's arguments; a row written in numeric order would feed
    // bits to the wrong word.
    unsigned w5, w6, w7, w8, w9, w1;
    int flag;
    const char* message;
    bool doppia;
  } cases[] = {
      {"nothing", 0, 0, 0, 0, 0, 0, 0, "", false},
      {"red wins over green", 0x11, 0, 0x08, 0, 25, 0, 9, "PENALTY: 2.5s", true},
      {"penalty under a second", 0, 0, 0x08, 0, 5, 0, 0, "PENALTY: 0.5s", false},
      {"penalty of a whole second", 0, 0, 0x08, 0, 10, 0, 0, "PENALTY: 1.0s", false},
      {"slow riding first", 0, 0, 0x01, 0, 0, 0x40, 0, "SLOW RIDING", false},
      {"ride through", 0, 0, 0x01 | 0x80, 0, 0, 0, 0, "RIDE THROUGH", false},
      {"drop positions", 0, 0, 0x02, 3, 0, 0, 0, "DROP POS: 3", false},
      {"long lap", 0, 0, 0x10 | 0x20, 0, 0, 0, 0, "LONG LAP", false},
      {"two long laps", 0, 0, 0x20, 0, 0, 0, 0, "TWO LONG LAP", false},
      {"go to position", 0, 0, 0x40, 7, 0, 0, 0, "GOTO POS: 7", false},
      {"track limits", 0, 0, 0x04 | 0x08, 0, 0, 0, 0, "EXC.TRACK LIM.", false},
      {"pit lane", 0x20, 0, 0x80, 0, 0, 0, 8, "ENTER PIT LANE", true},
      {"black", 0x80, 0x01, 0, 0, 0, 0, 5, "", false},
      {"black with disc", 0x80, 0x02, 0, 0, 0, 0, 6, "", false},
      {"safety car", 0x80 | 0x02, 0, 0, 0, 0, 0, 11, "", false},
      {"yellow and red", 0x02 | 0x40, 0, 0, 0, 0, 0, 7, "", false},
      {"double", 0x40 | 0x20, 0, 0, 0, 0, 0, 10, "", false},
      {"yellow", 0x20 | 0x01, 0x04, 0, 0, 0, 0, 8, "", false},
      {"blue", 0x08, 0x04, 0, 0, 0, 0, 4, "", false},
      {"white", 0x08 | 0x04, 0, 0, 0, 0, 0, 2, "", false},
      {"cross", 0x04, 0x08, 0, 0, 0, 0, 3, "", false},
      {"green", 0x01, 0x08, 0, 0, 0, 0, 1, "", false},
      {"chequered", 0, 0x08, 0, 0, 0, 0, 12, "", false},
      {"unknown bits give nothing", 0xFF00, 0xFFF0, 0xFF00, 99, 99, 0xBF, 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Word 9 counts tenths of a second: 25 gives "2.5s", 5 gives "0.5s".
    const ComunicazioneX2 d = decodificaComunicazioniX2(c.w5, c.w6, c.w7, c.w8, c.w9, c.w1);
    EXPECT_EQ(d.bandiera, c.flag);
    EXPECT_EQ(d.messaggio, QString(c.message));
    EXPECT_EQ(d.haMessaggio(), *c.message != '\0');
    // True just for the two rows with both a flag and a message; either alone gives false.
    EXPECT_EQ(d.isDoppia(), c.doppia);
  }
}

}  // namespace
