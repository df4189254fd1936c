#pragma once

#include <QtGlobal>
#include <string>
#include <vector>

// The log lines (qDebug, qWarning...) written while it lives, by every
// thread: the handler runs in whichever thread logs, so every access takes
// one lock, and a thread still inside the handler when the capture ends
// finds it gone, not freed. Captures may nest; each keeps the lines of its
// own life. Captured lines are not printed.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // A copy of the lines so far, in order.
  std::vector<std::string> lines() const;
  // How many lines hold the text.
  int count(const std::string& part) const;
  bool contains(const std::string& part) const { return count(part) > 0; }

 private:
  static void keep(QtMsgType type, const QMessageLogContext& context, const QString& text);

  std::vector<std::string> lines_;
};
