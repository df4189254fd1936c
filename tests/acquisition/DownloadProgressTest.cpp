// The progress of a session copy as the data logger reports it over the
// cable, on a clock of the test's own; and the copies that report it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProgressDialog>
#include <string>
#include <vector>

#include "acquisition/DataFileManager.h"
#include "acquisition/DownloadProgress.h"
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
  void sessione(int numero, std::size_t byte) {
    writeFile("/home/root/dati/Mugello_12052019_1015" + std::to_string(10 + numero) + "_" +
                  std::to_string(numero) + ".dat",
              std::string(byte, 'x'));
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

}  // namespace
