#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <atomic>

#include "acquisition/SensorDataPacket.h"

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
  bool isDisabilitato();
  // Re-reads the model code and the capability flags of the vehicle settings.
  void aggiornaTipoMoto();
  bool settaggiInviati() const { return settaggiInviati_.load(); }

  // "%d-%d" of the board's firmware version bytes, "---" when the bus fails.
  QString richiediVersioneFirmware();
  QString versioneSoftware() const { return QStringLiteral("BRASK 10.1"); }

 signals:
  // A transaction failed: book a complete resend (once until it starts).
  void inviaSettaggi();
  // A packet read needed retries (the controller notes it in the session file).
  void datiNonLetti();

 private:
  void leggiModelloVeicolo();
  void chiudiScheda();
  void segnalaErrore();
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
