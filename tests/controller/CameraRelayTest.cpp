/*
 * Drives the camera relay through callbacks that only append to one list, so the tests compare
 * both what was called and in which order. Link changes go to the race screen, the strap and, if
 * it is open, the camera page, whose rows and notices are read back. The relay finds that page
 * through a callback, so moving between pages changes what it can reach.
 */
#include "controller/CameraRelay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AcquisitionSettings.h"
#include "core/Edition.h"
#include "pages/connect/MenuGopro.h"
#include "tests/support/BoardPageFixture.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"

namespace {

// The relay with the camera page built on the page fixture; it reaches the
// page only while that is on screen.
class CameraRelayTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    registerCockpitPage<MenuGopro>(PageId::kMenuGopro);
    standIns();
    CameraRelay::Azioni a;
    a.avvioInCorso = [this] { return avvio; };
    // Null whenever another page is current; the relay has to bear that, as the calls made from
    // kMenuPage show.
    a.paginaGopro = [this]() -> MenuGopro* {
      return current() == PageId::kMenuGopro ? dynamic_cast<MenuGopro*>(top()) : nullptr;
    };
    a.goproAttivaGara = [this](bool on) { fatto.push_back("race icon " + std::to_string(on)); };
    a.attivaConnessioneGopro = [this](bool on) { fatto.push_back("camera " + std::to_string(on)); };
    a.goProConnessa = [this](bool c) { fatto.push_back("to strap " + std::to_string(c)); };
    a.resetPairing = [this] { fatto.push_back("reset"); };
    a.ricercaGopro = [this] { fatto.push_back("search"); };
    relay = std::make_unique<CameraRelay>(a);
  }

  bool avvio = false;
  std::vector<std::string> fatto;
  std::unique_ptr<CameraRelay> relay;
};

TEST_F(CameraRelayTest, TheLinkStateGoesToTheRaceScreenTheStrapAndTheCameraPage) {
  open(PageId::kMenuGopro);
  relay->setConnettiGopro();
  EXPECT_EQ(fatto, (std::vector<std::string>{"race icon 1", "to strap 1"}));
  EXPECT_EQ(value(4), "connesso");
  EXPECT_TRUE(relay->isGoproConnessa());
  avvio = true;
  EXPECT_FALSE(relay->isGoproConnessa()) << "not while the start-up runs";
  avvio = false;
  // The camera page is left first, so the disconnection cannot write row 4 itself; the text must
  // come from opening the page again.
  open(PageId::kMenuPage);
  relay->setDisconnettiGopro();
  open(PageId::kMenuGopro);
  EXPECT_EQ(value(4), "non connesso") << "reloaded from the relay's state";
  EXPECT_FALSE(relay->isGoproConnessa());
}

TEST_F(CameraRelayTest, SearchAndPairingReportsReachThePageOnlyWhileItIsShown) {
  open(PageId::kMenuPage);
  relay->setPairingOk();
  relay->setScansioneFinita();
  EXPECT_TRUE(notices->texts.empty());
  open(PageId::kMenuGopro);
  relay->setPairingInCorso();
  EXPECT_EQ(value(4), "pairing in corso....");
  relay->setPairingOk();
  relay->setPairingFallito();
  relay->setScansioneFinita();
  relay->erroreScansioneGopro();
  // One notice for each of the last four calls. Pairing in progress only fills row 4, and the two
  // reports made from kMenuPage were dropped, not kept for later.
  ASSERT_EQ(notices->texts.size(), 4u);
  EXPECT_EQ(notices->texts[0], "<P ALIGN=CENTER>Pairing completato</P>");
  EXPECT_EQ(notices->texts[3], "<P ALIGN=CENTER>Errore scansione Bluetooth. Eseguire reboot</P>");
  acquisitionSettings.setNomeGopro("HERO 9");
  // Carries no name: the page takes it from the settings, which must therefore be set first.
  relay->nomeRicevuto();
  EXPECT_EQ(value(1), "HERO 9");
}

TEST_F(CameraRelayTest, TheConnectionOnAndOffAtStartFromThePageInStandByAndOnResume) {
  acquisitionSettings.setGoProActive(true);
  // The data logger has no camera: its setting reads as off.
  const std::string secondoIl = Edition::dataLogger ? "camera 0" : "camera 1";
  relay->abilitaGoproIniziale();
  EXPECT_EQ(fatto, (std::vector<std::string>{"to strap 0", secondoIl}));
  fatto.clear();
  // The argument is passed on as it is, so "camera 1" is expected in both editions, while riprendi
  // goes by the setting, as the start does.
  relay->abilitaGopro(false);
  relay->abilitaGopro(true);
  relay->spegni();
  relay->riprendi();
  relay->emettiResetPairing();
  relay->emettiRicercaGopro();
  EXPECT_EQ(fatto, (std::vector<std::string>{"camera 0", "to strap 0", "camera 1", "camera 0", "to strap 0",
                                             secondoIl, "reset", "search"}));
}

}  // namespace
