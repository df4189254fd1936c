#pragma once

#include <string>
#include <vector>

// The device's network interfaces, as the network announcement and the
// start-up's WLAN check see them. On the board the kernel's; in simulation
// the loopback interface and the WLAN interfaces of the simulated WiFi
// world (platform/SimWifiWorld), never this machine's own.
namespace NetworkInterfaces {

struct Interface {
  std::string name;
  // The IPv4 addresses it holds while up, as text.
  std::vector<std::string> ipv4;
};

std::vector<Interface> list();

// Whether hostapd runs the access point: its control interface is there.
bool accessPointRunning();

}  // namespace NetworkInterfaces
