#pragma once

#include <gtest/gtest.h>
#include <QDateTime>
#include <cstdint>

#include "core/OpzioniSettings.h"
#include "core/Time.h"

// For tests that read the local clock: each sets the time zone and the GPS
// clock offset it needs, and both are put back afterwards.
class LocalClockTest : public ::testing::Test {
 protected:
  void TearDown() override {
    opzioniSettings.setFuso(savedFuso_);
    gpsClockOffsetMs = 0;
  }

  // A system clock reading, the clock being UTC.
  static std::int64_t utcMs(int year, int month, int day, int hour, int minute, int second, int ms = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::UTC).toMSecsSinceEpoch();
  }

 private:
  int savedFuso_ = opzioniSettings.getFuso();
};
