// The data logger's program on boardsim with a USB key, as it is used: no
// one looks at it, the key brings its settings and takes the current ones
// away, a ride goes to the device and the key alike, and a power-off copies
// what the key lacks, telling the PC cable how far it got.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/Edition.h"
#include "tests/support/BoardsimProgramTest.h"

namespace {

constexpr int kAttesaMs = 30000;
constexpr int kCorsaMs = 90000;
constexpr const char* kKey = "/dev/sda1";
// A CAN channel named as no preset names one: it must come from the key.
constexpr const char* kCanDallaChiavetta =
    "canale1=2,GIRI CHIAVETTA,1,1.000000,0.000000,0,256,1,0,1111111111111111,0,0,8,0,1\n";

std::size_t conta(const std::string& testo, const std::string& cosa) {
  std::size_t n = 0;
  for (std::size_t i = testo.find(cosa); i != std::string::npos; i = testo.find(cosa, i + 1)) ++n;
  return n;
}

std::vector<std::string> campiNome(const QString& nome) {
  std::vector<std::string> campi;
  for (const QString& c : QString(nome).remove(".dat").split('_')) campi.push_back(c.toStdString());
  return campi;
}

class VandrelBoardsim : public BoardsimProgramTest {
 protected:
  VandrelBoardsim() : BoardsimProgramTest("/vandrel.log") {}
  void SetUp() override {
    BoardsimProgramTest::SetUp();
    if (!Edition::dataLogger || std::string(KELVRA_VANDREL).empty())
      GTEST_SKIP() << "the data logger's program, from its own test program";
  }
  void TearDown() override {
    if (cavo_ >= 0) ::close(cavo_);
    BoardsimProgramTest::TearDown();
  }
  // boardsim with the scenario and a command FIFO, then the program.
  // Again after a power-off, the board booting too.
  void avvia(const std::string& scenario, const QStringList& opzioni) {
    const std::string comandi = root() + "/comandi";
    ASSERT_TRUE(::mkfifo(comandi.c_str(), 0600) == 0 || errno == EEXIST);
    ASSERT_TRUE(
        avviaBoardsim(scenario, QStringList{"--commands", QString::fromStdString(comandi)} + opzioni));
    ASSERT_TRUE(avviaProgramma(KELVRA_VANDREL));
  }
  // A command to boardsim, played at once.
  void comanda(const std::string& riga) {
    const int fd = ::open((root() + "/comandi").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    const std::string testo = riga + "\n";
    EXPECT_EQ(::write(fd, testo.data(), testo.size()), ssize_t(testo.size()));
    ::close(fd);
  }
  // The PC's end of the cable, opened raw: what the program sends is lost
  // while nobody reads it.
  void apriCavo() {
    cavo_ = ::open((root() + "/boardsim/cable").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(cavo_, 0);
    termios modo{};
    ASSERT_EQ(::tcgetattr(cavo_, &modo), 0);
    ::cfmakeraw(&modo);
    ASSERT_EQ(::tcsetattr(cavo_, TCSANOW, &modo), 0);
  }
  void leggiCavo() {
    char blocco[4096];
    for (ssize_t n; cavo_ >= 0 && (n = ::read(cavo_, blocco, sizeof blocco)) > 0;) dalCavo_.append(blocco, n);
  }
  // The program ends with the power-off; the cable is read meanwhile.
  bool finisce(int attesaMs) {
    return QTest::qWaitFor(
        [&] {
          leggiCavo();
          return programma_.state() == QProcess::NotRunning;
        },
        attesaMs);
  }
  // A file whose size has held for a while: its writer is done with it.
  std::string fermo(const std::string& percorso) {
    std::string contenuto;
    EXPECT_TRUE(fileFermo(percorso, contenuto, kAttesaMs)) << percorso << " still growing";
    return contenuto;
  }

  // The PC's end of the cable, served by the program once it answers.
  void collegaCavo() {
    ASSERT_TRUE(QTest::qWaitFor([&] { return exists("/dev/ttyUSB0"); }, kAttesaMs));
    apriCavo();
    QElapsedTimer richiesta;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          // Asked again now and then: what is sent before the program reads is lost.
          if (!richiesta.isValid() || richiesta.elapsed() > 1000) {
            EXPECT_EQ(::write(cavo_, "RiceviSettaggi\n", 15), 15);
            richiesta.start();
          }
          leggiCavo();
          return dalCavo_.find("FineSettaggi") != std::string::npos;
        },
        kAttesaMs))
        << dalCavo_;
    dalCavo_.clear();
  }
  // The session copies on the key (at this board path), by file name.
  std::map<std::string, std::string> copieSullaChiavetta(const std::string& chiavetta) const {
    std::map<std::string, std::string> copie;
    QDirIterator it(QString::fromStdString(root() + chiavetta + "/Dati"), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString percorso = it.next();
      copie[it.fileName().toStdString()] = readFile(percorso.mid(int(root().size())).toStdString());
    }
    return copie;
  }
  std::string settaggioAcquisizione(const std::string& chiave) const {
    const std::string testo = "\n" + readFile("/home/root/settings/acquisitionSettings.cfg");
    const std::size_t inizio = testo.find("\n" + chiave + "=");
    if (inizio == std::string::npos) return "";
    const std::size_t valore = inizio + chiave.size() + 2;
    return testo.substr(valore, testo.find('\n', valore) - valore);
  }

