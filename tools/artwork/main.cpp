// Draws every picture of the program's resources and writes them, with the
// resource list, into the folder given as the only argument.
#include <QGuiApplication>
#include <cstdio>

#include "Areas.h"
#include "ArtworkSet.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: artwork FOLDER\n");
    return 2;
  }
  ArtworkSet set;
  addPageImages(set);
  addDigitGlyphs(set);
  addRevCounterImages(set);
  addRaceScreenBackgrounds(set);
  addRaceScreenIcons(set);
  addRaceScreenBoxImages(set);
  addRaceControlImages(set);
  addMenuImages(set);
  addUpdateImages(set);
  addEcuBoxImages(set);
  addEcuBoxImages2(set);
  addLivePageImages(set);
  addLapPageImages(set);
  addVehiclePageImages(set);
  addSetupPageImages(set);
  addTeamPageImages(set);
  return set.write(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
