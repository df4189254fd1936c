/*
 * Builds the common frame of a page: a vertical layout, a filled background and the focus, with a
 * title block on top in the titled form. Rows that a page adds to layout later stack below that
 * block in call order, so addHint belongs after them.
 */
#include "ui/Page.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "core/Style.h"

namespace {

constexpr int kGapWidth = 780;
constexpr int kGapHeight = 3;

QFrame* gap(QWidget* page) {
  auto* frame = new QFrame(page);
  frame->setFrameShape(QFrame::NoFrame);
  frame->setFixedSize(kGapWidth, kGapHeight);
  return frame;
}

}  // namespace

// The widgets get the page as parent, which therefore owns and deletes them.
Page::Page(const QString& titleText, GuiController* controller, QWidget* parent)
    : QWidget(parent), layout(new QVBoxLayout), controller(controller) {
  title = new QLabel(titleText, this);
  title->setFont(font40BoldItalic);
  title->setAlignment(Qt::AlignRight);
  QFrame* above = gap(this);
  QFrame* below = gap(this);
  layout->addWidget(above);
  layout->addWidget(title);
  layout->addWidget(below);
  auto* rule = new QLabel(this);
  rule->setPixmap(QPixmap(":gui/res/linea.png"));
  layout->addWidget(rule);
  setAutoFillBackground(true);
  setLayout(layout);
  setFocus(Qt::OtherFocusReason);
}

Page::Page(GuiController* controller, QWidget* parent)
    : QWidget(parent), layout(new QVBoxLayout), controller(controller) {
  setAutoFillBackground(true);
  setLayout(layout);
  setFocus(Qt::OtherFocusReason);
}

void Page::setTitle(const QString& text) {
  // title stays null on a page built with the full-screen constructor, where this call does
  // nothing.
  if (title != nullptr) title->setText(text);
}

QLabel* Page::addHint(const QString& text) {
  auto* hint = new QLabel(text, this);
  hint->setFont(font20BoldItalic);
  hint->setAlignment(Qt::AlignCenter);
  layout->addWidget(hint);
  return hint;
}
