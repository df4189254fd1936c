/*
 * Routes Qt log messages into every live capture through one shared message handler. The first
 * capture installs the handler and the last one to go puts back the one before it, whatever order
 * they end in. One lock guards both the list of captures and their lines.
 */
#include "tests/support/LogCapture.h"

#include <QString>
#include <algorithm>
#include <mutex>

namespace {

std::mutex& lock() {
  static std::mutex m;
  return m;
}

// The captures alive, and the handler in place before the first of them.
std::vector<LogCapture*>& active() {
  static std::vector<LogCapture*> all;
  return all;
}
QtMessageHandler previous = nullptr;

}  // namespace

LogCapture::LogCapture() {
  std::lock_guard<std::mutex> guard(lock());
  if (active().empty()) previous = qInstallMessageHandler(keep);
  active().push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard<std::mutex> guard(lock());
  active().erase(std::remove(active().begin(), active().end(), this), active().end());
  if (active().empty()) qInstallMessageHandler(previous);
}

void LogCapture::keep(QtMsgType, const QMessageLogContext&, const QString& text) {
  // Converted before the lock is taken, so the lock covers only the copying into the captures.
  const std::string line = text.toStdString();
  std::lock_guard<std::mutex> guard(lock());
  // With two captures nested, one message is stored twice, once in each.
  for (LogCapture* capture : active()) capture->lines_.push_back(line);
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard<std::mutex> guard(lock());
  return lines_;
}

int LogCapture::count(const std::string& part) const {
  std::lock_guard<std::mutex> guard(lock());
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&part](const std::string& line) {
    return line.find(part) != std::string::npos;
  }));
}
