#include "sim/Ride.h"

#include <algorithm>
#include <cmath>

namespace {

// Engine turns per wheel turn in each gear (primary, gearbox and final drive).
constexpr double RAPPORTI[Ride::MARCE] = {13.0, 9.6, 7.9, 6.8, 6.1, 5.6};

// One lap of the built-in ride: seconds from the lap's start and km/h,
// joined by straight lines. It starts and ends at the same speed.
struct Punto {
  double secondi;
  double kmh;
};
constexpr Punto GIRO[] = {{0, 140},  {6, 230},  {9, 250},  {12, 95}, {17, 165}, {20, 70},
                          {27, 205}, {30, 120}, {35, 185}, {39, 60}, {46, 150}, {50, 140}};
constexpr double DURATA_GIRO = 50;
// Before the first lap: idle, then a start from standstill to the lap speed.
constexpr double FERMO = 4;
constexpr double PARTENZA = 8;

// Gear-position voltages, first gear, neutral, second..sixth, as 10-bit counts of 5 V.
constexpr std::uint16_t TENSIONE_MARCIA[Ride::MARCE + 1] = {341, 272, 409, 545, 681, 818, 940};

std::uint16_t limita(double valore, double massimo) {
  return static_cast<std::uint16_t>(std::clamp(valore, 0.0, massimo));
}

}  // namespace

void Ride::impostaCostante(double kmh, int marcia) {
  costante_ = true;
  kmhCostante_ = kmh;
  marciaCostante_ = std::clamp(marcia, 0, MARCE);
}

void Ride::impostaRuote(double mm1, double mm2) {
  ruota1_ = mm1;
  ruota2_ = mm2;
}

void Ride::fissaAnalogico(int n, std::uint16_t valore, std::uint32_t daMs) {
  if (n < 1 || n > 12) return;
  // Inputs 1..8 are fields 3..10 of 10 bits, 9..12 fields 15..18.
  if (n <= 8) {
    tieni({daMs, 2 + n, std::min<std::uint16_t>(valore, 1023)});
  } else {
    tieni({daMs, 6 + n, valore});
  }
}

void Ride::fissaLivello(bool benzina, std::uint16_t valore, std::uint32_t daMs) {
  tieni({daMs, benzina ? 13 : 14, std::min<std::uint16_t>(valore, 1023)});
}

void Ride::tieni(const Tenuta& tenuta) {
  // Kept in time order; holds of one time keep the order given.
  const auto dopo = std::upper_bound(tenute_.begin(), tenute_.end(), tenuta.daMs,
                                     [](std::uint32_t ms, const Tenuta& t) { return ms < t.daMs; });
  tenute_.insert(dopo, tenuta);
}

double Ride::velocitaA(double s) const {
  if (s < FERMO) return 0;
  if (s < FERMO + PARTENZA) return GIRO[0].kmh * (s - FERMO) / PARTENZA;
  const double t = std::fmod(s - FERMO - PARTENZA, DURATA_GIRO);
  for (std::size_t i = 1; i < sizeof GIRO / sizeof GIRO[0]; ++i) {
    if (t <= GIRO[i].secondi) {
      const Punto& a = GIRO[i - 1];
      const Punto& b = GIRO[i];
      return a.kmh + (b.kmh - a.kmh) * (t - a.secondi) / (b.secondi - a.secondi);
    }
  }
  return GIRO[0].kmh;
}

int Ride::marciaPer(double kmh) const {
  if (kmh <= 0) return 0;
  for (int marcia = 1; marcia < MARCE; ++marcia)
    if (giriInMarcia(kmh, marcia) <= GIRI_CAMBIATA) return marcia;
  return MARCE;
}

double Ride::giriInMarcia(double kmh, int marcia) {
  if (marcia <= 0) return GIRI_MINIMO;
  const double giriRuota = kmh / 3.6 / (1950 / 1000.0);
  return std::max(GIRI_MINIMO, giriRuota * RAPPORTI[marcia - 1] * 60);
}

Ride::Stato Ride::statoA(std::uint32_t ms) const {
  Stato stato;
  if (costante_) {
    stato.kmh = kmhCostante_;
    stato.marcia = kmhCostante_ > 0 ? marciaCostante_ : 0;
    stato.accelerazione = 0;
  } else {
    const double s = ms / 1000.0;
    stato.kmh = velocitaA(s);
    stato.marcia = marciaPer(stato.kmh);
    stato.accelerazione = (velocitaA(s + 0.05) - velocitaA(std::max(0.0, s - 0.05))) / 0.1;
  }
  stato.giri = giriInMarcia(stato.kmh, stato.marcia);
  return stato;
}

std::uint16_t Ride::periodoMotore(double giri) {
  if (giri <= 0) return 0xFFFF;
  return limita(60.0 / (giri * 1.6e-6), 0xFFFF);
}

std::uint16_t Ride::periodoRuota(double kmh, double circonferenzaMm) {
  if (kmh <= 0) return 0xFFFF;
  return limita(3.6 * circonferenzaMm / 1000.0 / (kmh * 25.6e-6), 0xFFFF);
}

void Ride::campi(std::uint32_t ms, int indice, std::uint16_t (&h)[CAMPI]) const {
  const Stato stato = statoA(ms);
  h[0] = periodoMotore(stato.giri);
  h[1] = periodoRuota(stato.kmh, ruota1_);
  h[2] = periodoRuota(stato.kmh, ruota2_);

  // Inputs 1..8 (10-bit): throttle, front and rear suspension, brake,
  // lambda, three spare inputs; 9..12 (16-bit): spare.
  const double spinta = std::clamp(stato.accelerazione / 25.0, -1.0, 1.0);
  const double minuti = ms / 60000.0;
  double analogico[12] = {
      stato.kmh > 0 ? 300 + 700 * std::max(0.0, spinta) : 120,
      512 - 300 * std::min(0.0, spinta),
      512 + 200 * std::max(0.0, spinta),
      900 * std::max(0.0, -spinta),
      430 + 40 * std::sin(ms / 700.0),
      300,
      600,
      900,
      1000,
      2000,
      3000,
      4000,
  };
  for (int n = 0; n < 8; ++n) h[3 + n] = limita(analogico[n], 1023);
  for (int n = 0; n < 4; ++n) h[15 + n] = limita(analogico[8 + n], 0xFFFF);

  h[11] = limita(400 + 220 * std::min(1.0, minuti / 2), 1023);  // water, warming up
  h[12] = 820;                                                  // battery
  h[13] = limita(700 - 10 * minuti, 1023);                      // fuel
  h[14] = 580;                                                  // oil
  for (const Tenuta& t : tenute_) {
    if (t.daMs > ms) break;
    h[t.campo] = t.valore;
  }
  h[19] = 0;
  // The gear voltage in the last record; the tyre sensors' records are the
  // board's (SimulatedTyreSensors).
  h[20] = indice == 9 ? TENSIONE_MARCIA[stato.marcia == 0 ? 1 : (stato.marcia == 1 ? 0 : stato.marcia)] : 0;
}
