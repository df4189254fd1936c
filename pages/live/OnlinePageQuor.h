#pragma once

#include <array>

#include "ui/Page.h"

class CockpitAccess;
class LCDNumber;
class QLabel;

// Page 68, the live CAN channel values: the enabled user CAN channels twelve
// at a time, each a name over its value, refreshed with every sensor packet
// while the page is shown. The keys page through the screens of twelve; a
// page with no enabled channel closes at once.
class OnlinePageQuor : public Page {
  Q_OBJECT
 public:
  OnlinePageQuor(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

  void aggiornaValori();

  // For tests: the screen shown and a cell's name and value.
  int schermata() const { return schermo; }
  const QLabel* nome(int i) const { return nomi[i]; }
  const LCDNumber* cella(int i) const { return celle[i]; }

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  static constexpr int kCelle = 12;

  QString testoValore(int canale) const;

  CockpitAccess* cockpit;
  std::array<LCDNumber*, kCelle> celle{};
  std::array<QLabel*, kCelle> nomi{};
  int schermo = 0;
};
