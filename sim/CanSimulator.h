#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <array>
#include <memory>
#include <vector>

#include "sim/PianoFrameCan.h"
#include "sim/Ride.h"

class QCanBusDevice;

// The motorcycle's two CAN buses: plays the frames of a model's ECU on can0
// and can1 (the virtual bus in simulation) at their rates, with the ride's
// values. Each bus can also go silent, carry only error frames (as a bus at
// the wrong bitrate does), or be flooded at the physical frame rate of its
// bitrate.
class CanSimulator : public QObject {
  Q_OBJECT
 public:
  enum class Modo { Normale, Silenzio, Errori, Inondazione };

  explicit CanSimulator(QObject* parent = nullptr);
  ~CanSimulator() override;

  // The ride whose values the frames carry (null: standing still at idle).
  void setRide(const Ride* ride) { ride_ = ride; }
  // Plays the presets of this model code from now on.
  void setTipoMoto(int tipoMoto);
  int tipoMoto() const { return piano_->tipoMoto(); }
  // The model's ECU sends frames on the bus (1: can0, 2: can1): a model
  // without CAN presets leaves both buses silent.
  bool haFrame(int bus) const;
  // The bus's bitrate in bit/s (the model's own until set).
  void setBitrate(int bus, int bitrate);
  void setModo(int bus, Modo modo);
  Modo modo(int bus) const { return bus_[indice(bus)].modo; }
  // The identifiers a flood of the bus sends in turn (empty: the model's
  // frames of that bus, else a filler no preset decodes).
  void setIdentificatoriInondazione(int bus, const std::vector<std::uint32_t>& identificatori);

  // Bus 1 on can1 and bus 2 on can0, as the data logger's harness wires
  // them (set before avvia).
  void setLineeScambiate(bool scambiate) { scambiate_ = scambiate; }
  // Creates and connects both devices and starts playing. False when a
  // device cannot be created.
  bool avvia();
  void ferma();

  qint64 frameInviati(int bus) const { return bus_[indice(bus)].inviati; }
  qint64 erroriInviati(int bus) const { return bus_[indice(bus)].errori; }
  // Frames the bus should have carried and did not: those of a flood that
  // fell too far behind, and those the device refused.
  qint64 frameScartati(int bus) const { return bus_[indice(bus)].scartati; }

  // A classic frame with 8 data bytes takes at least 111 bits on the wire.
  static constexpr int kBitPerFrame = 111;
  static int frameAlSecondo(int bitrate) { return bitrate / kBitPerFrame; }

 private:
  struct Bus {
    QCanBusDevice* device = nullptr;
    Modo modo = Modo::Normale;
    int bitrate = 0;                // 0: the model's
    std::vector<qint64> prossimo;   // per group, ms since the start
    qint64 inondazioneInviati = 0;  // frames of the flood since it began
    qint64 inizioInondazione = 0;
    std::size_t turno = 0;
    qint64 prossimoErrore = 0;
    qint64 inviati = 0;
    qint64 errori = 0;
    qint64 scartati = 0;
    std::vector<PianoFrameCan::Gruppo> inondazione;
  };

  static int indice(int bus) { return bus == 2 ? 1 : 0; }
  void passo();
  void gioca(int bus, qint64 adesso, const Ride::Stato& stato);
  bool invia(int bus, const PianoFrameCan::Gruppo& gruppo, const Ride::Stato& stato, qint64 adesso);
  void riprogramma();
  // Sets the timer for the next frame due on either bus, or stops it.
  void programma();
  void riconnetti(int bus);

  const Ride* ride_ = nullptr;
  std::unique_ptr<PianoFrameCan> piano_;
  std::array<Bus, 2> bus_;
  QTimer timer_;
  QElapsedTimer orologio_;
  bool attivo_ = false;
  bool scambiate_ = false;
};
