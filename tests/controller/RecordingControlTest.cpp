/*
 * Drives RecordingControl with callbacks that write their names into one list, so that a test can
 * compare the exact order of its actions. SetUp fills the callbacks and builds the control; tests
 * then start, stop or feed it byte reports and look at its state, the action list and the settings
 * file. A real signal and slot pair stands between packets and logger, which lets the tests see
 * when the connection exists and when it is gone.
 */
#include <gtest/gtest.h>

#include <QObject>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controller/ChannelTable.h"
#include "controller/RecordingControl.h"
#include "core/AcquisitionSettings.h"
#include "core/Edition.h"
#include "tests/support/GlobalVehicleTest.h"
#include "tests/support/LogCapture.h"

namespace {

// Stand-ins for the two ends of a recording connection.
class Emettitore : public QObject {
  Q_OBJECT
 signals:
  void riga(int n);
};

// Keeps what the signal delivers. Both objects live in the test's thread, so an emit calls prendi
// at once and righe can be checked on the next line, with no event loop.
class LoggerFinto : public QObject {
  Q_OBJECT
 public slots:
  void prendi(int n) { righe.push_back(n); }

 public:
  std::vector<int> righe;
};

// Recording control with every action it takes written down in order.
class RecordingControlTest : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    // Saved as on, so that a later "recordingActive=0" in the file can come only from the control
    // switching it off.
    acquisitionSettings.setRecordingActive(true);
    acquisitionSettings.save();
    RecordingControl::Azioni a;
    // A fixed clock makes the stop's log line predictable: it prints a tenth of this value,
    // 100000000.
    a.adessoMs = [] { return std::int64_t{1000000000}; };
    // Reads the member at each call, so a test can change the free space after SetUp and before
    // its start.
    a.kilobyteLiberi = [this] { return kilobyte; };
    // The control receives the connections it must undo at the stop; one left out here would go on
    // feeding the logger.
    a.collega = [this] {
      azioni.push_back("collega");
      return std::vector<QMetaObject::Connection>{
          QObject::connect(&emettitore, &Emettitore::riga, &logger, &LoggerFinto::prendi)};
    };
    a.svuotaCoda = [this] { azioni.push_back("svuotaCoda"); };
    a.scaricaCoda = [this] {
      azioni.push_back("scaricaCoda");
      // Lands in logger.righe only if the stop empties the queue before it disconnects.
      emit emettitore.riga(99);  // the queued packets, still connected
    };
    a.nomeCircuito = [] { return QStringLiteral("Pista"); };
    a.azzeraCache = [this] { azioni.push_back("azzeraCache"); };
    a.inizializzaDatalogger = [this] { azioni.push_back("inizializzaDatalogger"); };
    a.beat = [this](int b) { azioni.push_back("beat " + std::to_string(b)); };
    // Notes the two sizes and raw channel 3, so the entry "valori 32 128 321" shows that the
    // table's own values were handed over.
    a.valoriIniziali = [this](const std::vector<int>& g, const std::vector<int>& c) {
      azioni.push_back("valori " + std::to_string(g.size()) + " " + std::to_string(c.size()) + " " +
                       std::to_string(g[3]));
    };
    a.setTrack = [this](const QString& n) { azioni.push_back("setTrack " + n.toStdString()); };
    a.startSession = [this] { azioni.push_back("startSession"); };
    // Counted apart: splits do not appear in azioni.
    a.spezzaFile = [this] { ++spezzature; };
    a.faiSync = [this] { azioni.push_back("faiSync"); };
    a.chiudiDatalogger = [this] { azioni.push_back("chiudiDatalogger"); };
    a.registrazioneGopro = [this](bool r) { azioni.push_back(r ? "gopro on" : "gopro off"); };
    a.indicatoreRegistrazione = [this](bool r) { azioni.push_back(r ? "rec on" : "rec off"); };
    a.spiaMemoria = [this](bool s) { azioni.push_back(s ? "memoria on" : "memoria off"); };
    a.indicatoreChiusuraFile = [this](bool s) { azioni.push_back(s ? "chiusura on" : "chiusura off"); };
    a.rinominaVideo = [this] { azioni.push_back("video on"); };
    a.fermaVideo = [this] { azioni.push_back("video off"); };
    a.erroreLogger = [this] { azioni.push_back("errore logger"); };
    // A value unlike its neighbours, to be found again in the start's "valori" entry.
    tabella.grezzi[3] = 321;
    r = std::make_unique<RecordingControl>(tabella, std::move(a));
    r->setBattito(72);
  }

  // Starts a recording and forgets the start's actions, so that a test's list begins with what it
  // does next.
  void avvia() {
    r->avviaRegistrazione();
    azioni.clear();
  }

  float kilobyte = 800000;
  ChannelTable tabella;
  Emettitore emettitore;
  LoggerFinto logger;
  std::unique_ptr<RecordingControl> r;
  std::vector<std::string> azioni;
  int spezzature = 0;
};

