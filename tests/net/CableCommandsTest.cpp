#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "acquisition/DataFileManager.h"
#include "acquisition/FileSessione.h"
#include "core/AcquisitionSettings.h"
#include "core/ContatoriSettings.h"
#include "core/Edition.h"
#include "core/OpzioniSettings.h"
#include "net/CableThread.h"
#include "net/ServerWifi.h"
#include "platform/Mount.h"
#include "platform/PseudoTerminal.h"
#include "sim/SimulatedUsbKey.h"
#include "tests/net/PcLinkFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QueuedSignals.h"
#include "vehicle/SbkSettings.h"

namespace {

constexpr int kAttesaMs = 10000;
const std::string kSessione = "Mugello_12052019_101500_7";

// The cable's device as a pseudo-terminal, its PC end in the test's hands;
// the cable thread wired to the server as the controller wires them.
class CableCommandsTest : public PcLinkTest {
 protected:
  void SetUp() override {
    PcLinkTest::SetUp();
    writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
    ASSERT_TRUE(pc_.open(root() + "/dev/ttyUSB0"));
    cavo_ = std::make_unique<CableThread>(root() + "/dev/ttyUSB0", 10);
    comandi_ = std::make_unique<QueuedSignals<>>(cavo_.get(), &CableThread::commandArrived);
    aperture_ = std::make_unique<QueuedSignals<>>(cavo_.get(), &CableThread::cavoCollegato);
    cockpit_.cavo = cavo_.get();
    server_.setDataFileManager(&dati_);
    QObject::connect(cavo_.get(), &CableThread::settingsArrived, &server_, &ServerWifi::gestisciImportazioni);
    QObject::connect(cavo_.get(), &CableThread::commandArrived, &server_, &ServerWifi::gestisciComandiUsb);
    cavo_->start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return cavo_->isCollegato(); }, kAttesaMs));
    scriviSessione(kSessione + ".dat", "a\nb\n");
  }
  void TearDown() override {
    comandi_.reset();
    aperture_.reset();
    cavo_.reset();
    Mount::unmountAllSimulated();
    PcLinkTest::TearDown();
  }
  // Sends the line and then "Ready" (CR-ended); what came back before the
  // reply to that "Ready" (the line's own "Ready"s, when it holds some, come
  // before it). The lines run in this thread, and the cable takes the next
  // only once one has run: the test's events run while it writes.
  std::string scambia(const std::string& riga) {
    const std::string tutto = riga + "Ready\r";
    std::size_t scritti = 0;
    std::string dati;
    const std::string fine = "Ready\n\r";
    std::size_t attese = 0;
    for (std::size_t i = tutto.find("Ready\r"); i != std::string::npos; i = tutto.find("Ready\r", i + 1))
      ++attese;
    std::size_t arrivate = 0;
    std::size_t contate = 0;
    const auto finito = [&] {
      for (std::size_t i; (i = dati.find(fine, contate)) != std::string::npos; contate = i + fine.size())
        ++arrivate;
      return scritti == tutto.size() && arrivate == attese &&
             dati.compare(dati.size() - fine.size(), fine.size(), fine) == 0;
    };
    for (const QDeadlineTimer scadenza(kAttesaMs); !finito() && !scadenza.hasExpired();) {
      QCoreApplication::processEvents();
      const long n = pc_.writeSome(tutto.data() + scritti, tutto.size() - scritti, 0);
      if (n > 0) scritti += static_cast<std::size_t>(n);
      char blocco[4096];
      const long letti = pc_.read(blocco, sizeof blocco, 1);
      if (letti > 0) dati.append(blocco, static_cast<std::size_t>(letti));
    }
    EXPECT_TRUE(finito());
    return dati.size() >= fine.size() ? dati.substr(0, dati.size() - fine.size()) : dati;
  }
  // The cable pulled and plugged in again: a new opening.
  void ricollega() {
    const int aperture = aperture_->count();
    pc_.close();
    ASSERT_TRUE(pc_.open(root() + "/dev/ttyUSB0"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return cavo_->isCollegato() && aperture_->count() > aperture; }, kAttesaMs));
  }

  // The five sessions 1 to 5, each its own lines; session 5 is the newest.
  void cinqueSessioni() {
    QDir(QString::fromStdString(root() + "/home/root/dati")).removeRecursively();
    QDir().mkpath(QString::fromStdString(root() + "/home/root/dati"));
    for (int n = 1; n <= 5; ++n) scriviSessione(sessione(n), "sessione " + std::to_string(n) + "\n");
  }
  static std::string sessione(int n) {
    return "Mugello_12052019_10150" + std::to_string(n) + "_" + std::to_string(n) + ".dat";
  }
  // The sessions of 1 to 6 still on the device.
  std::set<int> restano() const {
    std::set<int> sessioni;
    for (int n = 1; n <= 6; ++n)
      if (exists("/home/root/dati/" + sessione(n))) sessioni.insert(n);
    return sessioni;
  }

  PseudoTerminal pc_;
  std::unique_ptr<CableThread> cavo_;
  std::unique_ptr<QueuedSignals<>> comandi_;
  // The cable's openings.
  std::unique_ptr<QueuedSignals<>> aperture_;
  DataFileManager dati_;
  ServerWifi server_{cockpit_};
  SimulatedUsbKey chiavetta_{root()};
};

