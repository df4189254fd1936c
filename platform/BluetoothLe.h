#pragma once

#include <QBluetoothDeviceInfo>
#include <QString>

class BleAdapter;
class BleLink;
class BleScanner;
class QObject;

// The one way the program reaches Bluetooth LE: device scans, links to
// devices with their services and characteristics, notifications, writes
// and the adapter's pairings. On the board it is Qt Bluetooth (BlueZ); in
// simulation the strap and the camera that boardsim plays answer on a
// Unix-domain socket under the root folder (BleSimProtocol). Each object
// lives in the thread that created it, with the parent given.
class BluetoothLe {
 public:
  // How long one scan looks for devices.
  static constexpr int kDurataScansioneMs = 20000;
  // The longest device name kept.
  static constexpr int kLunghezzaNome = 32;

  virtual ~BluetoothLe() = default;

  virtual BleScanner* creaScanner(QObject* parent) = 0;
  virtual BleLink* creaLink(const QBluetoothDeviceInfo& device, QObject* parent) = 0;
  virtual BleAdapter* creaAdapter(QObject* parent) = 0;

  // The board's or the simulation's, by the root folder; for the whole run.
  static BluetoothLe& diSistema();

  // A name a device gave itself, fit for a settings line, a log line and a
  // label: control and format characters and line breaks removed, blanks
  // trimmed, at most kLunghezzaNome characters. Markup stays: what shows it
  // as rich text escapes it.
  static QString nomePulito(const QString& nome);
  // The record with its name cleaned.
  static QBluetoothDeviceInfo conNomePulito(const QBluetoothDeviceInfo& info);
};
