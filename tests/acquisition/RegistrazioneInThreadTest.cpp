// The logger in its own thread, driven by queued calls the way the
// controller drives it, and end to end with boardsim playing the board, the
// GPS receiver and the CAN buses for 30 seconds.
#include <gtest/gtest.h>
#include <QDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <tuple>

#include "acquisition/DataAcquisitionThread.h"
#include "acquisition/DataLogger.h"
#include "acquisition/I2C.h"
#include "can/gestorecanbus.h"
#include "core/Edition.h"
#include "core/GPS_GGA.h"
#include "core/GPS_GSA.h"
#include "gps/GpsThread.h"
#include "tests/acquisition/RegistrazioneDiProva.h"
#include "tests/support/PortaBusVirtuale.h"
#include "tests/support/ProcessoBoardsim.h"
#include "tests/support/QueuedSignals.h"

namespace {

// Where the controller will be: it starts and stops the recording, holds six
// packets back (so that the CAN records of a time reach the logger before
// the board samples of that time), hands over every fix with the last GGA
// altitude, and asks for a split every 5,000,000 reported characters.
class Pilota : public QObject {
  Q_OBJECT
 public:
  // With six held back, the seventh packet releases the first. At one packet every 100 ms the CAN
  // records run about 600 ms ahead of the board samples.
  static constexpr std::size_t kCodaPacchetti = 6;
  static constexpr long long kCaratteriPerParte = 5000000;

  // Call this after the logger has moved to its thread or before, as the default connection type
  // is decided at each emit: a logger living in another thread gets queued calls, run in the order
  // they were emitted. The GPS pointer types are registered by name because queued delivery looks
  // argument types up by name.
  Pilota(DataLogger& logger, gestorecanbus* can) : can_(can) {
    qRegisterMetaType<GPS_RMC*>("GPS_RMC*");
    qRegisterMetaType<GPS_GGA*>("GPS_GGA*");
    qRegisterMetaType<GPS_GSA*>("GPS_GSA*");
    connect(this, &Pilota::azzeraCache, &logger, &DataLogger::azzeraCache);
    connect(this, &Pilota::inizializzaDatalogger, &logger, &DataLogger::inizializzaDatalogger);
    connect(this, &Pilota::beat, &logger, &DataLogger::setBattito);
    connect(this, &Pilota::impostaValoriInizialiLogger, &logger, &DataLogger::impostaValoriIniziali);
    connect(this, &Pilota::setTrack, &logger, qOverload<QString>(&DataLogger::setTrack));
    connect(this, &Pilota::startSession, &logger, &DataLogger::startSession);
    connect(this, &Pilota::nuoviDatiCan, &logger, &DataLogger::aggiungiDatiCan);
    connect(this, &Pilota::nuoviDati, &logger, &DataLogger::aggiungiDati);
    connect(this, &Pilota::rmcDaSalvare, &logger, &DataLogger::logRMC);
    connect(this, &Pilota::logString, &logger, &DataLogger::logFraseX2);
    connect(this, &Pilota::spezzaFile, &logger, &DataLogger::spezzaFile);
    connect(this, &Pilota::faiSync, &logger, &DataLogger::faiSync);
    connect(this, &Pilota::chiudiDatalogger, &logger, &DataLogger::chiudiDatalogger);
    // This connection runs the other way: the count arrives through the event loop of the thread
    // Pilota lives in, so the character counter is touched by one thread only, and splits happen
    // only while that loop runs.
    connect(&logger, &DataLogger::bytesScritti, this, &Pilota::aggiornaByteLiberi);
    connect(&logger, &DataLogger::erroreScrittura, this, [this] { ++errori; });
  }

