#pragma once

#include <QByteArray>
#include <optional>

// The heart rate of a measurement notification of the Heart Rate service
// (characteristic 0x2A37): byte 0 the flags, then the rate in one byte, or
// in two (least significant first) when bit 0 of the flags is set; energy
// and RR-interval fields after it are not read. Nothing for a notification
// too short to hold its rate, or for a two-byte rate past kBattitoMassimo,
// which no strap reports of a heart.
namespace HeartRateMeasurement {

constexpr int kBattitoMassimo = 255;

std::optional<int> battito(const QByteArray& valore);

}  // namespace HeartRateMeasurement
