#include "controller/PageFactory.h"

#include <QDebug>
#include <QStackedWidget>

#include "pages/menus/FirmwarePage.h"
#include "pages/menus/ImportaEsportaSettaggiPage.h"
#include "pages/menus/MenuConfiguraPage.h"
#include "pages/menus/MenuIngressi2Page.h"
#include "pages/menus/MenuPage.h"
#include "pages/menus/OpzioniPage.h"
#include "pages/menus/SoftwarePage.h"
#include "pages/menus/StopPage.h"
#include "pages/menus/TastiPage.h"
#include "pages/menus/endurancePage.h"
#include "pages/menus/neroPage.h"
#include "pages/setup/DownloadPage.h"
#include "ui/CockpitAccess.h"
#include "ui/PageId.h"

PageFactory::PageFactory(QStackedWidget* stack, GuiController* guiController, CockpitAccess* cockpit,
                         I2C* i2c, DataFileManager* fileManager)
    : stack_(stack), guiController_(guiController), cockpit_(cockpit), i2c_(i2c), fileManager_(fileManager) {}

void PageFactory::creaPagina(int id) {
  QWidget* pagina = nullptr;
  switch (id) {
    case PageId::kNeroPage:
      pagina = new neroPage(stack_, guiController_, cockpit_);
      break;
    case PageId::kMenuPage:
      pagina = new MenuPage(stack_, guiController_, cockpit_);
      break;
    case PageId::kOpzioniPage:
      pagina = new OpzioniPage(stack_, guiController_, cockpit_, i2c_);
      break;
    case PageId::kMenuIngressi2Page:
      pagina = new MenuIngressi2Page(stack_, guiController_, cockpit_, i2c_);
      break;
    case PageId::kTastiPage:
      pagina = new TastiPage(stack_, guiController_, cockpit_, i2c_);
      break;
    case PageId::kMenuConfiguraPage:
      pagina = new MenuConfiguraPage(stack_, guiController_, cockpit_, i2c_);
      break;
    case PageId::kEndurancePage:
      pagina = new endurancePage(stack_, guiController_, cockpit_, i2c_);
      break;
    case PageId::kStopPage:
      pagina = new StopPage(stack_, guiController_, cockpit_);
      break;
    case PageId::kDownloadPage:
      pagina = new DownloadPage(stack_, guiController_, fileManager_);
      break;
    case PageId::kImportaEsportaSettaggiPage:
      pagina = new ImportaEsportaSettaggiPage(stack_, guiController_, cockpit_, i2c_);
      break;
    case PageId::kFirmwarePage:
      pagina = new FirmwarePage(stack_, guiController_, cockpit_, i2c_, cockpit_->getFdSeriale2(),
                                cockpit_->isSeriale2Aperta());
      break;
    case PageId::kSoftwarePage:
      pagina = paginaSoftware_ = new SoftwarePage(stack_, guiController_, cockpit_);
      break;
    default:
      qWarning("creaPagina: nessuna pagina %d", id);
      return;
  }
  stack_->addWidget(pagina);
}
