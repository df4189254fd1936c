#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <functional>
#include <string>

#include "core/AlarmSettings.h"
#include "core/Edition.h"
#include "core/OpzioniSettings.h"
#include "core/Paths.h"
#include "platform/Mount.h"
#include "sim/SimulatedUsbKey.h"
#include "tests/pages/team/TeamPageTest.h"
#include "tests/support/QtPrinters.h"
#include "vehicle/ConversionSettings.h"

namespace {

// In page order, as the values are compared with cursor(). The first two rows are only displayed
// and the cursor passes over them.
enum Riga {
  kSoftware,
  kFirmware,
  kStandby,
  kLuminosita,
  kPilota,
  kModello,
  kLed,
  kRipristino,
  kAggiornamento
};

// Shown as soon as an update is asked for, before the outcome is known, so it comes first in every
// list of notices expected from that row.
const QString kNonToccare = "<P ALIGN=CENTER> ATTENTION <br> DON'T TOUCH THE BUTTONS </P>";

// Page 65 from the team's race page.
class OpzioniSBKTest : public TeamPageTest {
 protected:
  void SetUp() override {
    TeamPageTest::SetUp();
    // A mounted key hides this file, so the tests can tell from its presence whether the key is
    // mounted.
    writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
  }
  void TearDown() override {
    // The update leaves the key mounted when it opens another page, so the mount is undone before
    // the base fixture ends.
    Mount::unmountAllSimulated();
    TeamPageTest::TearDown();
  }
  void apriOpzioni() {
    gara();
    // The race page is shown first because the options page is entered from there, and one test
    // has to find its way back to it.
    controller->showPage(PageId::kSbkRacePage);
    controller->goToPage(PageId::kOpzioniSBK);
    ASSERT_EQ(current(), PageId::kOpzioniSBK);
  }
  // A row's value stepped while editing, then the edit ended.
  void modifica(int riga, const std::string& tasti) {
    vaiA(riga);
    // With no keys given, this opens and closes the edit without a step, which the model test uses
    // to show that nothing is stored.
    press("D" + tasti + "U");
  }
  QDialog* conferma() const {
    // Only a visible dialog counts: one that is closed but still a child of the page must not be
    // taken for an open question.
    for (QDialog* d : top()->findChildren<QDialog*>())
      if (d->isVisible()) return d;
    return nullptr;
  }

