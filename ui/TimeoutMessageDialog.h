#pragma once

#include <QDialog>
#include <QString>

class QWidget;

// A modal notice with rich text that closes itself after its time-out. The
// constructor returns only when the notice has closed; meanwhile its own
// event loop keeps delivering queued signals, timers and network traffic.
class TimeoutMessageDialog : public QDialog {
  Q_OBJECT
 public:
  TimeoutMessageDialog(const QString& text, QWidget* parent, int timeoutMs, bool fixedSize);
  ~TimeoutMessageDialog() override;

  // Multiplies every later time-out, so that tests need not wait out the
  // real ones. Only tests call it; the program always runs at 1.
  static void setTimeScale(double factor);
};
