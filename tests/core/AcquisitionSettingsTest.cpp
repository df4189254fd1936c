/*
 * Checks how acquisition settings travel between the file, the typed store and the values the
 * getters answer. The store keeps the text of each key, while the getters correct, shorten or
 * override it, so many tests look at both sides. Setters change the object at once, and the file
 * follows only on a save. Answers that differ between builds are worked out from the Edition
 * constants, so the same tests run in each edition. Most tests start from withFile, which writes a
 * file and then builds the settings from it.
 */
#include <gtest/gtest.h>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/AcquisitionSettings.h"
#include "core/Edition.h"
#include "core/Paths.h"
#include "tests/core/SettingsKeys.h"
#include "tests/support/RootTest.h"

namespace {

// The same file that PATH_SETTINGS_DIR plus the file name opens. Both spellings must agree, or
// withFile would write one file and the settings would read another.
const char* const kFile = "/home/root/settings/acquisitionSettings.cfg";

class AcquisitionSettingsTest : public RootTest {
 protected:
  // The text has to be on disk before the object is built, because the constructor reads it. Keys
  // the text leaves out keep their defaults, so a test names just the ones it cares about and an
  // empty text gives a full set of defaults.
  AcquisitionSettings withFile(const std::string& text) {
    writeFile(kFile, text);
    return AcquisitionSettings(PATH_SETTINGS_DIR + "acquisitionSettings.cfg");
  }
};

TEST_F(AcquisitionSettingsTest, DefaultsWithoutAFile) {
  const AcquisitionSettings settings(PATH_SETTINGS_DIR + "acquisitionSettings.cfg");
  // One entry for each row of the key table in the next test. A key added to the settings has to
  // change both this count and that table.
  EXPECT_EQ(settings.store().entries().size(), 53u);
  // The default rate of 20 Hz is not one the logger runs at.
  EXPECT_EQ(settings.getAcquisitionFrequency(), 10u);
  // A key that is absent gives 20 here, while a stored speed out of range reads as 10. The two
  // cases are kept apart.
  EXPECT_EQ(settings.getMinSpeed(), 20u);
  EXPECT_EQ(settings.getAutoStartCriteria(), 1u);
  EXPECT_EQ(settings.getQualitaVideo(), 2);
  EXPECT_EQ(settings.getModelloGopro(), 3);
  EXPECT_EQ(settings.getPrefisso(), "Ostrel");
  EXPECT_EQ(settings.getNomeRete(), " ");
  EXPECT_EQ(settings.getNomeBt(), " 00:00:00:00:00:00  NoDevice");
  EXPECT_EQ(settings.getMAC_addressCached(), "xxxxxxxxxxxx");
  EXPECT_EQ(settings.getId2CodeSet(3), "0000000");
  EXPECT_EQ(settings.getCodeIMAPCached(), "9157");
  EXPECT_TRUE(settings.getSaturaBT());
  EXPECT_EQ(settings.getUltimaSessioneSalvata(), -1);
  // Building the settings only reads: a missing file is not created until something saves.
  EXPECT_FALSE(exists(kFile));
}

// What a factory reset writes, and what the PC application and other devices
// read: every key with its type and its default as text.
TEST_F(AcquisitionSettingsTest, EveryKeyHasItsTypeAndDefault) {
  using T = SettingType;
  // The texts are the stored defaults, not what the getters answer. The rate stands here as 20
  // although getAcquisitionFrequency turns it into 10, because the correction belongs to the
  // getter's side and never rewrites the default.
  const std::vector<SettingsKey> keys = {
      {"recordingActive", T::Bool, "0"},
      {"acquisitionFrequency", T::UInt, "20"},
      {"minSpeed", T::Int, "20"},
      {"autoStartCriteria", T::UInt, "1"},
      {"prefisso", T::String, "Ostrel"},
      {"compresso", T::Bool, "0"},
      {"recordingVideoActive", T::Bool, "0"},
      {"qualitaVideo", T::Int, "2"},
      {"flipVideoActive", T::Bool, "0"},
      {"wifiActive", T::Bool, "0"},
      {"nomeRete", T::String, " "},
      {"password", T::String, "kestrels"},
      {"goProActive", T::Bool, "0"},
      {"goProPeriodico", T::Bool, "0"},
      {"MAC_address", T::String, "xxxxxxxxxxxx"},
      {"calibrazione", T::Int, "0"},
      {"modelloGopro", T::Int, "3"},
      {"btActive", T::Bool, "0"},
      {"pin", T::String, "7394"},
      {"nomeBt", T::String, " 00:00:00:00:00:00  NoDevice"},
      {"utenteLaps", T::String, "user"},
      {"passwordLaps", T::String, ""},
      {"lapsActive", T::Bool, "0"},
      {"lapsPrivati", T::Bool, "0"},
      {"id1Code", T::String, "0000000"},
      {"id2Code", T::String, "0000000"},
      {"saturaBT", T::Bool, "1"},
      {"id1Code_A", T::String, "0000000"},
      {"id1Code_B", T::String, "0000000"},
      {"id1Code_C", T::String, "0000000"},
      {"id1Code_D", T::String, "0000000"},
      {"id2Code_A", T::String, "0000000"},
      {"id2Code_B", T::String, "0000000"},
      {"id2Code_C", T::String, "0000000"},
      {"id2Code_D", T::String, "0000000"},
      {"code_corrente_front", T::Int, "0"},
      {"code_corrente_rear", T::Int, "0"},
      {"tpms_attivo", T::Int, "0"},
      {"tipoFasciaBT", T::Int, "0"},
      {"hotspot", T::Int, "0"},
      {"nomeReteHot", T::String, "KelvraHotspot"},
      {"passwordHot", T::String, ""},
      {"mostraSessioni", T::Bool, "0"},
      {"tipoMemoria", T::Int, "0"},
      {"AddressGopro", T::String, "00:00:00:00:00:00"},
      {"nomeGopro", T::String, "---"},
      {"ultimaSessioneSalvata", T::Int, "-1"},
      {"ImapAttivo", T::Bool, "0"},
      {"SmtpAttivo", T::Bool, "0"},
      {"passwordIMAP", T::String, ""},
      {"userIMAP", T::String, ""},
      {"codeIMAP", T::String, "9157"},
      {"attivaZr5", T::Bool, "0"},
  };
  // Three keys start away from their defaults, a flag, a text and a number, so a restore that did
  // nothing would be noticed.
  AcquisitionSettings settings = withFile("wifiActive=1\nprefisso=Altro\nultimaSessioneSalvata=12\n");
  settings.restoreDefaults();
  expectKeys(settings.store(), keys);
}

// Each setter writes its own key: the getter answers the new value and the
// file text holds it under the key's name, every other line unchanged.
TEST_F(AcquisitionSettingsTest, EverySetterWritesItsOwnKey) {
  using S = AcquisitionSettings;
  // Turns a bool getter into a function that answers "1" or "0", the form the store uses, so that
  // one text column can serve as both the expected answer and the expected file value. The member
  // pointer is captured by copy because the inner lambda outlives this call.
  const auto flag = [](bool (S::*get)() const) {
    return [get](const S& s) { return std::string((s.*get)() ? "1" : "0"); };
  };
  // The services the Bluetooth-only edition lacks read as off there.
  const auto service = [&flag](bool (S::*get)() const) -> std::function<std::string(const S&)> {
    // A null pointer makes an empty std::function. The loop below tests for that before calling,
    // so in this edition only the stored text of these keys is checked.
    if (Edition::bluetoothOnly) return nullptr;
    return flag(get);
  };
  // The parameter is auto because the numeric getters differ in return type, some unsigned and
  // some int, and std::to_string takes either.
  const auto number = [](auto get) { return [get](const S& s) { return std::to_string((s.*get)()); }; };
  const auto text = [](std::string (S::*get)() const) { return [get](const S& s) { return (s.*get)(); }; };
  // The numbers are ones the getters pass through unchanged: a rate of 50 would read back as 10,
  // and a speed above 100 would also read as 10. A new row needs a value inside its key's range,
  // or the getter check fails although the setter wrote correctly. For the indexed sensor codes,
  // index 0 stands for the suffix _A and index 3 for _D.
  const struct {
    const char* key;
    const char* value;
    std::function<void(S&)> set;
    // Empty for the keys whose getter answers a fixed value.
    std::function<std::string(const S&)> get;
  } cases[] = {
      {"recordingActive", "1", [](S& s) { s.setRecordingActive(true); }, flag(&S::getRecordingActive)},
      {"wifiActive", "1", [](S& s) { s.setWifiActive(true); }, service(&S::getWifiActive)},
      {"btActive", "1", [](S& s) { s.setBtActive(true); }, flag(&S::getBtActive)},
      {"goProActive", "1", [](S& s) { s.setGoProActive(true); }, flag(&S::getGoProActive)},
      {"goProPeriodico", "1", [](S& s) { s.setGoProPeriodico(true); }, nullptr},
      {"recordingVideoActive", "1", [](S& s) { s.setRecordingVideoActive(true); },
       flag(&S::getRecordingVideoActive)},
      {"flipVideoActive", "1", [](S& s) { s.setFlipVideoActive(true); }, flag(&S::getFlipVideoActive)},
      {"compresso", "1", [](S& s) { s.setCompresso(true); }, flag(&S::getCompresso)},
      {"ImapAttivo", "1", [](S& s) { s.setImapAttivo(true); }, service(&S::getImapAttivo)},
      {"SmtpAttivo", "1", [](S& s) { s.setSmtpAttivo(true); }, service(&S::getSmtpAttivo)},
      {"attivaZr5", "1", [](S& s) { s.setAttivaZr5(true); }, flag(&S::getAttivaZr5)},
      {"mostraSessioni", "1", [](S& s) { s.setMostraSessioni(true); }, flag(&S::getMostraSessioni)},
      {"lapsActive", "1", [](S& s) { s.setLapsActive(true); }, service(&S::getLapsActive)},
      {"lapsPrivati", "1", [](S& s) { s.setLapsPrivati(true); }, flag(&S::getLapsPrivati)},
      {"saturaBT", "0", [](S& s) { s.setSaturaBT(false); }, flag(&S::getSaturaBT)},
      {"acquisitionFrequency", "100", [](S& s) { s.setAcquisitionFrequency(100); },
       number(&S::getAcquisitionFrequency)},
      {"minSpeed", "55", [](S& s) { s.setMinSpeed(55); }, number(&S::getMinSpeed)},
      {"autoStartCriteria", "3", [](S& s) { s.setAutoStartCriteria(3); }, number(&S::getAutoStartCriteria)},
      {"tipoFasciaBT", "1", [](S& s) { s.setTipoFasciaBT(1); }, number(&S::getTipoFasciaBT)},
      {"tipoMemoria", "2", [](S& s) { s.setTipoMemoria(2); }, number(&S::getTipoMemoria)},
      {"modelloGopro", "5", [](S& s) { s.setModelloGopro(5); }, number(&S::getModelloGopro)},
      {"qualitaVideo", "1", [](S& s) { s.setQualitaVideo(1); }, number(&S::getQualitaVideo)},
      {"hotspot", "1", [](S& s) { s.setHotspot(1); }, number(&S::getHotspot)},
      {"code_corrente_front", "3", [](S& s) { s.setCode_corrente_front(3); },
       number(&S::getCode_corrente_front)},
      {"code_corrente_rear", "2", [](S& s) { s.setCode_corrente_rear(2); },
       number(&S::getCode_corrente_rear)},
      {"tpms_attivo", "0", [](S& s) { s.setTpms_attivo(0); }, nullptr},
      {"ultimaSessioneSalvata", "-7", [](S& s) { s.setUltimaSessioneSalvata(-7); },
       number(&S::getUltimaSessioneSalvata)},
      {"userIMAP", "rider", [](S& s) { s.setUserIMAP("rider"); }, text(&S::getUserIMAPCached)},
      {"codeIMAP", "112233", [](S& s) { s.setCodeIMAP("112233"); }, text(&S::getCodeIMAPCached)},
      {"passwordIMAP", "posta", [](S& s) { s.setPasswordIMAP("posta"); }, text(&S::getPasswordIMAPCached)},
      {"MAC_address", "0a0b0c0d0e0f", [](S& s) { s.setMAC_address("0a0b0c0d0e0f"); },
       text(&S::getMAC_addressCached)},
      {"prefisso", "Sessione", [](S& s) { s.setPrefisso("Sessione"); }, text(&S::getPrefisso)},
      {"nomeRete", "Box", [](S& s) { s.setNomeRete("Box"); }, text(&S::getNomeRete)},
      {"nomeReteHot", "Hot", [](S& s) { s.setNomeReteHot("Hot"); }, text(&S::getNomeReteHot)},
      {"password", "chiave", [](S& s) { s.setPassword("chiave"); }, text(&S::getPassword)},
      {"passwordHot", "chiaveHot", [](S& s) { s.setPasswordHot("chiaveHot"); }, text(&S::getPasswordHot)},
      {"nomeGopro", "HERO9", [](S& s) { s.setNomeGopro("HERO9"); }, text(&S::getNomeGopro)},
      {"pin", "1111", [](S& s) { s.setPin("1111"); }, text(&S::getPin)},
      {"id1Code", "1234567", [](S& s) { s.setId1Code("1234567"); }, text(&S::getId1Code)},
      {"id2Code", "7654321", [](S& s) { s.setId2Code("7654321"); }, text(&S::getId2Code)},
      {"nomeBt", " 11:22:33:44:55:66  Strap", [](S& s) { s.setNomeBt(" 11:22:33:44:55:66  Strap"); },
       text(&S::getNomeBt)},
      {"AddressGopro", "AA:BB:CC:DD:EE:FF", [](S& s) { s.setAddressGopro("AA:BB:CC:DD:EE:FF"); },
       text(&S::getAddressGopro)},
      {"utenteLaps", "pilota", [](S& s) { s.setUtenteLaps("pilota"); }, text(&S::getUtenteLaps)},
      {"passwordLaps", "giri", [](S& s) { s.setPasswordLaps("giri"); }, text(&S::getPasswordLaps)},
      {"id1Code_D", "4444444", [](S& s) { s.setId1CodeSet("4444444", 3); },
       [](const S& s) { return s.getId1CodeSet(3); }},
      {"id2Code_A", "5555555", [](S& s) { s.setId2CodeSet("5555555", 0); },
       [](const S& s) { return s.getId2CodeSet(0); }},
  };
  // A new object for each row, so a setter that spoils another key cannot be covered up or blamed
  // on a later row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    AcquisitionSettings settings = withFile("");
    // Taken before the setter runs, as the base from which the expected text is made.
    const std::string before = settings.store().toText();
    c.set(settings);
    // The data logger's fixed readers answer their constant (EditionReadersTest).
    const bool fisso =
        Edition::dataLogger &&
        std::set<std::string>{"recordingActive", "btActive",       "goProActive", "recordingVideoActive",
                              "compresso",       "mostraSessioni", "lapsActive"}
                .count(c.key) != 0;
    // Calling an empty std::function would throw, hence the first test. The keys with a fixed
    // answer skip only the getter; their stored text is still compared below, since the write
    // itself must happen in that edition too.
    if (c.get && !fisso) {
      EXPECT_EQ(c.get(settings), c.value);
    }
    // Comparing the whole text, not just one key, also catches a setter that writes a second key
    // or changes a neighbour.
    EXPECT_EQ(settings.store().toText(), withLine(before, c.key, c.value));
  }
}

