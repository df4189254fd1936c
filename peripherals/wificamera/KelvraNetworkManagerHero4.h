#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "peripherals/wificamera/CameraWifi.h"

class QNetworkReply;

// An action camera's newer HTTP interface over its own WiFi network, under
// "/gp/gpControl/": sleep, shutter, the status object, the preview stream,
// and wake-on-LAN to the camera itself. Its owner sets where the camera is,
// tells it when the WiFi link comes and goes and calls the status poll
// periodically; each poll does one thing (a wake, the preview's restart or
// stop, a shutter command, the status request), and no status request is
// sent while the previous one is open. The camera is taken for off at the
// seventh poll in a row without a valid reply. Nothing in the dashboard
// creates it. One thread.
class KelvraNetworkManagerHero4 : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMancateMassime = 6;
  static constexpr int kCicloRisveglio = 15;
  static constexpr int kCicloStream = 60;
  static constexpr int kFineStream = 5;
  static constexpr int kPeriodo = 240;
  static constexpr int kFinePeriodo = 19;
  static constexpr int kAttesaRispostaMs = 5000;

  KelvraNetworkManagerHero4();
  ~KelvraNetworkManagerHero4() override;

  void setIndirizzi(const CameraWifi::Indirizzi& indirizzi) { indirizzi_ = indirizzi; }
  void richiediAccensione(bool accendi);
  void spegniCamera();
  void comandoRegistrazione(bool registra);
  void wakeOnLan(const QString& mac);

  bool isCameraAccesa() const { return cameraAccesa_; }
  bool isRegistrazione() const { return registrazione_; }

 public slots:
  void setWifiConnesso(bool connesso) { wifiConnesso_ = connesso; }
  void richiestaStatus();
  void slotReadyReadHero5();

 signals:
  void goProRegistra(bool inregistrazione);
  void cameraGoproAccesa(bool accesa);

 private:
  QNetworkReply* invia(const char* percorso, bool head);
  void richiestaStato();
  void aggiornaRegistrazione(bool registra);

  CameraWifi::Indirizzi indirizzi_;
  std::unique_ptr<QNetworkAccessManager> rete_;
  QPointer<QNetworkReply> stato_;
  bool registrazione_ = false;
  bool rispostaRicevuta_ = false;
  bool accensioneVoluta_ = false;
  bool risveglioManuale_ = false;
  bool cameraAccesa_ = false;
  bool scattoVoluto_ = false;
  bool streamAvviato_ = false;
  bool streamFermato_ = false;
  bool sonnoInAttesa_ = false;
  int contatorePeriodico_ = 0;
  int mancate_ = 0;
  int ciclo_ = 0;
  bool wifiConnesso_ = false;
  int cicliRisveglio_ = 0;
  bool primaRichiesta_ = true;
  bool sonnoInviato_ = false;
};
