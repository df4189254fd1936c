#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <fstream>
#include <string>

#include "acquisition/FirmwareUpload.h"
#include "acquisition/UsbKeyMount.h"
#include "core/Paths.h"
#include "pages/menus/FirmwarePage.h"
#include "platform/Mount.h"
#include "platform/SerialLine.h"
#include "sim/SimulatedSerial2.h"
#include "sim/SimulatedUsbKey.h"
#include "tests/support/BoardPageFixture.h"
#include "ui/PageId.h"

namespace {

// Intel HEX records: the last two digits are a checksum over the rest, so one changed digit makes
// a record invalid. kEnd is the end-of-file record.
const std::string kRecord1 = ":10010000214601360121470136007EFE09D2190140";
const std::string kRecord2 = ":100110002146017E17C20001FF5F16002148011928";
const std::string kEnd = ":00000001FF";
const char* const kFailure =
    "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Aggiornamento fallito.<br>";

// Page 21 over the options page, the key mounted with its HEX file, serial
// line 2 a pseudo-terminal whose far end is the simulator's bootloader.
class FirmwarePageTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    // A marker in the mount folder: a mounted key covers it, so keyMounted() takes its absence for
    // a mounted key.
    writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
    // The factory's arguments: the page asks again at each upload.
    cockpit->registerPage(PageId::kFirmwarePage, [this](QStackedWidget* parent) -> QWidget* {
      return new FirmwarePage(parent, controller.get(), cockpit.get(), i2c.get(), -1, false);
    });
    standIns();
  }
  void TearDown() override {
    Mount::unmountAllSimulated();
    BoardPageFixture::TearDown();
    board2.reset();
  }
  // The bootloader, as the scenario sets it, and the line open on the dashboard's side.
  void startBoard(int silentFrom = -1, int failAt = 0) {
    // The defaults mean no fault. With silentFrom 0 even the command stays unanswered, with 1 the
    // board goes quiet after it; failAt is the record at which the board gives up.
    board2 = std::make_unique<SimulatedSerial2>(root(), root() + "/serial2.log");
    board2->setImmagineFirmware(root() + "/received.hex");
    board2->setBootloaderSilenteDa(silentFrom);
    board2->setBootloaderFallisceA(failAt);
    // The board's end comes first, as it provides the terminal that the line opens. A failed
    // ASSERT ends just this helper, and the calling test goes on.
    ASSERT_TRUE(board2->apri());
    ASSERT_TRUE(line.open());
    cockpit->seriale2Aperta = true;
    cockpit->fdSeriale2 = line.descriptor();
  }
  void start(const std::string& image) {
    key.inserisci();
    // The edition's image name, on the key while it is out.
    const std::string nome =
        std::string(PATH_USB_FIRMWARE.boardText()).substr(std::string(PATH_USB_MOUNT.boardText()).size());
    writeFile(key.contenuto().substr(root().size()) + "/" + nome, image);
    ASSERT_TRUE(UsbKeyMount::montaChiavetta());
    open(PageId::kOpzioniPage);
    controller->goToPage(PageId::kFirmwarePage);
  }
  bool waitForTheEnd(int ms) {
    // qWaitFor keeps the event loop running, so the upload can proceed meanwhile; it returns false
    // when the time runs out.
    return QTest::qWaitFor([this] { return current() != PageId::kFirmwarePage; }, ms);
  }
  QString progress() const { return top()->findChild<QLabel*>()->text(); }
  bool keyMounted() const { return !exists("/media/usbkey/verificaMontaggioChiavetta.abc"); }
  // The sentences the board's end received.
  std::string serialLog() const { return readFile("/serial2.log"); }

  SimulatedUsbKey key{root()};
  SerialLine line{root() + "/dev/ttymxc1"};
  std::unique_ptr<SimulatedSerial2> board2;
};

TEST_F(FirmwarePageTest, TheImageReachesTheBootloaderWholeAndThePageLeaves) {
  startBoard();
  // CR LF line ends, and a last line without its line feed: every line goes.
  const std::string image = kRecord1 + "\r\n" + kRecord2 + "\r\n" + kEnd;
  QString shown;
  start(image);
  ASSERT_EQ(current(), PageId::kFirmwarePage);
  screenshot("page21_FirmwarePage");
  EXPECT_TRUE(keyMounted());
  // The board asks for nothing before it hears the command: the start check sends it.
  ASSERT_TRUE(waitForTheEnd(FirmwarePage::kStartCheckMs + 3000));
  EXPECT_EQ(current(), PageId::kOpzioniPage);
  // Line feeds are dropped on the way while carriage returns are sent, so one CR is left after
  // each of the first two records.
  EXPECT_EQ(readFile("/received.hex"), kRecord1 + "\r" + kRecord2 + "\r" + kEnd);
  EXPECT_NE(serialLog().find(" 18 Bootloader Kelvra\n"), std::string::npos);
  EXPECT_TRUE(notices->texts.empty());
  EXPECT_EQ(cockpit->modalitaFirmware, (std::vector<bool>{true, false}));
  EXPECT_EQ(cockpit->tastiVeloci, (std::vector<bool>{true, false}));
  EXPECT_FALSE(keyMounted());
  // The page is no longer on top, but its widget stays in the stack and is looked up there.
  auto* page = stack->findChild<FirmwarePage*>();
  EXPECT_EQ(page->findChild<QLabel*>()->text(), QString(21, ' ') + "Percentuale trasferita: 100.0%");

  // A second upload in the same run, the command sent by hand.
  start(kRecord2 + "\n" + kEnd + "\n");
  press("d");
  ASSERT_TRUE(waitForTheEnd(5000));
  EXPECT_EQ(readFile("/received.hex"), kRecord2 + kEnd);
  EXPECT_TRUE(notices->texts.empty());
}

