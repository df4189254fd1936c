#include "platform/CanBusAccess.h"

#include <QCanBus>
#include <QCanBusDevice>
#include <QDebug>
#include <QSet>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/ListenOnlyCanDevice.h"
#include "platform/RootFolder.h"

namespace {

// Ports derived from the root folder, below the range the system hands out
// to outgoing connections.
constexpr std::uint32_t kFirstDerivedPort = 20000;
constexpr std::uint32_t kDerivedPorts = 10000;
// An extended identifier no ECU of the presets uses, with the error class in
// the payload: the simulation's stand-in for a controller's error report.
constexpr quint32 kErrorMarkerId = 0x1FFFFFFF;
constexpr char kErrorMarkerTag[] = "ERR";

// The programs of one root folder meet on one bus, and two roots share one
// only by asking for it: a hash of the folder's real path picks the port.
std::uint16_t portOfRoot() {
  std::error_code error;
  std::string root = std::filesystem::weakly_canonical(RootFolder::prefix(), error).string();
  if (error) root = RootFolder::prefix();
  std::uint32_t hash = 2166136261u;
  for (const char c : root) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return static_cast<std::uint16_t>(kFirstDerivedPort + hash % kDerivedPorts);
}

std::atomic<std::uint16_t>& port() {
  static std::atomic<std::uint16_t> value{CanBusAccess::chosenPort()};
  return value;
}

std::mutex& listenOnlyMutex() {
  static std::mutex mutex;
  return mutex;
}

QSet<QString>& listenOnlyInterfaces() {
  static QSet<QString> interfaces;
  return interfaces;
}

// The marker frame of the virtual bus turned back into an error frame.
QCanBusFrame fromVirtualBus(const QCanBusFrame& frame) {
  if (frame.frameType() != QCanBusFrame::DataFrame || !frame.hasExtendedFrameFormat() ||
      frame.frameId() != kErrorMarkerId)
    return frame;
  const QByteArray payload = frame.payload();
  if (payload.size() != 7 || !payload.startsWith(kErrorMarkerTag)) return frame;
  quint32 errors = 0;
  for (int i = 0; i < 4; ++i) errors |= quint32(quint8(payload[3 + i])) << (8 * i);
  QCanBusFrame error(QCanBusFrame::ErrorFrame);
  error.setError(QCanBusFrame::FrameErrors(errors));
  error.setTimeStamp(frame.timeStamp());
  return error;
}

}  // namespace

namespace CanBusAccess {

QString pluginName() {
  return RootFolder::isSimulation() ? QStringLiteral("virtualcan") : QStringLiteral("socketcan");
}

bool pluginAvailable() { return QCanBus::instance()->plugins().contains(pluginName()); }

std::uint16_t chosenPort() {
  const char* text = std::getenv("KELVRA_VIRTUALCAN_PORT");
  const int port = text != nullptr ? std::atoi(text) : 0;
  return port > 0 && port < 65536 ? static_cast<std::uint16_t>(port) : portOfRoot();
}

std::uint16_t virtualPort() { return port().load(); }

void setVirtualPort(std::uint16_t value) { port().store(value); }

QString deviceName(const QString& interfaceName) {
  if (!RootFolder::isSimulation()) return interfaceName;
  return QStringLiteral("tcp://127.0.0.1:%1/%2").arg(virtualPort()).arg(interfaceName);
}

QCanBusDevice* createDevice(const QString& interfaceName) {
  QString error;
  QCanBusDevice* device = QCanBus::instance()->createDevice(pluginName(), deviceName(interfaceName), &error);
  if (device == nullptr) {
    qWarning("ERROR: device %s non creato: %s", qPrintable(interfaceName), qPrintable(error));
    return nullptr;
  }
  if (RootFolder::isSimulation() && isListenOnly(interfaceName)) return new ListenOnlyCanDevice(device);
  return device;
}

void setListenOnly(const QString& interfaceName, bool listenOnly) {
  const std::lock_guard<std::mutex> lock(listenOnlyMutex());
  if (listenOnly)
    listenOnlyInterfaces().insert(interfaceName);
  else
    listenOnlyInterfaces().remove(interfaceName);
}

bool isListenOnly(const QString& interfaceName) {
  const std::lock_guard<std::mutex> lock(listenOnlyMutex());
  return listenOnlyInterfaces().contains(interfaceName);
}

QCanBusFrame errorFrame(QCanBusFrame::FrameErrors errors) {
  if (!RootFolder::isSimulation()) {
    QCanBusFrame frame(QCanBusFrame::ErrorFrame);
    frame.setError(errors);
    return frame;
  }
  QByteArray payload(kErrorMarkerTag, 3);
  payload.append(static_cast<char>(errors & 0xFF));
  payload.append(static_cast<char>((errors >> 8) & 0xFF));
  payload.append(static_cast<char>((errors >> 16) & 0xFF));
  payload.append(static_cast<char>((errors >> 24) & 0xFF));
  QCanBusFrame frame(kErrorMarkerId, payload);
  frame.setExtendedFrameFormat(true);
  return frame;
}

QCanBusFrame receivedFrame(const QCanBusFrame& frame) {
  return RootFolder::isSimulation() ? fromVirtualBus(frame) : frame;
}

void receivedFrames(QVector<QCanBusFrame>& frames) {
  if (!RootFolder::isSimulation()) return;
  for (QCanBusFrame& frame : frames) frame = fromVirtualBus(frame);
}

}  // namespace CanBusAccess
