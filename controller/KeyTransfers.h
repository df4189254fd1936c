#pragma once

#include <string>
#include <vector>

class DataFileManager;
class I2C;

// The controller's own work with the USB key: the four main settings files
// to and from the key (the data-exchange commands' form; the settings page
// has its own, fuller transfer), and the copy of the newest sessions. GUI
// thread; each blocks while it copies.
namespace KeyTransfers {

// The key mounted by the caller: the vehicle, acquisition, options and CAN
// files to KelvraSettings (the folder Vandrel_New_Settings made beside it,
// left empty). Secrets stay out, as in every export.
void esportaSettaggi();
// The key mounted by the caller: each of the four files the key holds,
// checked, in place of the device's, its object rebuilt and the file
// removed from the key; a file that is not a settings file is left alone.
// Every setting goes to the board again when at least one was imported.
// The names of the files imported.
std::vector<std::string> importaSettaggi(I2C& board);
// Mounts the key (silently), exports, unmounts.
void esportaSettaggiAvvio();
// Reads the data folder again (the sessions recorded in this run with the
// others), mounts the key (silently), copies the sessions newer than the
// setting ultimaSessioneSalvata into Dati, unmounts. The index must be
// loaded already: no other thread may be reading the folder into it.
void scaricaUltimeSessioni(DataFileManager& dati);

}  // namespace KeyTransfers
