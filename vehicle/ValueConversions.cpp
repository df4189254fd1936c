#include "vehicle/ValueConversions.h"

#include "core/Edition.h"
#include "vehicle/InsiemeModelli.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The limits of the sensor formulas (an open or shorted sensor, an empty
// scale) rely on IEEE infinities, which saturaInt then brings into range.
static_assert(std::numeric_limits<double>::is_iec559, "IEEE floating point required");

namespace veicolo {

namespace {

// The sensor's resistance in a divider from 5 V through the pull-up: 0 for a
// shorted sensor, infinite for an open one, NaN beyond the 10-bit range.
double resistenzaPartitore(double raw, double pullUp) {
  const double volt = raw * 5.0 / 1023.0;
  return pullUp * volt / (5.0 - volt);
}

// Beta form of an NTC: degrees C from its resistance.
double celsiusNtc(double a, double b, double resistenza) {
  return 1.0 / (a + b * std::log(resistenza)) - 273.0;
}

}  // namespace

std::int32_t saturaInt(double valore) {
  if (std::isnan(valore)) return 0;
  if (valore >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (valore <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(valore);
}

std::int32_t saturaInt(std::int64_t valore) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(valore, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

float valoreFinito(double valore) {
  if (std::isnan(valore)) return 0.0f;
  const double massimo = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(valore, -massimo, massimo));
}

double fahrenheit(double celsius) { return 32.0 + 1.8 * celsius; }

float scalaLineare(float minimo, float massimo, std::int32_t raw) {
  const double m = minimo;
  const double M = massimo;
  if (m > M) return valoreFinito(M + (m - M) * (1023.0 - raw) / 1023.0);
  return valoreFinito(m + (M - m) * raw / 1023.0);
}

float valoreTabella(const float (&punti)[10], std::uint32_t numeroPunti, std::int32_t raw) {
  const std::uint32_t n = std::clamp<std::uint32_t>(numeroPunti, 2, 10);
  const double larghezza = 1023.0 / (n - 1);
  std::uint32_t k = 0;
  while (k < n - 2 && raw >= (k + 1) * larghezza) ++k;
  const double inizio = punti[k];
  const double fine = punti[k + 1];
  return valoreFinito(inizio + (fine - inizio) * (raw - k * larghezza) / larghezza);
}

std::int32_t rawSuScala(float valore, float minimo, float massimo) {
  const double sopra = static_cast<double>(valore) - minimo;
  if (massimo == minimo) return sopra > 0 ? std::numeric_limits<std::int32_t>::max() : 0;
  return std::max(0, saturaInt(sopra * 1023.0 / (static_cast<double>(massimo) - minimo)));
}

std::int32_t biasFormato(std::int32_t formato) {
  if (formato == 1) return 128;
  if (formato == 2) return 32768;
  return 0;
}

double decodificaCanUtente(float guadagno, float offset, std::int32_t formato, std::int32_t raw) {
  const double gain = guadagno;
  return offset + raw * gain - biasFormato(formato) * gain;
}

double temperaturaAcquaSensore(std::uint32_t modello, std::int32_t raw) {
  switch (modello) {
    case 54:
      return 221.52 - 25.0 * std::log(resistenzaPartitore(raw, 3000.0));
    case 62:
    case 67:
      return 221.52 - 25.0 * std::log(resistenzaPartitore(raw, 1800.0));
    case 9:
      // The data logger reads this model's sensor through a 226 ohm pull-up
      // in place of 100: the voltage corrected to the 100 ohm divider gives
      // back exactly the sensor's resistance on 226. An open sensor (raw
      // 1023) reads -273, as on the other models, never NaN.
      if constexpr (Edition::dataLogger)
        return celsiusNtc(0.001815, 0.000239, resistenzaPartitore(raw, 226.0));
      return celsiusNtc(0.001815, 0.000239, resistenzaPartitore(raw, 100.0));
    case 11:
    case 48:
      return celsiusNtc(0.001815, 0.000239, resistenzaPartitore(raw, 100.0));
    default: {
      const double r = resistenzaPartitore(raw, modello == 13 ? 1700.0 : 2000.0);
      if (r > 278.0) return celsiusNtc(0.001255, 0.000278, r);
      return celsiusNtc(0.00094, 0.000335, r);
    }
  }
}

double temperaturaNtc57(std::uint32_t raw) {
  return celsiusNtc(0.001416, 0.000261, resistenzaPartitore(raw, 2200.0));
}

bool unitaFahrenheit(std::uint32_t unita) { return unita == 1 || unita == 3; }

float pressioneGomma(std::int32_t raw, std::uint32_t unita) {
  if (raw == 0) return 0.0f;
  const double bar = (98.624 + 1.376 * raw) / 100.0 - 1.0;
  return static_cast<float>(unita == 1 || unita == 2 ? bar * 14.5 : bar);
}

float temperaturaGomma(std::int32_t raw, std::uint32_t unita) {
  if (raw == 0) return 0.0f;
  const double celsius = static_cast<double>(raw) - 55.0;
  return static_cast<float>(unitaFahrenheit(unita) ? fahrenheit(celsius) : celsius);
}

float tensioneBatteria(std::uint32_t modello, std::int32_t raw) {
  // These ECUs give the voltage in steps of 32 mV; the others read it
  // through a 3.4 divider in front of the 5 V converter, 0.8 V below.
  constexpr InsiemeModelli kPassi32mV{71, 77, 91, 99};
  if (kPassi32mV.contiene(modello)) return static_cast<float>(raw * 32.0 / 1000.0);
  return static_cast<float>(0.8 + raw * 5.0 * 3.4 / 1023.0);
}

std::int32_t temperaturaMotore(std::uint32_t modello, std::int32_t x, std::uint32_t parola18Campione9) {
  constexpr InsiemeModelli kScala0625{44, 45, 55, 63, 72, 73, 81, 96};
  constexpr InsiemeModelli kScala075{15, 16, 19, 20, 43, 76, 106, 107, 108};
  constexpr InsiemeModelli kMeno60{14, 22, 69};
  constexpr InsiemeModelli kMezzi635{94, 95};
  constexpr InsiemeModelli kMezziMeno60{47, 68};
  constexpr InsiemeModelli kMeno40{17, 18, 29, 36, 38, 39, 51, 52, 61,  66,
                                   82, 85, 87, 88, 92, 93, 97, 98, 104, 105};
  // 64-bit steps: a corrupted word must not overflow.
  const std::int64_t v = x;
  if (modello == 49) return x / 10;
  if (modello == 57) return saturaInt(temperaturaNtc57(parola18Campione9));
  if (kScala0625.contiene(modello)) return saturaInt(static_cast<std::int64_t>(x * 0.625) - 30);
  if (kScala075.contiene(modello)) return saturaInt(static_cast<std::int64_t>(x * 0.75) - 48);
  if (kMeno60.contiene(modello)) return saturaInt(v - 60);
  if (kMezzi635.contiene(modello)) return saturaInt(x / 2 - 63.5);
  if (kMezziMeno60.contiene(modello)) return x / 2 - 60;
  if (kMeno40.contiene(modello)) return saturaInt(v - 40);
  return x;
}

std::int32_t marciaDaTensione(std::int32_t raw, const std::array<float, 7>& tensioni) {
  const float volt = static_cast<float>(raw * 5.0 / 1023);
  std::size_t migliore = 0;
  float distanzaMinima = std::fabs(volt - tensioni[0]);
  for (std::size_t i = 1; i < tensioni.size(); ++i) {
    const float distanza = std::fabs(volt - tensioni[i]);
    if (distanza < distanzaMinima) {
      distanzaMinima = distanza;
      migliore = i;
    }
  }
  return migliore == 0 ? 1 : migliore == 1 ? 0 : static_cast<std::int32_t>(migliore);
}

std::int32_t marciaDaCodiceEcu(std::int32_t codice) {
  switch (codice) {
    case 1:
      return 1;
    case 4:
      return 2;
    case 7:
      return 3;
    case 8:
      return 4;
    case 11:
      return 5;
    case 13:
      return 6;
    default:
      return 0;
  }
}

}  // namespace veicolo
