#pragma once

#include <string>
#include <vector>

// The board firmware image: an Intel HEX text file whose lines the board's
// bootloader takes one by one. Each line is a record
// ":LLAAAATT<LL data bytes>CC" in hexadecimal digits, CC making the sum of
// all its bytes 0 modulo 256; the last record is the end record
// (type 01, no data). A carriage return before the line feed stays part of
// the line: the bootloader receives the line as it is in the file.
namespace HexFile {

enum class Esito { Letto, NonApribile, NonValido };

// True when the line (without its line feed; a final carriage return
// allowed) is one well-formed record with a correct checksum; fine tells
// whether it is the end record.
bool recordValido(const std::string& riga, bool& fine);

// Reads every line of the file and checks them all before anything is
// sent: every record valid, the end record last. NonValido gives the line
// number (from 1) and what is wrong in motivo; on success righe holds the
// lines without their line feeds, a last line without one included.
Esito leggi(const std::string& percorso, std::vector<std::string>& righe, std::string& motivo);

}  // namespace HexFile
