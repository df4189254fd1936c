#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

#include "core/SensorDataPacket.h"

// The link to the acquisition board: serialises every bus transaction with
// one mutex, reads one sensor packet per call for the acquisition thread,
// pushes the settings and commands of the GUI thread, and keeps the link's
// flags. The bus is opened and closed around every operation.
class I2C : public QObject {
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
  void riprendi();
  void setDisabilitato(bool disabilitato);
  // Re-reads the model code and the capability flags of the vehicle settings.
  void aggiornaTipoMoto();
  bool settaggiInviati() const { return settaggiInviati_.load(); }

  // "%d-%d" of the board's firmware version bytes, "---" when the bus fails.
  QString richiediVersioneFirmware();
  QString versioneSoftware() const { return QStringLiteral("BRASK 10.1"); }

  // Settings pushes: each one write command in its own transaction. A
  // transaction that fails books one complete resend (inviaSettaggi).
  void setCanSettings();
  void inviaOpzione();
  void azzeraOpzione();
  void inviaRapportiCambio();
  void azzeraRapportiCambio();
  void inviaImpulsi();
  void inviaAllarmiUnita();
  void setLambdaInterna(int on);
  void nessunaOperazione() {}
  void inviaParametriAcquisizione();
  void avviaTestLuminosita();
  void inviaParametriDefault();
  void inviaLivelloDtc();
  void inviaUserMap();
  void inviaParametri1198F3();
  void inviaMappeR1();
  void inviaMappeCbr();
  void inviaParametriAprilia();
  void inviaParametriKawasaki();
  void inviaCalibrazione(int v);
  void inviaZeroAnalogici();
  void inviaSospensioni(int v);
  void inviaRideModePanigale(int i);
  void inviaRideModeV4(int i);
  // The next ride-mode push that reaches the board carries the request.
  void richiediCalibrazioneDucati();
  // Every setting the board must know, in the board's order, then the
  // smoothing starts again.
  void inviaTuttiSettaggi();
  void reinviaSettaggi() { inviaTuttiSettaggi(); }

  // Parameter sentences for the board's serial line, from the vehicle
  // settings; the controller pads and sends them.
  QString fraseParRsv4() const;
  QString fraseParR1() const;
  QString fraseParR1DaCbr() const;
  QString fraseParCbr(unsigned a, unsigned b, unsigned c, unsigned d) const;
  QString fraseParCbr2020() const;
  QString fraseParBww() const;

 signals:
  // A transaction failed: book a complete resend (once until it starts).
  void inviaSettaggi();
  // A packet read needed retries (the controller notes it in the session file).
  void datiNonLetti();

 private:
  void leggiModelloVeicolo();
  void chiudiScheda();
  void segnalaErrore();
  // Lock, open, the command, close. False when the bus did not open; a
  // failure calls segnalaErrore (an open failure only when segnalaApertura).
  bool transazione(const std::function<int()>& comando, bool segnalaApertura = true);
  // A ride-mode push: the command gets the Ducati calibration request.
  void inviaRideMode(const std::function<int(bool calibrazione)>& comando);
  void componiCampioni(bool decodifica, bool disabilitato,
                       SensorSample (&campioni)[SensorDataPacket::NUMERO_CAMPIONI]);

  int contatoreFiltro_ = 0;
  int impulsiMotore_ = 1;
  bool primiCampioni_ = true;
  bool calibrazioneDucati_ = false;
  bool disabilitato_ = false;
  bool reinvioInAttesa_ = false;
  bool sospeso_ = false;
  std::atomic<bool> settaggiInviati_{false};
  int tipoMoto_ = 0;
  bool filtroParola18_ = false;
  bool filtroParola20_ = false;
  bool capacitaScheda_ = false;
  QMutex mutex_;

  // Smoothing state: the last decoded sample and the accumulators of h12
  // (battery), h11 (word 18) and h14 (word 20).
  SensorSample modello_;
  float filtroA_ = 0, filtroB_ = 0, filtroD_ = 0;
};
