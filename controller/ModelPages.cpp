/*
 * Builds the pages of one group by id, remembers those that take live data, and routes packets and
 * DTC values to them. crea makes a page and, where data will follow, keeps a typed pointer to it;
 * aggiornaValori and valoreDtc use that pointer later and ignore a page that has not been built.
 * flagSbk_ links mostraPaginaSbk with crea: it carries the request for a disarmed race page until
 * that page exists.
 */
#include "controller/ModelPages.h"

#include <QStackedWidget>

#include "pages/live/OnlinePageCiv.h"
#include "pages/team/OpzioniSBK.h"
#include "pages/team/Sbk1Page.h"
#include "pages/team/SbkDataPage.h"
#include "pages/team/SbkRacePage.h"
#include "pages/vehicles/honda/CbrPage.h"
#include "pages/vehicles/honda/CbrPage2020.h"
#include "pages/vehicles/kawasaki/Kawa21Page.h"
#include "pages/vehicles/sensors/SensorePage.h"
#include "pages/vehicles/sensors/TpmsPageNew.h"
#include "pages/vehicles/yamaha/R1Page.h"
#include "pages/vehicles/yamaha/SospR1.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"

ModelPages::ModelPages(QStackedWidget* stack, GuiController* guiController, CockpitAccess* cockpit, I2C* i2c)
    : stack_(stack), gui_(guiController), cockpit_(cockpit), i2c_(i2c) {}

// Builds a new page on each call and does not look for an earlier one. A second call for a page
// that is fed with data would replace the kept pointer, and the first page would get no more
// values.
QWidget* ModelPages::crea(int id) {
  switch (id) {
    case PageId::kR1Page:
      return new R1Page(stack_, gui_, cockpit_, i2c_);
    case PageId::kSospR1:
      return new SospR1(stack_, gui_, cockpit_, i2c_);
    case PageId::kKawa21Page:
      return new Kawa21Page(stack_, gui_, cockpit_, i2c_);
    case PageId::kCbrPage:
      return cbr_ = new CbrPage(stack_, gui_, cockpit_, i2c_);
    case PageId::kCbrPage2020:
      return cbr2020_ = new CbrPage2020(stack_, gui_, cockpit_, i2c_);
    case PageId::kTpmsPageNew:
      return tpms_ = new TpmsPageNew(stack_, gui_, i2c_, cockpit_);
    case PageId::kSensorePage:
      return new SensorePage(stack_, gui_, cockpit_);
    case PageId::kSbkRacePage:
      gara_ = new SbkRacePage(stack_, gui_, cockpit_);
      // mostraPaginaSbk may have been called before this page existed and could then only clear
      // the flag; the disarming is made up for here.
      if (!flagSbk_) gara_->evitaControlloVel();
      return gara_;
    case PageId::kSbk1Page:
      return box_ = new Sbk1Page(stack_, gui_, cockpit_);
    case PageId::kSbk2Page:
      return sbk2_ = new Sbk2Page(stack_, gui_, cockpit_);
    case PageId::kSbk3Page:
      return sbk3_ = new Sbk3Page(stack_, gui_, cockpit_);
    case PageId::kSbk4Page:
      return sbk4_ = new Sbk4Page(stack_, gui_, cockpit_);
    case PageId::kOpzioniSBK:
      return new OpzioniSBK(stack_, gui_, cockpit_, i2c_);
    case PageId::kOnlinePageCiv:
      return civ_ = new OnlinePageCiv(stack_, gui_, cockpit_);
    case PageId::kOnlinePageCiv2:
      return civ2_ = new OnlinePageCiv2(stack_, gui_, cockpit_);
    case PageId::kOnlinePageCiv3:
      return civ3_ = new OnlinePageCiv3(stack_, gui_, cockpit_);
    default:
      return nullptr;
  }
}

// The pointers stay null until crea has built the page, so a packet for an unbuilt page is
// dropped, not stored.
void ModelPages::aggiornaValori(int id, const SensorDataPacket& p) {
  switch (id) {
    case PageId::kTpmsPageNew:
      if (tpms_ != nullptr) tpms_->aggiornaValori(p);
      break;
    case PageId::kSbkRacePage:
      if (gara_ != nullptr) gara_->aggiornaValori(p);
      break;
    case PageId::kSbk1Page:
      if (box_ != nullptr) box_->aggiornaValori(p);
      break;
    case PageId::kSbk2Page:
      if (sbk2_ != nullptr) sbk2_->aggiornaValori(p);
      break;
    case PageId::kSbk3Page:
      if (sbk3_ != nullptr) sbk3_->aggiornaValori(p);
      break;
    case PageId::kSbk4Page:
      if (sbk4_ != nullptr) sbk4_->aggiornaValori(p);
      break;
    case PageId::kOnlinePageCiv:
      if (civ_ != nullptr) civ_->aggiornaValori(p);
      break;
    case PageId::kOnlinePageCiv2:
      if (civ2_ != nullptr) civ2_->aggiornaValori(p);
      break;
    case PageId::kOnlinePageCiv3:
      if (civ3_ != nullptr) civ3_->aggiornaValori(p);
      break;
    default:
      break;
  }
}

// The id is checked as well as the pointer, since both CBR pages may exist and only the one asked
// for takes the value.
void ModelPages::valoreDtc(int id, int valore) {
  if (id == PageId::kCbrPage && cbr_ != nullptr) cbr_->aggiornaValori(valore);
  if (id == PageId::kCbrPage2020 && cbr2020_ != nullptr) cbr2020_->aggiornaValori(valore);
}

void ModelPages::mostraPaginaSbk(bool gara) {
  // Cleared before goToPage, so a race page built during that move already finds the flag clear in
  // crea.
  flagSbk_ = false;
  if (gara) {
    if (gara_ != nullptr) gara_->evitaControlloVel();
    gui_->goToPage(PageId::kSbkRacePage);
  } else {
    gui_->goToPage(PageId::kSbk1Page);
  }
}
