#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QWidget;

// In simulation only, when KELVRA_SCREEN_PNG names a file: what the rider
// sees (the window and the notices over it), written there once a second as
// a PNG, whole or not at all, so that a demo under Xvfb can be watched on a
// machine without a desktop.
class ScreenCapture : public QObject {
  Q_OBJECT
 public:
  static constexpr int kPeriodoMs = 1000;

  // Does nothing on the board or without the variable.
  explicit ScreenCapture(QWidget* finestra, QObject* parent = nullptr);

  // One picture now; false when it could not be written.
  bool scrivi();

 private:
  QWidget* finestra_;
  QString percorso_;
  QTimer timer_;
};
