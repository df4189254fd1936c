#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

#include "acquisition/BoardSettingsPushes.h"
#include "acquisition/BoardTransactions.h"
#include "core/RepeatedLog.h"
#include "core/SensorDataPacket.h"
#include "core/SoftwareVersion.h"

// The link to the acquisition board: serialises every bus transaction with
// one mutex, reads one sensor packet per call for the acquisition thread,
// runs the settings pushes of the GUI thread (BoardSettingsPushes, offered
// here as the link's own), and keeps the link's flags. The bus is opened and
// closed around every operation.
class I2C : public QObject, private BoardTransactions {
  Q_OBJECT
 public:
  I2C();

  // One packet, time-stamped tempo - 100. Word 14 of sample 0 carries 70000
  // when nothing fresh was decoded, 71000 when the board had no new buffer,
  // 72000 when the link is disabled. Called by the acquisition thread only.
  SensorDataPacket leggiDati(int tempo, bool decodifica, bool completa);

  // The last decoded power state, without bus access or lock.
  bool isSpento() const;
  bool isChiaveSpenta() const;

  void setSospeso(bool sospeso);
  bool isSospeso();
  // Restarts the smoothing filters' priming after stand-by.
  void riprendi() override;
  void setDisabilitato(bool disabilitato);
  // Re-reads the model code and the capability flags of the vehicle settings.
  void aggiornaTipoMoto();
  bool settaggiInviati() const { return pushes_.settaggiInviati(); }

  // "%d-%d" of the board's firmware version bytes as the acquisition
  // thread's last full read found them; "---" until the board has answered,
  // while its reads fail and while the link is disabled. No bus access and
  // no lock: a page or a peer asking never holds the packet reads back, and
  // never takes the board's fresh buffer from them.
  QString richiediVersioneFirmware() const;
  QString versioneSoftware() const { return QString::fromLatin1(kVersioneSoftware); }

  // Settings pushes (BoardSettingsPushes): each one write command in its own
  // transaction. A transaction that fails books one complete resend
  // (inviaSettaggi).
  void setCanSettings() { pushes_.setCanSettings(); }
  void inviaOpzione() { pushes_.inviaOpzione(); }
  void azzeraOpzione() { pushes_.azzeraOpzione(); }
  void inviaRapportiCambio() { pushes_.inviaRapportiCambio(); }
  void azzeraRapportiCambio() { pushes_.azzeraRapportiCambio(); }
  // These four answer whether the board took the command.
  bool inviaImpulsi() { return pushes_.inviaImpulsi(); }
  bool inviaAllarmiUnita() { return pushes_.inviaAllarmiUnita(); }
  void setLambdaInterna(int on) { pushes_.setLambdaInterna(on); }
  void nessunaOperazione() { pushes_.nessunaOperazione(); }
  void inviaParametriAcquisizione() { pushes_.inviaParametriAcquisizione(); }
  bool avviaTestLuminosita() { return pushes_.avviaTestLuminosita(); }
  void inviaParametriDefault() { pushes_.inviaParametriDefault(); }
  void inviaLivelloDtc() { pushes_.inviaLivelloDtc(); }
  void inviaUserMap() { pushes_.inviaUserMap(); }
  void inviaParametri1198F3() { pushes_.inviaParametri1198F3(); }
  void inviaMappeR1() { pushes_.inviaMappeR1(); }
  void inviaMappeCbr() { pushes_.inviaMappeCbr(); }
  void inviaParametriAprilia() { pushes_.inviaParametriAprilia(); }
  void inviaParametriKawasaki() { pushes_.inviaParametriKawasaki(); }
  void inviaCalibrazione(int v) { pushes_.inviaCalibrazione(v); }
  bool inviaZeroAnalogici() { return pushes_.inviaZeroAnalogici(); }
  void inviaSospensioni(int v) { pushes_.inviaSospensioni(v); }
  void inviaRideModePanigale(int i) { pushes_.inviaRideModePanigale(i); }
  void inviaRideModeV4(int i) { pushes_.inviaRideModeV4(i); }
  void richiediCalibrazioneDucati() { pushes_.richiediCalibrazioneDucati(); }
  void inviaTuttiSettaggi() { pushes_.inviaTuttiSettaggi(); }
  void reinviaSettaggi() { pushes_.inviaTuttiSettaggi(); }

  // Parameter sentences for the board's serial line, from the vehicle
  // settings; the controller pads and sends them.
  QString fraseParRsv4() const { return pushes_.fraseParRsv4(); }
  QString fraseParR1() const { return pushes_.fraseParR1(); }
  QString fraseParR1DaCbr() const { return pushes_.fraseParR1DaCbr(); }
  QString fraseParCbr(unsigned a, unsigned b, unsigned c, unsigned d) const {
    return pushes_.fraseParCbr(a, b, c, d);
  }
  QString fraseParCbr2020() const { return pushes_.fraseParCbr2020(); }
  QString fraseParBww() const { return pushes_.fraseParBww(); }

 signals:
  // A transaction failed: book a complete resend (once until it starts).
  void inviaSettaggi();
  // A packet read needed retries (the controller notes it in the session file).
  void datiNonLetti();

 private:
  bool runTransaction(const std::function<int()>& command, bool reportOpenFailure) override;
  void setEnginePulsesPerTurn(int pulses) override;
  void clearResendPending() override;
  void leggiModelloVeicolo();
  // Opens the bus, its failures logged once a run and then counted: a board
  // that stopped answering fails every cycle.
  bool apriBus();
  // What this packet read tells of the firmware version (under the mutex).
  void aggiornaVersione(bool letto, bool completa);
  void chiudiScheda();
  void segnalaErrore();
  void componiCampioni(bool decodifica, bool disabilitato,
                       SensorSample (&campioni)[SensorDataPacket::NUMERO_CAMPIONI]);

  int contatoreFiltro_ = 0;
  int impulsiMotore_ = 1;
  bool primiCampioni_ = true;
  bool disabilitato_ = false;
  bool reinvioInAttesa_ = false;
  bool sospeso_ = false;
  int tipoMoto_ = 0;
  bool filtroParola18_ = false;
  bool filtroParola20_ = false;
  bool capacitaScheda_ = false;
  // The superbike team's motorcycle (stored code 65, read as 8).
  bool squadraSbk_ = false;
  QMutex mutex_;
  // Minor byte << 8 | major byte, or kVersioneIgnota: written by the packet
  // reads, read by any thread.
  static constexpr int kVersioneIgnota = -1;
  std::atomic<int> versione_{kVersioneIgnota};
  // Under the mutex, as every bus access.
  RepeatedLog erroreApertura_{"I2C:Errore inizializzazione I2C!"};
  RepeatedLog erroreLettura_{"I2C:Dati non letti via I2C"};

  // Smoothing state: the last decoded sample and the accumulators of h12
  // (battery), h11 (word 18) and h14 (word 20).
  SensorSample modello_;
  float filtroA_ = 0, filtroB_ = 0, filtroD_ = 0;

  BoardSettingsPushes pushes_{*this};
};