TEST_F(AcquisitionSettingsTest, StoredValuesAreCorrectedWhenRead) {
  // Each row stores one key and still checks all five answers, so a correction that leaks into
  // another setting shows up. The other columns hold the answers for absent keys: 10, 20, 1, 0 and
  // 3.
  const struct {
    const char* line;
    unsigned frequency, minSpeed, criteria, calibrazione;
    int gopro;
  } cases[] = {
      {"acquisitionFrequency=100\n", 100, 20, 1, 0, 3},
      {"acquisitionFrequency=10\n", 10, 20, 1, 0, 3},
      {"acquisitionFrequency=50\n", 10, 20, 1, 0, 3},
      {"acquisitionFrequency=7\n", 10, 20, 1, 0, 3},
      {"minSpeed=100\n", 10, 100, 1, 0, 3},
      {"minSpeed=101\n", 10, 10, 1, 0, 3},
      {"minSpeed=-1\n", 10, 10, 1, 0, 3},
      {"autoStartCriteria=5\n", 10, 20, 5, 0, 3},
      {"autoStartCriteria=6\n", 10, 20, 2, 0, 3},
      {"calibrazione=5000\n", 10, 20, 1, 5000, 3},
      {"calibrazione=5001\n", 10, 20, 1, 0, 3},
      {"calibrazione=-5\n", 10, 20, 1, 0, 3},
      {"modelloGopro=0\n", 10, 20, 1, 0, 1},
      {"modelloGopro=5\n", 10, 20, 1, 0, 5},
  };
  // The rows sit on both sides of the limits: speed 100 stays and 101 becomes 10, criteria 5 stays
  // and 6 becomes 2, calibration 5000 stays and 5001 becomes 0. The replacement is not always the
  // default: a bad criteria gives 2 where an absent one gives 1, and camera model 0 gives 1 where
  // an absent one gives 3.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const AcquisitionSettings settings = withFile(c.line);
    EXPECT_EQ(settings.getAcquisitionFrequency(), c.frequency);
    EXPECT_EQ(settings.getMinSpeed(), c.minSpeed);
    EXPECT_EQ(settings.getAutoStartCriteria(), c.criteria);
    EXPECT_EQ(settings.getCalibrazione(), c.calibrazione);
    EXPECT_EQ(settings.getModelloGopro(), c.gopro);
  }
}

