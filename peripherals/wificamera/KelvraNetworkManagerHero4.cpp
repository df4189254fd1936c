/*
 * Turns the wishes of its owner into one step per call of richiestaStatus, which runs as a state
 * machine. While the camera is off the step is a wake or a status request; while it is on, the
 * preview, the shutter, the sleep command or the status, in that order of precedence. A valid
 * status reply, read in slotReadyReadHero5, is what marks the camera as on. Unanswered polls or a
 * deactivated camera mark it as off, and the next poll with a link then clears the flags of the
 * preview and of sleep.
 */
#include "peripherals/wificamera/KelvraNetworkManagerHero4.h"

#include <QDebug>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUdpSocket>
#include <QUrl>

#include "core/AcquisitionSettings.h"

KelvraNetworkManagerHero4::KelvraNetworkManagerHero4() : rete_(std::make_unique<QNetworkAccessManager>()) {}

KelvraNetworkManagerHero4::~KelvraNetworkManagerHero4() = default;

// HEAD is for commands whose answer has no content of interest; the status needs GET for its body.
// Null while no camera address is set.
QNetworkReply* KelvraNetworkManagerHero4::invia(const char* percorso, bool head) {
  if (indirizzi_.camera.isNull()) return nullptr;
  const QByteArray url = "http://" + indirizzi_.camera.toString().toLatin1() + ":" +
                         QByteArray::number(indirizzi_.portaHttp) + percorso;
  QNetworkRequest richiesta(QUrl::fromEncoded(url));
  richiesta.setTransferTimeout(kAttesaRispostaMs);
  QNetworkReply* risposta = head ? rete_->head(richiesta) : rete_->get(richiesta);
  connect(risposta, &QNetworkReply::finished, risposta, &QObject::deleteLater);
  return risposta;
}

void KelvraNetworkManagerHero4::aggiornaRegistrazione(bool registra) {
  if (registra == registrazione_) return;
  registrazione_ = registra;
  emit goProRegistra(registra);
}

// Only records the wish, and only while the camera is enabled in the settings; the packet or the
// sleep command leaves with a later poll.
void KelvraNetworkManagerHero4::richiediAccensione(bool accendi) {
  if (!acquisitionSettings.getGoProActive()) return;
  accensioneVoluta_ = accendi;
  if (accendi)
    risveglioManuale_ = true;
  else
    sonnoInAttesa_ = true;
}

void KelvraNetworkManagerHero4::spegniCamera() {
  if (!wifiConnesso_ || !acquisitionSettings.getGoProActive()) return;
  qDebug("DEBUG: invia comando spegni");
  invia("/gp/gpControl/command/system/sleep", true);
}

void KelvraNetworkManagerHero4::comandoRegistrazione(bool registra) {
  scattoVoluto_ = registra;
  if (wifiConnesso_)
    invia(registra ? "/gp/gpControl/command/shutter?p=1" : "/gp/gpControl/command/shutter?p=0", false);
}

void KelvraNetworkManagerHero4::wakeOnLan(const QString& mac) {
  if (!wifiConnesso_) return;
  const QByteArray pacchetto = CameraWifi::pacchettoWakeOnLan(mac.toLatin1().toStdString());
  if (pacchetto.isEmpty()) {
    qDebug("GoPro: indirizzo MAC non valido, nessun wake-on-LAN");
    return;
  }
  if (indirizzi_.camera.isNull()) return;
  QUdpSocket socket;
  socket.writeDatagram(pacchetto, indirizzi_.camera, indirizzi_.portaWol);
}

