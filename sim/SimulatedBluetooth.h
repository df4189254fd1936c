#pragma once

#include <QByteArray>
#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class QLocalSocket;
class QTimer;

// The board's Bluetooth LE world: the adapter, a heart-rate strap and a
// camera, answering the dashboard's simulated seam on the socket
// BleSimProtocol::kNodo under the root folder. The strap sends a Heart Rate
// measurement every second once its notifications are enabled; the camera
// answers each status query (recording, battery) on its response
// characteristic, keeps the recording state the commands set, and can be
// paired with the adapter (its folder then appears in the adapter's store,
// ROOT/var/lib/bluetooth/<adapter>/<camera>/). A scan reports both while
// present and lasts `ble scan` seconds. What they do goes to
// ROOT/boardsim/bluetooth.log as "<ms> <strap|camera|adapter> <event>".
// Scenario lines (see Scenario), also after "at SECONDS":
//   strap|camera present|absent    advertising and connectable, or gone (a
//                                  connection asked for meanwhile waits)
//   strap|camera silent|talking    no notifications or answers, or again
//   strap|camera slow MS           every answer MS later (0 to 60000)
//   strap|camera drop              the link drops now
//   strap|camera flap MS           the link drops MS after each connection (0: never)
//   strap|camera name TEXT         the advertised name (\xNN for any byte)
//   strap|camera address ADDRESS
//   strap bpm N                    the heart rate, 0 to 65535 (two bytes above 255)
//   strap random on|off            the strap's address is a random one
//   camera battery N               0 to 255
//   camera recording on|off
//   camera paired on|off           the adapter holds a pairing with the camera
//   camera pairing accept|refuse   what a pairing request meets
//   ble scan SECONDS               how long a scan lasts (1 to 600; 20)
//   ble flood N                    N advertisements a second from 1000 other
//                                  devices (0 to 100000)
// Runs on the event loop of the thread that created it.
class SimulatedBluetooth : public QObject {
  Q_OBJECT
 public:
  struct Comando {
    std::string chi;   // "strap", "camera" or "ble"
    std::string cosa;  // the word after it
    int valore = 0;
    QByteArray testo;
  };
  // Reads the words of a scenario statement from `primo` (the word strap,
  // camera or ble) on. False for a bad one.
  static bool leggi(const std::vector<std::string>& parole, std::size_t primo, Comando& comando);
  static bool isComando(const std::string& parola);
  // A scenario's text with "\xNN" standing for any byte (a blank, a quote).
  static bool testoEscape(const std::string& testo, QByteArray& risultato);

  static constexpr const char* kIndirizzoAdattatore = "00:11:22:33:44:55";
  static constexpr const char* kIndirizzoFascia = "C0:DE:00:00:00:01";
  static constexpr const char* kIndirizzoCamera = "C0:DE:00:00:00:02";

  // An empty log path records nothing.
  SimulatedBluetooth(const std::string& root, const std::string& logPath);
  ~SimulatedBluetooth() override;
  // Listens on the socket. False (with a message) when it cannot.
  bool avvia();
  void esegui(const Comando& comando);

  // What tests read.
  bool cameraRegistra() const { return camera_.registra; }
  int battitiInviati() const { return fascia_.inviati; }
  // Called as each of the strap's notifications goes out (measurements).
  std::function<void()> battitoInviato;

 private:
  struct Periferica {
    const char* nome;  // in the log
    QString indirizzo;
    QByteArray nomeAnnunciato;
    bool presente = true;
    bool silenziosa = false;
    bool casuale = false;
    int lentezzaMs = 0;
    int flapMs = 0;
    int inviati = 0;
    // Camera.
    bool registra = false;
    int batteria = 85;
    bool accoppiata = false;
    bool accettaPairing = true;
    // Strap.
    int bpm = 72;
  };
  struct Cliente;

  void nuovoCliente();
  void riga(Cliente* cliente, const QList<QByteArray>& parole);
  void rigaLink(Cliente* cliente, const QList<QByteArray>& parole);
  void rigaAdattatore(Cliente* cliente, const QList<QByteArray>& parole);
  void avviaScansione(Cliente* cliente);
  void annuncia(Cliente* cliente);
  void inonda();
  void collega(Cliente* cliente);
  void scollega(Cliente* cliente, bool avvisa);
  void notificaBattito(Cliente* cliente);
  void rispondiStato(Cliente* cliente);
  void accoppia(const QString& indirizzo, int pairing, Cliente* richiedente);
  void statoAdattatori(const QString& indirizzo);
  void invia(Cliente* cliente, const QByteArray& riga);
  // After the peer's slowness, unless the client is gone.
  void dopo(Cliente* cliente, int ms, std::function<void()> azione);
  Periferica* periferica(const QString& indirizzo);
  Periferica* periferica(const std::string& chi);
  void registra(const char* chi, const std::string& evento);

  std::string root_;
  std::string percorso_;
  std::FILE* log_ = nullptr;
  QLocalServer server_;
  QList<Cliente*> clienti_;
  Periferica fascia_;
  Periferica camera_;
  int scansioneMs_ = 20000;
  int inondazione_ = 0;
  int prossimoInondazione_ = 0;
  QTimer* timerInondazione_ = nullptr;
  qint64 avvio_ = 0;
};
