/*
 * Follows the rider from the connections menu into the WiFi page, the list of networks and the
 * hotspot page, and checks what each shows, stores and runs. Network listings come from a small
 * shell script, ShellCommand records the commands in order, and the fake cockpit records the
 * requests made to it. comandi() and richieste() empty their record as they return it, so each
 * check sees only what happened since the last call. The derived fixtures add the menu tests,
 * which run in both editions, and the hotspot page on a simulated access point.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QLabel>
#include <QStringList>
#include <QTableWidget>
#include <QTest>

#include "core/AcquisitionSettings.h"
#include "core/Edition.h"
#include "pages/connect/HotspotPage.h"
#include "pages/connect/MenuConnessioni.h"
#include "pages/connect/MenuWifi.h"
#include "pages/connect/RetiDisponibiliPage.h"
#include "platform/RootFolder.h"
#include "platform/ShellCommand.h"
#include "platform/SimWifiWorld.h"
#include "tests/support/BoardPageFixture.h"
#include "tests/support/QtPrinters.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"

namespace {

// The WiFi pages as the rider reaches them from the connections menu; the
// connman client is a script of the test's under the root.
class WifiPagesTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    registerCockpitPage<MenuConnessioni>(PageId::kMenuConnessioni);
    registerCockpitPage<MenuWifi>(PageId::kMenuWifi);
    registerCockpitPage<HotspotPage>(PageId::kHotspotPage);
    registerPage<RetiDisponibiliPage>(PageId::kRetiDisponibiliPage);
    standIns();
    // Installs the script with an empty listing, so a test that lists no networks of its own still
    // has a client to run.
    connmanctl("");
    // Drops the commands of the set-up, so that the records start with those of the test itself.
    ShellCommand::clearRecorded();
    // A skip during SetUp keeps gtest from running the test body. ConnectionsMenuTest escapes it
    // by setting soloMenu_ in its constructor, which runs before SetUp.
    if (Edition::bluetoothOnly && !soloMenu_) GTEST_SKIP() << "no key reaches the WiFi pages in this edition";
  }
  // Only the connections menu, which every dashboard edition has.
  bool soloMenu_ = false;
  // A connman client whose service listing is `elenco`.
  void connmanctl(const std::string& elenco) {
    writeFile("/home/root/elenco", elenco);
    // The script prints the listing only for `services` and exits with 0 for everything, so enable
    // and disable succeed without output. The listing's path is resolved now and written into the
    // script, because the shell knows nothing of the test's root.
    writeFile("/usr/bin/connmanctl", "#!/bin/sh\n[ \"$1\" = services ] && cat \"" +
                                         RootFolder::resolve("/home/root/elenco") + "\"\nexit 0\n");
    ::chmod(RootFolder::resolve("/usr/bin/connmanctl").c_str(), 0700);
  }
  void apriWifi() {
    controller->showPage(PageId::kMenuConnessioni);
    press("D");
    ASSERT_EQ(current(), PageId::kMenuWifi);
  }
  // Returns the commands since the last call and forgets them. Called for its effect alone, it
  // discards what came before the step under test.
  std::vector<std::string> comandi() {
    std::vector<std::string> c = ShellCommand::recorded();
    ShellCommand::clearRecorded();
    return c;
  }
  std::vector<std::string> richieste() {
    std::vector<std::string> c = cockpit->wifiCalls;
    cockpit->wifiCalls.clear();
    return c;
  }
  // Looks the table up by object name on the page that is on top; null on a page without it, so
  // check current() first.
  QTableWidget* reti() const { return top()->findChild<QTableWidget*>("reti"); }
};

class ConnectionsMenuTest : public WifiPagesTest {
 protected:
  ConnectionsMenuTest() { soloMenu_ = true; }
};

TEST_F(ConnectionsMenuTest, TheConnectionsMenuWrapsAndOpensEachConnectionPage) {
  if constexpr (Edition::bluetoothOnly) GTEST_SKIP() << "the full edition's rows";
  controller->showPage(PageId::kMenuConnessioni);
  EXPECT_EQ(caption(0), "Configura WiFi");
  press("u");
  EXPECT_EQ(cursor(), 3);
  press("d");
  EXPECT_EQ(cursor(), 0);
  screenshot("page67_MenuConnessioni");
  const int pagine[] = {PageId::kMenuWifi, PageId::kMenuFascia, PageId::kMenuGopro, PageId::kMenuImap};
  // The menu keeps its cursor between visits, so the d at the end of round r is what puts round r
  // + 1 on its row. Opening the menu again before that d matters, as the key would otherwise go to
  // the page just opened.
  for (int r = 0; r < 4; ++r) {
    controller->showPage(PageId::kMenuConnessioni);
    press("D");
    EXPECT_EQ(current(), pagine[r]) << r;
    controller->showPage(PageId::kMenuConnessioni);
    press("d");
  }
  controller->showPage(PageId::kMenuConnessioni);
  press("U");
  EXPECT_EQ(current(), PageId::kMenuPage);
}

// The Bluetooth-only edition's connections: the strap and the camera, the
// cursor first on the strap and kept between visits.
TEST_F(ConnectionsMenuTest, TheBluetoothOnlyEditionsTwoRows) {
  if constexpr (!Edition::bluetoothOnly) GTEST_SKIP() << "the Bluetooth-only edition's rows";
  controller->showPage(PageId::kMenuConnessioni);
  QStringList testi;
  for (const QLabel* l : top()->findChildren<QLabel*>()) testi << l->text();
  EXPECT_TRUE(testi.contains("Connessioni Bluetooth ")) << "the title";
  // The rows keep the numbers they have in the full edition; only 1 and 2 are shown, which is why
  // the cursor starts on 1.
  for (int r = 0; r < 4; ++r) EXPECT_EQ(rows()->isShown(r), r == 1 || r == 2) << r;
  EXPECT_EQ(cursor(), 1);
  // Starting from row 1 both keys swap between the two rows: u gives 2 and then 1, d gives 2 and
  // then 1.
  const struct {
    const char* keys;
    int row;
  } cases[] = {{"u", 2}, {"u", 1}, {"d", 2}, {"d", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    press(c.keys);
    EXPECT_EQ(cursor(), c.row);
  }
  screenshot("page67_MenuConnessioni_Gorvel");
  press("D");
  EXPECT_EQ(current(), PageId::kMenuFascia);
  controller->showPage(PageId::kMenuConnessioni);
  press("dD");
  EXPECT_EQ(current(), PageId::kMenuGopro);
  controller->showPage(PageId::kMenuConnessioni);
  press("U");
  EXPECT_EQ(current(), PageId::kMenuPage);
  controller->showPage(PageId::kMenuConnessioni);
  EXPECT_EQ(cursor(), 2) << "where it was left";
}

TEST_F(WifiPagesTest, WithTheWifiOffTheListIsRefusedAndTheHotspotReadsNotApplicable) {
  // The hotspot is set on purpose: with the WiFi off its row must still read "---" and not ON.
  acquisitionSettings.setHotspot(1);
  apriWifi();
  EXPECT_EQ(value(0), "NON ATTIVA");
  EXPECT_EQ(value(4), "---");
  EXPECT_EQ(value(5), "non connesso");
  press("dD");
  EXPECT_EQ(current(), PageId::kMenuWifi);
  ASSERT_FALSE(notices->texts.empty());
  EXPECT_NE(notices->texts.back().indexOf("Wifi non attiva"), -1);
  // From row 1 two steps lead to row 4, since the cursor skips row 2, the network's name.
  press("ddD");
  EXPECT_EQ(current(), PageId::kHotspotPage) << "the hotspot page opens anyway";
  press("U");
  EXPECT_EQ(current(), PageId::kMenuWifi);
  // Both records are emptied so that the checks below see only what leaving the page does.
  comandi();
  richieste();
  press("U");
  EXPECT_EQ(current(), PageId::kMenuConnessioni);
  EXPECT_EQ(comandi(), std::vector<std::string>{"connmanctl disable wifi"}) << "no restart: it was off";
  // The stored hotspot setting is 1, yet 0 is requested because the WiFi is off.
  EXPECT_EQ(richieste(), (std::vector<std::string>{"hotspot(0)", "broadcast(0)"}));
}

TEST_F(WifiPagesTest, ChoosingANetworkShowsItsWholeNameStoresItAndRestartsConnman) {
  // With the "x" added where it is used, the name has 32 bytes, the longest a network name can be.
  // It leaves a single blank before the service id, so a cut at a fixed column would show.
  const std::string lungo = "Paddock Hospitality 32 bytes !!";  // 31 + 1
  connmanctl(
      "*AO Pit Box              wifi_00_50697420426f78_managed_psk\n"
      "    " +
      lungo +
      "x wifi_00_616263_managed_psk\n"
      "    Caf\xc3\xa9 \"Box\" \\ 2        wifi_00_636166_managed_psk\n"
      "    " +
      std::string(20, ' ') + " wifi_00_hidden_managed_psk\n");
  // Both settings are made before the page opens. The WiFi lets the list open, and the hotspot
  // adds the last two commands to the restart checked below.
  acquisitionSettings.setWifiActive(true);
  acquisitionSettings.setHotspot(1);
  apriWifi();
  EXPECT_EQ(value(4), "ON");
  press("dD");
  ASSERT_EQ(current(), PageId::kRetiDisponibiliPage);
  // The list is filled after the page is shown, so the test keeps the event loop running until
  // rows appear, for at most ten seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return reti()->rowCount() > 0; }, 10000));
  ASSERT_EQ(reti()->rowCount(), 3) << "the hidden network has no name to show";
  // The four blanks are the table's own margin: the "*AO " of the listing is gone, and the name
  // stored later has no blanks in front.
  EXPECT_EQ(reti()->item(0, 0)->text(), "    Pit Box");
  EXPECT_EQ(reti()->item(1, 0)->text().toStdString(), "    " + lungo + "x") << "32 bytes, not cut";
  EXPECT_EQ(reti()->item(2, 0)->text(), QString::fromUtf8("    Caf\xc3\xa9 \"Box\" \\ 2"));
  screenshot("page46_RetiDisponibiliPage");
  // The list opens on its first row, so d moves to the second, the long name, and D chooses it.
  press("dD");
  EXPECT_EQ(current(), PageId::kMenuWifi);
  EXPECT_EQ(acquisitionSettings.getNomeRete(), lungo + "x");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "nomeRete"), lungo + "x");
  EXPECT_EQ(value(2).toStdString(), lungo + "x");
  // The order counts: the access point and wlan1 go down before the WiFi is switched off and on,
  // and come back only afterwards.
  EXPECT_EQ(comandi(),
            (std::vector<std::string>{"/etc/init.d/hostapd stop", "ifdown wlan1", "connmanctl disable wifi",
                                      "connmanctl enable wifi", "ifup wlan1", "/etc/init.d/hostapd start"}));
  EXPECT_EQ(richieste(), (std::vector<std::string>{"config /var/lib/connman/wifi.config", "broadcast(1)"}));
  screenshot("page45_MenuWifi");
}

// The settings file cannot be replaced (a folder where its temporary file
// goes): the network is told as not saved, not as selected.
TEST_F(WifiPagesTest, ANetworkNotSavedIsToldSo) {
  connmanctl("*AO Pit Box              wifi_00_50697420426f78_managed_psk\n");
  acquisitionSettings.setWifiActive(true);
  apriWifi();
  press("dD");
  ASSERT_EQ(current(), PageId::kRetiDisponibiliPage);
  ASSERT_TRUE(QTest::qWaitFor([&] { return reti()->rowCount() > 0; }, 10000));
  // Blocked only now, once the list is shown, so that just the saving of the choice fails.
  blockSave("/home/root/settings/acquisitionSettings.cfg");
  press("D");
  // The whole list is compared, so a notice of success next to the warning would fail as well.
  EXPECT_EQ(notices->texts, std::vector<QString>{"<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>"
                                                 "Impostazioni non salvate:<br>memoria non scrivibile</P>"});
  EXPECT_EQ(saved("acquisitionSettings.cfg", "nomeRete"), "");
  EXPECT_EQ(current(), PageId::kMenuWifi);
}

TEST_F(WifiPagesTest, TheListingLineCleaner) {
  // Where a line holds a service id, the first four characters, the id and the blanks before it
  // go: "*AO Pit Box ... wifi_00_50_managed_psk" gives "Pit Box". Without one the start is kept
  // and only the white space at the end goes, so "Scan completed for wifi" stays whole because a
  // bare "wifi" is no id. A hidden network gives an empty name.
  const struct {
    const char* riga;
    const char* nome;
  } casi[] = {
      {"*AO Pit Box              wifi_00_50_managed_psk\n", "Pit Box"},
      {"    A name of exactly twenty  wifi_00_41_managed_psk", "A name of exactly twenty"},
      {"Scan completed for wifi\n", "Scan completed for wifi"},
      {"short   \n", "short"},
      {"short \r \r\n", "short"},
      {"", ""},
      {"    "
       "                     wifi_00_hidden_managed_psk",
       ""},
  };
  for (const auto& c : casi) EXPECT_EQ(RetiDisponibiliPage::pulisciStringa(c.riga), c.nome) << c.riga;
}

TEST_F(WifiPagesTest, LeavingTheListWithoutChoosingStillRestartsAndThePassphraseAppliesAtOnce) {
  acquisitionSettings.setWifiActive(true);
  apriWifi();
  press("dD");
  ASSERT_EQ(current(), PageId::kRetiDisponibiliPage);
  // Waits for the search to end, so that its commands cannot land among those of leaving the page.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return !dynamic_cast<RetiDisponibiliPage*>(top())->isRicercaInCorso(); }, 10000));
  comandi();
  press("U");
  EXPECT_EQ(current(), PageId::kMenuWifi);
  // The hotspot is not set here, so the access point is stopped but not started again, and wlan1
  // stays down.
  EXPECT_EQ(comandi(), (std::vector<std::string>{"/etc/init.d/hostapd stop", "ifdown wlan1",
                                                 "connmanctl disable wifi", "connmanctl enable wifi"}));
  richieste();
  // The passphrase row: masked, edited from the passphrase itself, applied as the edit ends.
  press("d");
  // One step from row 1, where the cursor was left, reaches row 3: the name in row 2 cannot be
  // edited.
  EXPECT_EQ(cursor(), 3);
  EXPECT_EQ(value(3), "********");
  press("D");
  press("u");  // k -> l
  press("U");
  EXPECT_EQ(acquisitionSettings.getPassword(), "lestrels");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "password"), "lestrels");
  EXPECT_EQ(value(3), "********");
  // A new passphrase only switches the WiFi off and on; the hostapd and wlan1 commands belong to
  // leaving the list.
  EXPECT_EQ(comandi(), (std::vector<std::string>{"connmanctl disable wifi", "connmanctl enable wifi"}));
  EXPECT_EQ(richieste(),
            (std::vector<std::string>{"hotspot(0)", "config /var/lib/connman/wifi.config", "broadcast(1)"}));
}

TEST_F(WifiPagesTest, TheStateLineFollowsTheAnnouncement) {
  apriWifi();
  auto* pagina = dynamic_cast<MenuWifi*>(top());
  pagina->aggiornaConnessione(true, "192.0.2.15");
  EXPECT_EQ(value(5), "connesso(192.0.2.15)");
  // The address is passed again, but without a connection the row must not show it.
  pagina->aggiornaConnessione(false, "192.0.2.15");
  EXPECT_EQ(value(5), "non connesso");
}

// The hotspot page on the simulated access point (wlan1 there).
class HotspotPageTest : public WifiPagesTest {
 protected:
  void SetUp() override {
    WifiPagesTest::SetUp();
    SimWifiWorld::write("wlan1", "down");
    acquisitionSettings.setPasswordHot("abcdefgh12");
    cockpit->hotspotAccettato = true;
  }
  // Entered from the WiFi page, so that a long U has that page to return to.
  void apri() {
    controller->showPage(PageId::kMenuWifi);
    controller->goToPage(PageId::kHotspotPage);
    ASSERT_EQ(current(), PageId::kHotspotPage);
  }
};

TEST_F(HotspotPageTest, ValuesAreStoredBeforeTheAccessPointIsSwitched) {
  apri();
  EXPECT_EQ(value(0), "NON ATTIVO");
  EXPECT_EQ(value(1), "KelvraHotspot");
  EXPECT_EQ(value(2), "**********") << "one mask character per character";
  cockpit->wifiCalls.clear();
  press("Du");
  EXPECT_EQ(value(0), "ATTIVO") << "the choice, while edited";
  press("U");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "hotspot"), "1");
  EXPECT_EQ(richieste(), std::vector<std::string>{"hotspot(1)"});
  // The edit shows the choice, but once it has ended the row shows whether hostapd runs, even
  // though the setting was saved as 1.
  EXPECT_EQ(value(0), "NON ATTIVO") << "the fake controller started no hostapd: the real state";
  // A new name while on: stored, then the access point restarted with it.
  press("dDuU");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "nomeReteHot"), "LelvraHotspot");
  // The new name takes effect only through a restart, hence off first and then on.
  EXPECT_EQ(richieste(), (std::vector<std::string>{"hotspot(0)", "hotspot(1)"}));
  // Unchanged and on: nothing is switched.
  press("U");
  EXPECT_EQ(current(), PageId::kMenuWifi);
  // Leaving asks once more for the stored state but sends no 0 first, so a running access point is
  // not interrupted.
  EXPECT_EQ(richieste(), std::vector<std::string>{"hotspot(1)"});
}

TEST_F(HotspotPageTest, APassphraseHostapdWouldRefuseIsRefusedOnThePage) {
  // Eight characters, the shortest passphrase accepted, so losing one is enough to be refused.
  acquisitionSettings.setPasswordHot("abcdefgb");
  apri();
  press("ddD");
  press("DDDDDDD dd U");  // the last "b" made a blank: seven characters left
  ASSERT_FALSE(notices->texts.empty());
  // Seven long D presses moved the edit from the first character to the eighth, and two short ones
  // turned its "b" into a blank, leaving "abcdefg".
  EXPECT_NE(notices->texts.back().indexOf("da 8 a 63"), -1);
  EXPECT_EQ(acquisitionSettings.getPasswordHot(), "abcdefgb") << "the old one kept";
  EXPECT_EQ(saved("acquisitionSettings.cfg", "passwordHot"), "abcdefgb");
  EXPECT_EQ(value(2), "********");
}

TEST_F(HotspotPageTest, TheStateShownIsHostapdsOwn) {
  // The control file alone makes the page read ATTIVO; the hotspot setting is not touched in this
  // test.
  writeFile(SimWifiWorld::kHostapdControl, "");
  apri();
  EXPECT_EQ(value(0), "ATTIVO");
  screenshot("page66_HotspotPage");
  ::unlink(RootFolder::resolve(SimWifiWorld::kHostapdControl).c_str());
  // No key is pressed: the page has to notice the missing file by itself while the event loop
  // runs, within five seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return value(0) == "NON ATTIVO"; }, 5000))
      << "hostapd ended: the page says so";
}

}  // namespace
