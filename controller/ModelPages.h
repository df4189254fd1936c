#pragma once

class CbrPage;
class CbrPage2020;
class CockpitAccess;
class GuiController;
class I2C;
class OnlinePageCiv;
class OnlinePageCiv2;
class OnlinePageCiv3;
class QStackedWidget;
class QWidget;
class Sbk1Page;
class Sbk2Page;
class Sbk3Page;
class Sbk4Page;
class SbkRacePage;
class SensorDataPacket;
class TpmsPageNew;

// The pages of the Yamaha, Kawasaki and Honda settings, the tyre-pressure
// and parametric sensors, the superbike team and the championship data set:
// built on their first show, kept, and fed while on screen (the tyre, team
// and championship pages with the packet, the CBR pages with their ECU's
// DTC value). Also the superbike flag that the race page's speed check
// raises, and the move between the race and the pit page. GUI thread only.
class ModelPages {
 public:
  ModelPages(QStackedWidget* stack, GuiController* guiController, CockpitAccess* cockpit, I2C* i2c);

  // The page of an id of these, with the stack as its parent (not yet
  // appended); null for any other id.
  QWidget* crea(int id);

  // The page of the id takes the packet (pages 52, 60 to 64, 77 to 79, once
  // built; any other id nothing).
  void aggiornaValori(int id, const SensorDataPacket& pacchetto);
  // The CBR page of the id (59 or 76) takes its ECU's DTC value, once built.
  void valoreDtc(int id, int valore);

  // The race page with its speed check disarmed (true: until the motorcycle
  // is fast again), or the pit page; either way the superbike flag clears.
  void mostraPaginaSbk(bool gara);
  // Set when the race page arms its check; a race page built while it is
  // clear starts disarmed. Set at start.
  void setFlagSbk(bool flag) { flagSbk_ = flag; }
  bool getFlagSbk() const { return flagSbk_; }

 private:
  QStackedWidget* stack_;
  GuiController* gui_;
  CockpitAccess* cockpit_;
  I2C* i2c_;
  bool flagSbk_ = true;
  TpmsPageNew* tpms_ = nullptr;
  CbrPage* cbr_ = nullptr;
  CbrPage2020* cbr2020_ = nullptr;
  SbkRacePage* gara_ = nullptr;
  Sbk1Page* box_ = nullptr;
  Sbk2Page* sbk2_ = nullptr;
  Sbk3Page* sbk3_ = nullptr;
  Sbk4Page* sbk4_ = nullptr;
  OnlinePageCiv* civ_ = nullptr;
  OnlinePageCiv2* civ2_ = nullptr;
  OnlinePageCiv3* civ3_ = nullptr;
};
