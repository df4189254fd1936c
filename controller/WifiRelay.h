#pragma once

#include <QString>
#include <functional>

class QObject;
class QThread;
class wifiBroadcastThread;

// The controller's share of the WiFi: the network announcement in its two
// threads (stage 2), the WiFi state it reports (the race screen's icon, the
// WiFi page, the mail and the lap-service test wait on it), connman's two
// files and the access point on wlan1 (stage 3, the pages, the factory
// reset). The files are written whole and readable by root alone; a name or
// passphrase that could add lines of its own, or that hostapd would refuse,
// is not written and the call answers the failure. GUI thread.
class WifiRelay {
 public:
  // The race screen's WiFi icon.
  explicit WifiRelay(std::function<void(bool)> iconaWifi);
  // Tests end a controller: the announcer's loop and its slots' thread.
  ~WifiRelay();
  WifiRelay(const WifiRelay&) = delete;
  WifiRelay& operator=(const WifiRelay&) = delete;

  // Stage 2: the announcer moved to a thread of its own for its slots; the
  // caller connects it and then starts it (avviaAnnunciatore).
  wifiBroadcastThread* creaAnnunciatore();
  void avviaAnnunciatore();
  wifiBroadcastThread* annunciatore() const { return annunciatore_; }

  // The announcer's report: the flag and the last address, kept.
  void mostraConnessione(bool connesso, const QString& indirizzo);
  bool isWifiConnesso() const { return connesso_; }
  const QString& indirizzo() const { return indirizzo_; }

  // The files at a path (board text). 1 (true) when written, else 0.
  static int scriviSettingsConnman(const char* path);
  static int scriviConfigurazioneWifi(const char* path);
  static bool scriviHostapdConf(const char* path);
  // The access point on (configuration, "ifup wlan1", hostapd, the DHCP
  // server the first time) or off ("/etc/init.d/hostapd stop", "ifdown
  // wlan1"); nothing when it already is. False when it could not be
  // switched on: its name or passphrase, or its file.
  bool abilitaHotspot(bool on);
  bool isHotspotAttivo() const { return hotspotAttivo_; }

  // A device without a hotspot passphrase of its own gets a random one,
  // stored (at start-up and after a factory reset).
  static void assicuraPasswordHotspot();

 private:
  std::function<void(bool)> iconaWifi_;
  wifiBroadcastThread* annunciatore_ = nullptr;
  QThread* slotAnnunciatore_ = nullptr;
  bool connesso_ = false;
  QString indirizzo_ = QStringLiteral("0.0.0.0");
  bool hotspotAttivo_ = false;
  bool dhcpDaAvviare_ = true;
};
