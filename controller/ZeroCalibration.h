#pragma once

#include <functional>

class ChannelTable;

// The zero calibration of analog inputs 2 and 3, a race screen key action:
// each input's present raw reading becomes the zero of its scale, its span
// kept; the vehicle settings are saved, and for the ECUs that scale those
// inputs themselves the calibration goes to the board (inviaAllaScheda).
void calibraZeroAnalogici(const ChannelTable& tabella, const std::function<void()>& inviaAllaScheda);
