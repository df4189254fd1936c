#pragma once

#include <QObject>

// Runs the Bluetooth restart script and waits for its end, in the thread
// it lives in: never the GUI thread, which the script's pauses would stop
// for seconds.
class BluetoothRestartScript : public QObject {
  Q_OBJECT
 public slots:
  void restartBt();
};