  int cavo_ = -1;
  std::string dalCavo_;
};

TEST_F(VandrelBoardsim, SettingsFromTheKeyARideOnTheDeviceAndTheKeyAlikeAndOnePowerOff) {
  writeFile("/home/root/settings/acquisitionSettings.cfg",
            "autoStartCriteria=1\nminSpeed=20\nacquisitionFrequency=10\ntipoMemoria=1\n");
  writeFile(std::string(kKey) + "/Vandrel_New_Settings/canSettings.cfg", kCanDallaChiavetta);
  // The harness brings the motorcycle's first bus to can1.
  avvia("can-swap\nat 0 usb in\n", {"--gps-laps", "1", "--gps-hold", "4", "--gps-pace", "4"});

  // Stage 3 with the key: the CAN settings taken, the four current files left.
  ASSERT_TRUE(nelLog("START: fine gestione settaggi Vosk", kAttesaMs)) << log();
  EXPECT_NE(readFile("/home/root/settings/canSettings.cfg").find("GIRI CHIAVETTA"), std::string::npos);
  EXPECT_FALSE(exists(std::string(kKey) + "/Vandrel_New_Settings/canSettings.cfg")) << "taken from the key";
  for (const char* nome :
       {"conversionSettings.cfg", "acquisitionSettings.cfg", "opzioniSettings.cfg", "canSettings.cfg"})
    EXPECT_TRUE(exists(std::string(kKey) + "/Vandrel_Current_Settings/" + nome)) << nome;
  EXPECT_NE(readFile(std::string(kKey) + "/Vandrel_Current_Settings/canSettings.cfg").find("GIRI CHIAVETTA"),
            std::string::npos);
  // The first start: only the sessions from now on are not yet on the key.
  EXPECT_NE(readFile("/home/root/settings/acquisitionSettings.cfg").find("ultimaSessioneSalvata=0"),
            std::string::npos);
  // Both buses listen only, line 1 on can1.
  const std::string avvio = log();
  const std::size_t can1 = avvio.find("ip link set up can1 type can bitrate ");
  const std::size_t can0 = avvio.find("ip link set up can0 type can bitrate ");
  ASSERT_NE(can1, std::string::npos);
  ASSERT_NE(can0, std::string::npos);
  EXPECT_LT(can1, can0);
  for (std::size_t inizio : {can1, can0}) {
    const std::string riga = avvio.substr(inizio, avvio.find('\n', inizio) - inizio);
    EXPECT_TRUE(
        QRegularExpression("^ip link set up can[01] type can bitrate \\d+ restart-ms 100 listen-only on$")
            .match(QString::fromStdString(riga))
            .hasMatch())
        << riga;
  }

  // One lap, then standing still: the recording ends, its files closed.
  ASSERT_TRUE(nelLog("Cockpit:Fermo registrazione:", kCorsaMs)) << log();
  ASSERT_TRUE(nelLog("DataLogger: chiavetta montata-1", kAttesaMs));
  const QStringList interni =
      QDir(QString::fromStdString(root() + "/home/root/dati")).entryList({"*.dat"}, QDir::Files, QDir::Name);
  const QStringList chiavetta =
      QDir(QString::fromStdString(root() + kKey)).entryList({"*.dat"}, QDir::Files, QDir::Name);
  ASSERT_FALSE(interni.isEmpty());
  ASSERT_FALSE(chiavetta.isEmpty());
  // Each session's key file holds the lines of its internal parts, joined.
  std::map<std::string, std::string> sessioni;
  for (const QString& nome : interni) {
    const std::vector<std::string> c = campiNome(nome);
    ASSERT_GE(c.size(), 4u) << nome.toStdString();
    sessioni[c[3]] += fermo("/home/root/dati/" + nome.toStdString());
  }
  ASSERT_EQ(std::size_t(chiavetta.size()), sessioni.size()) << chiavetta.join(' ').toStdString();
  for (const QString& nome : chiavetta) {
    SCOPED_TRACE(nome.toStdString());
    const std::vector<std::string> c = campiNome(nome);
    ASSERT_EQ(c.size(), 5u) << "session, prefix, circuit, date, time";
    EXPECT_EQ(c[1], "Ostrel");
    ASSERT_EQ(sessioni.count(c[0]), 1u);
    const std::string copia = fermo(std::string(kKey) + "/" + nome.toStdString());
    EXPECT_GT(copia.size(), 1000u);
    EXPECT_EQ(conta(copia, "$TYPE_VANDREL,\n"), 1u);
    EXPECT_TRUE(copia == sessioni[c[0]])
        << copia.size() << " bytes on the key, " << sessioni[c[0]].size() << " on the device";
  }

  // The power-off: once, whatever the board keeps reporting; nothing to copy
  // with this memory type.
  comanda("power off");
  ASSERT_TRUE(finisce(kAttesaMs)) << log();
  const std::string fine = log();
  EXPECT_EQ(conta(fine, "Spengo il sistema"), 1u);
  EXPECT_EQ(conta(fine, "eseguito poweroff"), 1u);
  EXPECT_EQ(fine.find("Scarico ultime sessioni su chiavetta"), std::string::npos);
  EXPECT_FALSE(exists(std::string(kKey) + "/Dati"));
}

