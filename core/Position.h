#pragma once

#include "core/Latitude.h"
#include "core/Longitude.h"

// A point on the earth: a latitude and a longitude, texts included.
class Position {
 public:
  Position() = default;
  Position(const Latitude& latitude, const Longitude& longitude)
      : latitude_(latitude), longitude_(longitude) {}

  Latitude& latitude() { return latitude_; }
  const Latitude& latitude() const { return latitude_; }
  Longitude& longitude() { return longitude_; }
  const Longitude& longitude() const { return longitude_; }

 private:
  Latitude latitude_;
  Longitude longitude_;
};