// The whole sequence is compared, so moving one step fails the test. The queue is emptied before
// the connection is made, which keeps older packets out of the new session.
TEST_F(RecordingControlTest, AStartCouplesTheLoggerAndOpensTheSession) {
  r->stato().finestraGps.attiva = true;
  r->avviaRegistrazione();
  EXPECT_TRUE(r->isRegistrazioneAttiva());
  EXPECT_EQ(azioni, (std::vector<std::string>{"svuotaCoda", "azzeraCache", "collega", "inizializzaDatalogger",
                                              "beat 72", "valori 32 128 321", "rec on", "setTrack Pista",
                                              "startSession", "video on", "gopro on"}));
  // Kilobytes become bytes in 64 bits: 800000 * 1024 = 819200000.
  EXPECT_EQ(r->stato().byteLiberi, std::int64_t{800000} * 1024);
}

// The start gives up after reading the free space: "collega" is missing from the list. It also
// clears both GPS start states, set beforehand to make the change visible, and saves automatic
// recording as off.
TEST_F(RecordingControlTest, NoStartWithoutSpaceAndAutomaticRecordingSwitchedOff) {
  kilobyte = 0;
  r->stato().partenzaGps = true;
  r->stato().finestraGps.attiva = true;
  r->avviaRegistrazione();
  EXPECT_FALSE(r->isRegistrazioneAttiva());
  EXPECT_EQ(azioni, (std::vector<std::string>{"svuotaCoda", "azzeraCache", "memoria on"}))
      << "no connection made; the rider sees why";
  EXPECT_FALSE(r->stato().partenzaGps);
  EXPECT_FALSE(r->stato().finestraGps.attiva);
  EXPECT_TRUE(r->stato().memoriaPiena);
  EXPECT_NE(readFile("/home/root/settings/acquisitionSettings.cfg").find("recordingActive=0"),
            std::string::npos);
}

// The queue goes out while the connection still stands, then the logger is closed between two
// syncs. Disconnecting first would lose the queued packets.
TEST_F(RecordingControlTest, AStopSendsTheQueueThenClosesAndReachesTheLoggerNoMore) {
  avvia();
  LogCapture log;
  r->fermaRegistrazione();
  EXPECT_FALSE(r->isRegistrazioneAttiva());
  EXPECT_EQ(azioni, (std::vector<std::string>{"rec off", "video off", "gopro off", "scaricaCoda", "faiSync",
                                              "chiudiDatalogger", "faiSync"}));
  EXPECT_EQ(logger.righe, std::vector<int>{99}) << "the queue reaches the logger before the close";
  EXPECT_TRUE(log.contains("Cockpit:Fermo registrazione:100000000"));
  // The source goes on sending after a stop; the count staying at 1 proves that the connection
  // returned by collega was undone.
  emit emettitore.riga(1);
  EXPECT_EQ(logger.righe.size(), 1u) << "disconnected";
  azioni.clear();
  r->fermaRegistrazione();
  EXPECT_TRUE(azioni.empty()) << "stopping twice does nothing";
}

