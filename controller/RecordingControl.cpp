#include "controller/RecordingControl.h"

#include <QDebug>
#include <QObject>
#include <new>
#include <stdexcept>
#include <utility>

#include "controller/ChannelTable.h"
#include "core/AcquisitionSettings.h"

RecordingControl::RecordingControl(const ChannelTable& tabella, Azioni azioni)
    : tabella_(tabella), azioni_(std::move(azioni)) {}

void RecordingControl::calcolaSpazioLibero() {
  stato_.byteLiberi = static_cast<std::int64_t>(azioni_.kilobyteLiberi() * 1024.0f);
  if (stato_.byteLiberi < 1) stato_.memoriaPiena = true;
  byteVideoLiberi_ = static_cast<std::int64_t>(double(azioni_.kilobyteVideoLiberi()) * 1024.0);
}

void RecordingControl::spegniRegistrazioneAutomatica() {
  acquisitionSettings.setRecordingActive(false);
  acquisitionSettings.save();
  stato_.finestraGps.attiva = false;
  stato_.partenzaGps = false;
  // The rider must see why recording stopped, or did not start.
  accendiSpiaMemoria();
}

void RecordingControl::accendiSpiaMemoria() {
  spiaMemoria_ = true;
  azioni_.spiaMemoria(true);
}

void RecordingControl::segnaErroreLogger() {
  accendiSpiaMemoria();
  stato_.erroreLogger = true;
}

void RecordingControl::avviaRegistrazione() {
  // Shutdown lets events through while it copies and waits: no new session then.
  if (stato_.spegnimento) return;
  byteScritti_ = 0;
  azioni_.svuotaCoda();
  spezzaturaFatta_ = false;
  primaFinestra_ = true;

  calcolaSpazioLibero();
  qDebug("Cockpit: byte liberi=%d %d ms", static_cast<int>(stato_.byteLiberi),
         msDelGiornoDi(azioni_.adessoMs()));
  azioni_.azzeraCache();
  if (stato_.byteLiberi < 1) {
    spegniRegistrazioneAutomatica();
    return;
  }

  connessioni_ = azioni_.collega();
  try {
    const std::vector<int> grezzi(tabella_.grezzi.begin(), tabella_.grezzi.end());
    const std::vector<int> can(tabella_.can.begin(), tabella_.can.end());
    azioni_.inizializzaDatalogger();
    azioni_.beat(battito_);
    azioni_.valoriIniziali(grezzi, can);
    azioni_.indicatoreRegistrazione(true);
    azioni_.setTrack(azioni_.nomeCircuito());
    azioni_.startSession();
    stato_.attiva = true;
    // Room again, after the rider freed it and switched recording back on.
    if (spiaMemoria_) {
      spiaMemoria_ = false;
      azioni_.spiaMemoria(false);
    }
  } catch (const std::bad_alloc&) {
    qDebug("errore creazione datalogger");
    // Nothing reaches a logger that never started.
    scollega();
    stato_.partenzaGps = false;
    segnaErroreLogger();
    azioni_.erroreLogger();
  }
  azioni_.rinominaVideo();
  azioni_.registrazioneGopro(true);
}

void RecordingControl::scollega() {
  for (const QMetaObject::Connection& c : connessioni_) QObject::disconnect(c);
  connessioni_.clear();
}

void RecordingControl::fermaRegistrazione() {
  if (!stato_.attiva) return;
  const auto centesimi = static_cast<unsigned long>(static_cast<std::uint32_t>(azioni_.adessoMs()) / 10u);
  qDebug("Cockpit:Fermo registrazione:%lu", centesimi);
  stato_.attiva = false;
  try {
    azioni_.indicatoreRegistrazione(false);
    azioni_.fermaVideo();
    azioni_.registrazioneGopro(false);
    qDebug("Fine primo Sync");
    // The last packets of the queue belong to the session: they go before it closes.
    azioni_.scaricaCoda();
    scollega();
    azioni_.faiSync();
    azioni_.chiudiDatalogger();
    azioni_.faiSync();
  } catch (const std::runtime_error&) {
    qDebug("Errore chiusura datalogger");
    segnaErroreLogger();
    azioni_.erroreLogger();
  }
}

void RecordingControl::aggiornaByteLiberi(int byteUsati) {
  stato_.byteLiberi -= byteUsati;
  if (!stato_.attiva) return;
  if (stato_.byteLiberi <= 0) {
    fermaRegistrazione();
    spegniRegistrazioneAutomatica();
    stato_.memoriaPiena = true;
  }
  byteScritti_ += static_cast<std::uint32_t>(byteUsati);
  const std::uint32_t resto = byteScritti_ % kByteSpezzatura;
  if (resto < kFinestraSpezzatura && !spezzaturaFatta_) {
    qDebug("Cockpit: byte scritti=%d %d ms", static_cast<int>(byteScritti_),
           msDelGiornoDi(azioni_.adessoMs()));
    spezzaturaFatta_ = true;
    // The first window is the recording's own start. A recording stopped by
    // this very report opens no new part.
    if (primaFinestra_)
      primaFinestra_ = false;
    else if (stato_.attiva)
      azioni_.spezzaFile();
  }
  if (resto > kFineFinestraSpezzatura && spezzaturaFatta_) spezzaturaFatta_ = false;
}

void RecordingControl::fermaPerSpegnimento() {
  stato_.spegnimento = true;
  fermaRegistrazione();
}

void RecordingControl::setErroreLogger() {
  stato_.memoriaPiena = true;
  // The rider must see it, and recording must not go on into a file that is
  // not written. The shutdown's own saves and the SD card's release are not
  // the logger's business: they go on as ever.
  segnaErroreLogger();
  fermaRegistrazione();
}

void RecordingControl::fineChiusuraFile() {
  stato_.chiusuraFileInCorso = false;
  azioni_.indicatoreChiusuraFile(false);
}

void RecordingControl::connettiChiavetta() {
  chiavetta_ = true;
  qDebug("DEBUG: chiavetta connessa");
}

void RecordingControl::sconnettiChiavetta() {
  chiavetta_ = false;
  qDebug("DEBUG: chiavetta Sconnessa");
}
