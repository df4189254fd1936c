/*
 * Checks the WiFi files and access point commands that WifiRelay produces, against a simulated
 * root folder instead of a real board. Each test puts names and passphrases into the global
 * acquisitionSettings, calls the relay, then compares the files written, their permission bits and
 * the shell commands recorded. The two connman writers and the passphrase maker are called as
 * static functions, while switching the hotspot goes through the fixture's relay object, which
 * carries its on or off state from one call to the next.
 */
#include "controller/WifiRelay.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/AcquisitionSettings.h"
#include "core/WifiTexts.h"
#include "platform/NetworkInterfaces.h"
#include "platform/RootFolder.h"
#include "platform/ShellCommand.h"
#include "platform/SimWifiWorld.h"
#include "tests/support/GlobalVehicleTest.h"
#include "tests/support/LogCapture.h"

namespace {

// The WiFi files and the access point on a root with connman's and
// hostapd's folders, the WLAN adapter there (wlan1 down), the commands kept.
class WifiRelayTest : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    writeFile("/var/lib/connman/.keep", "");
    writeFile("/etc/.keep", "");
    SimWifiWorld::write("wlan1", "down");
    // Cleared last, so that a test's command list starts empty whatever the set-up has run.
    ShellCommand::clearRecorded();
  }
  // Yields 0 when the file can't be read by stat, so a missing file also fails a comparison with
  // 0600. The mask keeps the permission bits and drops the file type.
  unsigned mode(const char* path) const {
    struct stat info {};
    return ::stat(RootFolder::resolve(path).c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }
  WifiRelay relay{[](bool) {}};
};