TEST_F(VandrelBoardsim, APowerOffCopiesOnlyTheSessionsTheKeyLacksAndTellsTheCable) {
  constexpr int kSessioni = 12;
  constexpr int kGiaCopiate = 2;
  constexpr std::size_t kByte = 163840;
  writeFile("/home/root/settings/acquisitionSettings.cfg",
            "autoStartCriteria=1\nminSpeed=20\ntipoMemoria=3\nultimaSessioneSalvata=" +
                std::to_string(kGiaCopiate) + "\n");
  for (int s = 1; s <= kSessioni; ++s)
    writeFile(
        "/home/root/dati/Prova_27122026_10" + std::to_string(10 + s) + "00_" + std::to_string(s) + ".dat",
        std::string(kByte, char('a' + s)));
  // boardsim starts with the key pulled out, its files kept beside it.
  writeFile(std::string(kKey) + "/.keep", "");
  // The rider never moves: no session is recorded meanwhile.
  avvia("cable in\nat 0 usb in\n", {"--gps-hold", "600"});
  ASSERT_TRUE(nelLog("START: fine gestione settaggi Vosk", kAttesaMs)) << log();
  // The program serves its end of the cable before the power goes.
  collegaCavo();

  QElapsedTimer spegnimento;
  spegnimento.start();
  comanda("power off");
  ASSERT_TRUE(finisce(kCorsaMs)) << log();
  const qint64 durataMs = spegnimento.elapsed();
  const std::string fine = log();
  EXPECT_EQ(conta(fine, "Spengo il sistema"), 1u);
  EXPECT_EQ(conta(fine, "eseguito poweroff"), 1u);

  // Sessions 3 to 12 on the key, each whole; 1 and 2 were copied before.
  std::vector<std::string> copiate;
  QDirIterator it(QString::fromStdString(root() + kKey + "/Dati"), {"*.dat"}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString percorso = it.next();
    const std::string contenuto = readFile(percorso.mid(int(root().size())).toStdString());
    EXPECT_EQ(contenuto.size(), kByte) << percorso.toStdString();
    copiate.push_back(it.fileName().split('_').front().toStdString());
  }
  std::sort(copiate.begin(), copiate.end(),
            [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
  std::vector<std::string> attese;
  for (int s = kGiaCopiate + 1; s <= kSessioni; ++s) attese.push_back(std::to_string(s));
  EXPECT_EQ(copiate, attese);
  EXPECT_NE(readFile("/home/root/settings/acquisitionSettings.cfg")
                .find("ultimaSessioneSalvata=" + std::to_string(kSessioni)),
            std::string::npos);

  // Each copy's progress on the cable, by 16384-byte chunks: 0 to 90, never 100.
  const QStringList righe = QString::fromStdString(dalCavo_).split(QRegularExpression("[\r\n]+"));
  std::vector<int> percentuali;
  for (const QString& r : righe)
    if (r.startsWith("$Perc,")) percentuali.push_back(r.section(',', 1, 1).toInt());
  ASSERT_FALSE(percentuali.empty()) << dalCavo_;
  EXPECT_EQ(std::count(percentuali.begin(), percentuali.end(), 100), 0);
  EXPECT_EQ(*std::max_element(percentuali.begin(), percentuali.end()), 90);
  EXPECT_EQ(std::count(percentuali.begin(), percentuali.end(), 90), kSessioni - kGiaCopiate);
  std::printf(
      "power-off with %d sessions of %zu bytes to copy: %lld ms from the power-off report to the end\n",
      kSessioni - kGiaCopiate, kByte, static_cast<long long>(durataMs));
}

// The ride just recorded is on the key when the rider takes it away: the
// power-off stops the recording, and the copy reads the data folder again.
TEST_F(VandrelBoardsim, APowerOffDuringARideCopiesThatRideToTheKeyWhole) {
  writeFile("/home/root/settings/acquisitionSettings.cfg",
            "autoStartCriteria=1\nminSpeed=20\ntipoMemoria=3\n");
  writeFile(std::string(kKey) + "/.keep", "");
  avvia("can-swap\ncable in\nat 0 usb in\n", {"--gps-laps", "5", "--gps-pace", "4"});
  ASSERT_TRUE(nelLog("START: fine gestione settaggi Vosk", kAttesaMs)) << log();
  EXPECT_EQ(settaggioAcquisizione("ultimaSessioneSalvata"), "0") << "no session before this run";
  collegaCavo();

  // Riding, the recording well under way (a few 16384-byte chunks to copy): then the power goes.
  const QDir dati(QString::fromStdString(root() + "/home/root/dati"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        leggiCavo();
        qint64 byte = 0;
        for (const QFileInfo& f : dati.entryInfoList({"*.dat"}, QDir::Files)) byte += f.size();
        return byte > 60000;
      },
      kCorsaMs))
      << log();
  EXPECT_EQ(log().find("Cockpit:Fermo registrazione:"), std::string::npos) << "still recording";
  comanda("power off");
  ASSERT_TRUE(finisce(kAttesaMs)) << log();
  const std::string fine = log();
  EXPECT_EQ(conta(fine, "eseguito poweroff"), 1u);
  EXPECT_LT(fine.find("Logger: file di sessione chiuso"), fine.find("Scarico ultime sessioni su chiavetta"));

  // Every session of the run on the key, its parts joined, byte for byte.
  std::map<std::string, std::string> sessioni;
  int ultima = 0;
  for (const QString& nome : dati.entryList({"*.dat"}, QDir::Files, QDir::Name)) {
    const std::vector<std::string> c = campiNome(nome);
    ASSERT_GE(c.size(), 4u) << nome.toStdString();
    sessioni[c[3]] += readFile("/home/root/dati/" + nome.toStdString());
    ultima = std::max(ultima, std::stoi(c[3]));
  }
  ASSERT_FALSE(sessioni.empty());
  std::map<std::string, std::string> copie;
  for (const auto& [nome, contenuto] : copieSullaChiavetta(kKey))
    copie[campiNome(QString::fromStdString(nome))[0]] = contenuto;
  ASSERT_EQ(copie.size(), sessioni.size());
  for (const auto& [numero, contenuto] : sessioni) {
    SCOPED_TRACE("session " + numero);
    EXPECT_GT(contenuto.size(), 1000u);
    EXPECT_TRUE(copie[numero] == contenuto)
        << copie[numero].size() << " bytes on the key, " << contenuto.size() << " on the device";
  }
  EXPECT_EQ(settaggioAcquisizione("ultimaSessioneSalvata"), std::to_string(ultima));
  EXPECT_NE(dalCavo_.find("$Perc,"), std::string::npos) << "the copy's progress on the cable";
}

// A key pulled while the power-off copies the sessions it lacks: what was
// copied stays whole, the mark stays, and the next power-off copies every
// session that is not there, so that the key holds them all.
TEST_F(VandrelBoardsim, AKeyPulledDuringTheCopyGetsEverySessionAtTheNextPowerOff) {
  constexpr int kSessioni = 8;
  constexpr std::size_t kByte = 3 * 1024 * 1024;
  writeFile("/home/root/settings/acquisitionSettings.cfg",
            "autoStartCriteria=1\nminSpeed=20\ntipoMemoria=3\nultimaSessioneSalvata=0\n");
  std::map<std::string, std::string> attese;
  for (int s = 1; s <= kSessioni; ++s) {
    const std::string ora = "10" + std::to_string(10 + s) + "00";
    std::string contenuto(kByte, char('a' + s));
    contenuto[s] = '\n';
    writeFile("/home/root/dati/Prova_27122026_" + ora + "_" + std::to_string(s) + ".dat", contenuto);
    attese[std::to_string(s) + "_Ostrel_Prova_27122026_" + ora + ".dat"] = contenuto;
  }
  writeFile(std::string(kKey) + "/.keep", "");
  const std::string scenario = "at 0 usb in\n";
  const QStringList fermo = {"--gps-hold", "600"};
  avvia(scenario, fermo);
  ASSERT_TRUE(nelLog("START: fine gestione settaggi Vosk", kAttesaMs)) << log();

  // Pulled as soon as the newest session, copied first, is on the key: the
  // next one, as large, takes far longer to copy than the pull to come.
  comanda("power off");
  const std::string primaCopia = root() + kKey + "/Dati/Prova_27122026/8_Ostrel_Prova_27122026_101800.dat";
  QElapsedTimer attesa;
  attesa.start();
  while (!QFileInfo::exists(QString::fromStdString(primaCopia)) && attesa.elapsed() < kCorsaMs &&
         programma_.state() != QProcess::NotRunning)
    ::usleep(200);
  comanda("usb out");
  ASSERT_TRUE(finisce(kCorsaMs)) << log();
  const std::map<std::string, std::string> dopoIlPrimo = copieSullaChiavetta("/boardsim/usbkey");
  ASSERT_EQ(dopoIlPrimo.count("8_Ostrel_Prova_27122026_101800.dat"), 1u);
  EXPECT_LT(dopoIlPrimo.size(), std::size_t(kSessioni)) << "the pull came too late to cut the copy";
  for (const auto& [nome, contenuto] : dopoIlPrimo) {
    SCOPED_TRACE(nome);
    ASSERT_EQ(attese.count(nome), 1u) << "no partial copy";
    EXPECT_TRUE(contenuto == attese[nome]);
  }
  std::printf("the key pulled with %zu of %d sessions on it\n", dopoIlPrimo.size(), kSessioni);
  EXPECT_EQ(settaggioAcquisizione("ultimaSessioneSalvata"), "0");

  // The next run, the key in again: a power-off and nothing else.
  sim_.ferma();
  avvia(scenario, fermo);
  ASSERT_TRUE(nelLog("START: fine gestione settaggi Vosk", kAttesaMs)) << log();
  comanda("power off");
  ASSERT_TRUE(finisce(kCorsaMs)) << log();
  const std::map<std::string, std::string> copie = copieSullaChiavetta(kKey);
  EXPECT_EQ(copie.size(), attese.size());
  for (const auto& [nome, contenuto] : attese) {
    SCOPED_TRACE(nome);
    ASSERT_EQ(copie.count(nome), 1u);
    EXPECT_TRUE(copie.at(nome) == contenuto);
  }
  EXPECT_EQ(settaggioAcquisizione("ultimaSessioneSalvata"), std::to_string(kSessioni));
}

}  // namespace
