#include <gtest/gtest.h>

#include <QStackedWidget>
#include <functional>
#include <utility>
#include <vector>

#include "acquisition/DataFileManager.h"
#include "acquisition/I2C.h"
#include "controller/PageFactory.h"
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
#include "tests/support/FakeCockpit.h"
#include "tests/support/LogRaccolto.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"

namespace {

TEST(PageFactory, BuildsTheBlackPageAndRefusesEveryIdWithoutAPage) {
  QStackedWidget stack;
  stack.addWidget(new QWidget);
  FakeCockpit cockpit(&stack);
  GuiController gui(&stack, &cockpit);
  PageFactory factory(&stack, &gui, &cockpit, nullptr, nullptr);

  factory.creaPagina(18);
  ASSERT_EQ(stack.count(), 2);
  EXPECT_NE(dynamic_cast<neroPage*>(stack.widget(1)), nullptr);
  EXPECT_EQ(stack.widget(1)->parent(), &stack);

  for (int id : {0, 2, 5, 86, 87, -1}) {
    SCOPED_TRACE(id);
    LogRaccolto log;
    factory.creaPagina(id);
    EXPECT_EQ(stack.count(), 2);
    EXPECT_TRUE(log.contiene("creaPagina: nessuna pagina " + std::to_string(id)));
  }
}

}  // namespace

namespace {

// Each menu page of its id, on the stack, with the board link where it pushes settings.
TEST(PageFactory, BuildsTheMenuPages) {
  QStackedWidget stack;
  stack.addWidget(new QWidget);
  FakeCockpit cockpit(&stack);
  GuiController gui(&stack, &cockpit);
  I2C link;
  PageFactory factory(&stack, &gui, &cockpit, &link, nullptr);
  const std::vector<std::pair<int, std::function<bool(QWidget*)>>> pages = {
      {PageId::kMenuPage, [](QWidget* w) { return dynamic_cast<MenuPage*>(w) != nullptr; }},
      {PageId::kOpzioniPage, [](QWidget* w) { return dynamic_cast<OpzioniPage*>(w) != nullptr; }},
      {PageId::kMenuIngressi2Page, [](QWidget* w) { return dynamic_cast<MenuIngressi2Page*>(w) != nullptr; }},
      {PageId::kTastiPage, [](QWidget* w) { return dynamic_cast<TastiPage*>(w) != nullptr; }},
      {PageId::kMenuConfiguraPage, [](QWidget* w) { return dynamic_cast<MenuConfiguraPage*>(w) != nullptr; }},
      {PageId::kEndurancePage, [](QWidget* w) { return dynamic_cast<endurancePage*>(w) != nullptr; }},
      {PageId::kStopPage, [](QWidget* w) { return dynamic_cast<StopPage*>(w) != nullptr; }},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.first);
    const int before = stack.count();
    factory.creaPagina(page.first);
    ASSERT_EQ(stack.count(), before + 1);
    EXPECT_TRUE(page.second(stack.widget(before)));
    EXPECT_EQ(stack.widget(before)->parent(), &stack);
  }
}

}  // namespace

namespace {

// The pages that work with the USB key; the software page is kept for the
// booked update.
TEST(PageFactory, BuildsTheUsbKeyPages) {
  QStackedWidget stack;
  stack.addWidget(new QWidget);
  FakeCockpit cockpit(&stack);
  GuiController gui(&stack, &cockpit);
  I2C link;
  DataFileManager dati;
  PageFactory factory(&stack, &gui, &cockpit, &link, &dati);
  EXPECT_EQ(factory.paginaSoftware(), nullptr);
  const std::vector<std::pair<int, std::function<bool(QWidget*)>>> pages = {
      {PageId::kDownloadPage, [](QWidget* w) { return dynamic_cast<DownloadPage*>(w) != nullptr; }},
      {PageId::kImportaEsportaSettaggiPage,
       [](QWidget* w) { return dynamic_cast<ImportaEsportaSettaggiPage*>(w) != nullptr; }},
      {PageId::kFirmwarePage, [](QWidget* w) { return dynamic_cast<FirmwarePage*>(w) != nullptr; }},
      {PageId::kSoftwarePage, [](QWidget* w) { return dynamic_cast<SoftwarePage*>(w) != nullptr; }},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.first);
    const int before = stack.count();
    factory.creaPagina(page.first);
    ASSERT_EQ(stack.count(), before + 1);
    EXPECT_TRUE(page.second(stack.widget(before)));
  }
  EXPECT_EQ(factory.paginaSoftware(), stack.widget(stack.count() - 1));
}

}  // namespace
