#pragma once

#include <string>
#include <vector>

// The WiFi world of a simulation, kept in small files under the root folder
// (folder kFolder), each written whole (a new file renamed over the old):
//   networks  boardsim's networks in range, one a line:
//             "STRENGTH PASSPHRASE NAME", passphrase and name in hex, so
//             that any bytes survive (an empty name is "-")
//   connman   the dashboard's "connmanctl enable|disable wifi": "enabled"
//             or "disabled"
//   wlan0     the client interface, as boardsim plays it: "down", or
//             "up ADDRESS" while joined; no file: no WLAN adapter
//   wlan1     the access point's interface: "down" (boardsim, when the
//             adapter is there) or "up ADDRESS" after "ifup wlan1"
//   udhcpd    the DHCP server of the access point, once started
// A running hostapd leaves its control interface, as on the board, at
// /var/run/hostapd/wlan1 under the root.
// The addresses are of the documentation range (RFC 5737): shown as text,
// nothing is ever sent to them.
namespace SimWifiWorld {

constexpr const char* kFolder = "/boardsim/wifi/";
constexpr const char* kHotspotAddress = "192.0.2.1";
constexpr const char* kClientAddress = "192.0.2.15";
constexpr const char* kHostapdControl = "/var/run/hostapd/wlan1";

// The file's path under the root.
std::string path(const std::string& name);
// Its text without the last line end; empty when there is no file.
std::string read(const std::string& name);
bool exists(const std::string& name);
bool write(const std::string& name, const std::string& text);

// The dashboard's side: a command line (split into words) that touches the
// WiFi world has its effect here, with the exit status the command would
// give. False for any other line.
bool run(const std::vector<std::string>& words, int& status);

// hostapd's own check of its configuration file's text: the interface,
// a network name of 1 to 32 bytes, a passphrase of 8 to 63 characters.
// Empty when it would run, else why not.
std::string hostapdRefusal(const std::string& configuration);

}  // namespace SimWifiWorld
