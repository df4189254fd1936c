#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "ui/KeyInputHandler.h"
#include "ui/LoadingNotice.h"
#include "ui/Page.h"
#include "ui/RaceScreenSettings.h"

// What a stand-in screen was asked, in order: "upShort", "upLong",
// "downShort", "downLong", "load", "save", "loadSettings", "loading on".
using ScreenCalls = std::vector<std::string>;

// A page that records every call and does what a test sets for a key.
class PageStandIn : public Page, public LoadingNotice {
 public:
  PageStandIn(int id, GuiController* controller, QWidget* parent) : Page(controller, parent), id(id) {}

  void handleKeyUpShort() override { key("upShort", onUpShort); }
  void handleKeyUpLong() override { key("upLong", onUpLong); }
  void handleKeyDownShort() override { key("downShort", onDownShort); }
  void handleKeyDownLong() override { key("downLong", onDownLong); }
  void loadPageData() override {
    calls.push_back("load");
    if (onLoad) onLoad();
  }
  void savePageData() override { calls.push_back("save"); }
  void mostraCaricamento(bool mostra) override { calls.push_back(mostra ? "loading on" : "loading off"); }

  const int id;
  ScreenCalls calls;
  std::function<void()> onUpShort, onUpLong, onDownShort, onDownLong, onLoad;

 private:
  void key(const char* name, const std::function<void()>& action) {
    calls.push_back(name);
    if (action) action();
  }
};

// The race screen, stack index 0: a screen with keys but not a page.
class RaceScreenStandIn : public QWidget, public KeyInputHandler, public RaceScreenSettings {
 public:
  explicit RaceScreenStandIn(QWidget* parent) : QWidget(parent) {}

  void handleKeyUpShort() override { calls.push_back("upShort"); }
  void handleKeyUpLong() override { calls.push_back("upLong"); }
  void handleKeyDownShort() override { calls.push_back("downShort"); }
  void handleKeyDownLong() override { calls.push_back("downLong"); }
  void loadSettings() override { calls.push_back("loadSettings"); }

  ScreenCalls calls;
};
