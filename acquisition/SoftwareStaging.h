#pragma once

#include <string>

// The program update from the USB key (mounted by the caller): the new
// program is staged as PATH_PROGRAM_NEW, which the boot script (the
// resource run.sh) installs at the next start, and the English translation,
// when the key holds one, replaces PATH_TRANSLATION. The running program is
// never touched.
namespace SoftwareStaging {

// Copies a file whole: through a temporary file beside the destination,
// every write checked, the copy's size compared with the source's, synced,
// then renamed to its name. An empty source is refused. False (motivo set)
// leaves the destination as it was.
bool copiaFile(const char* SRC, const char* DEST, std::string& motivo);

// Stages the program, then the translation when the key has one (its
// failure does not change the result). True when the program is staged.
bool preparaAggiornamento(std::string& motivo);

}  // namespace SoftwareStaging
