// The progress of a session copy as the data logger reports it over the
// cable, on a clock of the test's own; and the copies that report it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QProgressDialog>
#include <string>
#include <vector>

#include "acquisition/DataFileManager.h"
#include "acquisition/DownloadProgress.h"
#include "acquisition/FileSessione.h"
#include "acquisition/UsbKeyMount.h"
#include "core/AcquisitionSettings.h"
#include "core/Edition.h"
#include "platform/Mount.h"
#include "platform/RootFolder.h"
#include "sim/SimulatedUsbKey.h"
#include "tests/support/GlobalVehicleTest.h"

namespace {

struct Copia {
  std::vector<int> riportate;
  std::vector<std::uint64_t> sincronizzate;
};

// Copies `byte` in chunks, the clock moving `passoMs` a chunk (`primoMs` for the first).
Copia copia(std::int64_t byte, std::int64_t passoMs, std::int64_t primoMs) {
  Copia c;
  std::int64_t adesso = 0;
  DownloadProgress::Azioni azioni;
  azioni.trascorsoMs = [&adesso] { return adesso; };
  azioni.riporta = [&c](int p) { c.riportate.push_back(p); };
  DownloadProgress* progresso = nullptr;
  azioni.sincronizza = [&c, &progresso] { c.sincronizzate.push_back(progresso->blocchi()); };
  DownloadProgress p(byte, azioni);
  progresso = &p;
  const std::int64_t blocchi = (byte + DownloadProgress::kByteBlocco - 1) / DownloadProgress::kByteBlocco;
  for (std::int64_t i = 0; i < blocchi; ++i) {
    adesso += i == 0 ? primoMs : passoMs;
    p.bloccoScritto();
  }
  return c;
}

TEST(DownloadProgress, PercentagesFromChunksReportedWhenTheyChangeOrEvery100Ms) {
  const struct {
    const char* what;
    std::int64_t byte, passoMs, primoMs;
    // What is reported, from the first report on (all of it unless soloInizio).
    std::vector<int> riportate;
    bool soloInizio;
  } cases[] = {
      {"ten chunks: 10 to 90, never 100", 163840, 1, 1, {10, 20, 30, 40, 50, 60, 70, 80, 90}, false},
      {"the first chunk late: 0 said first", 163840, 1, 101, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}, false},
      {"the first chunk at 100 ms exactly: not yet",
       163840,
       1,
       100,
       {10, 20, 30, 40, 50, 60, 70, 80, 90},
       false},
      {"one small chunk, quick: nothing", 1000, 1, 5, {}, false},
      {"one small chunk, slow: its 0", 1000, 1, 150, {0}, false},
      // 400 chunks at 40 ms: each percentage takes 4 chunks, 160 ms, and is
      // said again once 100 ms passed since it was said.
      {"an unchanged percentage again after 100 ms", 400 * 16384, 40, 40, {0, 1, 1, 2, 2, 3, 3}, true},
      {"a part chunk at the end may reach 100", 2 * 16384 + 1, 1, 1, {50, 100}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> fatte = copia(c.byte, c.passoMs, c.primoMs).riportate;
    if (c.soloInizio && fatte.size() > c.riportate.size()) fatte.resize(c.riportate.size());
    EXPECT_EQ(fatte, c.riportate);
  }
}

TEST(DownloadProgress, TheKeyIsFlushedEvery128Chunks) {
  EXPECT_EQ(copia(300 * 16384, 1, 1).sincronizzate, (std::vector<std::uint64_t>{128, 256}));
  EXPECT_TRUE(copia(127 * 16384, 1, 1).sincronizzate.empty());
}

// The data logger's session copies: no window shown, their progress to the
// PC application, and the newest session copied remembered only once its
// copy is whole.
class CopiaSessioniTest : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
    key_.inserisci();
    ASSERT_TRUE(UsbKeyMount::montaChiavetta());
    ASSERT_EQ(::mkdir(RootFolder::resolve("/media/usbkey/Dati").c_str(), 0775), 0);
    indice_.setPercentuale([this](int p) { percentuali_.push_back(p); });
  }
  void TearDown() override {
    Mount::unmountAllSimulated();
    GlobalVehicleTest::TearDown();
  }
  void sessione(int numero, std::size_t byte, char pieno = 'x') {
    writeFile("/home/root/dati/" + nome(numero), std::string(byte, pieno));
  }
  static std::string nome(int numero) {
    return "Mugello_12052019_1015" + std::to_string(10 + numero) + "_" + std::to_string(numero) + ".dat";
  }
  // Where session `numero`'s copy lies on the key, as the board path while it is mounted.
  static std::string copia(int numero) {
    return "/media/usbkey/Dati/Mugello_12052019/" + std::to_string(numero) + "_Ostrel_Mugello_12052019_1015" +
           std::to_string(10 + numero) + ".dat";
  }

  SimulatedUsbKey key_{root()};
  DataFileManager indice_;
  std::vector<int> percentuali_;
};

