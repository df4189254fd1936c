/*
 * Gives the four key handlers and both data hooks empty bodies, so calling them changes nothing on
 * this page.
 */
#include "pages/menus/neroPage.h"

neroPage::neroPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(controller, parent), cockpit(cockpit) {}

void neroPage::handleKeyUpShort() {}

void neroPage::handleKeyUpLong() {}

void neroPage::handleKeyDownShort() {}

void neroPage::handleKeyDownLong() {}

void neroPage::loadPageData() {}

void neroPage::savePageData() {}
