#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>

#include "peripherals/wificamera/CameraWifi.h"

class QNetworkReply;

// An action camera's older HTTP interface over its own WiFi network: power
// and shutter under "/bacpac/", the bacpac status and the camera status
// "/camera/se", and wake-on-LAN to the network's broadcast address. Its owner
// sets where the camera is, tells it when the WiFi link to the camera comes
// and goes and calls the status poll periodically; the camera is taken for
// off at the fourth poll in a row without a valid reply. The access token is
// the WiFi client's password, sent percent-encoded. Nothing in the dashboard
// creates it; the camera in use is the Bluetooth one. One thread.
class KelvraNetworkManager : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMancateMassime = 3;
  static constexpr int kPeriodoRisveglio = 300;
  static constexpr int kFineRisveglio = 10;
  // A request that gets no answer in this time counts as no answer.
  static constexpr int kAttesaRispostaMs = 5000;

  explicit KelvraNetworkManager(QObject* parent = nullptr);

  void setIndirizzi(const CameraWifi::Indirizzi& indirizzi) { indirizzi_ = indirizzi; }
  void accendiCamera(bool accendi);
  void spegniCamera();
  void comandoRegistrazione(bool registra);
  void wakeOnLan(const QString& mac);

  bool isCameraAccesa() const { return cameraAccesa_; }
  bool isRegistrazione() const { return registrazione_; }
  int mancate() const { return mancate_; }
  int risvegli() const { return risvegli_; }

 public slots:
  void setWifiConnesso(bool connesso) { wifiConnesso_ = connesso; }
  void richiestaStatus();
  void slotReadyReadHero4();
  void slotReadyReadHero3();

 signals:
  void goProRegistra(bool inregistrazione);

 private:
  QNetworkReply* invia(const QByteArray& percorso);
  QByteArray conToken(const char* percorso, const char* parametro = nullptr) const;
  void aggiornaRegistrazione(bool registra);

  CameraWifi::Indirizzi indirizzi_;
  QNetworkAccessManager rete_;
  QPointer<QNetworkReply> statoCamera_;
  QPointer<QNetworkReply> statoBacpac_;
  bool registrazione_ = false;
  bool rispostaRicevuta_ = false;
  bool accensioneRichiesta_ = false;
  bool cameraAccesa_ = false;
  bool interfacciaNuova_ = false;
  bool scattoRichiesto_ = false;
  unsigned tick_ = 0;
  int mancate_ = 0;
  bool wifiConnesso_ = false;
  int risvegli_ = 0;
};
