// The contract every settings class builds on: which operations hand the
// class a replaced store, and what reaches the file.
#include <gtest/gtest.h>

#include <functional>

#include "core/Paths.h"
#include "core/SettingsFile.h"
#include "tests/support/RootTest.h"

namespace {

const char* const kFile = "/home/root/settings/mirror.cfg";

// One key, and a member that mirrors it whenever the store is replaced.
class Mirror : public SettingsFile {
 public:
  explicit Mirror(const std::string& path) : SettingsFile(path) {
    store_.addInt("n", 5);
    store_.addString("name", "x");
    load();
  }
  // As a class with members that follow the store copies itself.
  Mirror(const Mirror& other) : SettingsFile(other) {}
  Mirror& operator=(const Mirror& other) {
    SettingsFile::operator=(other);
    return *this;
  }

  void set(int n) { store_.setInt("n", n); }
  int mirrored = -1;
  int replacements = 0;

 private:
  void onStoreReplaced() override {
    mirrored = store_.getInt("n");
    ++replacements;
  }
};

class SettingsFileTest : public RootTest {};

TEST_F(SettingsFileTest, TheClassHearsOfEveryStoreReplacedAsAWhole) {
  writeFile(kFile, "n=7\n");
  const struct {
    const char* what;
    std::function<void(Mirror&)> act;
    int mirrored;
    int replacements;
  } cases[] = {
      {"construction loads the file", [](Mirror&) {}, 7, 1},
      {"a setter is not a replacement", [](Mirror& m) { m.set(9); }, 7, 1},
      {"load takes the file again",
       [](Mirror& m) {
         m.set(9);
         m.load();
       },
       7, 2},
      {"restoreDefaults", [](Mirror& m) { m.restoreDefaults(); }, 5, 2},
      {"assignment", [](Mirror& m) { m = Mirror(PATH_SETTINGS_DIR + "other.cfg"); }, 5, 2},
      {"assignment to itself changes nothing",
       [](Mirror& m) {
         Mirror& same = m;
         m = same;
       },
       7, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Mirror m(PATH_SETTINGS_DIR + "mirror.cfg");
    c.act(m);
    EXPECT_EQ(m.mirrored, c.mirrored);
    EXPECT_EQ(m.replacements, c.replacements);
  }
}

TEST_F(SettingsFileTest, ACopyTakesStoreAndPathButLeavesTheMirrorToTheClass) {
  writeFile(kFile, "n=7\n");
  const Mirror original(PATH_SETTINGS_DIR + "mirror.cfg");
  Mirror copy(original);
  EXPECT_EQ(copy.store().getInt("n"), 7);
  EXPECT_EQ(copy.path(), original.path());
  // A constructor of the base cannot reach the derived class.
  EXPECT_EQ(copy.replacements, 0);
  copy.set(3);
  copy.save();
  EXPECT_EQ(readFile(kFile), "n=3\nname=x\n");
  EXPECT_EQ(original.store().getInt("n"), 7);
}

}  // namespace
