#pragma once

class Contatori;
class DataFileManager;
class TrackManager;

// The device back to its factory state: every settings file at its defaults
// (the vehicle settings but for the internal-lambda input 5, the count of
// unclean shutdowns kept), track mode, counters cleared, recorded sessions
// and Bluetooth pairings gone, and a circuit library read from the factory
// file, saved as the one in use. GUI thread.
namespace FactoryReset {

// Returns the new circuit library (the factory one, or an empty one when its
// file cannot be parsed); the caller makes it its own and keeps the old one,
// which objects built earlier still point at.
TrackManager* ripristina(Contatori& contatori, DataFileManager& dati);

}  // namespace FactoryReset
