/*
 * Builds small tar archives in memory and checks which ones PairingArchive accepts for the
 * Bluetooth pairing folder. tarOf turns a list of members into archive bytes, membriNellaCartella
 * judges them and puts the reason for a refusal in why. The last test does the same through a file
 * on disk.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "controller/PairingArchive.h"

namespace {

// type is the tar type flag: '0' a file, '5' a folder, '2' a symbolic link, 'L' a long name.
struct Member {
  std::string name;
  char type;
  std::string data;
};

// A ustar archive of the members, as tar -cf writes them.
std::string tarOf(const std::vector<Member>& members) {
  std::string tar;
  for (const Member& m : members) {
    std::string header(512, '\0');
    // The name field holds 100 bytes, so a longer name goes first as the data of an 'L' member and
    // is cut to 99 here. The inner name is short, so the recursion stops after one level; substr
    // drops the end blocks it added.
    if (m.name.size() >= 100) {
      Member longName{"././@LongLink", 'L', m.name + '\0'};
      tar += tarOf({longName}).substr(0, 512 + (longName.data.size() + 511) / 512 * 512);
      header.replace(0, 99, m.name.substr(0, 99));
    } else {
      header.replace(0, m.name.size(), m.name);
    }
    char size[12];
    // Eleven octal digits and the closing null fill the 12 bytes: 1000 becomes 00000001750.
    std::snprintf(size, sizeof size, "%011o", static_cast<unsigned>(m.data.size()));
    header.replace(124, 11, size, 11);
    header[156] = m.type;
    header.replace(257, 5, "ustar");
    tar += header;
    std::string data = m.data;
    // Data is padded to whole blocks of 512: 10 bytes take 512, none take 0.
    data.resize((data.size() + 511) / 512 * 512, '\0');
    tar += data;
  }
  // Two zero blocks end the archive.
  return tar + std::string(1024, '\0');
}

TEST(PairingArchive, OnlyFilesAndFoldersInsideTheBluetoothStoreAreRestored) {
  const std::string store = "var/lib/bluetooth/00:11:22:33:44:55/66:77:88:99:AA:BB/";
  const std::string deep = store + std::string(120, 'd') + "/info";
  const struct {
    const char* what;
    std::vector<Member> members;
    bool accepted;
  } cases[] = {
      {"the pairing folder", {{store, '5', ""}, {store + "info", '0', "[General]\n"}}, true},
      {"leading dot slash", {{"./" + store + "info", '0', "x"}}, true},
      {"long name inside", {{deep, '0', "x"}}, true},
      {"absolute", {{"/etc/shadow", '0', "x"}}, false},
      {"climbs out", {{store + "../../../../etc/passwd", '0', "x"}}, false},
      {"beside the store", {{store, '5', ""}, {"home/root/run.sh", '0', "x"}}, false},
      {"prefix lookalike", {{"var/lib/bluetoothx/a", '0', "x"}}, false},
      {"symbolic link", {{store + "link", '2', ""}}, false},
      {"long name outside", {{"var/lib/" + std::string(120, 'e') + "/x", '0', "x"}}, false},
      {"no member", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    // One bad member refuses the whole archive, even after a good one.
    EXPECT_EQ(PairingArchive::membriNellaCartella(tarOf(c.members), PairingArchive::kCartella, why),
              c.accepted)
        << why;
    if (!c.accepted) {
      EXPECT_FALSE(why.empty());
    }
  }
}

TEST(PairingArchive, DamagedArchivesAreRefused) {
  // 512 bytes of header, so the cut at 700 leaves 188 of the 1000 data bytes.
  const std::string good = tarOf({{"var/lib/bluetooth/a", '0', std::string(1000, 'a')}});
  std::string badSize = good;
  // Offset 124 starts the size field, and 9 is no octal digit.
  badSize.replace(124, 3, "9x9");
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"truncated data", good.substr(0, 700)},
      {"not a tar", std::string(2048, 'z')},
      {"bad size field", badSize},
      {"nothing", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_FALSE(PairingArchive::membriNellaCartella(c.bytes, PairingArchive::kCartella, why));
  }
}

}  // namespace

namespace {

TEST(PairingArchive, TheArchiveTarMakesOfThePairingFolderIsAccepted) {
  std::string why;
  EXPECT_TRUE(PairingArchive::fileNellaCartella(std::string(KELVRA_TEST_DATA) + "/bluetoothPaired.tar",
                                                PairingArchive::kCartella, why))
      << why;
  // A file that cannot be opened is refused.
  EXPECT_FALSE(PairingArchive::fileNellaCartella("/nonexistent.tar", PairingArchive::kCartella, why));
}

}  // namespace
