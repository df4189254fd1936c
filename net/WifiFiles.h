#pragma once

#include <string>

// The files that drive the board's WiFi services, byte for byte: connman's
// main settings, connman's service file of the one network the device
// joins, and hostapd's configuration of the access point on wlan1.
namespace WifiFiles {

// Seven lines, each its text padded with blanks to 24 characters and a line
// feed: 175 bytes.
std::string settingsConnman();
// Six lines: four fixed ones padded to 27 characters, the name and the
// passphrase as they are.
std::string configurazioneWifi(const std::string& nomeRete, const std::string& password);
// Twenty-three lines for wlan1.
std::string hostapdConf(const std::string& nomeReteHot, const std::string& passwordHot);

}  // namespace WifiFiles
