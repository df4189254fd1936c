/*
 * Drives the page that swaps one of the 20 circuits in use for one from the library kept on the
 * device, or loads that library from a USB key. SetUp fills the circuits in memory and writes
 * libreria.txt before the page opens. The tests then press keys (d for DN, u for UP, capitals for
 * long presses) and read the rows, the box, the notices and the files. A choice goes through DN
 * long to edit a row and UP long to end it, which asks for confirmation; DN then confirms and UP
 * cancels.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <fstream>
#include <sstream>
#include <string>

#include "gps/CircuitsFile.h"
#include "pages/laps/LibreriaPage.h"
#include "sim/SimulatedUsbKey.h"
#include "tests/pages/laps/LapPageFixture.h"
#include "ui/WarningText.h"

namespace {

// Rows 1 and 3 are display only and the cursor skips them. Row 4, used by its number below, is the
// import from the key.
constexpr int kDaModificare = 0;
constexpr int kAttuale = 1;
constexpr int kNuovo = 2;
constexpr int kNumero = 3;
const QString kConferma =
    "<P ALIGN=CENTER><br> Sostituzione circuito <br> Tutti i dati del vecchio circuito verranno "
    "cancelati<br><br>   "
    "Premere DN per confermare   <br>UP per annullare<br></P>";

// Names count from 10 so that all have two digits and the order by name is also the order by
// number: index 4 is then "Attivo 14".
TrackManager libreriaDi(const std::string& prefisso, int n) {
  TrackManager l;
  for (int i = 0; i < n; ++i) l.addTrack(LapPageFixture::circuito(prefisso + std::to_string(10 + i)));
  return l;
}

// Page 28 over the 20 circuits in use ("Attivo 10" to "Attivo 29"), with a
// library on the device of three ("Nuovo 10" to "Nuovo 12").
class LibreriaPageTest : public LapPageFixture {
 protected:
  void SetUp() override {
    LapPageFixture::SetUp();
    *cockpit->libreria = libreriaDi("Attivo ", 20);
    // These four laps tell whether a replacement removed the old circuit's data or left it alone.
    sessione(Track("Attivo 14"), giri(4));
    libreriaDi("Nuovo ", 3).saveToFile(root() + "/home/root/libreria.txt");
  }
  // Hides the base template of the same name, hence the qualified call.
  void apri() { LapPageFixture::apri<LibreriaPage>(PageId::kLibreriaPage); }
  // Reads the file anew at each call, so a test sees what was saved and not what is in memory.
  TrackManager salvati() const { return TrackManager(root() + "/home/root/circuiti.txt"); }

  // Built with the fixture object, before SetUp runs, so root() must already give the folder by
  // then.
  SimulatedUsbKey key{root()};
};

TEST_F(LibreriaPageTest, TheRowsAndTheirValues) {
  apri();
  EXPECT_EQ(value(kDaModificare), "   1  ");
  EXPECT_EQ(value(kAttuale), "Attivo 10  ");
  EXPECT_EQ(value(kNuovo), "Non modificato  ");
  EXPECT_EQ(value(kNumero), "   3  ");
  EXPECT_EQ(cursor(), kDaModificare);
  press("d");
  EXPECT_EQ(cursor(), kNuovo);
  press("d");
  EXPECT_EQ(cursor(), 4);
  press("d");
  EXPECT_EQ(cursor(), kDaModificare);
  press("u");
  EXPECT_EQ(cursor(), 4);
  press("u");
  EXPECT_EQ(cursor(), kNuovo);
  screenshot("page28_LibreriaPage");
}

TEST_F(LibreriaPageTest, TheCircuitIndexStaysWithinTheTwentyAndResetsTheChoice) {
  apri();
  // The first d goes to row 2, D starts editing, the two u step from "Non modificato" to "Nuovo
  // 10" and "Nuovo 11", and U ends editing and asks.
  press("dDuuU");  // the second library circuit chosen
  EXPECT_EQ(value(kNuovo), "Nuovo 11  ");
  EXPECT_EQ(boxText(), kConferma);
  press("u");  // cancelled
  EXPECT_EQ(box(), nullptr);
  EXPECT_EQ(value(kNuovo), "Non modificato  ");
  EXPECT_FALSE(exists("/home/root/circuiti.txt")) << "nothing written";
  press("uD");  // row 0 in editing
  press("d");
  EXPECT_EQ(value(kDaModificare), "   1  ") << "index 0 stays with DN";
  // Nineteen presses lead from 1 to 20; the other six would show an index that wraps or runs past
  // the end.
  for (int i = 0; i < 25; ++i) press("u");
  EXPECT_EQ(value(kDaModificare), "  20  ") << "index 19 stays with UP";
  EXPECT_EQ(value(kAttuale), "Attivo 29  ");
  press("U");
  EXPECT_EQ(box(), nullptr) << "no confirmation from row 0";
}

TEST_F(LibreriaPageTest, ReplacingACircuitByANewOne) {
  // The circuit about to be replaced is also the current one, so the page has to let go of it too.
  cockpit->setTrackCorrente(libreria().getTrack(Track("Attivo 14")));
  cockpit->registraMappa = true;
  apri();
  press("D");
  press("uuuuU");  // circuit 5: "Attivo 14"
  EXPECT_EQ(value(kAttuale), "Attivo 14  ");
  press("dDuU");
  ASSERT_EQ(boxText(), kConferma);
  press("d");
  EXPECT_EQ(box(), nullptr);
  EXPECT_EQ(value(kNuovo), "Non modificato  ");
  EXPECT_EQ(cockpit->trackCorrente, nullptr) << "the circuit in use is dropped";
  const TrackManager file = salvati();
  EXPECT_EQ(file.getTrackCount(), 20u);
  EXPECT_TRUE(file.contains(Track("Nuovo 10")));
  EXPECT_FALSE(file.contains(Track("Attivo 14")));
  // The new circuit must not inherit the four laps of the one it replaced.
  EXPECT_EQ(file.getLapCount(Track("Nuovo 10")), 0u);
  EXPECT_EQ(libreria().getSessions(Track("Attivo 14")).size(), 0u);
}

// The PC's 20 circuits arrive while the replacement waits for its
// confirmation: the circuit shown for replacing is gone, so nothing is
// replaced (least of all the circuit now at its place), none is added, and
// the page shows the circuits in use now.
TEST_F(LibreriaPageTest, AnUploadBeforeTheConfirmationReplacesNothing) {
  apri();
  press("D");
  press("uuuuU");  // circuit 5: "Attivo 14"
  press("dDuU");
  ASSERT_EQ(boxText(), kConferma);
  // Swaps the library's contents while the box is open, so the page's index 4 now falls on another
  // circuit.
  circuitiDalPc();
  const std::vector<std::string> ricevuti = nelFile();
  press("d");
  EXPECT_EQ(box(), nullptr);
  EXPECT_EQ(nelFile(), ricevuti);
  EXPECT_EQ(libreria().getTrackCount(), 20u);
  EXPECT_FALSE(libreria().contains(Track("Nuovo 10")));
  // Names sort as text: Pc 1, Pc 10, Pc 11, Pc 12, Pc 13. Index 4 is therefore "Pc 13" and not "Pc
  // 5".
  EXPECT_EQ(value(kAttuale), "Pc 13  ") << "the fifth circuit in use now";
}

TEST_F(LibreriaPageTest, ACircuitAlreadyInUseIsNotAddedTwice) {
  // Overwrites the library of three with a single circuit, "Attivo 10", which is in use already.
  libreriaDi("Attivo ", 1).saveToFile(root() + "/home/root/libreria.txt");
  apri();
  press("dDuU");
  press("d");
  EXPECT_EQ(cockpit->circuitiScaricati, 1) << "the current circuit is dropped in every case";
  EXPECT_FALSE(exists("/home/root/circuiti.txt"));
  EXPECT_EQ(libreria().getLapCount(Track("Attivo 14")), 4u);
}

TEST_F(LibreriaPageTest, AnEmptyLibraryOffersNothingAndAShortListShowsNoName) {
  // A missing file counts as a library of no circuit.
  QFile::remove(QString::fromStdString(root() + "/home/root/libreria.txt"));
  *cockpit->libreria = libreriaDi("Attivo ", 19);
  apri();
  EXPECT_EQ(value(kNumero), "   0  ");
  EXPECT_EQ(value(kAttuale), "   ");
  press("dDuU");
  EXPECT_EQ(value(kNuovo), "Non modificato  ");
  EXPECT_EQ(box(), nullptr);
  press("uD");
  press("uuu");
  EXPECT_EQ(value(kDaModificare), "   1  ") << "the index does not move without 20 circuits";
}

TEST_F(LibreriaPageTest, ALibraryFromTheKey) {
  key.inserisci();
  apri();
  // The order matters: the first case leaves 35 circuits on the device and the refused ones must
  // leave those 35 in place. The bad files hold none or 40, so a wrong import would change the
  // count.
  const struct {
    const char* what;
    int circuits;  // -1: no file; -2: a file of no circuit; -3, -4: of more than a library
    QString notice;
    int count;
  } cases[] = {
      {"35 circuits", 35, "<P ALIGN=CENTER>Circuiti importati correttamente.</P>", 35},
      {"no file", -1, warningText("File non valido"), 35},
      {"a file of no circuit", -2, warningText("File non valido"), 35},
      {"40 circuits in a file larger than a library can be", -3, warningText("File non valido"), 35},
      {"40 circuits, one of more laps than a library keeps", -4, warningText("File non valido"), 35},
  };
  const QString lib = QString::fromStdString(key.contenuto() + "/libreria.lib");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(lib);
    if (c.circuits > 0) libreriaDi("Chiave ", c.circuits).saveToFile(key.contenuto() + "/libreria.lib");
    if (c.circuits == -2) std::ofstream(key.contenuto() + "/libreria.lib") << "\nMappe:\n\nSessions:\n";
    if (c.circuits == -3) {
      libreriaDi("Grande ", 40).saveToFile(key.contenuto() + "/libreria.lib");
      // Sets the file's length to one byte over the limit, so that its size is the reason to
      // refuse it.
      ASSERT_TRUE(QFile::resize(lib, static_cast<qint64>(kMaxByteFileCircuiti) + 1));
    }
    if (c.circuits == -4) {
      std::string testo;
      {
        std::ostringstream out;
        scriviFileCircuiti(libreriaDi("Grande ", 40), out);
        testo = out.str();
      }
      std::string giri;
      for (std::size_t i = 0; i <= kGiriPerCircuito; ++i) giri += "Grande 10;\n";
      // "Sessions:" and its two line ends make 11 characters, so the laps go right behind the
      // heading. The loop runs to <=, which gives one lap more than kGiriPerCircuito.
      testo.insert(testo.find("Sessions:\n\n") + 11, giri);
      std::ofstream(key.contenuto() + "/libreria.lib") << testo;
    }
    while (cursor() != 4) press("d");
    press("D");
    EXPECT_EQ(notices->texts.back(), c.notice);
    EXPECT_EQ(value(kNumero), QString::asprintf("%4d  ", c.count));
    EXPECT_EQ(value(kNuovo), "Non modificato  ");
    EXPECT_EQ(TrackManager(root() + "/home/root/libreria.txt").getTrackCount(), std::size_t(c.count));
    EXPECT_TRUE(exists("/media/usbkey/verificaMontaggioChiavetta.abc")) << "unmounted";
  }
  key.estrai();
  press("D");
  EXPECT_EQ(notices->texts.back().contains("Chiavetta non accessibile"), true);
}

}  // namespace
