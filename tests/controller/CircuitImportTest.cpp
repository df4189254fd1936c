#include "controller/CircuitImport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "controller/Cockpit.h"
#include "core/Edition.h"
#include "core/Paths.h"
#include "gps/TrackManager.h"
#include "tests/support/BoardsimCockpitTest.h"
#include "tests/support/GlobalVehicleTest.h"
#include "tests/support/LinePasses.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"

namespace {

using linePasses::at;
using linePasses::lineAt;

// The library in use holds Mugello and Misano with their records and
// sessions; the PC sends its own list.
class CircuitImportTest : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    libreria.addTrack(conRecord("Mugello", 0));
    libreria.addTrack(conRecord("Misano", 40000));
    for (const char* nome : {"Mugello", "Misano"}) {
      libreria.appendSession(Track(nome), Date(7, 3, 2024), Time(10, 0, 0));
      Lap lap;
      lap.lapTime = Time::fromHundredths(10530);
      libreria.addLap(Track(nome), lap);
    }
  }

  // A circuit with its finish line at x, split 1 1000 on, a best lap, a map
  // and a predictive reference.
  static Track conRecord(const char* nome, std::int32_t x) {
    Track t(nome);
    t.setFinishLine(lineAt(x));
    t.setSplit1Line(lineAt(x + 1000));
    t.setBestLap(Time::fromHundredths(10530));
    t.setBestSplit(Time::fromHundredths(5000), 1);
    t.setIdealLap(Time::fromHundredths(10400));
    t.addMapPoint(at(x + 100));
    t.setHasMap();
    t.setPredictiveBest({1000});
    return t;
  }
  // As the PC sends a circuit: lines only.
  static Track inviato(const char* nome, std::int32_t traguardo, std::int32_t split1) {
    Track t(nome);
    t.setFinishLine(lineAt(traguardo));
    t.setSplit1Line(lineAt(split1));
    return t;
  }

  TrackManager libreria;
};

TEST_F(CircuitImportTest, AnUnmovedFinishLineKeepsTheRecordsAndTakesNewSplitLines) {
  TrackManager* tenuta = &libreria;
  ASSERT_TRUE(importaCircuiti(libreria, {inviato("Mugello", 0, 1000), inviato("Misano", 40000, 43000),
                                         inviato("Vallelunga", 70000, 71000)}));
  EXPECT_EQ(tenuta, &libreria);
  ASSERT_EQ(libreria.getTrackCount(), 3u);

  struct Case {
    const char* nome;
    bool record;
    bool settori;
    std::int32_t split1;
    std::size_t sessioni;
  } cases[] = {
      {"Mugello", true, true, 1000, 1},        // nothing moved
      {"Misano", true, false, 43000, 1},       // split 1 moved: new sectors
      {"Vallelunga", false, false, 71000, 0},  // new to the library
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nome);
    const Track t = libreria.getTrack(Track(c.nome));
    EXPECT_EQ(t.getBestLap().hundredths(), c.record ? 10530u : 359900u);
    EXPECT_EQ(t.hasMap(), c.record);
    EXPECT_EQ(t.getPredictiveBestCount(), c.record ? 1u : 0u);
    EXPECT_EQ(t.getBestSplit(1).hundredths(), c.settori ? 5000u : 359900u);
    EXPECT_EQ(t.getIdealLap().hundredths(), c.settori ? 10400u : 359900u);
    EXPECT_EQ(t.getSplit1Line().position().longitude().value(), linePasses::kLon + c.split1);
    EXPECT_EQ(libreria.getSessionCount(t), c.sessioni);
  }
}

TEST_F(CircuitImportTest, AMovedFinishLineStartsAfreshAndUnsentCircuitsGo) {
  ASSERT_TRUE(importaCircuiti(libreria, {inviato("Mugello", 500, 1500)}));
  ASSERT_EQ(libreria.getTrackCount(), 1u) << "Misano was not sent";
  const Track t = libreria.getTrack(Track("Mugello"));
  EXPECT_EQ(t.getFinishLine().position().longitude().value(), linePasses::kLon + 500);
  EXPECT_EQ(t.getBestLap().hundredths(), 359900u);
  EXPECT_FALSE(t.hasMap());
  EXPECT_EQ(libreria.getSessionCount(t), 0u);
}

