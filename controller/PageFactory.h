#pragma once

class CockpitAccess;
class DataFileManager;
class GuiController;
class I2C;
class QStackedWidget;
class SoftwarePage;

// Builds a page on its first show: the page of an id, with the page stack
// as its parent, appended to the stack, where it stays until the process
// ends. Only the pages built into this program are known; any other id is
// refused and logged like a number without a page.
class PageFactory {
 public:
  // The board link goes to the pages that push settings to the board.
  PageFactory(QStackedWidget* stack, GuiController* guiController, CockpitAccess* cockpit, I2C* i2c,
              DataFileManager* fileManager);

  // Appends the page of the id, or nothing.
  void creaPagina(int id);

  // The software update page once built: the controller starts its booked
  // update on it.
  SoftwarePage* paginaSoftware() const { return paginaSoftware_; }

 private:
  QStackedWidget* stack_;
  GuiController* guiController_;
  CockpitAccess* cockpit_;
  I2C* i2c_;
  DataFileManager* fileManager_;
  SoftwarePage* paginaSoftware_ = nullptr;
};
