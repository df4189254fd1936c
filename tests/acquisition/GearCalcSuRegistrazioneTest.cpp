// The gear calculation reads back what the logger writes.
#include <gtest/gtest.h>
#include <cmath>
#include <sstream>

#include "acquisition/DataLogger.h"
#include "sim/Ride.h"
#include "tests/acquisition/RegistrazioneDiProva.h"
#include "tests/support/LogCapture.h"
#include "vehicle/GearCalc.h"

namespace {

class GearCalcSuRegistrazione : public RegistrazioneDiProva {
 protected:
  static double kmhInMarcia(int marcia) { return 35.0 + 25.0 * marcia; }

  // Records a ride through the six gears, each held at its speed (give or
  // take half a per cent) for the given seconds; a fix and a lap text now
  // and then, as in any session. Answers the file's name.
  std::string registraMarce(double secondi) {
    DataLogger logger;
    logger.inizializzaDatalogger();
    logger.setTrack(std::string("Marce"));
    logger.startSession();
    std::uint32_t t = 600099;
    for (int marcia = 1; marcia <= 6; ++marcia) {
      for (int i = 0; i < static_cast<int>(secondi * 10 + 0.5); ++i, t += 100) {
        const double kmh = kmhInMarcia(marcia) * (1 + 0.005 * std::sin(i));
        logger.aggiungiDati(nullptr, pacchetto(t, [&](int, int w) -> std::uint32_t {
                              if (w == SensorSample::MOTORE)
                                return Ride::periodoMotore(Ride::giriInMarcia(kmh, marcia));
                              if (w == SensorSample::VELOCITA_1) return Ride::periodoRuota(kmh, 1950);
                              if (w == SensorSample::VELOCITA_2) return Ride::periodoRuota(kmh, 1980);
                              return 0;
                            }));
        if (i % 10 == 5)
          logger.logRMC(
              GPS_RMC("$GPRMC,130307.000,A,4351.2087,N,01115.6842,E,30.0,87.5,050621,,,A*6C\r\n", t), Time(),
              200);
      }
      logger.logFraseX2("$X2,doTimingX2," + QString::number(marcia) + ",0");
    }
    logger.chiudiDatalogger();
    return "Marce_05062021_140307_12.dat";
  }
  // The ratio the calculation should find for a gear.
  static float rapporto(int marcia) {
    const double kmh = kmhInMarcia(marcia);
    return static_cast<float>(10.0 * Ride::periodoMotore(Ride::giriInMarcia(kmh, marcia)) /
                              Ride::periodoRuota(kmh, 1950));
  }
  int calcola(const std::string& testo) {
    std::istringstream in(testo);
    return GearCalc(conversionSettings).calcola(in);
  }
};

TEST_F(GearCalcSuRegistrazione, ASecondInEachGearMakesSixClustersTooShortToStore) {
  const std::string file = dati(registraMarce(1.0));
  EXPECT_EQ(file, dellEdizione(testData("sessione_marce.dat")));
  LogCapture log;
  const float prima = conversionSettings.leggiGears(1);
  EXPECT_EQ(calcola(testData("sessione_marce.dat")), 0);
  EXPECT_TRUE(log.contains("trovati almeno 6 rapporti"));
  EXPECT_TRUE(log.contains("Tempo minimo per marcia attuale=10"));
  EXPECT_EQ(conversionSettings.leggiGears(1), prima);
}

TEST_F(GearCalcSuRegistrazione, EightSecondsInEachGearStoreTheSixRatios) {
  conversionSettings.setMotoreImpu(2);
  GearCalc calcolo(conversionSettings);
  EXPECT_EQ(calcolo.calcolaDaFile(root() + "/home/root/dati/" + registraMarce(8.0)), 1);
  // Stored largest first: the engine-to-wheel period ratio grows with the
  // gear, so the top gear's comes first.
  for (int n = 1; n <= 6; ++n)
    EXPECT_NEAR(conversionSettings.leggiGears(n), rapporto(7 - n), 0.01 * rapporto(7 - n)) << "gear " << n;
}

}  // namespace