TEST_F(CopiaSessioniTest, ACopyReportsOverTheCableAndShowsNoWindow) {
  QProgressDialog finestra;
  indice_.setProgressDialog(&finestra);
  sessione(17, 163840);
  indice_.carica();
  std::string errore;
  ASSERT_TRUE(indice_.scaricaEvento(0, errore)) << errore;
  if (Edition::dataLogger) {
    EXPECT_EQ(percentuali_.size(), 9u);
    EXPECT_EQ(percentuali_.back(), 90);
    EXPECT_EQ(finestra.labelText(), "");
    EXPECT_FALSE(finestra.isVisible());
  } else {
    EXPECT_TRUE(percentuali_.empty());
    EXPECT_EQ(finestra.labelText().toStdString(), "Download: Mugello_12052019_101527_17.dat");
  }
}

TEST_F(CopiaSessioniTest, TheNewestSessionCopiedIsRememberedOnlyOnceItIsWhole) {
  acquisitionSettings.setUltimaSessioneSalvata(15);
  sessione(12, 100);
  sessione(17, 100);
  indice_.carica();
  ASSERT_EQ(indice_.eventi().size(), 2u);
  std::string errore;
  const std::size_t dodici = indice_.eventi()[0].session == 12 ? 0 : 1;
  ASSERT_TRUE(indice_.scaricaEvento(dodici, errore)) << errore;
  EXPECT_EQ(acquisitionSettings.getUltimaSessioneSalvata(), 15) << "an older one";
  ASSERT_TRUE(indice_.scaricaEvento(1 - dodici, errore)) << errore;
  EXPECT_EQ(acquisitionSettings.getUltimaSessioneSalvata(), Edition::dataLogger ? 17 : 15);
  EXPECT_EQ(readFile("/home/root/settings/acquisitionSettings.cfg").find("ultimaSessioneSalvata=17\n") !=
                std::string::npos,
            Edition::dataLogger);

  // A copy that fails (the key pulled out) leaves it where it was.
  acquisitionSettings.setUltimaSessioneSalvata(15);
  key_.estrai();
  EXPECT_FALSE(indice_.scaricaEvento(1 - dodici, errore));
  EXPECT_EQ(acquisitionSettings.getUltimaSessioneSalvata(), 15);
}

