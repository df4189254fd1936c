// How the logger takes packets, CAN records and failures.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <QSignalSpy>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

#include "acquisition/DataLogger.h"
#include "tests/acquisition/RegistrazioneDiProva.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LogCapture.h"

namespace {

// Fixture for tests that read back the session file. Each test starts a logger through avvia,
// feeds it packets and CAN records, then checks the lines written. The CAN channel set up here is
// the last column of group 100, so the last field of each such line shows which record was in
// force at that millisecond.
class DataLoggerTest : public RegistrazioneDiProva {
 protected:
  void SetUp() override {
    RegistrazioneDiProva::SetUp();
    // One CAN channel in group 100, to see when records are applied.
    canSettings.setTipoCanale(8, 9);
    canSettings.setFrequenza(8, 2);
  }
  // The circuit has to be set before startSession, because the file opened there carries it in its
  // name. The settings a test wants in the file must also be in place by then: the session keeps
  // those it finds at its start.
  void avvia(DataLogger& logger, const std::string& circuito = "Pista") {
    logger.inizializzaDatalogger();
    logger.setTrack(circuito);
    logger.startSession();
  }
  // The group 100 lines of the file, as "stamp:CAN value" (the last field).
  std::vector<std::string> cento(const std::string& nome = "Pista_05062021_140307_12.dat") const {
    std::vector<std::string> uscita;
    for (const std::string& riga : righe(dati(nome))) {
      int g = 0;
      std::uint32_t ms = 0;
      if (!stampo(riga, g, ms) || g != 100) continue;
      // Lines end with a comma, so fine is the index of that last comma and the search for the one
      // before it starts a character earlier. In "...,59,42," this cuts out "42".
      const std::size_t fine = riga.size() - 1;
      const std::size_t inizio = riga.rfind(',', fine - 1) + 1;
      uscita.push_back(std::to_string(ms) + ":" + riga.substr(inizio, fine - inizio));
    }
    return uscita;
  }
};

TEST_F(DataLoggerTest, AnOlderCanRecordReachesTheWindowBackToItsTime) {
  DataLogger logger;
  avvia(logger);
  logger.aggiungiDati(nullptr, pacchettoTipico(1000099));
  // The record is 300 ms older than the packet, so the lines start again at 999900, the first 10
  // ms step after 999899. From there to 1000190 makes 30 lines instead of the usual 10, and the
  // stamps 1000000 to 1000090 appear in the file a second time.
  logger.aggiungiDati(gruppo({{999899, {{8, 42}}}}), pacchettoTipico(1000199));
  const std::vector<std::string> linee = cento();
  // 10 lines of the first packet, then the second's from 999 900 ms.
  ASSERT_EQ(linee.size(), 10u + 30u);
  EXPECT_EQ(linee[9], "1000090:0");
  EXPECT_EQ(linee[10], "999900:42");
  EXPECT_EQ(linee.back(), "1000190:42");
  EXPECT_EQ(logger.recordCanInAttesa(), 0u);
}

TEST_F(DataLoggerTest, RecordsFarFromThePacketAreDroppedAndNeverBlockTheOthers) {
  LogCapture log;
  DataLogger logger;
  avvia(logger);
  // 20 s old, and 60 s ahead (the clock was set back): neither is used.
  logger.aggiungiDati(gruppo({{980000, {{8, 1}}}}), pacchettoTipico(1000099));
  // The unusable record comes first in the group on purpose: the good one behind it must still be
  // applied, from 1000150 on.
  logger.aggiungiDati(gruppo({{1060000, {{8, 2}}}, {1000150, {{8, 3}}}}), pacchettoTipico(1000199));
  // One record is dropped in each of the two calls, so the message for a single record appears
  // twice.
  EXPECT_EQ(log.count("DataLogger: scartati 1 dati can"), 2);
  const std::vector<std::string> linee = cento();
  ASSERT_EQ(linee.size(), 20u);
  EXPECT_EQ(linee[0], "1000000:0");
  EXPECT_EQ(linee[14], "1000140:0");
  // Ten lines come from the first packet, so index 15 is the sixth line of the second, stamped
  // 1000150. The line before it still has the old value.
  EXPECT_EQ(linee[15], "1000150:3");
  EXPECT_EQ(logger.recordCanInAttesa(), 0u);
}

TEST_F(DataLoggerTest, ARecordAheadOfThePacketWaitsForItsMillisecond) {
  DataLogger logger;
  avvia(logger);
  // The record is 51 ms ahead of the packet, near enough to be kept rather than dropped. It stays
  // pending and must not colour the lines up to 1000090; the next packet, whose lines run from
  // 1000100 to 1000190, reaches it.
  logger.aggiungiDati(gruppo({{1000150, {{8, 7}}}}), pacchettoTipico(1000099));
  EXPECT_EQ(logger.recordCanInAttesa(), 1u);
  EXPECT_EQ(cento().back(), "1000090:0");
  logger.aggiungiDati(nullptr, pacchettoTipico(1000199));
  EXPECT_EQ(logger.recordCanInAttesa(), 0u);
  EXPECT_EQ(cento().back(), "1000190:7");
}

TEST_F(DataLoggerTest, TheWindowCrossesTheWrapOfTheMillisecondClock) {
  DataLogger logger;
  avvia(logger);
  // In unsigned 32-bit arithmetic the record is only 146 ms older than the packet: 96 ms up to the
  // wrap and 50 after it. A plain comparison of the two stamps would take it for one far in the
  // future.
  logger.aggiungiDati(gruppo({{4294967200u, {{8, 9}}}}), pacchettoTipico(50));
  EXPECT_EQ(logger.recordCanInAttesa(), 0u);
  const std::vector<std::string> linee = cento();
  // 2^32 is no multiple of 10: the step over the wrap is 6 ms.
  ASSERT_EQ(linee.size(), 16u);
  // Ten lines run from 4294967200 to 4294967290 and six from 0 to 50, which makes the 16.
  EXPECT_EQ(linee[0], "4294967200:9");
  EXPECT_EQ(linee[9], "4294967290:9");
  EXPECT_EQ(linee[10], "0:9");
  EXPECT_EQ(linee.back(), "50:9");
  const std::string file = dati("Pista_05062021_140307_12.dat");
  // Stamps are written in units of 10 ms, so 4294967290 ms reads 429496729.0.
  EXPECT_NE(file.find("\n$VAL,100,429496729.0,"), std::string::npos);
  EXPECT_NE(file.find("\n$VAL,10,0.0,"), std::string::npos);
  // The next packet follows on from the wrap.
  logger.aggiungiDati(nullptr, pacchettoTipico(150));
  EXPECT_EQ(cento().back(), "150:9");
  EXPECT_EQ(cento()[16], "60:9");
}

TEST_F(DataLoggerTest, WhatTheHeaderDescribesHoldsForTheWholeSession) {
  DataLogger logger;
  avvia(logger);
  // The settings change under a running recording, as an import would.
  acquisitionSettings.setAcquisitionFrequency(10);
  canSettings.setTipoCanale(8, 0);
  canSettings.setTipoCanale(9, 9);
  canSettings.setFrequenza(9, 4);
  logger.aggiungiDati(nullptr, pacchettoTipico(1000099));
  const std::string file = dati("Pista_05062021_140307_12.dat");
  // The channel switched off after the start, id 66, is still listed, and the new one, id 67, is
  // not. The lines below must agree with this list, since a reader finds a value only by its
  // column.
  EXPECT_NE(file.find("\n$CANALI,100,1,2,3,4,5,6,7,8,9,10,11,43,44,58,59,66,\n"), std::string::npos);
  EXPECT_EQ(file.find("$VAL,500,"), std::string::npos);
  EXPECT_EQ(cento().size(), 10u);
  EXPECT_NE(file.find("\n$VAL,100,100000.0,6452,2742,2784,100,"), std::string::npos);
  // The next session describes and writes the new settings.
  logger.setTrack(std::string("Monza"));
  logger.startSession();
  logger.aggiungiDati(nullptr, pacchettoTipico(1000199));
  const std::string monza = dati("Monza_05062021_140307_13.dat");
  // With channel 8 off and the frequency changed, groups 100 and 200 are left without ids, and a
  // group without ids gets no $VAL lines. Channel 9 now fills group 500 alone.
  EXPECT_NE(monza.find("\n$CANALI,100,\n$CANALI,200,\n$CANALI,500,67,\n"), std::string::npos);
  EXPECT_EQ(monza.find("$VAL,100,"), std::string::npos);
  EXPECT_NE(monza.find("$VAL,500,100010.0,0,"), std::string::npos);
}

// The values one file id takes in a file's $VAL lines of a group, in order;
// group 0 stands for the hour of the $GPS lines' time.
std::vector<std::string> valoriDi(const std::string& testo, int gruppo, int id) {
  // The column of the id is learnt from the $CANALI line of the group, so values count only once
  // that line has been met.
  std::vector<std::string> valori;
  std::map<int, std::size_t> posizione;
  for (const std::string& riga : RegistrazioneDiProva::righe(testo)) {
    std::vector<std::string> campi;
    std::istringstream in(riga);
    for (std::string campo; std::getline(in, campo, ',');) campi.push_back(campo);
    // Also drops the $CANALI line of an empty group: "$CANALI,100," splits into two fields, as
    // getline gives no empty field after the last comma.
    if (campi.size() < 3) continue;
    // The time is the last field but the altitude.
    if (gruppo == 0 && campi[0] == "$GPS") valori.push_back(campi[campi.size() - 2].substr(0, 2));
    if (campi[1] != std::to_string(gruppo)) continue;
    if (campi[0] == "$CANALI") {
      // A $VAL line has its stamp between the group and the values, which shifts each value one
      // field to the right of its id. In "$CANALI,100,1,2," id 1 is field 2, and in
      // "$VAL,100,100000.0,6452,2742," its value 6452 is field 3.
      for (std::size_t i = 2; i < campi.size(); ++i)
        if (campi[i] == std::to_string(id)) posizione[gruppo] = i + 1;
    } else if (campi[0] == "$VAL" && posizione.count(gruppo) != 0 && posizione[gruppo] < campi.size()) {
      valori.push_back(campi[posizione[gruppo]]);
    }
  }
  return valori;
}

// Everything the logger reads of the settings is frozen at startSession: an
// edit in the middle of a session shows only in the next one.
TEST_F(DataLoggerTest, AMidSessionEditReachesOnlyTheNextSession) {
  const struct {
    const char* what;
    std::function<void()> prima;
    std::function<void()> modifica;
    int gruppo, id;
  } casi[] = {
      {"vehicle: a sensor table on analog input 1", [] {},
       [] {
         conversionSettings.setPSensor(0, 1);
         for (unsigned p = 0; p < 10; ++p) conversionSettings.setTabellaSensore(0, p, 0.0f);
         conversionSettings.aggiorna();
       },
       100, 4},
      {"CAN: the scale of water on the dashboard's own input",
       [] {
         canSettings.setTipoCanale(4, 1);
         canSettings.setMinimo(4, 0);
         canSettings.setMassimo(4, 100);
       },
       [] { canSettings.setMassimo(4, 200); }, 10, 28},
      {"visual unit: water in Fahrenheit",
       [this] {
         impostaTipoMotoSenzaSeguito(44);
         currentVisualSettings->setUnitaVel(0);
       },
       [] { currentVisualSettings->setUnitaVel(1); }, 10, 28},
      {"options: the time zone of the GPS lines", [] { opzioniSettings.setFuso(1); },
       [] { opzioniSettings.setFuso(3); }, 0, 0},
  };
  // The clock runs on through all the sessions and cases, 100 ms a packet, so that no packet
  // repeats or goes behind an earlier one.
  std::uint32_t t = 1000099;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    c.prima();
    DataLogger logger;
    logger.inizializzaDatalogger();
    // Records one session of two packets, with the edit made between them, and returns the values
    // watched. The first half of the result belongs to the packet before the edit and the second
    // half to the one after it.
    const auto sessione = [&](const char* circuito, const std::function<void()>& aMeta) {
      logger.setTrack(std::string(circuito));
      logger.startSession();
      const std::string file = logger.fileAperto();
      for (int parte = 0; parte < 2; ++parte) {
        if (parte == 1) aMeta();
        logger.aggiungiDati(nullptr, pacchettoTipico(t));
        logger.logRMC(
            GPS_RMC("$GPRMC,130307.000,A,4351.2087,N,01115.6842,E,12.345,87.5,050621,,,A*6C\r\n", t), Time(),
            0.0f);
        t += 100;
      }
      std::ifstream in(file);
      return valoriDi(std::string(std::istreambuf_iterator<char>(in), {}), c.gruppo, c.id);
    };
    // Both packets bring the same words: their lines carry the same values.
    const std::vector<std::string> prima = sessione("Prima", c.modifica);
    // Two empty halves would be equal and prove nothing, and an odd count could not be split
    // between the packets.
    ASSERT_FALSE(prima.empty());
    ASSERT_EQ(prima.size() % 2, 0u);
    const std::vector<std::string> primoPacchetto(prima.begin(), prima.begin() + prima.size() / 2);
    EXPECT_EQ(std::vector<std::string>(prima.begin() + prima.size() / 2, prima.end()), primoPacchetto);
    const std::vector<std::string> dopo = sessione("Dopo", [] {});
    // Shows that the edit does change the values once a new session takes it up. Without this, the
    // equality above would also hold for an edit with no effect at all.
    EXPECT_NE(std::vector<std::string>(dopo.begin(), dopo.begin() + dopo.size() / 2), primoPacchetto);
  }
}