TEST_F(AcquisitionSettingsTest, TextsLoseOneCarriageReturnExceptTheMailTexts) {
  using S = AcquisitionSettings;
  // A plain getter goes in as a member pointer, which std::function calls on the object it is
  // given. The indexed getters need a lambda, because they take one more argument.
  const struct {
    const char* key;
    std::function<std::string(const S&)> get;
    bool keepsIt;
  } cases[] = {
      {"prefisso", &S::getPrefisso, false},
      {"nomeRete", &S::getNomeRete, false},
      {"nomeReteHot", &S::getNomeReteHot, false},
      {"password", &S::getPassword, false},
      {"passwordHot", &S::getPasswordHot, false},
      {"nomeGopro", &S::getNomeGopro, false},
      {"pin", &S::getPin, false},
      {"id1Code", &S::getId1Code, false},
      {"id2Code", &S::getId2Code, false},
      {"nomeBt", &S::getNomeBt, false},
      {"AddressGopro", &S::getAddressGopro, false},
      {"utenteLaps", &S::getUtenteLaps, false},
      {"passwordLaps", &S::getPasswordLaps, false},
      {"MAC_address", &S::getMAC_addressCached, false},
      {"id1Code_A", [](const S& s) { return s.getId1CodeSet(0); }, false},
      {"id1Code_B", [](const S& s) { return s.getId1CodeSet(1); }, false},
      {"id1Code_C", [](const S& s) { return s.getId1CodeSet(2); }, false},
      {"id1Code_D", [](const S& s) { return s.getId1CodeSet(3); }, false},
      {"id2Code_A", [](const S& s) { return s.getId2CodeSet(0); }, false},
      {"id2Code_B", [](const S& s) { return s.getId2CodeSet(1); }, false},
      {"id2Code_C", [](const S& s) { return s.getId2CodeSet(2); }, false},
      {"id2Code_D", [](const S& s) { return s.getId2CodeSet(3); }, false},
      {"userIMAP", &S::getUserIMAPCached, true},
      {"passwordIMAP", &S::getPasswordIMAPCached, true},
      {"codeIMAP", &S::getCodeIMAPCached, true},
  };
  // A file edited on another system: every value ends in a carriage return.
  std::string file;
  // Each value is made from its own key, so a getter that reads the wrong key fails as well. For
  // example pin is stored as "vpin" plus a carriage return; getPin must answer "vpin", while
  // getCodeIMAPCached must answer "vcodeIMAP" with the return still on it. "vprefisso" has nine
  // characters and so stays under the prefix limit of ten.
  for (const auto& c : cases) file += std::string(c.key) + "=v" + c.key + "\r\n";
  const AcquisitionSettings settings = withFile(file);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.get(settings), std::string("v") + c.key + (c.keepsIt ? "\r" : ""));
  }
}