  // The order matters: the initial values and the track must reach the logger before startSession,
  // as in the direct calls of the first test. valoreCan fills all 128 CAN starting values.
  void avvia(const QString& circuito, int valoreCan) {
    emit azzeraCache();
    emit inizializzaDatalogger();
    emit beat(0);
    emit impostaValoriInizialiLogger(std::vector<int>(32, 0), std::vector<int>(128, valoreCan));
    emit setTrack(circuito);
    emit startSession();
    registrando_ = true;
  }
  // Clearing the flag first makes packets and fixes that are still on their way get freed instead
  // of following the close. The packets left in coda_ are not written.
  void ferma() {
    registrando_ = false;
    emit faiSync();
    emit chiudiDatalogger();
    emit faiSync();
  }

  // The end-to-end test derives the stamps it expects in the file from these two lists, so they
  // must record exactly what was emitted, in order.
  std::vector<std::uint32_t> pacchetti;  // times of the packets handed over
  std::vector<std::uint32_t> fix;        // receive stamps of the fixes handed over
  int spezzature = 0;
  int errori = 0;

 signals:
  void azzeraCache();
  void inizializzaDatalogger();
  void beat(int battito);
  void impostaValoriInizialiLogger(std::vector<int> valori, std::vector<int> valoriCan);
  void setTrack(QString nome);
  void startSession();
  void nuoviDatiCan(std::vector<DatiTempoT*>* gruppi);
  void nuoviDati(std::vector<DatiTempoT*>* gruppi, SensorDataPacket pacchetto);
  void rmcDaSalvare(GPS_RMC rmc, Time tempo, float altezza);
  void logString(QString testo);
  void spezzaFile();
  void faiSync();
  void chiudiDatalogger();

 public slots:
  // Takes the CAN list gathered so far for each packet, recording or not. While recording, the
  // list and its records are handed on with the signal and not touched again here; otherwise both
  // are freed on the spot.
  void handleSensorData(SensorDataPacket pacchetto) {
    std::vector<DatiTempoT*>* gruppi =
        can_ != nullptr ? can_->getElencoPacchetti() : new std::vector<DatiTempoT*>;
    if (!registrando_) {
      for (DatiTempoT* d : *gruppi) delete d;
      delete gruppi;
      return;
    }
    // The packet is added before the size is tested. Packets 1 to 6 therefore send only their CAN
    // list, and packet 7 sends its own CAN list together with packet 1, after which the queue is
    // back at six.
    coda_.push_back(pacchetto);
    if (coda_.size() <= kCodaPacchetti) {
      emit nuoviDatiCan(gruppi);
      return;
    }
    pacchetti.push_back(static_cast<std::uint32_t>(coda_.front().tempo));
    emit nuoviDati(gruppi, coda_.front());
    coda_.pop_front();
  }
  // The slot owns the fix. The signal carries a copy by value, so the original can be deleted
  // right after the emit, even though the logger runs later.
  void handleRMC(GPS_RMC* rmc) {
    if (registrando_) {
      fix.push_back(rmc->getReceiveTime());
      emit rmcDaSalvare(*rmc, Time(), altezza_);
    }
    delete rmc;
  }
  void handleGGA(GPS_GGA* gga) {
    // Kept for the RMC sentences that follow; a fix arriving before any GGA goes out with altitude
    // 0.
    altezza_ = gga->getAltitudine();
    delete gga;
  }
  void handleGSA(GPS_GSA* gsa) { delete gsa; }
  void aggiornaByteLiberi(int numero) {
    caratteri_ += numero;
    if (caratteri_ < kCaratteriPerParte) return;
    // The count restarts from zero, so characters beyond the threshold are not carried into the
    // next part.
    caratteri_ = 0;
    ++spezzature;
    emit spezzaFile();
  }

