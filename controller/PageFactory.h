#pragma once

class CanPageKelvra3Complete;
class CockpitAccess;
class GuiController;
class I2C;
class MeccanicoPage;
class OnlinePage;
class OnlinePage2;
class OnlinePageQuor;
class QStackedWidget;

// Builds a page on its first show: the page of an id, with the page stack
// as its parent, appended to the stack, where it stays until the process
// ends. Only the pages built into this program are known; any other id is
// refused and logged like a number without a page.
class PageFactory {
 public:
  // The board link goes to the pages that push settings to the board.
  PageFactory(QStackedWidget* stack, GuiController* guiController, CockpitAccess* cockpit, I2C* i2c);

  // Appends the page of the id, or nothing.
  void creaPagina(int id);

  // The pages the controller refreshes while they are shown; null until
  // their first show.
  OnlinePage* onlinePage() const { return onlinePage_; }
  OnlinePage2* onlinePage2() const { return onlinePage2_; }
  OnlinePageQuor* onlinePageQuor() const { return onlinePageQuor_; }
  MeccanicoPage* meccanicoPage() const { return meccanicoPage_; }
  CanPageKelvra3Complete* canPage() const { return canPage_; }

 private:
  QStackedWidget* stack_;
  GuiController* guiController_;
  CockpitAccess* cockpit_;
  I2C* i2c_;
  OnlinePage* onlinePage_ = nullptr;
  OnlinePage2* onlinePage2_ = nullptr;
  OnlinePageQuor* onlinePageQuor_ = nullptr;
  MeccanicoPage* meccanicoPage_ = nullptr;
  CanPageKelvra3Complete* canPage_ = nullptr;
};
