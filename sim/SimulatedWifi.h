#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

// The board's WiFi world (platform/SimWifiWorld's files under the root):
// the WLAN adapter with its two interfaces, the networks in range, and the
// join of the network connman's service file names, which succeeds with
// the network's passphrase and fails with any other, while connman's WiFi
// is enabled and the link is up. It puts the connman client's stand-in at
// ROOT/usr/bin/connmanctl ("scan wifi" and "services", the listing of the
// networks in range as connman prints it) and the folders connman and
// hostapd keep their files in. What happens goes to ROOT/boardsim/wifi.log
// as "<ms> <event>". Scenario lines, also after "at SECONDS":
//   wifi absent                    no WLAN adapter (from the start only)
//   wifi network NAME PASSPHRASE [STRENGTH]
//                                  a network in range (\xNN for any byte;
//                                  "-" alone for an empty passphrase),
//                                  strength 0 to 100 (70)
//   wifi link down|up              the link drops, or comes back
// Runs on the event loop of the thread that created it.
class SimulatedWifi : public QObject {
  Q_OBJECT
 public:
  static constexpr int kControlloMs = 200;

  struct Comando {
    std::string cosa;  // "absent", "network", "link"
    QByteArray nome;
    QByteArray passphrase;
    int valore = 70;  // the strength; for "link" 1 up, 0 down
  };
  static bool isComando(const std::string& parola) { return parola == "wifi"; }
  // The words of a statement from `primo` (the word wifi) on.
  static bool leggi(const std::vector<std::string>& parole, std::size_t primo, Comando& comando);

  SimulatedWifi(const std::string& root, const std::string& logPath);
  ~SimulatedWifi() override;
  // The adapter (unless absent), the stand-in, the folders. False when they cannot be made.
  bool avvia();
  void esegui(const Comando& comando);

  // The network joined now, empty when none.
  const QByteArray& collegata() const { return collegata_; }
  // connman's listing of the networks in range.
  std::string elencoServizi() const;

 private:
  struct Rete {
    QByteArray nome;
    QByteArray passphrase;
    int forza;
  };
  void controlla();
  void scriviReti();
  void registra(const std::string& evento);

  std::string root_;
  std::FILE* log_ = nullptr;
  QElapsedTimer avvio_;
  QTimer controllo_;
  std::vector<Rete> reti_;
  bool assente_ = false;
  bool avviato_ = false;
  bool link_ = true;
  QByteArray collegata_;
  std::string ultimoRifiuto_;
};
