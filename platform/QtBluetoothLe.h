#pragma once

#include "platform/BluetoothLe.h"

// Bluetooth LE on the board: Qt Bluetooth over BlueZ. Built into every
// edition; this machine has no Bluetooth controller, so it is exercised
// only through the seam (BluetoothLe) it shares with the simulation.
class QtBluetoothLe final : public BluetoothLe {
 public:
  BleScanner* creaScanner(QObject* parent) override;
  BleLink* creaLink(const QBluetoothDeviceInfo& device, QObject* parent) override;
  BleAdapter* creaAdapter(QObject* parent) override;
};
