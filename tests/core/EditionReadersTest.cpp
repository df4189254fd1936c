// What the edition switches of the settings classes make of the files: the
// readers the data logger answers with a constant, the counters it keeps
// from one run to the next, the USB key's paths it names its own.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/AcquisitionSettings.h"
#include "core/ContatoriSettings.h"
#include "core/Edition.h"
#include "core/OpzioniSettings.h"
#include "core/Paths.h"
#include "tests/support/RootTest.h"

namespace {

// Expected values are picked inside the tests from Edition::dataLogger, so the same cases hold
// whichever way that switch is set.
class EditionReadersTest : public RootTest {};

TEST_F(EditionReadersTest, TheDataLoggerReadsFixedValuesWhateverTheFileHolds) {
  if (Edition::bluetoothOnly) GTEST_SKIP() << "the Bluetooth-only edition's readers are its own";
  // Each file value the opposite of what the data logger answers.
  writeFile("/home/root/settings/acquisitionSettings.cfg",
            "recordingActive=0\nmostraSessioni=0\ngoProActive=1\nbtActive=1\nlapsActive=1\n"
            "recordingVideoActive=1\ncompresso=1\n");
  // None of these is 6, the constant the data logger answers for all three keys, so an answer
  // taken from the file cannot pass for the fixed one.
  writeFile("/home/root/settings/opzioniSettings.cfg", "tastoUpLungo=3\ntastoDnLungo=4\ntastoUpCorto=0\n");
  // Both files have to be in place before these objects are built and read.
  const AcquisitionSettings a(PATH_SETTINGS_DIR + "acquisitionSettings.cfg");
  const OpzioniSettings o(PATH_SETTINGS_DIR + "opzioniSettings.cfg");
  const struct {
    const char* what;
    // Wrapping the getters lets boolean and numeric ones share a table, with booleans cast to 0 or
    // 1. The lambdas hold a and o by reference, so the table must not outlive them.
    std::function<unsigned()> leggi;
    unsigned registratore;
    unsigned file;
  } cases[] = {
      {"recordingActive", [&] { return unsigned(a.getRecordingActive()); }, 1, 0},
      {"mostraSessioni", [&] { return unsigned(a.getMostraSessioni()); }, 1, 0},
      {"goProActive", [&] { return unsigned(a.getGoProActive()); }, 0, 1},
      {"btActive", [&] { return unsigned(a.getBtActive()); }, 0, 1},
      {"lapsActive", [&] { return unsigned(a.getLapsActive()); }, 0, 1},
      {"recordingVideoActive", [&] { return unsigned(a.getRecordingVideoActive()); }, 0, 1},
      {"compresso", [&] { return unsigned(a.getCompresso()); }, 0, 1},
      {"tastoUpLungo", [&] { return o.getTastoUpLungo(); }, 6, 3},
      {"tastoDnLungo", [&] { return o.getTastoDnLungo(); }, 6, 4},
      {"tastoUpCorto", [&] { return o.getTastoUpCorto(); }, 6, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.leggi(), Edition::dataLogger ? c.registratore : c.file);
  }
}

TEST_F(EditionReadersTest, AFixedReaderStillLeavesItsKeyToTheFile) {
  // Makes sure the settings folder exists for save() while neither .cfg file does, so the keys
  // found later can only come from the setters.
  writeFile("/home/root/settings/.keep", "");
  OpzioniSettings o(PATH_SETTINGS_DIR + "opzioniSettings.cfg");
  o.setTastoUpLungo(3);
  o.save();
  // The file's text is checked and not the getter, because in the data logger the getter would
  // answer 6 whatever was stored.
  EXPECT_NE(readFile("/home/root/settings/opzioniSettings.cfg").find("tastoUpLungo=3\n"), std::string::npos);
  AcquisitionSettings a(PATH_SETTINGS_DIR + "acquisitionSettings.cfg");
  a.setRecordingActive(false);
  a.save();
  EXPECT_NE(readFile("/home/root/settings/acquisitionSettings.cfg").find("recordingActive=0\n"),
            std::string::npos);
}

TEST_F(EditionReadersTest, TheDataLoggerKeepsTheCountersOfTheFileButNotTheSessionNumber) {
  writeFile("/home/root/settings/contatoriSettings.cfg",
            "contA=10.5\nlap=7\nkawaPower=3\nnumeroSessione=4\n");
  // The file leaves out contB and mot1Time. In the data logger the values set below are not saved,
  // so these two read back as 0 and the others as the file had them.
  ContatoriSettings c(PATH_SETTINGS_DIR + "contatoriSettings.cfg");
  c.setContA(99.0f);
  c.setContB(1.0f);
  c.setMot1Time(2.0f);
  c.setLap(8);
  c.setKawaPower(1);
  // Moves the session number from 4 to 5, the one change that reaches the file in both cases.
  c.nextNumeroSessione();
  c.save();
  // A second object reads the saved file, since c itself would only show what it holds in memory.
  const ContatoriSettings letto(PATH_SETTINGS_DIR + "contatoriSettings.cfg");
  EXPECT_FLOAT_EQ(letto.getContA(), Edition::dataLogger ? 10.5f : 99.0f);
  EXPECT_FLOAT_EQ(letto.getContB(), Edition::dataLogger ? 0.0f : 1.0f);
  EXPECT_FLOAT_EQ(letto.getMot1Time(), Edition::dataLogger ? 0.0f : 2.0f);
  EXPECT_EQ(letto.getLap(), Edition::dataLogger ? 7 : 8);
  EXPECT_EQ(letto.getKawaPower(), Edition::dataLogger ? 3 : 1);
  EXPECT_EQ(letto.getNumeroSessione(), 5);
}

TEST_F(EditionReadersTest, TheUsbKeyPathsOfTheEdition) {
  const struct {
    const char* what;
    // Has to stay a reference: the skip in the loop compares addresses with the global paths, and
    // a copy would never match them.
    const BoardPath& path;
    const char* registratore;
    // Expected when Edition::dataLogger is off. Here the new and the current settings share one
    // folder, while the last row expects the same path in both columns.
    const char* cruscotto;
  } cases[] = {
      {"firmware", PATH_USB_FIRMWARE, "/media/usbkey/firmwareVandrel.hex", "/media/usbkey/firmwareBrask.hex"},
      {"program", PATH_USB_PROGRAM, "/media/usbkey/Vandrel", "/media/usbkey/KelvraBrask"},
      {"new settings", PATH_USB_SETTINGS_DIR, "/media/usbkey/Vandrel_New_Settings/",
       "/media/usbkey/KelvraSettings/"},
      {"current settings", PATH_USB_SETTINGS_DIR2, "/media/usbkey/Vandrel_Current_Settings/",
       "/media/usbkey/KelvraSettings/"},
      {"settings folder", PATH_USB_SETTINGS, "/media/usbkey/Vandrel_Current_Settings",
       "/media/usbkey/KelvraSettings"},
      {"folder made beside", PATH_USB_NEW_SETTINGS, "/media/usbkey/Vandrel_New_Settings",
       "/media/usbkey/Vandrel_New_Settings"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The Bluetooth-only edition names its own update files.
    if (Edition::bluetoothOnly && (&c.path == &PATH_USB_FIRMWARE || &c.path == &PATH_USB_PROGRAM)) continue;
    // Compares the characters, not the pointers; a trailing slash matters, as it is what separates
    // the directory rows from the plain folder rows.
    EXPECT_STREQ(c.path.boardText(), Edition::dataLogger ? c.registratore : c.cruscotto);
  }
}

}  // namespace