TEST_F(AcquisitionSettingsTest, FixedAnswersAndRefusedWrites) {
  AcquisitionSettings settings = withFile("tpms_attivo=0\nqualitaVideo=2\n");
  // The file says 0, yet editions other than the Bluetooth-only one answer 1.
  EXPECT_EQ(settings.getTpms_attivo(), Edition::bluetoothOnly ? 0 : 1);
  settings.setGoProPeriodico(true);
  // The write reaches the store although the getter goes on answering false, so a caller cannot
  // use the getter to find out what was stored.
  EXPECT_TRUE(settings.store().getBool("goProPeriodico"));
  EXPECT_FALSE(settings.getGoProPeriodico());
  // Accepted qualities run from 1 to 3. A refused value changes neither the answer nor the store,
  // unlike the speed, where the setter takes a bad value and the getter corrects it.
  for (int refused : {0, 4, -1}) {
    settings.setQualitaVideo(refused);
    EXPECT_EQ(settings.getQualitaVideo(), 2);
    EXPECT_EQ(settings.store().getInt("qualitaVideo"), 2);
  }
  // The upper limit itself is accepted, and the earlier refusals do not block a later good value.
  settings.setQualitaVideo(3);
  EXPECT_EQ(settings.getQualitaVideo(), 3);
}