// ultimaSessioneSalvata says that every session up to it is on the key: a
// copy moves it over the sessions above it, oldest first, as long as their
// copies there are whole and they are no longer being recorded.
TEST_F(CopiaSessioniTest, TheMarkPassesOnlySessionsWhoseCopiesAreOnTheKeyWhole) {
  if (!Edition::dataLogger) GTEST_SKIP() << "the dashboards keep no mark";
  const struct {
    const char* what;
    int segno;
    std::vector<int> sessioni;
    // Copies already on the key: whole, and one a byte short.
    std::vector<int> intere;
    int corta;
    // The session a recording holds open (0: none).
    int registrata;
    int copiata;
    int atteso;
  } casi[] = {
      {"the next session", 15, {12, 17}, {}, 0, 0, 17, 17},
      {"an older session leaves it", 15, {12, 17}, {}, 0, 0, 12, 15},
      {"a session between that the key lacks", 5, {6, 7, 8}, {}, 0, 0, 8, 5},
      {"the session between copied, the one above already there", 5, {6, 7}, {7}, 0, 0, 6, 7},
      {"up to a gap", 5, {6, 7, 8}, {8}, 0, 0, 6, 6},
      {"a copy a byte short is no copy", 5, {6, 7}, {}, 6, 0, 7, 5},
      {"the session being recorded", 5, {6}, {}, 0, 6, 6, 5},
      {"up to the session being recorded", 5, {6, 7}, {}, 0, 7, 6, 6},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    QDir(QString::fromStdString(root() + "/home/root/dati")).removeRecursively();
    QDir(QString::fromStdString(key_.contenuto() + "/Dati/Mugello_12052019")).removeRecursively();
    for (int n : c.sessioni) sessione(n, 100 + n, char('a' + n));
    for (int n : c.intere) writeFile(copia(n), std::string(100 + n, char('a' + n)));
    if (c.corta != 0) writeFile(copia(c.corta), std::string(99 + c.corta, char('a' + c.corta)));
    FileSessione registrazione;
    if (c.registrata != 0) {
      ASSERT_TRUE(registrazione.apri(RootFolder::resolve("/home/root/dati/" + nome(c.registrata))));
    }
    acquisitionSettings.setUltimaSessioneSalvata(c.segno);
    indice_.carica();
    std::size_t indice = 0;
    while (indice < indice_.eventi().size() && indice_.eventi()[indice].session != c.copiata) ++indice;
    std::string errore;
    ASSERT_TRUE(indice_.scaricaEvento(indice, errore)) << errore;
    EXPECT_EQ(acquisitionSettings.getUltimaSessioneSalvata(), c.atteso);
  }
}

// A key pulled while the newest sessions are copied, newest first: what was
// copied stays, but the mark does not pass the sessions the key lacks, so
// the next copy takes them all, and only then moves it.
TEST_F(CopiaSessioniTest, AKeyPulledDuringTheCopyLeavesTheRestForTheNextCopy) {
  if (!Edition::dataLogger) GTEST_SKIP() << "the dashboards keep no mark";
  constexpr int kSessioni = 8;
  constexpr std::size_t kByte = 163840;
  for (int n = 1; n <= kSessioni; ++n) sessione(n, kByte, char('a' + n));
  acquisitionSettings.setUltimaSessioneSalvata(0);
  indice_.carica();
  // Session 8 takes nine reports; the key goes in the third of session 7's.
  int riporti = 0;
  indice_.setPercentuale([&](int) {
    if (++riporti == 12) key_.estrai();
  });
  std::string errore;
  EXPECT_FALSE(indice_.scaricaUltimeSessioni(errore));
  EXPECT_EQ(errore, "7_Ostrel_Mugello_12052019_101517.dat: chiavetta scollegata");
  EXPECT_EQ(acquisitionSettings.getUltimaSessioneSalvata(), 0);
  const QString giorno = QString::fromStdString(key_.contenuto() + "/Dati/Mugello_12052019");
  EXPECT_EQ(QDir(giorno).entryList(QDir::Files), QStringList{"8_Ostrel_Mugello_12052019_101518.dat"});

  Mount::unmountAllSimulated();
  key_.inserisci();
  ASSERT_TRUE(UsbKeyMount::montaChiavetta());
  indice_.setPercentuale([](int) {});
  indice_.carica();
  EXPECT_TRUE(indice_.scaricaUltimeSessioni(errore)) << errore;
  EXPECT_EQ(acquisitionSettings.getUltimaSessioneSalvata(), kSessioni);
  for (int n = 1; n <= kSessioni; ++n)
    EXPECT_TRUE(readFile(copia(n)) == std::string(kByte, char('a' + n))) << "session " << n;
}

}  // namespace
