#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "acquisition/DataFileManager.h"
#include "acquisition/FileSessione.h"
#include "core/AcquisitionSettings.h"
#include "core/OpzioniSettings.h"
#include "net/CableThread.h"
#include "net/ServerWifi.h"
#include "net/SettingsLines.h"
#include "net/SettingsReapply.h"
#include "platform/PseudoTerminal.h"
#include "tests/net/PcLinkFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QueuedSignals.h"

namespace {

constexpr int kAttesaMs = 10000;

// A client of its own, on the system's sockets: what it does happens at
// once, whatever the test's event loop (which serves the server) is doing.
class RawClient {
 public:
  explicit RawClient(quint16 porta) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(porta);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connesso_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (connesso_) ::fcntl(fd_, F_SETFL, O_NONBLOCK);
  }
  ~RawClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool connesso() const { return connesso_; }
  // Sends, then what comes back (the event loop running) until it ends with
  // `fine`, or the link is closed or reset.
  QByteArray scambia(const QByteArray& invio, const QByteArray& fine) {
    if (::send(fd_, invio.constData(), static_cast<std::size_t>(invio.size()), MSG_NOSIGNAL) != invio.size())
      return {};
    QByteArray ricevuto;
    bool finito = false;
    // What came within the time: the test tells whether it was the answer.
    (void)QTest::qWaitFor(
        [&] {
          char dati[4096];
          const ssize_t n = ::recv(fd_, dati, sizeof dati, 0);
          if (n > 0) ricevuto.append(dati, static_cast<int>(n));
          finito = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
          return finito || ricevuto.endsWith(fine);
        },
        kAttesaMs);
    return ricevuto;
  }
  // Connects, sends and closes at once, never reading: closed, or reset
  // (SO_LINGER 0).
  static bool inviaEChiudi(quint16 porta, const QByteArray& invio, bool reset) {
    RawClient c(porta);
    if (!c.connesso()) return false;
    if (::send(c.fd_, invio.constData(), static_cast<std::size_t>(invio.size()), MSG_NOSIGNAL) !=
        invio.size())
      return false;
    if (reset) {
      const linger l{1, 0};
      ::setsockopt(c.fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    return true;
  }

 private:
  int fd_;
  bool connesso_ = false;
};

const std::string kSessione = "Mugello_12052019_101500_7";
const QByteArray kTraguardi = "t,1,Mugello,4350.1234,N,01115.4321,E,090,\n";

class ServerWifiTest : public PcLinkTest {
 protected:
  void SetUp() override {
    PcLinkTest::SetUp();
    cockpit_.righeCircuiti = {kTraguardi.toStdString()};
    server_.setDataFileManager(&dati_);
    ASSERT_NE(server_.porta(), 0);
  }
  // A session file of n lines "<tag> line <i>".
  std::string righe(const std::string& tag, int n) const {
    std::string testo;
    for (int i = 0; i < n; ++i) testo += tag + " line " + std::to_string(i) + "\n";
    return testo;
  }
  // The reply that closes a check: the circuit lines and their end.
  static QByteArray traguardi() { return kTraguardi + "FineTraguardi\n"; }
  // A circuits-file record of circuit n.
  static QByteArray circuito(int n) {
    return "Circuito:Circuito " + QByteArray::number(n) + ";4350.1234,N;01115.4321,E;090;\n";
  }
  static QByteArray caricamento(int quanti, const QByteArray& extra = {}) {
    QByteArray righe = "CircuitiInizio\n";
    for (int n = 0; n < quanti; ++n) righe += circuito(n);
    return righe + extra + "CircuitiFine\n";
  }

  DataFileManager dati_;
  ServerWifi server_{cockpit_};
};

TEST_F(ServerWifiTest, EachCommandIsAnsweredByteForByte) {
  acquisitionSettings.setPrefisso("Gara");
  scriviSessione(kSessione + ".dat", "a\nb\n" + std::string(3000, 'x') + "\n");
  const QByteArray sessione = "a\nb\n" + QByteArray(3000, 'x') + "\nFineDownloadFile\n";
  const struct {
    const char* what;
    QByteArray invio;
    QByteArray risposta;
  } casi[] = {
      {"the session list", "ListaFile\n",
       "Mugello,2019/05/12,2,7_Gara_Mugello_12052019_101500.dat,101500,7,\nFineLista\n"},
      {"a list request ended by CR LF gets nothing", "ListaFile\r\n", ""},
      {"the circuits' lines", "Traguardi\n", traguardi()},
      {"a download", "DownloadFile,0\n", sessione},
      {"a download closed by a comma", "DownloadFile,0,\n", sessione},
      {"the cable's word for a download", "DownloadFileOld,0\n", sessione},
      {"a download of no session", "DownloadFile\n", "FineDownloadFile\n"},
      {"a download of a negative session", "DownloadFile,-1\n", "FineDownloadFile\n"},
      {"a download beyond the list", "DownloadFile,99\n", "FineDownloadFile\n"},
      {"a download of no number", "DownloadFile,tre\n", "FineDownloadFile\n"},
      {"a deletion of no session", "CancellaFile\n", "FileCancellato\n"},
      {"a deletion beyond the list", "CancellaFile,99\n", "FileCancellato\n"},
      {"a deletion of a negative session", "CancellaFile,-3\n", "FileCancellato\n"},
      {"the upload's confirmation", "SettaggiInviati\n", "SettaggiRicevuti\n"},
      {"a line of no command", "Ciao\n", ""},
      {"an exit with a blank stays connected", "!exit \n", ""},
      {"a settings line gets no reply", "OptionWifiSettings,1,0,0,0,0,0,0,0,0,\n", ""},
      {"a circuits upload gets no reply", caricamento(20), ""},
  };
  Client client(server_.porta());
  ASSERT_TRUE(client.connesso());
  ASSERT_EQ(client.scambia("ListaFile\n", "FineLista\n").count('\n'), 2) << "the list the numbers count in";
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(client.scambia(c.invio + "Traguardi\n", "FineTraguardi\n"), c.risposta + traguardi());
  }
  EXPECT_TRUE(exists("/home/root/dati/" + kSessione + ".dat")) << "no deletion took place";
  EXPECT_EQ(opzioniSettings.getContrast(), 1u) << "the settings line was applied";
  EXPECT_EQ(cockpit_.importati.size(), 1u);
  EXPECT_EQ(client.socket.state(), QAbstractSocket::ConnectedState);
}

TEST_F(ServerWifiTest, TheSettingsExchange) {
  Client client(server_.porta());
  ASSERT_TRUE(client.connesso());
  const QList<QByteArray> righe = client.scambia("RiceviSettaggi\n", "FineSettaggi\n").split('\n');
  const char* prefissi[] = {
      "OptionWifiSettings,",      "VisualPistaWifiSettings,", "VisualStradaWifiSettings,",
      "AcquisitionWifiSettings,", "AlarmWifiSettings,",       "ConversionWifiSettings,",
      "CanWifiSettings;",         "SbkWifiSettings,",         "FineSettaggi"};
  ASSERT_EQ(righe.size(), 10);
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(righe[i].startsWith(prefissi[i])) << i;

  // An acquisition line: applied, its follow-ups, never in the log.
  acquisitionSettings.setPassword("wifi-secret");
  QList<QByteArray> acquisizione = righe[3].split(',');
  acquisizione = acquisizione.mid(0, 35) + acquisizione.mid(36, 5);
  acquisizione[7] = "Paddock";
  QueuedSignals<> tpms(&server_, &ServerWifi::aggiornaSensoriTpms);
  QueuedSignals<> sfondo(&server_, &ServerWifi::aggiornaSfondo);
  LogCapture log;
  EXPECT_EQ(client.scambia(acquisizione.join(',') + "\nSettaggiInviati\n", "SettaggiRicevuti\n"),
            "SettaggiRicevuti\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return sfondo.count() == 1; }, kAttesaMs));
  EXPECT_EQ(tpms.count(), 1);
  EXPECT_EQ(acquisitionSettings.getNomeRete(), "Paddock");
  EXPECT_EQ(acquisitionSettings.getPassword(), "wifi-secret");
  EXPECT_EQ(cockpit_.chiamate,
            (std::vector<std::string>{"inviaCredenziali", "inviaPrefisso", "ricaricaCredenzialiMail",
                                      "creaElencoIndirizzi", "inviaSettaggi"}));
  EXPECT_EQ(log.count("Paddock"), 0) << "settings lines stay out of the log";
  EXPECT_TRUE(log.contains("WiFi: Acquisizione importate via WiFi"));

  // A vehicle line: the board link reads the model again.
  cockpit_.chiamate.clear();
  QList<QByteArray> conversione = righe[5].split(',');
  conversione[57] = "29";
  client.scambia(conversione.join(',') + "\nTraguardi\n", "FineTraguardi\n");
  EXPECT_EQ(cockpit_.chiamate, std::vector<std::string>{"aggiornaTipoMotoI2C"});
  EXPECT_EQ(conversionSettings.getTipoMoto(), 29u);
}

TEST_F(ServerWifiTest, ASessionInThreePartsIsDownloadedWhole) {
  const struct {
    const char* nome;
    std::string contenuto;
    QByteArray inviato;
  } parti[] = {
      {"_0", righe("first", 3), "first line 0\nfirst line 1\nfirst line 2\n"},
      // A line holding a NUL goes up to it; a last line without its LF stays behind.
      {"_1", std::string("second\0hidden\n", 14) + "second line\nno end", "second\nsecond line\n"},
      {"_2", righe("third", 2), "third line 0\nthird line 1\n"},
  };
  QByteArray atteso;
  for (const auto& p : parti) {
    const std::string parte = std::string(p.nome) == "_0" ? "" : p.nome;
    scriviSessione(kSessione + parte + ".dat", p.contenuto);
    atteso += p.inviato;
  }
  // A session larger than what the link may hold queued, in two parts.
  const std::string grande = righe("large", 150000);
  const std::size_t taglio = grande.find('\n', grande.size() / 2) + 1;
  scriviSessione("Monza_13052019_090000_8.dat", grande.substr(0, taglio));
  scriviSessione("Monza_13052019_090000_8_1.dat", grande.substr(taglio));
  Client client(server_.porta());
  ASSERT_TRUE(client.connesso());
  const QByteArray lista = client.scambia("ListaFile\n", "FineLista\n");
  const int mugello = lista.startsWith("Mugello") ? 0 : 1;
  EXPECT_EQ(client.scambia("DownloadFile," + QByteArray::number(mugello) + "\n", "FineDownloadFile\n"),
            atteso + "FineDownloadFile\n");
  EXPECT_EQ(client.scambia("DownloadFile," + QByteArray::number(1 - mugello) + "\n", "FineDownloadFile\n"),
            QByteArray::fromStdString(grande) + "FineDownloadFile\n");

  // Parts removed since the list was sent: the end line alone.
  for (const char* parte : {"", "_1", "_2"})
    QFile::remove(QString::fromStdString(root() + "/home/root/dati/" + kSessione + parte + ".dat"));
  EXPECT_EQ(client.scambia("DownloadFile," + QByteArray::number(mugello) + "\n", "FineDownloadFile\n"),
            "FineDownloadFile\n");
}

TEST_F(ServerWifiTest, ADeletionRemovesEveryPartOfTheSession) {
  scriviSessione(kSessione + ".dat", "a\n");
  scriviSessione(kSessione + "_1.dat", "b\n");
  scriviSessione("Monza_13052019_090000_8.dat", "c\n");
  Client client(server_.porta());
  ASSERT_TRUE(client.connesso());
  const int mugello = client.scambia("ListaFile\n", "FineLista\n").startsWith("Mugello") ? 0 : 1;
  EXPECT_EQ(client.scambia("CancellaFile," + QByteArray::number(mugello) + "\n", "FileCancellato\n"),
            "FileCancellato\n");
  EXPECT_FALSE(exists("/home/root/dati/" + kSessione + ".dat"));
  EXPECT_FALSE(exists("/home/root/dati/" + kSessione + "_1.dat"));
  const QByteArray resto = client.scambia("ListaFile\n", "FineLista\n");
  EXPECT_TRUE(resto.startsWith("Monza,")) << resto.data();
  EXPECT_EQ(resto.count('\n'), 2);
}

// The session a recording is writing stays; the reply is the one a deletion
// that failed gets, and the next list still holds it. Finished, it goes.
TEST_F(ServerWifiTest, TheSessionBeingRecordedIsNotDeleted) {
  scriviSessione("Monza_13052019_090000_8.dat", "c\n");
  FileSessione registrazione;
  ASSERT_TRUE(registrazione.apri(root() + "/home/root/dati/Monza_13052019_090000_8.dat"));
  Client client(server_.porta());
  ASSERT_TRUE(client.connesso());
  ASSERT_TRUE(client.scambia("ListaFile\n", "FineLista\n").startsWith("Monza,"));
  LogCapture log;
  EXPECT_EQ(client.scambia("CancellaFile,0\n", "FileCancellato\n"), "FileCancellato\n");
  EXPECT_TRUE(exists("/home/root/dati/Monza_13052019_090000_8.dat"));
  EXPECT_TRUE(log.contains("DataFileManager: in registrazione, non cancellato: Monza_13052019_090000_8.dat"));
  EXPECT_TRUE(client.scambia("ListaFile\n", "FineLista\n").startsWith("Monza,"));

  registrazione.chiudi();
  EXPECT_EQ(client.scambia("CancellaFile,0\n", "FileCancellato\n"), "FileCancellato\n");
  EXPECT_FALSE(exists("/home/root/dati/Monza_13052019_090000_8.dat"));
}

TEST_F(ServerWifiTest, TwentyCircuitsReplaceTheLibraryAndNothingElseDoes) {
  // Each refusal a second after the one before: each is logged.
  qint64 adesso = 0;
  server_.setOrologio([&adesso] { return adesso; });
  Client client(server_.porta());
  ASSERT_TRUE(client.connesso());
  const QByteArray fine = "Traguardi\n";
  client.scambia(caricamento(20) + fine, "FineTraguardi\n");
  ASSERT_EQ(cockpit_.importati.size(), 1u);
  ASSERT_EQ(cockpit_.importati[0].size(), 20u);
  for (int n = 0; n < 20; ++n) EXPECT_EQ(cockpit_.importati[0][n].getName(), "Circuito " + std::to_string(n));
  // The buffer keeps them: the end line again imports them again.
  client.scambia("CircuitiFine\n" + fine, "FineTraguardi\n");
  EXPECT_EQ(cockpit_.importati.size(), 2u);

  const struct {
    const char* what;
    QByteArray righe;
  } rifiutati[] = {
      {"19 circuits", caricamento(19)},
      {"21 circuits", caricamento(21)},
      {"a name twice", caricamento(19, circuito(3))},
      {"a name with a slash", caricamento(19, "Circuito:a/b;4350.1234,N;01115.4321,E;090;\n")},
      {"a name with two dots", caricamento(19, "Circuito:..;4350.1234,N;01115.4321,E;090;\n")},
      {"a name with a control character", caricamento(19, "Circuito:a\tb;4350.1234,N;01115.4321,E;090;\n")},
  };
  for (const auto& c : rifiutati) {
    SCOPED_TRACE(c.what);
    adesso += 1000;
    LogCapture log;
    // The lines behind a refused end line are handled at once.
    EXPECT_EQ(client.scambia(c.righe + "ListaFile\n", "FineLista\n"), "FineLista\n");
    EXPECT_EQ(cockpit_.importati.size(), 2u);
    EXPECT_TRUE(log.contains("circuiti ricevuti rifiutati"));
    // Refused: emptied.
    client.scambia("CircuitiFine\n" + fine, "FineTraguardi\n");
    EXPECT_EQ(cockpit_.importati.size(), 2u);
  }

  // An upload may span connections.
  client.scambia(caricamento(10).replace("CircuitiFine\n", "") + "!exit\n", "");
  ASSERT_TRUE(client.chiuso());
  Client dopo(server_.porta());
  ASSERT_TRUE(dopo.connesso());
  QByteArray resto;
  for (int n = 10; n < 20; ++n) resto += circuito(n);
  dopo.scambia(resto + "CircuitiFine\n" + fine, "FineTraguardi\n");
  EXPECT_EQ(cockpit_.importati.size(), 3u);
}

TEST_F(ServerWifiTest, OneClientAtATimeAndASilentOneGivesWay) {
  qint64 adesso = 0;
  server_.setOrologio([&adesso] { return adesso; });
  Client primo(server_.porta());
  ASSERT_TRUE(primo.connesso());
  EXPECT_EQ(primo.scambia("ListaFile\n", "FineLista\n"), "FineLista\n");

  Client secondo(server_.porta());
  EXPECT_TRUE(secondo.chiuso()) << "refused while the first is served";
  adesso += ServerWifi::kSilenzioMs;
  Client terzo(server_.porta());
  EXPECT_TRUE(terzo.chiuso()) << "the first has not been silent for longer";

  adesso += 1;
  Client quarto(server_.porta());
  ASSERT_TRUE(quarto.connesso());
  EXPECT_EQ(quarto.scambia("ListaFile\n", "FineLista\n"), "FineLista\n");
  EXPECT_TRUE(primo.chiuso()) << "the silent one was let go";

  // "!exit" closes; the next client is served.
  quarto.socket.write("!exit\n");
  EXPECT_TRUE(quarto.chiuso());
  Client quinto(server_.porta());
  ASSERT_TRUE(quinto.connesso());
  EXPECT_EQ(quinto.scambia("ListaFile\n", "FineLista\n"), "FineLista\n");
}

// A client that closes and connects again at once arrives before the end
// of its old link has been seen: it is served all the same.
TEST_F(ServerWifiTest, AClientThatClosesAndConnectsAgainAtOnceIsServedEveryTime) {
  const struct {
    const char* what;
    bool aborted;
  } casi[] = {{"closed", false}, {"aborted", true}};
  Client primo(server_.porta());
  ASSERT_TRUE(primo.connesso());
  const QByteArray lista = primo.scambia("ListaFile\n", "FineLista\n");
  primo.socket.abort();
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < 30; ++i) {
      Client client(server_.porta());
      ASSERT_TRUE(client.connesso()) << i;
      ASSERT_EQ(client.scambia("ListaFile\n", "FineLista\n"), lista) << i;
      if (c.aborted)
        client.socket.abort();
      else
        client.socket.disconnectFromHost();
    }
  }
}