TEST_F(CableCommandsTest, EachCommandIsAnsweredByteForByte) {
  acquisitionSettings.setPrefisso("Gara");
  const std::string lista = "Mugello,2019/05/12,0,7_Gara_Mugello_12052019_101500.dat,101500,7,\n\r";
  const struct {
    const char* what;
    std::string invio;
    std::string risposta;
    std::vector<std::string> chiamate;
  } casi[] = {
      {"the live raw line alone", "$ONLINERAW\r", "$ON_RAW,1,\n\r", {}},
      {"the twelve live lines",
       "$ONLINE\r",
       "$ON_TPMS,2,\n\r$ON_ANAL,3,\n\r$ON_DIGI,4,\n\r$ON_MULTI,5,\n\r$ON_CAN0,\n\r$ON_CAN1,\n\r$ON_CAN2,\n\r"
       "$ON_CAN3,\n\r$ON_CAN4,\n\r$ON_CAN5,\n\r$ON_CAN6,\n\r$RSSI,6,\n\r",
       {}},
      {"the session list ended by LF", "$ListaFile\n", lista + "$FineLista\n\r", {}},
      {"the session list ended by CR is not executed", "$ListaFile\r", "", {}},
      // The data logger first leaves the settings it now holds on the USB key.
      {"the upload's confirmation", "SettaggiInviati\r", "SettaggiRicevuti\n\r",
       Edition::dataLogger
           ? std::vector<std::string>{"gestisciSettaggiChiavetta", "creaElencoIndirizzi", "inviaSettaggi"}
           : std::vector<std::string>{"creaElencoIndirizzi", "inviaSettaggi"}},
      {"a deletion of no session", "$CancellaFile\r", "$FileCancellato\n\r", {}},
      {"a deletion beyond the list", "$CancellaFile,4\r", "$FileCancellato\n\r", {}},
      {"a download without its form", "$DownloadFile,0\r", "", {}},
      {"a copy of a session beyond the list", "$DownloadFileOld,4\r", "$NO_CHIAVETTA\n\r", {}},
      {"a logger copy with the key not mounted", "$DownloadFileLogger,0\r", "$NO_CHIAVETTA\n\r", {}},
      {"a mount without a key", "$Monta\r", "$NO_CHIAVETTA\n\r$Ricevuto\n\r", {}},
      {"an unmount", "$Smonta\r", "", {}},
      {"a program update without a key", "$UpdateSoftware\r", "$ErroreChiavetta\n\r", {"montaChiavetta"}},
      {"a firmware update without a key", "$UpdateFirmware\r", "$ErroreChiavetta\n\r", {"montaChiavetta"}},
      {"the session numbering reset", "$ResetSessioni\r", "$NumeroAzzerato\n\r", {}},
  };
  cockpit_.chiavetta = false;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    cockpit_.chiamate.clear();
    EXPECT_EQ(scambia(c.invio), c.risposta);
    EXPECT_EQ(cockpit_.chiamate, c.chiamate);
  }
  EXPECT_TRUE(exists("/home/root/dati/" + kSessione + ".dat")) << "no deletion took place";
  EXPECT_EQ(contatoriSettings.getNumeroSessione(), 1);
  EXPECT_EQ(acquisitionSettings.getUltimaSessioneSalvata(), 0);
}

