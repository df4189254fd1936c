/*
 * Drives the camera with HTTP GET requests and wake-on-LAN packets, and works out its state from
 * the replies. Each call of richiestaStatus repeats the power-on while the camera is wanted but
 * off, counts polls without an answer, then asks for the status. The replies arrive later in the
 * two slots, which clear that count and pass the recording state to aggiornaRegistrazione. Until
 * the WiFi link is reported, nothing is sent.
 */
#include "peripherals/wificamera/KelvraNetworkManager.h"

#include <QDebug>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUdpSocket>
#include <QUrl>

#include "core/AcquisitionSettings.h"

namespace {

// Sends the packet once, from a socket of its own, when it is one.
void inviaWakeOnLan(const QString& mac, const QHostAddress& a, quint16 porta) {
  const QByteArray pacchetto = CameraWifi::pacchettoWakeOnLan(mac.toLatin1().toStdString());
  if (pacchetto.isEmpty()) {
    qDebug("GoPro: indirizzo MAC non valido, nessun wake-on-LAN");
    return;
  }
  if (a.isNull()) return;
  QUdpSocket socket;
  socket.writeDatagram(pacchetto, a, porta);
}

QString macImpostato() { return QString::fromStdString(acquisitionSettings.getMAC_addressCached()); }

}  // namespace

KelvraNetworkManager::KelvraNetworkManager(QObject* parent) : QObject(parent), rete_(this) {}

// The path must end where the token belongs, and the parameter brings its own '&': "/bacpac/PW?t="
// and "&p=%01" give the path, the token, then "&p=%01".
QByteArray KelvraNetworkManager::conToken(const char* percorso, const char* parametro) const {
  QByteArray testo = QByteArray(percorso) + CameraWifi::tokenInQuery(acquisitionSettings.getPassword());
  if (parametro != nullptr) testo += parametro;
  return testo;
}

// Null while no camera address is set, so callers that use the reply check it first. The reply
// deletes itself after finished, which a timeout also raises; deleteLater waits for the event
// loop, so a slot on the same signal can still read it.
QNetworkReply* KelvraNetworkManager::invia(const QByteArray& percorso) {
  if (indirizzi_.camera.isNull()) return nullptr;
  // Built as text and read in its encoded form: "%01" reaches the camera as it is.
  const QByteArray url = "http://" + indirizzi_.camera.toString().toLatin1() + ":" +
                         QByteArray::number(indirizzi_.portaHttp) + percorso;
  QNetworkRequest richiesta(QUrl::fromEncoded(url));
  richiesta.setTransferTimeout(kAttesaRispostaMs);
  QNetworkReply* risposta = rete_.get(richiesta);
  connect(risposta, &QNetworkReply::finished, risposta, &QObject::deleteLater);
  return risposta;
}

void KelvraNetworkManager::aggiornaRegistrazione(bool registra) {
  if (registra == registrazione_) return;
  registrazione_ = registra;
  emit goProRegistra(registra);
}

void KelvraNetworkManager::accendiCamera(bool accendi) {
  // Kept even when no command can go out now, because richiestaStatus repeats the power-on from
  // it.
  accensioneRichiesta_ = accendi;
  if (!wifiConnesso_ || !acquisitionSettings.getGoProActive()) return;
  qDebug("accendi goPro");
  if (!accendi) {
    spegniCamera();
    return;
  }
  invia(conToken("/bacpac/PW?t=", "&p=%01"));
  wakeOnLan(macImpostato());
}

void KelvraNetworkManager::spegniCamera() {
  if (wifiConnesso_ && acquisitionSettings.getGoProActive()) invia(conToken("/bacpac/PW?t=", "&p=%00"));
}

void KelvraNetworkManager::comandoRegistrazione(bool registra) {
  if (!wifiConnesso_) return;
  // A stop is reported at once, without waiting for a reply; a start shows only when a status
  // reply says that the camera is recording.
  if (!registra) {
    registrazione_ = false;
    emit goProRegistra(false);
  }
  scattoRichiesto_ = registra;
  invia(conToken("/bacpac/SH?t=", registra ? "&p=%01" : "&p=%00"));
}

void KelvraNetworkManager::wakeOnLan(const QString& mac) {
  if (wifiConnesso_) inviaWakeOnLan(mac, indirizzi_.broadcast, indirizzi_.portaWol);
}

void KelvraNetworkManager::richiestaStatus() {
  if (!acquisitionSettings.getGoProActive()) {
    aggiornaRegistrazione(false);
    if (cameraAccesa_) {
      qDebug("Spengo gopro");
      accendiCamera(false);
      cameraAccesa_ = false;
    }
    return;
  }
  if (accensioneRichiesta_ && !cameraAccesa_ && wifiConnesso_) {
    invia(conToken("/bacpac/PW?t=", "&p=%01"));
    wakeOnLan(macImpostato());
    if (scattoRichiesto_) comandoRegistrazione(true);
  }
  if (acquisitionSettings.getGoProPeriodico() && wifiConnesso_) {
    // Ticks 0, 300 and 600 wake the camera; from remainder 10 on it is switched off again, unless
    // its power-on was requested.
    if (tick_ % kPeriodoRisveglio == 0) {
      if (!interfacciaNuova_) invia(conToken("/bacpac/PW?t=", "&p=%01"));
      ++risvegli_;
      wakeOnLan(macImpostato());
    }
    if (tick_ % kPeriodoRisveglio >= kFineRisveglio && !accensioneRichiesta_ && cameraAccesa_) {
      accendiCamera(false);
      cameraAccesa_ = false;
    }
  }
  ++tick_;
  // Counted before the link is checked below, so a lost WiFi link also ends with the camera taken
  // for off.
  if (!rispostaRicevuta_ && ++mancate_ > kMancateMassime) {
    cameraAccesa_ = false;
    aggiornaRegistrazione(false);
  }
  rispostaRicevuta_ = false;
  if (!wifiConnesso_) return;
  statoCamera_ = invia("/camera/se");
  if (statoCamera_)
    connect(statoCamera_, &QNetworkReply::finished, this, &KelvraNetworkManager::slotReadyReadHero4);
  if (interfacciaNuova_) return;
  statoBacpac_ = invia(conToken("/bacpac/se?t="));
  if (statoBacpac_)
    connect(statoBacpac_, &QNetworkReply::finished, this, &KelvraNetworkManager::slotReadyReadHero3);
}

void KelvraNetworkManager::slotReadyReadHero4() {
  if (!statoCamera_) return;
  const CameraWifi::StatoCamera stato = CameraWifi::statoCamera(statoCamera_->readAll());
  if (!stato.valida) return;
  rispostaRicevuta_ = true;
  mancate_ = 0;
  if (!stato.accesa) return;
  cameraAccesa_ = true;
  // Nothing here sets this back: from now on the bacpac status is not requested and the periodic
  // wake sends only the packet.
  interfacciaNuova_ = true;
  aggiornaRegistrazione(stato.registra);
}

void KelvraNetworkManager::slotReadyReadHero3() {
  if (!statoBacpac_) return;
  const CameraWifi::StatoCamera stato = CameraWifi::statoBacpac(statoBacpac_->readAll());
  if (!stato.valida) return;
  rispostaRicevuta_ = true;
  mancate_ = 0;
  cameraAccesa_ = true;
  aggiornaRegistrazione(stato.registra);
}