TEST_F(AcquisitionSettingsTest, SensorIdsByIndex) {
  AcquisitionSettings settings = withFile("id1Code=1111111\nid2Code=2222222\n");
  // Index 2 is the third code of the set, kept under id1Code_C.
  settings.setId1CodeSet("3333333", 2);
  // Writes with an index outside 0..3 are dropped. The checks below make sure they land neither in
  // one of the four set keys nor in the plain id2Code.
  settings.setId2CodeSet("4444444", 7);
  settings.setId2CodeSet("5555555", -1);
  EXPECT_EQ(settings.getId1CodeSet(2), "3333333");
  EXPECT_EQ(settings.store().getString("id1Code_C"), "3333333");
  // Reading with an index outside 0..3 falls back to the plain code, so id1 answers 1111111 for
  // index 4 rather than an empty text.
  EXPECT_EQ(settings.getId1CodeSet(4), "1111111");
  EXPECT_EQ(settings.getId2CodeSet(-1), "2222222");
  EXPECT_EQ(settings.getId2CodeSet(7), "2222222");
  EXPECT_EQ(settings.getId2Code(), "2222222");
  for (const char* key : {"id2Code_A", "id2Code_B", "id2Code_C", "id2Code_D"})
    EXPECT_EQ(settings.store().getString(key), "0000000") << key;
}

