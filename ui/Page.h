#pragma once

#include <QString>
#include <QWidget>

#include "ui/KeyInputHandler.h"

class GuiController;
class QLabel;
class QVBoxLayout;

// A screen of the page stack other than the race screen. All input reaches a
// page through the four key operations; it fills itself from the settings
// each time it is shown and stores its values when the rider leaves it.
// Pages are built once, on their first show, and live until the process ends.
class Page : public QWidget, public KeyInputHandler {
  Q_OBJECT
 public:
  // A titled page: 3 px gap, the title on the right, 3 px gap, the rule;
  // the page adds its rows below.
  Page(const QString& titleText, GuiController* controller, QWidget* parent);
  // A full-screen page: only what the page adds itself.
  Page(GuiController* controller, QWidget* parent);

  // Titled pages only.
  void setTitle(const QString& text);

 public slots:
  void handleKeyUpShort() override = 0;
  void handleKeyUpLong() override = 0;
  void handleKeyDownShort() override = 0;
  void handleKeyDownLong() override = 0;
  virtual void loadPageData() = 0;
  virtual void savePageData() = 0;

 protected:
  // The one-line hint below the rows; added last to the layout.
  QLabel* addHint(const QString& text);

  QVBoxLayout* layout;
  GuiController* controller;
  QLabel* title = nullptr;
};
