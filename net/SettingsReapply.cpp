/*
 * Each request either runs at once or replaces the work in the single slot inAttesa_, which a
 * one-shot timer empties; both ways end in esegui, whose time stamp the next request is measured
 * against.
 */
#include "net/SettingsReapply.h"

#include <algorithm>
#include <utility>

SettingsReapply::SettingsReapply(std::function<qint64()> adessoMs) : adessoMs_(std::move(adessoMs)) {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    std::function<void()> lavoro = std::move(inAttesa_);
    inAttesa_ = nullptr;
    if (lavoro) esegui(std::move(lavoro));
  });
}

void SettingsReapply::chiedi(std::function<void()> lavoro) {
  const qint64 adesso = adessoMs_();
  if (!timer_.isActive() && (!ultima_ || adesso - *ultima_ >= kIntervalloMs)) {
    esegui(std::move(lavoro));
    return;
  }
  inAttesa_ = std::move(lavoro);
  // A run at 5000 and a request at 5300 start 5000 + 1000 - 5300 = 700 ms; later requests leave
  // that deadline alone.
  if (!timer_.isActive())
    timer_.start(static_cast<int>(std::clamp(*ultima_ + kIntervalloMs - adesso, qint64(0), kIntervalloMs)));
}

void SettingsReapply::esegui(std::function<void()> lavoro) {
  ultima_ = adessoMs_();
  lavoro();
}
