#pragma once

#include <QBluetoothUuid>
#include <QByteArray>
#include <QList>
#include <QLowEnergyService>
#include <QObject>

// One service of a device on a Bluetooth LE link, as the seam gives it (see
// BluetoothLe): its characteristics once their details are discovered, the
// values they hold, writes with response, and the notifications of those
// whose client configuration descriptor enables them. A service whose link
// has gone stays, answers nothing and writes nothing.
class BleService : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  virtual QLowEnergyService::ServiceState state() const = 0;
  // Discovers the characteristics; stateChanged(ServiceDiscovered) follows.
  virtual void discoverDetails() = 0;

  // In the device's order; empty until the details are discovered.
  virtual QList<QBluetoothUuid> characteristics() const = 0;
  virtual bool hasCharacteristic(const QBluetoothUuid& characteristic) const = 0;
  virtual bool hasDescriptor(const QBluetoothUuid& characteristic,
                             const QBluetoothUuid& descriptor) const = 0;
  // The value last read, written or notified; empty for an unknown one.
  virtual QByteArray value(const QBluetoothUuid& characteristic) const = 0;

  // Nothing for a characteristic or descriptor the service does not have.
  virtual void writeCharacteristic(const QBluetoothUuid& characteristic, const QByteArray& value) = 0;
  virtual void writeDescriptor(const QBluetoothUuid& characteristic, const QBluetoothUuid& descriptor,
                               const QByteArray& value) = 0;

 signals:
  void stateChanged(QLowEnergyService::ServiceState state);
  void characteristicChanged(const QBluetoothUuid& characteristic, const QByteArray& value);
  void error(QLowEnergyService::ServiceError error);
};
