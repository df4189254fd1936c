/*
 * Reads the first line of a sensor table into a list of values: leggi collects the line under a
 * size limit, and leggiRiga checks its heading, splits it and converts the fields.
 */
#include "vehicle/SensorFile.h"

#include <QDebug>
#include <sstream>
#include <stdexcept>

#include "core/StringConversions.h"

namespace SensorFile {

namespace {
const std::string kIntestazione = "SENSOR;";

bool iniziaConCifra(const std::string& campo) { return !campo.empty() && campo[0] >= '0' && campo[0] <= '9'; }
}  // namespace

std::optional<std::vector<float>> leggiRiga(const std::string& riga) {
  if (riga.compare(0, kIntestazione.size(), kIntestazione) != 0) return std::nullopt;
  std::vector<std::string> campi;
  std::istringstream in(riga);
  for (std::string campo; std::getline(in, campo, ';');) campi.push_back(campo);
  if (campi.size() > 1) qDebug("token=%s", campi[1].c_str());
  std::vector<float> valori;
  try {
    // Field 0 is the heading. In SENSOR;10;20;x;30 the list ends at x with two values, so the line
    // is refused.
    for (std::size_t i = 1; i < campi.size() && iniziaConCifra(campi[i]); ++i) {
      if (int(valori.size()) == kMaxPunti) break;
      valori.push_back(stringToFloat(campi[i]));
    }
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
  if (int(valori.size()) < kMinPunti) return std::nullopt;
  return valori;
}

std::optional<std::vector<float>> leggi(std::istream& file) {
  std::string riga;
  // Reads at most one byte past the limit, enough to tell a line that is too long from one that
  // just fits.
  for (char c; riga.size() <= kTableFileMaxBytes && file.get(c) && c != '\n';) riga.push_back(c);
  if (riga.size() > kTableFileMaxBytes || file.bad()) return std::nullopt;
  return leggiRiga(riga);
}

}  // namespace SensorFile
