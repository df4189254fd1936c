#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vehicle/SettaggioKDS.h"

// The corner-by-corner setting file ("dynamicMap.kds"): text lines ended by
// a line feed, fields separated by commas, each line written with a comma
// before its line feed:
//   KDS_N,name,                     the setting's name, first line
//   KDS_T,family,                   the motorcycle family, optional
//   KDS_S,start,start,v1,v2,v3,v4,v5,   one section, in ascending order of start
// A field is used only when a comma follows it. Other lines are skipped.
namespace KdsFile {

// The family of a model code, as the family line names it: 0 Kawasaki ZX10R
// 2016, 1 BMW S1000RR 2015-2018, 2 Yamaha R1 2015-2019, 3 Yamaha R1 2020,
// 4 Honda CBR 2020, 5 Ducati V4; -1 for the models the corner-by-corner
// setting does not serve.
int famiglia(unsigned tipoMoto);

enum class Esito {
  kLetto,
  // A family line of another motorcycle.
  kAltraMoto,
  // A section line without a usable start, or with a field that is no number.
  kSezioneErrata,
  // A family line without a usable number.
  kFamigliaErrata,
  // A section that begins before the one above it.
  kNonInOrdine,
};

struct Lettura {
  Esito esito = Esito::kLetto;
  // The sections in file order; empty when the file is refused.
  std::vector<SettaggioKDS> tabella;
  bool rifiutata() const { return esito != Esito::kLetto; }
};

// The whole text of a file, read for the motorcycle of the model code. A
// file with any bad line, or made for another motorcycle, is refused whole
// and the reason logged. Empty fields and missing trailing values read as
// 1; blank lines are skipped and a last line without its line feed counts.
Lettura leggi(const std::string& testo, unsigned tipoMoto);

// The file's first line, without its line feed.
std::string primaRiga(const std::string& testo);
// The name of a name line ("KDS_N," then the name, which may end the line);
// nothing for any other line or an empty name.
std::optional<std::string> nome(const std::string& riga);

// The whole text of the file at a path; nothing when it cannot be read, or
// when it is longer than any table (kTableFileMaxBytes): such a file is not
// read, and the reason is logged.
std::optional<std::string> testo(const std::string& percorso);

// The file for a table: the name line, the family line of the model (none
// for a model without a family) and the sections in table order.
std::string scrivi(const std::string& nome, unsigned tipoMoto, const std::vector<SettaggioKDS>& tabella);

}  // namespace KdsFile
