#pragma once

#include <QBluetoothAddress>
#include <QBluetoothLocalDevice>
#include <QObject>
#include <QString>

// The local Bluetooth adapter, as the seam gives it (see BluetoothLe): its
// address and the pairings it keeps.
class BleAdapter : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // "00:00:00:00:00:00" while not known.
  virtual QString address() const = 0;
  virtual QBluetoothLocalDevice::Pairing pairingStatus(const QBluetoothAddress& device) const = 0;
  // Pairs (Paired) or removes a pairing (Unpaired); pairingFinished or error follows.
  virtual void requestPairing(const QBluetoothAddress& device, QBluetoothLocalDevice::Pairing pairing) = 0;

 signals:
  void pairingFinished(const QBluetoothAddress& device, QBluetoothLocalDevice::Pairing pairing);
  void error(QBluetoothLocalDevice::Error error);
};
