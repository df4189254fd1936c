/*
 * Pins down how latitudes and longitudes are held as one signed count of ten-thousandths of a
 * minute, negative for south and west. Values enter through parse(), the three-number constructor
 * or set(), and leave as components, NMEA text or a distance. The ways in differ on bad input:
 * parse() quietly stores 0, while the constructor and set() throw. Position is then checked to
 * carry both coordinates together with the texts they were read from.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/Latitude.h"
#include "core/Longitude.h"
#include "core/Position.h"

namespace {

struct ParseCase {
  const char* text;
  std::int32_t value;
};

TEST(Coordinate, LatitudeParse) {
  // The value is degrees * 600000 + minutes * 10000 + fraction: 4537.2816 gives 27000000 + 370000
  // + 2816 = 27372816, negated for S. A missing hemisphere counts as north, an unknown letter
  // gives 0.
  const ParseCase cases[] = {
      {"4537.2816,N", 27372816},
      {"4537.2816,S", -27372816},
      {"4537.2816,n", 27372816},
      {"4537.2816,s", -27372816},
      {"4537.2816,North", 27372816},
      {"4537.2816,", 27372816},
      {"4537.2816", 27372816},
      {" 4537.2816,N", 27372816},
      {"4537.2816,X", 0},
      {"4537.2816,E", 0},
      {"", 0},
      {",,", 0},
      {",N", 0},
      {"abc,N", 0},
      {"-4537.2816,N", 0},
      {"4575.2816,N", 0},
      // Minutes of 60 and a fraction of 10000 carry over.
      {"4560.2816,N", 27602816},
      {"4537.10000,N", 27380000},
      {"4537.28161,N", 0},
      // The fraction is a count of ten-thousandths as written.
      {"4537.5,N", 27370005},
      {"4537.0,N", 27370000},
      {"4537,N", 27370000},
      {"4537.x,N", 0},
      {"9000.0000,S", -54000000},
      {"9100.0000,N", 0},
      // The limit holds after the carries: these would be written past 90 degrees.
      {"8960.0000,N", 54000000},
      {"9000.0001,N", 0},
      {"9060.0200,N", 0},
      {"8959.10000,S", -54000000},
      {"4537.2816,N,extra", 27372816},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts from a nonzero value, so a rejected text must be seen to store 0 and not just leave
    // the old value.
    Latitude latitude(12345);
    latitude.parse(c.text);
    EXPECT_EQ(latitude.value(), c.value);
    // The text is kept as given even when it was rejected.
    EXPECT_EQ(latitude.text(), c.text);
  }
}

TEST(Coordinate, LongitudeParse) {
  // The last two digits before the point are minutes and those in front are degrees, so 00911 and
  // 0911 both mean 9 degrees 11 minutes. The limit is 180 * 600000 = 108000000, itself accepted.
  const ParseCase cases[] = {
      {"00911.5872,E", 5515872},
      {"0911.5872,E", 5515872},
      {"00911.5872,W", -5515872},
      {"00911.5872,e", 5515872},
      {"00911.5872,w", -5515872},
      {"00911.5872,N", 0},
      {"18000.0000,E", 108000000},
      {"18000.0000,W", -108000000},
      {"18100.0000,E", 0},
      {"18000.0001,W", 0},
      {"17960.0000,E", 108000000},
      {"12030.0000,W", -72300000},
      {"", 0},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    Longitude longitude;
    longitude.parse(c.text);
    EXPECT_EQ(longitude.value(), c.value);
    EXPECT_EQ(longitude.text(), c.text);
  }
}

TEST(Coordinate, ComponentsAndNmeaTextBothHemispheres) {
  Latitude north;
  north.parse("4537.2816,N");
  Latitude south;
  south.parse("4537.2816,S");
  for (const Latitude* latitude : {&north, &south}) {
    // Components are magnitudes; the sign shows only in the hemisphere letter.
    EXPECT_EQ(latitude->degrees(), 45u);
    EXPECT_EQ(latitude->minutes(), 37u);
    EXPECT_EQ(latitude->fraction(), 2816u);
  }
  EXPECT_EQ(north.toNmea(), "4537.2816,N");
  EXPECT_EQ(south.toNmea(), "4537.2816,S");

  Longitude east;
  east.parse("00911.5872,E");
  // Degrees are written with at least two digits, so 00911 comes back as 0911; the value survives
  // the round trip though the text does not.
  EXPECT_EQ(east.toNmea(), "0911.5872,E");
  Longitude again;
  again.parse(east.toNmea());
  EXPECT_EQ(again.value(), east.value());
  EXPECT_EQ(Longitude(-72300000).toNmea(), "12030.0000,W");

  // Zero has no positive hemisphere.
  EXPECT_EQ(Latitude(0).toNmea(), "0000.0000,S");
  EXPECT_EQ(Longitude(0).toNmea(), "0000.0000,W");
}

TEST(Coordinate, NumericConstructionAndRangeMessages) {
  // The sign of the degrees applies to the whole sum, so -45, 37, 2816 is -(27372816) and not -45
  // degrees plus 37 minutes.
  EXPECT_EQ(Latitude(-45, 37, 2816).value(), -27372816);
  EXPECT_EQ(Latitude(45, 60, 0).value(), 27600000);
  EXPECT_EQ(Longitude(180, 0, 0).value(), 108000000);
  EXPECT_EQ(Longitude(-9, 11, 5872).value(), -5515872);
  EXPECT_TRUE(Latitude(-45, 37, 2816).text().empty());

  // Messages show the degrees without their sign, even for INT_MIN, whose magnitude 2147483648
  // does not fit an int. Minutes of 60 and a fraction of 10000 are still allowed, hence 61 and
  // 10001 here.
  const struct {
    int degrees;
    unsigned minutes, fraction;
    bool longitude;
    const char* message;
  } bad[] = {
      {91, 0, 0, false, "91 0 0are not valid latitude values"},
      {-91, 0, 0, false, "91 0 0are not valid latitude values"},
      {45, 61, 0, false, "45 61 0are not valid latitude values"},
      {45, 0, 10001, false, "45 0 10001are not valid latitude values"},
      {INT_MIN, 0, 0, false, "2147483648 0 0are not valid latitude values"},
      {181, 0, 0, true, "181 0 0are not valid Longitude values"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.message);
    try {
      if (b.longitude)
        Longitude(b.degrees, b.minutes, b.fraction);
      else
        Latitude(b.degrees, b.minutes, b.fraction);
      ADD_FAILURE() << "accepted";
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), b.message);
    }
  }
}

TEST(Coordinate, SetStoresZeroOnFailureAndAfterAnUnknownHemisphere) {
  Latitude latitude(27372816);
  EXPECT_THROW(latitude.set(95, 0, 0, true), std::out_of_range);
  EXPECT_EQ(latitude.value(), 0);
  latitude.set(45, 37, 2816, false);
  EXPECT_EQ(latitude.value(), -27372816);

  // The unknown hemisphere outlasts the parse: a valid set() still stores 0 until a text with a
  // known letter is parsed.
  latitude.parse("4537.2816,X");
  latitude.set(45, 37, 2816, true);
  EXPECT_EQ(latitude.value(), 0);
  latitude.parse("4537.2816,N");
  latitude.set(45, 0, 0, true);
  EXPECT_EQ(latitude.value(), 27000000);
}

TEST(Coordinate, DistanceIsTheAbsoluteDifference) {
  EXPECT_EQ(Latitude(27372816).distance(Latitude(-27372816)), 54745632u);
  EXPECT_EQ(Latitude(-27372816).distance(Latitude(27372816)), 54745632u);
  EXPECT_EQ(Longitude(5).distance(Longitude(5)), 0u);
  // The widest gap, 2147483647 + 2147483648, just fits 32 unsigned bits; a signed subtraction
  // would overflow.
  EXPECT_EQ(Latitude(INT32_MAX).distance(Latitude(INT32_MIN)), 4294967295u);
  // The most negative raw value still has a magnitude.
  EXPECT_EQ(Latitude(INT32_MIN).degrees(), 3579u);
}

TEST(Coordinate, PositionCopiesBothPartsWithTheirTexts) {
  const Position origin;
  EXPECT_EQ(origin.latitude().value(), 0);
  EXPECT_EQ(origin.longitude().value(), 0);
  EXPECT_TRUE(origin.latitude().text().empty());
  EXPECT_TRUE(origin.longitude().text().empty());

  Latitude latitude;
  latitude.parse("4537.2816,N");
  Longitude longitude;
  longitude.parse("00911.5872,E");
  Position position(latitude, longitude);
  Position copy;
  copy = position;
  EXPECT_EQ(copy.latitude().value(), 27372816);
  EXPECT_EQ(copy.latitude().text(), "4537.2816,N");
  EXPECT_EQ(copy.longitude().value(), 5515872);
  EXPECT_EQ(copy.longitude().text(), "00911.5872,E");

  // The accessor gives access to the copy's own latitude, so parsing into it must leave the source
  // position alone.
  copy.latitude().parse("4537.2816,S");
  EXPECT_EQ(copy.latitude().value(), -27372816);
  EXPECT_EQ(position.latitude().value(), 27372816);
}

}  // namespace