TEST_F(AcquisitionSettingsTest, SettersRefreshTheCacheAndOnlySaveWrites) {
  AcquisitionSettings settings = withFile("");
  settings.setAcquisitionFrequency(100);
  // The setter does not refuse 150. The cached answer is corrected just as a value from the file
  // would be, and reads as 10.
  settings.setMinSpeed(150);
  settings.setMAC_address("0a0b0c0d0e0f");
  settings.setPrefisso("Sessione");
  EXPECT_EQ(settings.getAcquisitionFrequency(), 100u);
  EXPECT_EQ(settings.getMinSpeed(), 10u);
  EXPECT_EQ(settings.getMAC_addressCached(), "0a0b0c0d0e0f");
  EXPECT_EQ(settings.getPrefisso(), "Sessione");
  // The file still has the empty text from withFile: four setters have run and none of them saved.
  EXPECT_EQ(readFile(kFile), "");
  // Here a restore renews the cached answers at once, with no further setter or reload. The rate
  // goes from 100 back to 10, which is the corrected form of the stored default 20.
  settings.restoreDefaults();
  EXPECT_EQ(settings.getAcquisitionFrequency(), 10u);
  EXPECT_EQ(settings.getMinSpeed(), 20u);
  EXPECT_EQ(settings.getPrefisso(), "Ostrel");
}

