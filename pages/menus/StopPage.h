#pragma once

#include <QTimer>
#include <cstdint>
#include <functional>

#include "core/Time.h"

#include "ui/Page.h"

class CockpitAccess;

// Page 70: the STOP sign over the whole screen, flashing yellow and red
// every 500 ms. Any key, or a minute without one, returns to the team race
// display.
class StopPage : public Page {
  Q_OBJECT
 public:
  using Clock = std::function<std::int64_t()>;

  StopPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

  // The monotonic clock in ms the minute is counted on, unless a test sets
  // its own: a set of the system clock must not cut the sign short.
  void setClock(Clock clock) { this->clock = std::move(clock); }
  bool isYellowShown() const { return yellowShown; }
  bool isFlashing() const { return flashTimer.isActive(); }

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override {}
  void cambiaSfondo();

 private:
  void showImage(bool yellow);

  [[maybe_unused]] CockpitAccess* cockpit;
  bool yellowShown = true;
  std::int64_t shownAt = 0;
  // One timer: a page shown again while a step is pending restarts it
  // instead of starting a second flashing.
  QTimer flashTimer;
  Clock clock = &monotonicClockMs;
};
