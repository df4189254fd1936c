/*
 * Builds three configuration texts in memory and returns them whole; putting them on disk is left
 * to the caller. The connman texts go through riga, which pads the fixed lines to a set width,
 * while the hostapd text is a plain list of lines joined by line feeds.
 */
#include "net/WifiFiles.h"

namespace WifiFiles {

namespace {

// Pads but never cuts: "[global]" has 8 characters, so at width 24 it gets 16 blanks and the line
// feed, 25 bytes in all. A text already at the width or beyond only gets the line feed.
std::string riga(const std::string& testo, std::size_t larghezza) {
  std::string r = testo;
  if (r.size() < larghezza) r.append(larghezza - r.size(), ' ');
  return r + '\n';
}

}  // namespace

std::string settingsConnman() {
  std::string testo;
  for (const char* r : {"[global]", "OfflineMode=false", "TimeUpdates=manual", "TimezoneUpdates=manual",
                        "[WiFi]", "Enable=false", "Tethering=false"})
    testo += riga(r, 24);
  return testo;
}

std::string configurazioneWifi(const std::string& nomeRete, const std::string& password) {
  // Name and passphrase bypass riga, so no blanks are added after values that must match the
  // network exactly.
  return riga("[service_mywifi]", 27) + riga("Type=wifi", 27) + "Name=" + nomeRete + '\n' +
         "Passphrase=" + password + '\n' + riga("IPv4=dhcp", 27) + riga("IPv6=off", 27);
}

std::string hostapdConf(const std::string& nomeReteHot, const std::string& passwordHot) {
  // No padding here: hostapd reads the ssid up to the end of its line, so added blanks would
  // change the network's name. The blank after IT is part of the fixed text.
  const std::string righe[] = {"interface=wlan1",
                               "driver=nl80211",
                               "logger_syslog=0",
                               "logger_syslog_level=4",
                               "logger_stdout=-1",
                               "logger_stdout_level=2",
                               "ctrl_interface=/var/run/hostapd",
                               "ctrl_interface_group=0",
                               "ssid=" + nomeReteHot,
                               "country_code=IT ",
                               "ieee80211d=1",
                               "hw_mode=g",
                               "channel=1",
                               "max_num_sta=32",
                               "rts_threshold=2347",
                               "fragm_threshold=2346",
                               "macaddr_acl=0",
                               "auth_algs=3",
                               "ignore_broadcast_ssid=0",
                               "wpa=2",
                               "wpa_passphrase=" + passwordHot,
                               "wpa_key_mgmt=WPA-PSK",
                               "wpa_pairwise=TKIP CCMP"};
  std::string testo;
  for (const std::string& r : righe) testo += r + '\n';
  return testo;
}

}  // namespace WifiFiles
