/*
 * Drives CanSettings, the table of CAN channels and thresholds kept as key=value lines, through
 * its constructor, getters, setters and saves. Typically a test writes a file, builds an object
 * from it and compares channels in the comma-separated text form of the file; some then call salva
 * and look at the bytes written. A setter's change is lost if the channel is read again before it
 * is written. Later tests cover assignment, the global object and reading in one thread while
 * another changes channels. One test hands the configuration to DecodificatoreCan, so that both
 * sides are held to the same bus.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <map>
#include <thread>

#include "can/CanSettings.h"
#include "can/DecodificatoreCan.h"
#include "core/Paths.h"
#include "tests/support/CanSettingsGetters.h"
#include "tests/support/RootTest.h"

namespace {

// Has no test root in front, as writeFile, readFile and exists take it; the objects get their path
// from PATH_SETTINGS_DIR instead.
const std::string kFile = "/home/root/settings/canSettings.cfg";

class CanSettingsTest : public RootTest {
 protected:
  // The constructor reads the file, so the text has to be on disk before the object is built.
  CanSettings withFile(const std::string& text) {
    writeFile(kFile, text);
    return CanSettings(PATH_SETTINGS_DIR + "canSettings.cfg");
  }
  // Only skips the writing: a file saved earlier in the same test is still there and gets loaded.
  CanSettings withoutFile() { return CanSettings(PATH_SETTINGS_DIR + "canSettings.cfg"); }

  // The channel's record as the getters give it, in file form.
  static std::string channel(const CanSettings& s, int c) {
    return canChannelRecordToText(canChannelFromGetters(s, c));
  }

  // Channels 0 to 7 share one name and the numbering starts after them: channel 8 is canale1,
  // channel 20 is canale13. The identifier has four zeros here, while a reset or a record that is
  // too short gives three, so the text tells the two states apart.
  static std::string defaultChannel(int c) {
    return "0," + std::string(c <= 7 ? "canaleBase" : "canale" + std::to_string(c - 7)) +
           ",1,0.000000,1023.000000,0,0000,0,1,1111111111111111,0,0,8,0,1";
  }

  static std::string defaultFile() {
    // The map sorts its keys as text, and the saved file is expected in that order: canale1,
    // canale10, canale100, and canale2 only after canale19.
    std::map<std::string, std::string> lines;
    for (int c = 0; c < CanSettings::kNumeroCanali; ++c)
      lines["canale" + std::to_string(c)] = defaultChannel(c);
    // Thresholds go to the file in short form, 0.5 and not 0.500000, unlike the gain and offset of
    // a channel.
    const char* soglie[] = {"0.5", "1.1", "1.2", "1.3", "1.4", "1.5", "1.6"};
    for (int i = 0; i < 7; ++i) lines["soglia" + std::to_string(i)] = soglie[i];
    std::string text;
    for (const auto& line : lines) text += line.first + "=" + line.second + "\n";
    return text;
  }

  static void expectDefaults(const CanSettings& s) {
    for (int c = 0; c < CanSettings::kNumeroCanali; ++c) EXPECT_EQ(channel(s, c), defaultChannel(c)) << c;
    const float soglie[] = {0.5f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f};
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(s.getSoglia(i), soglie[i]) << i;
  }
};

// A missing file is no error and must not be created by loading. With each channel at type 0 none
// counts as active, so even the first active index is -1.
TEST_F(CanSettingsTest, DefaultsWithoutAFileAndNoFileWritten) {
  const CanSettings s = withoutFile();
  expectDefaults(s);
  EXPECT_EQ(s.getNumeroCanaliAttivi(), 0);
  EXPECT_EQ(s.getCanaleAttivo(0), -1);
  EXPECT_FALSE(s.isDefaultPresente(1));
  EXPECT_EQ(s.getDivisioneMD(0), 0);
  EXPECT_FALSE(exists(kFile));
}

TEST_F(CanSettingsTest, ARecordOfOneChannelLeavesTheOthersAtTheirDefaults) {
  // A full record has fifteen fields. Numbers may be short in the file and come back with six
  // decimals: 0.5 as 0.500000, -40 as -40.000000.
  const CanSettings s = withFile("canale8=9,Oil,2,0.5,-40,0,1280,2,3,0000000011111111,0,0,8,0,2\n");
  EXPECT_EQ(channel(s, 8), "9,Oil,2,0.500000,-40.000000,0,1280,2,3,0000000011111111,0,0,8,0,2");
  for (int c = 0; c < CanSettings::kNumeroCanali; ++c) {
    if (c == 8) continue;
    EXPECT_EQ(channel(s, c), defaultChannel(c)) << c;
  }
}

TEST_F(CanSettingsTest, OlderElevenFieldRecordsLoadAndAreWrittenInFull) {
  CanSettings s = withFile(
      "canale8=9,Oil,2,0.5,-40,0,1280,2,3,0000000011111111,2\n"
      "canale9=0,Test,1,0,1023,0,100,0,1,1111111111111111,0\n"
      "canale7=2,Gear,1,1,0,0,289,0,1,0000000000000111,0\n"
      "soglia3=2.25\n");
  EXPECT_EQ(s.getFormato(8), 0);
  EXPECT_EQ(s.getByteMultiplex(8), 8);
  EXPECT_EQ(s.getValoreMultiplex(8), 0);
  EXPECT_EQ(s.getLineaCan(8), 1);
  EXPECT_EQ(s.getDivisione(8), 2);
  s.salva();
  const std::string file = readFile(kFile);
  // The line feeds at both ends tie the match to a whole line, so an extra field at the end would
  // not pass.
  EXPECT_NE(file.find("\ncanale8=9,Oil,2,0.500000,-40.000000,0,1280,2,3,0000000011111111,2,0,8,0,1\n"),
            std::string::npos);
  EXPECT_NE(file.find("\ncanale9=0,Test,1,0.000000,1023.000000,0,100,0,1,1111111111111111,0,0,8,0,1\n"),
            std::string::npos);
  EXPECT_NE(file.find("\ncanale7=2,Gear,1,1.000000,0.000000,0,289,0,1,0000000000000111,0,0,8,0,1\n"),
            std::string::npos);
  EXPECT_NE(file.find("\nsoglia3=2.25\n"), std::string::npos);
}

TEST_F(CanSettingsTest, TheFixtureFileRoundTripsByteForByte) {
  const std::string fixture = testData("canSettings.cfg");
  ASSERT_FALSE(fixture.empty());
  CanSettings s = withFile(fixture);
  EXPECT_EQ(s.getTipoCanale(0), 2);
  EXPECT_EQ(s.getFrequenza(0), 3);
  EXPECT_EQ(channel(s, 12), "9,Gear = raw/4 [#],1,1.000000,0.000000,0,1024,6,6,0000000001110000,4,1,1,255,2");
  EXPECT_EQ(s.getLineaCan(7), 2);
  EXPECT_FLOAT_EQ(s.getSoglia(4), 3.333f);
  EXPECT_EQ(s.getNumeroCanaliAttivi(), 5);
  s.salva();
  // Raw bytes are compared, so key order, number format and line ends all have to survive the load
  // and the save.
  EXPECT_EQ(readFile(kFile), fixture);
  // Once the save is done, no file with the .new ending may be left beside the real one.
  EXPECT_FALSE(exists(kFile + ".new"));
}

TEST_F(CanSettingsTest, HostileAndTruncatedFilesGiveDefaultsOrTheSkippedRecord) {
  using namespace std::string_literals;
  const std::string record8 = "9,Oil,2,0.500000,-40.000000,0,1280,2,3,0000000011111111,0,0,8,0,2";
  // Three outcomes are told apart by channel 8. A line without its line feed is dropped, so the
  // identifier stays 0000. A complete line with too few fields resets the channel, which shows as
  // 000. A full record with bad positions keeps its other fields and gets the default positions:
  // -1 becomes low byte 0, 4294967295 becomes high byte 1 or multiplexer byte 8. Texts holding a
  // NUL need the s suffix, as a plain literal would end at the NUL.
  const struct {
    std::string file;
    std::string channel8;
  } cases[] = {
      // CR LF line ends: the CR stays on the value and must not spoil it.
      {"canale8=9,Oil,2,0.5,-40,0,1280,2,3,0000000011111111,0,0,8,0,2\r\nsoglia0=0.7\r\n", record8},
      // A torn last line is not applied at all.
      {"canale8=9,Oil,2,0.5,-40,0,1280,2,3,0000000011111111,0,0,8,0,2\ncanale9=9,Fu", record8},
      {"canale8=9,Oil,2,0.5,-40,0,12",
       "0,canale1,1,0.000000,1023.000000,0,0000,0,1,1111111111111111,0,0,8,0,1"},
      {"canale8=9,Oil,2,0.5\n", "0,canale1,1,0.000000,1023.000000,0,000,0,1,1111111111111111,0,0,8,0,1"},
      {"canale8=\n", "0,canale1,1,0.000000,1023.000000,0,000,0,1,1111111111111111,0,0,8,0,1"},
      {"canale8\n", "0,canale1,1,0.000000,1023.000000,0,000,0,1,1111111111111111,0,0,8,0,1"},
      // A NUL is kept as a byte of the name; positions outside the payload are refused.
      {"canale8=9,O\0il,2,0.5,-40,0,1280,-1,4294967295,0000000011111111,0,0,4294967295,0,2\n"s,
       "9,O\0il,2,0.500000,-40.000000,0,1280,0,1,0000000011111111,0,0,8,0,2"s},
      {"\xff\xfe\x00garbage\n=\n#canale8=1\ncanale136=9\nsoglia7=3\n"s,
       "0,canale1,1,0.000000,1023.000000,0,0000,0,1,1111111111111111,0,0,8,0,1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const CanSettings s = withFile(c.file);
    EXPECT_EQ(channel(s, 8), c.channel8);
    // Channel 9 shows that damage stays within its own line: the torn canale9 record must not be
    // applied even in part.
    EXPECT_EQ(channel(s, 9), defaultChannel(9));
    // This c is a channel number and hides the case of the outer loop. Whatever the file held, the
    // positions must be valid in each channel, since they select bytes of a frame.
    for (int c = 0; c < CanSettings::kNumeroCanali; ++c) {
      EXPECT_TRUE(isValidCanBytePosition(s.getByteLsb(c)));
      EXPECT_TRUE(isValidCanBytePosition(s.getByteMsb(c)));
      EXPECT_TRUE(isValidCanMultiplexPosition(s.getByteMultiplex(c)));
    }
  }
  EXPECT_FLOAT_EQ(withFile("soglia0=0.7\r\n").getSoglia(0), 0.7f);
  // Text that is no number leaves the threshold at its default.
  EXPECT_FLOAT_EQ(withFile("soglia0=x\n").getSoglia(0), 0.5f);
}

// The rate is the third field. Channel 0 keeps a zero, while channels 5 and 20 read it as 1,
// whether it came from the file or from the setter. The setter still returns true for 0, so its
// result does not tell that the value reads back differently.
TEST_F(CanSettingsTest, LoggingRateZeroReadsAsOneExceptOnTheGeneralChannel) {
  CanSettings s = withFile(
      "canale0=2,canaleBase,0,0,1023,0,0,0,1,1111111111111111,0\n"
      "canale5=1,canale-2,0,0,1023,0,0,0,1,1111111111111111,0\n");
  EXPECT_EQ(s.getFrequenza(0), 0);
  EXPECT_EQ(s.getFrequenza(5), 1);
  ASSERT_TRUE(s.setFrequenza(20, 0));
  EXPECT_EQ(s.getFrequenza(20), 1);
  ASSERT_TRUE(s.setFrequenza(0, 0));
  EXPECT_EQ(s.getFrequenza(0), 0);
  s.salva();
  const std::string file = readFile(kFile);
  // Position 0 is right because canale0 sorts before the other keys. For channel 5 the file gets
  // the corrected 1, not the 0 it was loaded with.
  EXPECT_EQ(file.find("canale0=2,canaleBase,0,"), 0u);
  EXPECT_NE(file.find("\ncanale5=1,canale-2,1,"), std::string::npos);
  EXPECT_NE(file.find("\ncanale20=0,canale13,1,"), std::string::npos);
}

TEST_F(CanSettingsTest, BusLineOfTheFixedChannelsIsAlwaysCan0) {
  CanSettings s = withoutFile();
  // Channels 0, 3 and 6 answer 1 even with 2 stored. From channel 7 on a stored 2 is kept, and
  // other values such as 7, 0 or -1 read as 1. The setter accepts them all.
  const struct {
    int canale;
    int stored;
    int read;
  } cases[] = {{3, 2, 1}, {0, 2, 1}, {6, 2, 1}, {7, 2, 2}, {20, 2, 2}, {20, 7, 1}, {20, 0, 1}, {135, -1, 1}};
  for (const auto& c : cases) {
    ASSERT_TRUE(s.setLineaCan(c.canale, c.stored));
    EXPECT_EQ(s.getLineaCan(c.canale), c.read) << c.canale << " " << c.stored;
  }
}

// The CAN manager's lists take the bus the getter answers.
TEST_F(CanSettingsTest, TheDecoderConfigurationDecodesOnTheGettersBus) {
  // Channel 0 is left out because the decoder has no value for it: getValoreCanale(0) answers -1
  // in any case.
  const struct {
    int canale;
    int stored;
    int bus;
  } cases[] = {{3, 2, 1}, {6, 2, 1}, {7, 2, 2}, {20, 2, 2}, {20, 7, 1}, {20, 0, 1}, {135, -1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "channel " << c.canale << " stored " << c.stored);
    CanSettings s = withoutFile();
    // The channel has to be switched on first, as type 0 means off; without this the expected 7
    // would not arrive on either bus.
    ASSERT_TRUE(s.setTipoCanale(c.canale, c.canale <= 7 ? 2 : 9));
    ASSERT_TRUE(s.setIndirizzo(c.canale, "100"));
    ASSERT_TRUE(s.setLineaCan(c.canale, c.stored));
    for (int bus : {1, 2}) {
      // A fresh decoder for each bus, because a value decoded on bus 1 would otherwise still be
      // there when bus 2 is checked.
      DecodificatoreCan d;
      d.costruisciElenchi(s.decoderConfiguration());
      CanFrame f;
      f.identificatore = 100;
      f.lunghezza = 2;
      f.dati[0] = 7;
      f.tempoUs = 1000000;
      d.elaboraFrame(f, bus);
      // The default field takes byte 0 as low and byte 1 as high, so 7 and 0 give 7. On the other
      // bus -1 says that nothing was decoded.
      EXPECT_EQ(d.getValoreCanale(c.canale), bus == c.bus ? 7 : -1) << "bus " << bus;
    }
  }
}

// Channels 1 and 7 are on but lie below the user channels, which start at 8. A type other than 0
// counts as on, even -1. The argument of getCanaleAttivo is a place in the list of active
// channels, and a place outside it gives -1.
TEST_F(CanSettingsTest, ActiveChannelsCountOnlyUserChannelsThatAreOn) {
  CanSettings s = withoutFile();
  s.setTipoCanale(1, 2);
  s.setTipoCanale(7, 1);
  s.setTipoCanale(8, 9);
  s.setTipoCanale(12, 3);
  s.setTipoCanale(135, -1);
  EXPECT_EQ(s.getCanaleAttivo(0), 8);
  EXPECT_EQ(s.getCanaleAttivo(1), 12);
  EXPECT_EQ(s.getCanaleAttivo(2), 135);
  EXPECT_EQ(s.getCanaleAttivo(3), -1);
  EXPECT_EQ(s.getCanaleAttivo(-1), -1);
  EXPECT_EQ(s.getNumeroCanaliAttivi(), 3);
}

TEST_F(CanSettingsTest, RefusedSetterValuesLeaveTheChannelAsItWas) {
  CanSettings s = withFile(testData("canSettings.cfg"));
  // The setters below run while the table is being built, one after another on the same object, so
  // a single comparison afterwards covers them together.
  const std::string before = channel(s, 8);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // A comma would shift the fields of the record, and a line break would end it early: the text
  // after it, canale9=1, would be read as a record of another channel. Identifiers are decimal
  // digits only, masks exactly sixteen characters of 0 or 1, byte positions 0 to 7 and the
  // multiplexer byte 0 to 8.
  const struct {
    const char* what;
    bool stored;
  } cases[] = {
      {"name with comma", s.setNomeCanale(8, "Oil,temp")},
      {"name with CR", s.setNomeCanale(8, "Oil\r")},
      {"name with LF", s.setNomeCanale(8, "Oil\ncanale9=1")},
      {"empty identifier", s.setIndirizzo(8, "")},
      {"negative identifier", s.setIndirizzo(8, "-1")},
      {"hex identifier", s.setIndirizzo(8, "0x500")},
      {"identifier with comma", s.setIndirizzo(8, "12,5")},
      {"short mask", s.setMaschera(8, "11111111")},
      {"long mask", s.setMaschera(8, "00000000111111110")},
      {"mask with 2", s.setMaschera(8, "0000000011111112")},
      {"mask with comma", s.setMaschera(8, "000000001111111,")},
      {"low byte -1", s.setByteLsb(8, -1)},
      {"low byte 8", s.setByteLsb(8, 8)},
      {"high byte -1", s.setByteMsb(8, -1)},
      {"high byte 8", s.setByteMsb(8, 8)},
      {"multiplexer -1", s.setByteMultiplex(8, -1)},
      {"multiplexer 9", s.setByteMultiplex(8, 9)},
      {"gain nan", s.setMinimo(8, nan)},
      {"offset inf", s.setMassimo(8, -inf)},
  };
  for (const auto& c : cases) EXPECT_FALSE(c.stored) << c.what;
  EXPECT_EQ(channel(s, 8), before);

  const struct {
    const char* what;
    bool stored;
  } outside[] = {
      {"channel -1", s.setTipoCanale(-1, 9)},  {"channel 136", s.setNomeCanale(136, "x")},
      {"channel 1000", s.setByteLsb(1000, 0)}, {"threshold -1", s.setSoglia(-1, 1.0f)},
      {"threshold 7", s.setSoglia(7, 1.0f)},
  };
  for (const auto& c : outside) EXPECT_FALSE(c.stored) << c.what;
  // Getters take an index outside the table and answer a fixed value instead of failing. For the
  // high byte that is 1, its default, not 0.
  EXPECT_EQ(s.getTipoCanale(-1), 0);
  EXPECT_EQ(s.getNomeCanale(136), "");
  EXPECT_EQ(s.getByteMsb(1000), 1);
  EXPECT_EQ(s.getSoglia(7), 0.0f);

  // The limits themselves are accepted, and everything stored reads back.
  EXPECT_TRUE(s.setNomeCanale(8, ""));
  EXPECT_TRUE(s.setIndirizzo(8, "0"));
  EXPECT_TRUE(s.setMaschera(8, "0000000000000000"));
  EXPECT_TRUE(s.setByteLsb(8, 7));
  EXPECT_TRUE(s.setByteMsb(8, 0));
  EXPECT_TRUE(s.setByteMultiplex(8, 8));
  // This is a power of two, 2 to the 40th, which a float holds exactly, so its text has no
  // rounding in it.
  EXPECT_TRUE(s.setMinimo(8, -1099511627776.0f));
  // Accepted, but too small for six decimals: the record shows 0.000000, and that is what a reload
  // gets.
  EXPECT_TRUE(s.setMassimo(8, 0.0000004f));
  EXPECT_TRUE(s.setSoglia(6, 4.75f));
  const std::string after = channel(s, 8);
  EXPECT_EQ(after, "9,,2,-1099511627776.000000,0.000000,0,0,7,0,0000000000000000,0,0,8,0,2");
  s.salva();
  // Loads the file that salva has just written, despite the helper's name.
  const CanSettings again = withoutFile();
  EXPECT_EQ(channel(again, 8), after);
  EXPECT_FLOAT_EQ(again.getSoglia(6), 4.75f);
  for (int c = 0; c < CanSettings::kNumeroCanali; ++c) EXPECT_EQ(channel(again, c), channel(s, c)) << c;
}

TEST_F(CanSettingsTest, FactoryValuesReplaceEveryChannelAndThreshold) {
  CanSettings s = withFile(testData("canSettings.cfg"));
  s.setNomeCanale(100, "Changed");
  s.setSoglia(0, 9.0f);
  // Resets memory and writes the file in one call; there is no salva before the file is compared.
  s.scriviDefault();
  expectDefaults(s);
  // The model's presets (none for the default model) are applied and saved.
  EXPECT_EQ(readFile(kFile), defaultFile());
}

TEST_F(CanSettingsTest, ReadingAndWritingSingleChannelsGoesThroughTheStore) {
  CanSettings s = withFile("canale20=9,Twenty,2,0,1,0,20,0,1,1111111111111111,0\n");
  s.setNomeCanale(20, "Changed");
  // Reading one channel again throws away the unsaved name. After scriviCanale the stored name is
  // Kept, so the next read brings that back and not Lost.
  s.leggiCanale(20);
  EXPECT_EQ(s.getNomeCanale(20), "Twenty");
  s.setNomeCanale(20, "Kept");
  s.scriviCanale(20);
  s.setNomeCanale(20, "Lost");
  s.leggiCanale(20);
  EXPECT_EQ(s.getNomeCanale(20), "Kept");
  s.resetCanale(20);
  // The reset identifier is 000, where a channel that was never loaded has 0000.
  EXPECT_EQ(channel(s, 20), "0,canale13,1,0.000000,1023.000000,0,000,0,1,1111111111111111,0,0,8,0,1");
  // Calls with a channel outside 0 to 135 must do nothing; a neighbour is checked to be as before.
  s.leggiCanale(136);
  s.resetCanale(-1);
  s.scriviCanale(200);
  EXPECT_EQ(s.getNomeCanale(21), "canale14");
}

TEST_F(CanSettingsTest, AssignmentReplacesTheWholeObject) {
  writeFile("/home/root/import/canSettings.cfg", testData("canSettings.cfg"));
  const std::string importPath = root() + "/home/root/import/canSettings.cfg";
  // Channel 30 and threshold 2 differ from the imported file, so a merge instead of a full
  // replacement would show here.
  CanSettings s = withFile("canale30=9,Mine,1,0,1,0,1,0,1,1111111111111111,0\nsoglia2=4\n");
  CanSettings imported(importPath);
  s = imported;
  // The path is copied too, so a later salva on this object writes to the import folder and no
  // longer to the settings folder.
  EXPECT_EQ(s.path(), importPath);
  for (int c = 0; c < CanSettings::kNumeroCanali; ++c) EXPECT_EQ(channel(s, c), channel(imported, c)) << c;
  for (int i = 0; i < 7; ++i) EXPECT_EQ(s.getSoglia(i), imported.getSoglia(i)) << i;
  // The copy is its own: changing one leaves the other.
  imported.setNomeCanale(8, "Other");
  EXPECT_EQ(s.getNomeCanale(8), "Oil");
  // The store came along: a save writes the imported file whole.
  s.salva();
  EXPECT_EQ(readFile("/home/root/import/canSettings.cfg"), testData("canSettings.cfg"));

  // As the settings import does it: replaced by a freshly built object, then saved there.
  CanSettings target = withoutFile();
  target = CanSettings(importPath);
  const CanSettings& self = target;
  // Self-assignment, made through a reference, must leave the content whole; clearing the target
  // before copying would empty both.
  target = self;
  EXPECT_EQ(target.getNomeCanale(8), "Oil");
  EXPECT_EQ(target.getSoglia(0), 0.2f);
  const CanSettings copy(target);
  EXPECT_EQ(channel(copy, 12), channel(target, 12));
}

TEST_F(CanSettingsTest, TheGlobalObjectReadsTheSettingsFolder) {
  // Only the end of the path is looked for, so a folder in front of it does not matter.
  EXPECT_NE(canSettings.path().find("/home/root/settings/canSettings.cfg"), std::string::npos);
  EXPECT_EQ(canSettings.getNomeCanale(8), "canale1");
}

TEST_F(CanSettingsTest, ReadersInAnotherThreadSeeWholeValuesWhileChannelsChange) {
  CanSettings s = withoutFile();
  // Built after s on purpose of order: this call writes the file, and s has to start from the
  // defaults.
  const CanSettings other = withFile(testData("canSettings.cfg"));
  std::atomic<bool> done{false};
  std::atomic<int> torn{0};
  std::thread reader([&] {
    while (!done.load()) {
      for (int c = 8; c < 16; ++c) {
        const std::string nome = s.getNomeCanale(c);
        const std::string mask = s.getMaschera(c);
        // Each value the writer stores is valid on its own, so an invalid one can only be a
        // half-changed one. Name and mask may come from different rounds; that is not counted as
        // torn.
        if (!isValidCanName(nome) || !isValidCanMask(mask) || !isValidCanBytePosition(s.getByteLsb(c)))
          ++torn;
      }
      s.getCanaleAttivo(3);
    }
  });
  // At 200 characters the name needs memory of its own, so switching between it and x changes the
  // string's storage and not just its characters.
  const std::string longName(200, 'n');
  for (int round = 0; round < 300; ++round) {
    for (int c = 8; c < 16; ++c) {
      s.setNomeCanale(c, round % 2 ? longName : "x");
      s.setMaschera(c, round % 2 ? "0000000011111111" : "1111111111111111");
      s.setByteLsb(c, round % 8);
    }
    // Whole-object assignment and a full reload replace the same channels the reader is looking
    // at, at rounds 0, 50, 100 and 0, 70, 140 and so on.
    if (round % 50 == 0) s = other;
    if (round % 70 == 0) s.leggiCanali();
  }
  // Has to come before the join, since the reader loops until it sees the flag.
  done = true;
  reader.join();
  EXPECT_EQ(torn.load(), 0);
}

}  // namespace
