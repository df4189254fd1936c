// The session stream on the USB key: by the memory type, the logger writes
// the internal file, a key file beside it, or the key file alone, and the
// key's failures never hold up the internal file. In the dashboards the
// memory type is never read: the key is never touched.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <algorithm>
#include <string>
#include <vector>

#include "acquisition/DataLogger.h"
#include "core/Edition.h"
#include "platform/Mount.h"
#include "platform/ShellCommand.h"
#include "sim/SimulatedUsbKey.h"
#include "tests/acquisition/RegistrazioneDiProva.h"

namespace {

constexpr const char* kInterno = "Pista_05062021_140307_12.dat";
constexpr const char* kSuChiavetta = "12_Ostrel_Pista_05062021_140307.dat";

class DataLoggerKeyTest : public RegistrazioneDiProva {
 protected:
  void SetUp() override {
    RegistrazioneDiProva::SetUp();
    writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
    ShellCommand::clearRecorded();
  }
  void TearDown() override {
    Mount::unmountAllSimulated();
    RegistrazioneDiProva::TearDown();
  }

  // A recording's start as the controller queues it.
  static void avvia(DataLogger& logger, const std::string& circuito = "Pista") {
    logger.inizializzaDatalogger();
    logger.impostaValoriIniziali(std::vector<int>(32, 1), std::vector<int>(128, 5));
    logger.setTrack(circuito);
    logger.startSession();
  }
  // Packets, a fix and a transponder text, as a ride gives them.
  static void corsa(DataLogger& logger, std::uint32_t da, int pacchetti) {
    for (int i = 0; i < pacchetti; ++i) {
      const std::uint32_t t = da + 100u * std::uint32_t(i);
      logger.aggiungiDati(nullptr, pacchettoTipico(t));
      if (i == 0) {
        logger.logRMC(
            GPS_RMC("$GPRMC,130307.000,A,4351.2087,N,01115.6842,E,12.345,87.5,050621,,,A*6C\r\n", t), Time(),
            221.5f);
        logger.logFraseX2("abc");
      }
    }
  }
  // The key's files wherever the key is now.
  std::string suChiavetta(const std::string& nome) const { return readFile(relativo(nome)); }
  // The key's file as a path under the root.
  std::string relativo(const std::string& nome) const {
    return chiavetta_.contenuto().substr(root().size()) + "/" + nome;
  }
  int righeComando(const std::string& inizio) const {
    const std::vector<std::string> r = ShellCommand::recorded();
    return int(
        std::count_if(r.begin(), r.end(), [&](const std::string& l) { return l.rfind(inizio, 0) == 0; }));
  }