TEST_F(DataLoggerTest, HeaderFieldsStayOnOneLine) {
  // Carriage returns are put inside the values, where a reader that splits at line feeds leaves
  // them. The settings objects are then built again from the files, as the globals were filled
  // before these were written.
  writeFile("/home/root/settings/acquisitionSettings.cfg", "prefisso=Os\rtrel\r\n");
  acquisitionSettings = AcquisitionSettings(PATH_SETTINGS_DIR + "acquisitionSettings.cfg");
  writeFile("/home/root/settings/conversionSettings.cfg", "I,ANALOG1_NAM=Gas\rA\n");
  conversionSettings = ConversionSettings(PATH_SETTINGS_DIR + "conversionSettings.cfg");
  DataLogger logger;
  avvia(logger);
  logger.logFraseX2("$GPRMC,1,V,,,,,,,,,*00\r\n$VAL,100,1.0,5,5,");
  logger.chiudiDatalogger();
  const std::string file = dati("Pista_05062021_140307_12.dat");
  EXPECT_NE(file.find("\n$PILOTA,Ostrel,\n"), std::string::npos);
  EXPECT_NE(file.find(",4;GasA;0.000000;1023.000000,"), std::string::npos);
  EXPECT_EQ(file.find('\r'), std::string::npos);
  // Both the carriage return and the line feed inside the phrase are removed, so its two parts
  // join into one line. Otherwise the second part would stand in the file as a $VAL line of its
  // own.
  EXPECT_NE(file.find("\n\n$GPRMC,1,V,,,,,,,,,*00$VAL,100,1.0,5,5,\n"), std::string::npos);
}

