#pragma once

#include "platform/BluetoothLe.h"

// Bluetooth LE in simulation: every scanner, link and adapter talks, on a
// connection of its own, to the peers boardsim plays on the socket
// BleSimProtocol::kNodo under the root folder. Without that socket a scan
// ends with an input/output error, a connection with an invalid-adapter
// error and a pairing with a pairing error, as on a board whose adapter is
// gone; each later call tries the socket again.
class SimBluetoothLe final : public BluetoothLe {
 public:
  BleScanner* creaScanner(QObject* parent) override;
  BleLink* creaLink(const QBluetoothDeviceInfo& device, QObject* parent) override;
  BleAdapter* creaAdapter(QObject* parent) override;
};
