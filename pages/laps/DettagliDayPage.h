#pragma once

#include <array>

#include "ui/Page.h"

class CockpitAccess;
class QLabel;

// Page 20, today on the current circuit: the laps run, the highest top
// speed, the best lap, the ideal lap of the best sectors, their gaps to the
// circuit's all-time best and ideal, and the average lap. Only sessions
// dated today count, wherever they stand among the circuit's sessions.
class DettagliDayPage : public Page {
  Q_OBJECT
 public:
  DettagliDayPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

  static constexpr int kRighe = 7;

 public slots:
  void handleKeyUpShort() override {}
  void handleKeyUpLong() override;
  void handleKeyDownShort() override {}
  void handleKeyDownLong() override {}
  void loadPageData() override;
  void savePageData() override {}

 private:
  CockpitAccess* cockpit;
  std::array<QLabel*, kRighe> valori{};
};
