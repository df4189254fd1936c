#pragma once

#include <string>

class AfrMatrix;

// The air/fuel table as the CSV file on the USB key holds it: the two text
// lines given, the engine-speed bands' upper ends, then one line per
// throttle band from 100 % down to 10 %, each cell with a point as decimal
// separator and every line but the first two ending in a semicolon.
namespace AfrCsv {

std::string testo(const AfrMatrix& matrice, const std::string& titolo, const std::string& avviso);
// "Tabella_AFR_" + ddmmyyyy + ".csv".
std::string nomeFile(const std::string& data);

}  // namespace AfrCsv