TEST_F(CircuitImportTest, AnUnknownNameComesAsSentAndNoStandInIsStored) {
  // The PC's empty places have no lines, as an unknown circuit has none.
  ASSERT_TRUE(importaCircuiti(libreria, {Track("Slot 1"), Track("Slot 2"), inviato("Mugello", 0, 1000)}));
  EXPECT_EQ(libreria.getTrackCount(), 3u);
  EXPECT_FALSE(libreria.contains(Track("Error")));
  EXPECT_EQ(libreria.getSessionCount(Track("Slot 1")), 0u);
}

// The library after an upload is the list sent, or the one before it: a
// name the file cannot hold refuses the list whole.
TEST_F(CircuitImportTest, ANameTheCircuitsFileCannotHoldRefusesTheList) {
  const struct {
    const char* what;
    const char* nome;
  } casi[] = {
      {"read as a comment", "#1"},     {"a line end, as a record of a name alone brings it", "Jerez\n"},
      {"a control byte", "Je\x01rez"}, {"bytes that are no UTF-8 text", "Jer\xe9z"},
      {"a field separator", "Je;rez"},
  };
  const std::vector<std::string> prima = libreria.getTrackLines();
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(importaCircuiti(libreria, {inviato(c.nome, 0, 1000), inviato("Mugello", 0, 1000)}));
    EXPECT_EQ(libreria.getTrackLines(), prima);
    EXPECT_EQ(libreria.getLapCount(Track("Misano")), 1u);
    EXPECT_FALSE(QFile::exists(PATH_CIRCUITI.qstr())) << "nothing written";
  }
}

// A name a PC tool wrote in Latin-1 arrives as UTF-8 from its record: the
// library holds every circuit sent, and its file gives them all back.
TEST_F(CircuitImportTest, ALatin1NameFromThePcIsAmongTheCircuits) {
  std::vector<Track> ricevuti;
  for (const char* record :
       {"Circuito d'Est\xe9;4350.1234,N;01115.4321,E;090;\n", "Mugello;4350.1234,N;01115.4321,E;090;\n",
        "Misano;4350.1234,N;01115.4321,E;090;\n"}) {
    Track t;
    t.fromRecord(record);
    ricevuti.push_back(t);
  }
  ASSERT_TRUE(importaCircuiti(libreria, ricevuti));
  EXPECT_EQ(libreria.getTrackCount(), 3u);
  EXPECT_TRUE(libreria.contains(Track("Circuito d'Est\xc3\xa9")));
  EXPECT_EQ(TrackManager(PATH_CIRCUITI.str()).getTrackLines(), libreria.getTrackLines());
}

TEST_F(CircuitImportTest, TheMergedLibraryIsTheCircuitsFile) {
  ASSERT_TRUE(importaCircuiti(libreria, {inviato("Mugello", 0, 2000), inviato("Jerez", 90000, 91000)}));
  const TrackManager letta(PATH_CIRCUITI.str());
  EXPECT_EQ(letta.getTrackLines(), libreria.getTrackLines());
  EXPECT_EQ(letta.getLapCount(Track("Mugello")), 1u);

  // A file that cannot be replaced: the merge stays in memory all the same.
  ASSERT_TRUE(QFile::remove(PATH_CIRCUITI.qstr()));
  ASSERT_TRUE(QDir().mkpath(PATH_CIRCUITI.qstr()));
  EXPECT_FALSE(importaCircuiti(libreria, {inviato("Jerez", 90000, 91000)}));
  EXPECT_EQ(libreria.getTrackCount(), 1u);
}

}  // namespace

