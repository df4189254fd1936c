#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QWidget;

// In simulation only, when KELVRA_SCREEN_PNG names a file: what the rider
// sees (the screen's window and the notices over it), written there as a PNG,
// whole or not at all, from the moment the window is shown and then once a
// second, so that a demo under Xvfb can be watched on a machine without a
// desktop, its start-up notices included. Made before the window: the screen
// is the first window without a parent that is shown.
class ScreenCapture : public QObject {
  Q_OBJECT
 public:
  static constexpr int kPeriodoMs = 1000;

  // Does nothing on the board or without the variable.
  explicit ScreenCapture(QObject* parent = nullptr);

  // One picture now; false when it could not be written or no window painted yet.
  bool scrivi();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* finestra_ = nullptr;
  QString percorso_;
  QTimer timer_;
};
