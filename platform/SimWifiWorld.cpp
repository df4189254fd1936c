/*
 * Keeps the state of the simulated WiFi in small text files and acts out on them the commands that
 * would change it. run matches the words of a command, changes the files and sets the exit status.
 * Starting hostapd needs wlan1 up and an acceptable configuration, and the presence of its control
 * file is what counts as running.
 */
#include "platform/SimWifiWorld.h"

#include <QDebug>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/RootFolder.h"

namespace SimWifiWorld {

std::string path(const std::string& name) { return RootFolder::resolve(std::string(kFolder) + name); }

std::string read(const std::string& name) {
  std::ifstream in(path(name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  // Takes off only the one line end that write adds: a text "a\n" is stored as "a\n\n" and comes
  // back as "a\n".
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

bool exists(const std::string& name) { return std::filesystem::exists(path(name)); }

bool write(const std::string& name, const std::string& text) {
  const std::string target = path(name);
  // An error here needs no check of its own, since opening the file below then fails and write
  // answers false.
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ignored);
  const std::string temporary = target + ".new";
  {
    // The inner block closes the stream, and so flushes it, before the rename puts the file in
    // place.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    if (!out) return false;
  }
  return std::rename(temporary.c_str(), target.c_str()) == 0;
}

std::string hostapdRefusal(const std::string& configuration) {
  std::istringstream lines(configuration);
  std::string interface, ssid, passphrase;
  bool wpa = false;
  for (std::string line; std::getline(lines, line);) {
    // Splits at the first equal sign, so "ssid=a=b" gives the name "a=b". When a key is repeated
    // the last one counts.
    const std::size_t equal = line.find('=');
    if (equal == std::string::npos) continue;
    const std::string key = line.substr(0, equal);
    const std::string value = line.substr(equal + 1);
    if (key == "interface") interface = value;
    if (key == "ssid") ssid = value;
    if (key == "wpa") wpa = value != "0";
    if (key == "wpa_passphrase") passphrase = value;
  }
  if (interface != "wlan1") return "no interface wlan1";
  if (ssid.empty() || ssid.size() > 32) return "invalid SSID";
  // The length matters only with wpa set and not "0": 7 is refused, 8 and 63 pass, 64 is refused.
  if (wpa && (passphrase.size() < 8 || passphrase.size() > 63)) return "invalid WPA passphrase length";
  return {};
}

namespace {

bool is(const std::vector<std::string>& w, std::initializer_list<const char*> expected) {
  // Equal sizes also keep the index below within w.
  if (w.size() != expected.size()) return false;
  std::size_t i = 0;
  for (const char* e : expected)
    if (w[i++] != e) return false;
  return true;
}

int startHostapd() {
  const std::string control = RootFolder::resolve(kHostapdControl);
  // Already running: success, without reading the configuration again.
  if (std::filesystem::exists(control)) return 0;
  // Looks only at the start of the text, as an address follows "up". A missing file reads as empty
  // and is refused too.
  if (read("wlan1").rfind("up", 0) != 0) {
    qDebug("SIMWIFI: hostapd: interface wlan1 not up");
    return 1;
  }
  std::ifstream in(RootFolder::resolve("/etc/hostapd.conf"), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string refusal = hostapdRefusal(text.str());
  if (!refusal.empty()) {
    // hostapd reads its file at start and ends at once on a line it refuses.
    qDebug("SIMWIFI: hostapd: %s", refusal.c_str());
    return 1;
  }
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(control).parent_path(), ignored);
  std::ofstream(control).put('\n');
  qDebug("SIMWIFI: hostapd running on wlan1");
  return 0;
}

}  // namespace

bool run(const std::vector<std::string>& w, int& status) {
  status = 0;
  if (is(w, {"connmanctl", "enable", "wifi"}) || is(w, {"connmanctl", "disable", "wifi"})) {
    write("connman", w[1] == "enable" ? "enabled" : "disabled");
    return true;
  }
  if (is(w, {"ifup", "wlan1"}) || is(w, {"ifdown", "wlan1"})) {
    // Without an adapter the command is still handled here, but fails with status 1.
    if (!exists("wlan1")) {
      status = 1;
      return true;
    }
    write("wlan1", w[0] == "ifup" ? std::string("up ") + kHotspotAddress : "down");
    // Taking the interface down also ends hostapd, so a later start checks everything afresh.
    if (w[0] == "ifdown") std::filesystem::remove(RootFolder::resolve(kHostapdControl));
    return true;
  }
  if (is(w, {"/etc/init.d/hostapd", "start"})) {
    status = startHostapd();
    return true;
  }
  if (is(w, {"/etc/init.d/hostapd", "stop"})) {
    std::filesystem::remove(RootFolder::resolve(kHostapdControl));
    return true;
  }
  if (is(w, {"/usr/sbin/udhcpd"})) {
    write("udhcpd", "running");
    return true;
  }
  return false;
}

}  // namespace SimWifiWorld
