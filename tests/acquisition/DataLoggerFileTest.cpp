// The session data file as the logger writes it, against fixtures.
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <set>

#include "acquisition/DataLogger.h"
#include "tests/acquisition/RegistrazioneDiProva.h"

namespace {

// Records short sessions through DataLogger and compares the files it leaves with fixtures, then
// looks at single lines for stamps, order and neighbours. Each test starts the logger with avvia,
// feeds it packets, fixes or text and closes it. The logger lives in an inner block, so it is
// destroyed before the files are read back. controllaGruppi works out the expected stamps from a
// time range alone, independently of the fixture. The tests go from a plain recording through CAN
// and GPS data to a session split over several files.
class DataLoggerFile : public RegistrazioneDiProva {
 protected:
  // The controller's start of a recording.
  void avvia(DataLogger& logger, const std::string& circuito) {
    logger.inizializzaDatalogger();
    logger.setBattito(72);
    std::vector<int> valori(32);
    // Each of the 32 entries equals its own index, so two swapped entries can be told apart; the
    // 128 others are all 5.
    for (int i = 0; i < 32; ++i) valori[i] = i;
    logger.impostaValoriIniziali(valori, std::vector<int>(128, 5));
    // The circuit goes in before startSession because the file name carries it: "Pista" gives
    // Pista_05062021_140307_12.dat.
    logger.setTrack(circuito);
    logger.startSession();
  }
};

// The lines of each group in one file: every stamp once, the stamps of one
// millisecond in the order 500, 200, 100, 10.
void controllaGruppi(const std::vector<std::string>& tutte, std::uint32_t primo, std::uint32_t ultimo,
                     const std::set<int>& gruppi) {
  std::map<int, std::vector<std::uint32_t>> stampi;
  int gruppoPrecedente = 0;
  std::uint32_t msPrecedente = 0;
  for (const std::string& riga : tutte) {
    int g = 0;
    std::uint32_t ms = 0;
    if (!RegistrazioneDiProva::stampo(riga, g, ms)) continue;
    // The comparison is strict, so at one millisecond a repeated group fails just as a rising one
    // does.
    if (ms == msPrecedente) {
      EXPECT_GT(gruppoPrecedente, g) << riga;
    }
    gruppoPrecedente = g;
    msPrecedente = ms;
    stampi[g].push_back(ms);
  }
  for (int g : {10, 100, 200, 500}) {
    // count() leaves the map alone, while stampi[g] below inserts an empty list for a missing
    // group, which then fails against the expected stamps.
    if (gruppi.count(g) == 0) {
      EXPECT_EQ(stampi.count(g), 0u) << g;
      continue;
    }
    // Spacing in milliseconds: 100 for group 10, 2 for group 500. Both ends of the range count, so
    // 1000000 to 1000299 expects 30 stamps in group 100 and 3 in group 10.
    const std::uint32_t passo = 1000 / static_cast<std::uint32_t>(g);
    std::vector<std::uint32_t> attesi;
    for (std::uint32_t ms = primo; ms <= ultimo; ++ms)
      if (ms % passo == 0) attesi.push_back(ms);
    EXPECT_EQ(stampi[g], attesi) << "group " << g;
  }
}

TEST_F(DataLoggerFile, AShortRecordingAtHundredHertzWithoutCan) {
  {
    DataLogger logger;
    avvia(logger, "Pista");
    for (std::uint32_t t = 1000099; t <= 1000299; t += 100) logger.aggiungiDati(nullptr, pacchettoTipico(t));
    logger.chiudiDatalogger();
  }
  const std::string file = dati("Pista_05062021_140307_12.dat");
  EXPECT_EQ(file, dellEdizione(testData("sessione_100hz.dat")));
  // The session took number 12 into its file name and left 13 for the next one.
  EXPECT_EQ(contatoriSettings.getNumeroSessione(), 13);

  const std::vector<std::string> tutte = righe(file);
  // One empty line plus twelve header lines; the assertion ends the test before the indexing below
  // could run past the end.
  ASSERT_GE(tutte.size(), 13u);
  EXPECT_EQ(tutte[0], "");
  const char* intestazione[] = {"$NEW SESSION",     Edition::dataLogger ? "$TYPE_VANDREL," : "$TYPE_KELVRA,",
                                "$DATE,",           "$FUSO,",
                                "$PILOTA,",         "$TIPO,0,",
                                "$SETTAGGICANALI,", "$SETTAGGIBASE,",
                                "$CANALI,10,",      "$CANALI,100,",
                                "$CANALI,200,",     "$CANALI,500,"};
  // rfind from position 0 is a prefix test. The closing comma in the entries keeps "$CANALI,10,"
  // from matching the line of group 100.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(tutte[1 + i].rfind(intestazione[i], 0), 0u) << tutte[1 + i];
  // Every 10 ms once in group 100 and every 100 ms in group 10, from t - 99
  // of the first packet to t of the last; nothing for the empty groups.
  controllaGruppi(tutte, 1000000, 1000299, {10, 100});
}

TEST_F(DataLoggerFile, CanGroupsAndGpsFixesInterleaved) {
  acquisitionSettings.setAcquisitionFrequency(10);
  struct Canale {
    int canale, tipo, frequenza, formato;
    const char* nome;
    float minimo, massimo;
  };
  const Canale canali[] = {
      {8, 9, 1, 0, "Tps", 0.1f, 0.0f},      {9, 9, 2, 1, "Freno", 0.5f, 10.0f},
      {10, 9, 3, 0, "Sosp", 1.0f, 0.0f},    {11, 9, 4, 2, "Piega", 0.01f, 0.0f},
      {12, 1, 4, 0, "Copia1", 0.0f, 5.0f},  {13, 9, 7, 0, "Fuori", 1.0f, 0.0f},
      {15, 10, 2, 1, "Preset", 2.0f, 1.0f}, {16, 9, 0, 0, "Zero", 1.0f, 0.0f},
  };
  for (const Canale& c : canali) {
    canSettings.setTipoCanale(c.canale, c.tipo);
    canSettings.setFrequenza(c.canale, c.frequenza);
    canSettings.setFormato(c.canale, c.formato);
    canSettings.setNomeCanale(c.canale, c.nome);
    canSettings.setMinimo(c.canale, c.minimo);
    canSettings.setMassimo(c.canale, c.massimo);
  }
  {
    DataLogger logger;
    avvia(logger, "Mugello");
    logger.aggiungiDati(gruppo({{5000010, {{8, 100}, {9, 200}}},
                                {5000050, {{10, 300}, {11, 400}}},
                                {5000099, {{16, 5}}},
                                {5000150, {{8, 101}, {15, 7}}}}),
                        pacchettoTipico(5000099));
    // Records wait until a packet's time reaches them. The packet ends at 5000099, so only the
    // record of 5000150 is left; the next packet, ending at 5000199, takes it together with the
    // one of 5000180.
    EXPECT_EQ(logger.recordCanInAttesa(), 1u);
    logger.logRMC(
        GPS_RMC("$GPRMC,130307.000,A,4351.2087,N,01115.6842,E,12.345,87.5,050621,,,A*6C\r\n", 5000123),
        Time(), 221.5f);
    logger.logFraseX2("$X2,doTimingX2,1,2");
    logger.aggiungiDati(gruppo({{5000180, {{11, 401}}}}), pacchettoTipico(5000199));
    EXPECT_EQ(logger.recordCanInAttesa(), 0u);
    logger.logRMC(GPS_RMC("$GPRMC,130307.200,V,4351.2090,S,01115.6850,W,0.0,87.5,050621,,,A*6C\r\n", 5000201),
                  Time(), -3.25f);
    logger.chiudiDatalogger();
  }
  const std::string file = dati("Mugello_05062021_140307_12.dat");
  EXPECT_EQ(file, dellEdizione(testData("sessione_can_gps.dat")));
  const std::vector<std::string> tutte = righe(file);
  controllaGruppi(tutte, 5000000, 5000199, {10, 100, 200, 500});
  // The fixes and the text where they came, between the two packets' lines.
  const auto dove = [&](const std::string& inizio) {
    return std::find_if(tutte.begin(), tutte.end(),
                        [&](const std::string& r) { return r.rfind(inizio, 0) == 0; }) -
           tutte.begin();
  };
  // Stamps are milliseconds divided by ten: 5000098 is the last even one of the first packet, and
  // the fix of 5000123 follows it directly. Its time lies inside the second packet, but it is
  // written when it arrives, not sorted in.
  EXPECT_EQ(dove("$GPS,500012.3,A,"), dove("$VAL,500,500009.8,") + 1);
  EXPECT_EQ(tutte[dove("$X2,doTimingX2,1,2") - 1], "");
  EXPECT_EQ(dove("$VAL,500,500010.0,"), dove("$X2,doTimingX2,1,2") + 1);
}

TEST_F(DataLoggerFile, SplitPartsContinueTheSessionWithoutAHeader) {
  {
    DataLogger logger;
    // The joined parts are compared with the fixture of the "Pista" recording, so the circuit may
    // show in the file name but not in the contents.
    avvia(logger, "A");
    logger.aggiungiDati(nullptr, pacchettoTipico(1000099));
    logger.spezzaFile();
    EXPECT_EQ(logger.fileAperto(), root() + "/home/root/dati/A_05062021_140307_12_1.dat");
    logger.aggiungiDati(nullptr, pacchettoTipico(1000199));
    logger.spezzaFile();
    logger.aggiungiDati(nullptr, pacchettoTipico(1000299));
    // A circuit found: a new session, whose first split goes on counting.
    logger.setTrack(QString("B"));
    logger.startSession();
    logger.aggiungiDati(nullptr, pacchettoTipico(1000399));
    logger.spezzaFile();
    logger.aggiungiDati(nullptr, pacchettoTipico(1000499));
    logger.chiudiDatalogger();
    EXPECT_EQ(logger.fileAperto(), "");
    // A split after the end opens the next part again.
    logger.spezzaFile();
    logger.aggiungiDati(nullptr, pacchettoTipico(1000599));
    logger.chiudiDatalogger();
  }
  // Joined, the parts are the recording without splits.
  EXPECT_EQ(dati("A_05062021_140307_12.dat") + dati("A_05062021_140307_12_1.dat") +
                dati("A_05062021_140307_12_2.dat"),
            dellEdizione(testData("sessione_100hz.dat")));
  // The second packet covers 1000100 to 1000199, so its part opens with stamp 100010.0 and no
  // header.
  EXPECT_EQ(dati("A_05062021_140307_12_1.dat").rfind("$VAL,100,100010.0,", 0), 0u);
  EXPECT_EQ(dati("B_05062021_140307_13.dat").rfind("\n$NEW SESSION\n", 0), 0u);
  // The part counter is not reset by a new session: A used 1 and 2, so the first split of B is 3
  // and the one after closing is 4.
  EXPECT_FALSE(exists("/home/root/dati/B_05062021_140307_13_1.dat"));
  const std::string parte3 = dati("B_05062021_140307_13_3.dat");
  EXPECT_EQ(parte3.rfind("$VAL,100,100040.0,", 0), 0u);
  EXPECT_NE(parte3.find("$VAL,10,100040.0,"), std::string::npos);
  EXPECT_EQ(dati("B_05062021_140307_13_4.dat").rfind("$VAL,100,100050.0,", 0), 0u);
}

}  // namespace
