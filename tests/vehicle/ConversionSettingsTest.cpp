/*
 * Exercises ConversionSettings through its public calls and through the text of its settings file.
 * Most tests write a file, construct the object from it, call getters or setters, then save and
 * compare the whole file with the stored default text plus the lines expected to differ. Three
 * places can disagree and are told apart throughout: the file, the stored values that a save
 * writes back, and the cached or corrected readings that getters answer. Model capabilities form a
 * further state with its own moment of update. The last two tests read and copy one object on a
 * second thread while the main thread replaces and changes it.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "core/Edition.h"
#include "core/Paths.h"
#include "tests/support/RootTest.h"
#include "vehicle/ConversionSettings.h"

namespace {

// The path as the readFile, writeFile and exists helpers take it, without the test root. It has to
// name the same file as path(), because the tests write through one and let ConversionSettings
// read and save through the other.
const std::string kFile = "/home/root/settings/conversionSettings.cfg";

class ConversionSettingsTest : public RootTest {
 protected:
  // The settings folder is created under the test root only after the base SetUp has run, since
  // root() belongs to the base fixture. The file itself is not created here, so a test can also
  // start without one.
  void SetUp() override {
    RootTest::SetUp();
    QDir().mkpath(QString::fromStdString(root() + "/home/root/settings"));
  }

  std::string path() const { return PATH_SETTINGS_DIR + "conversionSettings.cfg"; }
  // Replaces the one settings file, then constructs from it. All objects of a test share that
  // file: a second call overwrites the text of the first, while the object built earlier keeps
  // what it has already loaded.
  ConversionSettings withFile(const std::string& text) {
    writeFile(kFile, text);
    return ConversionSettings(path());
  }
  // Goes through a real save, so the text compared is what a later start would load. The save also
  // refreshes the object, which is why some tests read a getter both before and after it.
  std::string saved(ConversionSettings& settings) {
    settings.salva();
    return readFile(kFile);
  }
  // The default file with some lines given other values.
  static std::string defaultsWith(const std::vector<std::pair<std::string, std::string>>& lines) {
    // Starting from the full default text turns each comparison into a check of all keys: the
    // named lines must have changed and every other line must not have.
    std::string text = testData("vehicle/conversionSettings-default.cfg");
    for (const auto& line : lines) {
      // The newline in front and the equals sign behind pin the match to a whole key. Without them
      // "I,CBR_MAPPA" would also match "I,CBR_MAPPA20", and "SENSOR_A" would match inside longer
      // keys. A key on the very first line of the file cannot be found this way, as no newline
      // precedes it.
      const std::size_t at = text.find("\n" + line.first + "=");
      EXPECT_NE(at, std::string::npos) << line.first;
      // The 2 skips the leading newline and the equals sign. For "I,FRONT", seven characters long,
      // the value begins nine characters after the match, and it is replaced up to the end of its
      // line.
      const std::size_t start = at + line.first.size() + 2;
      text.replace(start, text.find('\n', start) - start, line.second);
    }
    return text;
  }
};

TEST_F(ConversionSettingsTest, WithoutAFileTheDefaultsHoldAndTheFirstSaveWritesThem) {
  ConversionSettings settings(path());
  // Construction alone must not create the file; it appears with the first salva(), whose content
  // is checked at the end.
  EXPECT_FALSE(exists(kFile));
  EXPECT_EQ(settings.getTipoMoto(), 8u);
  EXPECT_EQ(settings.getLivelloDtc(), 0);
  EXPECT_EQ(settings.getKawaPower(), 1);
  EXPECT_EQ(settings.getKawaTc(), 1);
  EXPECT_FALSE(settings.getSospensioniAttive());
  EXPECT_FALSE(settings.isTransponderAttivo());
  EXPECT_EQ(settings.getNumeroTelaio(), "00000000000000000");
  EXPECT_EQ(settings.leggiNomeKds(), "Vuoto");
  EXPECT_EQ(settings.leggiDataCertificato(), "2022-2-1");
  // Every key, its type and default, and the constructor's lambda input 5.
  EXPECT_EQ(saved(settings), testData("vehicle/conversionSettings-default.cfg"));
}

// The registered type of a key decides how a hand-edited value is read and
// how a value is written back: -1 stays -1 only in int, float and string keys
// (an unsigned key writes its word), 0.5 only in float and string keys.
TEST_F(ConversionSettingsTest, EveryKeyHasItsType) {
  // These are the signed integer keys, the real keys and the text keys. A key in none of the three
  // sets is expected to be unsigned, so a new key of another type has to be entered here, and the
  // counts below raised with it.
  const std::set<std::string> interi = {"APRC_APRILIA_USER",
                                        "APRC_APRILIA_STREET",
                                        "APRC_APRILIA_SPORT",
                                        "APRC_APRILIA_TRACK1",
                                        "APRC_APRILIA_TRACK2",
                                        "APRC_APRILIA_RACE",
                                        "ASC_APRILIA_A1",
                                        "ASC_APRILIA_A2",
                                        "ASC_APRILIA_A3",
                                        "ASC_APRILIA_M1",
                                        "ASC_APRILIA_M2",
                                        "ASC_APRILIA_M3",
                                        "LIMITER_V4",
                                        "I,CBR20_QS",
                                        "I,CBR20_FIX",
                                        "I,CBR_SOSPENSIONI_M1",
                                        "I,CBR_SOSPENSIONI_M2",
                                        "I,CBR_SOSPENSIONI_M3",
                                        "I,CBR_SOSPENSIONI20_M1",
                                        "I,CBR_SOSPENSIONI20_M2",
                                        "I,CBR_SOSPENSIONI20_M3",
                                        "P,SENSOR-0",
                                        "P,SENSOR-1",
                                        "P,SENSOR-2",
                                        "P,SENSOR-3",
                                        "P,SENSOR-4",
                                        "P,SENSOR-5",
                                        "P,SENSOR-6",
                                        "P,SENSOR-7",
                                        "P,SENSOR-8",
                                        "P,SENSOR-9"};
  std::set<std::string> reali = {"I,VELOC1_CIRC", "I,VELOC2_CIRC", "I,SOGLIA_BATT"};
  std::set<std::string> testi = {"I,NOME_KDS", "numeroTelaio", "dataCertificato"};
  // The twelve analog inputs add two real keys and one text key each. With the three keys listed
  // at the start, that makes 3 + 12 = 15 text keys. The real ones come to 3 + 24 + 6 gears + 30
  // sensor points = 63.
  for (int n = 1; n <= 12; ++n) {
    reali.insert("I,ANALOG" + std::to_string(n) + "_MIN");
    reali.insert("I,ANALOG" + std::to_string(n) + "_MAX");
    testi.insert("I,ANALOG" + std::to_string(n) + "_NAM");
  }
  for (int n = 1; n <= 6; ++n) reali.insert("I,GEARS" + std::to_string(n));
  for (int i = 0; i <= 9; ++i)
    for (const char* t : {"A", "B", "C"}) reali.insert(std::to_string(i) + ",SENSOR_" + t);
  // A set silently drops a repeated name, so the sizes catch a key typed twice as well as one left
  // out. ASSERT stops the test here because the classification below would mean nothing with a
  // wrong list.
  ASSERT_EQ(interi.size(), 31u);
  ASSERT_EQ(reali.size(), 63u);
  ASSERT_EQ(testi.size(), 15u);

  std::vector<std::string> chiavi;
  std::istringstream defaults(testData("vehicle/conversionSettings-default.cfg"));
  // The key is the part before the first equals sign. Keys may themselves contain commas and
  // dashes, so no other character may be used to split the line.
  for (std::string line; std::getline(defaults, line);) chiavi.push_back(line.substr(0, line.find('=')));
  ASSERT_EQ(chiavi.size(), 402u);
  // The saved value of every key after a file that gives each the same text.
  const auto tutteA = [&](const std::string& valore) {
    std::string text;
    for (const std::string& key : chiavi) text += key + "=" + valore + "\n";
    ConversionSettings settings = withFile(text);
    std::map<std::string, std::string> result;
    std::istringstream in(saved(settings));
    for (std::string line; std::getline(in, line);) {
      // Splitting at the first equals sign keeps any later one as part of the value. The value is
      // compared as text, since the written form is what reveals the type.
      const std::size_t eq = line.find('=');
      result[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return result;
  };
  // Three probes separate the four types. A text key returns all three unchanged, a real key
  // returns "-1" and "0.5", a signed key only "-1", and an unsigned key none of them.
  const auto meno1 = tutteA("-1");
  const auto mezzo = tutteA("0.5");
  const auto testo = tutteA("x");
  int unsignedKeys = 0;
  for (const std::string& key : chiavi) {
    SCOPED_TRACE(key);
    const bool intero = interi.count(key) != 0, reale = reali.count(key) != 0,
               stringa = testi.count(key) != 0;
    if (!intero && !reale && !stringa) ++unsignedKeys;
    // An unsigned key holds -1 as the 32-bit word with all bits set and writes it as 2^32 - 1 =
    // 4294967295.
    EXPECT_EQ(meno1.at(key), intero || reale || stringa ? "-1" : "4294967295");
    // Only equality with the probe is checked, in both directions. What an integer key makes of
    // "0.5", or a number key of "x", is left open by this test as long as the text does not
    // survive.
    EXPECT_EQ(mezzo.at(key) == "0.5", reale || stringa);
    EXPECT_EQ(testo.at(key) == "x", stringa);
  }
  // The remainder closes the count: 402 keys less 31 signed, 63 real and 15 text leaves 293
  // unsigned.
  EXPECT_EQ(unsignedKeys, 293);
}

TEST_F(ConversionSettingsTest, AFileInSavedFormRoundTripsByteForByte) {
  const std::string edited = testData("vehicle/conversionSettings-edited.cfg");
  ConversionSettings settings = withFile(edited);
  // Readings corrected on the way in; the file keeps what it held.
  EXPECT_EQ(settings.getTipoMoto(), 8u);
  // The file holds 9 here, as the factory reset test shows when it saves it back, but model 8
  // allows at most 8. The getter answers the limit without touching the stored 9.
  EXPECT_EQ(settings.getLivelloDtc(), 8);
  EXPECT_EQ(settings.getKawaPower(), 0);
  EXPECT_EQ(settings.getTransponder(), 6u);
  EXPECT_EQ(settings.getTempopit(), 99u);
  EXPECT_EQ(settings.getPSensor(3), 0);
  EXPECT_EQ(settings.getPSensor(4), 2);
  EXPECT_EQ(settings.leggiUserAbs(), 0u);
  EXPECT_EQ(settings.leggiNomeKds(), "Mugello");
  EXPECT_EQ(settings.getNumeroTelaio(), "ZDMH700AA2B123456");
  EXPECT_FLOAT_EQ(settings.leggiVeloc1Circ(), 2718.28f);
  // The corrected getters have been called before this save on purpose. If one of them wrote its
  // correction back into the store, the text would no longer match.
  EXPECT_EQ(saved(settings), edited);
  // A second object loads what the first one saved, which shows that saving is stable and does not
  // drift from one start to the next.
  ConversionSettings again(path());
  EXPECT_EQ(saved(again), edited);
}

TEST_F(ConversionSettingsTest, CachedReadingsOfStoredValues) {
  using Get = std::function<unsigned(const ConversionSettings&)>;
  // Each row gives one file line, a getter and the answer expected. Out-of-range values are
  // treated in two ways. Some are brought to the limit: TRANSPONDER 9 reads 6, TEMPOPIT 100 reads
  // 99, FRONT 15 reads 14. Others drop to 0: P,SENSOR-9 takes 3 but reads 4 as 0, and USER_DDC 4
  // reads 0. A switch such as APRILIA_RIDE is on only for 1, so 2 reads as off.
  const struct {
    const char* line;
    // All getters are brought to unsigned so that one table holds them. Negative results therefore
    // show as large words: LIMITER_V4=-1 is expected as 4294967295 and ASC_APRILIA_M3=-2 as
    // 4294967294.
    Get get;
    // The same word can end at opposite limits. 4294967295 in I,KAWA_TC is taken as -1 and raised
    // to 0, while in I,COM_FRONT it is taken as a huge unsigned number and lowered to 14.
    // DDA_PANIGALE_RACE=257 reads 1, because 257 is 256 + 1 and only the low byte remains.
    unsigned expected;
  } cases[] = {
      {"I,TIPO_SENSORE_ACQUA=65\n", [](const auto& s) { return s.getTipoMoto(); }, 8},
      {"I,TIPO_SENSORE_ACQUA=65\n", [](const auto& s) { return s.leggiTipoMoto(); }, 8},
      {"I,TIPO_SENSORE_ACQUA=64\n", [](const auto& s) { return s.getTipoMoto(); }, 64},
      {"I,TIPO_SENSORE_ACQUA=200\n", [](const auto& s) { return s.getTipoMoto(); }, 200},
      {"I,TRANSPONDER=6\n", [](const auto& s) { return s.getTransponder(); }, 6},
      {"I,TRANSPONDER=6\n", [](const auto& s) { return unsigned(s.isTransponderAttivo()); }, 0},
      {"I,TRANSPONDER=3\n", [](const auto& s) { return unsigned(s.isTransponderAttivo()); }, 1},
      {"I,TRANSPONDER=0\n", [](const auto& s) { return unsigned(s.isTransponderAttivo()); }, 0},
      {"I,TRANSPONDER=9\n", [](const auto& s) { return s.getTransponder(); }, 6},
      {"I,TEMPOPIT=99\n", [](const auto& s) { return s.getTempopit(); }, 99},
      {"I,TEMPOPIT=100\n", [](const auto& s) { return s.getTempopit(); }, 99},
      {"I,DDA_PANIGALE_RACE=257\n", [](const auto& s) { return s.getDdaPanigale(0); }, 1},
      {"I,DDA_PANIGALE_WET=3\n", [](const auto& s) { return s.getDdaPanigale(2); }, 3},
      {"I,DDA_PANIGALE_MAP4=3\n", [](const auto& s) { return s.getDdaPanigale(3); }, 0},
      {"I,DECIMALI_CAN127=2\n", [](const auto& s) { return s.getDecimali(139); }, 2},
      {"I,DECIMALI_DODICI=0\n", [](const auto& s) { return s.getDecimali(11); }, 0},
      {"", [](const auto& s) { return s.getDecimali(12); }, 1},
      {"", [](const auto& s) { return s.getDecimali(140); }, 4},
      {"", [](const auto& s) { return s.getDecimali(0xffffffffu); }, 4},
      {"LIMITER_V4=-1\n", [](const auto& s) { return s.getLimiterV4(); }, 4294967295u},
      {"ASC_APRILIA_M3=-2\n", [](const auto& s) { return s.getAscAprilia(5); }, 4294967294u},
      {"P,SENSOR-9=3\n", [](const auto& s) { return unsigned(s.getPSensor(9)); }, 3},
      {"P,SENSOR-9=4\n", [](const auto& s) { return unsigned(s.getPSensor(9)); }, 0},
      {"P,SENSOR-0=-1\n", [](const auto& s) { return unsigned(s.getPSensor(0)); }, 0},
      {"APRILIA_RIDE=1\n", [](const auto& s) { return unsigned(s.isApriliaRide()); }, 1},
      {"APRILIA_RIDE=2\n", [](const auto& s) { return unsigned(s.isApriliaRide()); }, 0},
      {"I,KAWA_TC=7\n", [](const auto& s) { return unsigned(s.getKawaTc()); }, 4},
      {"I,KAWA_TC=4294967295\n", [](const auto& s) { return unsigned(s.getKawaTc()); }, 0},
      {"I,USER_DDC=3\n", [](const auto& s) { return s.leggiUserDdc(); }, 3},
      {"I,REB_REAR=14\n", [](const auto& s) { return s.leggiRebRear(); }, 14},
      {"I,FRONT=15\n", [](const auto& s) { return s.leggiFront(); }, 14},
      {"I,COM_FRONT=4294967295\n", [](const auto& s) { return s.leggiComFront(); }, 14},
      {"I,USER_DDC=4\n", [](const auto& s) { return s.leggiUserDdc(); }, 0},
      // The data logger's lambda input is internal whatever the file says.
      {"I,LAMBDA_INTERNA=2\n", [](const auto& s) { return unsigned(s.leggiLambdaInterna()); },
       Edition::dataLogger ? 1u : 0u},
      {"APRILIA_ABS=0\n", [](const auto& s) { return unsigned(s.leggiApriliaAbs()); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The object is const, so the readings cannot depend on a setter or a save having run first;
    // loading the file must be enough. Each row also gets an object of its own, so no row inherits
    // a value from the one before.
    const ConversionSettings settings = withFile(c.line);
    EXPECT_EQ(c.get(settings), c.expected);
  }
}

TEST_F(ConversionSettingsTest, IndexedGettersOutsideTheirGroup) {
  const ConversionSettings settings = withFile("I,CBR_MAPPA_1=77\nI,CBR_MAPPA20_1=78\n");
  // An index past the end has no common answer, so every group is pinned separately. Here index 6
  // answers the same value as index 5, the last of the group, whereas the ASC group below answers
  // 0.
  EXPECT_EQ(settings.getAprcAprilia(5), 21834u);
  EXPECT_EQ(settings.getAprcAprilia(6), 21834u);
  EXPECT_EQ(settings.getAscAprilia(6), 0u);
  EXPECT_EQ(settings.getCbrMappaN(4), 2346u);
  // This group falls back to its first key: the file sets I,CBR_MAPPA_1 to 77, and index 7 returns
  // it. The 20 group does the same with 78 at index 3. Both values were put in the file so that
  // the fallback can be told from a default.
  EXPECT_EQ(settings.getCbrMappaN(7), 77u);
  EXPECT_EQ(settings.getCbrMappa20N(3), 78u);
  EXPECT_EQ(settings.getCbrSospensioni(5), 201794u);
  // Index 6 does not repeat index 5 here, and it does not give 0 either. Both suspension groups
  // answer 169125.
  EXPECT_EQ(settings.getCbrSospensioni(6), 169125u);
  EXPECT_EQ(settings.getCbrSospensioni20(6), 169125u);
  EXPECT_EQ(settings.getR1MappaN(3), 42651u);
  EXPECT_EQ(settings.getR1MappaN(4), 0u);
  EXPECT_EQ(settings.getR1Sospensioni(6), 0u);
  EXPECT_EQ(settings.getBmwPro(3), 0u);
  EXPECT_EQ(settings.getFixedPanigale(2), 12023261u);
  EXPECT_EQ(settings.getFixedPanigale(4), 0u);
  EXPECT_EQ(settings.getDynamicPanigale(4), 0u);
  EXPECT_EQ(settings.getDesPanigale(4), 0u);
  // This group ends one index earlier than its neighbours. Index 3 already answers 0 here, while
  // getDesPanigale(3) is a valid position that the setter test writes and reads.
  EXPECT_EQ(settings.getDdaPanigale(3), 0u);
  // This getter takes a signed index, so it is tried on both sides of its range of 0 to 9.
  EXPECT_EQ(settings.getPSensor(10), 0);
  EXPECT_EQ(settings.getPSensor(-1), 0);
}

TEST_F(ConversionSettingsTest, AnalogInputFiveKeepsAValueGivenByTheFile) {
  // Construction sets up analog input 5 for lambda, and that must not override a value the file
  // supplies. The other keys of the same input still come out as in the default file.
  ConversionSettings settings = withFile("I,ANALOG5_MIN=3\n");
  EXPECT_EQ(saved(settings), defaultsWith({{"I,ANALOG5_MIN", "3"}}));
}

TEST_F(ConversionSettingsTest, DtcPowerAndTractionAreBroughtIntoRange) {
  ConversionSettings settings = withFile("");
  // The upper limit of the DTC level depends on the model: 10 for codes 37 and 46, 8 for code 8.
  // Each limit is tried from above and exactly on it, and -3 checks the lower end, which is 0.
  const struct {
    unsigned tipoMoto;
    int value, dtc;
  } dtc[] = {{37, 12, 10}, {46, 12, 10}, {8, 12, 8}, {37, 10, 10}, {8, 8, 8}, {8, -3, 0}};
  for (const auto& c : dtc) {
    SCOPED_TRACE(c.tipoMoto);
    // The model has to be set before the level, because setLivelloDtc corrects against the model
    // in force at that moment. In the other order a row would be limited by the model of the
    // previous row.
    settings.setTipoMoto(c.tipoMoto);
    settings.setLivelloDtc(c.value);
    EXPECT_EQ(settings.getLivelloDtc(), c.dtc);
  }
  // Power is held between 0 and 3, traction between 0 and 4. Both are brought to the nearer limit,
  // not reset to their default of 1.
  settings.setKawaPower(5);
  EXPECT_EQ(settings.getKawaPower(), 3);
  settings.setKawaPower(-1);
  EXPECT_EQ(settings.getKawaPower(), 0);
  settings.setKawaTc(9);
  EXPECT_EQ(settings.getKawaTc(), 4);
  settings.setTipoMoto(37);
  // A setter stores the corrected value, so 12 reaches the file as 10. This differs from a value
  // loaded out of range, which is corrected only when read and stays in the file as it was.
  settings.setLivelloDtc(12);
  EXPECT_EQ(saved(settings), defaultsWith({{"I,TIPO_SENSORE_ACQUA", "37"},
                                           {"I,LIVELLO_DTC", "10"},
                                           {"I,KAWA_TC", "4"},
                                           {"I,KAWA_POWER", "0"}}));
}

TEST_F(ConversionSettingsTest, DtcReadWithAnotherModelAnswersItsLimitAndKeepsTheValue) {
  ConversionSettings settings = withFile("I,LIVELLO_DTC=9\n");
  // Asked twice on purpose: the first reading must not have lowered the stored 9 to 8. The change
  // to model 46, whose limit is 10, then brings the 9 back into view.
  EXPECT_EQ(settings.getLivelloDtc(), 8);
  EXPECT_EQ(settings.getLivelloDtc(), 8);
  settings.setTipoMoto(46);
  EXPECT_EQ(settings.getLivelloDtc(), 9);
}

TEST_F(ConversionSettingsTest, ReloadLeavesTheConstructionOnlyValuesAndSaveWritesThemBack) {
  ConversionSettings settings = withFile("I,LIVELLO_DTC=5\nI,KAWA_POWER=2\nI,SOGLIA_TEMP=90\n");
  // The file changes behind the object's back, in all three keys. After ricarica() only the
  // temperature threshold follows it to 95.
  writeFile(kFile, "I,LIVELLO_DTC=7\nI,KAWA_POWER=3\nI,SOGLIA_TEMP=95\n");
  settings.ricarica();
  EXPECT_EQ(settings.getSogliaTemp(), 95u);
  EXPECT_EQ(settings.getLivelloDtc(), 5);
  EXPECT_EQ(settings.getKawaPower(), 2);
  // The save writes the values held since construction, so 5 and 2 replace the 7 and 3 that were
  // put in the file meanwhile. A caller that wants those two from a changed file needs a new
  // object.
  EXPECT_EQ(saved(settings),
            defaultsWith({{"I,LIVELLO_DTC", "5"}, {"I,KAWA_POWER", "2"}, {"I,SOGLIA_TEMP", "95"}}));
}

TEST_F(ConversionSettingsTest, FactoryResetKeepsLambdaInputAndConstructionOnlyValues) {
  ConversionSettings settings = withFile(testData("vehicle/conversionSettings-edited.cfg"));
  // Model 61 is chosen because it has the consumption capability, which lets the check below tell
  // old capabilities from new ones after the code has gone back to 8.
  settings.setTipoMoto(61);
  // This call resets the store to the default text, as the code going from 61 to 8 and the saved
  // file show; its name mentions only the lambda input.
  settings.setLambdaInternaCanale5();
  EXPECT_EQ(settings.getTipoMoto(), 8u);
  // The capabilities stay those of the model before the reset.
  EXPECT_TRUE(settings.hasConsumo());
  // The two construction-only values survive the reset in their uncorrected form. 4294967294 is -2
  // written through an unsigned key, and 9 exceeds the limit of model 8, though their getters
  // answer 0 and 8 for this same file.
  EXPECT_EQ(saved(settings), defaultsWith({{"I,LIVELLO_DTC", "9"}, {"I,KAWA_POWER", "4294967294"}}));
}

TEST_F(ConversionSettingsTest, SettersWithARuleOfTheirOwn) {
  ConversionSettings settings = withFile("");
  settings.setTempopit(150);
  EXPECT_EQ(settings.getTempopit(), 99u);
  settings.setTransponder(9);
  EXPECT_EQ(settings.getTransponder(), 6u);
  // The transponder counts as active for 3 but not for its highest value 6, which is also where
  // the 9 ended up. A test for a value above zero would be wrong here.
  EXPECT_FALSE(settings.isTransponderAttivo());
  settings.setTransponder(3);
  EXPECT_TRUE(settings.isTransponderAttivo());
  // An excessive value is not lowered to the highest allowed one: 4 gives 0, although 3 is
  // accepted as it is.
  settings.setUserAbs(4);
  EXPECT_EQ(settings.leggiUserAbs(), 0u);
  settings.setUserAbs(3);
  EXPECT_EQ(settings.leggiUserAbs(), 3u);
  settings.setComRear(5);
  EXPECT_EQ(settings.leggiComRear(), 5u);
  settings.setCbrLivelli(3);
  EXPECT_EQ(settings.getCbrLivelli(), 3u);
  settings.setCbr20Qs(4294967295u);
  EXPECT_EQ(settings.getCbr20Qs(), 4294967295u);
  // The value comes first and the index second. 513 is 2 * 256 + 1, and only the low byte is
  // answered, hence 1.
  settings.setDdaPanigale(513, 1);
  EXPECT_EQ(settings.getDdaPanigale(1), 1u);
  settings.setDdaAttiva(true);
  EXPECT_TRUE(settings.isDdaAttiva());
  // The on/off reading is true for 1 and false for 3, while getDdaAttiva() still answers the full
  // value. Both views come from the same key.
  settings.setDdaAttivaValore(3);
  EXPECT_FALSE(settings.isDdaAttiva());
  EXPECT_EQ(settings.getDdaAttiva(), 3u);
  // None of them writes the file.
  EXPECT_FALSE(exists(kFile + ".new"));
  // Setters change the object only; reaching the file takes an explicit salva().
  EXPECT_EQ(readFile(kFile), "");
}

TEST_F(ConversionSettingsTest, ApriliaRideMovesTheCurrentRideAcrossTheTwoGroups) {
  // Rides 0 to 2 belong to the switch being off, those from 3 upward to it being on. A ride
  // already in the right group stays, as 4 does when switching on and 2 when switching off. Any
  // other moves to the first of the new group, so 1 becomes 3 and 4 becomes 0.
  const struct {
    bool on;
    unsigned current, after;
  } cases[] = {{true, 1, 3}, {true, 2, 3}, {true, 4, 4}, {false, 4, 0}, {false, 3, 0}, {false, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    ConversionSettings settings = withFile("");
    // The current ride must be set first, since it is setApriliaRide that moves it. Setting it
    // afterwards would only read back the value just written.
    settings.setApriliaCurrentRide(c.current);
    settings.setApriliaRide(c.on);
    EXPECT_EQ(settings.getApriliaCurrentRide(), c.after);
    EXPECT_EQ(settings.isApriliaRide(), c.on);
  }
}

TEST_F(ConversionSettingsTest, IndexedSettersWriteOnlyTheKeyOfAValidIndex) {
  ConversionSettings settings = withFile("");
  // Argument order and counting differ between these setters. The ZX10R, ASC and Panigale ones
  // take the value and then the index, while setPSensor, setDecimali and setGears take the index
  // first. ZX10R positions and gears count from 1, the others from 0.
  settings.setZX10RP(2, 5);
  settings.setZX10RK(2, 0);
  settings.setAscAprilia(-7, 6);
  settings.setFixedPanigale(1, 4);
  settings.setDynamicPanigale(1, 4);
  settings.setDesPanigale(1, 4);
  settings.setDdaPanigale(1, 4);
  settings.setPSensor(10, 1);
  settings.setPSensor(-1, 1);
  settings.setDecimali(140, 2);
  settings.setGears(0, 3.5f);
  settings.setGears(7, 3.5f);
  // One comparison covers all the calls above: had any of them written to a neighbouring key, the
  // saved text would differ from the defaults.
  EXPECT_EQ(saved(settings), testData("vehicle/conversionSettings-default.cfg"));

  settings.setZX10RP(2, 4);
  settings.setZX10RK(3, 1);
  settings.setAscAprilia(-7, 0);
  settings.setDesPanigale(6, 3);
  settings.setPSensor(9, 2);
  // The first twelve indexes are the named channels, ending with I,DECIMALI_DODICI at 11, and the
  // CAN channels follow. Index 12 is therefore CAN0, 139 is CAN127, and 140 is the first one
  // refused.
  settings.setDecimali(12, 2);
  settings.setDecimali(11, 0);
  settings.setGears(6, 41.7721f);
  // The key is signed and the getter unsigned, so -7 is answered as 2^32 - 7 = 4294967289 while
  // the file keeps "-7".
  EXPECT_EQ(settings.getAscAprilia(0), 4294967289u);
  EXPECT_EQ(settings.getDesPanigale(3), 6u);
  EXPECT_EQ(settings.getPSensor(9), 2);
  EXPECT_EQ(settings.getDecimali(12), 2u);
  EXPECT_EQ(settings.getDecimali(11), 0u);
  EXPECT_EQ(saved(settings), defaultsWith({{"I,ZX10R_P4", "2"},
                                           {"I,ZX10R_K1", "3"},
                                           {"ASC_APRILIA_A1", "-7"},
                                           {"I,DES_PANIGALE_MAP4", "6"},
                                           {"P,SENSOR-9", "2"},
                                           {"I,DECIMALI_CAN0", "2"},
                                           {"I,DECIMALI_DODICI", "0"},
                                           {"I,GEARS6", "41.7721"}}));
}

// Each setter of the pages against the key it must write and the getter or
// reader that must then answer the value: a setter on a neighbouring key, or
// a refresh that fills the wrong member, shows here.
TEST_F(ConversionSettingsTest, EverySetterWritesItsOwnKeyAndItsGetterFollows) {
  using S = ConversionSettings;
  using Set = std::function<void(S&)>;
  using Get = std::function<double(const S&)>;
  // One row per setter. The value set should differ from the key's default, otherwise a setter
  // that did nothing would still produce the expected file.
  const struct {
    Set set;
    const char* key;
    // The exact text expected in the file. It is separate from the expected reading because the
    // two may differ: in the data logger edition setDravok(true) stores "1" while the getter
    // answers 0.
    const char* stored;
    // A double holds every unsigned 32-bit value and every bool exactly, so one column serves all
    // getters. The real values used, such as 11.75 and 1900.5, are exact in binary and lose
    // nothing on the way from float.
    Get get;
    double expected;
  } cases[] = {
      // Store setters with refresh.
      {[](S& s) { s.setR1Mappa(3); }, "I,R1_MAPPA", "3", [](const S& s) { return s.getR1Mappa(); }, 3},
      {[](S& s) { s.setLimiterV4(5); }, "LIMITER_V4", "5", [](const S& s) { return s.getLimiterV4(); }, 5},
      {[](S& s) { s.setZX10REbc(2); }, "I,ZX10R_EBC", "2", [](const S& s) { return s.getZX10REbc(); }, 2},
      {[](S& s) { s.setZX10RKqs(3); }, "I,ZX10R_KQS", "3", [](const S& s) { return s.getZX10RKqs(); }, 3},
      {[](S& s) { s.setZX10RKlcm(4); }, "I,ZX10R_KLCM", "4", [](const S& s) { return s.getZX10RKlcm(); }, 4},
      {[](S& s) { s.setZX10RRider(5); }, "I,ZX10R_RIDER", "5", [](const S& s) { return s.getZX10RRider(); },
       5},
      // The riding mode leads the Kawasaki sentence.
      {[](S& s) { s.setZX10RModo(3); }, "I,ZX10R_MODO", "3",
       [](const S& s) { return s.fraseZX10R21().section(',', 1, 1).toDouble(); }, 3},
      {[](S& s) { s.setBmwMappaPro(2); }, "I,BMW_MAPPA_PRO", "2",
       [](const S& s) { return s.getBmwMappaPro(); }, 2},
      {[](S& s) { s.setApriliaAbsLevel(3); }, "APRILIA_ABS_LEVEL", "3",
       [](const S& s) { return s.getApriliaAbsLevel(); }, 3},
      {[](S& s) { s.setApriliaLimiter(70); }, "APRILIA_LIMITER", "70",
       [](const S& s) { return s.getApriliaLimiter(); }, 70},
      {[](S& s) { s.setCbrMappa(4); }, "I,CBR_MAPPA", "4", [](const S& s) { return s.getCbrMappa(); }, 4},
      {[](S& s) { s.setDdaAttivaValore(2); }, "I,DDA_ATTIVA", "2",
       [](const S& s) { return s.getDdaAttiva(); }, 2},
      {[](S& s) { s.setDqsAttivaValore(2); }, "I,DQS_ATTIVA", "2",
       [](const S& s) { return s.getDqsAttiva(); }, 2},
      {[](S& s) { s.setSogliaTemp(95); }, "I,SOGLIA_TEMP", "95", [](const S& s) { return s.getSogliaTemp(); },
       95},
      {[](S& s) { s.setSogliaBatt(11.75f); }, "I,SOGLIA_BATT", "11.75",
       [](const S& s) { return s.getSogliaBatt(); }, 11.75},
      {[](S& s) { s.setSogliaOlio(400); }, "I,SOGLIA_OLIO", "400",
       [](const S& s) { return s.getSogliaOlio(); }, 400},
      {[](S& s) { s.setSogliaBenzina(300); }, "I,SOGLIA_BENZINA", "300",
       [](const S& s) { return s.getSogliaBenzina(); }, 300},
      {[](S& s) { s.setVeloc1Circ(1900.5f); }, "I,VELOC1_CIRC", "1900.5",
       [](const S& s) { return s.leggiVeloc1Circ(); }, 1900.5},
      {[](S& s) { s.setVeloc1Pign(15); }, "I,VELOC1_PIGN", "15",
       [](const S& s) { return s.leggiVeloc1Pign(); }, 15},
      {[](S& s) { s.setVeloc1Coro(42); }, "I,VELOC1_CORO", "42",
       [](const S& s) { return s.leggiVeloc1Coro(); }, 42},
      {[](S& s) { s.setVeloc1Impu(6); }, "I,VELOC1_IMPU", "6", [](const S& s) { return s.leggiVeloc1Impu(); },
       6},
      {[](S& s) { s.setVeloc2Circ(2010.5f); }, "I,VELOC2_CIRC", "2010.5",
       [](const S& s) { return s.leggiVeloc2Circ(); }, 2010.5},
      {[](S& s) { s.setVeloc2Pign(17); }, "I,VELOC2_PIGN", "17",
       [](const S& s) { return s.leggiVeloc2Pign(); }, 17},
      {[](S& s) { s.setVeloc2Coro(43); }, "I,VELOC2_CORO", "43",
       [](const S& s) { return s.leggiVeloc2Coro(); }, 43},
      {[](S& s) { s.setVeloc2Impu(3); }, "I,VELOC2_IMPU", "3", [](const S& s) { return s.leggiVeloc2Impu(); },
       3},
      {[](S& s) { s.setMotoreImpu(4); }, "I,MOTORE_IMPU", "4", [](const S& s) { return s.leggiMotoreImpu(); },
       4},
      {[](S& s) { s.setCanaleTps(7); }, "I,CANALE_TPS", "7", [](const S& s) { return s.getCanaleTps(); }, 7},
      {[](S& s) { s.setCanaleLambda(9); }, "I,CANALE_LAMBDA", "9",
       [](const S& s) { return s.getCanaleLambda(); }, 9},
      {[](S& s) { s.setTempopit(42); }, "I,TEMPOPIT", "42", [](const S& s) { return s.getTempopit(); }, 42},
      {[](S& s) { s.setTransponder(4); }, "I,TRANSPONDER", "4", [](const S& s) { return s.getTransponder(); },
       4},
      // Switches, each moved away from its default.
      // The data logger reads the team displays, the air/fuel analysis and
      // the corner-by-corner setting as off and its lambda input as
      // internal, whatever the setter wrote.
      {[](S& s) { s.setDravok(true); }, "I,DRAVOK", "1", [](const S& s) { return s.getDravok(); },
       Edition::dataLogger ? 0u : 1u},
      {[](S& s) { s.setGmt94(true); }, "I,GMT94", "1", [](const S& s) { return s.getGmt94(); },
       Edition::dataLogger ? 0u : 1u},
      {[](S& s) { s.setYec(true); }, "I,YEC", "1", [](const S& s) { return s.getYec(); }, 1},
      {[](S& s) { s.setPilota1Sbk(true); }, "PILOTA1_SBK", "1", [](const S& s) { return s.isPilota1Sbk(); },
       1},
      {[](S& s) { s.setApriliaPit(false); }, "APRILIA_PIT", "0", [](const S& s) { return s.isApriliaPit(); },
       0},
      {[](S& s) { s.setApriliaAqs(false); }, "APRILIA_AQS", "0", [](const S& s) { return s.isApriliaAqs(); },
       0},
      {[](S& s) { s.setDdaAttiva(true); }, "I,DDA_ATTIVA", "1", [](const S& s) { return s.isDdaAttiva(); },
       1},
      {[](S& s) { s.setDqsAttiva(true); }, "I,DQS_ATTIVA", "1", [](const S& s) { return s.isDqsAttiva(); },
       1},
      {[](S& s) { s.setStechioAttiva(false); }, "I,STECHIO_ATTIVA", "0",
       [](const S& s) { return s.isStechioAttiva(); }, 0},
      {[](S& s) { s.setKdsAttiva(true); }, "I,KDS_ATTIVA", "1", [](const S& s) { return s.isKdsAttiva(); },
       Edition::dataLogger ? 0u : 1u},
      {[](S& s) { s.setLambdaInterna(false); }, "I,LAMBDA_INTERNA", "0",
       [](const S& s) { return s.leggiLambdaInterna(); }, Edition::dataLogger ? 1u : 0u},
      {[](S& s) { s.setVersoBenzina(false); }, "I,VERSO_BENZINA", "0",
       [](const S& s) { return s.isVersoBenzina(); }, 0},
      {[](S& s) { s.setVersoOlio(false); }, "I,VERSO_OLIO", "0", [](const S& s) { return s.isVersoOlio(); },
       0},
      // Store setters without refresh, read back from the store or from the
      // member they set.
      {[](S& s) { s.setMappaPanigale(2); }, "I,MAPPA_PANIGALE", "2",
       [](const S& s) { return s.leggiMappaPanigale(); }, 2},
      {[](S& s) { s.setSceltaPanigale(3); }, "I,SCELTA_PANIGALE", "3",
       [](const S& s) { return s.leggiSceltaPanigale(); }, 3},
      {[](S& s) { s.setApriliaCurrentRide(5); }, "APRILIA_CURRENT_RIDE", "5",
       [](const S& s) { return s.getApriliaCurrentRide(); }, 5},
      {[](S& s) { s.setCbrLivelli(12); }, "I,CBR_LIVELLI", "12", [](const S& s) { return s.getCbrLivelli(); },
       12},
      {[](S& s) { s.setCbrMappa20(2); }, "I,CBR_MAPPA20", "2", [](const S& s) { return s.getCbrMappa20(); },
       2},
      {[](S& s) { s.setCbr20Qs(21); }, "I,CBR20_QS", "21", [](const S& s) { return s.getCbr20Qs(); }, 21},
      {[](S& s) { s.setCbr20Fix(6); }, "I,CBR20_FIX", "6", [](const S& s) { return s.getCbr20Fix(); }, 6},
      {[](S& s) { s.setUserLimiter(9); }, "I,USER_LIMITER", "9",
       [](const S& s) { return s.leggiUserLimiter(); }, 9},
      {[](S& s) { s.setUserAbs(1); }, "I,USER_ABS", "1", [](const S& s) { return s.leggiUserAbs(); }, 1},
      {[](S& s) { s.setUserDtc(2); }, "I,USER_DTC", "2", [](const S& s) { return s.leggiUserDtc(); }, 2},
      {[](S& s) { s.setUserDdc(3); }, "I,USER_DDC", "3", [](const S& s) { return s.leggiUserDdc(); }, 3},
      {[](S& s) { s.setUserEngine(2); }, "I,USER_ENGINE", "2", [](const S& s) { return s.leggiUserEngine(); },
       2},
      {[](S& s) { s.setComRear(1); }, "I,COM_REAR", "1", [](const S& s) { return s.leggiComRear(); }, 1},
      {[](S& s) { s.setRebRear(2); }, "I,REB_REAR", "2", [](const S& s) { return s.leggiRebRear(); }, 2},
      {[](S& s) { s.setFront(3); }, "I,FRONT", "3", [](const S& s) { return s.leggiFront(); }, 3},
      {[](S& s) { s.setComFront(4); }, "I,COM_FRONT", "4", [](const S& s) { return s.leggiComFront(); }, 4},
      {[](S& s) { s.setRebFront(5); }, "I,REB_FRONT", "5", [](const S& s) { return s.leggiRebFront(); }, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // A fresh object for each row keeps the keys of earlier rows out of the saved text, which is
    // expected to differ from the defaults in a single line.
    ConversionSettings settings = withFile("");
    c.set(settings);
    // Read before saving, so the setter itself must have made the value visible. After the save
    // this could no longer be told, because the save refreshes too.
    EXPECT_DOUBLE_EQ(c.get(settings), c.expected);
    EXPECT_EQ(saved(settings), defaultsWith({{c.key, c.stored}}));
    // The refresh of the save reads the same key into the same member.
    EXPECT_DOUBLE_EQ(c.get(settings), c.expected);
  }
  // The two text settings do not fit the numeric column of the table and are checked separately,
  // together in one save.
  ConversionSettings settings = withFile("");
  settings.setNumeroTelaio("WB10A1234KZ123456");
  EXPECT_EQ(settings.getNumeroTelaio(), "WB10A1234KZ123456");
  settings.setNomeKds("Misano");
  EXPECT_EQ(settings.leggiNomeKds(), "Misano");
  EXPECT_EQ(saved(settings), defaultsWith({{"numeroTelaio", "WB10A1234KZ123456"}, {"I,NOME_KDS", "Misano"}}));
}

// A page may have written table points to the store only; an indexed setter
// given an index outside its group still refreshes, so the conversions see them.
TEST_F(ConversionSettingsTest, IndexedSettersRefreshAlsoWithAnIndexOutsideTheirGroup) {
  using S = ConversionSettings;
  // Each call carries an index just outside its group, so none of them writes a key, and the
  // refresh is the only effect left to observe. setPSensor, setDecimali and setGears are not
  // listed, so this test says nothing about their refresh.
  const std::function<void(S&)> setters[] = {
      [](S& s) { s.setZX10RP(2, 5); },          [](S& s) { s.setZX10RK(2, 0); },
      [](S& s) { s.setAscAprilia(-7, 6); },     [](S& s) { s.setFixedPanigale(1, 4); },
      [](S& s) { s.setDynamicPanigale(1, 4); }, [](S& s) { s.setDesPanigale(1, 4); },
      [](S& s) { s.setDdaPanigale(1, 4); },
  };
  for (std::size_t i = 0; i < std::size(setters); ++i) {
    SCOPED_TRACE(i);
    ConversionSettings settings = withFile("");
    settings.setTabellaSensore(0, 9, 2000);
    // The new point is in the store but the conversion still works from the cache: an input of
    // 1023 gives 1023. This check proves that it is the setter below, and not setTabellaSensore,
    // that makes 2000 visible.
    EXPECT_FLOAT_EQ(settings.valoreTabellaSensore(1, 1023), 1023);
    setters[i](settings);
    EXPECT_FLOAT_EQ(settings.valoreTabellaSensore(1, 1023), 2000);
  }
}

TEST_F(ConversionSettingsTest, IntAndUnsignedAccessorsShareTheStoredWord) {
  ConversionSettings settings = withFile("");
  // The key is signed, so the word that the unsigned getter returns as 4294967295 is written to
  // the file as "-1". I,KAWA_POWER is the opposite case, an unsigned key behind a signed accessor.
  settings.setLimiterV4(4294967295u);
  EXPECT_EQ(settings.getLimiterV4(), 4294967295u);
  settings.setKawaPower(2);
  settings.setVersoOlio(false);
  EXPECT_FALSE(settings.isVersoOlio());
  EXPECT_EQ(saved(settings),
            defaultsWith({{"LIMITER_V4", "-1"}, {"I,KAWA_POWER", "2"}, {"I,VERSO_OLIO", "0"}}));
}

TEST_F(ConversionSettingsTest, KdsNameLosesOneTrailingCarriageReturn) {
  // A file with Windows line ends leaves a carriage return at the end of the value. Exactly one is
  // taken off: "Mugello" followed by two keeps the second.
  const struct {
    const char* file;
    const char* name;
  } cases[] = {{"I,NOME_KDS=Mugello\r\n", "Mugello"},
               {"I,NOME_KDS=Mugello\r\r\n", "Mugello\r"},
               {"I,NOME_KDS=\n", ""},
               {"I,NOME_KDS=\r\n", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The object is a temporary that lives until the end of this statement, so the name has to be
    // compared here and not held for later.
    EXPECT_EQ(withFile(c.file).leggiNomeKds(), c.name);
  }
  // The chassis number keeps it: it goes into a board sentence unchanged.
  EXPECT_EQ(withFile("numeroTelaio=ABC\r\n").getNumeroTelaio(), "ABC\r");
}

TEST_F(ConversionSettingsTest, CertificateDateIsReadOnlyInItsNumericForm) {
  // A date is accepted or refused as a whole. Text after a valid date is not cut off; the entire
  // value gives way to the default 2022-2-1. Month and day need no leading zero, and a single
  // carriage return at the end is tolerated. The century rows check the full leap year rule: 2000
  // divides by 400 and has a 29 February, 1900 does not.
  const struct {
    const char* file;
    const char* date;
  } cases[] = {{"dataCertificato=2024-3-7\n", "2024-3-7"},
               {"dataCertificato=2024-12-31\r\n", "2024-12-31"},
               {"dataCertificato=2024-3-7' ; reboot ; '\n", "2022-2-1"},
               {"dataCertificato=2024/3/7\n", "2022-2-1"},
               {"dataCertificato=\n", "2022-2-1"},
               // A real calendar date with a year of four digits, nothing else.
               {"dataCertificato=2024-2-29\n", "2024-2-29"},
               {"dataCertificato=2023-2-29\n", "2022-2-1"},
               {"dataCertificato=2000-2-29\n", "2000-2-29"},
               {"dataCertificato=1900-2-29\n", "2022-2-1"},
               {"dataCertificato=2024-4-31\n", "2022-2-1"},
               {"dataCertificato=2024-13-1\n", "2022-2-1"},
               {"dataCertificato=2024-0-1\n", "2022-2-1"},
               {"dataCertificato=2024-1-0\n", "2022-2-1"},
               {"dataCertificato=24-3-7\n", "2022-2-1"},
               {"dataCertificato=02024-3-7\n", "2022-2-1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ConversionSettings settings = withFile(c.file);
    EXPECT_EQ(settings.leggiDataCertificato(), c.date);
  }
  // What the GPS gives is stored as it comes.
  ConversionSettings settings = withFile("");
  settings.setDataCertificato("2025-1-9");
  EXPECT_EQ(settings.leggiDataCertificato(), "2025-1-9");
  EXPECT_EQ(saved(settings), defaultsWith({{"dataCertificato", "2025-1-9"}}));
}

TEST_F(ConversionSettingsTest, SensorTableExtremesUseTheTableSizeBroughtTo2To10) {
  // The points are out of order so that each table size gives a different pair of extremes. With
  // size 3 the values 5, 1 and 9 count, giving 1 and 9. Size 4 adds the 0 and lowers the minimum,
  // and only size 10 reaches the 2000 at position 9.
  const std::string points = "0,SENSOR_B=5\n1,SENSOR_B=1\n2,SENSOR_B=9\n3,SENSOR_B=0\n9,SENSOR_B=2000\n";
  const struct {
    const char* size;
    float minimo, massimo;
  } cases[] = {{"3", 1, 9}, {"2", 1, 5},     {"1", 1, 5},     {"0", 1, 5},
               {"4", 0, 9}, {"10", 0, 2000}, {"11", 0, 2000}, {"4294967295", 0, 2000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    // Sizes 0 and 1 act like 2, and 11 acts like 10. 4294967295 also acts like 10, so it is taken
    // as a very large number and not as -1.
    const ConversionSettings settings = withFile(points + "NUMERO_SENSOR_B=" + c.size + "\n");
    EXPECT_EQ(settings.minimoTabellaSensore(2), c.minimo);
    EXPECT_EQ(settings.massimoTabellaSensore(2), c.massimo);
    // Tables 1 and 3 are not in the file and must keep their default span of 0 to 1023, which
    // shows that the points and the size of table 2 do not leak into its neighbours.
    EXPECT_EQ(settings.minimoTabellaSensore(1), 0.0f);
    EXPECT_EQ(settings.massimoTabellaSensore(3), 1023.0f);
  }
  const ConversionSettings settings = withFile(points);
  // Tables are numbered from 1 to 3. Any other number tried here, 0 included, answers 0 for both
  // extremes.
  for (int t : {0, 4, -1}) {
    EXPECT_EQ(settings.minimoTabellaSensore(t), 0.0f);
    EXPECT_EQ(settings.massimoTabellaSensore(t), 0.0f);
  }
}

TEST_F(ConversionSettingsTest, StoredSensorTableSizeIsKeptInTheFile) {
  ConversionSettings settings = withFile("NUMERO_SENSOR_A=1\nNUMERO_SENSOR_C=40\n");
  // The correction to between 2 and 10 applies when the table is used, not when it is loaded, so
  // the 1 and the 40 go back to the file unchanged.
  EXPECT_EQ(saved(settings), defaultsWith({{"NUMERO_SENSOR_A", "1"}, {"NUMERO_SENSOR_C", "40"}}));
}

TEST_F(ConversionSettingsTest, ModelCodeFollowsSetTipoMotoButNotAReload) {
  ConversionSettings settings = withFile("");
  settings.setTipoMoto(106);
  EXPECT_EQ(settings.getTipoMoto(), 106u);
  EXPECT_TRUE(settings.hasVoceExtra2());
  settings.setTipoMoto(65);
  // Code 65 reads as 8 and gets the capabilities that go with it, yet the store keeps 65, as the
  // save just below shows.
  EXPECT_EQ(settings.getTipoMoto(), 8u);
  EXPECT_FALSE(settings.hasVoceExtra2());
  EXPECT_FALSE(settings.hasAllarmeCanC());
  EXPECT_EQ(saved(settings), defaultsWith({{"I,TIPO_SENSORE_ACQUA", "65"}}));
  // A refresh alone moves the code, not its capabilities.
  writeFile(kFile, "I,TIPO_SENSORE_ACQUA=61\n");
  settings.ricarica();
  EXPECT_EQ(settings.getTipoMoto(), 61u);
  // The new code 61 has the capability, as the freshly constructed object on the next line proves,
  // but ricarica() leaves the set worked out for the previous model. Code that reloads must not
  // expect the two to agree.
  EXPECT_FALSE(settings.hasConsumo());
  EXPECT_TRUE(ConversionSettings(path()).hasConsumo());
}

TEST_F(ConversionSettingsTest, AssignmentReplacesStoreCacheAndCapabilities) {
  ConversionSettings settings = withFile("");
  // These two changes give the target something to lose. If the assignment merged instead of
  // replacing, the active suspension or the level 3 would remain.
  settings.setSospensioniAttive(true);
  settings.setLivelloDtc(3);
  const ConversionSettings imported =
      withFile("I,TIPO_SENSORE_ACQUA=15\nI,LIVELLO_DTC=6\nI,SOGLIA_OLIO=96\n");
  settings = imported;
  EXPECT_EQ(settings.getTipoMoto(), 15u);
  EXPECT_TRUE(settings.hasVoceExtra2());
  EXPECT_EQ(settings.getLivelloDtc(), 6);
  EXPECT_EQ(settings.getSogliaOlio(), 96u);
  EXPECT_FALSE(settings.getSospensioniAttive());
  EXPECT_EQ(settings.path(), path());
  // The copy has to carry both halves: the model code and the stored circumference, here still at
  // its default of 1951.
  const ConversionSettings copy(settings);
  EXPECT_EQ(copy.getTipoMoto(), 15u);
  EXPECT_EQ(copy.leggiVeloc1Circ(), 1951.0f);
}

// The logger looks wheel keys up while the settings import replaces the
// whole object on the GUI thread.
TEST_F(ConversionSettingsTest, StoreLookupsStaySafeWhileTheObjectIsReplaced) {
  ConversionSettings settings = withFile("");
  const ConversionSettings imported = withFile("I,VELOC1_CIRC=2000\n");
  // A copy taken before the loop, because settings itself is overwritten and could not serve as
  // the source of its own former state.
  const ConversionSettings original = settings;
  std::atomic<bool> done{false};
  std::atomic<int> bad{0};
  std::thread logger([&] {
    while (!done.load()) {
      const float circ = settings.leggiVeloc1Circ();
      // Only the two values ever assigned are acceptable; anything else would mean a lookup saw a
      // store in the middle of being replaced.
      if (circ != 1951.0f && circ != 2000.0f) ++bad;
    }
  });
  for (int i = 0; i < 300; ++i) settings = i % 2 == 0 ? imported : original;
  // The flag must be raised before join(), or the reader would never leave its loop and the join
  // would wait forever.
  done = true;
  logger.join();
  EXPECT_EQ(bad.load(), 0);
}

// The acquisition thread reads cached values for every packet and the logger
// copies the settings when a session starts, while the GUI thread rewrites
// the cache: a whole import, setters with a cached member of their own, a
// model change with its capabilities.
TEST_F(ConversionSettingsTest, CachedValuesAndCopiesStaySoundWhileTheGuiThreadRewritesThem) {
  // One complete set of values for the file, the setters and the checks. The circumference is text
  // because it goes into the file line as it stands.
  struct Stato {
    unsigned tipoMoto, sogliaOlio, cbrLivelli, r1MappaA;
    int livelloDtc;
    const char* circonferenza;
  };
  // The two states differ in every field, and each value is one that its getter returns
  // uncorrected. The levels 3 and 5 lie under the lowest DTC limit of 8, so even a model from one
  // state read with the level of the other gives no third value.
  const Stato pari{15, 96, 7, 11, 3, "2000"}, dispari{8, 90, 9, 12, 5, "1800"};
  const auto file = [&](const Stato& s) {
    return withFile("I,TIPO_SENSORE_ACQUA=" + std::to_string(s.tipoMoto) + "\nI,SOGLIA_OLIO=" +
                    std::to_string(s.sogliaOlio) + "\nI,CBR_LIVELLI=" + std::to_string(s.cbrLivelli) +
                    "\nI,R1_MAPPA_A=" + std::to_string(s.r1MappaA) + "\nI,LIVELLO_DTC=" +
                    std::to_string(s.livelloDtc) + "\nI,VELOC1_CIRC=" + s.circonferenza + "\n");
  };
  const ConversionSettings a = file(pari), b = file(dispari);
  // Starting from one of the two states matters: the reader may run before the first assignment,
  // and default values would then be counted as bad.
  ConversionSettings settings = b;
  constexpr int kRaw = 500;
  // The expected speeds are computed by the same conversion on the two untouched objects, so no
  // rounding has to be allowed for. The size check makes sure the two circumferences really lead
  // to different speeds at this raw value.
  const std::set<float> velocita = {a.velocitaDaRaw(kRaw, 1), b.velocitaDaRaw(kRaw, 1)};
  ASSERT_EQ(velocita.size(), 2u);

  std::atomic<bool> done{false};
  std::atomic<int> bad{0};
  // Accepts a value from either state, each reading on its own. Two consecutive readings may
  // therefore come from different states; the test does not ask for a consistent pair.
  const auto tra = [&bad](unsigned valore, unsigned uno, unsigned altro) {
    if (valore != uno && valore != altro) ++bad;
  };
  std::thread lettore([&] {
    // The do loop guarantees at least one full pass even if the writer finishes before this thread
    // gets to run.
    do {
      tra(settings.getTipoMoto(), pari.tipoMoto, dispari.tipoMoto);
      tra(settings.getSogliaOlio(), pari.sogliaOlio, dispari.sogliaOlio);
      tra(settings.getCbrLivelli(), pari.cbrLivelli, dispari.cbrLivelli);
      tra(settings.getR1MappaN(0), pari.r1MappaA, dispari.r1MappaA);
      tra(unsigned(settings.getLivelloDtc()), unsigned(pari.livelloDtc), unsigned(dispari.livelloDtc));
      (void)settings.getSospensioniAttive();
      if (velocita.count(settings.velocitaDaRaw(kRaw, 1)) == 0) ++bad;
      // Copying while the writer is at work is itself under test. The speed from the copy draws on
      // its circumference, so a copy caught halfway would give a speed outside the two expected
      // ones.
      const ConversionSettings copia(settings);
      tra(copia.getTipoMoto(), pari.tipoMoto, dispari.tipoMoto);
      (void)copia.hasVoceExtra2();
      if (velocita.count(copia.velocitaDaRaw(kRaw, 1)) == 0) ++bad;
    } while (!done.load());
  });
  for (int i = 0; i < 300; ++i) {
    const Stato& s = i % 2 == 0 ? pari : dispari;
    settings = i % 2 == 0 ? a : b;
    // Every setter repeats the value that the assignment has just brought in. The cache is
    // rewritten on each path without a third legal value arising, which would break the reader's
    // checks. The suspension switch merely alternates, and the reader does not judge it.
    settings.setCbrLivelli(s.cbrLivelli);
    settings.setR1MappaN(s.r1MappaA, 0);
    settings.setLivelloDtc(s.livelloDtc);
    settings.setSospensioniAttive(i % 2 == 0);
    settings.setTipoMoto(s.tipoMoto);
    settings.aggiorna();
  }
  done = true;
  lettore.join();
  EXPECT_EQ(bad.load(), 0);
}

}  // namespace