// A flood of costly lines is handled a round at a time, and a round ends
// once it has taken kGiroMs: the event loop (the race screen, the packets,
// the GPS) runs between every two such lines, however many come at once.
TEST_F(ServerWifiTest, CostlyLinesNeverHoldTheGuiThreadLongerThanARound) {
  qint64 adesso = 0;
  server_.setOrologio([&adesso] { return adesso; });
  // The event loop's turns, as the events posted to it (packets, GPS fixes)
  // see them, and the turn each line ran in.
  int giro = 0;
  QObject contesto;
  std::function<void()> battito = [&] {
    ++giro;
    QMetaObject::invokeMethod(&contesto, battito, Qt::QueuedConnection);
  };
  battito();
  std::vector<int> giroDi;
  cockpit_.lavoro = [&] {
    giroDi.push_back(giro);
    adesso += 4 * ServerWifi::kGiroMs;
  };
  QByteArray flusso;
  QByteArray risposte;
  for (int i = 0; i < 20; ++i) {
    flusso += "Traguardi\n";
    risposte += traguardi();
  }
  Client client(server_.porta());
  ASSERT_TRUE(client.connesso());
  client.socket.write(flusso);
  QByteArray ricevuto;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        ricevuto += client.socket.readAll();
        return ricevuto.size() >= risposte.size();
      },
      kAttesaMs));
  EXPECT_EQ(ricevuto, risposte);
  ASSERT_EQ(giroDi.size(), 20u);
  for (std::size_t i = 1; i < giroDi.size(); ++i) EXPECT_GT(giroDi[i], giroDi[i - 1]) << i;
}

