/*
 * Starts a session with no laps; addLap appends them later.
 */
#include "gps/Session.h"

Session::Session(std::uint32_t number, const Date& date, const Time& ora)
    : number_(number), date_(date), ora_(ora) {}
