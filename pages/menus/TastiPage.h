#pragma once

#include <QString>

#include "ui/Page.h"

class CockpitAccess;
class I2C;
class PageRows;

// Page 32, the display options: the actions of three key presses on the race
// screen, its automatic page change, and the decimals shown per analog input
// and active CAN channel. Each edit is stored when it ends; leaving stores
// nothing more.
class TastiPage : public Page {
  Q_OBJECT
 public:
  // The key actions, AzioneTasto: what a press on the race screen does.
  static constexpr int kAzioni = 13;
  static constexpr int kAzioneDiagnosi = 4;

  TastiPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  static constexpr int kSlots = 140;

  void step(bool up);
  void refreshValues();
  // The decimals slot of the selected channel, -1 when it has none.
  int selectedSlot() const;
  QString actionName(int code) const;

  PageRows* rows;
  QString names[kAzioni + 2];
  [[maybe_unused]] CockpitAccess* cockpit;
  [[maybe_unused]] I2C* i2c;
  int currentRow = 0;
  bool editing = false;
  int maxAction = 11;
  int upLongAction = 0;
  int upShortAction = 0;
  int dnLongAction = 0;
  int pageChangeMode = 0;
  int channelIndex = 0;
  int decimals[kSlots];
  int messageTime = 0;
};
