#pragma once

#include <functional>

#include "controller/ModelPages.h"

class AfrMatrix;
class AutodiagnosiR1Page;
class CanPageKelvra3Complete;
class CockpitAccess;
class Contatori;
class DataFileManager;
class DiagnosiKawa;
class DiagnosiKawa2016;
class DiagnosiR1;
class DucatiPage;
class GuiController;
class I2C;
class MVPage;
class MeccanicoPage;
class MenuFascia;
class MenuGopro;
class MenuSms;
class MenuWifi;
class OnlinePage;
class OnlinePage2;
class OnlinePageQuor;
class PanigalePage;
class RSV4Page;
class QStackedWidget;
class SoftwarePage;
class SensorDataPacket;
class TempiPage;
class gsxrPage;
class VideoIndexAccess;

// Builds a page on its first show: the page of an id, with the page stack
// as its parent, appended to the stack, where it stays until the process
// ends. Only the pages built into this program are known; any other id is
// refused and logged like a number without a page.
class PageFactory {
 public:
  // The board link goes to the pages that push settings to the board.
  // Before the main menu is built the data logger syncs its files
  // (primaDelMenu); before the inputs menu the counters are saved
  // (primaDegliIngressi).
  PageFactory(QStackedWidget* stack, GuiController* guiController, CockpitAccess* cockpit, I2C* i2c,
              DataFileManager* fileManager, std::function<void()> primaDelMenu = {},
              std::function<void()> primaDegliIngressi = {});

  // The controller's records that the setup pages edit: the counters (page
  // 7) and the air/fuel matrix (pages 22 and 23), given before any of those
  // pages is shown.
  void setSetupRecords(Contatori* contatori, AfrMatrix* afr) {
    contatori_ = contatori;
    afr_ = afr;
  }

  // The video file index of the video pages (37 and 38, which are refused
  // until it is set).
  void setIndiceVideo(VideoIndexAccess* video) { video_ = video; }

  // Appends the page of the id, or nothing.
  void creaPagina(int id);

  // The software update page once built: the controller starts its booked
  // update on it.
  SoftwarePage* paginaSoftware() const { return paginaSoftware_; }
  // The strap and camera pages once built: the Bluetooth relays feed them.
  MenuFascia* menuFascia() const { return menuFascia_; }
  MenuGopro* menuGopro() const { return menuGopro_; }

  // The live pages while on screen: the page of the id takes the packet's
  // values (the live data pages 16, 24 and 68, the box pages 69, the ECU
  // error-code pages 25, 35 and 41, the R1 self-diagnosis 47, the RSV4's 58
  // and the pages of pagineModello; any other id, or a page not built yet,
  // nothing).
  void aggiornaValori(int id, const SensorDataPacket& pacchetto);
  // The ECU's words that the controller holds, to the diagnosis page of the
  // id once built (the Ducati 1198's, the MV Agusta's, the Panigale's, the
  // GSX-R's).
  void aggiornaPaginaModello(int id);
  // Whether each CAN bus carried traffic, to the CAN channel page once built.
  void statoCan(bool can1Connesso, bool can2Connesso);
  // The booked load of the lap-times page, once built.
  void caricaTempi();
  // The message-box page once built: the controller hands it its status line.
  MenuSms* menuSms() const { return menuSms_; }
  // The Yamaha, Kawasaki, Honda, sensor, team and championship pages.
  ModelPages& pagineModello() { return pagineModello_; }
  // The WiFi page once built: the controller refreshes its state line.
  MenuWifi* menuWifi() const { return menuWifi_; }

 private:
  QStackedWidget* stack_;
  GuiController* guiController_;
  CockpitAccess* cockpit_;
  I2C* i2c_;
  DataFileManager* fileManager_;
  VideoIndexAccess* video_ = nullptr;
  std::function<void()> primaDelMenu_;
  std::function<void()> primaDegliIngressi_;
  Contatori* contatori_ = nullptr;
  AfrMatrix* afr_ = nullptr;
  SoftwarePage* paginaSoftware_ = nullptr;
  OnlinePage* onlinePage_ = nullptr;
  OnlinePage2* onlinePage2_ = nullptr;
  OnlinePageQuor* onlinePageQuor_ = nullptr;
  MeccanicoPage* meccanicoPage_ = nullptr;
  CanPageKelvra3Complete* canPage_ = nullptr;
  TempiPage* tempiPage_ = nullptr;
  MenuFascia* menuFascia_ = nullptr;
  MenuGopro* menuGopro_ = nullptr;
  DucatiPage* ducatiPage_ = nullptr;
  MVPage* mvPage_ = nullptr;
  PanigalePage* panigalePage_ = nullptr;
  DiagnosiKawa* diagnosiKawa_ = nullptr;
  DiagnosiR1* diagnosiR1_ = nullptr;
  DiagnosiKawa2016* diagnosiKawa2016_ = nullptr;
  AutodiagnosiR1Page* autodiagnosiR1_ = nullptr;
  gsxrPage* gsxrPage_ = nullptr;
  RSV4Page* rsv4Page_ = nullptr;
  MenuSms* menuSms_ = nullptr;
  ModelPages pagineModello_;
  MenuWifi* menuWifi_ = nullptr;
};
