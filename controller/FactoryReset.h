#pragma once

class Contatori;
class DataFileManager;
class FileVideoManager;
class TrackManager;

// The device back to its factory state: every settings file at its defaults
// (the vehicle settings but for the internal-lambda input 5, the count of
// unclean shutdowns kept), track mode, counters cleared, recorded sessions,
// videos and Bluetooth pairings gone, and a circuit library read from the factory
// file, saved as the one in use. GUI thread.
namespace FactoryReset {

// The library's contents are replaced by the factory circuits (none when
// their file cannot be parsed): the object stays the one that pages and the
// controller's parts already hold. False when a settings file, the mode
// file, the counters or the circuits file was not written; the reset goes
// on past it, so everything else is restored all the same.
bool ripristina(Contatori& contatori, DataFileManager& dati, FileVideoManager& video, TrackManager& libreria);

}  // namespace FactoryReset
