/*
 * Exports the device's settings files to a folder on a simulated USB key and imports them back,
 * using the keys of the page. The tests pin down the rules of a transfer: an incomplete or damaged
 * set is refused before a device file changes, an export replaces the key's set as a whole, and
 * the device's secrets and own values stay with it. exportAll() and importAll() expect the cursor
 * on row 0 and leave it there. Afterwards the tests compare the last notice, the files on both
 * sides, the settings objects in memory and the calls recorded by the cockpit.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/SettingsTransfer.h"
#include "core/AcquisitionSettings.h"
#include "core/AlarmSettings.h"
#include "core/ContatoriSettings.h"
#include "core/Edition.h"
#include "core/ModalitaGlobale.h"
#include "core/OpzioniSettings.h"
#include "core/Paths.h"
#include "pages/menus/ImportaEsportaSettaggiPage.h"
#include "platform/Mount.h"
#include "sim/SimulatedUsbKey.h"
#include "tests/support/BoardPageFixture.h"
#include "ui/PageId.h"
#include "vehicle/SbkSettings.h"

namespace {

const QString kExported = "<P ALIGN=CENTER>Settaggi esportati correttamente.</P>";
const QString kImported = "<P ALIGN=CENTER>Settaggi importati correttamente.</P>";
// The key plugged in: its files at its device node.
const std::string kKeyFolder = "/dev/sda1/KelvraSettings/";

// Page 44 over the inputs menu, the simulated key plugged in.
class ImportaEsportaSettaggiPageTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    // Visible while no key covers the mount folder, so finding it after a transfer means the key
    // was unmounted.
    writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
    registerBoardPage<ImportaEsportaSettaggiPage>(PageId::kImportaEsportaSettaggiPage);
    standIns();
    open(PageId::kMenuIngressi2Page);
    controller->goToPage(PageId::kImportaEsportaSettaggiPage);
    // A fatal failure in SetUp() keeps the test body from running, so no test presses keys on
    // another page.
    ASSERT_EQ(current(), PageId::kImportaEsportaSettaggiPage);
  }
  void TearDown() override {
    Mount::unmountAllSimulated();
    BoardPageFixture::TearDown();
    // This global outlives the fixture; without the reset, a test that sets it to 1 would hand
    // that mode on to the next test.
    modalitaGlobale = 0;
  }
  void exportAll() {
    // Down to the export row, long DN to run it, then up again: importAll() presses long DN alone
    // and would otherwise start another export.
    press("dD");
    press("u");
  }
  void importAll() { press("D"); }
  // Every settings file of the device, by name.
  std::string deviceFiles() const { return filesIn("/home/root/settings/"); }
  // Every file of a folder, by name.
  std::string filesIn(const std::string& folder) const {
    // Names and contents go into one string, so two snapshots compare in a single check. entryList
    // sorts by name, which keeps the order stable, and subfolders are not entered.
    std::string all;
    for (const QString& name : QDir(QString::fromStdString(root() + folder)).entryList(QDir::Files))
      all += name.toStdString() + "\n" + readFile(folder + name.toStdString());
    return all;
  }

  SimulatedUsbKey key{root()};
};

TEST_F(ImportaEsportaSettaggiPageTest, ExportThenImportBringsTheSettingsBackWithoutTheSecrets) {
  key.inserisci();
  opzioniSettings.setContrast(3);
  opzioniSettings.save();
  acquisitionSettings.setPrefisso("Pista");
  // The four values share the word "secret", so one search of the exported file further down finds
  // any of them, whatever key it stands under.
  acquisitionSettings.setPassword("wifi-secret");
  acquisitionSettings.setPasswordIMAP("mail-secret");
  acquisitionSettings.setCodeIMAP("code-secret");
  acquisitionSettings.setPin("pin-secret");
  acquisitionSettings.save();
  modalitaGlobale = 1;
  salvaModalitaGlobale();
  exportAll();
  ASSERT_EQ(notices->texts, std::vector<QString>{kExported});
  EXPECT_EQ(QDir(QString::fromStdString(root() + kKeyFolder)).entryList(QDir::Files).size(), 10);
  const std::string exported = readFile(kKeyFolder + "acquisitionSettings.cfg");
  EXPECT_NE(exported.find("prefisso=Pista\n"), std::string::npos);
  for (const std::string& secret : SettingsTransfer::kSegreti) {
    SCOPED_TRACE(secret);
    EXPECT_EQ(exported.find("\n" + secret + "="), std::string::npos);
  }
  EXPECT_EQ(exported.find("secret"), std::string::npos);
  EXPECT_EQ(readFile(kKeyFolder + "opzioniSettings.cfg"),
            readFile("/home/root/settings/opzioniSettings.cfg"));
  EXPECT_TRUE(exists("/media/usbkey/verificaMontaggioChiavetta.abc")) << "unmounted";

  // Changed on the device, then back from the key: the passwords stay the device's.
  opzioniSettings.setContrast(7);
  acquisitionSettings.setPrefisso("Altro");
  // Set in memory and not saved: the import has to keep the value in use, and this is the value
  // the file must hold afterwards.
  acquisitionSettings.setPassword("new-wifi");
  modalitaGlobale = 0;
  // Takes away what has been pushed so far, so that the check after the import sees the import's
  // own pushes.
  pushes();
  importAll();
  ASSERT_EQ(notices->texts.back(), kImported);
  EXPECT_EQ(opzioniSettings.getContrast(), 3u);
  EXPECT_EQ(saved("opzioniSettings.cfg", "contrast"), "3");
  EXPECT_EQ(acquisitionSettings.getPrefisso(), "Pista");
  EXPECT_EQ(acquisitionSettings.getPassword(), "new-wifi");
  EXPECT_EQ(acquisitionSettings.getPasswordIMAPCached(), "mail-secret");
  EXPECT_EQ(acquisitionSettings.getCodeIMAPCached(), "code-secret");
  EXPECT_EQ(acquisitionSettings.getPin(), "pin-secret");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "password"), "new-wifi");
  EXPECT_EQ(modalitaGlobale, 1);
  EXPECT_FALSE(pushes().empty()) << "every setting to the board";
  EXPECT_EQ(cockpit->elenchiIndirizzi, 1);
  EXPECT_EQ(cockpit->aggiornaSfondoCalls, 1);
  EXPECT_EQ(cockpit->inviaCredenzialiCalls, 1) << "the new account to the lap service";
  EXPECT_EQ(cockpit->inviaPrefissoCalls, 1) << "the new prefix to the announcer";
  EXPECT_EQ(caption(0), "Importa settaggi da USB");
  // The import works through files with this ending, which must be gone once they have taken their
  // places.
  EXPECT_FALSE(exists("/home/root/settings/opzioniSettings.cfg.import"));
}

TEST_F(ImportaEsportaSettaggiPageTest, AnotherDashboardsSetUpKeepsThisDevicesOwnValues) {
  key.inserisci();
  exportAll();
  // These values are set after the export and not saved, so neither the key nor the device's files
  // hold them: the import has to take them from memory.
  acquisitionSettings.setNomeGopro("MyCamera");
  acquisitionSettings.setAddressGopro("11:22:33:44:55:66");
  acquisitionSettings.setPasswordHot("hot-secret");
  alarmSettings.setSpegnimenti(4);
  // The other dashboard's files: its own camera, count and passwords.
  std::string other = readFile(kKeyFolder + "acquisitionSettings.cfg");
  other += "nomeGopro=Other\nAddressGopro=AA:AA:AA:AA:AA:AA\npasswordHot=given\n";
  writeFile(kKeyFolder + "acquisitionSettings.cfg", other);
  writeFile(kKeyFolder + "alarmSettings.cfg", "spegnimenti=99\n");
  importAll();
  ASSERT_EQ(notices->texts.back(), kImported);
  EXPECT_EQ(acquisitionSettings.getNomeGopro(), "MyCamera");
  EXPECT_EQ(acquisitionSettings.getAddressGopro(), "11:22:33:44:55:66");
  EXPECT_EQ(acquisitionSettings.getPasswordHot(), "given") << "a password the key holds is taken";
  EXPECT_EQ(alarmSettings.getSpegnimenti(), 4u);
  EXPECT_EQ(saved("alarmSettings.cfg", "spegnimenti"), "4");
}

TEST_F(ImportaEsportaSettaggiPageTest, AnIncompleteOrDamagedSetChangesNothing) {
  key.inserisci();
  exportAll();
  opzioniSettings.setContrast(5);
  opzioniSettings.save();
  const std::string before = deviceFiles();
  // Each row spoils one file, and reason is the end of the expected notice. The CAN copy breaks
  // off inside its second entry. The "\x7f" stands apart from "ELF" because E is a hexadecimal
  // digit and would otherwise be read as part of the escape.
  const struct {
    const char* what;
    std::string file;
    std::string content;  // empty: the file removed
    std::string reason;
  } cases[] = {
      {"a file missing", "opzioniSettings.cfg", "", "opzioniSettings.cfg: file mancante"},
      {"a copy cut short", "canSettings.cfg", "C,1=a,b\nC,2=", "canSettings.cfg: file non valido"},
      {"no settings file", "alarmSettings.cfg",
       "\x7f"
       "ELF binary\n",
       "alarmSettings.cfg: file non valido"},
      {"key=value lines of none of its keys", "opzioniSettings.cfg", "nome=valore\naltro=1\n",
       "opzioniSettings.cfg: file non valido"},
      {"another class's file", "alarmSettings.cfg", "contrast=3\nlanguage=1\n",
       "alarmSettings.cfg: file non valido"},
      {"a value its class cannot read", "opzioniSettings.cfg", "contrast=tre\nlanguage=1\n",
       "opzioniSettings.cfg: file non valido"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The good copy is written back at the end of the pass, so that each case meets a set with a
    // single fault.
    const std::string keep = readFile(kKeyFolder + c.file);
    if (c.content.empty())
      QFile::remove(QString::fromStdString(root() + kKeyFolder + c.file));
    else
      writeFile(kKeyFolder + c.file, c.content);
    importAll();
    EXPECT_EQ(
        notices->texts.back(),
        QString::fromStdString("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Almeno un file non "
                               "valido<br>" +
                               c.reason + "</P>"));
    EXPECT_EQ(deviceFiles(), before);
    EXPECT_EQ(opzioniSettings.getContrast(), 5u);
    EXPECT_EQ(cockpit->aggiornaSfondoCalls, 0);
    writeFile(kKeyFolder + c.file, keep);
  }
  // The counters, the mode and the shift lights may be missing.
  for (const char* optional : {"contatoriSettings.cfg", "modalitaGlobale.cfg", "sbkSettings.cfg"})
    QFile::remove(QString::fromStdString(root() + kKeyFolder + optional));
  importAll();
  EXPECT_EQ(notices->texts.back(), kImported);
}

// An export that fails half-way (the key fills up) leaves the key's earlier
// set whole, not a mix of old and new files that an import would take.
TEST_F(ImportaEsportaSettaggiPageTest, AFailedExportLeavesTheKeysEarlierSetWhole) {
  key.inserisci();
  exportAll();
  const std::string earlier = filesIn(kKeyFolder);
  // The new values are saved at once because the sizes of the new files enter the capacity worked
  // out below.
  conversionSettings.setTempopit(12);
  conversionSettings.salva();
  opzioniSettings.setContrast(7);
  opzioniSettings.save();
  // Room for the first two files of the new set, not for the third.
  long long used = 0;
  for (const QString& name : QDir(QString::fromStdString(root() + kKeyFolder)).entryList(QDir::Files))
    used += static_cast<long long>(readFile(kKeyFolder + name.toStdString()).size());
  // The earlier set counts in full because the new one is written beside it. Two new files and 50
  // spare bytes fit, so the export has to break off at the third. The sum relies on the vehicle
  // and counter files being written first and on the third being larger than 50 bytes.
  key.setCapacita(used +
                  static_cast<long long>(readFile("/home/root/settings/conversionSettings.cfg").size() +
                                         readFile("/home/root/settings/contatoriSettings.cfg").size()) +
                  50);
  exportAll();
  ASSERT_FALSE(notices->texts.empty());
  EXPECT_NE(notices->texts.back().indexOf("Esportazione non riuscita"), -1)
      << notices->texts.back().toStdString();
  EXPECT_EQ(filesIn(kKeyFolder), earlier);
  EXPECT_EQ(QDir(QString::fromStdString(root() + "/dev/sda1")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList{"KelvraSettings"});

  // Room again: the whole new set replaces the earlier one.
  key.setCapacita(-1);
  exportAll();
  EXPECT_EQ(notices->texts.back(), kExported);
  EXPECT_EQ(readFile(kKeyFolder + "opzioniSettings.cfg"),
            readFile("/home/root/settings/opzioniSettings.cfg"));
  EXPECT_EQ(readFile(kKeyFolder + "conversionSettings.cfg"),
            readFile("/home/root/settings/conversionSettings.cfg"));

  // The key pulled between the export's two renames: the earlier set, moved
  // aside, is taken back by the next transfer.
  ASSERT_TRUE(QDir().rename(QString::fromStdString(root() + "/dev/sda1/KelvraSettings"),
                            QString::fromStdString(root() + "/dev/sda1/KelvraSettings.vecchia")));
  // The key holds 7 from the second export, so reading 7 after the import proves that the folder
  // moved aside was found and used.
  opzioniSettings.setContrast(2);
  importAll();
  EXPECT_EQ(notices->texts.back(), kImported);
  EXPECT_EQ(opzioniSettings.getContrast(), 7u);
}

// The export first saves the vehicle file, so that the key gets the values
// in use: when that save is not written, the export is not made either.
TEST_F(ImportaEsportaSettaggiPageTest, AnExportWhoseVehicleFileIsNotWrittenIsNotMade) {
  key.inserisci();
  exportAll();
  const std::string earlier = filesIn(kKeyFolder);
  // Changed in memory alone, so the export's own save is what would bring the 12 into the file;
  // that save is blocked next.
  conversionSettings.setTempopit(12);
  blockSave("/home/root/settings/conversionSettings.cfg");
  exportAll();
  ASSERT_FALSE(notices->texts.empty());
  EXPECT_NE(notices->texts.back().indexOf("Esportazione non riuscita"), -1)
      << notices->texts.back().toStdString();
  EXPECT_EQ(filesIn(kKeyFolder), earlier);
}

TEST_F(ImportaEsportaSettaggiPageTest, AFileThatCannotTakeItsPlaceIsTold) {
  key.inserisci();
  exportAll();
  // The device's options file cannot be replaced.
  QFile::remove(QString::fromStdString(root() + "/home/root/settings/opzioniSettings.cfg"));
  // A file cannot be renamed onto a folder, so the last step of the import fails for this file.
  // The system's error text, "Is a directory", ends up in the notice.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(root() + "/home/root/settings/opzioniSettings.cfg")));
  pushes();
  importAll();
  ASSERT_FALSE(notices->texts.empty());
  EXPECT_EQ(notices->texts.back(),
            "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Almeno un file non valido<br>"
            "opzioniSettings.cfg: Is a directory</P>");
  EXPECT_TRUE(pushes().empty()) << "nothing to the board";
  EXPECT_EQ(caption(0), "Importa settaggi da USB");
  EXPECT_TRUE(exists("/media/usbkey/verificaMontaggioChiavetta.abc")) << "unmounted";
  EXPECT_TRUE(QDir(QString::fromStdString(root() + "/home/root/settings"))
                  .entryList(QStringList{"*.import"}, QDir::Files)
                  .isEmpty());
}

TEST_F(ImportaEsportaSettaggiPageTest, ASaveThatDoesNotTakeChangesNothing) {
  key.inserisci();
  exportAll();
  // Saved before the snapshot, so that file and object agree and a change in either one shows.
  acquisitionSettings.setPassword("device-secret");
  acquisitionSettings.save();
  alarmSettings.setSpegnimenti(4);
  alarmSettings.save();
  const std::string before = deviceFiles();
  // Empty files on the key: each object is saved in full before it takes its
  // place, and the device's storage takes no file of that size.
  for (const QString& name : QDir(QString::fromStdString(root() + kKeyFolder)).entryList(QDir::Files))
    writeFile(kKeyFolder + name.toStdString(), "");
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit unlimited = limit;
  // With a limit of 16 bytes, a write beyond that size fails. SIGXFSZ is ignored above because its
  // default action ends the process. Just the soft limit is lowered, so the process may raise it
  // again without privileges.
  limit.rlim_cur = 16;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  importAll();
  ::setrlimit(RLIMIT_FSIZE, &unlimited);
  // The old limit is back before the first check: a failed ASSERT returns at once and would
  // otherwise leave the limit on for the tests that follow.
  ASSERT_FALSE(notices->texts.empty());
  EXPECT_EQ(notices->texts.back(),
            "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Almeno un file non valido<br>"
            "conversionSettings.cfg: memoria interna non scrivibile</P>");
  EXPECT_EQ(deviceFiles(), before);
  EXPECT_EQ(acquisitionSettings.getPassword(), "device-secret");
  EXPECT_EQ(alarmSettings.getSpegnimenti(), 4u);
  EXPECT_TRUE(QDir(QString::fromStdString(root() + "/home/root/settings"))
                  .entryList(QStringList{"*.import*"}, QDir::Files)
                  .isEmpty());
}

// New settings files in place, all of them or those before a file that could
// not take its place: connman's service file is written again from them and
// the mail clients take the stored account, so that a new network or mail
// account works without a new start. An import refused before any file moved
// changes neither. The Bluetooth-only edition has no WiFi client and no mail.
TEST_F(ImportaEsportaSettaggiPageTest, TheWifiClientAndTheMailFollowTheFilesPutInPlace) {
  key.inserisci();
  exportAll();
  const std::string settings = "/home/root/settings/";
  // The cases build on one another: the second removes the options file from the key, and the
  // third puts it back from the device's copy before a folder takes that copy's place. The folder
  // stays there, so the third case has to be the last.
  const struct {
    const char* what;
    std::function<void()> prepare;
    bool filesMoved;
  } cases[] = {
      {"complete", [] {}, true},
      {"refused: a file missing on the key",
       [&] { QFile::remove(QString::fromStdString(root() + kKeyFolder + "opzioniSettings.cfg")); }, false},
      {"broken off: the options file cannot take its place",
       [&] {
         writeFile(kKeyFolder + "opzioniSettings.cfg", readFile(settings + "opzioniSettings.cfg"));
         QFile::remove(QString::fromStdString(root() + settings + "opzioniSettings.cfg"));
         ASSERT_TRUE(QDir().mkpath(QString::fromStdString(root() + settings + "opzioniSettings.cfg")));
       },
       true},
  };
  const bool connections = !Edition::bluetoothOnly;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The recorded calls add up over the whole test, so each pass starts from empty lists and a
    // zero count.
    cockpit->wifiCalls.clear();
    cockpit->mailCalls.clear();
    cockpit->aggiornaSfondoCalls = 0;
    c.prepare();
    importAll();
    const bool follows = c.filesMoved && connections;
    EXPECT_EQ(cockpit->wifiCalls, follows ? std::vector<std::string>{"config /var/lib/connman/wifi.config"}
                                          : std::vector<std::string>{});
    EXPECT_EQ(cockpit->mailCalls,
              follows ? std::vector<std::string>{"ricaricaCredenzialiMail"} : std::vector<std::string>{});
    // The background is refreshed whenever files moved, in either edition, while WiFi and mail
    // also depend on the edition.
    EXPECT_EQ(cockpit->aggiornaSfondoCalls, c.filesMoved ? 1 : 0);
    EXPECT_TRUE(exists("/media/usbkey/verificaMontaggioChiavetta.abc")) << "unmounted";
  }
}

TEST_F(ImportaEsportaSettaggiPageTest, RowsAndTheKeyMissing) {
  EXPECT_EQ(cursor(), 0);
  // The two rows wrap around: up from row 0 ends on row 1, and down from row 1 ends on row 0.
  press("u");
  EXPECT_EQ(cursor(), 1);
  press("d");
  EXPECT_EQ(cursor(), 0);
  // The key was never plugged in here, so the import ends with a notice and the row shows its
  // usual caption again.
  press("D");
  ASSERT_EQ(notices->texts.size(), 1u);
  EXPECT_NE(notices->texts[0].indexOf("Chiavetta non accessibile"), -1);
  EXPECT_EQ(caption(0), "Importa settaggi da USB");
  screenshot("page44_ImportaEsportaSettaggiPage");
  // Leaves from row 1, so the check after reopening shows that the cursor starts again on row 0.
  press("dU");
  EXPECT_EQ(current(), PageId::kMenuIngressi2Page);
  controller->goToPage(PageId::kImportaEsportaSettaggiPage);
  EXPECT_EQ(cursor(), 0);
}

}  // namespace
