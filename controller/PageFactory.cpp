#include "controller/PageFactory.h"

#include <QDebug>
#include <QStackedWidget>

#include "pages/menus/neroPage.h"
#include "ui/PageId.h"

PageFactory::PageFactory(QStackedWidget* stack, GuiController* guiController, CockpitAccess* cockpit)
    : stack_(stack), guiController_(guiController), cockpit_(cockpit) {}

void PageFactory::creaPagina(int id) {
  QWidget* pagina = nullptr;
  switch (id) {
    case PageId::kNeroPage:
      pagina = new neroPage(stack_, guiController_, cockpit_);
      break;
    default:
      qWarning("creaPagina: nessuna pagina %d", id);
      return;
  }
  stack_->addWidget(pagina);
}