 private:
  gestorecanbus* can_;
  std::deque<SensorDataPacket> coda_;
  bool registrando_ = false;
  float altezza_ = 0;
  long long caratteri_ = 0;
};

// The logger as the controller hosts it: built here, then moved into a
// thread of its own, deleted when that thread ends.
struct LoggerInThread {
  // moveToThread has to be called from the thread the logger lives in at that moment, which is the
  // one constructing it. The thread may already be running, as its event loop then serves the
  // logger's queued calls.
  LoggerInThread() : logger(new DataLogger) {
    thread.start();
    logger->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, logger, &QObject::deleteLater);
  }
  // quit() ends the event loop, and wait() returns only once the thread has finished and the
  // logger's deferred deletion has run. Destroying a QThread that is still running would abort the
  // process.
  ~LoggerInThread() {
    thread.quit();
    thread.wait();
  }
  QThread thread;
  DataLogger* logger;
};

class RegistrazioneInThread : public RegistrazioneDiProva {
 protected:
  // The files of the one recording in the data folder, in part order, joined.
  std::string registrazione(int* parti = nullptr) const {
    // Removing ".dat" and splitting at underscores leaves the part as the fifth field:
    // UNKNOWN_05062021_140307_12_3.dat gives 3, and without that field the part is 0. The integer
    // key puts part 10 after part 2, which sorting by name would not. Two recordings in the folder
    // would overwrite each other's entries.
    QStringList nomi = QDir(QString::fromStdString(root() + "/home/root/dati")).entryList(QDir::Files);
    std::map<int, std::string> perParte;
    for (const QString& nome : nomi) {
      const QStringList campi = nome.chopped(4).split('_');
      perParte[campi.size() > 4 ? campi[4].toInt() : 0] = dati(nome.toStdString());
    }
    if (parti != nullptr) *parti = static_cast<int>(perParte.size());
    std::string tutto;
    for (const auto& voce : perParte) tutto += voce.second;
    return tutto;
  }
};

TEST_F(RegistrazioneInThread, QueuedCallsWriteWhatDirectCallsWrite) {
  // One script for both runs: 20 packets 100 ms apart, the first ending at 2000099, and a fix
  // after every third one from the first, seven in all. The callbacks decide how each item reaches
  // the logger.
  const auto percorri = [](const std::function<void(const SensorDataPacket&)>& pacchetto,
                           const std::function<void(const GPS_RMC&)>& rmc) {
    for (int i = 0; i < 20; ++i) {
      pacchetto(pacchettoTipico(2000099 + 100 * i));
      if (i % 3 == 0)
        rmc(GPS_RMC("$GPRMC,130307.000,A,4351.2087,N,01115.6842,E,12.3,87.5,050621,,,A*6C\r\n",
                    2000150 + 100 * i));
    }
  };
  std::string diretto;
  {
    DataLogger logger;
    logger.inizializzaDatalogger();
    logger.impostaValoriIniziali(std::vector<int>(32, 0), std::vector<int>(128, 7));
    logger.setTrack(QString("Diretta"));
    logger.startSession();
    // Repeats Pilota's hold-back of six, so that both runs hand over the same packets at the same
    // points among the fixes.
    std::deque<SensorDataPacket> coda;
    percorri(
        [&](const SensorDataPacket& p) {
          coda.push_back(p);
          if (coda.size() > Pilota::kCodaPacchetti) {
            logger.aggiungiDati(new std::vector<DatiTempoT*>, coda.front());
            coda.pop_front();
          }
        },
        [&](const GPS_RMC& r) { logger.logRMC(r, Time(), 0); });
    logger.chiudiDatalogger();
    diretto = dati("Diretta_05062021_140307_12.dat");
  }
  ASSERT_FALSE(diretto.empty());
  {
    LoggerInThread ospite;
    Pilota pilota(*ospite.logger, nullptr);
    // The confirmation comes once with true for the start and once with false for the close.
    // Waiting for the second one proves that the logger has worked through the calls queued before
    // it.
    const QueuedSignals<bool> conferme(ospite.logger, &DataLogger::confermaRegistrazione);
    pilota.avvia("Coda", 7);
    percorri([&](const SensorDataPacket& p) { pilota.handleSensorData(p); },
             [&](const GPS_RMC& r) { pilota.handleRMC(new GPS_RMC(r)); });
    pilota.ferma();
    ASSERT_TRUE(QTest::qWaitFor([&] { return conferme.count() == 2; }, 5000));
    EXPECT_TRUE(std::get<0>(conferme[0]));
    EXPECT_FALSE(std::get<0>(conferme[1]));
    // 20 packets less the six still held back.
    EXPECT_EQ(pilota.pacchetti.size(), 14u);
    EXPECT_EQ(pilota.errori, 0);
  }
  // Circuit and session number differ between the two files, so neither may show in the content.
  // The clock starts half a second into 14:03:07 and runs on, so both sessions have to start
  // within the rest of that second for these names to match.
  EXPECT_EQ(dati("Coda_05062021_140307_13.dat"), diretto);
}

