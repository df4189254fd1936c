#pragma once

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QObject>

// A scan for Bluetooth LE devices, as the Bluetooth LE seam gives it (see
// BluetoothLe). Each device is reported once per scan, its name already
// cleaned (BluetoothLe::nomePulito). A scan ends by itself with finished(),
// or with error(); stop() ends it without either. Lives in the thread that
// created it and reports there.
class BleScanner : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Starts a scan; nothing while one runs.
  virtual void start() = 0;
  virtual void stop() = 0;
  virtual bool isActive() const = 0;

 signals:
  void deviceDiscovered(const QBluetoothDeviceInfo& info);
  void finished();
  void error(QBluetoothDeviceDiscoveryAgent::Error error);
};
