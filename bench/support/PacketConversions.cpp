/*
 * Loads a vehicle setup into the global conversionSettings and runs its conversions over a packet.
 * configureTrackDayVehicle() has to run before the three summing functions for them to use that
 * setup, since they read the global it replaces. runningEngine() makes a packet without the
 * settings, the same one at each call.
 */
#include "bench/support/PacketConversions.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "core/Paths.h"
#include "vehicle/ConversionSettings.h"

namespace PacketConversions {

void configureTrackDayVehicle() {
  std::filesystem::create_directories(PATH_SETTINGS_DIR.str());
  const std::string file = PATH_SETTINGS_DIR + "conversionSettings.cfg";
  {
    // The inner scope closes the stream, so the whole text is in the file before
    // ConversionSettings reads it.
    std::ofstream out(file);
    // Two scales have their minimum above their maximum: analog 6 runs from 150 down to -20,
    // analog 4 from 120 down to 0.
    out << "I,TIPO_SENSORE_ACQUA=61\nI,VELOC1_CIRC=1951\nI,VELOC2_CIRC=1980\n"
        << "P,SENSOR-0=1\nP,SENSOR-1=2\nP,SENSOR-2=3\nP,SENSOR-3=1\nNUMERO_SENSOR_B=6\n"
        << "I,ANALOG6_MIN=150\nI,ANALOG6_MAX=-20\nI,ANALOG4_MIN=120\nI,ANALOG4_MAX=0\n";
    // The table values grow with the square of the index, 0, 11.3, 45.2 up to 915.3, so its steps
    // are uneven.
    for (int i = 0; i < 10; ++i) out << i << ",SENSOR_A=" << i * i * 11.3 << "\n";
  }
  conversionSettings = ConversionSettings(file);
}

SensorDataPacket runningEngine() {
  SensorDataPacket p;
  for (int s = 0; s < 10; ++s) {
    // The modulo keeps the values within 0 to 1023: word 11 of sample 0 is 1067 % 1024 = 43.
    for (int n = 0; n < 12; ++n)
      p.campioni[s].parole[n] = static_cast<std::uint32_t>((n * 97 + s * 31) % 1024);
    p.campioni[s].parole[SensorSample::MOTORE] = 1250 + 10 * s;
    p.campioni[s].parole[SensorSample::VELOCITA_1] = 1000 + s;
    p.campioni[s].parole[SensorSample::VELOCITA_2] = 990 + s;
    // Written last, so these values stand in words 17 to 20. They run from 417 to 537; word 19 of
    // the first sample, 419, is the one modelValues() hands to valoreBenzina().
    for (int w = 17; w <= 20; ++w) p.campioni[s].parole[w] = static_cast<std::uint32_t>(400 + 13 * s + w);
  }
  return p;
}

float displayed(const SensorDataPacket& p) {
  float sum = 0;
  for (const SensorSample& c : p.campioni) {
    // Inputs are numbered from 1 in this call, so word 0 goes in as input 1; recorded() passes its
    // index from 0.
    for (int n = 0; n < 12; ++n)
      sum += conversionSettings.valoreAnalogico(static_cast<int>(c.parole[n]), n + 1);
    sum += conversionSettings.velocitaDaRaw(static_cast<int>(c.parole[SensorSample::VELOCITA_1]), 1);
    sum += conversionSettings.velocitaDaRaw(static_cast<int>(c.parole[SensorSample::VELOCITA_2]), 2);
    sum += static_cast<float>(conversionSettings.rpmDaRaw(static_cast<int>(c.parole[SensorSample::MOTORE])));
  }
  return sum;
}

int recorded(const SensorDataPacket& p) {
  int sum = 0;
  for (const SensorSample& c : p.campioni) {
    // Ten words are converted here, against the twelve of displayed().
    for (int i = 0; i < 10; ++i)
      sum += conversionSettings.rawDaTabellaSensore(i, static_cast<int>(c.parole[i]));
    sum += conversionSettings.rawDaVelocita(static_cast<int>(c.parole[SensorSample::VELOCITA_1]), 1);
    sum += conversionSettings.rawDaVelocita(static_cast<int>(c.parole[SensorSample::VELOCITA_2]), 2);
    sum += conversionSettings.rawDaRpm(static_cast<int>(c.parole[SensorSample::MOTORE]));
  }
  return sum;
}

float modelValues(const SensorDataPacket& p) {
  const SensorSample& c = p.campioni[0];
  float sum = 0;
  // This call and temperaturaMotore() get the whole packet; the other conversions here see the
  // first sample only.
  for (unsigned i = 0; i < 10; ++i) sum += static_cast<float>(conversionSettings.valoreDaPacchettoCan(i, p));
  sum += static_cast<float>(
      conversionSettings.valoreTemperaturaAcqua(static_cast<int>(c.parole[SensorSample::ACQUA]), true));
  sum += static_cast<float>(conversionSettings.valoreOlio(static_cast<int>(c.parole[SensorSample::OLIO])));
  sum += static_cast<float>(conversionSettings.temperaturaMotore(p));
  sum += static_cast<float>(conversionSettings.valoreBenzina(c.parole[19]));
  sum += static_cast<float>(
      conversionSettings.tensioneBatteria(static_cast<int>(c.parole[SensorSample::BATTERIA])));
  return sum;
}

}  // namespace PacketConversions
