#pragma once

#include <QString>
#include <QThread>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/GPS_GGA.h"
#include "core/GPS_GSA.h"
#include "core/GPS_RMC.h"
#include "core/Time.h"
#include "platform/SerialLine.h"

class DataFileManager;
class TrackManager;

// Owns the GPS receiver's serial line: reads what it holds in one call, cuts
// the stream into lines, checks the NMEA checksum of the position sentences and
// hands one heap record per accepted sentence to the controller; the
// receiver of a record owns it. Each RMC record carries the moment its
// epoch began to arrive: the last GSA line before it, else its own arrival.
class GpsThread : public QThread {
  Q_OBJECT

 public:
  // devicePath: the serial device, resolved under the root folder. The
  // controller also hands over the addresses of its circuit-library and
  // data-file-index members and whether the SD card failed to mount; the
  // thread keeps them and reads nothing through them.
  explicit GpsThread(const QString& devicePath, TrackManager* const* libreria = nullptr,
                     DataFileManager* const* fileManager = nullptr, bool sdNonMontata = false,
                     QObject* parent = nullptr);
  ~GpsThread() override;

  // The NMEA checksum of a line as received, terminator included: the XOR
  // of the characters between the first one and '*', then exactly two
  // upper-case hexadecimal digits and the terminator.
  static bool verificaChecksum(const char* line, std::size_t length);
  // The time of "$FINISH,hhmmss.sss"; the zero time for another first field
  // or an empty time. Throws std::invalid_argument when the time is malformed.
  static Time parseFinish(const std::string& line);

  // One byte of the line; a line ends at CR or LF and is then dispatched.
  void processByte(char byte);

  // The clock of the receive stamps: low 32 bits of the ms since 1970.
  void setClock(std::function<std::uint32_t()> clock) { clock_ = std::move(clock); }
  // The wait between attempts to open the line (2 s on the board).
  void setRetryInterval(unsigned long ms) { retryMs_ = ms; }
  // Makes run return once its current read or wait returns: for a
  // simulation or a test that ends; the dashboard never stops the thread.
  void stop() { stop_ = true; }

  // What the controller handed over.
  TrackManager* const* libreria() const { return libreria_; }
  DataFileManager* const* fileManager() const { return fileManager_; }
  bool isSdNonMontata() const { return sdNonMontata_; }

 signals:
  void serialeAperta(int device);
  void GsaArrived(GPS_GSA* gsa);
  void RmcArrived(GPS_RMC* rmc);
  void GgaArrived(GPS_GGA* gga);
  void traguardoAttraversato(Time t);
  void signalError(QString s);
  void infoSmsReceived(QString s);
  void smsReceived(QString s);

 protected:
  void run() override;

 private:
  static constexpr std::size_t kLineSize = 256;

  bool openSerial();
  void dispatch();
  // Builds the record of a line that passed its checksum and hands it over;
  // a record that cannot be built is reported instead.
  template <typename Record, typename... Extra>
  void handOver(void (GpsThread::*arrived)(Record*), const char* what, Extra... extra);
  bool lineStartsWith(const char* prefix) const;
  void reportBadLine(const char* what, const std::string& line, const std::exception& error);
  void waitRetry();

  SerialLine serial_;
  std::uint32_t epochStamp_ = 0;
  bool gsaSeen_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<bool> gpsOpen_{false};
  std::function<std::uint32_t()> clock_;
  unsigned long retryMs_ = 2000;
  // The line being received; at most 255 characters, terminator included.
  char line_[kLineSize] = {};
  std::size_t count_ = 0;
  TrackManager* const* libreria_;
  DataFileManager* const* fileManager_;
  bool sdNonMontata_;
};
