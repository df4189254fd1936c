#pragma once

class Cockpit;
class GestoreInternet;
class QNetworkAccessManager;
class QThread;
class RaceWidgetQuor;

// The controller's share of the online lap service: the network thread
// with the access manager and the upload client (stage 2), and the lap
// signals, the circuit and the credentials wired to it queued (stage 3),
// with the split count and, where the service can run, the circuit of the
// moment. Nothing comes back. GUI thread.
class LapServiceRelay {
 public:
  LapServiceRelay() = default;
  // Tests end a controller: the network thread ends, taking both objects.
  ~LapServiceRelay();
  LapServiceRelay(const LapServiceRelay&) = delete;
  LapServiceRelay& operator=(const LapServiceRelay&) = delete;

  void crea();
  void collega(Cockpit& cockpit, RaceWidgetQuor& schermo);
  GestoreInternet* client() const { return client_; }

 private:
  QThread* thread_ = nullptr;
  QNetworkAccessManager* manager_ = nullptr;
  GestoreInternet* client_ = nullptr;
};
