// The corner-by-corner setting engine: the table from the device's file,
// the section by distance, and the command of each family, byte for byte.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controller/CornerEngine.h"
#include "core/Edition.h"
#include "core/Paths.h"
#include "tests/controller/ModelDispatchFixture.h"
#include "tests/controller/SerialeDiProva.h"
#include "tests/support/GlobalVehicleTest.h"
#include "tests/support/LogCapture.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"

namespace {

using Frasi = std::vector<std::string>;

// The engine on serial line 2 of a pipe, with a clock, a page and the
// board's and the BMW's state that the test sets.
class CornerEngineTest : public GlobalVehicleTest {
 protected:
  // GTEST_SKIP returns from SetUp, and a skip there also keeps the test body from running, so no
  // test touches the line or the engine in a data logger build.
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    if (Edition::dataLogger) GTEST_SKIP() << "the data logger has no corner-by-corner setting";
    seriale.apri();
    conversionSettings.setKdsAttiva(true);
  }

  // The model, the device's file, and a new engine that loaded it; the
  // clock then past the engine's start-up pause.
  void prepara(unsigned codice, const std::string& file) {
    // The order counts: the engine checks the file against the model when it loads it, so the
    // model is set and the file written before nuovoMotore builds and loads a new engine.
    modello(codice);
    writeFile(PATH_DYNAMIC_MAP.boardText(), file);
    nuovoMotore();
  }
  // A model chosen as an import does, the feature still on.
  void modello(unsigned codice) {
    impostaTipoMotoSenzaSeguito(codice);
    conversionSettings.setKdsAttiva(true);
  }
  // The lambdas read the fixture's fields at each call, so a test that changes the page, the clock
  // or the BMW's level is seen by the engine without building it again. Construction and load
  // happen at the old time; the clock then jumps 2100 ms, which puts the first packet beyond the
  // start-up pause.
  void nuovoMotore() {
    CornerEngine::Azioni a;
    a.adessoMs = [this] { return adesso; };
    a.pagina = [this] { return pagina; };
    a.videoDaGara = [this] { return videoDaGara; };
    a.settaggiInviati = [this] { return settaggiInviati; };
    // Stands in for the board's own CBR sentence. It ends in a CR, while the sentences the tests
    // expect are written without one.
    a.fraseParCbr = [](unsigned a, unsigned b, unsigned c, unsigned d) {
      return QString::asprintf("PAR-CBR,%u,%u,%u,%u\r", a, b, c, d);
    };
    a.livelloBmw = [this] { return livelloBmw; };
    motore = std::make_unique<CornerEngine>(seriale.linea, std::move(a));
    motore->caricaFileKds();
    adesso += 2100;
  }
  // One packet at a distance; the clock then moves on by passo ms.
  Frasi pacchetto(std::initializer_list<Parola> parole, float distanza = 100, int passo = 100) {
    // The leading :: picks the free function that builds a packet; the plain name would find this
    // method. The engine handles the packet at the old time and the clock moves afterwards, so
    // passo is the gap before the next packet. The result holds what was sent since the last
    // reading, hence an empty list when the engine kept silent.
    motore->gestisciComandiMoto(::pacchetto(parole), distanza);
    adesso += passo;
    return seriale.frasi();
  }

  // The name as the vehicle settings file holds it ("" without the file).
  std::string nomeSalvato() const {
    // Also "" when the file is there but has no such key.
    const std::string file = readFile("/home/root/settings/conversionSettings.cfg");
    const std::size_t at = file.find("I,NOME_KDS=");
    if (at == std::string::npos) return "";
    const std::size_t inizio = at + std::string("I,NOME_KDS=").size();
    // Takes the text up to the line's end: "I,NOME_KDS=Mugello" gives "Mugello". On a last line
    // without a newline, find returns npos and the huge count makes substr stop at the end of the
    // file.
    return file.substr(inizio, file.find('\n', inizio) - inizio);
  }