TEST_F(CableCommandsTest, ACopysProgressGoesToThePcOnTheCable) {
  server_.inviaPercentuale(0);
  server_.inviaPercentuale(90);
  EXPECT_EQ(scambia(""), "$Perc,0,\n\r$Perc,90,\n\r");
}

// A file of the reset that cannot be replaced (a folder where its temporary
// file goes): the PC is not told the numbering was reset.
TEST_F(CableCommandsTest, ASessionResetNotWrittenIsNotConfirmed) {
  for (const char* file : {"contatoriSettings.cfg", "acquisitionSettings.cfg"}) {
    SCOPED_TRACE(file);
    blockSave(std::string("/home/root/settings/") + file);
    EXPECT_EQ(scambia("$ResetSessioni\r"), "");
    blockSave(std::string("/home/root/settings/") + file, false);
  }
  EXPECT_EQ(scambia("$ResetSessioni\r"), "$NumeroAzzerato\n\r") << "confirmed once written";
}

TEST_F(CableCommandsTest, TheUpdatesWithTheKey) {
  const struct {
    const char* what;
    std::string invio;
    bool riesce;
    std::string risposta;
    std::vector<std::string> chiamate;
  } casi[] = {
      {"the program copied",
       "$UpdateSoftware\r",
       true,
       "$UpdateSoftwareSuperato\n\r",
       {"montaChiavetta", "aggiornaSoftware", "smontaChiavetta"}},
      {"the program not copied",
       "$UpdateSoftware\r",
       false,
       "$ErroreUpdateSoftware\n\r",
       {"montaChiavetta", "aggiornaSoftware", "smontaChiavetta"}},
      {"the firmware upload started keeps the key",
       "$UpdateFirmware\r",
       true,
       "",
       {"montaChiavetta", "aggiornaFirmwareScheda"}},
      {"the firmware upload that cannot start",
       "$UpdateFirmware\r",
       false,
       "$ErroreUpdateFirmware\n\r",
       {"montaChiavetta", "aggiornaFirmwareScheda", "smontaChiavetta"}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    cockpit_.chiamate.clear();
    cockpit_.aggiornamento = c.riesce;
    EXPECT_EQ(scambia(c.invio), c.risposta);
    EXPECT_EQ(cockpit_.chiamate, c.chiamate);
  }
}

TEST_F(CableCommandsTest, SessionsToTheKeyAndOffTheDevice) {
  chiavetta_.inserisci();
  ASSERT_EQ(scambia("$ListaFile\n").substr(0, 8), "Mugello,");
  const std::string copia = "/media/usbkey/Dati/Mugello_12052019/7_Ostrel_Mugello_12052019_101500.dat";
  const std::string sullaChiavetta = "/dev/sda1/Dati/Mugello_12052019/7_Ostrel_Mugello_12052019_101500.dat";
  // Mounted, copied, unmounted.
  EXPECT_EQ(scambia("$DownloadFileOld,0\r"), "$File copiato\n\r");
  EXPECT_EQ(readFile(sullaChiavetta), "a\nb\n");
  EXPECT_TRUE(exists("/media/usbkey/verificaMontaggioChiavetta.abc")) << "unmounted after the copy";
  // The logger's copy wants the key mounted first.
  EXPECT_EQ(scambia("$Monta\r"), "$Ricevuto\n\r");
  QFile::remove(QString::fromStdString(root() + sullaChiavetta));
  EXPECT_EQ(scambia("$DownloadFileLogger,0\r"), "$File copiato logger\n\r");
  EXPECT_EQ(readFile(copia), "a\nb\n");
  EXPECT_EQ(scambia("$Smonta\r"), "");
  EXPECT_TRUE(exists("/media/usbkey/verificaMontaggioChiavetta.abc"));

  EXPECT_EQ(scambia("$CancellaFile,0\r"), "$FileCancellato\n\r");
  EXPECT_FALSE(exists("/home/root/dati/" + kSessione + ".dat"));
  EXPECT_EQ(scambia("$ListaFile\n"), "$FineLista\n\r");
}

// The cable's deletion is the same: the session a recording is writing stays.
TEST_F(CableCommandsTest, TheSessionBeingRecordedIsNotDeleted) {
  FileSessione registrazione;
  ASSERT_TRUE(registrazione.apri(root() + "/home/root/dati/" + kSessione + ".dat"));
  ASSERT_EQ(scambia("$ListaFile\n").substr(0, 8), "Mugello,");
  EXPECT_EQ(scambia("$CancellaFile,0\r"), "$FileCancellato\n\r");
  EXPECT_TRUE(exists("/home/root/dati/" + kSessione + ".dat"));
  registrazione.chiudi();
  EXPECT_EQ(scambia("$CancellaFile,0\r"), "$FileCancellato\n\r");
  EXPECT_FALSE(exists("/home/root/dati/" + kSessione + ".dat"));
}

TEST_F(CableCommandsTest, TheSettingsExchangeWithoutTheShiftLights) {
  const std::string risposta = scambia("RiceviSettaggi\r");
  const char* prefissi[] = {"OptionWifiSettings,",       "VisualPistaWifiSettings,",
                            "VisualStradaWifiSettings,", "AcquisitionWifiSettings,",
                            "AlarmWifiSettings,",        "ConversionWifiSettings,",
                            "CanWifiSettings;",          "FineSettaggi\n\r"};
  std::size_t inizio = 0;
  for (const char* prefisso : prefissi) {
    SCOPED_TRACE(prefisso);
    EXPECT_EQ(risposta.compare(inizio, std::strlen(prefisso), prefisso), 0);
    inizio = risposta.find("\n\r", inizio) + 2;
  }
  EXPECT_EQ(inizio, risposta.size());

  // A settings line is applied; the shift lights' is not the cable's.
  const int soglia = sbkSettings.getGearLed(1, 1);
  std::string sbk = "SbkWifiSettings";
  for (int i = 0; i < 43; ++i) sbk += ",9";
  EXPECT_EQ(scambia("OptionWifiSettings,2,0,0,0,0,0,0,0,0,\r" + sbk + "\r"), "");
  EXPECT_EQ(opzioniSettings.getContrast(), 2u);
  EXPECT_EQ(sbkSettings.getGearLed(1, 1), soglia);
}

// A line the cable handed on is the only one until it has run, even when
// its handler lets events through (as a copy to the USB key does): what the
// PC sends meanwhile waits in the PC, not in a queue of the dashboard's.
TEST_F(CableCommandsTest, WhileALineRunsTheNextOnesWaitInThePc) {
  int durante = -1;
  int prima = 0;
  cockpit_.lavoro = [&] {
    prima = comandi_->count();
    std::string righe;
    for (int i = 0; i < 100; ++i) righe += "$Smonta\r";
    EXPECT_TRUE(pc_.write(righe.data(), righe.size(), kAttesaMs));
    // What a copy's progress window lets run meanwhile.
    QTest::qWait(300);
    durante = comandi_->count() - prima;
  };
  EXPECT_EQ(scambia("$UpdateSoftware\r"), "$UpdateSoftwareSuperato\n\r");
  EXPECT_EQ(durante, 0) << "no line handed on while one runs";
  // Every line is served all the same: the Ready, then the hundred.
  EXPECT_TRUE(QTest::qWaitFor([&] { return comandi_->count() == prima + 101; }, kAttesaMs));
}

// The settings made anew after an upload are the same whatever the number
// of requests: each is answered, the work runs once a second at most.
TEST_F(CableCommandsTest, AFloodOfSettingsUploadEndsCostsOneReapplyASecond) {
  std::string flusso;
  for (int i = 0; i < 50; ++i) flusso += "SettaggiInviati\r";
  std::string risposte;
  for (int i = 0; i < 50; ++i) risposte += "SettaggiRicevuti\n\r";
  QueuedSignals<> sfondo(&server_, &ServerWifi::aggiornaSfondo);
  EXPECT_EQ(scambia(flusso), risposte);
  const auto volte = [this] {
    return std::count(cockpit_.chiamate.begin(), cockpit_.chiamate.end(), "inviaSettaggi");
  };
  EXPECT_LE(volte(), 2);
  // The last request's, at the end of the second.
  ASSERT_TRUE(QTest::qWaitFor([&] { return volte() == 2 && sfondo.count() == 2; }, kAttesaMs));
  EXPECT_EQ(std::count(cockpit_.chiamate.begin(), cockpit_.chiamate.end(), "creaElencoIndirizzi"), 2);
}

// A session number names the session at that place of the last list the
// same link (the data-exchange server, the cable) sent, on this connection
// or opening or an earlier one, whatever the other link, the pages or the
// race screen's copy rescanned since; once that session is gone, or with no
// list yet, it names none: nothing is deleted, and the answer is the one a
// deletion that failed gets.
TEST_F(CableCommandsTest, ASessionNumberNamesTheSessionOfTheLinksLastList) {
  std::unique_ptr<Client> connessione;
  const auto nuovaConnessione = [&] {
    if (connessione) {
      connessione->scambia("!exit\n", "");
      ASSERT_TRUE(connessione->chiuso());
    }
    connessione = std::make_unique<Client>(server_.porta());
    ASSERT_TRUE(connessione->connesso());
  };
  // The WiFi client's answers; the cable is in, so each comes after "ConnessoUsb".
  const auto wifi = [&connessione](const QByteArray& invio, const QByteArray& fine) {
    return connessione->scambia(invio, fine).replace("ConnessoUsb\n", "").toStdString();
  };
  const auto cavo = [this](const std::string& riga) { return scambia(riga); };
  const auto listaWifi = [&] { return wifi("ListaFile\n", "FineLista\n"); };

  // Before any list neither link names a session.
  cinqueSessioni();
  nuovaConnessione();
  EXPECT_EQ(wifi("CancellaFile,0\n", "FileCancellato\n"), "FileCancellato\n");
  EXPECT_EQ(wifi("DownloadFile,0\n", "FineDownloadFile\n"), "FineDownloadFile\n");
  EXPECT_EQ(cavo("$CancellaFile,0\r"), "$FileCancellato\n\r");
  EXPECT_EQ(restano(), (std::set<int>{1, 2, 3, 4, 5}));

  const std::set<int> tutte{1, 2, 3, 4, 5};
  const struct {
    const char* what;
    std::function<void()> prima;
    std::function<std::string()> comando;
    std::string risposta;
    std::set<int> restano;
  } casi[] = {
      {"the cable deletes and lists again: the WiFi's 1 is still its session 4",
       [&] {
         cavo("$ListaFile\n");
         listaWifi();
         EXPECT_EQ(cavo("$CancellaFile,0\r"), "$FileCancellato\n\r");
         cavo("$ListaFile\n");
       },
       [&] { return wifi("CancellaFile,1\n", "FileCancellato\n"); },
       "FileCancellato\n",
       {1, 2, 3}},
      {"a download after the cable's renumbering",
       [&] {
         cavo("$ListaFile\n");
         listaWifi();
         cavo("$CancellaFile,0\r");
         cavo("$ListaFile\n");
       },
       [&] { return wifi("DownloadFile,1\n", "FineDownloadFile\n"); },
       "sessione 4\nFineDownloadFile\n",
       {1, 2, 3, 4}},
      {"the session named has gone since the list",
       [&] {
         cavo("$ListaFile\n");
         listaWifi();
         cavo("$CancellaFile,1\r");
       },
       [&] { return wifi("CancellaFile,1\n", "FileCancellato\n"); },
       "FileCancellato\n",
       {1, 2, 3, 5}},
      {"a rescan elsewhere after a new session",
       [&] {
         listaWifi();
         scriviSessione(sessione(6), "sessione 6\n");
         dati_.carica();
       },
       [&] { return wifi("CancellaFile,0\n", "FileCancellato\n"); },
       "FileCancellato\n",
       {1, 2, 3, 4, 6}},
      {"the list of the WiFi's earlier connection: a deletion",
       [&] {
         listaWifi();
         nuovaConnessione();
       },
       [&] { return wifi("CancellaFile,0\n", "FileCancellato\n"); },
       "FileCancellato\n",
       {1, 2, 3, 4}},
      {"the list of the WiFi's earlier connection: a download",
       [&] {
         listaWifi();
         nuovaConnessione();
       },
       [&] { return wifi("DownloadFile,1\n", "FineDownloadFile\n"); }, "sessione 4\nFineDownloadFile\n",
       tutte},
      {"the WiFi with no list of its own", [&] { cavo("$ListaFile\n"); },
       [&] { return wifi("CancellaFile,0\n", "FileCancellato\n"); }, "FileCancellato\n", tutte},
      {"the cable with no list of its own", [&] { listaWifi(); }, [&] { return cavo("$CancellaFile,0\r"); },
       "$FileCancellato\n\r", tutte},
      {"the cable's list of an earlier opening",
       [&] {
         cavo("$ListaFile\n");
         ricollega();
       },
       [&] { return cavo("$CancellaFile,0\r"); },
       "$FileCancellato\n\r",
       {1, 2, 3, 4}},
      {"the cable after the WiFi's renumbering",
       [&] {
         cavo("$ListaFile\n");
         listaWifi();
         wifi("CancellaFile,0\n", "FileCancellato\n");
         listaWifi();
       },
       [&] { return cavo("$CancellaFile,1\r"); },
       "$FileCancellato\n\r",
       {1, 2, 3}},
      {"the cable's copy of a session gone since its list",
       [&] {
         cavo("$ListaFile\n");
         listaWifi();
         wifi("CancellaFile,0\n", "FileCancellato\n");
       },
       [&] { return cavo("$DownloadFileOld,0\r"); },
       "$NO_CHIAVETTA\n\r",
       {1, 2, 3, 4}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    // Each link's last list an empty one, on a connection and an opening of
    // their own: neither names a session of the five.
    QDir(QString::fromStdString(root() + "/home/root/dati")).removeRecursively();
    QDir().mkpath(QString::fromStdString(root() + "/home/root/dati"));
    ricollega();
    cavo("$ListaFile\n");
    nuovaConnessione();
    listaWifi();
    cinqueSessioni();
    c.prima();
    EXPECT_EQ(c.comando(), c.risposta);
    EXPECT_EQ(restano(), c.restano);
  }
}

// A PC side that floods the cable with commands: each kind of line they
// make the dashboard log is written at most once a second.
TEST_F(CableCommandsTest, APcSideCannotFillTheStoreThroughTheLog) {
  {
    // Each command word is a kind of its own: none hides another.
    const LogCapture log;
    scambia("$Monta\r$Smonta\r");
    for (const char* riga : {"DEBUG: ricevuto $Monta", "DEBUG: ricevuto $Smonta", "DEBUG: ricevuto Ready"})
      EXPECT_TRUE(log.contains(riga)) << riga;
  }
  // The session being recorded, asked for again and again.
  FileSessione registrazione;
  ASSERT_TRUE(registrazione.apri(root() + "/home/root/dati/" + kSessione + ".dat"));
  ASSERT_EQ(scambia("$ListaFile\n").substr(0, 8), "Mugello,");
  std::string flusso;
  for (int i = 0; i < 1000; ++i) flusso += "$CancellaFile,0\r";
  {
    const LogCapture log;
    QElapsedTimer orologio;
    orologio.start();
    scambia(flusso);
    const qint64 secondi = orologio.elapsed() / 1000;
    EXPECT_TRUE(exists("/home/root/dati/" + kSessione + ".dat"));
    // The command, the refusal and its failure, Ready.
    EXPECT_LE(log.lines().size(), std::size_t(4 * (secondi + 2)));
  }
  flusso.clear();
  for (int i = 0; i < 1000; ++i) flusso += "$CancellaFile,99\r" + std::string(300, 'x') + "\rReady\r";
  QElapsedTimer orologio;
  orologio.start();
  const LogCapture log;
  const std::string risposte = scambia(flusso);
  const qint64 secondi = orologio.elapsed() / 1000;
  EXPECT_EQ(risposte.size(),
            1000 * (std::string("$FileCancellato\n\r").size() + std::string("Ready\n\r").size()));
  // Three kinds: the command received, the session that is none, Ready.
  EXPECT_LE(log.lines().size(), std::size_t(3 * (secondi + 2)));
}

}  // namespace
