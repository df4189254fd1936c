#pragma once

#include <cstdint>
#include <vector>

#include "can/CanDecoders.h"
#include "sim/Ride.h"

// The frames a model's ECU sends, taken from the model's CAN presets: one
// frame per bus, identifier and multiplexer value, sent at the fastest rate
// of the values it carries, with the ride's engine speed, speeds and gear,
// steady temperatures, and slow sweeps for the other channels.
class PianoFrameCan {
 public:
  struct Valore {
    bool md = false;
    int indice = 0;  // channel 1..135, or MD index
    CampoMd campo;   // gain and offset of the preset
    // Its bits are those of a value listed before it in the same frame (two
    // presets of one quantity): the frame carries the earlier one.
    bool condiviso = false;
  };
  struct Gruppo {
    int bus = 1;
    std::uint32_t identificatore = 0;
    int byteMultiplex = 8;
    int valoreMultiplex = 0;
    int periodoMs = 100;
    std::vector<Valore> valori;
    std::uint64_t bitOccupati = 0;
  };

  explicit PianoFrameCan(int tipoMoto);

  int tipoMoto() const { return tipoMoto_; }
  const std::vector<Gruppo>& gruppi() const { return gruppi_; }
  // The ECU's bus bitrates (bit/s) of the model.
  int bitrate(int bus) const { return bus == 1 ? bitrateCan0_ : bitrateCan1_; }

  // The 8 payload bytes of a group at a moment of the ride.
  void componi(const Gruppo& gruppo, const Ride::Stato& stato, std::uint32_t ms,
               std::uint8_t (&dati)[8]) const;

  // What the dashboard should read at that moment: the engineering value of
  // channel 1..135 (count × gain + offset, before any unit conversion) and
  // the value of an MD entry.
  static double valoreCanale(int canale, const Ride::Stato& stato, std::uint32_t ms);
  // An MD value sweeps 0..1023, or the field's range when smaller.
  static int valoreMd(const Valore& valore, std::uint32_t ms);
  // The count a frame carries for a channel value at that moment.
  std::uint32_t contoCanale(const Valore& valore, const Ride::Stato& stato, std::uint32_t ms) const;

 private:
  int tipoMoto_;
  int bitrateCan0_ = 500000;
  int bitrateCan1_ = 500000;
  std::vector<Gruppo> gruppi_;
};