// The settings made anew after an upload are the same whatever the number
// of requests: each is answered at once, and the work runs at once for the
// first, then once at the end of the second for all that came within it.
TEST_F(ServerWifiTest, AFloodOfSettingsUploadEndsCostsOneReapplyASecond) {
  qint64 adesso = 0;
  server_.setOrologio([&adesso] { return adesso; });
  QueuedSignals<> sfondo(&server_, &ServerWifi::aggiornaSfondo);
  const auto volte = [this] {
    return std::count(cockpit_.chiamate.begin(), cockpit_.chiamate.end(), std::string("inviaSettaggi"));
  };
  QByteArray flusso;
  QByteArray risposte;
  for (int i = 0; i < 100; ++i) {
    flusso += "SettaggiInviati\n";
    risposte += "SettaggiRicevuti\n";
  }
  Client client(server_.porta());
  ASSERT_TRUE(client.connesso());
  EXPECT_EQ(client.scambia("SettaggiInviati\n", "SettaggiRicevuti\n"), "SettaggiRicevuti\n");
  EXPECT_EQ(volte(), 1) << "the first at once";
  EXPECT_EQ(client.scambia(flusso, risposte), risposte);
  EXPECT_EQ(volte(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return volte() == 2 && sfondo.count() == 2; }, kAttesaMs));
  EXPECT_EQ(cockpit_.chiamate, (std::vector<std::string>{"creaElencoIndirizzi", "inviaSettaggi",
                                                         "creaElencoIndirizzi", "inviaSettaggi"}));
  // A second after the last run, a request runs at once again.
  adesso += SettingsReapply::kIntervalloMs;
  client.scambia("SettaggiInviati\n", "SettaggiRicevuti\n");
  EXPECT_EQ(volte(), 3);
}