TEST_F(WifiRelayTest, ConnmansFilesByteForByteForRootAlone) {
  ASSERT_EQ(WifiRelay::scriviSettingsConnman("/var/lib/connman/settings"), 1);
  const std::string settings = readFile("/var/lib/connman/settings");
  // Seven lines of 25 bytes, each padded with blanks before its newline: the first two fill bytes
  // 0 to 49, and the last starts at 6 * 25 = 150.
  EXPECT_EQ(settings.size(), 175u);
  EXPECT_EQ(settings.substr(0, 50),
            "[global]                \n"
            "OfflineMode=false       \n");
  EXPECT_EQ(settings.substr(150), "Tethering=false         \n");
  EXPECT_EQ(mode("/var/lib/connman/settings"), 0600u);

  // The fixed lines keep their trailing blanks, but the name and passphrase are written exactly as
  // stored, with no padding, quoting or escaping. The single blank of the first case therefore
  // survives as "Name= ".
  const struct {
    const char* what;
    std::string nome, password, atteso;
  } casi[] = {
      {"the defaults", " ", "kestrels",
       "[service_mywifi]           \nType=wifi                  \nName= \nPassphrase=kestrels\n"
       "IPv4=dhcp                  \nIPv6=off                   \n"},
      {"an empty name, a passphrase with blanks", "", "my pass phrase",
       "[service_mywifi]           \nType=wifi                  \nName=\nPassphrase=my pass phrase\n"
       "IPv4=dhcp                  \nIPv6=off                   \n"},
      {"UTF-8 and quotes as stored", "Caf\xc3\xa9 \"Box\"", "x",
       "[service_mywifi]           \nType=wifi                  \nName=Caf\xc3\xa9 \"Box\"\nPassphrase=x\n"
       "IPv4=dhcp                  \nIPv6=off                   \n"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    acquisitionSettings.setNomeRete(c.nome);
    acquisitionSettings.setPassword(c.password);
    ASSERT_EQ(WifiRelay::scriviConfigurazioneWifi("/var/lib/connman/wifi.config"), 1);
    EXPECT_EQ(readFile("/var/lib/connman/wifi.config"), c.atteso);
    EXPECT_EQ(mode("/var/lib/connman/wifi.config"), 0600u);
  }
}

TEST_F(WifiRelayTest, AControlCharacterOrAMissingFolderIsReportedAndTheOldFileKept) {
  acquisitionSettings.setNomeRete("Pit");
  acquisitionSettings.setPassword("passphrase");
  ASSERT_EQ(WifiRelay::scriviConfigurazioneWifi("/var/lib/connman/wifi.config"), 1);
  const std::string prima = readFile("/var/lib/connman/wifi.config");
  // Tab, escape and delete: values below 0x20 and 0x7f are both refused. The return value is 0,
  // and the file from the earlier valid write must stay unchanged.
  for (const char* nome : {"Pit\tWall", "Pit\x1b[2J", "Pit\x7f"}) {
    SCOPED_TRACE(nome);
    acquisitionSettings.setNomeRete(nome);
    EXPECT_EQ(WifiRelay::scriviConfigurazioneWifi("/var/lib/connman/wifi.config"), 0);
    EXPECT_EQ(readFile("/var/lib/connman/wifi.config"), prima);
  }
  LogCapture log;
  EXPECT_EQ(WifiRelay::scriviSettingsConnman("/var/lib/nowhere/settings"), 0) << "a failure is no success";
  EXPECT_TRUE(log.contains("ERROR: sctittura file settings wifi: file non aperto"));
}

TEST_F(WifiRelayTest, TheAccessPointsCommandsAndItsRealState) {
  acquisitionSettings.setNomeReteHot("KelvraHotspot");
  acquisitionSettings.setPasswordHot("12345678");
  const std::vector<std::string> accendi = {"ifup wlan1", "/etc/init.d/hostapd start", "/usr/sbin/udhcpd"};
  const std::vector<std::string> spegni = {"/etc/init.d/hostapd stop", "ifdown wlan1"};
  // The rows run in order on one relay, so each depends on the state left by the row before.
  // Switching off doesn't stop udhcpd, which is why the last row expects two commands instead of
  // three. A request for the state already in force still returns true.
  const struct {
    const char* what;
    bool on;
    std::vector<std::string> comandi;
    bool attivo;
  } passi[] = {
      {"on", true, accendi, true},
      {"on again: nothing", true, {}, true},
      {"off", false, spegni, false},
      {"off again: nothing", false, {}, false},
      {"on once more: no second DHCP server", true, {"ifup wlan1", "/etc/init.d/hostapd start"}, true},
  };
  for (const auto& p : passi) {
    SCOPED_TRACE(p.what);
    ShellCommand::clearRecorded();
    EXPECT_TRUE(relay.abilitaHotspot(p.on));
    EXPECT_EQ(ShellCommand::recorded(), p.comandi);
    EXPECT_EQ(NetworkInterfaces::accessPointRunning(), p.attivo);
  }
  const std::string conf = readFile("/etc/hostapd.conf");
  // 16 bytes for the interface line plus 15 for the driver line make 31.
  EXPECT_EQ(conf.substr(0, 31), "interface=wlan1\ndriver=nl80211\n");
  EXPECT_NE(conf.find("\nssid=KelvraHotspot\ncountry_code=IT \nieee80211d=1\n"), std::string::npos);
  EXPECT_NE(conf.find("\nwpa=2\nwpa_passphrase=12345678\nwpa_key_mgmt=WPA-PSK\nwpa_pairwise=TKIP CCMP\n"),
            std::string::npos);
  EXPECT_EQ(std::count(conf.begin(), conf.end(), '\n'), 23);
  EXPECT_EQ(mode("/etc/hostapd.conf"), 0600u);
}

TEST_F(WifiRelayTest, ANameOrPassphraseHostapdWouldRefuseStartsNothing) {
  // Just outside the limits: a WPA passphrase has 8 to 63 characters and a network name 1 to 32
  // bytes. A refusal must come before the first command, leaving the hotspot off for the next
  // case.
  const struct {
    const char* what;
    std::string nome, password;
  } casi[] = {
      {"7 characters", "Box", "1234567"},
      {"64 characters", "Box", std::string(64, 'a')},
      {"no name", "", "12345678"},
      {"33 bytes of name", std::string(33, 'n'), "12345678"},
      {"a control character", "Box\x01", "12345678"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    acquisitionSettings.setNomeReteHot(c.nome);
    acquisitionSettings.setPasswordHot(c.password);
    ShellCommand::clearRecorded();
    EXPECT_FALSE(relay.abilitaHotspot(true));
    EXPECT_TRUE(ShellCommand::recorded().empty());
    EXPECT_FALSE(relay.isHotspotAttivo());
    EXPECT_FALSE(NetworkInterfaces::accessPointRunning());
  }
}

TEST_F(WifiRelayTest, ADeviceMakesItsOwnHotspotPassphraseOnce) {
  ASSERT_EQ(acquisitionSettings.getPasswordHot(), "") << "none built in";
  WifiRelay::assicuraPasswordHotspot();
  const std::string propria = acquisitionSettings.getPasswordHot();
  EXPECT_EQ(propria.size(), std::size_t(WifiTexts::kRandomLength));
  EXPECT_TRUE(WifiTexts::isValidPassphrase(propria));
  // The new passphrase must already be in the settings file, without a separate save by the
  // caller.
  EXPECT_EQ(readFile("/home/root/settings/acquisitionSettings.cfg").find("passwordHot=" + propria) !=
                std::string::npos,
            true);
  WifiRelay::assicuraPasswordHotspot();
  EXPECT_EQ(acquisitionSettings.getPasswordHot(), propria) << "kept";
  // Emptying the setting makes the next call generate again; a different result shows that the
  // passphrase isn't a fixed value.
  acquisitionSettings.setPasswordHot("");
  WifiRelay::assicuraPasswordHotspot();
  EXPECT_NE(acquisitionSettings.getPasswordHot(), propria) << "another device's would differ too";
}

}  // namespace