TEST_F(RegistrazioneInThread, ThirtySecondsOfBoardGpsAndCanEndToEnd) {
  const std::uint16_t porta = usaPortaBusVirtuale();
  // The model whose ECU boardsim plays, and every other CAN channel logged
  // 500 times a second: a full list.
  conversionSettings.setTipoMoto(47);
  // Written to disk because boardsim is a process of its own: it shares the root folder with the
  // test, not these objects.
  conversionSettings.salva();
  for (int c = 8; c <= 135; ++c) {
    // Channels that already have a type, such as those of the chosen model, keep it; only the
    // empty ones are filled.
    if (canSettings.getTipoCanale(c) != 0) continue;
    canSettings.setTipoCanale(c, 9);
    canSettings.setFrequenza(c, 4);
  }
  canSettings.salva();
  // The data logger's harness brings the first bus to can1.
  writeFile("/scenario.txt",
            std::string("ride constant 100 3\n") + (Edition::dataLogger ? "can-swap\n" : ""));

  ProcessoBoardsim boardsim;
  std::string errore;
  ASSERT_TRUE(boardsim.avvia(KELVRA_BOARDSIM, root(), root() + "/scenario.txt", porta, errore)) << errore;

  // The packets cross from the acquisition thread to this one, and a queued connection needs the
  // type registered.
  qRegisterMetaType<SensorDataPacket>("SensorDataPacket");
  {
    // Declared before pilota, which keeps a plain pointer to it, so that it is destroyed later.
    gestorecanbus can;
    can.connettiDevice();
    LoggerInThread ospite;
    Pilota pilota(*ospite.logger, &can);
    const QueuedSignals<bool> conferme(ospite.logger, &DataLogger::confermaRegistrazione);
    I2C link;
    GpsThread gps(PATH_GPS_SERIAL.qstr());
    gps.setRetryInterval(100);
    QObject::connect(&gps, &GpsThread::RmcArrived, &pilota, &Pilota::handleRMC);
    QObject::connect(&gps, &GpsThread::GgaArrived, &pilota, &Pilota::handleGGA);
    QObject::connect(&gps, &GpsThread::GsaArrived, &pilota, &Pilota::handleGSA);
    pilota.avvia("UNKNOWN", 12345);
    gps.start();
    {
      // The inner scope ends the acquisition before ferma(). Packets it has already queued are
      // dropped by the cleared recording flag.
      DataAcquisitionThread acquisizione(&link);
      QObject::connect(&acquisizione, &DataAcquisitionThread::dataReady, &pilota, &Pilota::handleSensorData);
      // Keeps this thread's event loop running; a plain sleep would leave the packets, fixes and
      // byte counts undelivered.
      QTest::qWait(30000);
    }
    pilota.ferma();
    ASSERT_TRUE(QTest::qWaitFor([&] { return conferme.count() == 2; }, 10000));
    EXPECT_TRUE(std::get<0>(conferme[0]));
    gps.stop();
    boardsim.ferma();
    gps.wait(5000);

    int parti = 0;
    // The parts are joined before being cut into lines, so a line is read whole wherever a split
    // fell.
    const std::vector<std::string> tutte = righe(registrazione(&parti));
    // 30 s at 10 packets a second, less the six held back and a start-up margin.
    EXPECT_GE(pilota.pacchetti.size(), 280u);
    EXPECT_GE(pilota.fix.size(), 250u);
    EXPECT_EQ(pilota.errori, 0);
    EXPECT_GE(pilota.spezzature, 1);
    // Each split request opens one more file after the first.
    EXPECT_EQ(parti, pilota.spezzature + 1);

    // Every millisecond of every packet handed over, in each group.
    std::map<int, std::set<std::uint32_t>> stampi;
    std::vector<std::uint32_t> fixScritti;
    std::string ultimaDieci;
    for (const std::string& riga : tutte) {
      int g = 0;
      std::uint32_t ms = 0;
      if (stampo(riga, g, ms)) {
        // The stamp is hundredths of a second with one decimal: 200009.9 gives 200009 x 10 + 9 =
        // 2000099 ms.
        stampi[g].insert(ms);
        if (g == 10) ultimaDieci = riga;
      } else if (riga.rfind("$GPS,", 0) == 0) {
        unsigned long centesimi = 0, decimo = 0;
        ASSERT_EQ(std::sscanf(riga.c_str(), "$GPS,%lu.%lu,", &centesimi, &decimo), 2) << riga;
        fixScritti.push_back(static_cast<std::uint32_t>(centesimi * 10 + decimo));
      }
    }
    std::map<int, std::set<std::uint32_t>> attesi;
    // A packet at t covers the 100 ms from t - 99 to t. In that span the 10 Hz group has one
    // stamp, the 100 Hz group ten and the 500 Hz group fifty. Testing for inequality with t + 1
    // also holds if the unsigned time wraps.
    for (std::uint32_t t : pilota.pacchetti)
      for (std::uint32_t m = t - 99; m != t + 1; ++m)
        for (int g : {10, 100, 200, 500})
          if (m % static_cast<std::uint32_t>(1000 / g) == 0) attesi[g].insert(m);
    // Only missing stamps count; the file may hold further ones.
    for (int g : {10, 100, 500}) {
      std::vector<std::uint32_t> mancanti;
      std::set_difference(attesi[g].begin(), attesi[g].end(), stampi[g].begin(), stampi[g].end(),
                          std::back_inserter(mancanti));
      EXPECT_TRUE(mancanti.empty()) << "group " << g << ": " << mancanti.size() << " stamps missing";
    }
    // Compared as lists, so a lost, repeated or reordered fix fails.
    EXPECT_EQ(fixScritti, pilota.fix);
    // The gear comes from the model's CAN frames: Multi7 (id 34) of the last 10 Hz line.
    const auto campi = [](const std::string& riga) {
      std::vector<std::string> uscita;
      std::stringstream in(riga);
      for (std::string campo; std::getline(in, campo, ',');) uscita.push_back(campo);
      return uscita;
    };
    const auto canali = std::find_if(tutte.begin(), tutte.end(),
                                     [](const std::string& r) { return r.rfind("$CANALI,10,", 0) == 0; });
    ASSERT_NE(canali, tutte.end());
    const std::vector<std::string> ids = campi(*canali);
    // Both lines are indexed by field, but "$VAL" has a stamp between the group and the first
    // value. A channel at field k of "$CANALI" therefore has its value at field k + 1.
    const std::size_t marcia = std::find(ids.begin(), ids.end(), "34") - ids.begin();
    ASSERT_LT(marcia, ids.size());
    const std::vector<std::string> valori = campi(ultimaDieci);
    ASSERT_LT(marcia + 1, valori.size());
    EXPECT_EQ(valori[marcia + 1], "3") << ultimaDieci;
  }
}

}  // namespace

#include "RegistrazioneInThreadTest.moc"