TEST_F(DataLoggerTest, ACircuitNameNeverLeavesTheDataFolder) {
  DataLogger logger;
  avvia(logger, "../../x_y");
  // Dots, slashes and underscores each become a dash: the six characters of "../../" give six
  // dashes. The underscore goes too, since it separates the parts of the file name.
  EXPECT_EQ(logger.fileAperto(), root() + "/home/root/dati/------x-y_05062021_140307_12.dat");
  logger.chiudiDatalogger();
  EXPECT_TRUE(exists("/home/root/dati/------x-y_05062021_140307_12.dat"));
}

TEST_F(DataLoggerTest, AFileThatCannotBeOpenedIsReportedAndTheStartIsNotConfirmed) {
  QDir(QString::fromStdString(root() + "/home/root/dati")).removeRecursively();
  LogCapture log;
  DataLogger logger;
  // The spies are connected before avvia, because the failure and the refused confirmation are
  // both signalled during the start.
  QSignalSpy errori(&logger, &DataLogger::erroreScrittura);
  QSignalSpy conferme(&logger, &DataLogger::confermaRegistrazione);
  QSignalSpy byte(&logger, &DataLogger::bytesScritti);
  avvia(logger);
  EXPECT_TRUE(log.contains("ERROR: errore apertura file test"));
  EXPECT_EQ(errori.count(), 1);
  ASSERT_EQ(conferme.count(), 1);
  EXPECT_FALSE(conferme[0][0].toBool());
  // The lines are still built and counted: the controller's store keeps track.
  logger.aggiungiDati(nullptr, pacchettoTipico(1000099));
  // One signal for each line: the ten of group 100 and one more for the packet.
  EXPECT_EQ(byte.count(), 11);
  logger.spezzaFile();
  EXPECT_TRUE(log.contains("ERROR: errore apertura file progressivo"));
  EXPECT_EQ(errori.count(), 2);
  EXPECT_EQ(contatoriSettings.getNumeroSessione(), 12) << "no file kept: the number is not used up";
}

