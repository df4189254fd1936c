#pragma once

#include <optional>

class GPS_RMC;

// Beyond every motorcycle's record (741 km/h, 460 mph), and below the race
// screen's "no speed" mark in either unit.
constexpr float kMaxGroundSpeedKnots = 400.0f;

// The speed over ground of a fix, in knots, when it is one: a receiver may
// send a speed below zero, or one no motorcycle reaches. The fix's position
// may still serve; its speed does not.
std::optional<float> groundSpeedKnots(const GPS_RMC& fix);
