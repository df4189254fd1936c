#pragma once

class ArtworkSet;

// One function per area of the program, each in its own source file, adding
// the pictures that area names. An area that needs new pictures adds its
// own file and one line here and in main.cpp.

// The page framework: the horizontal rule and the row cursor cells.
void addPageImages(ArtworkSet& set);
// The digit cells of LCDNumber.
void addDigitGlyphs(ArtworkSet& set);
// The rev counter's number images and the overlays of its arc look.
void addRevCounterImages(ArtworkSet& set);
// The race screen's background of each style.
void addRaceScreenBackgrounds(ArtworkSet& set);
// The race screen's lamps, status icons and bars.
void addRaceScreenIcons(ArtworkSet& set);
// The race screen's model and ECU-box pictures.
void addRaceScreenBoxImages(ArtworkSet& set);
// The race screen's race-control frame and race-direction flags.
void addRaceControlImages(ArtworkSet& set);
// The menu pages: the settings menus' background and the STOP sign.
void addMenuImages(ArtworkSet& set);
// The update pages: board firmware and program.
void addUpdateImages(ArtworkSet& set);
// The pictures of the Ducati, BMW, MV Agusta and Aprilia ECU boxes.
void addEcuBoxImages(ArtworkSet& set);
// The pictures of the Kawasaki, Honda, Yamaha, team and championship ECU
// boxes and layouts; some are variants of the race screen's backgrounds,
// added before.
void addEcuBoxImages2(ArtworkSet& set);
// The live data pages' and box pages' backgrounds and the display
// configuration page's previews.
void addLivePageImages(ArtworkSet& set);
// The lap-time and circuit pages: their backgrounds, the warning sign, the
// empty-trace pictures, the map page's flags and legend.
void addLapPageImages(ArtworkSet& set);
// The vehicle pages: the Ducati diagnosis page's background.
void addVehiclePageImages(ArtworkSet& set);
// The setup pages: the alarm slots' dashboard pictures, the input page's
// yellow cursor and the air/fuel page's background.
void addSetupPageImages(ArtworkSet& set);
// The tyre-pressure and parametric sensor pages and the superbike team's
// race, pit and data pages.
void addTeamPageImages(ArtworkSet& set);