TEST_F(FirmwarePageTest, ABoardThatGivesUpOrFallsSilentEndsTheUploadWithItsNotice) {
  struct Case {
    const char* what;
    int silentFrom;
    int failAt;
    std::string detail;
  } cases[] = {{"gives up at record 2", -1, 2, "la scheda ha interrotto l'aggiornamento"},
               {"silent after the command", 1, 0, "nessuna risposta dalla scheda"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startBoard(c.silentFrom, c.failAt);
    start(kRecord1 + "\n" + kRecord2 + "\n" + kEnd + "\n");
    // A shorter wait for the board's next request lets silence be noticed well within the 5
    // seconds below. The uploader is a child of the page, so this has to come after start().
    stack->findChild<FirmwarePage*>()->findChild<FirmwareUpload*>()->setAttesaRichiestaMs(300);
    press("d");
    ASSERT_TRUE(waitForTheEnd(5000));
    ASSERT_EQ(notices->texts.size(), 1u);
    EXPECT_TRUE(notices->texts[0].startsWith(kFailure));
    EXPECT_NE(notices->texts[0].indexOf(QString::fromStdString(c.detail)), -1);
    EXPECT_EQ(cockpit->modalitaFirmware.back(), false);
    EXPECT_EQ(cockpit->tastiVeloci.back(), false);
    EXPECT_FALSE(keyMounted());
    notices->texts.clear();
    // Both ends are closed so that the next case opens a fresh line. The cockpit's mode lists keep
    // growing over the cases, hence back() above.
    board2.reset();
    line.close();
  }
}

TEST_F(FirmwarePageTest, ADamagedImageOrAClosedLineSendsNothing) {
  startBoard();
  start(kRecord1 + "\n:100110002146017E17C20001FF5F16002148011929\n" + kEnd + "\n");
  EXPECT_EQ(current(), PageId::kOpzioniPage);
  ASSERT_EQ(notices->texts.size(), 1u);
  EXPECT_EQ(notices->texts[0],
            "<P ALIGN=CENTER> ATTENZIONE <br> File firmware non valido<br>riga 2 non valida</P>");
  EXPECT_EQ(cockpit->modalitaFirmware, std::vector<bool>{false});
  EXPECT_TRUE(cockpit->tastiVeloci.empty());

  cockpit->seriale2Aperta = false;
  controller->goToPage(PageId::kFirmwarePage);
  // A valid image goes straight into the mount folder, which leaves the closed line as the reason
  // for the refusal.
  writeFile(PATH_USB_FIRMWARE.boardText(), kEnd + "\n");
  controller->goToPage(PageId::kFirmwarePage);
  EXPECT_EQ(notices->texts.back(),
            "<P ALIGN=CENTER> ATTENZIONE <br> Sistema attualmente occupato, riprovare</P>");
  EXPECT_EQ(current(), PageId::kOpzioniPage);
  // Gives a late command time to reach the log before its absence is checked.
  QTest::qWait(200);
  EXPECT_EQ(serialLog().find("Bootloader"), std::string::npos);
}

TEST_F(FirmwarePageTest, UpAbortsAndDnSendsByHand) {
  startBoard(0);
  start(kRecord1 + "\n" + kEnd + "\n");
  ASSERT_EQ(current(), PageId::kFirmwarePage);
  press("d");
  EXPECT_TRUE(
      QTest::qWaitFor([this] { return serialLog().find("Bootloader Kelvra") != std::string::npos; }, 2000));
  EXPECT_EQ(progress(), QString(21, ' ') + "Percentuale trasferita: 0%") << "the command moves no figure";
  press("u");
  EXPECT_EQ(current(), PageId::kOpzioniPage);
  ASSERT_EQ(notices->texts.size(), 1u);
  EXPECT_EQ(notices->texts[0],
            QString(kFailure) + "Contattare la Ostrel srl  <br>assistenza@ostrel.example</P>");
  EXPECT_FALSE(keyMounted());
}

}  // namespace