// A start on a full store: no file that cannot take its header, and the
// session number stays for the next session, once there is room.
TEST_F(DataLoggerTest, AStartOnAFullStoreLeavesNoFileAndKeepsTheSessionNumber) {
  DataLogger logger;
  QSignalSpy errori(&logger, &DataLogger::erroreScrittura);
  QSignalSpy conferme(&logger, &DataLogger::confermaRegistrazione);
  {
    // The limit of zero bytes lasts only for this block. Files can still be created but not
    // filled, so the start gets as far as a new file and fails on its header.
    const FileSizeLimit pieno(0);
    avvia(logger);
    logger.aggiungiDati(nullptr, pacchettoTipico(1000099));
  }
  // The packet that follows the failed start must not report the same trouble again.
  EXPECT_EQ(errori.count(), 1);
  ASSERT_EQ(conferme.count(), 1);
  EXPECT_FALSE(conferme[0][0].toBool());
  EXPECT_TRUE(QDir(QString::fromStdString(root() + "/home/root/dati")).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(contatoriSettings.getNumeroSessione(), 12);
  // Another time of day gives the second start a file name of its own, while the 12 at its end
  // shows the number was kept.
  fissaOrologio(2021, 6, 5, 14, 5, 0);
  avvia(logger);
  EXPECT_EQ(logger.fileAperto(), root() + "/home/root/dati/Pista_05062021_140500_12.dat");
  EXPECT_EQ(contatoriSettings.getNumeroSessione(), 13);
  EXPECT_EQ(dati("Pista_05062021_140500_12.dat").rfind("\n$NEW SESSION\n", 0), 0u);
}

TEST_F(DataLoggerTest, AFailedWriteIsReportedOnceAndRecordingGoesOnSafely) {
  DataLogger logger;
  QSignalSpy errori(&logger, &DataLogger::erroreScrittura);
  QSignalSpy byte(&logger, &DataLogger::bytesScritti);
  avvia(logger);
  // Storage full: no file may grow beyond 8 kB from now on.
  const auto gestore = std::signal(SIGXFSZ, SIG_IGN);
  rlimit prima{};
  ::getrlimit(RLIMIT_FSIZE, &prima);
  rlimit limite = prima;
  // Only the soft limit is lowered, so the process can raise it again afterwards. With SIGXFSZ
  // ignored, a write beyond the limit returns an error instead of ending the process.
  limite.rlim_cur = 8192;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
  // Twenty packets, from 1000099 to 1001999, are more than 8192 bytes can hold, so the failure
  // falls somewhere in the middle.
  for (std::uint32_t t = 1000099; t < 1002000; t += 100) logger.aggiungiDati(nullptr, pacchettoTipico(t));
  ::setrlimit(RLIMIT_FSIZE, &prima);
  std::signal(SIGXFSZ, gestore);
  EXPECT_EQ(errori.count(), 1);
  EXPECT_EQ(logger.fileAperto(), "");
  // The lines after the failure are counted as well, though no file is open any more. The header
  // adds nothing to the count.
  EXPECT_EQ(byte.count(), 20 * 11);
  const std::string scritto = dati("Pista_05062021_140307_12.dat");
  EXPECT_LE(scritto.size(), 8192u);
  // Whole lines only: the one that did not fit was not begun.
  ASSERT_FALSE(scritto.empty());
  EXPECT_EQ(scritto.back(), '\n');
  const std::vector<std::string> linee = righe(scritto);
  ASSERT_FALSE(linee.empty());
  int ultimo = 0;
  std::uint32_t ms = 0;
  ASSERT_TRUE(stampo(linee.back(), ultimo, ms)) << linee.back();
  const auto campi = [](const std::string& riga) { return std::count(riga.begin(), riga.end(), ','); };
  // Searches backwards for the previous line of the same group, because groups differ in their
  // number of columns. A last line cut short would have fewer commas.
  for (auto r = linee.rbegin() + 1; r != linee.rend(); ++r) {
    int g = 0;
    if (!stampo(*r, g, ms) || g != ultimo) continue;
    EXPECT_EQ(campi(linee.back()), campi(*r)) << "as many fields as the group's line before";
    break;
  }
  // A new part opens again and is written.
  logger.spezzaFile();
  logger.aggiungiDati(nullptr, pacchettoTipico(1002099));
  // The new part holds just the eleven lines of its packet; the header is not repeated in it.
  EXPECT_EQ(righe(dati("Pista_05062021_140307_12_1.dat")).size(), 11u);
}

TEST_F(DataLoggerTest, SyncEveryTwoSecondsWhileAFileIsOpen) {
  writeFile("/proc/sys/vm/drop_caches", "");
  DataLogger logger;
  const QTimer* timer = logger.findChild<QTimer*>();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 2000);
  // Called directly, so the test need not wait for the timer. The timer runs from construction,
  // hence faiSync itself has to do nothing while no file is open.
  logger.faiSync();
  EXPECT_EQ(readFile("/proc/sys/vm/drop_caches"), "");
  avvia(logger);
  logger.faiSync();
  // Writing 3 asks the Linux kernel to drop its page cache together with its directory and inode
  // caches.
  EXPECT_EQ(readFile("/proc/sys/vm/drop_caches"), "3\n");
}

