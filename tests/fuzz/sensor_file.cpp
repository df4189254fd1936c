// Any bytes as the parametric sensor file of the USB key: a table is 3 to
// 10 finite values of 0 or more, the first line's, or nothing.
#include <QtGlobal>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "vehicle/SensorFile.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void silent(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(silent);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string testo(reinterpret_cast<const char*>(data), size);
  std::istringstream file(testo);
  const auto valori = SensorFile::leggi(file);
  if (!valori) return 0;
  check(valori->size() >= std::size_t(SensorFile::kMinPunti) &&
        valori->size() <= std::size_t(SensorFile::kMaxPunti));
  for (float v : *valori) check(std::isfinite(v) && v >= 0);
  check(testo.compare(0, 7, "SENSOR;") == 0);
  return 0;
}
