#pragma once

#include <cstdint>
#include <vector>

// The ride the simulated board measures: speed over time (a built-in lap
// profile, or a constant speed), the gear and engine speed that go with it,
// and the inputs a motorcycle gives the board. Deterministic: the same time
// always gives the same values.
class Ride {
 public:
  static constexpr int CAMPI = 21;
  static constexpr int MARCE = 6;
  static constexpr double GIRI_MINIMO = 1300;
  static constexpr double GIRI_CAMBIATA = 11500;  // the built-in ride shifts up here

  struct Stato {
    double kmh;
    int marcia;  // 0 neutral
    double giri;
    double accelerazione;  // km/h per second
  };

  // The built-in ride: a few seconds at idle, then laps of a circuit.
  Ride() = default;

  // Rides at a constant speed in a gear (0: neutral, the engine idles).
  void impostaCostante(double kmh, int marcia);
  // Wheel circumferences of the two speed sensors, in mm (one pulse a turn).
  void impostaRuote(double mm1, double mm2);
  // Holds analog input n (1..12), or the fuel or the oil level sensor, at a
  // raw value from ms on (a later hold of the same input takes over).
  void fissaAnalogico(int n, std::uint16_t valore, std::uint32_t daMs = 0);
  void fissaLivello(bool benzina, std::uint16_t valore, std::uint32_t daMs = 0);

  Stato statoA(std::uint32_t ms) const;
  // The board fields h0..h20 of the sample at ms; the multiplexed word h20
  // carries the gear voltage in the packet's last sample, 0 in the others.
  void campi(std::uint32_t ms, int indiceNelPacchetto, std::uint16_t (&h)[CAMPI]) const;

  // Pulse periods as the board counts them: 1.6 us for the engine, 25.6 us
  // for the wheels; 0xFFFF when there is no pulse or it is too slow.
  static std::uint16_t periodoMotore(double giri);
  static std::uint16_t periodoRuota(double kmh, double circonferenzaMm);
  // Engine speed in a gear (0: neutral) at a speed.
  static double giriInMarcia(double kmh, int marcia);

 private:
  double velocitaA(double secondi) const;
  int marciaPer(double kmh) const;

  bool costante_ = false;
  double kmhCostante_ = 0;
  int marciaCostante_ = 0;
  double ruota1_ = 1950;
  double ruota2_ = 1980;
  // A board field held at a value from a time on, in the order given.
  struct Tenuta {
    std::uint32_t daMs;
    int campo;
    std::uint16_t valore;
  };
  void tieni(const Tenuta& tenuta);
  std::vector<Tenuta> tenute_;
};
