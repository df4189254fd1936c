#pragma once

#include <QBluetoothUuid>
#include <QLowEnergyController>
#include <QObject>

class BleService;

// The link to one Bluetooth LE device, as the seam gives it (see
// BluetoothLe): connect and disconnect, service discovery and the service
// objects. Every report comes later from the event loop, never from inside
// the call that caused it, so a client may delete the link in any handler
// (deleteLater). Deleting it closes the link.
class BleLink : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // The device uses a random address (before connectToDevice).
  virtual void setRandomAddress() = 0;
  // Connects; a connection under way is left to go on.
  virtual void connectToDevice() = 0;
  virtual void disconnectFromDevice() = 0;
  virtual void discoverServices() = 0;
  // A new object of a service that discovery reported, with that parent;
  // null for any other.
  virtual BleService* createService(const QBluetoothUuid& service, QObject* parent) = 0;

 signals:
  void connected();
  void disconnected();
  void serviceDiscovered(const QBluetoothUuid& service);
  void discoveryFinished();
  void error(QLowEnergyController::Error error);
};
