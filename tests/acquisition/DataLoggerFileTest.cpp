// The session data file as the logger writes it, against fixtures.
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <fstream>
#include <set>

#include "acquisition/DataLogger.h"
#include "tests/acquisition/RegistrazioneDiProva.h"

namespace {

class DataLoggerFile : public RegistrazioneDiProva {
 protected:
  // The controller's start of a recording.
  void avvia(DataLogger& logger, const std::string& circuito) {
    logger.inizializzaDatalogger();
    logger.setBattito(72);
    std::vector<int> valori(32);
    for (int i = 0; i < 32; ++i) valori[i] = i;
    logger.impostaValoriIniziali(valori, std::vector<int>(128, 5));
    logger.setTrack(circuito);
    logger.startSession();
  }
};

TEST_F(DataLoggerFile, AShortRecordingAtHundredHertzWithoutCan) {
  {
    DataLogger logger;
    avvia(logger, "Pista");
    for (std::uint32_t t = 1000099; t <= 1000299; t += 100) logger.aggiungiDati(nullptr, pacchettoTipico(t));
    logger.chiudiDatalogger();
  }
  const std::string file = dati("Pista_05062021_140307_12.dat");
  EXPECT_EQ(file, testData("sessione_100hz.dat"));
  { std::ofstream("/tmp/logger_out.dat") << file; }
  EXPECT_EQ(contatoriSettings.getNumeroSessione(), 13);

  const std::vector<std::string> tutte = righe(file);
  ASSERT_GE(tutte.size(), 13u);
  EXPECT_EQ(tutte[0], "");
  const char* intestazione[] = {"$NEW SESSION", "$TYPE_KELVRA,", "$DATE,", "$FUSO,", "$PILOTA,", "$TIPO,0,",
                                "$SETTAGGICANALI,", "$SETTAGGIBASE,", "$CANALI,10,", "$CANALI,100,",
                                "$CANALI,200,", "$CANALI,500,"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(tutte[1 + i].rfind(intestazione[i], 0), 0u) << tutte[1 + i];
  // Every 10 ms once in group 100, every 100 ms once in group 10, from
  // t - 99 of the first packet to t of the last; 100 before 10.
  std::vector<std::uint32_t> cento, dieci;
  for (std::size_t i = 13; i < tutte.size(); ++i) {
    int g = 0;
    std::uint32_t ms = 0;
    ASSERT_TRUE(stampo(tutte[i], g, ms)) << tutte[i];
    (g == 100 ? cento : dieci).push_back(ms);
    if (g == 10) {
      EXPECT_EQ(tutte[i - 1].rfind("$VAL,100," + std::to_string(ms / 10) + ".0,", 0), 0u);
    }
  }
  ASSERT_EQ(cento.size(), 30u);
  for (std::size_t i = 0; i < cento.size(); ++i) EXPECT_EQ(cento[i], 1000000 + 10 * i);
  EXPECT_EQ(dieci, (std::vector<std::uint32_t>{1000000, 1000100, 1000200}));
}

}  // namespace
