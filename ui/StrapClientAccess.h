#pragma once

#include <QBluetoothDeviceInfo>
#include <QObject>
#include <QString>

// The heart-rate strap client as the strap pages reach it: they connect to
// these signals and slots directly, across threads (the client lives in the
// Bluetooth thread). The controller hands it out; the client implements it.
class StrapClientAccess : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // The address part of a strap identifier as the scan page stores it (a
  // blank, the 17-character address, a blank, the name...): the characters
  // from position 1, at most 17 of them, when the text is longer than 16;
  // otherwise empty.
  static QString parteIndirizzo(const QString& identificativo) {
    return identificativo.size() > 16 ? identificativo.mid(1, 17) : QString();
  }

 signals:
  // A scan saw a Bluetooth LE device; the scan ended.
  void deviceDiscovered(QBluetoothDeviceInfo info);
  void finished();

 public slots:
  // One device scan.
  virtual void deviceSearch() = 0;
  // Looks for the strap at this address with the strap type now stored,
  // when the connection is on and either differs from what it holds.
  virtual void connectToFascia(QString address) = 0;
};
