/*
 * Exercises the page that switches the KDS table on and imports or exports it through a USB key.
 * The fixture joins a real CornerEngine to the test cockpit: the page's requests to load the table
 * and read its name go through the cockpit's callbacks to the engine, so a test can compare the
 * device's file, the name shown and the sections the engine holds. Files are written below the
 * test root, the import file on the key's simulated device. A test that needs the key calls
 * key.inserisci before the page uses it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controller/CornerEngine.h"
#include "controller/SerialLine2.h"
#include "core/Paths.h"
#include "pages/vehicles/kds/CurvaCurvaPage.h"
#include "platform/Mount.h"
#include "sim/SimulatedUsbKey.h"
#include "tests/pages/vehicles/VehiclePageTest.h"
#include "tests/support/LogCapture.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/TableFileLimit.h"

namespace {

enum Riga { kAttivazione, kNome, kImporta, kEsporta };

const QString kImportato = "<P ALIGN=CENTER>Settaggio KDS importato correttamente.</P>";
const QString kEsportato = "<P ALIGN=CENTER>Settaggio KDS esportato correttamente.</P>";
const QString kNonTrovato = "<P ALIGN=CENTER>File non trovato.</P>";
// A name line, the line of family 0 and two sections whose starts, 0 and 800, ascend. The device's
// file is compared with this text byte for byte to prove that a refused import left it untouched.
const char* const kSulDispositivo =
    "KDS_N,Mugello,\nKDS_T,0,\nKDS_S,0,0,1,2,0,1,1,\nKDS_S,800,800,0,5,1,1,1,\n";

// Page 42 over the inputs menu, the controller's table a real one.
class CurvaCurvaPageTest : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    impostaTipoMotoSenzaSeguito(47);
    writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
    // The table must be on the device before the engine loads it below, and the engine must have
    // read the name before a page shows it in kNome.
    writeFile(PATH_DYNAMIC_MAP.boardText(), kSulDispositivo);
    motore = std::make_unique<CornerEngine>(seriale, CornerEngine::Azioni{});
    motore->caricaFileKds();
    motore->leggiNomeKds();
    // The page talks to the cockpit alone. Without these two callbacks an import would replace the
    // file while the engine went on with the old table and name.
    cockpit->onCaricaFileKds = [this] { motore->caricaFileKds(); };
    cockpit->onLeggiNomeKds = [this] { motore->leggiNomeKds(); };
    registerCockpitPage<CurvaCurvaPage>(PageId::kCurvaCurvaPage);
    standIns();
  }
  void TearDown() override {
    Mount::unmountAllSimulated();
    VehiclePageTest::TearDown();
  }
  void sullaChiavetta(const std::string& file) { writeFile("/dev/sda1/dynamicMap.kds", file); }

  // Declared before motore, so it outlives the engine that is built on it.
  SerialLine2 seriale;
  std::unique_ptr<CornerEngine> motore;
  SimulatedUsbKey key{root()};
};

TEST_F(CurvaCurvaPageTest, TheNameRowIsNeverSelected) {
  apri(PageId::kCurvaCurvaPage);
  EXPECT_EQ(titolo(), "Kaspen Dynamic Setting ");
  EXPECT_EQ(value(kAttivazione), "NON ATTIVA");
  EXPECT_EQ(value(kNome), "Mugello");
  EXPECT_EQ(cursori("ddd"), (std::vector<int>{kImporta, kEsporta, kAttivazione}));
  EXPECT_EQ(cursori("uuu"), (std::vector<int>{kEsporta, kImporta, kAttivazione}));
  screenshot("page42_CurvaCurvaPage");
}

TEST_F(CurvaCurvaPageTest, TheNoteOfTheModelIsChosenWhenThePageIsBuilt) {
  const struct {
    unsigned modello;
    const char* nota;
  } cases[] = {{72, "KDS attivo solo in mappa C e D"}, {97, "KDS attivo solo in mappa Sport"}, {47, "  "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modello);
    impostaTipoMotoSenzaSeguito(c.modello);
    // The note is picked in the constructor, so each model needs a page built after the model was
    // set. The stack is declared before the page, so the page, a local as well, is destroyed
    // first.
    QStackedWidget altro;
    CurvaCurvaPage pagina(&altro, controller.get(), cockpit.get());
    bool trovata = false;
    // For model 47 the note is just two blanks, too little to tell one label from another by text
    // alone, so the italic font is asked for too.
    for (const QLabel* l : pagina.findChildren<QLabel*>())
      if (l->text() == c.nota && l->font().italic()) trovata = true;
    EXPECT_TRUE(trovata);
  }
}

TEST_F(CurvaCurvaPageTest, TheActivationIsStoredWhenThePageIsLeft) {
  apri(PageId::kCurvaCurvaPage);
  press("Dd");
  EXPECT_EQ(value(kAttivazione), "ATTIVA");
  EXPECT_TRUE(isEditing(kAttivazione));
  press("D");
  EXPECT_EQ(value(kAttivazione), "ATTIVA") << "DN long while editing does nothing";
  press("U");
  EXPECT_FALSE(isEditing(kAttivazione));
  EXPECT_FALSE(conversionSettings.isKdsAttiva());
  // Drops the calls made so far, so that the comparison below sees only what leaving the page
  // triggers.
  cockpit->modelCalls.clear();
  press("U");
  EXPECT_EQ(current(), PageId::kMenuIngressi2Page);
  EXPECT_TRUE(conversionSettings.isKdsAttiva());
  EXPECT_EQ(saved("conversionSettings.cfg", "I,KDS_ATTIVA"), "1");
  EXPECT_EQ(cockpit->modelCalls, (std::vector<std::string>{"leggiNomeKds"}));
}

TEST_F(CurvaCurvaPageTest, AnImportIsCheckedBeforeItReplacesTheTable) {
  // Good sections, far more of them than any circuit has corners.
  std::string enorme = "KDS_N,Enorme,\nKDS_T,0,\n";
  // The starts keep rising, so the order check has nothing to object to and the size is the one
  // ground for refusing this table.
  for (int inizio = 0; enorme.size() <= kTableFileMaxBytes; ++inizio)
    enorme += "KDS_S," + std::to_string(inizio) + "," + std::to_string(inizio) + ",0,1,0,1,1,\n";
  // The cases build on each other. The refused files leave "Mugello" and its 2 sections in place,
  // the good file brings "Misano", the next one has no name line and must keep that name, and a
  // name line alone empties the table to 0 sections.
  const struct {
    const char* what;
    const char* file;  // nullptr: none on the key
    QString avviso;
    const char* dispositivo;  // the device's file afterwards
    const char* nome;
    std::size_t sezioni;
  } cases[] = {
      {"no file on the key", nullptr, kNonTrovato, kSulDispositivo, "Mugello", 2},
      {"a file of another motorcycle", "KDS_N,R1,\nKDS_T,3,\nKDS_S,0,0,1,1,1,1,1,\n",
       "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Settaggio KDS di un'altra moto:<br>non "
       "importato.</P>",
       kSulDispositivo, "Mugello", 2},
      {"a malformed file", "KDS_N,Rotto,\nKDS_S,0,0,1,zz,1,1,1,\n",
       "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Settaggio KDS non valido:<br>non "
       "importato.</P>",
       kSulDispositivo, "Mugello", 2},
      {"an unsorted file", "KDS_N,Rotto,\nKDS_S,500,500,1,1,1,1,1,\nKDS_S,0,0,1,1,1,1,1,\n",
       "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Settaggio KDS non valido:<br>non "
       "importato.</P>",
       kSulDispositivo, "Mugello", 2},
      {"a file larger than any table", enorme.c_str(),
       "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Settaggio KDS non valido:<br>non "
       "importato.</P>",
       kSulDispositivo, "Mugello", 2},
      {"a good file", "KDS_N,Misano,\nKDS_T,0,\nKDS_S,10,10,0,1,0,1,1,\n", kImportato,
       "KDS_N,Misano,\nKDS_T,0,\nKDS_S,10,10,0,1,0,1,1,\n", "Misano", 1},
      {"a file without a name line keeps the name", "KDS_S,10,10,0,1,0,1,1,\nKDS_S,20,20,0,2,0,1,1,\n",
       kImportato, "KDS_S,10,10,0,1,0,1,1,\nKDS_S,20,20,0,2,0,1,1,\n", "Misano", 2},
      {"a name line alone", "KDS_N,Imola,\n", kImportato, "KDS_N,Imola,\n", "Imola", 0},
  };
  key.inserisci();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes what the previous case put on the key, so that a null file really means none.
    QFile::remove(QString::fromStdString(root() + "/dev/sda1/dynamicMap.kds"));
    if (c.file != nullptr) sullaChiavetta(c.file);
    apri(PageId::kCurvaCurvaPage);
    notices->texts.clear();
    LogCapture log;
    // One DN goes from kAttivazione straight to kImporta, since the name row is skipped; D then
    // starts the import.
    press("dD");
    EXPECT_EQ(notices->texts, std::vector<QString>{c.avviso});
    EXPECT_EQ(readFile(PATH_DYNAMIC_MAP.boardText()), c.dispositivo);
    EXPECT_EQ(value(kNome), c.nome);
    // The engine is asked as well, because the device's file alone would not show whether the new
    // table was loaded.
    EXPECT_EQ(motore->copiaDatiKds().size(), c.sezioni);
    EXPECT_FALSE(motore->isFileErrato());
    // The unmounting message is expected after refused files too: each way out of the import has
    // to release the key.
    EXPECT_TRUE(log.contains("Messaggio relativo allo  smontaggio"));
    press("uU");
  }
}

TEST_F(CurvaCurvaPageTest, AKeyThatCannotBeMountedIsToldAndNothingChanges) {
  apri(PageId::kCurvaCurvaPage);
  // key.inserisci has not been called in this test, so the import finds nothing to mount.
  press("dD");
  ASSERT_EQ(notices->texts.size(), 1u);
  EXPECT_TRUE(notices->texts[0].contains("Chiavetta non accessibile."));
  EXPECT_EQ(readFile(PATH_DYNAMIC_MAP.boardText()), kSulDispositivo);
}

TEST_F(CurvaCurvaPageTest, TheExportWritesTheTableWithItsFamilySoThatItImportsAgain) {
  key.inserisci();
  apri(PageId::kCurvaCurvaPage);
  // The export takes its sections from the cockpit, not from the engine, so the engine's table is
  // copied there first.
  cockpit->tabellaKds = motore->copiaDatiKds();
  press("ddD");
  EXPECT_EQ(notices->texts, std::vector<QString>{kEsportato});
  const std::string esportato = readFile("/dev/sda1/DynamicMapKelvra.kds");
  // The family line has to be among the exported ones. A file without it is accepted by the
  // import, so a table exported that way could no longer be refused on another motorcycle.
  EXPECT_EQ(esportato, kSulDispositivo);
  // The same file under the import's name comes back whole.
  sullaChiavetta(esportato);
  press("uD");
  EXPECT_EQ(notices->texts.back(), kImportato);
  EXPECT_EQ(motore->copiaDatiKds().size(), 2u);
  // A BMW 2015 with an empty table: the name and the family line.
  impostaTipoMotoSenzaSeguito(43);
  conversionSettings.setNomeKds("Vuoto");
  // Shows the page again for the new model and name. The marker is still on kImporta afterwards,
  // so the single DN below reaches kEsporta.
  controller->loadCurrentPage();
  cockpit->tabellaKds.clear();
  press("dD");
  EXPECT_EQ(readFile("/dev/sda1/DynamicMapKelvra.kds"), "KDS_N,Vuoto,\nKDS_T,1,\n");
}

}  // namespace
