#include "gps/GpsThread.h"

#include <QDebug>
#include <QMetaMethod>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "core/FieldReader.h"

namespace {

// Consecutive failed reads after which the line is closed and opened again:
// a device that went away fails every read, and must not flood the log.
constexpr int kMaxReadErrors = 3;

std::uint32_t wallClockMs() { return static_cast<std::uint32_t>(systemClockMs()); }

}  // namespace

GpsThread::GpsThread(const QString& devicePath, TrackManager* const* libreria,
                     DataFileManager* const* fileManager, bool sdNonMontata, QObject* parent)
    : QThread(parent),
      serial_(devicePath.toStdString()),
      clock_(wallClockMs),
      libreria_(libreria),
      fileManager_(fileManager),
      sdNonMontata_(sdNonMontata) {}

GpsThread::~GpsThread() = default;

bool GpsThread::verificaChecksum(const char* line, std::size_t length) {
  if (length < 2) return false;
  const void* star = std::memchr(line + 1, '*', length - 1);
  if (star == nullptr) return false;
  const std::size_t p = static_cast<std::size_t>(static_cast<const char*>(star) - line);
  if (length != p + 4) return false;
  unsigned char sum = 0;
  for (std::size_t i = 1; i < p; ++i) sum ^= static_cast<unsigned char>(line[i]);
  static const char kDigits[] = "0123456789ABCDEF";
  return line[p + 1] == kDigits[sum >> 4] && line[p + 2] == kDigits[sum & 0x0F];
}

Time GpsThread::parseFinish(const std::string& line) {
  std::string text = line;
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  FieldReader fields(text);
  if (fields.next(',') != "$FINISH") return Time();
  const std::string time = fields.next(',');
  if (time.empty()) return Time();
  const std::optional<Time> parsed = Time::parse(time, 8);
  if (!parsed) throw std::invalid_argument("'" + time + "' non sembra essere un orario valido");
  return *parsed;
}

bool GpsThread::openSerial() {
  if (serial_.open()) return true;
  emit signalError(QString("GpsThread::openSerial GPS open error errno=%1").arg(serial_.lastError()));
  return false;
}

void GpsThread::processByte(char byte) {
  if (count_ == kLineSize - 1) {
    qWarning("ATTENZIONE:Buffer esaurito");
    emit signalError(QStringLiteral("GpsThread::run() buffer di linea esaurito char = ") +
                     QChar(static_cast<unsigned char>(byte)));
    count_ = 0;
    return;
  }
  line_[count_] = byte;
  if (byte != '\r' && byte != '\n') {
    ++count_;
    return;
  }
  ++count_;
  dispatch();
  count_ = 0;
}

bool GpsThread::lineStartsWith(const char* prefix) const {
  const std::size_t n = std::strlen(prefix);
  return count_ >= n && std::memcmp(line_, prefix, n) == 0;
}

void GpsThread::reportBadLine(const char* what, const std::string& line, const std::exception& error) {
  emit signalError(QString::fromLatin1(what) +
                   QString::fromLatin1(line.data(), static_cast<int>(line.size())) + QStringLiteral("': ") +
                   QString::fromLatin1(error.what()));
}

template <typename Record, typename... Extra>
void GpsThread::handOver(void (GpsThread::*arrived)(Record*), const char* what, Extra... extra) {
  if (!verificaChecksum(line_, count_)) return;
  // The receiver owns the record: with none connected it would only leak.
  if (!isSignalConnected(QMetaMethod::fromSignal(arrived))) return;
  const std::string line(line_, count_);
  try {
    emit(this->*arrived)(new Record(line, extra...));
  } catch (const std::exception& error) {
    reportBadLine(what, line, error);
  }
}

void GpsThread::dispatch() {
  if (lineStartsWith("$FINIS")) {
    qDebug("emetto FINISH ");
    const std::string line(line_, count_);
    try {
      emit traguardoAttraversato(parseFinish(line));
    } catch (const std::exception& error) {
      reportBadLine("GpsThread::run() finish", line, error);
    }
  }
  if (lineStartsWith("$GPGSA") || lineStartsWith("$GNGSA")) {
    epochStamp_ = clock_();
    gsaSeen_ = true;
    handOver(&GpsThread::GsaArrived, "GpsThread::run() bad gsa '");
  }
  if (lineStartsWith("$GPRMC") || lineStartsWith("$GNRMC")) {
    if (!gsaSeen_) epochStamp_ = clock_();
    gsaSeen_ = false;
    handOver(&GpsThread::RmcArrived, "GpsThread::run() bad rmc '", epochStamp_);
  }
  if (lineStartsWith("$GPGGA") || lineStartsWith("$GNGGA"))
    handOver(&GpsThread::GgaArrived, "GpsThread::run() bad gga '");
  if (lineStartsWith("$INFOSMS")) emit infoSmsReceived(QString::fromUtf8(line_, static_cast<int>(count_)));
  if (lineStartsWith("$SMS")) emit smsReceived(QString::fromUtf8(line_, static_cast<int>(count_)));
}

void GpsThread::waitRetry() {
  // In short steps, so that stop is seen.
  for (unsigned long waited = 0; waited < retryMs_ && !stop_; waited += 50)
    msleep(std::min(50ul, retryMs_ - waited));
}

void GpsThread::run() {
  while (!stop_) {
    while (!stop_) {
      if (openSerial()) gpsOpen_ = true;
      waitRetry();
      qDebug("GPS: Provo ad aprire la seriale GPS");
      if (gpsOpen_) break;
    }
    if (stop_) break;
    epochStamp_ = clock_();
    gsaSeen_ = false;
    count_ = 0;
    qDebug("GPS: Seriale GPS aperta");
    emit serialeAperta(serial_.descriptor());

    int failures = 0;
    while (!stop_) {
      // What the line holds in one call: a fix's sentences come in bursts.
      char bytes[kLineSize];
      const long n = serial_.readSome(bytes, sizeof bytes);
      if (n > 0) {
        failures = 0;
        for (long i = 0; i < n; ++i) processByte(bytes[i]);
        continue;
      }
      if (n == 0) {
        qWarning("GPS: seriale GPS chiusa dall'altro capo, la riapro");
        break;
      }
      qWarning("Letto gps : -1");
      qWarning("Messaggio relativo a read gps:  %s\n", std::strerror(serial_.lastError()));
      if (++failures >= kMaxReadErrors) {
        qWarning("GPS: errori di lettura ripetuti, riapro la seriale GPS");
        break;
      }
    }
    serial_.close();
    gpsOpen_ = false;
    waitRetry();
  }
}