TEST_F(DataLoggerTest, FourSettingsFilesAreExportedToTheKey) {
  writeFile("/home/root/settings/conversionSettings.cfg", "a=1\n");
  writeFile("/home/root/settings/opzioniSettings.cfg", "b=2\n");
  writeFile("/home/root/settings/canSettings.cfg", "c=3\n");
  QDir().mkpath(QString::fromStdString(root() + "/media/usbkey"));
  // The folder of the edition's current settings on the key.
  const std::string cartella = PATH_USB_SETTINGS_DIR2.boardText();
  // An older copy is put there so that the empty file found at the end can only come from the
  // export, which has no source for this one.
  writeFile(cartella + "acquisitionSettings.cfg", "old\n");
  DataLogger logger;
  logger.esportaSettaggiVosk();
  EXPECT_EQ(readFile(cartella + "conversionSettings.cfg"), "a=1\n");
  EXPECT_EQ(readFile(cartella + "opzioniSettings.cfg"), "b=2\n");
  EXPECT_EQ(readFile(cartella + "canSettings.cfg"), "c=3\n");
  // A missing source leaves its copy empty.
  EXPECT_TRUE(exists(cartella + "acquisitionSettings.cfg"));
  EXPECT_EQ(readFile(cartella + "acquisitionSettings.cfg"), "");
}

TEST_F(DataLoggerTest, TheEndConfirmsFalseAndTheCloseSignalIsPassedOn) {
  DataLogger logger;
  QSignalSpy conferme(&logger, &DataLogger::confermaRegistrazione);
  QSignalSpy fine(&logger, &DataLogger::fineChiusuraFile);
  avvia(logger);
  logger.chiudiDatalogger();
  logger.chiudiFile();
  // One confirmation from the start and one from the end: the two closing calls together must not
  // confirm false twice, nor signal the closed file twice.
  ASSERT_EQ(conferme.count(), 2);
  EXPECT_TRUE(conferme[0][0].toBool());
  EXPECT_FALSE(conferme[1][0].toBool());
  EXPECT_EQ(fine.count(), 1);
}

}  // namespace
