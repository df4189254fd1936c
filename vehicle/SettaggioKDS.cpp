/*
 * Writes a corner section as its text line and compares sections by value: two with the same start
 * and five values are equal.
 */
#include "vehicle/SettaggioKDS.h"

#include <QString>
#include <algorithm>
#include <iterator>

std::string SettaggioKDS::toString() const {
  return QString::asprintf("KDS_S,%d,%d,%d,%d,%d,%d,%d,\n", inizio_, inizio_, valori_[0], valori_[1],
                           valori_[2], valori_[3], valori_[4])
      .toStdString();
}

bool SettaggioKDS::operator==(const SettaggioKDS& altro) const {
  return inizio_ == altro.inizio_ &&
         std::equal(std::begin(valori_), std::end(valori_), std::begin(altro.valori_));
}
