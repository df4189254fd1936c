#pragma once

#include <QObject>
#include <QTimer>
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "can/AmbienteCan.h"
#include "can/CanFrame.h"
#include "can/DatiTempoT.h"
#include "can/DecodificatoreCan.h"

class QCanBusDevice;

// The CAN manager: the motorcycle's two buses (can0 = bus 1, can1 = bus 2),
// their bitrates, a 200 ms poll, whether each bus carries traffic, and the
// restarts of interfaces, kernel modules and devices when can0 falls silent;
// the frames go to the decoder, whose channel values and time-stamped groups
// the controller collects once per sensor packet. GUI thread only.
class gestorecanbus : public QObject {
  Q_OBJECT
 public:
  static constexpr int kPeriodoLetturaMs = 200;
  static constexpr int kMaxFramePerLettura = 25000;
  static constexpr int kIntervalloRiavvioMs = 5000;
  static constexpr int kRitardoPrimoRiavvioMs = 10;
  static constexpr int kRitardoRiavvioMs = 1000;

  gestorecanbus();
  explicit gestorecanbus(AmbienteCan ambiente);
  ~gestorecanbus() override;

  // Buffered reading: can0's bursts are re-timed before decoding.
  void setModalitaBuffer();

  bool getCan1Connesso() const { return can1Connesso_; }
  bool getCan2Connesso() const { return can2Connesso_; }
  // can0 carried traffic since the last reset, or no channel is configured.
  bool getCanFunzionante() const { return canFunzionante_ || !decodificatore_.getListaPiena(); }
  bool getListaPiena() const { return decodificatore_.getListaPiena(); }

  int getRpmCan() const { return decodificatore_.getRpmCan(); }
  int getMarciaCan() const { return decodificatore_.getMarciaCan(); }

  // Frames read from a bus (1 or 2) since construction, error frames apart.
  std::int64_t getFrameRicevuti(int bus) const { return ricevuti_[indice(bus)]; }
  std::int64_t getFrameErrore(int bus) const { return errori_[indice(bus)]; }
  int getErrore() const { return errore_; }
  int getNumeroRiavvii() const { return numeroRiavvii_; }

 public slots:
  void aggiornaFrequenza();
  void connettiDevice();
  void leggiCan();
  void riavviaCanBus(bool emetti);
  void riavviaCanBusParteDue();
  void forzaRiavvioCan();
  void resetRiavvii() { numeroRiavvii_ = 0; }
  void resetConnessioneCan();
  void resetCanFunzionante() { canFunzionante_ = false; }

  void creaElencoIndirizzi();
  void leggiFrame(int numeroCan);
  // Reads what is pending and hands over the period's groups sorted by time:
  // the caller owns the vector and its records, and a new one starts at once.
  std::vector<DatiTempoT*>* getElencoPacchetti();
  void chiudiElencoPacchetto() { decodificatore_.chiudiElencoPacchetto(); }
  int getValoreCanale(int indice) const { return decodificatore_.getValoreCanale(indice); }
  int getValoreCanaleMD(int indice) const { return decodificatore_.getValoreCanaleMD(indice); }
  bool getCanAttivo() const { return decodificatore_.getCanAttivo(); }

 signals:
  void CanBusRiavviato(int errore);

 private:
  static int indice(int bus) { return bus == 2 ? 1 : 0; }
  static int esegui(const std::string& riga);
  void impostaBitrate();
  void disconnettiDevice();
  bool creaDevice();
  void avviaLettura();

  AmbienteCan ambiente_;
  DecodificatoreCan decodificatore_;
  QCanBusDevice* device_ = nullptr;
  QCanBusDevice* device2_ = nullptr;
  bool pluginPresente_ = false;
  bool connessioneDevice1_ = false;
  bool connessioneDevice2_ = false;
  bool letturaAvviata_ = false;
  QTimer* timer_ = nullptr;
  bool can1Connesso_ = false;
  bool can2Connesso_ = false;
  bool canFunzionante_ = false;
  int numeroRiavvii_ = 0;
  std::int64_t ultimoRiavvioMs_ = 0;
  bool emettiRiavvio_ = false;
  int errore_ = 0;

  // Frames taken from a device but not yet decoded (more than one read's worth).
  std::array<std::deque<CanFrame>, 2> inAttesa_;
  std::vector<CanFrame> lettura_;
  std::array<std::int64_t, 2> ricevuti_{};
  std::array<std::int64_t, 2> errori_{};
};
