#pragma once

#include <string>
#include <vector>

// The settings files between the device's settings folder and the folder
// KelvraSettings on the USB key (mounted by the caller). Both directions
// copy whole files and check every step: a file on the key or on the device
// only ever takes a complete, checked content.
//
// Secrets stay on the device: the keys of kSegreti (the WiFi, hotspot,
// lap-service and mail passwords, the mail access code and the Bluetooth
// pin) are left out of every export, and an imported file without them
// keeps the device's own values.
namespace SettingsTransfer {

// The secret keys of the acquisition settings file: the one list.
extern const std::vector<std::string> kSegreti;

// One file of the transfer, by name ("opzioniSettings.cfg"...).
struct File {
  std::string nome;
  // Whether its absence from the key makes an import incomplete.
  bool richiesto = true;
};

// Writes each file of the device's settings folder to the key folder, in
// order, as one set: a device file that does not exist gives an empty file,
// and files of an earlier export that these do not replace stay. The set is
// written beside the folder and takes its place only once every file is
// whole, so the key holds the old set or the new one. False at the first
// file that could not be written, with errore naming it and why; the key's
// folder is then as it was.
bool esporta(const std::vector<File>& files, std::string& errore);
// The key's folder back from an export broken off between its last two
// steps (the old set moved aside, the new one not yet in its place). The
// transfers call it first.
void ripristinaCartella();

// One file read from the key and checked, ready to take its place on the
// device: its settings object built from it (every value through the
// class's own reading, keys it lacks at their defaults, unknown keys
// dropped), the device's own values kept (camera pairing, unclean-shutdown
// count, missing secrets), saved in the program's form beside the device
// file.
struct Preparato {
  std::string nome;
  std::string temporaneo;
};

enum class Esito { Pronto, Assente, NonValido };

// Prepares one file; Assente when the key holds none, NonValido (motivo set)
// when it cannot be read whole, is no settings file of its class (it must
// hold at least one of the class's keys and nothing the class cannot read;
// an empty file stands for the defaults), or its object could not be saved
// whole beside the device file.
Esito prepara(const std::string& nome, Preparato& preparato, std::string& motivo);
// Puts the prepared file in place of the device file (one rename) and
// rebuilds its global settings object from it.
bool installa(const Preparato& preparato, std::string& motivo);
// Removes a prepared file that will not be installed.
void scarta(const Preparato& preparato);

}  // namespace SettingsTransfer