TEST_F(RecordingControlTest, TheSessionFileIsSplitOnceEachFiveMillionBytes) {
  avvia();
  std::vector<std::uint32_t> dove;
  // 90000 reports of 120 bytes make 10800000 bytes, enough to pass two multiples of five million
  // but not a third.
  for (int i = 0; i < 90000; ++i) {
    const int prima = spezzature;
    r->aggiornaByteLiberi(120);
    // Notes the total just after the report that caused the split.
    if (spezzature != prima) dove.push_back(r->byteScritti());
  }
  ASSERT_EQ(dove.size(), 2u) << "none at the start";
  EXPECT_GE(dove[0], 5000000u);
  EXPECT_LT(dove[0], 5100000u);
  EXPECT_GE(dove[1], 10000000u);
  EXPECT_LT(dove[1], 10100000u);

  // A report jumping over a whole window gives no split for that multiple.
  spezzature = 0;
  while (r->byteScritti() % RecordingControl::kByteSpezzatura < 4950000) r->aggiornaByteLiberi(1000);
  // The loop stopped at 14950000 bytes, so this report lands on 15150000, beyond the window of
  // 100000 bytes that follows the multiple.
  r->aggiornaByteLiberi(200000);
  r->aggiornaByteLiberi(1000);
  EXPECT_EQ(spezzature, 0);
}

// The report that exhausts the space is counted before the stop: 50 - 60 leaves -10 free and 60
// written. The estimate is signed and may stay below zero.
TEST_F(RecordingControlTest, StorageRunningOutStopsTheRecording) {
  avvia();
  r->stato().byteLiberi = 50;
  r->stato().partenzaGps = true;
  r->aggiornaByteLiberi(60);
  EXPECT_FALSE(r->isRegistrazioneAttiva());
  EXPECT_EQ(r->stato().byteLiberi, -10);
  EXPECT_TRUE(r->stato().memoriaPiena);
  EXPECT_FALSE(r->stato().partenzaGps);
  EXPECT_EQ(r->byteScritti(), 60u) << "the bytes still count";
  // The data logger always reads as recording; the file has it all the same.
  EXPECT_EQ(acquisitionSettings.getRecordingActive(), Edition::dataLogger);
  EXPECT_NE(readFile("/home/root/settings/acquisitionSettings.cfg").find("recordingActive=0"),
            std::string::npos);
  EXPECT_EQ(azioni.back(), "memoria on") << "the rider sees that recording stopped for lack of storage";
  // Reports while not recording only lower the estimate.
  r->aggiornaByteLiberi(5);
  EXPECT_EQ(r->stato().byteLiberi, -15);
  EXPECT_EQ(r->byteScritti(), 60u);
  // Space freed and recording switched on again: the next start puts the lamp out.
  azioni.clear();
  // The fixture still offers 800000 kilobytes, and the start measures afresh instead of trusting
  // the estimate of -15.
  r->avviaRegistrazione();
  EXPECT_TRUE(r->isRegistrazioneAttiva());
  EXPECT_EQ(std::count(azioni.begin(), azioni.end(), "memoria off"), 1);
}

// Here the lamp comes on before the stop's actions, so it is first in the list and the closing
// sync last; when storage runs out it comes last.
TEST_F(RecordingControlTest, ALoggerThatCannotWriteStopsTheRecordingAndShowsIt) {
  avvia();
  r->setErroreLogger();
  EXPECT_FALSE(r->isRegistrazioneAttiva());
  EXPECT_TRUE(r->stato().erroreLogger) << "kept for the pages, and no automatic start again";
  EXPECT_EQ(azioni.front(), "memoria on");
  EXPECT_EQ(std::count(azioni.begin(), azioni.end(), "errore logger"), 0)
      << "a write error leaves the shutdown's SD backup and unmount alone";
  EXPECT_EQ(azioni.back(), "faiSync");
  // Not recording: the lamp and the flag all the same.
  azioni.clear();
  r->setErroreLogger();
  EXPECT_EQ(azioni, (std::vector<std::string>{"memoria on"}));
}

TEST_F(RecordingControlTest, TheUsbKeyAndTheFileClosingFlags) {
  LogCapture log;
  r->connettiChiavetta();
  EXPECT_TRUE(r->isChiavettaPresente());
  r->sconnettiChiavetta();
  EXPECT_FALSE(r->isChiavettaPresente());
  EXPECT_TRUE(log.contains("DEBUG: chiavetta connessa"));
  EXPECT_TRUE(log.contains("DEBUG: chiavetta Sconnessa"));
  // Set by hand, so that fineChiusuraFile has something to clear; it must also put out the
  // indicator.
  r->stato().chiusuraFileInCorso = true;
  r->fineChiusuraFile();
  EXPECT_FALSE(r->stato().chiusuraFileInCorso);
  EXPECT_EQ(azioni, std::vector<std::string>{"chiusura off"});
}

}  // namespace

#include "RecordingControlTest.moc"
