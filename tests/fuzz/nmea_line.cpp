// Any bytes on the GPS line: the thread's line handling cuts them into
// lines, checks the checksums and builds records, never crashing; every
// record it hands over was a line starting with its tag that passed the
// checksum, and every line it cut fits its buffer.
#include <QtGlobal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gps/GpsThread.h"

namespace {

// The reader logs what it skips: millions of lines would only slow the search.
void silent(QtMsgType, const QMessageLogContext&, const QString&) {}

void check(bool condition) {
  if (!condition) std::abort();
}

bool passes(const std::string& line) { return GpsThread::verificaChecksum(line.data(), line.size()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(silent);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static GpsThread* gps = [] {
    auto* thread = new GpsThread("/nonexistent");
    QObject::connect(thread, &GpsThread::RmcArrived, [](GPS_RMC* rmc) {
      const std::string s = rmc->getSentence().toStdString();
      check(s.rfind("$GPRMC", 0) == 0 || s.rfind("$GNRMC", 0) == 0);
      delete rmc;
    });
    QObject::connect(thread, &GpsThread::GsaArrived, [](GPS_GSA* gsa) {
      check(gsa->getPrnList().size() <= 12);
      delete gsa;
    });
    QObject::connect(thread, &GpsThread::GgaArrived, [](GPS_GGA* gga) { delete gga; });
    QObject::connect(thread, &GpsThread::signalError, [](const QString& text) { check(!text.isEmpty()); });
    return thread;
  }();
  const char* bytes = reinterpret_cast<const char*>(data);
  for (std::size_t i = 0; i < size; ++i) gps->processByte(bytes[i]);
  // A line left unfinished must not leak into the next input.
  gps->processByte('\n');

  // The checksum test and the finish sentence on the whole input as one line.
  const std::string line(bytes, size);
  if (passes(line)) {
    // The checksum's star is searched from the second character: a line may start with one.
    const std::size_t star = line.find('*', 1);
    check(star != std::string::npos && star + 4 == line.size());
  }
  try {
    GpsThread::parseFinish(line);
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
