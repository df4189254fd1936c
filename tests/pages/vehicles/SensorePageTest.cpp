/*
 * Checks page 57, which edits the point tables of a parametric sensor and imports one from a file
 * on the USB key. The page works on its own copy of a table: edits change the copy, and it goes to
 * ConversionSettings when another table is chosen or the page is left. An import is different, as
 * it reaches the settings file at once. The tests put a file on the simulated key, press the keys
 * and compare the page, the settings and the notices with each other. A refused import has to
 * leave the earlier table as it was.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "pages/vehicles/sensors/SensorePage.h"
#include "platform/Mount.h"
#include "sim/SimulatedUsbKey.h"
#include "tests/pages/vehicles/VehiclePageTest.h"
#include "vehicle/ConversionSettings.h"

namespace {

// Row numbers in cursor order from 0, so "dD" opens the edit of kNumeroPunti and "ddD" that of
// kPunto.
enum Riga { kSensore, kNumeroPunti, kPunto, kValore, kImporta };

// The notices are compared whole, markup included, so a change of wording on the page has to be
// made here too.
const QString kImportato = "<P ALIGN=CENTER>Sensore importato correttamente.</P>";
const QString kNonCorretti = "<P ALIGN=CENTER>Dati da importare non corretti.</P>";
const QString kNonTrovato = "<P ALIGN=CENTER>File non trovato.</P>";

// Page 57 from the inputs-and-gears menu, with the USB key of the board.
class SensorePageTest : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    // This file lies in the mount point itself. A mounted key hides it, so finding it again after
    // an import shows that the key was unmounted.
    writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
    registerCockpitPage<SensorePage>(PageId::kSensorePage);
    standIns();
  }
  void TearDown() override {
    // Undoes the simulated mounts before the base takes its own things down, so that none outlives
    // a test that ended with the key mounted.
    Mount::unmountAllSimulated();
    VehiclePageTest::TearDown();
  }
  SensorePage* apriSensore() {
    // The menu is shown first so that the long UP has it to return to. The result is null if
    // another page ended up on top.
    controller->showPage(PageId::kMenuConfiguraPage);
    controller->goToPage(PageId::kSensorePage);
    return dynamic_cast<SensorePage*>(top());
  }
  std::vector<float> tabella(int t) const {
    std::vector<float> v;
    // Reads as many values as the stored count says; entries past the count are not compared.
    for (unsigned i = 0; i < conversionSettings.leggiNumeroSensor(unsigned(t)); ++i)
      v.push_back(conversionSettings.leggiTabellaSensore(unsigned(t), i));
    return v;
  }
  // Built with the fixture, before SetUp runs, so root() has to be usable by then. The key counts
  // as plugged in only after inserisci().
  SimulatedUsbKey key{root()};
};

TEST_F(SensorePageTest, ImportsTheFirstLineOfTheKeysFileOrSaysWhyNot) {
  // The cases share one table and run in order, so a refused import is expected to show the values
  // of the last good one. In "SENSOR;0;-5;10" the reading stops at the minus sign, which leaves
  // one value, fewer than the three needed. Of eleven values the first ten are taken and the last
  // is dropped.
  const struct {
    const char* what;
    const char* file;  // null: none on the key
    QString avviso;
    std::vector<float> tabella;
  } cases[] = {
      {"three points", "SENSOR;0;100;200\n", kImportato, {0, 100, 200}},
      {"too few", "SENSOR;0;100\n", kNonCorretti, {0, 100, 200}},
      {"the first ten of eleven",
       "SENSOR;1;2;3;4;5;6;7;8;9;10;11\r\n",
       kImportato,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"a sign ends the values", "SENSOR;0;-5;10\n", kNonCorretti, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"lower case", "sensor;5;6;7\n", kNonCorretti, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"no file", nullptr, kNonTrovato, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  key.inserisci();
  SensorePage* pagina = apriSensore();
  ASSERT_NE(pagina, nullptr);
  EXPECT_EQ(titolo(), "Sensore parametrico ");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Takes away the previous case's file, without which the case with no file would import the
    // old one.
    QFile::remove(QString::fromStdString(root() + "/dev/sda1/sensor.sen"));
    if (c.file != nullptr) writeFile("/dev/sda1/sensor.sen", c.file);
    // The whole list is compared below, so the notices of earlier cases have to go.
    notices->texts.clear();
    vaiA(-1);
    press("D");
    EXPECT_EQ(notices->texts, std::vector<QString>{c.avviso});
    EXPECT_EQ(tabella(0), c.tabella);
    EXPECT_EQ(pagina->getNumeroPunti(), int(c.tabella.size()));
    EXPECT_TRUE(exists("/media/usbkey/verificaMontaggioChiavetta.abc")) << "the key is unmounted again";
  }
}

TEST_F(SensorePageTest, AKeyThatCannotBeMountedIsToldAndNothingChanges) {
  apriSensore();
  vaiA(-1);
  press("D");
  ASSERT_EQ(notices->texts.size(), 1u);
  EXPECT_TRUE(notices->texts[0].contains("Chiavetta non accessibile."));
  // Ten is the count the settings start with, so it shows that nothing was imported.
  EXPECT_EQ(conversionSettings.leggiNumeroSensor(0), 10u);
}

// A key pulled out while the import's notice is up: the table was taken
// whole before, and the unmount after it finds no key without harm.
TEST_F(SensorePageTest, AKeyPulledDuringTheImportLeavesTheTableWhole) {
  key.inserisci();
  writeFile("/dev/sda1/sensor.sen", "SENSOR;10;20;30;40\n");
  apriSensore();
  // The hook runs while the notice is up, which places the removal between the reading of the file
  // and the unmount.
  notices->duringNotice = [this] { key.estrai(); };
  vaiA(-1);
  press("D");
  EXPECT_EQ(notices->texts, std::vector<QString>{kImportato});
  EXPECT_EQ(tabella(0), (std::vector<float>{10, 20, 30, 40}));
  // The page has not been left here: the import itself wrote the file.
  EXPECT_EQ(saved("conversionSettings.cfg", "NUMERO_SENSOR_A"), "4");
}

// The settings file cannot be replaced (a folder where its temporary file
// goes): the import is not told as done.
TEST_F(SensorePageTest, AnImportNotSavedIsToldSo) {
  key.inserisci();
  writeFile("/dev/sda1/sensor.sen", "SENSOR;10;20;30\n");
  apriSensore();
  blockSave("/home/root/settings/conversionSettings.cfg");
  vaiA(-1);
  press("D");
  // The list holds this one notice, so the failed save takes the place of the success text and
  // does not follow it.
  EXPECT_EQ(notices->texts, std::vector<QString>{"<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>"
                                                 "Impostazioni non salvate:<br>memoria non scrivibile</P>"});
  EXPECT_FALSE(exists("/home/root/settings/conversionSettings.cfg"));
}

TEST_F(SensorePageTest, AFileThatCannotBeReadImportsNothing) {
  key.inserisci();
  // A folder under the file's name makes the path exist while it cannot be read as a file, which
  // is a different case from no file at all.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(root() + "/dev/sda1/sensor.sen")));
  apriSensore();
  vaiA(-1);
  press("D");
  ASSERT_EQ(notices->texts.size(), 1u);
  EXPECT_NE(notices->texts[0], kImportato);
  EXPECT_EQ(conversionSettings.leggiNumeroSensor(0), 10u);
}

TEST_F(SensorePageTest, ThePointCountResetsTheTableToTheIdentityWithinThreeToTen) {
  SensorePage* pagina = apriSensore();
  press("dD");
  EXPECT_EQ(notices->texts.size(), 1u) << "the warning before the edit";
  press("u");
  EXPECT_EQ(pagina->getNumeroPunti(), 10) << "no more than ten";
  EXPECT_FLOAT_EQ(pagina->punto(9), 1023);
  // Seven steps bring 10 down to 3 and the other two are absorbed. The points are then spread
  // evenly from 0 to 1023, so the middle one of three is 1023 / 2 = 511.5.
  press(std::string(9, 'd'));
  EXPECT_EQ(pagina->getNumeroPunti(), 3) << "no fewer than three";
  EXPECT_FLOAT_EQ(pagina->punto(1), 511.5f);
  EXPECT_EQ(value(kNumeroPunti), " 3");
  press("U");
  // The first long UP ends the edit and leaves the settings at 10; the second leaves the page and
  // stores the 3.
  EXPECT_EQ(conversionSettings.leggiNumeroSensor(0), 10u) << "stored when the page is left";
  press("U");
  EXPECT_EQ(current(), PageId::kMenuConfiguraPage);
  EXPECT_EQ(saved("conversionSettings.cfg", "NUMERO_SENSOR_A"), "3");
}

// Counts a hand-edited file may hold are taken within 3..10; equal values
// (all 0 included) draw a flat line in the middle of the curve.
TEST_F(SensorePageTest, StoredCountsAreTakenInRangeAndAFlatTableIsDrawnFlat) {
  const struct {
    const char* what;
    unsigned conteggio;
    float valore;
    int punti;
  } cases[] = {{"one point", 1, 50, 3}, {"fifty", 50, 50, 10}, {"all zero", 4, 0, 4}, {"all equal", 4, 7, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Index 1 is table B. The page opens on A, so B is filled beforehand and then chosen with the
    // keys.
    conversionSettings.setNumeroSensor(1, c.conteggio);
    for (unsigned i = 0; i < 10; ++i) conversionSettings.setTabellaSensore(1, i, c.valore);
    SensorePage* pagina = apriSensore();
    press(
        "Du"
        "U");  // table B
    EXPECT_EQ(value(kSensore), "B");
    EXPECT_EQ(pagina->getNumeroPunti(), c.punti);
    ASSERT_EQ(pagina->curva().size(), std::size_t(c.punti));
    // Values of 50, 0 and 7 all come out at 290: with no spread between the points, their level
    // has no part in the drawing.
    for (const QPoint& punto : pagina->curva()) EXPECT_EQ(punto.y(), 290);
    press(
        "Dd"
        "U"
        "U");  // back to A, then leave
  }
}

TEST_F(SensorePageTest, ATypedValueEntersTheTableAndAnotherTableIsStoredFirst) {
  SensorePage* pagina = apriSensore();
  press(
      "ddDuu"
      "U");  // point 3
  EXPECT_EQ(value(kPunto), " 3");
  EXPECT_EQ(value(kValore), "227.30");
  // Screen y grows downwards, so the larger value of point 3 has the smaller y.
  EXPECT_EQ(pagina->curva()[2].y() < pagina->curva()[1].y(), true);
  press(
      "dD"
      "u"
      "U");  // the last character, 0 -> 1
  EXPECT_FLOAT_EQ(pagina->punto(2), 227.31f);
  EXPECT_EQ(conversionSettings.leggiTabellaSensore(0, 2), 227.3f) << "not stored while editing";
  vaiA(kSensore, 'u');
  // The step from A to B is what stores A; the edit of the value before it changed the page's copy
  // alone.
  press("Du");
  EXPECT_FLOAT_EQ(conversionSettings.leggiTabellaSensore(0, 2), 227.31f) << "table A stored on leaving it";
  EXPECT_EQ(value(kSensore), "B");
}

}  // namespace
