#pragma once

#include <QTimer>
#include <QtGlobal>
#include <functional>
#include <optional>

// The settings made anew after a settings upload's end ("SettaggiInviati"):
// the race screen, the CAN address list and the board's settings from the
// stored ones. That is the same whatever the number of requests, so a flood
// of them costs one run a second: a request runs at once when none ran
// within the last kIntervalloMs, else once at the end of that time (the
// latest asked, when several wait). Lives in the GUI thread.
class SettingsReapply {
 public:
  static constexpr qint64 kIntervalloMs = 1000;

  // adessoMs: a monotonic clock in ms.
  explicit SettingsReapply(std::function<qint64()> adessoMs);

  void chiedi(std::function<void()> lavoro);

 private:
  void esegui(std::function<void()> lavoro);

  std::function<qint64()> adessoMs_;
  QTimer timer_;
  std::function<void()> inAttesa_;
  std::optional<qint64> ultima_;
};