TEST_F(AcquisitionSettingsTest, ReloadTakesTheFileAgain) {
  AcquisitionSettings settings = withFile("wifiActive=0\nprefisso=Uno\n");
  writeFile(kFile, "wifiActive=1\nprefisso=Due\n");
  // Changing the file alone has no effect on an object already built; the getters answer from
  // memory.
  EXPECT_FALSE(settings.getWifiActive());
  settings.reload();
  EXPECT_EQ(settings.getWifiActive(), !Edition::bluetoothOnly);
  // The prefix shows the reload in every edition, whereas the WiFi flag stays off in the
  // Bluetooth-only one whatever the file says.
  EXPECT_EQ(settings.getPrefisso(), "Due");
}

// The tyre-pressure switch is the rider's in the Bluetooth-only edition
// (off on a new unit); the full editions read the sensors at all times.
TEST_F(AcquisitionSettingsTest, TheTyrePressureSwitchOfTheEdition) {
  // The number column is the answer for the Bluetooth-only edition; the loop expects 1 from the
  // others whatever the row stores. The value 2 passes through, so callers must not count on 0 or
  // 1 alone.
  const struct {
    const char* what;
    const char* file;
    int bluetoothOnly;
  } cases[] = {{"a new unit", "", 0},
               {"stored off", "tpms_attivo=0\n", 0},
               {"stored on", "tpms_attivo=1\n", 1},
               {"another number reads as it is", "tpms_attivo=2\n", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AcquisitionSettings settings = withFile(c.file);
    EXPECT_EQ(settings.getTpms_attivo(), Edition::bluetoothOnly ? c.bluetoothOnly : 1);
  }
  AcquisitionSettings settings = withFile("");
  settings.setTpms_attivo(1);
  EXPECT_EQ(settings.getTpms_attivo(), 1);
  // Writing 1 would look the same in every edition. Writing 0 after it separates a switch that
  // follows the setter from one that is fixed at 1.
  settings.setTpms_attivo(0);
  EXPECT_EQ(settings.getTpms_attivo(), Edition::bluetoothOnly ? 0 : 1);
}

// WiFi, mail and the lap service stored on: the Bluetooth-only edition reads
// them as off and writes them back as they were stored.
TEST_F(AcquisitionSettingsTest, TheServicesOfTheEditionStoredOn) {
  using S = AcquisitionSettings;
  // The last column is worked out from the edition, so the one table covers builds that offer the
  // services and builds that do not.
  const struct {
    const char* key;
    bool (S::*get)() const;
    bool on;
  } cases[] = {
      {"wifiActive", &S::getWifiActive, !Edition::bluetoothOnly},
      {"ImapAttivo", &S::getImapAttivo, !Edition::bluetoothOnly},
      {"SmtpAttivo", &S::getSmtpAttivo, !Edition::bluetoothOnly},
      // The data logger has no lap service either.
      {"lapsActive", &S::getLapsActive, !Edition::bluetoothOnly && !Edition::dataLogger},
  };
  std::string file;
  for (const auto& c : cases) file += std::string(c.key) + "=1\n";
  AcquisitionSettings settings = withFile(file);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ((settings.*c.get)(), c.on);
  }
  settings.save();
  // Writes the saved text back and parses it with a new object, so the check depends on what
  // reached the file and not on what the first object remembers.
  const AcquisitionSettings saved = withFile(readFile(kFile));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The store is asked directly, because the getter would answer false in an edition without the
    // service and hide whether the stored 1 survived.
    EXPECT_TRUE(saved.store().getBool(c.key)) << "the stored value stays";
  }
}

