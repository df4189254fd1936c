#pragma once

// The global display mode, 0 track and 1 road, kept in its own small file
// beside the settings files. GUI thread only.
extern int modalitaGlobale;

// Writes the mode as one decimal number and a line feed; false when the file
// was not written.
bool salvaModalitaGlobale();
// Reads the mode and points currentVisualSettings at the track or road
// object; a missing file is created with the present mode, anything but 0
// or 1 means track.
void caricaModalitaGlobale();
