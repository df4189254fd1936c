#include <gtest/gtest.h>
#include <QDir>
#include <atomic>
#include <functional>
#include <thread>

#include "core/Paths.h"
#include "tests/support/RootTest.h"
#include "vehicle/ConversionSettings.h"

namespace {

const std::string kFile = "/home/root/settings/conversionSettings.cfg";

class ConversionSettingsTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    QDir().mkpath(QString::fromStdString(root() + "/home/root/settings"));
  }

  std::string path() const { return PATH_SETTINGS_DIR + "conversionSettings.cfg"; }
  ConversionSettings withFile(const std::string& text) {
    writeFile(kFile, text);
    return ConversionSettings(path());
  }
  std::string saved(ConversionSettings& settings) {
    settings.salva();
    return readFile(kFile);
  }
  // The default file with some lines given other values.
  static std::string defaultsWith(const std::vector<std::pair<std::string, std::string>>& lines) {
    std::string text = testData("vehicle/conversionSettings-default.cfg");
    for (const auto& line : lines) {
      const std::size_t at = text.find("\n" + line.first + "=");
      EXPECT_NE(at, std::string::npos) << line.first;
      const std::size_t start = at + line.first.size() + 2;
      text.replace(start, text.find('\n', start) - start, line.second);
    }
    return text;
  }
};

TEST_F(ConversionSettingsTest, WithoutAFileTheDefaultsHoldAndTheFirstSaveWritesThem) {
  ConversionSettings settings(path());
  EXPECT_FALSE(exists(kFile));
  EXPECT_EQ(settings.getTipoMoto(), 8u);
  EXPECT_EQ(settings.getLivelloDtc(), 0);
  EXPECT_EQ(settings.getKawaPower(), 1);
  EXPECT_EQ(settings.getKawaTc(), 1);
  EXPECT_FALSE(settings.getSospensioniAttive());
  EXPECT_FALSE(settings.isTransponderAttivo());
  EXPECT_EQ(settings.getNumeroTelaio(), "00000000000000000");
  EXPECT_EQ(settings.leggiNomeKds(), "Vuoto");
  EXPECT_EQ(settings.leggiDataCertificato(), "2022-2-1");
  // Every key, its type and default, and the constructor's lambda input 5.
  EXPECT_EQ(saved(settings), testData("vehicle/conversionSettings-default.cfg"));
}

TEST_F(ConversionSettingsTest, AFileInSavedFormRoundTripsByteForByte) {
  const std::string edited = testData("vehicle/conversionSettings-edited.cfg");
  ConversionSettings settings = withFile(edited);
  // Readings corrected on the way in; the file keeps what it held.
  EXPECT_EQ(settings.getTipoMoto(), 8u);
  EXPECT_EQ(settings.getLivelloDtc(), 8);
  EXPECT_EQ(settings.getKawaPower(), 0);
  EXPECT_EQ(settings.getTransponder(), 6u);
  EXPECT_EQ(settings.getTempopit(), 99u);
  EXPECT_EQ(settings.getPSensor(3), 0);
  EXPECT_EQ(settings.getPSensor(4), 2);
  EXPECT_EQ(settings.leggiUserAbs(), 0u);
  EXPECT_EQ(settings.leggiNomeKds(), "Mugello");
  EXPECT_EQ(settings.getNumeroTelaio(), "ZDMH700AA2B123456");
  EXPECT_FLOAT_EQ(settings.leggiVeloc1Circ(), 2718.28f);
  EXPECT_EQ(saved(settings), edited);
  ConversionSettings again(path());
  EXPECT_EQ(saved(again), edited);
}

