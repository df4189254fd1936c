/*
 * Drives a StrapRelay through callbacks that write what they were told into one ordered list, so a
 * test compares both the calls and their order. The page on screen and the recording flag are
 * plain fields the relay asks for through callbacks, and a test changes them between calls.
 * Switching on must connect the client's reports once and switching off must remove them. Beats
 * and link changes go to the strap page, the race screen, the camera or the logger, depending on
 * the event, the page and the recording.
 */
#include "controller/StrapRelay.h"

#include <gtest/gtest.h>

#include <QObject>
#include <string>
#include <vector>

#include "ui/PageId.h"

namespace {

// What the relay did, in order, as "what value".
class StrapRelayTest : public ::testing::Test {
 protected:
  // The callbacks hold this fixture's address and read its fields when called, so pagina and
  // registra may change after the relay is made. Flags pass through std::to_string: true reads 1,
  // false 0.
  StrapRelay relay() {
    StrapRelay::Azioni a;
    a.pagina = [this] { return pagina; };
    a.battitoPaginaFascia = [this](int b) { fatto.push_back("page48 beat " + std::to_string(b)); };
    a.connessionePaginaFascia = [this](bool c) { fatto.push_back("page48 link " + std::to_string(c)); };
    a.connectingPaginaFascia = [this] { fatto.push_back("page48 connecting"); };
    a.fasciaAttivaGara = [this](bool on) { fatto.push_back("race icon " + std::to_string(on)); };
    a.battitoGara = [this](int b) { fatto.push_back("race beat " + std::to_string(b)); };
    // A plain QObject's objectNameChanged plays a report of the strap. The relay gets the
    // connection back and must drop it when switched off, or rapporti would go on counting.
    a.collegaFascia = [this] {
      ++collegamenti;
      return std::vector<QMetaObject::Connection>{
          QObject::connect(&client, &QObject::objectNameChanged, [this] { ++rapporti; })};
    };
    a.attivaConnessioneFascia = [this](bool on) { fatto.push_back("strap " + std::to_string(on)); };
    a.fasciaConnessa = [this](bool c) { fatto.push_back("to camera " + std::to_string(c)); };
    a.beat = [this](int b) { fatto.push_back("logger " + std::to_string(b)); };
    a.registrazioneAttiva = [this] { return registra; };
    a.ultimoBattito = [this](int b) { ultimo = b; };
    return StrapRelay(a);
  }

  int pagina = PageId::kRaceWidgetQuor;
  bool registra = false;
  // No test sends -1, so the 0 kept for a lost strap differs from no call at all.
  int ultimo = -1;
  int collegamenti = 0;
  int rapporti = 0;
  QObject client;
  std::vector<std::string> fatto;
};

TEST_F(StrapRelayTest, SwitchingOnConnectsTheReportsOnceAndOffRemovesThem) {
  StrapRelay r = relay();
  r.abilitaBluetooth(true);
  r.abilitaBluetooth(true);
  EXPECT_EQ(collegamenti, 1);
  EXPECT_EQ(fatto, (std::vector<std::string>{"race icon 1", "strap 1", "race icon 1"}));
  client.setObjectName("report");
  EXPECT_EQ(rapporti, 1);
  fatto.clear();
  r.abilitaBluetooth(false);
  r.abilitaBluetooth(false);
  EXPECT_EQ(fatto, (std::vector<std::string>{"race icon 0", "to camera 0", "strap 0", "race icon 0"}));
  // The name must differ from the last one: Qt emits nothing for an equal name, and the check
  // would pass even with the connection left in place.
  client.setObjectName("no longer");
  EXPECT_EQ(rapporti, 1);
  EXPECT_FALSE(r.isAbilitata());
}

// The switch-on after start-up follows the setting, except on the device
// list, which keeps the strap off for its scan: the strap page it goes
// back to switches it then, with the strap chosen on the list.
TEST_F(StrapRelayTest, TheSwitchOnAfterStartUpLeavesTheDeviceListsStrapOff) {
  const struct {
    const char* what;
    int pagina;
    bool btActive;
    std::vector<std::string> fatto;
    bool acceso;
  } cases[] = {
      {"race screen, strap on", PageId::kRaceWidgetQuor, true, {"race icon 1", "strap 1"}, true},
      {"race screen, strap off", PageId::kRaceWidgetQuor, false, {"race icon 0"}, false},
      {"strap page", PageId::kMenuFascia, true, {"race icon 1", "strap 1"}, true},
      {"device list", PageId::kDispositiviDisponibiliPage, true, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new relay starts switched off, so the strap-off row expects the icon alone: neither the
    // camera nor the strap is told.
    StrapRelay r = relay();
    fatto.clear();
    pagina = c.pagina;
    r.abilitaBluetoothIniziale(c.btActive);
    EXPECT_EQ(fatto, c.fatto);
    EXPECT_EQ(r.isAbilitata(), c.acceso);
  }
  // Back on the strap page, the list's choice is taken up by switching on.
  StrapRelay r = relay();
  pagina = PageId::kDispositiviDisponibiliPage;
  // The relay must still count as off after this call; otherwise the later switch-on would repeat
  // the race icon and leave out "strap 1".
  r.abilitaBluetoothIniziale(true);
  pagina = PageId::kMenuFascia;
  fatto.clear();
  r.abilitaBluetooth(true);
  EXPECT_EQ(fatto, (std::vector<std::string>{"race icon 1", "strap 1"}));
}

TEST_F(StrapRelayTest, EachBeatGoesToThePageOnScreenToTheLoggerWhileRecordingAndIsKept) {
  const struct {
    const char* what;
    int pagina;
    bool registra;
    std::vector<std::string> fatto;
  } cases[] = {
      {"race screen", PageId::kRaceWidgetQuor, false, {"race beat 72"}},
      {"race screen, recording", PageId::kRaceWidgetQuor, true, {"race beat 72", "logger 72"}},
      {"strap page", PageId::kMenuFascia, false, {"page48 beat 72"}},
      {"another page, recording", PageId::kMenuPage, true, {"logger 72"}},
      {"the device list", PageId::kDispositiviDisponibiliPage, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StrapRelay r = relay();
    pagina = c.pagina;
    registra = c.registra;
    fatto.clear();
    // Reset for each case, or the 72 of the case before would hide a missing call.
    ultimo = -1;
    r.aggiornaBattito(72);
    EXPECT_EQ(fatto, c.fatto);
    EXPECT_EQ(ultimo, 72);
  }
}

TEST_F(StrapRelayTest, ALostStrapZeroesTheBeatAndTellsTheCamera) {
  StrapRelay r = relay();
  pagina = PageId::kMenuFascia;
  r.connectingFascia();
  // Unlike an ordinary beat, this zero reaches the race screen while the strap page is showing,
  // and the logger while registra is false.
  r.disconnettiFascia();
  EXPECT_EQ(fatto, (std::vector<std::string>{"page48 connecting", "page48 link 0", "race beat 0",
                                             "to camera 0", "logger 0"}));
  EXPECT_EQ(ultimo, 0);
  fatto.clear();
  pagina = PageId::kRaceWidgetQuor;
  // Off the strap page neither call reaches page48, so the camera's message is the only entry.
  r.connectingFascia();
  r.fasciaConnessa();
  EXPECT_EQ(fatto, std::vector<std::string>{"to camera 1"});
}

}  // namespace
