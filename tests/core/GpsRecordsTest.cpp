/*
 * Feeds GPS sentences to the RMC, GSA and GGA records and checks what each makes of good, empty,
 * damaged and cut-off fields. The helper nmea() frames a body with its checksum, and a record
 * reads the whole sentence in its constructor, so each case is one construction followed by getter
 * checks. Fields are read in order, and some unreadable ones end the reading, which leaves the
 * later fields at their defaults. RMC and GSA records can also be built directly from values, and
 * the GGA altitude parser is tested on its own as well.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/Date.h"
#include "core/GPS_GGA.h"
#include "core/GPS_GSA.h"
#include "core/GPS_RMC.h"
#include "core/Time.h"

namespace {

// A sentence as the receiver sends it: $, the body, * and its checksum, CR LF.
std::string nmea(const std::string& body) {
  // The checksum is the XOR of the characters between the $ and the *, both left out, printed as
  // two hex digits.
  unsigned char sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  // Six bytes are needed: the star, two digits, CR, LF and the closing zero.
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + body + tail;
}

// The sentence that other cases vary by a field or so. Its time 13:52:19.123 is 46800000 + 3120000
// + 19123 = 49939123 ms after midnight.
const char kFix[] = "GPRMC,135219.123,A,4537.2816,N,00911.5872,E,12.5,87.3,070324,,,A";

struct RmcCase {
  const char* name;
  std::string sentence;
  // Not the same as having a fix: a complete sentence with status V is valid, while one with
  // status A and an empty speed is not.
  bool valid;
  int status;
  std::uint32_t timeMs;
  std::int32_t latitude, longitude;
  float speed;
  std::optional<Date> date;  // none: today's
};

TEST(GpsRecords, RmcFieldsAndValidity) {
  const Date march7(7, 3, 2024);
  const std::optional<Date> today;
  // Where the reading stops decides the expected values. Hour 25 ends it at once, so even the
  // status stays V, whereas a time with letters in it counts as 0 and the rest is still read. An
  // unreadable speed ends it before the date, which then stays today's. The time's fraction is
  // decimal, so .5 and .50 are both 500 ms, unlike the coordinate fraction, where .5 means 5
  // ten-thousandths.
  const RmcCase cases[] = {
      {"fix", nmea(kFix), true, 'A', 49939123, 27372816, 5515872, 12.5f, march7},
      {"GN talker", nmea("GNRMC,135219.123,A,4537.2816,N,00911.5872,E,12.5,87.3,070324,,,A"), true, 'A',
       49939123, 27372816, 5515872, 12.5f, march7},
      {"lower case", nmea("gprmc,135219.123,a,4537.2816,n,00911.5872,e,12.5,87.3,070324,,,a"), true, 'A',
       49939123, 27372816, 5515872, 12.5f, march7},
      {"other tag", nmea("GPXYZ,135219.123,A,4537.2816,N,00911.5872,E,12.5,87.3,070324,,,A"), false, 'A',
       49939123, 27372816, 5515872, 12.5f, march7},
      {"mixed-case tag", nmea("GpRMC,135219.123,A,4537.2816,N,00911.5872,E,12.5,87.3,070324,,,A"), false, 'A',
       49939123, 27372816, 5515872, 12.5f, march7},
      {"status V", nmea("GPRMC,135219.123,V,4537.2816,N,00911.5872,E,12.5,87.3,070324,,,N"), true, 'V',
       49939123, 27372816, 5515872, 12.5f, march7},
      {"south west, tenths", nmea("GPRMC,091500.5,A,3352.1234,S,15112.5678,W,0.0,,311224,,,A"), true, 'A',
       33300500, -20321234, -90725678, 0.0f, Date(31, 12, 2024)},
      {"hundredths", nmea("GPRMC,135219.50,A,4537.2816,N,00911.5872,E,12.5,87.3,070324,,,A"), true, 'A',
       49939500, 27372816, 5515872, 12.5f, march7},
      {"no date", nmea("GPRMC,135219.123,A,4537.2816,N,00911.5872,E,12.5,87.3,,,,A"), false, 'A', 49939123,
       27372816, 5515872, 12.5f, today},
      {"no speed", nmea("GPRMC,135219.123,A,4537.2816,N,00911.5872,E,,87.3,070324,,,A"), false, 'A', 49939123,
       27372816, 5515872, 0.0f, march7},
      {"no time", nmea("GPRMC,,A,4537.2816,N,00911.5872,E,12.5,87.3,070324,,,A"), false, 'A', 0, 27372816,
       5515872, 12.5f, march7},
      {"whole minutes", nmea("GPRMC,135219.123,A,4537.0,N,00911.5872,E,12.5,87.3,070324,,,A"), false, 'A',
       49939123, 27370000, 5515872, 12.5f, march7},
      {"bad hemisphere", nmea("GPRMC,135219.123,A,4537.2816,N,00911.5872,X,12.5,87.3,070324,,,A"), false, 'A',
       49939123, 27372816, 0, 12.5f, march7},
      {"receiver without fix", nmea("GPRMC,135219.000,V,,,,,,,070324,,,N"), false, 'V', 49939000, 0, 0, 0.0f,
       march7},
      // A field that cannot be read ends the reading and leaves the record not valid.
      {"speed not a number", nmea("GPRMC,135219.123,A,4537.2816,N,00911.5872,E,abc,87.3,070324,,,A"), false,
       'A', 49939123, 27372816, 5515872, 0.0f, today},
      {"hour 25", nmea("GPRMC,255219.123,A,4537.2816,N,00911.5872,E,12.5,87.3,070324,,,A"), false, 'V', 0, 0,
       0, 0.0f, today},
      {"short time", nmea("GPRMC,1352,A,4537.2816,N,00911.5872,E,12.5,87.3,070324,,,A"), false, 'V', 0, 0, 0,
       0.0f, today},
      {"time not a number", nmea("GPRMC,13ab19.123,A,4537.2816,N,00911.5872,E,12.5,87.3,070324,,,A"), false,
       'A', 0, 27372816, 5515872, 12.5f, march7},
      {"date not a number", nmea("GPRMC,135219.123,A,4537.2816,N,00911.5872,E,12.5,87.3,07ab24,,,A"), false,
       'A', 49939123, 27372816, 5515872, 12.5f, today},
      {"29 February 2023", nmea("GPRMC,135219.123,A,4537.2816,N,00911.5872,E,12.5,87.3,290223,,,A"), false,
       'A', 49939123, 27372816, 5515872, 12.5f, today},
      {"cut short", "$GPRMC,135219.123,A,4537.2816,N", false, 'A', 49939123, 27372816, 0, 0.0f, today},
      {"empty", "", false, 'V', 0, 0, 0, 0.0f, today},
  };
  for (const RmcCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken before the record is built, because a record without a readable date gets today's and
    // midnight may pass in between; the check accepts either day.
    const Date before;
    const GPS_RMC rmc(c.sentence, 1234u);
    EXPECT_EQ(rmc.isValid(), c.valid);
    EXPECT_EQ(rmc.getStatus(), c.status);
    // Both statuses start from the same field of the sentence.
    EXPECT_EQ(rmc.getStatusB(), c.status);
    EXPECT_EQ(rmc.getTime().value(), c.timeMs);
    EXPECT_EQ(rmc.getPosition().latitude().value(), c.latitude);
    EXPECT_EQ(rmc.getPosition().longitude().value(), c.longitude);
    EXPECT_FLOAT_EQ(rmc.getSpeed(), c.speed);
    // The course is not taken from the sentence: it stays 0 even where the text says 87.3. Only a
    // record built from values carries one.
    EXPECT_EQ(rmc.getCourse(), 0.0f);
    EXPECT_EQ(rmc.getMagneticVariation(), 0.0f);
    if (c.date)
      EXPECT_EQ(rmc.getDate(), *c.date);
    else
      EXPECT_TRUE(rmc.getDate() == before || rmc.getDate() == Date()) << rmc.getDate().toString(4);
    EXPECT_EQ(rmc.getReceiveTime(), 1234u);
    EXPECT_EQ(rmc.getSentence().toStdString(), c.sentence);
  }
}

TEST(GpsRecords, RmcKeepsTheCoordinateTextsAndTheDate) {
  const GPS_RMC rmc(nmea("GPRMC,091500.5,A,3352.1234,S,15112.5678,W,0.0,,311224,,,A"), 0);
  // The number and the hemisphere are separate fields of the sentence, joined again by a comma to
  // form the coordinate's text.
  EXPECT_EQ(rmc.getPosition().latitude().text(), "3352.1234,S");
  EXPECT_EQ(rmc.getPosition().longitude().text(), "15112.5678,W");
  EXPECT_EQ(rmc.getDate(), Date(31, 12, 2024));
}

TEST(GpsRecords, RmcSentenceTextStopsAtAZeroByte) {
  const std::string line = nmea(kFix);
  // The explicit length 8 is needed, since a string made from this literal without it would stop
  // at the leading zero byte and be empty.
  const GPS_RMC rmc(line + std::string("\0garbage", 8), 0);
  EXPECT_EQ(rmc.getSentence().toStdString(), line);
  EXPECT_TRUE(rmc.isValid());
}

TEST(GpsRecords, RmcReceiveTimeFromTheClock) {
  const std::uint32_t before = static_cast<std::uint32_t>(systemClockMs());
  GPS_RMC rmc(nmea(kFix));
  const std::uint32_t after = static_cast<std::uint32_t>(systemClockMs());
  // Unsigned differences stay right when the 32-bit clock wraps. With before 4294967290, received
  // 4294967295 and after 4, they are 5 and 10, whereas comparing the times directly would fail.
  EXPECT_LE(after - rmc.getReceiveTime(), after - before);
  rmc.setReceiveTime(42);
  EXPECT_EQ(rmc.getReceiveTime(), 42u);
}

TEST(GpsRecords, RmcStatusesAreClearedSeparately) {
  GPS_RMC rmc(nmea(kFix), 0);
  // Clearing one status must not touch the other, so both are read after each single change.
  rmc.invalidateStatusB();
  EXPECT_EQ(rmc.getStatus(), 'A');
  EXPECT_EQ(rmc.getStatusB(), 'V');
  // Copied between the two calls, so it has the second status cleared but must keep its first when
  // the original loses it.
  const GPS_RMC copy = rmc;
  rmc.invalidateStatus();
  EXPECT_EQ(rmc.getStatus(), 'V');
  EXPECT_EQ(copy.getStatus(), 'A');
  EXPECT_EQ(copy.getSentence(), rmc.getSentence());
  EXPECT_EQ(copy.getPosition().latitude().text(), "4537.2816,N");
}

TEST(GpsRecords, RmcEmptyAndBuiltRecords) {
  const GPS_RMC empty;
  EXPECT_FALSE(empty.isValid());
  // A record not read from a sentence carries a fixed text here: one for the empty record, another
  // for one built from values.
  EXPECT_EQ(empty.getSentence(), "Rmc vuota");
  EXPECT_EQ(empty.getStatus(), 'V');
  EXPECT_EQ(empty.getStatusB(), 'V');
  EXPECT_EQ(empty.getTime(), Time());
  EXPECT_TRUE(empty.getPosition().latitude().text().empty());

  const Position position(Latitude(27372816), Longitude(5515872));
  // The constructor takes the values as they are, so the course and the variation are kept here,
  // unlike in a parsed record.
  const GPS_RMC built(Time(13, 52, 19), 'A', position, 12.5f, 87.3f, Date(7, 3, 2024), 1.5f);
  EXPECT_TRUE(built.isValid());
  EXPECT_EQ(built.getSentence(), "Stringa gps costruita");
  EXPECT_EQ(built.getStatus(), 'A');
  EXPECT_EQ(built.getStatusB(), 'A');
  EXPECT_FLOAT_EQ(built.getCourse(), 87.3f);
  EXPECT_FLOAT_EQ(built.getMagneticVariation(), 1.5f);
  EXPECT_EQ(built.getPosition().longitude().value(), 5515872);
  EXPECT_EQ(built.getDate(), Date(7, 3, 2024));
}

struct GsaCase {
  const char* name;
  std::string sentence;
  char mode;
  int fixType;
  // One entry per satellite slot in sentence order, with 0 for an empty slot.
  std::vector<std::uint32_t> prn;
  // All three are 100 when the sentence gives no usable value.
  float pdop, hdop, vdop;
};

TEST(GpsRecords, GsaFields) {
  const std::vector<std::uint32_t> twelveEmpty(12, 0);
  // Empty slots keep their place: 04,05,,09 becomes 4, 5, 0, 9 and the list is not closed up.
  const std::vector<std::uint32_t> used = {4, 5, 0, 9, 12, 0, 0, 24, 0, 0, 0, 0};
  // An unreadable id ends the reading: the list keeps only the 4 before it and the three precision
  // values stay at 100. A sentence that merely stops early still gets twelve zeros, and one with
  // another tag gets an empty list. An empty fix type counts as 1.
  const GsaCase cases[] = {
      {"3D fix", nmea("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"), 'A', 3, used, 2.5f, 1.3f, 2.1f},
      {"system id after VDOP", nmea("GNGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1,1"), 'A', 3, used, 2.5f,
       1.3f, 2.1f},
      {"lower case", nmea("gpgsa,a,2,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"), 'A', 2, used, 2.5f, 1.3f, 2.1f},
      {"no fix", nmea("GPGSA,M,1,,,,,,,,,,,,,,,"), 'M', 1, twelveEmpty, 100, 100, 100},
      {"empty fix", nmea("GNGSA,A,,,,,,,,,,,,,,,,"), 'A', 1, twelveEmpty, 100, 100, 100},
      {"other tag",
       nmea("GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00"),
       'M',
       1,
       {},
       100,
       100,
       100},
      {"id not a number", nmea("GPGSA,A,3,04,x5,,09,12,,,24,,,,,2.5,1.3,2.1"), 'A', 3, {4}, 100, 100, 100},
      {"cut short", "$GPGSA,A,3", 'A', 3, twelveEmpty, 100, 100, 100},
  };
  for (const GsaCase& c : cases) {
    SCOPED_TRACE(c.name);
    const GPS_GSA gsa(c.sentence);
    EXPECT_EQ(gsa.getMode(), c.mode);
    EXPECT_EQ(gsa.getFixType(), c.fixType);
    EXPECT_EQ(gsa.getPrnList(), c.prn);
    EXPECT_FLOAT_EQ(gsa.getPdop(), c.pdop);
    EXPECT_FLOAT_EQ(gsa.getHdop(), c.hdop);
    EXPECT_FLOAT_EQ(gsa.getVdop(), c.vdop);
  }
  // Seven of the twelve slots are 0: the third, sixth, seventh and the last five but the 24 in the
  // eighth.
  EXPECT_EQ(GPS_GSA(nmea("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1")).countEmptyPrn(), 7);
}

TEST(GpsRecords, GsaFromValues) {
  // The list is taken at the length given and not filled up to twelve, so one zero among three
  // entries is counted.
  const GPS_GSA gsa('A', 3, {1, 0, 7}, 1.5f, 0.9f, 1.2f);
  EXPECT_EQ(gsa.getMode(), 'A');
  EXPECT_EQ(gsa.getFixType(), 3);
  EXPECT_EQ(gsa.getPrnList(), (std::vector<std::uint32_t>{1, 0, 7}));
  EXPECT_EQ(gsa.countEmptyPrn(), 1);
  EXPECT_FLOAT_EQ(gsa.getPdop(), 1.5f);
  EXPECT_FLOAT_EQ(gsa.getHdop(), 0.9f);
  EXPECT_FLOAT_EQ(gsa.getVdop(), 1.2f);
}

TEST(GpsRecords, GgaAltitude) {
  // An altitude of 0 covers an empty field, an unreadable one, another tag and a sentence cut
  // short alike; the record does not tell them apart.
  const struct {
    std::string sentence;
    float altitude;
  } cases[] = {
      {nmea("GPGGA,135219.123,4537.2816,N,00911.5872,E,1,08,1.3,245.4,M,47.0,M,,"), 245.4f},
      {nmea("GNGGA,135219.123,4537.2816,N,00911.5872,E,1,08,1.3,-12.5,M,47.0,M,,"), -12.5f},
      {nmea("gpgga,135219.123,4537.2816,n,00911.5872,e,1,08,1.3,3.0,m,47.0,m,,"), 3.0f},
      {nmea("GPGGA,135219.123,,,,,0,00,,,M,,M,,"), 0.0f},
      {nmea(kFix), 0.0f},
      {nmea("GPGGA,135219.123,4537.2816,N,00911.5872,E,1,08,1.3,abc,M,47.0,M,,"), 0.0f},
      {"$GPGGA,135219.123", 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sentence);
    EXPECT_FLOAT_EQ(GPS_GGA(c.sentence).getAltitudine(), c.altitude);
  }
}

TEST(GpsRecords, GgaParserLeavesTheAltitudeForOtherTagsAndNonNumbers) {
  // Starts from a value no sentence here contains, so an untouched altitude can be told from one
  // written as 0.
  float altitude = 99.0f;
  parseAltitudineGga(nmea(kFix), altitude);
  EXPECT_FLOAT_EQ(altitude, 99.0f);
  parseAltitudineGga(nmea("GPGGA,135219.123,4537.2816,N,00911.5872,E,1,08,1.3,abc,M,47.0,M,,"), altitude);
  EXPECT_FLOAT_EQ(altitude, 99.0f);
  // An empty field is not the same as an unreadable one: it writes 0, while abc left the caller's
  // value alone.
  parseAltitudineGga(nmea("GPGGA,135219.123,4537.2816,N,00911.5872,E,1,08,1.3,,M,47.0,M,,"), altitude);
  EXPECT_FLOAT_EQ(altitude, 0.0f);
}

}  // namespace