TEST_F(ConversionSettingsTest, CachedReadingsOfStoredValues) {
  using Get = std::function<unsigned(const ConversionSettings&)>;
  const struct {
    const char* line;
    Get get;
    unsigned expected;
  } cases[] = {
      {"I,TIPO_SENSORE_ACQUA=65\n", [](const auto& s) { return s.getTipoMoto(); }, 8},
      {"I,TIPO_SENSORE_ACQUA=65\n", [](const auto& s) { return s.leggiTipoMoto(); }, 8},
      {"I,TIPO_SENSORE_ACQUA=64\n", [](const auto& s) { return s.getTipoMoto(); }, 64},
      {"I,TIPO_SENSORE_ACQUA=200\n", [](const auto& s) { return s.getTipoMoto(); }, 200},
      {"I,TRANSPONDER=6\n", [](const auto& s) { return s.getTransponder(); }, 6},
      {"I,TRANSPONDER=6\n", [](const auto& s) { return unsigned(s.isTransponderAttivo()); }, 0},
      {"I,TRANSPONDER=3\n", [](const auto& s) { return unsigned(s.isTransponderAttivo()); }, 1},
      {"I,TRANSPONDER=0\n", [](const auto& s) { return unsigned(s.isTransponderAttivo()); }, 0},
      {"I,TRANSPONDER=9\n", [](const auto& s) { return s.getTransponder(); }, 6},
      {"I,TEMPOPIT=99\n", [](const auto& s) { return s.getTempopit(); }, 99},
      {"I,TEMPOPIT=100\n", [](const auto& s) { return s.getTempopit(); }, 99},
      {"I,DDA_PANIGALE_RACE=257\n", [](const auto& s) { return s.getDdaPanigale(0); }, 1},
      {"I,DDA_PANIGALE_WET=3\n", [](const auto& s) { return s.getDdaPanigale(2); }, 3},
      {"I,DDA_PANIGALE_MAP4=3\n", [](const auto& s) { return s.getDdaPanigale(3); }, 0},
      {"I,DECIMALI_CAN127=2\n", [](const auto& s) { return s.getDecimali(139); }, 2},
      {"I,DECIMALI_DODICI=0\n", [](const auto& s) { return s.getDecimali(11); }, 0},
      {"", [](const auto& s) { return s.getDecimali(12); }, 1},
      {"", [](const auto& s) { return s.getDecimali(140); }, 4},
      {"", [](const auto& s) { return s.getDecimali(0xffffffffu); }, 4},
      {"LIMITER_V4=-1\n", [](const auto& s) { return s.getLimiterV4(); }, 4294967295u},
      {"ASC_APRILIA_M3=-2\n", [](const auto& s) { return s.getAscAprilia(5); }, 4294967294u},
      {"P,SENSOR-9=3\n", [](const auto& s) { return unsigned(s.getPSensor(9)); }, 3},
      {"P,SENSOR-9=4\n", [](const auto& s) { return unsigned(s.getPSensor(9)); }, 0},
      {"P,SENSOR-0=-1\n", [](const auto& s) { return unsigned(s.getPSensor(0)); }, 0},
      {"APRILIA_RIDE=1\n", [](const auto& s) { return unsigned(s.isApriliaRide()); }, 1},
      {"APRILIA_RIDE=2\n", [](const auto& s) { return unsigned(s.isApriliaRide()); }, 0},
      {"I,KAWA_TC=7\n", [](const auto& s) { return unsigned(s.getKawaTc()); }, 4},
      {"I,KAWA_TC=4294967295\n", [](const auto& s) { return unsigned(s.getKawaTc()); }, 0},
      {"I,USER_DDC=3\n", [](const auto& s) { return s.leggiUserDdc(); }, 3},
      {"I,USER_DDC=4\n", [](const auto& s) { return s.leggiUserDdc(); }, 0},
      {"I,LAMBDA_INTERNA=2\n", [](const auto& s) { return unsigned(s.leggiLambdaInterna()); }, 0},
      {"APRILIA_ABS=0\n", [](const auto& s) { return unsigned(s.leggiApriliaAbs()); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ConversionSettings settings = withFile(c.line);
    EXPECT_EQ(c.get(settings), c.expected);
  }
}

TEST_F(ConversionSettingsTest, IndexedGettersOutsideTheirGroup) {
  const ConversionSettings settings = withFile("I,CBR_MAPPA_1=77\nI,CBR_MAPPA20_1=78\n");
  EXPECT_EQ(settings.getAprcAprilia(5), 21834u);
  EXPECT_EQ(settings.getAprcAprilia(6), 21834u);
  EXPECT_EQ(settings.getAscAprilia(6), 0u);
  EXPECT_EQ(settings.getCbrMappaN(4), 2346u);
  EXPECT_EQ(settings.getCbrMappaN(7), 77u);
  EXPECT_EQ(settings.getCbrMappa20N(3), 78u);
  EXPECT_EQ(settings.getCbrSospensioni(5), 201794u);
  EXPECT_EQ(settings.getCbrSospensioni(6), 169125u);
  EXPECT_EQ(settings.getCbrSospensioni20(6), 169125u);
  EXPECT_EQ(settings.getR1MappaN(3), 42651u);
  EXPECT_EQ(settings.getR1MappaN(4), 0u);
  EXPECT_EQ(settings.getR1Sospensioni(6), 0u);
  EXPECT_EQ(settings.getBmwPro(3), 0u);
  EXPECT_EQ(settings.getFixedPanigale(2), 12023261u);
  EXPECT_EQ(settings.getFixedPanigale(4), 0u);
  EXPECT_EQ(settings.getDynamicPanigale(4), 0u);
  EXPECT_EQ(settings.getDesPanigale(4), 0u);
  EXPECT_EQ(settings.getDdaPanigale(3), 0u);
  EXPECT_EQ(settings.getPSensor(10), 0);
  EXPECT_EQ(settings.getPSensor(-1), 0);
}

TEST_F(ConversionSettingsTest, AnalogInputFiveKeepsAValueGivenByTheFile) {
  ConversionSettings settings = withFile("I,ANALOG5_MIN=3\n");
  EXPECT_EQ(saved(settings), defaultsWith({{"I,ANALOG5_MIN", "3"}}));
}

TEST_F(ConversionSettingsTest, DtcPowerAndTractionAreBroughtIntoRange) {
  ConversionSettings settings = withFile("");
  const struct {
    unsigned tipoMoto;
    int value, dtc;
  } dtc[] = {{37, 12, 10}, {46, 12, 10}, {8, 12, 8}, {37, 10, 10}, {8, 8, 8}, {8, -3, 0}};
  for (const auto& c : dtc) {
    SCOPED_TRACE(c.tipoMoto);
    settings.setTipoMoto(c.tipoMoto);
    settings.setLivelloDtc(c.value);
    EXPECT_EQ(settings.getLivelloDtc(), c.dtc);
  }
  settings.setKawaPower(5);
  EXPECT_EQ(settings.getKawaPower(), 3);
  settings.setKawaPower(-1);
  EXPECT_EQ(settings.getKawaPower(), 0);
  settings.setKawaTc(9);
  EXPECT_EQ(settings.getKawaTc(), 4);
  settings.setTipoMoto(37);
  settings.setLivelloDtc(12);
  EXPECT_EQ(saved(settings), defaultsWith({{"I,TIPO_SENSORE_ACQUA", "37"},
                                           {"I,LIVELLO_DTC", "10"},
                                           {"I,KAWA_TC", "4"},
                                           {"I,KAWA_POWER", "0"}}));
}

TEST_F(ConversionSettingsTest, DtcReadWithAnotherModelAnswersItsLimitAndKeepsTheValue) {
  ConversionSettings settings = withFile("I,LIVELLO_DTC=9\n");
  EXPECT_EQ(settings.getLivelloDtc(), 8);
  EXPECT_EQ(settings.getLivelloDtc(), 8);
  settings.setTipoMoto(46);
  EXPECT_EQ(settings.getLivelloDtc(), 9);
}

TEST_F(ConversionSettingsTest, ReloadLeavesTheConstructionOnlyValuesAndSaveWritesThemBack) {
  ConversionSettings settings = withFile("I,LIVELLO_DTC=5\nI,KAWA_POWER=2\nI,SOGLIA_TEMP=90\n");
  writeFile(kFile, "I,LIVELLO_DTC=7\nI,KAWA_POWER=3\nI,SOGLIA_TEMP=95\n");
  settings.ricarica();
  EXPECT_EQ(settings.getSogliaTemp(), 95u);
  EXPECT_EQ(settings.getLivelloDtc(), 5);
  EXPECT_EQ(settings.getKawaPower(), 2);
  EXPECT_EQ(saved(settings),
            defaultsWith({{"I,LIVELLO_DTC", "5"}, {"I,KAWA_POWER", "2"}, {"I,SOGLIA_TEMP", "95"}}));
}

TEST_F(ConversionSettingsTest, FactoryResetKeepsLambdaInputAndConstructionOnlyValues) {
  ConversionSettings settings = withFile(testData("vehicle/conversionSettings-edited.cfg"));
  settings.setTipoMoto(61);
  settings.setLambdaInternaCanale5();
  EXPECT_EQ(settings.getTipoMoto(), 8u);
  // The capabilities stay those of the model before the reset.
  EXPECT_TRUE(settings.hasConsumo());
  EXPECT_EQ(saved(settings), defaultsWith({{"I,LIVELLO_DTC", "9"}, {"I,KAWA_POWER", "4294967294"}}));
}

TEST_F(ConversionSettingsTest, SettersWithARuleOfTheirOwn) {
  ConversionSettings settings = withFile("");
  settings.setTempopit(150);
  EXPECT_EQ(settings.getTempopit(), 99u);
  settings.setTransponder(9);
  EXPECT_EQ(settings.getTransponder(), 6u);
  EXPECT_FALSE(settings.isTransponderAttivo());
  settings.setTransponder(3);
  EXPECT_TRUE(settings.isTransponderAttivo());
  settings.setUserAbs(4);
  EXPECT_EQ(settings.leggiUserAbs(), 0u);
  settings.setUserAbs(3);
  EXPECT_EQ(settings.leggiUserAbs(), 3u);
  settings.setComRear(5);
  EXPECT_EQ(settings.leggiComRear(), 5u);
  settings.setCbrLivelli(3);
  EXPECT_EQ(settings.getCbrLivelli(), 3u);
  settings.setCbr20Qs(4294967295u);
  EXPECT_EQ(settings.getCbr20Qs(), 4294967295u);
  settings.setDdaPanigale(513, 1);
  EXPECT_EQ(settings.getDdaPanigale(1), 1u);
  settings.setDdaAttiva(true);
  EXPECT_TRUE(settings.isDdaAttiva());
  settings.setDdaAttivaValore(3);
  EXPECT_FALSE(settings.isDdaAttiva());
  EXPECT_EQ(settings.getDdaAttiva(), 3u);
  // None of them writes the file.
  EXPECT_FALSE(exists(kFile + ".new"));
  EXPECT_EQ(readFile(kFile), "");
}

TEST_F(ConversionSettingsTest, ApriliaRideMovesTheCurrentRideAcrossTheTwoGroups) {
  const struct {
    bool on;
    unsigned current, after;
  } cases[] = {{true, 1, 3}, {true, 2, 3}, {true, 4, 4}, {false, 4, 0}, {false, 3, 0}, {false, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    ConversionSettings settings = withFile("");
    settings.setApriliaCurrentRide(c.current);
    settings.setApriliaRide(c.on);
    EXPECT_EQ(settings.getApriliaCurrentRide(), c.after);
    EXPECT_EQ(settings.isApriliaRide(), c.on);
  }
}

TEST_F(ConversionSettingsTest, IndexedSettersWriteOnlyTheKeyOfAValidIndex) {
  ConversionSettings settings = withFile("");
  settings.setZX10RP(2, 5);
  settings.setZX10RK(2, 0);
  settings.setAscAprilia(-7, 6);
  settings.setFixedPanigale(1, 4);
  settings.setDynamicPanigale(1, 4);
  settings.setDesPanigale(1, 4);
  settings.setDdaPanigale(1, 4);
  settings.setPSensor(10, 1);
  settings.setPSensor(-1, 1);
  settings.setDecimali(140, 2);
  settings.setGears(0, 3.5f);
  settings.setGears(7, 3.5f);
  EXPECT_EQ(saved(settings), testData("vehicle/conversionSettings-default.cfg"));

  settings.setZX10RP(2, 4);
  settings.setZX10RK(3, 1);
  settings.setAscAprilia(-7, 0);
  settings.setDesPanigale(6, 3);
  settings.setPSensor(9, 2);
  settings.setDecimali(12, 2);
  settings.setDecimali(11, 0);
  settings.setGears(6, 41.7721f);
  EXPECT_EQ(settings.getAscAprilia(0), 4294967289u);
  EXPECT_EQ(settings.getDesPanigale(3), 6u);
  EXPECT_EQ(settings.getPSensor(9), 2);
  EXPECT_EQ(settings.getDecimali(12), 2u);
  EXPECT_EQ(settings.getDecimali(11), 0u);
  EXPECT_EQ(saved(settings), defaultsWith({{"I,ZX10R_P4", "2"},
                                           {"I,ZX10R_K1", "3"},
                                           {"ASC_APRILIA_A1", "-7"},
                                           {"I,DES_PANIGALE_MAP4", "6"},
                                           {"P,SENSOR-9", "2"},
                                           {"I,DECIMALI_CAN0", "2"},
                                           {"I,DECIMALI_DODICI", "0"},
                                           {"I,GEARS6", "41.7721"}}));
}

TEST_F(ConversionSettingsTest, IntAndUnsignedAccessorsShareTheStoredWord) {
  ConversionSettings settings = withFile("");
  settings.setLimiterV4(4294967295u);
  EXPECT_EQ(settings.getLimiterV4(), 4294967295u);
  settings.setKawaPower(2);
  settings.setVersoOlio(false);
  EXPECT_FALSE(settings.isVersoOlio());
  EXPECT_EQ(saved(settings),
            defaultsWith({{"LIMITER_V4", "-1"}, {"I,KAWA_POWER", "2"}, {"I,VERSO_OLIO", "0"}}));
}

TEST_F(ConversionSettingsTest, KdsNameLosesOneTrailingCarriageReturn) {
  const struct {
    const char* file;
    const char* name;
  } cases[] = {{"I,NOME_KDS=Mugello\r\n", "Mugello"},
               {"I,NOME_KDS=Mugello\r\r\n", "Mugello\r"},
               {"I,NOME_KDS=\n", ""},
               {"I,NOME_KDS=\r\n", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(withFile(c.file).leggiNomeKds(), c.name);
  }
  // The chassis number keeps it: it goes into a board sentence unchanged.
  EXPECT_EQ(withFile("numeroTelaio=ABC\r\n").getNumeroTelaio(), "ABC\r");
}

TEST_F(ConversionSettingsTest, CertificateDateIsReadOnlyInItsNumericForm) {
  const struct {
    const char* file;
    const char* date;
  } cases[] = {{"dataCertificato=2024-3-7\n", "2024-3-7"},
               {"dataCertificato=2024-12-31\r\n", "2024-12-31"},
               {"dataCertificato=2024-3-7' ; reboot ; '\n", "2022-2-1"},
               {"dataCertificato=2024/3/7\n", "2022-2-1"},
               {"dataCertificato=\n", "2022-2-1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ConversionSettings settings = withFile(c.file);
    EXPECT_EQ(settings.leggiDataCertificato(), c.date);
  }
  // What the GPS gives is stored as it comes.
  ConversionSettings settings = withFile("");
  settings.setDataCertificato("2025-1-9");
  EXPECT_EQ(settings.leggiDataCertificato(), "2025-1-9");
  EXPECT_EQ(saved(settings), defaultsWith({{"dataCertificato", "2025-1-9"}}));
}

TEST_F(ConversionSettingsTest, SensorTableExtremesUseTheTableSizeBroughtTo2To10) {
  const std::string points = "0,SENSOR_B=5\n1,SENSOR_B=1\n2,SENSOR_B=9\n3,SENSOR_B=0\n9,SENSOR_B=2000\n";
  const struct {
    const char* size;
    float minimo, massimo;
  } cases[] = {{"3", 1, 9}, {"2", 1, 5},     {"1", 1, 5},     {"0", 1, 5},
               {"4", 0, 9}, {"10", 0, 2000}, {"11", 0, 2000}, {"4294967295", 0, 2000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const ConversionSettings settings = withFile(points + "NUMERO_SENSOR_B=" + c.size + "\n");
    EXPECT_EQ(settings.minimoTabellaSensore(2), c.minimo);
    EXPECT_EQ(settings.massimoTabellaSensore(2), c.massimo);
    EXPECT_EQ(settings.minimoTabellaSensore(1), 0.0f);
    EXPECT_EQ(settings.massimoTabellaSensore(3), 1023.0f);
  }
  const ConversionSettings settings = withFile(points);
  for (int t : {0, 4, -1}) {
    EXPECT_EQ(settings.minimoTabellaSensore(t), 0.0f);
    EXPECT_EQ(settings.massimoTabellaSensore(t), 0.0f);
  }
}

TEST_F(ConversionSettingsTest, StoredSensorTableSizeIsKeptInTheFile) {
  ConversionSettings settings = withFile("NUMERO_SENSOR_A=1\nNUMERO_SENSOR_C=40\n");
  EXPECT_EQ(saved(settings), defaultsWith({{"NUMERO_SENSOR_A", "1"}, {"NUMERO_SENSOR_C", "40"}}));
}

TEST_F(ConversionSettingsTest, ModelCodeFollowsSetTipoMotoButNotAReload) {
  ConversionSettings settings = withFile("");
  settings.setTipoMoto(106);
  EXPECT_EQ(settings.getTipoMoto(), 106u);
  EXPECT_TRUE(settings.hasVoceExtra2());
  settings.setTipoMoto(65);
  EXPECT_EQ(settings.getTipoMoto(), 8u);
  EXPECT_FALSE(settings.hasVoceExtra2());
  EXPECT_FALSE(settings.hasAllarmeCanC());
  EXPECT_EQ(saved(settings), defaultsWith({{"I,TIPO_SENSORE_ACQUA", "65"}}));
  // A refresh alone moves the code, not its capabilities.
  writeFile(kFile, "I,TIPO_SENSORE_ACQUA=61\n");
  settings.ricarica();
  EXPECT_EQ(settings.getTipoMoto(), 61u);
  EXPECT_FALSE(settings.hasConsumo());
  EXPECT_TRUE(ConversionSettings(path()).hasConsumo());
}

TEST_F(ConversionSettingsTest, AssignmentReplacesStoreCacheAndCapabilities) {
  ConversionSettings settings = withFile("");
  settings.setSospensioniAttive(true);
  settings.setLivelloDtc(3);
  const ConversionSettings imported =
      withFile("I,TIPO_SENSORE_ACQUA=15\nI,LIVELLO_DTC=6\nI,SOGLIA_OLIO=96\n");
  settings = imported;
  EXPECT_EQ(settings.getTipoMoto(), 15u);
  EXPECT_TRUE(settings.hasVoceExtra2());
  EXPECT_EQ(settings.getLivelloDtc(), 6);
  EXPECT_EQ(settings.getSogliaOlio(), 96u);
  EXPECT_FALSE(settings.getSospensioniAttive());
  EXPECT_EQ(settings.path(), path());
  const ConversionSettings copy(settings);
  EXPECT_EQ(copy.getTipoMoto(), 15u);
  EXPECT_EQ(copy.leggiVeloc1Circ(), 1951.0f);
}

// The logger looks wheel keys up while the settings import replaces the
// whole object on the GUI thread.
TEST_F(ConversionSettingsTest, StoreLookupsStaySafeWhileTheObjectIsReplaced) {
  ConversionSettings settings = withFile("");
  const ConversionSettings imported = withFile("I,VELOC1_CIRC=2000\n");
  const ConversionSettings original = settings;
  std::atomic<bool> done{false};
  std::atomic<int> bad{0};
  std::thread logger([&] {
    while (!done.load()) {
      const float circ = settings.leggiVeloc1Circ();
      if (circ != 1951.0f && circ != 2000.0f) ++bad;
    }
  });
  for (int i = 0; i < 300; ++i) settings = i % 2 == 0 ? imported : original;
  done = true;
  logger.join();
  EXPECT_EQ(bad.load(), 0);
}

}  // namespace
