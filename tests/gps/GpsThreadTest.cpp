/*
 * Feeds the GPS thread object its input by hand, without starting the thread. Two static functions
 * are tested on single lines; the fixture then pushes bytes through processByte, which gathers
 * them into lines, checks them and emits signals whose handlers run before the call returns. The
 * fixture's vectors collect the results and own the records, and its clock member replaces the
 * time source, so a test sets the receive time between two feeds.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gps/GpsThread.h"
#include "sim/GpsSimulator.h"

namespace {

const std::string kRmc = "$GPRMC,135219.123,A,4537.2816,N,00911.5872,E,12.5,87.3,070324,,,A";
const std::string kGsa = "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1";
const std::string kGga = "$GPGGA,135219.123,4537.2816,N,00911.5872,E,1,08,1.3,245.4,M,47.0,M,,";

// The line is passed with its terminator, and exactly one character must follow the two digits.
// The sum is the XOR from after the first character up to the star: nothing for $*00, which gives
// 00, and the single byte FF in the binary line, whose explicit length keeps its leading zero
// byte.
TEST(VerificaChecksum, UpperCaseDigitsThenTheTerminator) {
  const std::string good = nmeaSentence(kRmc, "\r");
  // Its checksum is 6F.
  const std::string withLetter = "$GPRMC,135219.123,A,4537.2816,N,00911.5872,E,12.8,87.3,070324,,,A";
  struct Case {
    const char* what;
    std::string line;
    bool accepted;
  } cases[] = {
      {"checksum and CR", good, true},
      {"checksum and LF", nmeaSentence(kRmc, "\n"), true},
      {"wrong checksum", kRmc + "*00\r", false},
      {"a letter among the digits", withLetter + "*6F\r", true},
      {"a lower-case letter among the digits", withLetter + "*6f\r", false},
      {"two characters after the digits", nmeaSentence(kRmc, "ab\r"), false},
      {"CR LF: the line handling cuts at CR", nmeaSentence(kRmc, "\r\n"), false},
      {"no star", kRmc + "\r", false},
      {"one digit", kRmc + "*0\r", false},
      {"one character", "$", false},
      {"a star right after the first character", "$*00\r", true},
      {"binary", std::string("\x00\xff*FF\r", 6), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GpsThread::verificaChecksum(c.line.data(), c.line.size()), c.accepted) << c.what;
}

TEST(ParseFinish, TheTimeOfTheFinishSentence) {
  // The digits are hours, minutes, seconds and milliseconds. A missing time, or another word
  // before the comma, gives the default Time; a time that is there but malformed throws.
  EXPECT_EQ(GpsThread::parseFinish("$FINISH,083015.250\r"), Time(8, 30, 15, 250));
  EXPECT_EQ(GpsThread::parseFinish("$FINISH,\r"), Time());
  EXPECT_EQ(GpsThread::parseFinish("$FINISHED,083015.250\r"), Time());
  EXPECT_THROW(GpsThread::parseFinish("$FINISH,0830\r"), std::invalid_argument);
  EXPECT_THROW(GpsThread::parseFinish("$FINISH,ab3015.250\r"), std::invalid_argument);
}

// Collects what the thread's line handling emits, freeing the records.
class GpsLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gps.setClock([this] { return clock; });
    QObject::connect(&gps, &GpsThread::RmcArrived, [this](GPS_RMC* r) { rmc.emplace_back(r); });
    QObject::connect(&gps, &GpsThread::GsaArrived, [this](GPS_GSA* g) { gsa.emplace_back(g); });
    QObject::connect(&gps, &GpsThread::GgaArrived, [this](GPS_GGA* g) { gga.emplace_back(g); });
    QObject::connect(&gps, &GpsThread::signalError, [this](QString s) { errors.push_back(s.toStdString()); });
    QObject::connect(&gps, &GpsThread::traguardoAttraversato, [this](Time t) { finishes.push_back(t); });
    QObject::connect(&gps, &GpsThread::infoSmsReceived,
                     [this](QString s) { infoSms.push_back(s.toStdString()); });
    QObject::connect(&gps, &GpsThread::smsReceived, [this](QString s) { sms.push_back(s.toStdString()); });
  }
  void feed(const std::string& bytes) {
    for (char c : bytes) gps.processByte(c);
  }

  GpsThread gps{"/nonexistent"};
  std::uint32_t clock = 1000;
  std::vector<std::unique_ptr<GPS_RMC>> rmc;
  std::vector<std::unique_ptr<GPS_GSA>> gsa;
  std::vector<std::unique_ptr<GPS_GGA>> gga;
  std::vector<std::string> errors, infoSms, sms;
  std::vector<Time> finishes;
};

TEST_F(GpsLineTest, SentencesBecomeRecords) {
  feed(nmeaSentence(kGga) + nmeaSentence(kGsa) + nmeaSentence(kRmc));
  ASSERT_EQ(rmc.size(), 1u);
  ASSERT_EQ(gsa.size(), 1u);
  ASSERT_EQ(gga.size(), 1u);
  EXPECT_EQ(rmc[0]->getTime(), Time(13, 52, 19, 123));
  EXPECT_EQ(rmc[0]->getStatus(), 'A');
  // The record keeps the line up to and including the CR: the three characters taken from
  // nmeaSentence are the star and the checksum, so the text ends in A*62 and the CR, without an
  // LF.
  EXPECT_EQ(rmc[0]->getSentence().toStdString(), kRmc + nmeaSentence(kRmc).substr(kRmc.size(), 3) + "\r");
  EXPECT_EQ(gsa[0]->getFixType(), 3);
  EXPECT_FLOAT_EQ(gga[0]->getAltitudine(), 245.4f);
  EXPECT_TRUE(errors.empty());
}

TEST_F(GpsLineTest, BadChecksumsAreDroppedSilently) {
  // The last line carries 62, the right sum for the whole of kRmc, but has lost its final A; what
  // is left sums to 23.
  feed(kRmc + "*00\r\n" + nmeaSentence(kGsa, "ab\r\n") + kGga + "\r\n" + nmeaSentence(kRmc, "xx\r") +
       kRmc.substr(0, kRmc.size() - 1) + "*62\r");
  EXPECT_TRUE(rmc.empty());
  EXPECT_TRUE(gsa.empty());
  EXPECT_TRUE(gga.empty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(GpsLineTest, EachRmcIsStampedWithTheStartOfItsEpoch) {
  // A later GSA replaces the mark, so the first RMC gets 1040, not 1000. That RMC uses the mark
  // up: the second, with no GSA in between, gets its own time, 1100.
  feed(nmeaSentence(kGsa));
  clock = 1040;
  feed(nmeaSentence(kGsa));
  clock = 1090;
  feed(nmeaSentence(kRmc));
  clock = 1100;
  feed(nmeaSentence(kRmc));
  clock = 1200;
  // A GSA with a bad checksum still marks the start of the epoch.
  feed(kGsa + "*00\r\n");
  clock = 1250;
  feed(nmeaSentence(kRmc));
  ASSERT_EQ(rmc.size(), 3u);
  EXPECT_EQ(rmc[0]->getReceiveTime(), 1040u);
  EXPECT_EQ(rmc[1]->getReceiveTime(), 1100u);
  EXPECT_EQ(rmc[2]->getReceiveTime(), 1200u);
}

TEST_F(GpsLineTest, AnOverlongLineIsCutAndTheNextStartsClean) {
  // 255 characters are held without complaint; the 256th reports the error and is dropped with the
  // rest, or the RMC after it would not stand at the start of its line.
  feed(std::string(255, 'x'));
  EXPECT_TRUE(errors.empty());
  feed("y");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "GpsThread::run() buffer di linea esaurito char = y");
  feed(nmeaSentence(kRmc));
  EXPECT_EQ(rmc.size(), 1u);

  // 254 characters and the terminator fit.
  const std::string body = kRmc + std::string(254 - kRmc.size() - 3, ',');
  // The body has 251 characters; star and checksum make 254 and the CR 255, so no second error
  // appears.
  feed(nmeaSentence(body, "\r"));
  EXPECT_EQ(rmc.size(), 2u);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(GpsLineTest, FinishAndMessageLines) {
  feed("$FINISH,083015.250\r$FINISH,\r$FINISHED,083015.250\r$FINISH,0830\r");
  ASSERT_EQ(finishes.size(), 3u);
  EXPECT_EQ(finishes[0], Time(8, 30, 15, 250));
  EXPECT_EQ(finishes[1], Time());
  EXPECT_EQ(finishes[2], Time());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("GpsThread::run() finish$FINISH,0830\r': ", 0), 0u) << errors[0];

  feed("$INFOSMS,ciao\r\n$SMS,box\r\n");
  // Message lines are passed on whole, with their keyword and CR.
  EXPECT_EQ(infoSms, std::vector<std::string>{"$INFOSMS,ciao\r"});
  EXPECT_EQ(sms, std::vector<std::string>{"$SMS,box\r"});
}

TEST_F(GpsLineTest, AnyBytesAreHarmless) {
  std::string noise;
  // 7919 leaves 239 modulo 256, an odd number, so each run of 256 steps yields every byte value
  // once, CR, LF and zero included.
  for (int i = 0; i < 5000; ++i) noise += static_cast<char>((i * 7919) % 256);
  feed(noise + "\r\n");
  feed(nmeaSentence("$GPRMC,,,,,,,,,,,,") + nmeaSentence("$GNGSA,") + nmeaSentence("$GPGGA") +
       nmeaSentence("$GPRMC,999999.999,A,9999.9999,Q,99999.9999,Q,abc,,999999"));
  // Both RMC lines have a right checksum and are emitted although their fields are empty or out of
  // range, so a receiver has to ask isValid().
  ASSERT_EQ(rmc.size(), 2u);
  for (const auto& r : rmc) EXPECT_FALSE(r->isValid());
  EXPECT_EQ(gsa.size(), 1u);
  EXPECT_EQ(gga.size(), 1u);
}

}  // namespace