// A client that sends and closes without reading what it was answered is
// gone, however its end is seen (its close, the reset its host answers the
// reply with): the client after it is served every time, never reset.
TEST_F(ServerWifiTest, AClientThatClosesWithoutReadingLeavesTheNextOneServed) {
  scriviSessione(kSessione + ".dat", "a\n");
  const struct {
    const char* what;
    QByteArray invio;
    bool reset;
  } casi[] = {
      {"a list, closed", "ListaFile\n", false},
      {"a list, reset", "ListaFile\n", true},
      {"the settings, closed", "RiceviSettaggi\n", false},
      {"a download, closed", "ListaFile\nDownloadFile,0\n", false},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    int resettati = 0;
    for (int i = 0; i < 40; ++i) {
      ASSERT_TRUE(RawClient::inviaEChiudi(server_.porta(), c.invio, c.reset));
      RawClient dopo(server_.porta());
      ASSERT_TRUE(dopo.connesso());
      const QByteArray risposta = dopo.scambia("Traguardi\n", "FineTraguardi\n");
      if (!risposta.endsWith("FineTraguardi\n")) ++resettati;
    }
    EXPECT_EQ(resettati, 0);
  }
}

// Whatever a client sends, and however often it connects, each kind of
// line it makes the server log (each command word its own) is written at
// most once a second, and the next one written counts those that were not.
TEST_F(ServerWifiTest, AClientCannotFillTheStoreThroughTheLog) {
  qint64 adesso = 0;
  server_.setOrologio([&adesso] { return adesso; });
  scriviSessione(kSessione + ".dat", "a\n");
  const struct {
    const char* what;
    QByteArray riga;
    int volte;
    // Lines of one or more kinds, each logged once.
    std::size_t righe;
    // Written a second later, with the count of those that were not.
    std::string dopo;
  } casi[] = {
      {"a line of no command", "Ciao, this is not a command of the protocol\n", 5000, 1,
       "WiFi: from server: Ciao, this is not a command of the protocol (4999 not logged since the last)"},
      {"a deletion beyond the list", "CancellaFile,999\n", 5000, 2,
       "WiFi: from server: CancellaFile,999 (4999 not logged since the last)"},
      {"a download beyond the list", "DownloadFile,99\n", 5000, 4,
       "DEBUG: wifi richiesta download file (4999 not logged since the last)"},
      {"a download", "DownloadFile,0\n", 5000, 4,
       "DEBUG: WiFi: fine del file (4999 not logged since the last)"},
      {"a circuits upload that is refused", "CircuitiFine\n", 5000, 2,
       "WiFi: from server: CircuitiFine (4999 not logged since the last)"},
      {"the circuits' lines", "Traguardi\n", 5000, 2,
       "Richiesta elenco Traguardi (4999 not logged since the last)"},
      {"the upload's confirmation", "SettaggiInviati\n", 5000, 3,
       "WiFi: ricevuta richiesta settaggi ricevuti (4999 not logged since the last)"},
      {"a line too long", QByteArray(ServerWifi::kRigaMax + 1, 'x') + "\n", 100, 1, "byte scartata ("},
  };
  Client client(server_.porta());
  ASSERT_TRUE(client.connesso());
  const QByteArray lista = client.scambia("ListaFile\n", "FineLista\n");
  {
    // Three commands at once: each is logged, none hides another.
    adesso += 1000;
    LogCapture log;
    client.scambia("ListaFile\nTraguardi\nRiceviSettaggi\n", "FineSettaggi\n");
    for (const char* riga : {"WiFi: from server: ListaFile", "WiFi: from server: Traguardi",
                             "WiFi: from server: RiceviSettaggi"})
      EXPECT_EQ(log.count(riga), 1) << riga;
  }
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    adesso += 1000;
    QByteArray flusso;
    for (int i = 0; i < c.volte; ++i) flusso += c.riga;
    {
      LogCapture log;
      client.scambia(flusso + "ListaFile\n", "FineLista\n");
      // (The list that closes the check logs its kind and the rescan's two.)
      EXPECT_LE(log.lines().size(), c.righe + 3);
    }
    adesso += 1000;
    LogCapture log;
    client.scambia(c.riga + "ListaFile\n", "FineLista\n");
    EXPECT_TRUE(log.contains(c.dopo));
  }

  // Connections: the first is logged, the others counted.
  client.socket.abort();
  adesso += 1000;
  LogCapture log;
  for (int i = 0; i < 20; ++i) {
    Client via(server_.porta());
    ASSERT_TRUE(via.connesso());
    ASSERT_EQ(via.scambia("ListaFile\n", "FineLista\n"), lista);
    via.socket.abort();
  }
  EXPECT_EQ(log.count("Richiesta ricevuta connessione"), 1);
  EXPECT_EQ(log.count("Connessione,indirizzo richiedente: "), 1);
  EXPECT_LE(log.count("WiFi: Disconnesso"), 1);
}

