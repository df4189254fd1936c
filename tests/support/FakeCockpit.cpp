#include "tests/support/FakeCockpit.h"

#include <QStackedWidget>

FakeCockpit::FakeCockpit(QStackedWidget* stack) : stack_(stack) {}

void FakeCockpit::registerPage(int id, Builder build) { builders_[id] = std::move(build); }

bool FakeCockpit::hasPage(int id) const { return builders_.count(id) != 0; }

void FakeCockpit::creaPagina(int id) {
  built.push_back(id);
  const auto found = builders_.find(id);
  if (found == builders_.end()) return;
  stack_->addWidget(found->second(stack_));
}