TEST_F(AcquisitionSettingsTest, FileRoundTripsByteExact) {
  const std::string fixture = testData("acquisitionSettings.cfg");
  // An absent or empty fixture ends the test here, before the comparisons below fail for a reason
  // that has nothing to do with the settings.
  ASSERT_FALSE(fixture.empty());
  AcquisitionSettings settings = withFile(fixture);
  EXPECT_EQ(settings.getPrefisso(), "Pista Nord");
  // A value may itself contain an equals sign: only the first one on the line separates key from
  // value.
  EXPECT_EQ(settings.getNomeRete(), "box=7");
  EXPECT_EQ(settings.getTipoMemoria(), 2u);
  EXPECT_TRUE(settings.getAttivaZr5());
  // Emptied first, so that the final match can only come from what save wrote. The object already
  // holds the fixture and does not look at the file again.
  writeFile(kFile, "");
  settings.save();
  EXPECT_EQ(readFile(kFile), fixture);
}

TEST_F(AcquisitionSettingsTest, AssignmentTakesStorePathAndCache) {
  AcquisitionSettings global = withFile("");
  // The import lies in the USB settings folder, so the two objects start with different paths and
  // the path check below means something.
  writeFile(std::string(PATH_USB_SETTINGS_DIR.boardText()) + "acquisitionSettings.cfg",
            testData("acquisitionSettings.cfg"));
  const AcquisitionSettings imported(PATH_USB_SETTINGS_DIR + "acquisitionSettings.cfg");
  global = imported;
  // The path comes along with the values: after the assignment the target names the USB file, not
  // the one it was built from.
  EXPECT_EQ(global.path(), imported.path());
  EXPECT_EQ(global.store().toText(), imported.store().toText());
  // The rate, calibration and prefix differ from the defaults the target held, so these answers
  // show that the cached values were taken over and not just the store.
  EXPECT_EQ(global.getAcquisitionFrequency(), 100u);
  EXPECT_EQ(global.getCalibrazione(), 250u);
  EXPECT_EQ(global.getPrefisso(), "Pista Nord");
  EXPECT_EQ(global.getPasswordIMAPCached(), "mailpass");
  EXPECT_TRUE(global.getRecordingActive());
}

}  // namespace

namespace {

// A prefix from a hand-edited or imported file, or from a setter (the page,
// the PC link), becomes part of every session name on the USB key: it keeps
// to its editor's ten characters whatever path set it.
TEST_F(AcquisitionSettingsTest, ThePrefixKeepsToItsEditorsTenCharactersOnEveryPath) {
  // Five letters that take ten bytes in UTF-8. A limit counted in bytes would keep five letters of
  // the long text where ten are due.
  const std::string accents = "\xc3\xa0\xc3\xa8\xc3\xac\xc3\xb2\xc3\xb9";  // five two-byte letters
  // The limit counts letters. Three times the accents is 15 letters in 30 bytes, of which 10
  // letters in 20 bytes stay. The mixed text has 2 + 5 + 5 = 12 letters, so the last two go and
  // "cde" remains.
  const struct {
    const char* what;
    std::string given;
    std::string kept;
  } cases[] = {
      {"ten", "Pista12345", "Pista12345"},
      {"three hundred", std::string(300, 'x'), std::string(10, 'x')},
      {"short", "Ab", "Ab"},
      {"letters of two bytes are not cut in half", accents + accents + accents, accents + accents},
      {"mixed", "ab" + accents + "cdefg", "ab" + accents + "cde"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The first route: the text comes from the file, and the getter answers it already shortened.
    const AcquisitionSettings read = withFile("prefisso=" + c.given + "\n");
    EXPECT_EQ(read.getPrefisso(), c.kept) << "read from the file";
    // The second route: the setter gets the same long text on an object built from an empty file.
    AcquisitionSettings set = withFile("");
    set.setPrefisso(c.given);
    EXPECT_EQ(set.getPrefisso(), c.kept) << "set";
    set.save();
    // The line break in the searched text matters: without it a prefix saved at full length would
    // match too, since it begins with the shortened one.
    EXPECT_NE(readFile(kFile).find("prefisso=" + c.kept + "\n"), std::string::npos) << "saved";
  }
}

}  // namespace