TEST_F(ServerWifiTest, WithTheCableInEveryLineIsFirstAnsweredConnessoUsb) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.open(root() + "/dev/ttyUSB0"));
  CableThread cavo(root() + "/dev/ttyUSB0", 10);
  cavo.start();
  cockpit_.cavo = &cavo;
  ASSERT_TRUE(QTest::qWaitFor([&] { return cavo.isCollegato(); }, kAttesaMs));
  Client client(server_.porta());
  ASSERT_TRUE(client.connesso());
  EXPECT_EQ(client.scambia("ListaFile\n", "FineLista\n"), "ConnessoUsb\nFineLista\n");
  EXPECT_EQ(client.scambia("Ciao\nTraguardi\n", "FineTraguardi\n"),
            "ConnessoUsb\nConnessoUsb\n" + traguardi());
  cockpit_.cavo = nullptr;
}

TEST_F(ServerWifiTest, BadInputNeverStopsTheLink) {
  qint64 adesso = 0;
  server_.setOrologio([&adesso] { return adesso; });
  scriviSessione(kSessione + ".dat", righe("data", 100));
  // Larger than every queue between the two ends.
  scriviSessione("Monza_13052019_090000_8.dat", righe("large", 400000));
  const std::string prima = readFile("/home/root/dati/" + kSessione + ".dat");
  QByteArray binario;
  for (int b = 0; b < 256; ++b) binario += static_cast<char>(b);
  QByteArray molte;
  QByteArray risposte;
  for (int i = 0; i < 10000; ++i) {
    molte += "Traguardi\n";
    risposte += traguardi();
  }
  const struct {
    const char* what;
    QByteArray invio;
    QByteArray risposta;
  } casi[] = {
      {"binary bytes", binario + "\n", ""},
      {"a NUL ends the text", QByteArray("ListaFile\0\n", 11), ""},
      {"CR without LF is no line end", "ListaFile\rListaFile\n", ""},
      {"a megabyte without LF is dropped whole", QByteArray(1 << 20, 'x') + "ListaFile\n", ""},
      {"ten thousand lines in one segment", molte, risposte},
  };
  Client client(server_.porta());
  ASSERT_TRUE(client.connesso());
  const QByteArray lista = client.scambia("ListaFile\n", "FineLista\n");
  ASSERT_EQ(lista.count('\n'), 3);
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(client.scambia(c.invio + "ListaFile\n", "FineLista\n"), c.risposta + lista);
  }
  client.socket.write("!exit\n");
  ASSERT_TRUE(client.chiuso());

  for (int i = 0; i < 300; ++i) {
    Client via(server_.porta());
    ASSERT_TRUE(via.connesso());
    via.socket.abort();
  }

  // A client that asks for a session and never reads: the next one is
  // served once it has been silent long enough, the silence counted from
  // the moment the link stopped taking the session.
  Client fermo(server_.porta());
  fermo.socket.setReadBufferSize(4096);
  ASSERT_TRUE(fermo.connesso());
  fermo.socket.write("ListaFile\nDownloadFile," + QByteArray::number(lista.startsWith("Monza") ? 0 : 1) +
                     "\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return fermo.socket.bytesAvailable() > 0; }, kAttesaMs));
  bool servito = false;
  for (int tentativo = 0; tentativo < 100 && !servito; ++tentativo) {
    adesso += ServerWifi::kSilenzioMs + 1;
    Client dopo(server_.porta());
    ASSERT_TRUE(dopo.connesso());
    servito = dopo.scambia("ListaFile\n", "FineLista\n") == lista;
  }
  EXPECT_TRUE(servito);
  // Reading again, the first one finds its link closed.
  fermo.socket.setReadBufferSize(0);
  EXPECT_TRUE(fermo.chiuso());
  EXPECT_EQ(readFile("/home/root/dati/" + kSessione + ".dat"), prima) << "nothing lost on the device";
}

}  // namespace
