#pragma once

#include <string>

// What the WiFi names and passphrases may hold. They end up on lines of
// configuration files (connman's service file, hostapd's configuration), so
// a control character or a line break could add lines of its own.
namespace WifiTexts {

// No control character (below 0x20, or DEL).
bool isSafeText(const std::string& text);
// A network name hostapd takes: 1 to 32 bytes, no control character.
bool isValidHotspotName(const std::string& name);
// A WPA passphrase: 8 to 63 printable ASCII characters.
bool isValidPassphrase(const std::string& passphrase);
// A passphrase of kRandomLength letters and digits from the system's
// random source: the device's own hotspot passphrase until one is chosen.
constexpr int kRandomLength = 12;
std::string randomPassphrase();

}  // namespace WifiTexts
