#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "sim/BufferScheda.h"

// The tyre-pressure sensors the board's receiver hears, one per wheel, and
// what the board makes of them. The dashboard tells the board which sensor
// it uses on each wheel (command 0x8E: front and rear identifier, 24 bits
// each, most significant byte first); the board puts the readings of that
// sensor into field h20 of records 0 to 2 (front: pressure, temperature,
// battery) and 3 to 5 (rear). Before the dashboard names one, or when it
// names 0 (no sensor chosen), the board reports the sensor it hears; a
// sensor of another identifier is not reported (zeros).
// Scenario lines (see Scenario):
//   tpms front|rear id|pressure|temperature|battery N          from the start
//   at SECONDS tpms front|rear id|pressure|temperature|battery N
// Identifiers 0 to 16777215, readings 0 to 1023 (raw, as the board passes
// them). Thread-safe: commands and scenario events come from other threads
// than the buffers.
class SimulatedTyreSensors {
 public:
  enum Ruota { kAnteriore, kPosteriore };
  enum Campo { kId, kPressione, kTemperatura, kBatteria };
  static constexpr std::uint32_t kIdMassimo = 16777215;
  static constexpr std::uint8_t kComandoIdentificativi = 0x8E;

  struct Sensore {
    std::uint32_t id;
    std::uint16_t pressione;
    std::uint16_t temperatura;
    std::uint16_t batteria;
  };
  struct Comando {
    Ruota ruota = kAnteriore;
    Campo campo = kId;
    std::uint32_t valore = 0;
  };

  // The words from 'da' on ("tpms", the wheel, the field, the value). False for a bad line.
  static bool leggi(const std::vector<std::string>& p, std::size_t da, Comando& comando);
  static bool isComando(const std::string& parola) { return parola == "tpms"; }

  SimulatedTyreSensors();

  void esegui(const Comando& comando);
  // A write command the board received.
  void comando(std::uint8_t comando, const std::uint8_t (&dati)[32]);
  // The readings the board reports, into field h20 of records 0 to 5.
  void applica(std::uint16_t (&campi)[10][BufferScheda::CAMPI]);

  // The identifier the board holds for a wheel (0 until the dashboard sends one).
  std::uint32_t idScheda(Ruota ruota) const;

 private:
  mutable std::mutex mutex_;
  Sensore sensori_[2];
  std::uint32_t idScheda_[2] = {0, 0};
};