namespace {

// The whole controller, without boardsim: the PC's 20 circuits arrive while
// a lap page is shown.
class CircuitUploadCockpit : public BoardsimCockpitTest {
 protected:
  CircuitUploadCockpit() { dialogTimeScale_ = 0.01; }

  // The library of a recorded ride, "Pista Simulata" in use, as found near the first fix.
  void avvia() {
    if (Edition::dataLogger) GTEST_SKIP() << "the data logger opens no page by navigation";
    writeFile("/home/root/circuiti.txt", testData("circuiti_giro.txt"));
    cockpit_ = std::make_unique<Cockpit>();
    ASSERT_TRUE(QTest::qWaitFor([this] { return cockpit_->getFlagGui(); }, 10000));
    const TrackManager* libreria = cockpit_->getTrackManager();
    ASSERT_NE(libreria, nullptr);
    cockpit_->setTrackCorrente(libreria->getTrack(Track("Pista Simulata")));
    cockpit_->setRegistraMappa(true);
    gui().goToPage(PageId::kMenuPage);
    gui().goToPage(PageId::kMenuCronoPage);
    gui().goToPage(PageId::kDettagliPage);
    ASSERT_EQ(gui().currentPageId(), PageId::kDettagliPage);
  }
  // Twenty circuits of other places, as the data-exchange server hands them over.
  void carica() {
    std::vector<Track> venti;
    for (int n = 101; n <= 120; ++n) {
      Track t("Prova " + std::to_string(n));
      t.setFinishLine(TrackLine(Position(Latitude(26112340), Longitude(6754321)), 90));
      venti.push_back(t);
    }
    ASSERT_TRUE(cockpit_->importaCircuiti(venti));
  }
  std::vector<std::string> nelFile() const {
    std::vector<std::string> nomi;
    for (const Track& t : TrackManager(PATH_CIRCUITI.str()).getTracks()) nomi.push_back(t.getName());
    return nomi;
  }
};

TEST_F(CircuitUploadCockpit, TheMapPageShownDuringAnUploadEndsNothingOnDnLong) {
  avvia();
  if (IsSkipped() || HasFatalFailure()) return;
  cockpit_->setSplitInModifica(1);
  gui().goToPage(PageId::kMappaPage);
  ASSERT_EQ(gui().currentPageId(), PageId::kMappaPage);
  press("uu");
  carica();
  const std::vector<std::string> ricevuti = nelFile();
  ASSERT_EQ(ricevuti.size(), 20u);
  press("D");
  EXPECT_EQ(gui().currentPageId(), PageId::kDettagliPage) << "back to the details, which show no circuit";
  EXPECT_EQ(nelFile(), ricevuti);
}

// A factory reset replaces the library as an upload does: the circuit in
// use then is none, and a page's write-back of the old one (here "Rimuovi
// mappa", asked before the reset) leaves the factory library as it is.
TEST_F(CircuitUploadCockpit, AFactoryResetLeavesNoOldCircuitToWriteBack) {
  avvia();
  if (IsSkipped() || HasFatalFailure()) return;
  writeFile("/home/root/circuitiOriginali.txt", testData("circuiti_giro.txt"));
  press("D");  // "Rimuovi mappa", asked first
  cockpit_->factoryReset();
  EXPECT_FALSE(cockpit_->getRegistraMappa());
  const std::vector<std::string> righe = TrackManager(PATH_CIRCUITI.str()).getTrackLines();
  press("d");
  EXPECT_EQ(TrackManager(PATH_CIRCUITI.str()).getTrackLines(), righe);
}

TEST_F(CircuitUploadCockpit, RemovingTheTraceConfirmedAfterAnUploadAddsNoCircuit) {
  avvia();
  if (IsSkipped() || HasFatalFailure()) return;
  press("D");  // "Rimuovi mappa", asked first
  carica();
  const std::vector<std::string> ricevuti = nelFile();
  press("d");
  EXPECT_EQ(nelFile(), ricevuti) << "the 20 circuits received, no \"Error\"";
  EXPECT_EQ(cockpit_->getTrackManager()->getTrackCount(), 20u);
}

}  // namespace