  // In milliseconds. No time passes by itself: only the helpers and the tests move this clock, so
  // pauses are tested exactly and without waiting.
  std::int64_t adesso = 100000;
  int pagina = PageId::kRaceWidgetQuor;
  bool videoDaGara = false;
  bool settaggiInviati = true;
  int livelloBmw = 0;
  // Declared before motore, so destroyed after it: the engine is built on this object's line and
  // must not outlive it.
  SerialeDiProva seriale;
  std::unique_ptr<CornerEngine> motore;
};

// Sections starting at 0, 500 and 1200, in rising order as the loader demands. There is no KDS_T
// line, and the table is still accepted.
const char* const kTreSezioni =
    "KDS_N,Test,\nKDS_S,0,0,1,1,1,1,1,\nKDS_S,500,500,2,2,2,2,2,\nKDS_S,1200,1200,3,3,3,3,3,\n";

// The BMW 2015 has its sections followed but takes no command: the section
// alone, with the gate open on every packet.
TEST_F(CornerEngineTest, TheSectionIsTheLastOneWhoseStartLiesBehind) {
  // A start counts as passed only when the distance is greater than it: at 500 section 0 still
  // applies with 500 as the next start, at 500.5 section 1 takes over and the next is 1200. Before
  // a first start at 100 the rider is still in the lap's last section, so 50 gives section 2. In
  // the last section no start is left, and the next one reads kOltreUltima.
  const struct {
    const char* what;
    const char* file;
    std::vector<std::pair<float, std::pair<unsigned, int>>> passi;  // distance, section, next start
  } cases[] = {
      {"through the lap",
       kTreSezioni,
       {{300, {0, 500}},
        {500, {0, 500}},
        {500.5f, {1, 1200}},
        {1300, {2, CornerEngine::kOltreUltima}},
        {70000, {2, CornerEngine::kOltreUltima}}}},
      {"before the first start the last section applies",
       "KDS_S,100,100,1,1,1,1,1,\nKDS_S,500,500,2,2,2,2,2,\nKDS_S,1200,1200,3,3,3,3,3,\n",
       {{50, {2, 100}}, {100, {2, 100}}, {101, {0, 500}}}},
      {"a single section", "KDS_S,0,0,1,1,1,1,1,\n", {{1, {0, CornerEngine::kOltreUltima}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prepara(42, c.file);
    // The steps of a case share one engine, each going on from the section the one before left, so
    // their distances must rise as in a lap.
    for (const auto& [distanza, atteso] : c.passi) {
      SCOPED_TRACE(distanza);
      EXPECT_TRUE(pacchetto({}, distanza).empty());
      EXPECT_EQ(motore->settore(), atteso.first);
      EXPECT_EQ(motore->prossimoInizio(), atteso.second);
    }
  }
}

// azzeraInizio puts the next start at 0 and leaves the section alone. Distance 0 is not greater
// than 0, so section 2 stays; 0.5 is, and the search gives section 0 with 500 as the next start.
TEST_F(CornerEngineTest, AfterTheFinishLineTheFirstPositiveDistanceFindsTheSectionAgain) {
  prepara(42, kTreSezioni);
  pacchetto({}, 1300);
  EXPECT_EQ(motore->settore(), 2u);
  motore->azzeraInizio();
  pacchetto({}, 0);
  EXPECT_EQ(motore->settore(), 2u);
  EXPECT_EQ(motore->prossimoInizio(), 0);
  pacchetto({}, 0.5f);
  EXPECT_EQ(motore->settore(), 0u);
  EXPECT_EQ(motore->prossimoInizio(), 500);
}

// Distance 600 lies in the section from 500 to 1200, so a next start of 1200 shows that the packet
// was tracked. The start-up case takes back 1200 of the 2100 ms, leaving the engine 900 ms old.
// The video page is the one case that keeps the gate open, and it does so with videoDaGara set.
TEST_F(CornerEngineTest, NothingIsTrackedWhileTheGateIsClosed) {
  const struct {
    const char* what;
    std::function<void()> chiudi;
    bool aperto;
  } cases[] = {
      {"the feature off", [] { conversionSettings.setKdsAttiva(false); }, false},
      {"a menu page", [this] { pagina = PageId::kMenuPage; }, false},
      {"the live video opened from the race screen",
       [this] {
         pagina = PageId::kVideoViewPage;
         videoDaGara = true;
       },
       true},
      {"a model the setting does not serve", [this] { modello(17); }, false},
      {"within a second of the start", [this] { adesso -= 1200; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases change the fixture's own state, so each one begins by undoing what the one before
    // left.
    pagina = PageId::kRaceWidgetQuor;
    videoDaGara = false;
    conversionSettings.setKdsAttiva(true);
    prepara(42, kTreSezioni);
    c.chiudi();
    // A model change reloads the table first: only the gate is tested here.
    pacchetto({}, 600);
    EXPECT_EQ(motore->prossimoInizio() == 1200, c.aperto);
  }
}

// Power is counted differently on the two sides: a target of n fits a reported P of n + 1, while
// traction and engine brake compare equal numbers. Targets 1, 2, 1 therefore fit a report of 2, 2,
// 1.
struct KawasakiCase {
  const char* what;
  int potenza, trazione, freno;  // the section's targets
  unsigned P, T, E;              // what the ECU reports
  const char* frase;             // "" for none
};

// One packet gives at most one command, checked in the order traction, power, engine brake.
// Traction 5 is off and lies below 0, not above 4: from 5 to 2 the step is up, from 0 to 5 it is
// down. A target above its range is passed over and the next value is looked at; a negative one
// counts as 0, so -9 against an engine brake of 1 steps down.
TEST_F(CornerEngineTest, KawasakiStepsTheFirstValueThatDoesNotFit) {
  const KawasakiCase cases[] = {
      {"traction up from off", 3, 2, 2, 2, 5, 0, "SKTRC_UP"},
      {"traction towards off goes down", 3, 5, 2, 2, 0, 0, "SKTRC_DN"},
      {"traction down", 3, 1, 2, 2, 3, 0, "SKTRC_DN"},
      {"traction up", 3, 4, 2, 2, 3, 0, "SKTRC_UP"},
      {"traction first of all", 0, 1, 0, 3, 3, 1, "SKTRC_DN"},
      {"traction 6 is left, power next", 1, 6, 2, 1, 3, 0, "POWER_UP"},
      {"power down", 0, 6, 2, 3, 3, 0, "POWER_DN"},
      {"power 3 is left, engine brake next", 3, 3, 1, 1, 3, 0, "KEBC__UP"},
      {"engine brake down", 3, 6, 0, 1, 3, 1, "KEBC__DN"},
      {"everything fits", 1, 2, 1, 2, 2, 1, ""},
      {"targets past their ranges leave the values", 9, 12, 7, 1, 0, 0, ""},
      {"negative targets are the lowest", -4, -1, -9, 1, 0, 1, "KEBC__DN"},
  };
  for (const KawasakiCase& c : cases) {
    SCOPED_TRACE(c.what);
    prepara(47, "KDS_S,0,0," + std::to_string(c.potenza) + "," + std::to_string(c.trazione) + "," +
                    std::to_string(c.freno) + ",1,1,\n");
    // Power sits in the low bits of sample 2 and the engine brake from bit 7, so P 2 with E 1 is
    // 130; traction has sample 3 to itself.
    const Frasi frasi = pacchetto({{2, W18, c.P | c.E << 7}, {3, W18, c.T}});
    EXPECT_EQ(frasi, c.frase[0] == 0 ? Frasi{} : Frasi{c.frase});
  }
}

// Power and engine brake carry targets that are passed over, so only traction moves. Counting from
// the first command, nothing follows at 500 ms, nor at 1200 ms with 3 still reported; at 1300 ms
// the report of 2 releases the second step. That one goes unanswered: silence after 1100 ms, a
// repeat after 2100 ms.
TEST_F(CornerEngineTest, KawasakiTakesTheNextStepOnceTheEcuReportedThePreviousOne) {
  prepara(47, "KDS_S,0,0,3,0,2,1,1,\n");
  // A passo of 0 leaves the clock to the explicit additions below.
  const auto ecu = [this](unsigned trazione) { return pacchetto({{2, W18, 2}, {3, W18, trazione}}, 100, 0); };
  EXPECT_EQ(ecu(3), Frasi{"SKTRC_DN"});
  adesso += 500;
  EXPECT_EQ(ecu(3), Frasi{}) << "within a second of a command";
  adesso += 700;
  EXPECT_EQ(ecu(3), Frasi{}) << "the ECU has not reported the step";
  adesso += 100;
  EXPECT_EQ(ecu(2), Frasi{"SKTRC_DN"}) << "the step reported: the next one at once";
  adesso += 1100;
  EXPECT_EQ(ecu(2), Frasi{});
  adesso += 1000;
  EXPECT_EQ(ecu(2), Frasi{"SKTRC_DN"}) << "2 s without a report: again";
  adesso += 1100;
  EXPECT_EQ(ecu(1), Frasi{"SKTRC_DN"});
  adesso += 1100;
  EXPECT_EQ(ecu(0), Frasi{});
}

// The Yamaha mode word of mode index 2 with every field set, its suspension word.
void impostaR1() {
  // The suspension word can be seen in the expected sentences: 227, 205 and 171 are 0xE3, 0xCD and
  // 0xAB, that is 0xABCDE above a low digit of 3, lowest byte first.
  conversionSettings.setR1Mappa(2);
  conversionSettings.setR1MappaN(63999, 2);
  conversionSettings.setR1Sospensioni(0xABCDE, 3);
  conversionSettings.setR1Blip(1, 2);
  conversionSettings.setR1Abs(1, 2);
}

// sezione holds power, traction, slide, lift and engine brake in the file's order; modo is the
// ECU's mode index, 1 for B, 2 for C and 3 for D.
struct YamahaCase {
  const char* what;
  unsigned modello;
  const char* sezione;
  unsigned modo;
  const char* frase;
};

// The section's values are packed into the first two numbers, among bits that come from the
// settings. For 1,4,0,2 traction goes as 5, slide as 1 and lift as 3: 86 is 2 + (1 << 2) + (5 <<
// 4), and 229 is 1 + 36 + (3 << 6). With all values below range only the settings' bits stay, 2
// and 36. On the R1 2020 the sixth number is 3 plus the engine brake shifted by 2, so 1 gives 7.
TEST_F(CornerEngineTest, YamahaSendsTheSectionsParametersInItsModes) {
  const YamahaCase cases[] = {
      {"R1 2018 in mode C: six fields", 63, "1,4,0,2,1", 2, "PAR-R1,86,229,227,205,171,1,"},
      {"R1M 2015 in mode D: five fields", 44, "1,4,0,2,1", 3, "PAR-R1,86,229,227,205,171,"},
      {"R1 2020 in mode D: the engine brake in the sixth", 72, "1,4,0,2,1", 3,
       "PAR-R1,86,229,227,205,171,7,"},
      {"R1 2020 in mode C: none", 72, "1,4,0,2,1", 2, ""},
      {"R1 2018 in mode B: none", 73, "1,4,0,2,1", 1, ""},
      {"traction 8 and slide 3 send 9 and 0", 44, "0,8,3,2,1", 3, "PAR-R1,146,228,227,205,171,"},
      {"traction above 8 sends 9", 44, "0,30,3,2,1", 3, "PAR-R1,146,228,227,205,171,"},
      {"values below their ranges", 72, "-1,-1,-1,-1,-1", 3, "PAR-R1,2,36,227,205,171,3,"},
  };
  for (const YamahaCase& c : cases) {
    SCOPED_TRACE(c.what);
    prepara(c.modello, std::string("KDS_S,0,0,") + c.sezione + ",\n");
    impostaR1();
    const Frasi frasi = pacchetto({{2, W18, c.modo << 8}});
    EXPECT_EQ(frasi, c.frase[0] == 0 ? Frasi{} : Frasi{c.frase});
  }
}

// A wrong mode starts the one-second pause too: the right mode is ignored at 500 ms and answered
// at 1100 ms. The last packet comes 1200 ms after the sentence, so its silence is due to the
// matching report and not to the pause.
TEST_F(CornerEngineTest, YamahaOutsideItsModesLooksAgainAfterASecond) {
  prepara(44, "KDS_S,0,0,1,4,0,2,1,\n");
  impostaR1();
  EXPECT_EQ(pacchetto({{2, W18, 0u << 8}}, 100, 500), Frasi{});
  EXPECT_EQ(pacchetto({{2, W18, 3u << 8}}, 100, 600), Frasi{}) << "half a second after the mark";
  EXPECT_EQ(pacchetto({{2, W18, 3u << 8}}), Frasi{"PAR-R1,86,229,227,205,171,"});
  adesso += 1100;
  // Reported as sent: power 2, TCS 5, SCS 1, lift 3.
  EXPECT_EQ(pacchetto({{2, W18, 3u << 8 | 1u << 6 | 5u << 2 | 1u}, {3, W18, 3u << 6}}), Frasi{});
}

// Power goes out as the value plus one, held to 1 to 5. Traction goes out unchanged within its
// range, but both 12 and -1 become 9, so a negative value is not the lowest here.
TEST_F(CornerEngineTest, HondaSendsTheFourValuesInTheCbrSentence) {
  const struct {
    const char* what;
    const char* sezione;
    std::vector<Parola> ecu;
    const char* frase;
  } cases[] = {
      {"the values sent", "0,5,1,2,1", {}, "PAR-CBR,1,5,2,2"},
      {"what the ECU reports already",
       "0,5,1,2,1",
       {{2, W18, 1 | 5 << 3}, {3, W18, 2 << 3}, {4, W18, 2}},
       ""},
      {"values past their ranges", "9,12,5,7,1", {}, "PAR-CBR,5,9,3,3"},
      {"values below their ranges", "-1,-1,-1,-1,1", {}, "PAR-CBR,1,9,1,3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prepara(84, std::string("KDS_S,0,0,") + c.sezione + ",\n");
    // The packet is filled by hand because the helper takes an initializer_list, which cannot be
    // made from the case's vector.
    SensorDataPacket p;
    for (const auto& [s, w, v] : c.ecu) p.campioni[s].parole[w] = v;
    motore->gestisciComandiMoto(p, 100);
    const Frasi frasi = seriale.frasi();
    EXPECT_EQ(frasi, c.frase[0] == 0 ? Frasi{} : Frasi{c.frase});
  }
}

// The engine brake goes out as the value plus one, held to 1 to 3: 0 gives 1, 1 gives 2, 7 gives
// 3. A third value of -1 goes out as 8, the same number that 20 gives in the first place. Bit 2 of
// the word that carries the riding mode blocks commands, so 1 | 4 is the right mode with the ECU
// refusing.
TEST_F(CornerEngineTest, DucatiV4SendsItsSectionInItsRidingMode) {
  const struct {
    const char* what;
    unsigned modello;
    const char* sezione;
    std::vector<Parola> ecu;
    const char* frase;
  } cases[] = {
      {"V4 18-19 in riding mode 1", 61, "3,1,4,1,1", {{2, W18, 1}}, "PAR-V4,3,2,4,1,"},
      {"engine brake 0 sends 1", 61, "3,0,4,1,1", {{2, W18, 1}}, "PAR-V4,3,1,4,1,"},
      {"engine brake 2 sends 3, above too", 61, "3,7,4,1,1", {{2, W18, 1}}, "PAR-V4,3,3,4,1,"},
      {"values past their ranges", 88, "20,5,-1,9,1", {{2, W18, 1}}, "PAR-V4,8,3,8,2,"},
      {"V4 22-23 in riding mode 1: none", 97, "3,1,4,1,1", {{2, W18, 1}}, ""},
      {"V4 22-23 in riding mode 2", 97, "3,1,4,1,1", {{2, W18, 2}}, "PAR-V4,3,2,4,1,"},
      {"the ECU blocks commands", 61, "3,1,4,1,1", {{2, W18, 1 | 4}}, ""},
      {"what the ECU reports already",
       61,
       "3,1,4,1,1",
       {{2, W18, 1}, {3, W18, 0x0A | 0x50}, {9, W20, 4 << 4}, {2, W20, 1}},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prepara(c.modello, std::string("KDS_S,0,0,") + c.sezione + ",\n");
    SensorDataPacket p;
    for (const auto& [s, w, v] : c.ecu) p.campioni[s].parole[w] = v;
    motore->gestisciComandiMoto(p, 100);
    const Frasi frasi = seriale.frasi();
    EXPECT_EQ(frasi, c.frase[0] == 0 ? Frasi{} : Frasi{c.frase});
  }
}

// Unlike the Yamaha's wrong mode, a refusal here starts no pause: the sentence leaves on the third
// packet, 200 ms after the first.
TEST_F(CornerEngineTest, DucatiWaitsForTheBoardAndTheEcuWithoutAPause) {
  prepara(61, "KDS_S,0,0,3,1,4,1,1,\n");
  settaggiInviati = false;
  EXPECT_EQ(pacchetto({{2, W18, 1}}), Frasi{});
  settaggiInviati = true;
  EXPECT_EQ(pacchetto({{2, W18, 1 | 4}}), Frasi{});
  EXPECT_EQ(pacchetto({{2, W18, 1}}), Frasi{"PAR-V4,3,2,4,1,"});
}

// The level stays at -3 after the first step and the second still goes out at 1100 ms: the BMW
// repeats after a second, where the Kawasaki waits two for a missing report. At 600 m the target
// becomes -5, below the reported 1, so the step is down.
TEST_F(CornerEngineTest, BmwStepsItsLevelOnceASecondUntilTheEcuReportsIt) {
  prepara(43, "KDS_S,0,0,1,1,1,1,1,\nKDS_S,500,500,-5,1,1,1,1,\n");
  LogCapture log;
  livelloBmw = -3;
  EXPECT_EQ(pacchetto({}, 100, 500), Frasi{"BMW___UP"});
  EXPECT_EQ(pacchetto({}, 100, 600), Frasi{});
  EXPECT_EQ(pacchetto({}, 100, 1100), Frasi{"BMW___UP"});
  EXPECT_EQ(log.count("KDS BMW UP"), 2);
  livelloBmw = 1;
  EXPECT_EQ(pacchetto({}, 100, 1100), Frasi{});
  EXPECT_EQ(pacchetto({}, 600), Frasi{"BMW___DN"});
  EXPECT_TRUE(log.contains("KDS BMW DN"));
  // Targets past -7..7 are its ends.
  prepara(108, "KDS_S,0,0,40,1,1,1,1,\n");
  livelloBmw = 7;
  EXPECT_EQ(pacchetto({}), Frasi{});
}

// The first attempt meets a muted line, the second comes 100 ms later with the line open. The step
// commands go out at once, since the failed attempt did not start their wait; the sentences have
// started their pause and leave only at 1100 ms.
TEST_F(CornerEngineTest, AClosedLineHoldsTheStepsAndPausesTheSentences) {
  const struct {
    unsigned modello;
    const char* sezione;
    std::vector<Parola> ecu;
    const char* frase;
    bool pausa;  // the next attempt only a second later
  } cases[] = {
      {47, "3,0,2,1,1", {{3, W18, 3}}, "SKTRC_DN", false},
      {43, "3,1,1,1,1", {}, "BMW___UP", false},
      {44, "1,4,0,2,1", {{2, W18, 3u << 8}}, "PAR-R1,86,229,227,205,171,", true},
      {84, "0,5,1,2,1", {}, "PAR-CBR,1,5,2,2", true},
      {61, "3,1,4,1,1", {{2, W18, 1}}, "PAR-V4,3,2,4,1,", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modello);
    prepara(c.modello, std::string("KDS_S,0,0,") + c.sezione + ",\n");
    impostaR1();
    SensorDataPacket p;
    for (const auto& [s, w, v] : c.ecu) p.campioni[s].parole[w] = v;
    seriale.linea.setMuto(true);
    motore->gestisciComandiMoto(p, 100);
    seriale.linea.setMuto(false);
    adesso += 100;
    motore->gestisciComandiMoto(p, 100);
    // Covers both attempts, so a single sentence also shows that the muted one left nothing on the
    // line.
    EXPECT_EQ(seriale.frasi(), c.pausa ? Frasi{} : Frasi{c.frase});
    if (!c.pausa) continue;
    adesso += 1000;
    motore->gestisciComandiMoto(p, 100);
    EXPECT_EQ(seriale.frasi(), Frasi{c.frase});
  }
}

// Loading is all or nothing: one bad or unsorted line drops the good sections as well. A good load
// keeps the name already set until leggiNomeKds takes it from the file, while an empty or wrong
// table replaces it at once.
TEST_F(CornerEngineTest, LoadingAndNamingTheTable) {
  // The case without a file must stay first: it expects no saved name, and the later cases write
  // one to a settings file that the loop does not clear.
  const struct {
    const char* what;
    const char* file;  // nullptr: no file
    std::size_t sezioni;
    bool errato;
    const char* nomeCaricato;
    const char* nomeLetto;
  } cases[] = {
      {"no file", nullptr, 0, false, "Vuoto", "Vuoto"},
      {"a good file", "KDS_N,Mugello,\nKDS_T,0,\nKDS_S,0,0,1,1,1,1,1,\n", 1, false, "prima", "Mugello"},
      {"a name line only", "KDS_N,Misano,\n", 0, false, "Vuoto", "Misano"},
      {"a file of another motorcycle", "KDS_N,R1,\nKDS_T,3,\nKDS_S,0,0,1,1,1,1,1,\n", 0, true, "Error",
       "Error"},
      {"a malformed file", "KDS_N,Rotto,\nKDS_S,0,0,1,1,1,1,1,\nKDS_S,a,\n", 0, true, "Error", "Error"},
      {"an unsorted file", "KDS_N,Rotto,\nKDS_S,900,900,1,1,1,1,1,\nKDS_S,10,10,1,1,1,1,1,\n", 0, true,
       "Error", "Error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    modello(47);
    QFile::remove(PATH_DYNAMIC_MAP.qstr());
    if (c.file != nullptr) writeFile(PATH_DYNAMIC_MAP.boardText(), c.file);
    // A marker set before the load: if it is still there afterwards, the load did not touch the
    // name.
    conversionSettings.setNomeKds("prima");
    nuovoMotore();
    EXPECT_EQ(motore->copiaDatiKds().size(), c.sezioni);
    EXPECT_EQ(motore->isFileErrato(), c.errato);
    EXPECT_EQ(conversionSettings.leggiNomeKds(), c.nomeCaricato);
    motore->leggiNomeKds();
    EXPECT_EQ(conversionSettings.leggiNomeKds(), c.nomeLetto);
    EXPECT_EQ(nomeSalvato(), c.file == nullptr ? "" : c.nomeLetto);
  }
}

// The sections still load. The name is set after prepara so that only leggiNomeKds could change
// it, and the unchanged next start shows that reading the name does not disturb the tracking.
TEST_F(CornerEngineTest, AFileWhoseFirstLineIsEmptyChangesNoName) {
  prepara(42, "\nKDS_S,0,0,1,1,1,1,1,\nKDS_S,500,500,2,2,2,2,2,\n");
  conversionSettings.setNomeKds("prima");
  pacchetto({}, 300);
  ASSERT_EQ(motore->prossimoInizio(), 500);
  motore->leggiNomeKds();
  EXPECT_EQ(conversionSettings.leggiNomeKds(), "prima");
  EXPECT_EQ(motore->prossimoInizio(), 500);
}

// The engine stays the same and notices the new model at its next packet. Type 0 fits model 47 but
// not 72, so the table is emptied; back on a model it fits, 68, the section returns, read again
// from the file still in place.
TEST_F(CornerEngineTest, AModelChangeChecksTheTableAgain) {
  prepara(47, "KDS_N,Zx,\nKDS_T,0,\nKDS_S,0,0,3,0,2,1,1,\n");
  ASSERT_EQ(motore->copiaDatiKds().size(), 1u);
  modello(72);
  // Captured only after the model change, so the error line found below was written while the
  // packet was handled.
  LogCapture log;
  EXPECT_EQ(pacchetto({{2, W18, 3u << 8}}), Frasi{});
  EXPECT_TRUE(motore->copiaDatiKds().empty());
  EXPECT_TRUE(motore->isFileErrato());
  EXPECT_EQ(conversionSettings.leggiNomeKds(), "Error");
  EXPECT_TRUE(log.contains("ERROR: File KDS sbagliato per la moto"));
  modello(68);
  pacchetto({});
  EXPECT_EQ(motore->copiaDatiKds().size(), 1u);
}

}  // namespace