  SimulatedUsbKey chiavetta_{root()};
};

TEST_F(DataLoggerKeyTest, WhereARecordingGoesByMemoryTypeAndKey) {
  const struct {
    const char* what;
    unsigned tipo;
    bool chiavetta;
    // In the data logger: the files written, the key's failures reported.
    bool interno, suChiavetta;
    int errori;
  } cases[] = {
      {"0: internal only, the key left alone", 0, true, true, false, 0},
      {"1: both", 1, true, true, true, 0},
      {"1 without a key: internal only, said once", 1, false, true, false, 1},
      {"2: the key alone", 2, true, false, true, 0},
      {"2 without a key: nothing, said once", 2, false, false, false, 1},
      {"3: internal only until shutdown", 3, true, true, false, 0},
      {"any other: both", 7, true, true, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The file names carry the second the recording starts: each case starts
    // half a second before the next one, however slowly the ones before ran.
    fissaOrologio(2021, 6, 5, 14, 3, 7);
    QDir(QString::fromStdString(root() + "/home/root/dati")).removeRecursively();
    QDir().mkpath(QString::fromStdString(root() + "/home/root/dati"));
    QDir(QString::fromStdString(chiavetta_.contenuto())).removeRecursively();
    if (c.chiavetta) chiavetta_.inserisci();
    writeFile("/home/root/settings/contatoriSettings.cfg", "numeroSessione=12\n");
    contatoriSettings = ContatoriSettings(PATH_SETTINGS_DIR + "contatoriSettings.cfg");
    acquisitionSettings.setTipoMemoria(c.tipo);
    ShellCommand::clearRecorded();
    {
      DataLogger logger;
      QSignalSpy errori(&logger, &DataLogger::erroreChiavetta);
      QSignalSpy erroriInterni(&logger, &DataLogger::erroreScrittura);
      avvia(logger);
      corsa(logger, 1000099, 3);
      logger.chiudiDatalogger();
      const bool registratore = Edition::dataLogger;
      EXPECT_EQ(errori.count(), registratore ? c.errori : 0);
      EXPECT_EQ(erroriInterni.count(), 0);
      const bool interno = !registratore || c.interno;
      const bool chiave = registratore && c.suChiavetta;
      EXPECT_EQ(exists(std::string("/home/root/dati/") + kInterno), interno);
      if (c.chiavetta) {
        EXPECT_EQ(exists(relativo(kSuChiavetta)), chiave);
        // The key's current settings for every new data file, when the logger mounted it.
        EXPECT_EQ(exists(relativo("Vandrel_Current_Settings/acquisitionSettings.cfg")),
                  registratore && c.tipo != 0 && c.tipo != 3);
      }
      if (interno && chiave) {
        EXPECT_EQ(suChiavetta(kSuChiavetta), dati(kInterno));
      }
      if (chiave) {
        const std::vector<std::string> r = righe(suChiavetta(kSuChiavetta));
        ASSERT_GE(r.size(), 3u);
        EXPECT_EQ(r[2], "$TYPE_VANDREL,");
      }
      // Only the memory types that write the key mount it, once, and the
      // recording's end unmounts it.
      const bool monta = registratore && c.tipo != 0 && c.tipo != 3;
      EXPECT_EQ(righeComando("mount "), monta ? 1 : 0);
      EXPECT_EQ(exists("/media/usbkey/verificaMontaggioChiavetta.abc"), true);
      EXPECT_EQ(readFile("/etc/mtab"), "");
      // A session number is used up only by a session that got a file.
      EXPECT_EQ(contatoriSettings.getNumeroSessione(), interno || chiave ? 13 : 12);
    }
    if (c.chiavetta) chiavetta_.estrai();
  }
}

TEST_F(DataLoggerKeyTest, TheKeyFileIsNeverSplitAndHoldsThePartsJoined) {
  if (!Edition::dataLogger) GTEST_SKIP() << "the data logger's key file";
  chiavetta_.inserisci();
  acquisitionSettings.setTipoMemoria(1);
  DataLogger logger;
  QSignalSpy errori(&logger, &DataLogger::erroreChiavetta);
  avvia(logger);
  corsa(logger, 1000099, 2);
  logger.spezzaFile();
  corsa(logger, 1000299, 2);
  logger.spezzaFile();
  corsa(logger, 1000499, 1);
  logger.chiudiDatalogger();
  const std::string parti =
      dati(kInterno) + dati("Pista_05062021_140307_12_1.dat") + dati("Pista_05062021_140307_12_2.dat");
  ASSERT_FALSE(dati("Pista_05062021_140307_12_2.dat").empty());
  EXPECT_EQ(suChiavetta(kSuChiavetta), parti);
  EXPECT_EQ(errori.count(), 0);
}

TEST_F(DataLoggerKeyTest, WithTheKeyAloneASplitOpensNothing) {
  if (!Edition::dataLogger) GTEST_SKIP() << "the data logger's key file";
  chiavetta_.inserisci();
  acquisitionSettings.setTipoMemoria(2);
  DataLogger logger;
  avvia(logger);
  corsa(logger, 1000099, 2);
  logger.spezzaFile();
  corsa(logger, 1000299, 2);
  // Nothing internal to sync either.
  logger.faiSync();
  logger.chiudiDatalogger();
  EXPECT_TRUE(QDir(QString::fromStdString(root() + "/home/root/dati")).isEmpty());
  const std::vector<std::string> r = righe(suChiavetta(kSuChiavetta));
  EXPECT_EQ(std::count(r.begin(), r.end(), "$NEW SESSION"), 1);
  int val = 0;
  for (const std::string& riga : r) val += riga.rfind("$VAL,", 0) == 0;
  // Four packets of 100 ms at 100 Hz: groups 100 and 10.
  EXPECT_EQ(val, 4 * (10 + 1));
}

TEST_F(DataLoggerKeyTest, AKeyPulledOutMidSessionFailsOnceAndTheInternalFileGoesOn) {
  if (!Edition::dataLogger) GTEST_SKIP() << "the data logger's key file";
  chiavetta_.inserisci();
  acquisitionSettings.setTipoMemoria(1);
  DataLogger logger;
  QSignalSpy errori(&logger, &DataLogger::erroreChiavetta);
  QSignalSpy erroriInterni(&logger, &DataLogger::erroreScrittura);
  avvia(logger);
  corsa(logger, 1000099, 2);
  logger.faiSync();
  EXPECT_EQ(errori.count(), 0);
  chiavetta_.estrai();
  logger.faiSync();
  EXPECT_EQ(errori.count(), 1);
  EXPECT_EQ(logger.fileChiavettaAperto(), "");
  corsa(logger, 1000299, 2);
  // Put back: this recording writes it no more, nor says so again.
  chiavetta_.inserisci();
  corsa(logger, 1000499, 2);
  logger.faiSync();
  logger.chiudiDatalogger();
  EXPECT_EQ(errori.count(), 1);
  EXPECT_EQ(erroriInterni.count(), 0);
  const std::string interno = dati(kInterno);
  const std::string chiave = suChiavetta(kSuChiavetta);
  ASSERT_FALSE(chiave.empty());
  // Whole lines, the first two packets' and no more.
  EXPECT_LT(chiave.size(), interno.size());
  EXPECT_EQ(interno.compare(0, chiave.size(), chiave), 0);
  EXPECT_EQ(chiave.back(), '\n');
  EXPECT_EQ(chiave.find("$VAL,100,100030"), std::string::npos);
  EXPECT_NE(interno.find("$VAL,100,100059"), std::string::npos);

  // The next recording mounts the key again and may say so again.
  avvia(logger, "Altro");
  corsa(logger, 1000699, 1);
  logger.chiudiDatalogger();
  EXPECT_NE(suChiavetta("13_Ostrel_Altro_05062021_140307.dat").find("$NEW SESSION"), std::string::npos);
  EXPECT_EQ(righeComando("mount "), 2);
}

TEST_F(DataLoggerKeyTest, AMemoryTypeChangedDuringARecordingCountsFromTheNext) {
  if (!Edition::dataLogger) GTEST_SKIP() << "the data logger's key file";
  chiavetta_.inserisci();
  acquisitionSettings.setTipoMemoria(1);
  DataLogger logger;
  QSignalSpy errori(&logger, &DataLogger::erroreChiavetta);
  avvia(logger);
  corsa(logger, 1000099, 1);
  // The PC link switches the key off: this recording goes on as it began,
  // a new data file of it included.
  acquisitionSettings.setTipoMemoria(0);
  corsa(logger, 1000199, 1);
  logger.setTrack(std::string("Nuovo"));
  logger.startSession();
  corsa(logger, 1000299, 1);
  logger.chiudiDatalogger();
  EXPECT_EQ(suChiavetta(kSuChiavetta), dati(kInterno));
  EXPECT_EQ(suChiavetta("13_Ostrel_Nuovo_05062021_140307.dat"), dati("Nuovo_05062021_140307_13.dat"));
  EXPECT_EQ(errori.count(), 0);
  // The next recording takes the new type: no mount.
  ShellCommand::clearRecorded();
  avvia(logger);
  logger.chiudiDatalogger();
  EXPECT_EQ(righeComando("mount "), 0);
}

TEST_F(DataLoggerKeyTest, TheKeyFilesNameAndHeaderTakeNothingUnsafeFromTheLinks) {
  if (!Edition::dataLogger) GTEST_SKIP() << "the data logger's key file";
  chiavetta_.inserisci();
  acquisitionSettings.setTipoMemoria(2);
  acquisitionSettings.setPrefisso("a/..b");
  DataLogger logger;
  avvia(logger, "../Mu:gel*lo");
  corsa(logger, 1000099, 1);
  logger.chiudiDatalogger();
  const QStringList file = QDir(QString::fromStdString(chiavetta_.contenuto())).entryList(QDir::Files);
  ASSERT_EQ(file.size(), 1) << file.join(' ').toStdString();
  EXPECT_EQ(file[0].toStdString(), "12_ab_---Mu-gel-lo_05062021_140307.dat");
  const std::vector<std::string> r = righe(suChiavetta(file[0].toStdString()));
  ASSERT_GE(r.size(), 6u);
  EXPECT_EQ(r[5], "$PILOTA,a/..b,");
}

TEST_F(DataLoggerKeyTest, AKeyFileThatCannotBeMadeIsSaidOnceAndTheSessionIsRecorded) {
  if (!Edition::dataLogger) GTEST_SKIP() << "the data logger's key file";
  chiavetta_.inserisci();
  // A folder in the file's place.
  QDir().mkpath(QString::fromStdString(chiavetta_.contenuto() + "/" + kSuChiavetta));
  acquisitionSettings.setTipoMemoria(1);
  DataLogger logger;
  QSignalSpy errori(&logger, &DataLogger::erroreChiavetta);
  avvia(logger);
  corsa(logger, 1000099, 2);
  logger.chiudiDatalogger();
  EXPECT_EQ(errori.count(), 1);
  EXPECT_NE(dati(kInterno).find("$VAL,100,100019.0,"), std::string::npos);
}

TEST_F(DataLoggerKeyTest, AnExistingKeyFileOfThatNameIsAppendedTo) {
  if (!Edition::dataLogger) GTEST_SKIP() << "the data logger's key file";
  chiavetta_.inserisci();
  writeFile(relativo(kSuChiavetta), "earlier\n");
  acquisitionSettings.setTipoMemoria(1);
  DataLogger logger;
  avvia(logger);
  corsa(logger, 1000099, 1);
  logger.chiudiDatalogger();
  EXPECT_EQ(suChiavetta(kSuChiavetta), "earlier\n" + dati(kInterno));
}

TEST_F(DataLoggerKeyTest, ATransponderTextIsItsOwnLineInBothFiles) {
  if (!Edition::dataLogger) GTEST_SKIP() << "the data logger's key file";
  chiavetta_.inserisci();
  acquisitionSettings.setTipoMemoria(1);
  DataLogger logger;
  avvia(logger);
  logger.aggiungiDati(nullptr, pacchettoTipico(1000099));
  logger.logFraseX2("abc");
  logger.aggiungiDati(nullptr, pacchettoTipico(1000199));
  logger.chiudiDatalogger();
  for (const std::string& testo : {dati(kInterno), suChiavetta(kSuChiavetta)}) {
    const std::vector<std::string> r = righe(testo);
    const auto abc = std::find(r.begin(), r.end(), "abc");
    ASSERT_NE(abc, r.end());
    EXPECT_EQ(*(abc - 1), "");
    EXPECT_EQ((abc + 1)->rfind("$VAL,", 0), 0u);
  }
}

TEST_F(DataLoggerKeyTest, TheSettingsLeftOnTheKeyHoldNoSecret) {
  if (!Edition::dataLogger) GTEST_SKIP() << "the data logger's key file";
  acquisitionSettings.setPasswordLaps("segreta");
  acquisitionSettings.save();
  chiavetta_.inserisci();
  acquisitionSettings.setTipoMemoria(1);
  DataLogger logger;
  avvia(logger);
  logger.chiudiDatalogger();
  const std::string esportato = suChiavetta("Vandrel_Current_Settings/acquisitionSettings.cfg");
  EXPECT_NE(esportato.find("tipoMemoria="), std::string::npos);
  EXPECT_EQ(esportato.find("segreta"), std::string::npos);
  EXPECT_EQ(esportato.find("passwordLaps="), std::string::npos);
}

}  // namespace
