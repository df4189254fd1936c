/*
 * Builds the table's text and its file name as strings, leaving the writing to the caller.
 */
#include "pages/setup/AfrCsv.h"

#include <QString>

#include "pages/setup/AfrMatrix.h"

namespace AfrCsv {

std::string testo(const AfrMatrix& matrice, const std::string& titolo, const std::string& avviso) {
  std::string csv = titolo + "\n" + avviso + "\n;";
  for (int c = 1; c <= AfrMatrix::kColonne; ++c) csv += std::to_string(1000 * c) + ";";
  csv += "\n";
  // r = 9 is labelled 100% and r = 0, the last line, 10%.
  for (int r = AfrMatrix::kRighe - 1; r >= 0; --r) {
    csv += std::to_string(10 * (r + 1)) + "%;";
    for (int c = 0; c < AfrMatrix::kColonne; ++c) {
      // Values from 1 up get one decimal, smaller ones two: 12.34 becomes 12.3, 0.85 stays 0.85.
      const double v = double(matrice.value(r, c));
      // Qt's formatting ignores the system's locale: the point stays.
      csv += QString::asprintf(v >= 1.0 ? "%2.1f;" : "%1.2f;", v).toStdString();
    }
    csv += "\n";
  }
  return csv;
}

std::string nomeFile(const std::string& data) { return "Tabella_AFR_" + data + ".csv"; }

}  // namespace AfrCsv
