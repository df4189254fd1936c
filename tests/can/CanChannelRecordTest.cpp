#include <gtest/gtest.h>

#include <limits>
#include <locale>

#include "can/CanChannelRecord.h"

namespace {

const std::string kOnes = "1111111111111111";

TEST(CanChannelRecordTest, EveryFieldReadsIntoItsMember) {
  const CanChannelRecord r =
      canChannelRecordFromText("9,Oil,2,0.5,-40,3,1280,4,5,0000000011111111,6,2,7,9,2", 8);
  EXPECT_EQ(r.tipo, 9);
  EXPECT_EQ(r.nome, "Oil");
  EXPECT_EQ(r.frequenza, 2);
  EXPECT_FLOAT_EQ(r.minimo, 0.5f);
  EXPECT_FLOAT_EQ(r.massimo, -40.0f);
  EXPECT_EQ(r.tipoSensore, 3);
  EXPECT_EQ(r.indirizzo, "1280");
  EXPECT_EQ(r.byteLsb, 4);
  EXPECT_EQ(r.byteMsb, 5);
  EXPECT_EQ(r.maschera, "0000000011111111");
  EXPECT_EQ(r.divisione, 6);
  EXPECT_EQ(r.formato, 2);
  EXPECT_EQ(r.byteMultiplex, 7);
  EXPECT_EQ(r.valoreMultiplex, 9);
  EXPECT_EQ(r.lineaCan, 2);
}

TEST(CanChannelRecordTest, TextReadsAndWritesBackAsTheFileHoldsIt) {
  const struct {
    const char* text;
    int canale;
    const char* written;
  } cases[] = {
      // Records as the program writes them come back unchanged.
      {"9,Oil,2,0.500000,-40.000000,0,1280,2,3,0000000011111111,0,0,8,0,2", 8,
       "9,Oil,2,0.500000,-40.000000,0,1280,2,3,0000000011111111,0,0,8,0,2"},
      {"9,Lean angle,3,0.100000,-3276.800049,0,520,4,5,1111111111111111,0,2,0,7,1", 20,
       "9,Lean angle,3,0.100000,-3276.800049,0,520,4,5,1111111111111111,0,2,0,7,1"},
      {"10,,2,0.000001,-0.000000,0,4095,7,7,1111111111111111,15,0,7,3,1", 135,
       "10,,2,0.000001,-0.000000,0,4095,7,7,1111111111111111,15,0,7,3,1"},
      // The registered default, and floats given with fewer decimals.
      {"0,canale1,1,0.0,1023.0,0,0000,0,1,1111111111111111,0,0,8,0,1", 8,
       "0,canale1,1,0.000000,1023.000000,0,0000,0,1,1111111111111111,0,0,8,0,1"},
      // Six decimals: a tiny gain is written as zero.
      {"9,g,1,0.0000004,1e3,0,1,0,1,1111111111111111,0,0,8,0,1", 8,
       "9,g,1,0.000000,1000.000000,0,1,0,1,1111111111111111,0,0,8,0,1"},
      // The widest floats are written in full and still read back.
      {"9,m,1,-3.4028235e38,3.4028235e38,0,1,0,1,1111111111111111,0", 8,
       "9,m,1,-340282346638528859811704183484516925440.000000,340282346638528859811704183484516925440.000000,"
       "0,1,0,1,1111111111111111,0,0,8,0,1"},
      // Negative ints are stored as unsigned words and read back the same.
      {"-1,n,-2,0,0,-3,1,0,1,1111111111111111,-4,-5,8,-6,-7", 8,
       "-1,n,-2,0.000000,0.000000,-3,1,0,1,1111111111111111,-4,-5,8,-6,-7"},
      // Older files: eleven fields, or the factory reset's fourteen.
      {"0,Test,1,0,1023,0,100,0,1,1111111111111111,0", 9,
       "0,Test,1,0.000000,1023.000000,0,100,0,1,1111111111111111,0,0,8,0,1"},
      {"0,canale2,1,0.0,1023.0,0,0000,0,1,1111111111111111,0,0,8,0", 9,
       "0,canale2,1,0.000000,1023.000000,0,0000,0,1,1111111111111111,0,0,8,0,1"},
      // Optional fields present but empty take their defaults.
      {"9,e,1,0,1,0,1,0,1,1111111111111111,0,,,,", 8,
       "9,e,1,0.000000,1.000000,0,1,0,1,1111111111111111,0,0,8,0,1"},
      // Numbers as a stream reads them: blanks before, text after ignored;
      // a CR left by CR LF line ends does not spoil the last field.
      {" 9,n, 2,1.5x,2,0,1, 3,4,1111111111111111,1,1,8,0,2\r", 8,
       "9,n,2,1.500000,2.000000,0,1,3,4,1111111111111111,1,1,8,0,2"},
      // Fields beyond the fifteenth are ignored.
      {"9,n,1,0,1,0,1,0,1,1111111111111111,0,0,8,0,2,99,x", 8,
       "9,n,1,0.000000,1.000000,0,1,0,1,1111111111111111,0,0,8,0,2"},
      // A number that does not read resets the whole channel.
      {"x,Oil,2,0.5,-40,0,1280,2,3,0000000011111111,0,0,8,0,2", 12,
       "0,canale5,1,0.000000,1023.000000,0,000,0,1,1111111111111111,0,0,8,0,1"},
      {"9,Oil,,0.5,-40,0,1280,2,3,0000000011111111,0,0,8,0,2", 8,
       "0,canale1,1,0.000000,1023.000000,0,000,0,1,1111111111111111,0,0,8,0,1"},
      {"9,Oil,2,0.5,-40,0,1280,2,3,0000000011111111,0,0,8,x,2", 8,
       "0,canale1,1,0.000000,1023.000000,0,000,0,1,1111111111111111,0,0,8,0,1"},
      {"9,Oil,2,nan,-40,0,1280,2,3,0000000011111111,0", 8,
       "0,canale1,1,0.000000,1023.000000,0,000,0,1,1111111111111111,0,0,8,0,1"},
      {"9,Oil,2,1e39,-40,0,1280,2,3,0000000011111111,0", 8,
       "0,canale1,1,0.000000,1023.000000,0,000,0,1,1111111111111111,0,0,8,0,1"},
      {"9,Oil,4294967296,0,0,0,1,0,1,1111111111111111,0", 8,
       "0,canale1,1,0.000000,1023.000000,0,000,0,1,1111111111111111,0,0,8,0,1"},
      // Truncated records: fewer than eleven fields reset the channel.
      {"9,Oil,2,0.5,-40,0,1280,2,3,0000000011111111", 3,
       "0,canale-4,1,0.000000,1023.000000,0,000,0,1,1111111111111111,0,0,8,0,1"},
      {"", 0, "0,canale-7,1,0.000000,1023.000000,0,000,0,1,1111111111111111,0,0,8,0,1"},
      // A name written unquoted with a comma shifts the fields: reset.
      {"9,Oil,temp,2,0.5,-40,0,1280,2,3,0000000011111111,0,0,8,0,2", 8,
       "0,canale1,1,0.000000,1023.000000,0,000,0,1,1111111111111111,0,0,8,0,1"},
      // Text fields no setter accepts get their reset values alone.
      {"9,Oi\rl,2,0.5,-40,0,12a0,2,3,0000000011111111,0,0,8,0,2", 8,
       "9,canale1,2,0.500000,-40.000000,0,000,2,3,0000000011111111,0,0,8,0,2"},
      {"9,Oil,2,0.5,-40,0, 1280,2,3,000000001111111,0,0,8,0,2", 8,
       "9,Oil,2,0.500000,-40.000000,0,000,2,3,1111111111111111,0,0,8,0,2"},
      {"9,Oil,2,0.5,-40,0,,2,3,00000000111111112,0,0,8,0,2", 8,
       "9,Oil,2,0.500000,-40.000000,0,000,2,3,1111111111111111,0,0,8,0,2"},
      {"9,Oil,2,0.5,-40,0,1280,2,3,0000000011111121,0,0,8,0,2", 8,
       "9,Oil,2,0.500000,-40.000000,0,1280,2,3,1111111111111111,0,0,8,0,2"},
      // Byte positions outside the payload: -1 reads as 4294967295.
      {"9,Oil,2,0.5,-40,0,1280,-1,-1,0000000011111111,0,0,-1,0,2", 8,
       "9,Oil,2,0.500000,-40.000000,0,1280,0,1,0000000011111111,0,0,8,0,2"},
      {"9,Oil,2,0.5,-40,0,1280,8,8,0000000011111111,0,0,9,0,2", 8,
       "9,Oil,2,0.500000,-40.000000,0,1280,0,1,0000000011111111,0,0,8,0,2"},
      {"9,Oil,2,0.5,-40,0,1280,7,0,0000000011111111,0,0,0,0,2", 8,
       "9,Oil,2,0.500000,-40.000000,0,1280,7,0,0000000011111111,0,0,0,0,2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const CanChannelRecord record = canChannelRecordFromText(c.text, c.canale);
    const std::string written = canChannelRecordToText(record);
    EXPECT_EQ(written, c.written);
    // What is written reads back to the same text.
    EXPECT_EQ(canChannelRecordToText(canChannelRecordFromText(written, c.canale)), written);
  }
}

TEST(CanChannelRecordTest, ResetValuesAreNamedAfterTheUserChannelNumber) {
  EXPECT_EQ(canChannelResetRecord(0).nome, "canale-7");
  EXPECT_EQ(canChannelResetRecord(7).nome, "canale0");
  EXPECT_EQ(canChannelResetRecord(135).nome, "canale128");
  EXPECT_EQ(canChannelRecordToText(canChannelResetRecord(8)),
            "0,canale1,1,0.000000,1023.000000,0,000,0,1,1111111111111111,0,0,8,0,1");
}

// A decimal comma, as an Italian locale would give printf or a stream.
struct DecimalComma : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  std::string do_grouping() const override { return "\3"; }
  char do_thousands_sep() const override { return '.'; }
};

TEST(CanChannelRecordTest, TheTextFormIgnoresTheProcessLocale) {
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
  CanChannelRecord record = canChannelResetRecord(8);
  record.tipo = 12345;
  record.minimo = 0.25f;
  record.massimo = -12345.5f;
  const std::string text = canChannelRecordToText(record);
  const CanChannelRecord back = canChannelRecordFromText(text, 8);
  std::locale::global(previous);
  EXPECT_EQ(text, "12345,canale1,1,0.250000,-12345.500000,0,000,0,1,1111111111111111,0,0,8,0,1");
  EXPECT_EQ(canChannelRecordToText(back), text);
}

TEST(CanChannelRecordTest, ValidatorsDrawTheLinesTheSettersUse) {
  EXPECT_TRUE(isValidCanName(""));
  EXPECT_TRUE(isValidCanName("Gear = raw/4 [#]"));
  for (const char* bad : {"a,b", "a\rb", "a\n", ","}) EXPECT_FALSE(isValidCanName(bad)) << bad;
  EXPECT_TRUE(isValidCanIdentifier("0"));
  EXPECT_TRUE(isValidCanIdentifier("0000"));
  EXPECT_TRUE(isValidCanIdentifier("4095"));
  for (const char* bad : {"", "-1", "+1", " 1", "1 ", "0x10", "1,2", "12a"})
    EXPECT_FALSE(isValidCanIdentifier(bad)) << bad;
  EXPECT_TRUE(isValidCanMask(kOnes));
  EXPECT_TRUE(isValidCanMask("0000000000000000"));
  for (const char* bad : {"", "111111111111111", "11111111111111111", "111111111111111a", "1111111,11111111"})
    EXPECT_FALSE(isValidCanMask(bad)) << bad;
  for (int p = 0; p <= 7; ++p) EXPECT_TRUE(isValidCanBytePosition(p));
  EXPECT_FALSE(isValidCanBytePosition(-1));
  EXPECT_FALSE(isValidCanBytePosition(8));
  EXPECT_TRUE(isValidCanMultiplexPosition(8));
  EXPECT_FALSE(isValidCanMultiplexPosition(9));
  EXPECT_FALSE(isValidCanMultiplexPosition(-1));
  EXPECT_TRUE(isValidCanScale(-3.4e38f));
  EXPECT_FALSE(isValidCanScale(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(isValidCanScale(-std::numeric_limits<float>::infinity()));
}

}  // namespace
