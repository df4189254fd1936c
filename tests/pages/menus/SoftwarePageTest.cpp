/*
 * Puts a simulated USB key in place, runs the update page's aggiorna() on it and checks the staged
 * file, the notice and the page shown afterwards. The helper update() does the whole round:
 * insert, write the image, mount, go in from the options page, press the four keys to no effect,
 * then update.
 */
#include <gtest/gtest.h>

#include <string>

#include "acquisition/UsbKeyMount.h"
#include "core/Paths.h"
#include "pages/menus/SoftwarePage.h"
#include "platform/Mount.h"
#include "sim/SimulatedUsbKey.h"
#include "tests/support/BoardPageFixture.h"
#include "ui/PageId.h"

namespace {

// Page 29 over the options page, the key mounted as the options page leaves it.
class SoftwarePageTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    // Written before a key is mounted over the folder, so finding it again afterwards shows that
    // the key was unmounted.
    writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
    registerCockpitPage<SoftwarePage>(PageId::kSoftwarePage);
    standIns();
  }
  void TearDown() override {
    Mount::unmountAllSimulated();
    BoardPageFixture::TearDown();
  }
  void update(const std::string& program) {
    key.inserisci();
    // The edition's own program image, in the key's folder.
    const std::string immagine =
        std::string(PATH_USB_PROGRAM.boardText()).substr(std::string(PATH_USB_MOUNT.boardText()).size());
    // Written to the device side before the mount; an empty program leaves the image off the key,
    // which is the failing case.
    if (!program.empty()) writeFile("/dev/sda1/" + immagine, program);
    ASSERT_TRUE(UsbKeyMount::montaChiavetta());
    open(PageId::kOpzioniPage);
    controller->goToPage(PageId::kSoftwarePage);
    ASSERT_EQ(current(), PageId::kSoftwarePage);
    press("uUdD");
    EXPECT_EQ(current(), PageId::kSoftwarePage) << "no key does anything";
    stack->findChild<SoftwarePage*>()->aggiorna();
  }
  SimulatedUsbKey key{root()};
};

TEST_F(SoftwarePageTest, TheProgramIsStagedOrTheRiderIsToldItWasNot) {
  // A file staged earlier must survive a failed update unchanged.
  writeFile("/home/root/Tevrano_new", "earlier");
  update("");
  ASSERT_EQ(notices->texts.size(), 1u);
  EXPECT_EQ(
      notices->texts[0],
      "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>File non accessibile.<br>Aggiornamento "
      "non riuscito <br>Controllare la chiavetta</P>");
  EXPECT_EQ(readFile("/home/root/Tevrano_new"), "earlier");
  EXPECT_EQ(current(), PageId::kOpzioniPage);
  EXPECT_TRUE(exists("/media/usbkey/verificaMontaggioChiavetta.abc")) << "unmounted";

  update("new program");
  EXPECT_EQ(notices->texts.back(), "<P ALIGN=CENTER>Aggiornamento completato <br>Riavviare il sistema</P>");
  EXPECT_EQ(readFile("/home/root/Tevrano_new"), "new program");
  EXPECT_EQ(current(), PageId::kOpzioniPage);
}

}  // namespace
