/*
 * Checks a store of typed keys and its text file: registering, reading, changing, saving and
 * loading. The fixture registers six keys of different types with known defaults; tests then
 * change them through setters or a loaded text and read them back. Registration comes first,
 * because it fixes a key's type and neither setters nor load add keys. Misused keys throw, while
 * unreadable numbers and failed saves pass silently and leave the earlier value or file in place.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "core/SettingsStore.h"
#include "platform/RootFolder.h"
#include "tests/support/RootTest.h"

namespace {

// Returns the message of a logic_error or a type derived from it; other exceptions escape and fail
// the test. The fixed text at the end makes a call that wrongly succeeds show up as a mismatch.
std::string messageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "no exception";
}

class SettingsStoreTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    store.addBool("flag", false);
    store.addInt("count", 1);
    store.addUInt("mask", 7);
    store.addFloat("ratio", 2.5f);
    store.addChar("letter", 'k');
    store.addString("name", "pista");
  }
  // The store takes a resolved path, while writeFile and readFile take the name inside the test
  // root; both reach the same file.
  std::string path() const { return RootFolder::resolve("/settings.cfg"); }
  void loadText(const std::string& text) {
    writeFile("/settings.cfg", text);
    store.load(path());
  }

  SettingsStore store;
};

TEST_F(SettingsStoreTest, ReRegisteringChangesOnlyTheDefault) {
  store.setInt("count", 5);
  // Adding a key again with the same type keeps its value, so 5 stays until restoreDefaults brings
  // in the new default 2.
  store.addInt("count", 2);
  EXPECT_EQ(store.getInt("count"), 5);
  store.restoreDefaults();
  EXPECT_EQ(store.getInt("count"), 2);
}

TEST_F(SettingsStoreTest, ProgrammingErrorsThrowTheirMessages) {
  EXPECT_EQ(messageOf([&] { store.addFloat("count", 1.0f); }),
            "the key 'count' has already been added to this map with a different type");
  EXPECT_EQ(store.getInt("count"), 1);
  EXPECT_EQ(messageOf([&] { store.getInt("y"); }), "non existing key: y");
  EXPECT_EQ(messageOf([&] { store.setString("y", "v"); }), "non existing key: y");
  EXPECT_EQ(messageOf([&] { store.remove("y"); }), "attempt to remove the non-existing key: y");
}

TEST_F(SettingsStoreTest, IntAndUnsignedShareOneWord) {
  // The 32 bits are kept as they are and only read differently, so -1 comes back as 4294967295 and
  // the reverse. Floats do not share this: getFloat on an int key throws.
  store.setInt("mask", -1);
  EXPECT_EQ(store.getUInt("mask"), 4294967295u);
  store.setUInt("count", 4294967295u);
  EXPECT_EQ(store.getInt("count"), -1);
  EXPECT_THROW(store.getFloat("count"), std::logic_error);
}

// Byte order puts capitals before small letters and compares digits as characters, hence key1,
// key10, key2.
TEST_F(SettingsStoreTest, SavesEveryKeyInByteOrderExactly) {
  store.addInt("A", -12);
  store.addInt("b", 0);
  store.addInt("key10", 10);
  store.addInt("key1", 1);
  store.addInt("key2", 2);
  store.setBool("flag", true);
  store.save(path());
  EXPECT_EQ(readFile("/settings.cfg"),
            "A=-12\n"
            "b=0\n"
            "count=1\n"
            "flag=1\n"
            "key1=1\n"
            "key10=10\n"
            "key2=2\n"
            "letter=k\n"
            "mask=7\n"
            "name=pista\n"
            "ratio=2.5\n");
}

TEST_F(SettingsStoreTest, FloatsAreWrittenWithSixSignificantDigits) {
  // Digits past the sixth are rounded away and trailing zeros dropped. The exponent form starts at
  // a million and below 0.0001, so 6500000 becomes 6.5e+06.
  const struct {
    float value;
    const char* text;
  } cases[] = {{0.1f, "0.1"},
               {100.0f, "100"},
               {2718.2818f, "2718.28"},
               {9.876543f, "9.87654"},
               {6500000.0f, "6.5e+06"},
               {2e-5f, "2e-05"},
               {-0.5f, "-0.5"},
               {std::numeric_limits<float>::infinity(), "inf"},
               {-std::numeric_limits<float>::infinity(), "-inf"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SettingsStore one;
    one.addFloat("f", c.value);
    EXPECT_EQ(one.toText(), std::string("f=") + c.text + "\n");
  }
  SettingsStore nan;
  nan.addFloat("f", std::nanf(""));
  // Position 2 comes right after "f=", so a sign before nan would fail; what follows it is not
  // checked.
  EXPECT_EQ(nan.toText().find("nan"), 2u);
}

TEST_F(SettingsStoreTest, RoundedFloatsLoadBackRounded) {
  store.setFloat("ratio", 2718.2818f);
  store.save(path());
  store.setFloat("ratio", 0.0f);
  store.load(path());
  EXPECT_FLOAT_EQ(store.getFloat("ratio"), 2718.28f);
}

TEST_F(SettingsStoreTest, NonFiniteFloatsAreNotReadBack) {
  store.setFloat("ratio", std::numeric_limits<float>::infinity());
  store.save(path());
  // 3 differs from both the saved infinity and the default 2.5, so finding it again shows that the
  // line was skipped and nothing was reset.
  store.setFloat("ratio", 3.0f);
  store.load(path());
  EXPECT_FLOAT_EQ(store.getFloat("ratio"), 3.0f);
}

TEST_F(SettingsStoreTest, LoadAppliesLinesByTheirRules) {
  // Registered so that a comment line, were it read as a key, would set it.
  store.addInt("# comment", 0);
  // The first '=' splits a line, so name becomes "a=b". The later mask=bad does not undo mask=9,
  // and an empty number leaves count at 1. Reading a float stops at the comma, so 1,5 gives 1.
  loadText(
      "# comment=1\n"
      "\n"
      "=5\n"
      "flag=true\n"
      "count=\n"
      "name=a=b\n"
      "unknown=3\n"
      "mask=9\n"
      "mask=bad\n"
      "letter= z\n"
      "ratio=1,5\n");
  EXPECT_EQ(store.getInt("# comment"), 0);
  EXPECT_FALSE(store.getBool("flag"));
  EXPECT_EQ(store.getInt("count"), 1);
  EXPECT_EQ(store.getString("name"), "a=b");
  EXPECT_EQ(store.getUInt("mask"), 9u);
  EXPECT_EQ(store.getChar("letter"), 'z');
  EXPECT_FLOAT_EQ(store.getFloat("ratio"), 1.0f);
  EXPECT_EQ(store.entries().count("unknown"), 0u);
}

TEST_F(SettingsStoreTest, EmptyValueSetsAStringToEmpty) {
  // An empty value is valid for a string, whereas for a number it changes nothing.
  loadText("name=\n");
  EXPECT_EQ(store.getString("name"), "");
}

TEST_F(SettingsStoreTest, LastLineWithoutLineFeedIsIgnored) {
  // A line counts only with its line feed, so a file cut off inside a number cannot pass the first
  // digits off as the whole value.
  loadText("count=3\nmask=4");
  EXPECT_EQ(store.getInt("count"), 3);
  EXPECT_EQ(store.getUInt("mask"), 7u);
  loadText("count=3\nmask=4\n");
  EXPECT_EQ(store.getUInt("mask"), 4u);
}

TEST_F(SettingsStoreTest, CrLfFilesKeepTheCarriageReturnInStrings) {
  // Reading a number stops at the carriage return, but a string takes everything up to the line
  // feed.
  loadText("count=42\r\nname=strada\r\nflag=1\r\n");
  EXPECT_EQ(store.getInt("count"), 42);
  EXPECT_TRUE(store.getBool("flag"));
  EXPECT_EQ(store.getString("name"), "strada\r");
}

TEST_F(SettingsStoreTest, MissingFileKeepsDefaultsAndCreatesNothing) {
  store.load(path());
  EXPECT_EQ(store.getInt("count"), 1);
  EXPECT_FALSE(exists("/settings.cfg"));
  store.save(path());
  EXPECT_EQ(readFile("/settings.cfg"), store.toText());
}

TEST_F(SettingsStoreTest, StringsWithLineBreaksAreRefused) {
  // A line break in a value would split its line in the file, so the setter drops the whole text
  // and keeps the old value without throwing.
  store.setString("name", "two\nlines");
  store.setString("name", "cr\rhere");
  EXPECT_EQ(store.getString("name"), "pista");
  store.setCString("name", "strada");
  EXPECT_EQ(store.getString("name"), "strada");
}

TEST_F(SettingsStoreTest, SaveReplacesTheFileWholeAndLeavesNoTemporary) {
  writeFile("/settings.cfg", std::string(10000, 'x') + "\n");
  store.save(path());
  EXPECT_EQ(readFile("/settings.cfg"), store.toText());
  EXPECT_FALSE(exists("/settings.cfg.new"));
}

TEST_F(SettingsStoreTest, FailedSaveKeepsThePreviousFile) {
  writeFile("/settings.cfg", "count=9\n");
  // A folder where the temporary file would go makes the write fail even for root.
  writeFile("/settings.cfg.new/blocker", "");
  store.save(path());
  EXPECT_EQ(readFile("/settings.cfg"), "count=9\n");
}

TEST_F(SettingsStoreTest, SaveIntoMissingFolderWritesNothing) {
  // Save does not create missing folders and does not throw, so the folder has to exist
  // beforehand.
  store.save(root() + "/missing/settings.cfg");
  EXPECT_FALSE(exists("/missing"));
}

TEST_F(SettingsStoreTest, CopiesOwnTheirEntries) {
  SettingsStore copy = store;
  copy.setString("name", "copia");
  EXPECT_EQ(store.getString("name"), "pista");
  store = copy;
  EXPECT_EQ(store.getString("name"), "copia");
  // Removing takes away the key itself, not just its value, so reading it afterwards throws as for
  // a key never added.
  store.remove("name");
  EXPECT_THROW(store.getString("name"), std::logic_error);
  store.clear();
  EXPECT_TRUE(store.entries().empty());
}

}  // namespace
