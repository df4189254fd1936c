/*
 * Runs the page that exports the circuits and the lap times to a USB key and imports circuits
 * back, against a simulated key in a test directory. Row 0 exports, row 1 imports and row 2 writes
 * the lap times of the current circuit; DN long starts the action. Results are judged by the
 * notices told to the rider, the files on the key, the library in memory and the device's circuits
 * file. An import must merge with or replace what the device knows, and a refused one must leave
 * it untouched.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <fstream>
#include <sstream>
#include <string>

#include "core/Date.h"
#include "gps/CircuitExport.h"
#include "gps/CircuitsFile.h"
#include "pages/laps/EsportaImportaPage.h"
#include "pages/laps/LapPages.h"
#include "sim/SimulatedUsbKey.h"
#include "tests/pages/laps/LapPageFixture.h"
#include "ui/WarningText.h"

namespace {

const char* const kPista = "Pista Simulata";
const QString kEsportati = "<P ALIGN=CENTER>Circuiti esportati correttamente.</P>";
const QString kImportati = "<P ALIGN=CENTER>Circuiti importati correttamente.</P>";
const QString kNonValido = warningText("File non valido");
const QString kNonAccessibile =
    "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Chiavetta non accessibile.<br>Collegare la "
    "chiavetta e attendere <br>qualche secondo prima di riprovare</P>";

// Reads in binary, so that files can be compared byte for byte. A file that cannot be opened gives
// an empty text.
std::string leggi(const std::string& percorso) {
  std::ifstream in(percorso, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Page 19 on the library of a recorded ride, saved as the device's circuits
// file: "Pista Simulata" with its four lines, map and five laps, and 19
// circuits without lines.
class EsportaImportaPageTest : public LapPageFixture {
 protected:
  void SetUp() override {
    LapPageFixture::SetUp();
    writeFile("/home/root/circuiti.txt", leggi(std::string(KELVRA_TEST_DATA) + "/circuiti_giro.txt"));
    // The library is read from the very file just written, so the two agree when a test starts.
    // The fixture's own library is destroyed here, and carica below then sets the current circuit
    // from the new one.
    cockpit->libreria = std::make_unique<TrackManager>(root() + "/home/root/circuiti.txt");
    ASSERT_EQ(libreria().getTrackCount(), 20u);
    carica(kPista);
    apri<EsportaImportaPage>(PageId::kEsportaImportaPage);
    key.inserisci();
  }
  void TearDown() override {
    // Lifts the limit that the case with the full key sets.
    key.setCapacita(-1);
    LapPageFixture::TearDown();
  }
  void riga(int r) {
    while (cursor() != r) press("d");
  }
  // Reads the directory behind the simulated key and not the mount point, so it works after the
  // page has unmounted the key.
  std::string sullaChiave(const std::string& nome) const { return leggi(key.contenuto() + "/" + nome); }
  bool esiste(const std::string& nome) const {
    return QFile::exists(QString::fromStdString(key.contenuto() + "/" + nome));
  }
  QStringList chiave() const {
    // Hidden files are listed too, so that no leftover of a write is overlooked.
    return QDir(QString::fromStdString(key.contenuto())).entryList(QDir::Files | QDir::Hidden);
  }
  // The marker file in the mount directory is taken as the sign that no key is mounted over it.
  bool smontata() const { return exists("/media/usbkey/verificaMontaggioChiavetta.abc"); }
  // The circuits file on the key written from a library.
  void chiaveCon(const TrackManager& l) { l.saveToFile(key.contenuto() + "/circuitiInOut.ccr"); }

  // Built before SetUp runs, so root() must be valid as soon as the base class is constructed.
  SimulatedUsbKey key{root()};
};

TEST_F(EsportaImportaPageTest, ExportWritesTheLinesFileAndACopyOfTheCircuitsFile) {
  press("D");
  EXPECT_EQ(notices->texts, std::vector<QString>{kEsportati});
  // Of the 20 circuits only this one has lines, and the 19 others add nothing to the file.
  EXPECT_EQ(sullaChiave("KelvraForKaspen.cir"),
            "t,01,Pista Simulata,4604.2100,N,1314.6200,E,020,1,,,\n"
            "s,01,SPLIT1,4604.2755,N,1314.9125,E,309,1,,,\n"
            "s,02,SPLIT2,4604.1559,N,1314.7052,E,200,1,,,\n"
            "s,03,SPLIT3,4604.1069,N,1314.4572,E,126,1,,,\n"
            "\n");
  EXPECT_EQ(sullaChiave("circuitiInOut.ccr"), readFile("/home/root/circuiti.txt")) << "byte for byte";
  EXPECT_TRUE(smontata());
  EXPECT_EQ(caption(0), "Esporta circuiti su USB") << "the row's text back";
  screenshot("page19_EsportaImportaPage");
}

TEST_F(EsportaImportaPageTest, ARoundTripKeepsWhatTheDeviceKnows) {
  press("D");
  // A lap ridden since the circuits file was written.
  libreria().addLap(Track(kPista), giro(4400));
  // Five recorded laps and the one just added. The file on the key has only five, so the count
  // tells whose sessions survive the import.
  const std::size_t giri = libreria().getLapCount(Track(kPista));
  ASSERT_EQ(giri, 6u);
  riga(1);
  press("D");
  EXPECT_EQ(notices->texts.back(), kImportati);
  EXPECT_EQ(libreria().getTrackCount(), 20u);
  EXPECT_EQ(libreria().getLapCount(Track(kPista)), giri) << "the device's sessions, the new lap too";
  // The added lap of 44.00 s is faster, yet the record stands: the import keeps the stored best
  // lap and does not work it out again from the laps.
  EXPECT_EQ(libreria().getTrack(Track(kPista)).getBestLap(), Time(0, 0, 44, 250));
  EXPECT_TRUE(libreria().getTrack(Track(kPista)).hasMap());
  EXPECT_EQ(TrackManager(root() + "/home/root/circuiti.txt").getLapCount(Track(kPista)), giri) << "saved";
  // The import puts a new library in place, so a circuit kept from the old one must not stay in
  // use.
  EXPECT_EQ(cockpit->trackCorrente, nullptr) << "no circuit current after an import";
  EXPECT_FALSE(cockpit->registraMappa);
  EXPECT_TRUE(smontata());
}

TEST_F(EsportaImportaPageTest, ImportedCircuitsByWhatChanged) {
  // A copy, since the library it comes from is replaced inside the loop.
  const Track vecchio = libreria().getTrack(Track(kPista));
  const struct {
    const char* what;
    bool moveFinish;
    bool moveSplit1;
  } cases[] = {{"the finish line moved: the file's circuit and sessions", true, false},
               {"split 1 moved: the device's records, the file's split lines whole", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The device holds a lap more than the file.
    writeFile("/home/root/circuiti.txt", leggi(std::string(KELVRA_TEST_DATA) + "/circuiti_giro.txt"));
    // Undoes the import of the case before, which changed both the library and the file.
    cockpit->libreria = std::make_unique<TrackManager>(root() + "/home/root/circuiti.txt");
    libreria().addLap(Track(kPista), giro(4400));
    // Read from the test data and not from the device, so this side stays at five laps against six
    // on the device.
    TrackManager file(std::string(KELVRA_TEST_DATA) + "/circuiti_giro.txt");
    Track t = file.getTrack(Track(kPista));
    if (c.moveFinish) t.setFinishLine(linea(27642200, 7946300, 21));
    if (c.moveSplit1) {
      t.setSplit1Line(linea(27642777, 7948888, 300));
      // An empty line takes split 3 away. The device still has one, which shows whether the file's
      // splits are taken as a set or merged one by one.
      t.setSplit3Line(TrackLine());
    }
    file.replaceTrack(t);
    chiaveCon(file);
    riga(1);
    press("D");
    ASSERT_EQ(notices->texts.back(), kImportati);
    const Track ora = libreria().getTrack(Track(kPista));
    if (c.moveFinish) {
      EXPECT_EQ(ora.getFinishLine().position().latitude().value(), 27642200);
      // Laps timed at another finish line cannot be compared, so the file's sessions replace the
      // device's, and the sixth lap goes.
      EXPECT_EQ(libreria().getLapCount(ora), 5u) << "the file's sessions; the device's are gone";
    } else {
      EXPECT_EQ(libreria().getLapCount(ora), 6u) << "the device's sessions";
      EXPECT_EQ(ora.getBestLap(), vecchio.getBestLap());
      EXPECT_EQ(ora.getSplit1Line().position().latitude().value(), 27642777);
      EXPECT_EQ(ora.getSplit2Line(), t.getSplit2Line());
      EXPECT_FALSE(LapPages::presente(ora.getSplit3Line())) << "the file has no split line 3";
      // Sector times belong to the old split lines and are dropped, while the best lap depends on
      // the finish line alone and is kept.
      EXPECT_EQ(ora.getIdealLap(), noTime());
      EXPECT_EQ(ora.getBestSplit(1), noTime());
    }
    // Writes the library as it is now and compares it with the device's file: the merged result
    // has to be saved, not just held in memory.
    EXPECT_EQ(leggi(root() + "/home/root/circuiti.txt"), [this] {
      std::ostringstream s;
      scriviFileCircuiti(libreria(), s);
      return s.str();
    }());
  }
}

// The notice of a done import runs its own event loop, in which the fixes
// go on being timed: by then no circuit of the old library is in use, so
// none is written back into the new one.
TEST_F(EsportaImportaPageTest, NoOldCircuitIsInUseWhileTheImportIsTold) {
  TrackManager file;
  for (int i = 0; i < 20; ++i) file.addTrack(circuito("C" + std::to_string(10 + i)));
  chiaveCon(file);
  // Starts as a circuit in use, and the flag below as true, so that the checks fail if the notice
  // never calls the hook.
  const Track* inUso = cockpit->trackCorrente;
  bool caricato = true;
  // Runs while the notice is on show, the moment at which a new fix could still reach the circuit
  // in use.
  notices->duringNotice = [this, &inUso, &caricato] {
    inUso = cockpit->trackCorrente;
    caricato = cockpit->registraMappa;
  };
  riga(1);
  press("D");
  ASSERT_EQ(notices->texts.back(), kImportati);
  EXPECT_EQ(inUso, nullptr);
  EXPECT_FALSE(caricato);
  EXPECT_EQ(libreria().getTrackCount(), 20u);
}

TEST_F(EsportaImportaPageTest, AFileNotOfTwentyCircuitsChangesNothing) {
  const std::string prima = readFile("/home/root/circuiti.txt");
  const struct {
    const char* what;
    // -1: no file; -2: a broken file; -3: twenty circuits, the file larger
    // than a library; -4: twenty circuits, one with a lap more than a
    // library keeps
    int circuits;
  } cases[] = {{"19 circuits", 19},
               {"21 circuits", 21},
               {"no file", -1},
               {"a broken file", -2},
               {"a file larger than a library can be", -3},
               {"a circuit of more laps than a library keeps", -4}};
  const QString ccr = QString::fromStdString(key.contenuto() + "/circuitiInOut.ccr");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The file of the case before must go, or "no file" would find one.
    QFile::remove(ccr);
    // The cases -3 and -4 also start from a proper file of twenty circuits, so that only the size
    // or the number of laps can be the reason for the refusal.
    if (c.circuits >= 0 || c.circuits <= -3) {
      TrackManager file;
      const int quanti = c.circuits < 0 ? 20 : c.circuits;
      for (int i = 0; i < quanti; ++i) file.addTrack(circuito("C" + std::to_string(10 + i)));
      chiaveCon(file);
      // The rest a hole, as of a file whose laps were never counted.
      if (c.circuits == -3) {
        // One byte over the limit, to test the border itself.
        ASSERT_TRUE(QFile::resize(ccr, static_cast<qint64>(kMaxByteFileCircuiti) + 1));
      }
      if (c.circuits == -4) {
        std::ostringstream letto;
        letto << std::ifstream(key.contenuto() + "/circuitiInOut.ccr").rdbuf();
        std::string testo = letto.str();
        std::string giri;
        // The <= makes one lap more than the limit.
        for (std::size_t i = 0; i <= kGiriPerCircuito; ++i) giri += "C10;\n";
        // Goes in right after the first empty list of sessions: "Sessions:" and two line ends are
        // 11 characters. The text must be in the file, as the result of find is used unchecked.
        testo.insert(testo.find("Sessions:\n\n") + 11, giri);
        std::ofstream(key.contenuto() + "/circuitiInOut.ccr") << testo;
      }
    } else if (c.circuits == -2) {
      std::ofstream(key.contenuto() + "/circuitiInOut.ccr") << "\x01\x02;;;\n\nSessions:\n;;;x;\n";
    }
    riga(1);
    press("D");
    EXPECT_EQ(notices->texts.back(), kNonValido);
    EXPECT_EQ(readFile("/home/root/circuiti.txt"), prima);
    // A refused import leaves the circuit in use and still unmounts the key.
    ASSERT_NE(cockpit->trackCorrente, nullptr);
    EXPECT_EQ(cockpit->trackCorrente->getName(), kPista);
    EXPECT_TRUE(smontata());
  }
}

TEST_F(EsportaImportaPageTest, TheLapTimesReportOfTheCurrentCircuit) {
  riga(2);
  press("D");
  EXPECT_EQ(notices->texts, std::vector<QString>{"<P ALIGN=CENTER>Tempi esportati correttamente.</P>"});
  const std::string nome = "Tempi_Pista Simulata_" + Date().toString(1) + ".txt";
  std::ostringstream atteso;
  // The expected text comes from the same writer the page's data would go through, so this
  // compares file name and data; the fixed lap line below checks the content on its own.
  scriviTempi(*cockpit->trackCorrente, libreria().getSessions(*cockpit->trackCorrente), Date(), false,
              atteso);
  EXPECT_EQ(sullaChiave(nome), atteso.str());
  EXPECT_NE(atteso.str().find("Lap 005    00:44.54"), std::string::npos);

  // Enough for the page to treat the circuit as not selected. With the key out as well, the notice
  // shows which check comes first: a key tried earlier would have given the message of the missing
  // key.
  cockpit->registraMappa = false;
  key.estrai();
  press("D");
  EXPECT_EQ(notices->texts.back(), "<P ALIGN=CENTER>Nessun circuito selezionato</P>");
  EXPECT_EQ(notices->texts.size(), 2u) << "the key is not even tried";
}

TEST_F(EsportaImportaPageTest, AKeyThatIsMissingFullOrPulledIsTold) {
  const struct {
    const char* what;
    int row;
    long long capacity;
    bool pulled;
    bool missing;
    QString notice;
    const char* absent;  // a file that must not be on the key, whole or in part
  } cases[] = {
      {"no key", 0, -1, false, true, kNonAccessibile, "KelvraForKaspen.cir"},
      {"a full key", 0, 1000, false, false,
       warningText("Esportazione non riuscita<br>circuitiInOut.ccr: chiavetta piena"), "circuitiInOut.ccr"},
      {"the key pulled once mounted", 0, -1, true, false,
       warningText("Esportazione non riuscita<br>KelvraForKaspen.cir: chiavetta scollegata"),
       "KelvraForKaspen.cir"},
      {"the times on a pulled key", 2, -1, true, false,
       warningText(QString::fromStdString("Esportazione non riuscita<br>Tempi_Pista Simulata_" +
                                          Date().toString(1) + ".txt: chiavetta scollegata")),
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Deletes the directory with all it holds, so that a file of an earlier case cannot pass for a
    // new one.
    QDir(QString::fromStdString(key.contenuto())).removeRecursively();
    key.estrai();
    key.inserisci();
    // With 1000 bytes the short lines file still fits and the circuits file does not, which is why
    // the notice names the second file.
    key.setCapacita(c.capacity);
    if (c.missing) key.estrai();
    if (c.pulled) {
      // The key is mounted here and then pulled, so the page meets a mount with nothing behind it.
      // Pulled without this step it would be the case of the missing key, with another notice.
      ASSERT_EQ(
          Mount::mount("/dev/sda1", "/media/usbkey/", "vfat", Mount::kNoSetUserId | Mount::kLegacyMagic), 0);
      key.estrai();
    }
    riga(c.row);
    press("D");
    EXPECT_EQ(notices->texts.back(), c.notice);
    // The key has to be back before its files are looked at, and the mount made above must not
    // last into the next case.
    key.inserisci();
    Mount::unmountAllSimulated();
    if (c.absent != nullptr) {
      EXPECT_FALSE(esiste(c.absent));
    }
    // No file under a temporary name may stay behind after a failed write.
    for (const QString& f : chiave()) EXPECT_FALSE(f.endsWith(".new")) << f.toStdString();
    // The row gets its own text back after a failure too.
    EXPECT_EQ(caption(c.row), c.row == 0 ? "Esporta circuiti su USB" : "Esporta tempi su USB");
  }
}

TEST_F(EsportaImportaPageTest, RowsWrapBothWays) {
  press("u");
  EXPECT_EQ(cursor(), 2);
  press("d");
  EXPECT_EQ(cursor(), 0);
  // One step down to row 1, then UP long leaves the page from there.
  press("dU");
  EXPECT_EQ(current(), PageId::kMenuCronoPage);
  controller->goToPage(PageId::kEsportaImportaPage);
  EXPECT_EQ(cursor(), 1) << "the row is kept";
}

}  // namespace