  SimulatedUsbKey key{root()};
};

// The firmware version is the one the acquisition thread's reads found; a
// show reads nothing from the board.
TEST_F(OpzioniSBKTest, TheFirmwareVersionComesFromThePacketReads) {
  // The cases build on each other: no answer yet, then a version, then a board gone silent, where
  // the version found before must give way to the dashes.
  const struct {
    const char* what;
    std::function<void()> passo;
    const char* versione;
  } casi[] = {
      {"before the board's first answer", [] {}, "---"},
      {"the board answered", [this] { readBoardVersion(4, 2); }, "2-4"},
      {"the board not answering",
       [this] {
         // The board is made silent first and read afterwards. It is that failed read which clears
         // the version, not the opening of the page.
         board->silenziosaPer(60000);
         i2c->leggiDati(0, true, true);
       },
       "---"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    c.passo();
    // The count is taken just before the page opens, so any read made by the show itself would
    // raise it.
    const int letture = board->letture();
    apriOpzioni();
    EXPECT_EQ(value(kFirmware), c.versione);
    EXPECT_EQ(board->letture(), letture) << "the show read the board";
  }
}

// Each row is pushed further than its range to show that it stops instead of wrapping: twelve
// steps up from 0h give 10h, and twelve down from 10 give 0.
TEST_F(OpzioniSBKTest, TheRowsAndTheirLimits) {
  apriOpzioni();
  EXPECT_EQ(titolo(), "Options R1 WSBK ");
  EXPECT_EQ(value(kSoftware), Edition::bluetoothOnly ? "GORVEL 4.1" : "BRASK 10.1");
  EXPECT_EQ(value(kStandby), " 0h");
  EXPECT_EQ(value(kLuminosita), "10");
  EXPECT_EQ(value(kPilota), "PILOTA 2");
  EXPECT_EQ(value(kModello), "Yamaha R1");
  EXPECT_EQ(value(kLed), "Medium");
  EXPECT_EQ(cursor(), kStandby);
  // From the first selectable row one step up wraps to the last, past software and firmware, and
  // one step down comes back.
  EXPECT_EQ(cursori("u"), std::vector<int>{kAggiornamento}) << "the version rows are never selected";
  EXPECT_EQ(cursori("d"), std::vector<int>{kStandby});
  screenshot("page65_OpzioniSBK");
  const struct {
    const char* what;
    int riga;
    std::string tasti;
    const char* valore;
  } cases[] = {
      {"stand-by up to 10, no further", kStandby, std::string(12, 'u'), "10h"},
      {"luminosity down to 0, no further", kLuminosita, std::string(12, 'd'), " 0"},
      {"LED power up to High, no further", kLed, "uuu", "High"},
      {"the rider toggles", kPilota, "d", "PILOTA 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    modifica(c.riga, c.tasti);
    EXPECT_EQ(value(c.riga), c.valore);
  }
  EXPECT_EQ(current(), PageId::kOpzioniSBK);
  pushes();
  press("U");
  EXPECT_EQ(current(), PageId::kMenuPage) << "without the team's code, the main menu";
  // Nothing was left to save by hand: leaving the page writes three files, with the luminosity
  // under the key contrast and High as LED power 2.
  EXPECT_EQ(saved("opzioniSettings.cfg", "standByTime"), "10");
  EXPECT_EQ(saved("opzioniSettings.cfg", "contrast"), "0");
  EXPECT_EQ(saved("alarmSettings.cfg", "ledPower"), "2");
  EXPECT_EQ(saved("conversionSettings.cfg", "PILOTA1_SBK"), "1");
  const std::vector<int> comandi = pushedCommands();
  // Comparing whole vectors checks the order as well, and that no other command was sent.
  EXPECT_EQ(comandi, (std::vector<int>{0x80, 0x84, 0x83})) << "stand-by, LED and luminosity, gear ratios";
}

// A model is compared by what the rider ends up with, not by whether the row was touched: one step
// up and one down again must send no notice and leave the stored code alone.
TEST_F(OpzioniSBKTest, AModelIsStoredOnlyWhenChanged) {
  const struct {
    const char* what;
    const char* file;
    const char* mostrato;
    std::string tasti;
    bool cambiato;
  } cases[] = {
      {"the team's code reads as 8 and stays", "I,TIPO_SENSORE_ACQUA=65\n", "Yamaha R1", "", false},
      {"the GMT94 key shows its model", "I,TIPO_SENSORE_ACQUA=8\nI,GMT94=1\n", "R1 GMT94 15-17", "", false},
      {"there and back again stores nothing", "I,TIPO_SENSORE_ACQUA=8\n", "Yamaha R1", "ud", false},
      {"another model", "I,TIPO_SENSORE_ACQUA=8\n", "Yamaha R1", "u", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("/home/root/settings/conversionSettings.cfg", c.file);
    // The settings are built anew from the file just written. Without this the page would still
    // work on the values of the previous case.
    conversionSettings = ConversionSettings(PATH_SETTINGS_DIR + "conversionSettings.cfg");
    // The code as it stands in the file. For the team's code this is 65, although the page works
    // with 8, so a needless save would be seen here.
    const std::string prima = saved("conversionSettings.cfg", "I,TIPO_SENSORE_ACQUA");
    apriOpzioni();
    EXPECT_EQ(value(kModello), c.mostrato);
    modifica(kModello, c.tasti);
    const QString scelto = value(kModello);
    // Notices and calls from opening the page or from earlier cases are dropped, so the checks see
    // only what leaving does.
    notices->texts.clear();
    cockpit->modelCalls.clear();
    pushes();
    press("U");
    const std::vector<int> comandi = pushedCommands();
    if (c.cambiato) {
      EXPECT_EQ(notices->texts, std::vector<QString>{"<P ALIGN=CENTER><br> Bike model configured <br></P>"});
      EXPECT_EQ(cockpit->modelCalls, std::vector<std::string>{"aggiornaTipoMotoI2C"});
      EXPECT_NE(scelto, c.mostrato);
      // The CAN profile goes out ahead of the other commands here, whereas with the model
      // unchanged the same 0x83 comes last.
      EXPECT_EQ(comandi.front(), 0x83) << "the new model's CAN profile first";
    } else {
      EXPECT_TRUE(notices->texts.empty());
      EXPECT_TRUE(cockpit->modelCalls.empty());
      EXPECT_EQ(saved("conversionSettings.cfg", "I,TIPO_SENSORE_ACQUA"), prima);
    }
  }
}

// A long DN only opens the question. In it a short UP cancels and a short DN confirms, and the
// reset counter shows which of them took effect.
TEST_F(OpzioniSBKTest, TheRestoreAsksFirst) {
  apriOpzioni();
  vaiA(kRipristino);
  press("D");
  ASSERT_NE(conferma(), nullptr);
  EXPECT_NE(conferma()->findChild<QLabel*>()->text().indexOf("DN to confirm UP to cancel"), -1);
  screenshot("page65_OpzioniSBK_confirm");
  press("UD");
  EXPECT_NE(conferma(), nullptr) << "the long presses do nothing";
  press("u");
  EXPECT_EQ(conferma(), nullptr);
  EXPECT_EQ(cockpit->factoryResets, 0);
  EXPECT_EQ(cursor(), kRipristino);
  opzioniSettings.setStandByTime(3);
  // Plays the part of the reset by putting the stand-by time back from 3 to 0, so the value
  // checked afterwards proves that the page reads its settings again.
  cockpit->onFactoryReset = [] { opzioniSettings.setStandByTime(0); };
  press("Dd");
  EXPECT_EQ(cockpit->factoryResets, 1);
  EXPECT_EQ(notices->texts, std::vector<QString>{"<P ALIGN=CENTER>System restored</P>"});
  EXPECT_EQ(value(kStandby), " 0h") << "the restored values shown";
  EXPECT_EQ(cursor(), kRipristino);
  press("U");
  EXPECT_EQ(current(), PageId::kMenuPage);
}

// A restore whose files were not all written is told as not saved.
TEST_F(OpzioniSBKTest, ARestoreNotWrittenIsToldSo) {
  apriOpzioni();
  vaiA(kRipristino);
  // The reset still runs and is counted, but it reports that its files were not written. The
  // notice must then be the error and not the confirmation.
  cockpit->factoryResetWritten = false;
  press("Dd");
  EXPECT_EQ(cockpit->factoryResets, 1);
  EXPECT_EQ(notices->texts, std::vector<QString>{"<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>"
                                                 "Impostazioni non salvate:<br>memoria non scrivibile</P>"});
  EXPECT_EQ(cursor(), kRipristino);
}

TEST_F(OpzioniSBKTest, TheUpdateFromTheKeyOpensThePageOfItsFile) {
  // Firmware is looked for first and wins when both files are there. Only the program makes a
  // booking with the cockpit, and only the firmware case repeats the warning.
  const struct {
    const char* what;
    bool firmware;
    bool programma;
    int pagina;
    std::vector<QString> avvisi;
    int prenotazioni;
  } cases[] = {
      {"firmware wins", true, true, PageId::kFirmwarePage, {kNonToccare, kNonToccare}, 0},
      {"the program", false, true, PageId::kSoftwarePage, {kNonToccare}, 1},
      {"neither",
       false,
       false,
       PageId::kOpzioniSBK,
       {kNonToccare, "<P ALIGN=CENTER> ATTENTION <br> Files not corrected </P>"},
       0},
  };
  key.inserisci();
  // The edition's own images, in the key's folder.
  const auto immagine = [](const BoardPath& percorso) {
    // Swaps the mount folder at the front of the path for the folder of the simulated device, so
    // the file lies on the key and appears at the expected place once it is mounted.
    return "/dev/sda1/" +
           std::string(percorso.boardText()).substr(std::string(PATH_USB_MOUNT.boardText()).size());
  };
  const std::string firmware = immagine(PATH_USB_FIRMWARE);
  const std::string programma = immagine(PATH_USB_PROGRAM);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Files of the previous case would still be on the key and could decide this one, so both are
    // removed first.
    QFile::remove(QString::fromStdString(root() + firmware));
    QFile::remove(QString::fromStdString(root() + programma));
    if (c.firmware) writeFile(firmware, ":00000001FF\n");
    if (c.programma) writeFile(programma, "program");
    cockpit->aggiornamentoSoftwareBookings = 0;
    apriOpzioni();
    notices->texts.clear();
    vaiA(kAggiornamento);
    press("D");
    EXPECT_EQ(current(), c.pagina);
    EXPECT_EQ(notices->texts, c.avvisi);
    EXPECT_EQ(cockpit->aggiornamentoSoftwareBookings, c.prenotazioni);
    // The marker is visible only when nothing is mounted. The key must be released if the page
    // stays, and kept if an update page opens that still has to read from it.
    EXPECT_EQ(exists("/media/usbkey/verificaMontaggioChiavetta.abc"), c.pagina == PageId::kOpzioniSBK)
        << "the key stays mounted for the update page";
    Mount::unmountAllSimulated();
  }
}

// No key is plugged in, so two notices come: the usual warning and then the failure. The cursor
// stays on its row with no edit left open.
TEST_F(OpzioniSBKTest, AKeyThatCannotBeMountedIsTold) {
  apriOpzioni();
  vaiA(kAggiornamento);
  press("D");
  ASSERT_EQ(notices->texts.size(), 2u);
  EXPECT_TRUE(notices->texts[1].contains("USB key not available."));
  EXPECT_EQ(current(), PageId::kOpzioniSBK);
  EXPECT_EQ(cursor(), kAggiornamento);
  EXPECT_FALSE(isEditing(kAggiornamento));
}

// The team's code is read as 8 by everything else; the way back to its race
// page looks at the stored code.
TEST_F(OpzioniSBKTest, TheTeamsCodeLeadsBackToTheRacePage) {
  writeFile("/home/root/settings/conversionSettings.cfg", "I,TIPO_SENSORE_ACQUA=65\n");
  conversionSettings = ConversionSettings(PATH_SETTINGS_DIR + "conversionSettings.cfg");
  // The getter turns the stored 65 into 8, so it cannot tell the team's bike from a plain one.
  // Only the code in the file can decide where a long UP leads.
  EXPECT_EQ(conversionSettings.getTipoMoto(), 8u);
  apriOpzioni();
  press("U");
  EXPECT_EQ(current(), PageId::kSbkRacePage);
}

}  // namespace