void KelvraNetworkManagerHero4::richiestaStatus() {
  const QString mac = QString::fromStdString(acquisitionSettings.getMAC_addressCached());
  if (!acquisitionSettings.getGoProActive()) {
    aggiornaRegistrazione(false);
    if (cameraAccesa_) {
      cameraAccesa_ = false;
      emit cameraGoproAccesa(false);
    }
    return;
  }
  // Placed before the link check, so polls without WiFi count as missed too.
  if (!rispostaRicevuta_ && ++mancate_ > kMancateMassime) {
    if (cameraAccesa_) emit cameraGoproAccesa(false);
    cameraAccesa_ = false;
    aggiornaRegistrazione(false);
  }
  rispostaRicevuta_ = false;
  if (!wifiConnesso_) return;
  ++ciclo_;

  if (!cameraAccesa_) {
    streamAvviato_ = false;
    streamFermato_ = false;
    sonnoInviato_ = false;
    sonnoInAttesa_ = false;
    if (accensioneVoluta_ && risveglioManuale_) {
      qDebug("DEBUG: wakeOnLan comando manuale");
      wakeOnLan(mac);
      risveglioManuale_ = false;
      // Restarts the count, so the next packet comes 15 polls later; the 14 polls between ask for
      // the status, which is how the camera is found to be on.
      ciclo_ = 0;
      return;
    }
    if (accensioneVoluta_ && ciclo_ % kCicloRisveglio == 0) {
      qDebug("DEBUG: wakeOnLan tentativi successivi ciclo:%d", ciclo_);
      wakeOnLan(mac);
      return;
    }
    if (!accensioneVoluta_ && acquisitionSettings.getGoProPeriodico()) {
      if (++contatorePeriodico_ % kPeriodo == 0) {
        qDebug("DEBUG: wakeOnLan periodico");
        wakeOnLan(mac);
        ++cicliRisveglio_;
        qDebug("DEBUG: Inizio risveglio %d ciclo=%d", cicliRisveglio_, contatorePeriodico_);
      }
      return;
    }
    richiestaStato();
    return;
  }

  risveglioManuale_ = false;
  if (accensioneVoluta_) {
    const int r = ciclo_ % kCicloStream;
    // One preview per power-on: it starts at a multiple of 60, say cycle 60, is left alone in
    // cycles 61 to 64 and is stopped at 65. Both flags then stay set until the camera is off, so
    // cycle 120 starts nothing.
    if (r == 0 && !streamAvviato_) {
      streamAvviato_ = true;
      invia("/gp/gpControl/execute?p1=gpStream&a1=proto_v2&c1=restart", true);
      qDebug("DEBUG: start streaming");
      return;
    }
    // No status poll while the preview runs.
    if (r <= kFineStream - 1 && streamAvviato_ && !streamFermato_) {
      // Without a status request no reply can come, and these polls would otherwise add up as
      // missed.
      mancate_ = 0;
      return;
    }
    if (r == kFineStream && streamAvviato_ && !streamFermato_) {
      streamFermato_ = true;
      invia("/gp/gpControl/execute?p1=gpStream&a1=proto_v2&c1=stop", true);
      qDebug("DEBUG: stop streaming");
      return;
    }
    if (scattoVoluto_ != registrazione_) {
      comandoRegistrazione(scattoVoluto_);
      return;
    }
    richiestaStato();
    return;
  }
  if (sonnoInAttesa_) {
    spegniCamera();
    contatorePeriodico_ = 0;
    sonnoInAttesa_ = false;
    return;
  }
  if (acquisitionSettings.getGoProPeriodico()) {
    // The limit is exceeded from remainder 20, so count 19 sends nothing and count 20 sends the
    // sleep command. The flag keeps later counts from repeating it.
    if (++contatorePeriodico_ % kPeriodo > kFinePeriodo && !sonnoInviato_) {
      sonnoInviato_ = true;
      spegniCamera();
      qDebug("DEBUG: Fine risveglio ciclo=%d", contatorePeriodico_);
    }
    return;
  }
  richiestaStato();
}

void KelvraNetworkManagerHero4::richiestaStato() {
  // An open request is left to finish or time out. Once a reply has deleted itself the QPointer is
  // null, which also lets the next request through.
  if (!primaRichiesta_ && stato_ && !stato_->isFinished()) return;
  primaRichiesta_ = false;
  stato_ = invia("/gp/gpControl/status", false);
  if (stato_) connect(stato_, &QNetworkReply::finished, this, &KelvraNetworkManagerHero4::slotReadyReadHero5);
}

void KelvraNetworkManagerHero4::slotReadyReadHero5() {
  if (!stato_) return;
  const CameraWifi::StatoCamera stato = CameraWifi::statoHero5(stato_->readAll());
  if (!stato.valida) return;
  rispostaRicevuta_ = true;
  cameraAccesa_ = true;
  mancate_ = 0;
  // Emitted for each valid reply, not just on a change, so receivers must accept repeats.
  emit cameraGoproAccesa(true);
  aggiornaRegistrazione(stato.registra);
}
