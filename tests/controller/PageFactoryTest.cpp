#include <gtest/gtest.h>

#include <QStackedWidget>

#include "controller/PageFactory.h"
#include "pages/menus/neroPage.h"
#include "tests/support/FakeCockpit.h"
#include "tests/support/LogRaccolto.h"
#include "ui/GuiController.h"

namespace {

TEST(PageFactory, BuildsTheBlackPageAndRefusesEveryIdWithoutAPage) {
  QStackedWidget stack;
  stack.addWidget(new QWidget);
  FakeCockpit cockpit(&stack);
  GuiController gui(&stack, &cockpit);
  PageFactory factory(&stack, &gui, &cockpit, nullptr);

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
