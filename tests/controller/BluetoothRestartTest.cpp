/*
 * Checks how Bluetooth restarts are rationed and how the restart script is written. The first test
 * hands the object a settable clock and three callbacks that note their names, so the limit and
 * the order of the steps both show in one list. The second writes the script under the test's root
 * folder, first with the target folder absent, then present.
 */
#include "controller/BluetoothRestart.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/RootFolder.h"
#include "platform/ShellCommand.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RootTest.h"

namespace {

class BluetoothRestartTest : public RootTest {};

TEST_F(BluetoothRestartTest, AtMostOneRestartAMinuteTheFirstAtOnceBothClientsPreparedFirst) {
  std::int64_t adesso = 5000000;
  std::vector<std::string> passi;
  BluetoothRestart::Azioni azioni;
  azioni.adessoMs = [&adesso] { return adesso; };
  azioni.preparaRiavvioGopro = [&passi] { passi.push_back("gopro"); };
  azioni.preparaRiavvioFascia = [&passi] { passi.push_back("fascia"); };
  azioni.riavviaBluetooth = [&passi] { passi.push_back("restart"); };
  BluetoothRestart riavvio(azioni);
  const struct {
    const char* what;
    std::int64_t dopoMs;  // after the request before
    bool eseguito;
  } richieste[] = {
      {"the first at once", 0, true},
      {"30 s later: ignored", 30000, false},
      {"60 s after the last restart: still ignored", 30000, false},
      {"61 s after it", 1000, true},
      {"59 s later", 59000, false},
      {"a minute and more after the last", 2000, true},
  };
  // One object serves all rows, so each builds on the time left by those before. The limit counts
  // from the last restart carried out, not the last request: after the restart at 5000000, the
  // ignored requests at 5030000 and 5060000 leave that mark alone, and 5061000 passes.
  for (const auto& r : richieste) {
    SCOPED_TRACE(r.what);
    adesso += r.dopoMs;
    passi.clear();
    riavvio.gestisciRiavvioBt();
    const std::vector<std::string> attesi =
        r.eseguito ? std::vector<std::string>{"gopro", "fascia", "restart"} : std::vector<std::string>{};
    EXPECT_EQ(passi, attesi);
  }
}

TEST_F(BluetoothRestartTest, TheRestartScriptIsWrittenWholeForRootAlone) {
  ShellCommand::clearRecorded();
  {
    LogCapture log;
    BluetoothRestart::scriviRestartBt();
    EXPECT_TRUE(log.contains("ERROR: errore sctittura file restart BT: file non aperto")) << "no folder yet";
    EXPECT_TRUE(ShellCommand::recorded().empty());
  }
  // Writing a file here creates the folder whose absence made the first call fail.
  writeFile("/home/root/.keep", "");
  BluetoothRestart::scriviRestartBt();
  EXPECT_EQ(
      readFile("/home/root/restartBt.sh"),
      "connmanctl disable bluetooth\nsleep 1\nhciconfig hci0 down\nsleep 1\n/etc/init.d/bluetooth stop\n"
      "sleep 1\nrmmod btusb\nsleep 3\nmodprobe btusb\nsleep 1\n/etc/init.d/bluetooth start\nsleep 1\n"
      "connmanctl enable bluetooth\n");
  // Run as root, so writable by root alone: no chmod 777 any more.
  struct stat info {};
  ASSERT_EQ(::stat(RootFolder::resolve("/home/root/restartBt.sh").c_str(), &info), 0);
  // The mask takes in setuid, setgid and sticky too, so none of them may be set.
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  EXPECT_TRUE(ShellCommand::recorded().empty());
}

}  // namespace
