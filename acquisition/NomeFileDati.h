#pragma once

#include <string>

#include "core/Date.h"
#include "core/Time.h"

// The names of session data files. A recording's first file is
// <circuit>_<ddmmyyyy>_<hhmmss>_<session>.dat and each split part inserts
// "_<part>" before ".dat"; the data-file index reads the fields back by
// splitting the name at "_".

// A circuit name made one file-name component that the index reads back
// whole: "/", "\", "_", control characters and bytes that are not UTF-8 become
// "-", so do leading dots; an empty name is "UNKNOWN". Cut at 128 bytes on a
// character boundary, well inside the 255 a file system allows a name.
std::string nomeSicuro(const std::string& nome);
// The same for the USB key's FAT file system, which refuses more: also
// '"', '*', ':', '<', '>', '?' and '|' become "-", and so do trailing dots
// and blanks, which FAT would drop.
std::string nomeSicuroChiavetta(const std::string& nome);

// The file-name prefix kept to what its editor offers: letters, digits and
// blanks.
std::string prefissoSicuro(const std::string& prefisso);

// <circuit>_<ddmmyyyy>_<hhmmss>_<session>, the name without ".dat". The
// circuit is used as given.
std::string nomeSessione(const std::string& circuito, const Date& data, const Time& inizio, int sessione);

// A part's file name from its session name: part 0 is the first file.
std::string nomeParte(const std::string& sessione, int parte);

// <session>_<prefix>_<circuit>_<ddmmyyyy>_<hhmmss>.dat, the name of a
// session's copy on the USB key; prefix and circuit made safe for the key.
std::string nomeCopiaChiavetta(int sessione, const std::string& prefisso, const std::string& circuito,
                               const Date& data, const Time& inizio);

// A header field or a free text as one line: carriage returns and line feeds
// removed.
std::string unaRiga(const std::string& testo);
