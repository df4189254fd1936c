#pragma once

#include <cstdint>
#include <optional>

#include "vehicle/ConversionCache.h"

class CanSettings;
class SensorDataPacket;

// The conversions of raw board and CAN values: by the vehicle's cached
// values, the CAN channel settings (where a value comes from CAN, and its
// gain and offset) and the unit option. The vehicle settings are built on it,
// so that callers find the conversions there. Every conversion answers a
// number for any input and writes nothing; none allocates or looks a key up,
// since they run for every packet and every logged sample.
class VehicleConversions {
 public:
  // What the conversions read besides the cached values. Unbound (as built,
  // and in every copy of the vehicle settings) they read the process's
  // `canSettings` and the unit of `currentVisualSettings` as they stand at
  // each call. Bound, they read `can` (which must outlive the binding) and
  // the unit given: a recording binds its copy to the settings frozen at its
  // start.
  void bindConversions(const CanSettings& can, unsigned unitaVel);

  // Analog input n (1..12; beyond counts as the nearest), by its scale or table.
  float valoreAnalogico(int raw, int n) const;
  // Sensor table t (1..3) at raw; 0 for any other t.
  float valoreTabellaSensore(int t, int raw) const;
  // The raw value of analog input i + 1 (i = 0..9) made linear for its scale.
  int rawDaTabellaSensore(int i, int raw) const;
  int valoreTemperaturaAcqua(int raw, bool celsius) const;
  int valoreOlio(int raw) const;
  float valoreBenzina(unsigned raw) const;
  // User CAN channel n (0..127).
  float valoreCanaleCan(unsigned n, int raw) const;
  float valoreLineareCanale(int c, int raw) const;
  int rawCanaleCan(unsigned n, int raw) const;
  float pressioneDaRaw(int raw) const;
  float temperaturaDaRaw(int raw) const;
  float tensioneBatteria(int raw) const;
  int temperaturaMotore(const SensorDataPacket& packet) const;
  // Speeds in knots of input 1 (sensore 1) or 2, engine speeds, and back.
  float velocitaDaRaw(int raw, int sensore) const;
  int rawDaVelocita(int raw, int sensore) const;
  int rpmDaRaw(int raw) const;
  int rawDaRpm(int raw) const;
  int rpmPerModello(int rpm) const;
  // Model value 0..9 of the packet words.
  int valoreDaPacchettoCan(unsigned indice, const SensorDataPacket& packet) const;
  float valoreGrezzo(int raw) const { return static_cast<float>(raw); }

 protected:
  VehicleConversions() = default;
  VehicleConversions(const VehicleConversions&) = default;
  VehicleConversions& operator=(const VehicleConversions&) = default;
  ~VehicleConversions() = default;

  ConversionCache cache_;

 private:
  struct Preset {
    double guadagno;
    double offset;
  };

  // Gain and offset of the current model's preset entry for a channel; an
  // absent entry holds gain 1, offset 0.
  Preset scalaPreset(int canale) const;
  // The current model's preset decoding of a channel, when it has one.
  std::optional<Preset> presetDelModello(int canale) const;
  // A user CAN decoding of the channel's own gain (minimo) and offset (massimo).
  double decodificaUtente(int canale, int raw) const;
  float valoreScalato(float minimo, float massimo, int tabella, int raw) const;
  // A channel's own analog scale or sensor table.
  float valoreIngressoCanale(int canale, int raw) const;
  // Water, oil or fuel as their CAN setting decodes them; nothing where the
  // motorcycle's own reading applies.
  std::optional<double> valoreCanaleFisso(int canale, int raw) const;

  const CanSettings& can() const;
  unsigned unitaVel() const;

  const CanSettings* canVincolate_ = nullptr;
  std::optional<unsigned> unitaVincolata_;
};
