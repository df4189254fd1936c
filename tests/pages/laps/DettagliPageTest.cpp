/*
 * Drives the circuit details page through its keys and checks three things together: the row
 * texts, the circuit in use and the circuits file read back from disk. A row is entered with DN
 * long, changed with short presses and closed with UP long; some choices then open a box that DN
 * confirms and UP cancels. The fixture fills the library before it loads the circuit, and each
 * test opens the page itself. Failed saves and a library replaced under an open page are covered
 * too.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <algorithm>
#include <string>

#include "core/VisualSettings.h"
#include "pages/laps/DettagliPage.h"
#include "pages/laps/LapPages.h"
#include "tests/pages/laps/LapPageFixture.h"
#include "ui/PageRows.h"

namespace {

// PageRows indexes: the four statistics lines, then the selectable rows.
constexpr int kGiri = 0;
// The rows up to kVelocita only show figures; the cursor moves over kRimuovi to kSplit3.
constexpr int kBest = 1;
constexpr int kIdeal = 2;
constexpr int kVelocita = 3;
constexpr int kRimuovi = 4;
constexpr int kNome = 5;
constexpr int kTraguardo = 6;
constexpr int kSplit1 = 7;
constexpr int kSplit3 = 9;

const QString kAssegnate = "<P ALIGN=CENTER>Coordinate Assegnate</P>";

// The keys that edit one text into another on the name label: at each
// position UP short walks the character cycle forward, DN long moves on.
std::string tasti(const std::string& da, const std::string& a) {
  // 63 characters with the blank first. Both texts may hold only characters found here, since the
  // steps are counted from their positions.
  const std::string ciclo = " abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const int n = static_cast<int>(ciclo.size());
  std::string keys;
  for (std::size_t i = 0; i < std::max(da.size(), a.size()); ++i) {
    // Past its end a text counts as blank, so a shorter target erases the rest of the old name.
    const int x = static_cast<int>(ciclo.find(i < da.size() ? da[i] : ' '));
    const int y = static_cast<int>(ciclo.find(i < a.size() ? a[i] : ' '));
    // Adding n keeps the step count from going negative. "Pista" to "Pistb" gives "DDDDuD": four
    // letters kept, one step from a to b. From a to blank is (0 - 1 + 63) % 63 = 62 steps.
    keys += std::string(static_cast<std::size_t>((y - x + n) % n), 'u') + "D";
  }
  return keys;
}

// vaiA presses DN until the cursor is on the wanted row and relies on the wrap to reach rows
// above, so it must be given a selectable row or it never ends.
class DettagliPageTest : public LapPageFixture {
 protected:
  void SetUp() override {
    LapPageFixture::SetUp();
    Track pista = circuito("Pista", 3);
    pista.setBestLap(centesimi(10150));
    pista.setIdealLap(centesimi(9990));
    pista.setMaxSpeed(187.3f);
    for (int i = 0; i < 10; ++i)
      pista.addMapPoint(Position(Latitude(27642000 + 40 * i), Longitude(7946000 + 90 * i)));
    pista.setHasMap();
    libreria().addTrack(pista);
    // A second name in the library, needed for the refused renaming.
    libreria().addTrack(circuito("Adria"));
    sessione(pista, giri(7));
    carica("Pista");
  }
  // This method hides the fixture's template of the same name, so the base class has to be named
  // in the call.
  void apri() { LapPageFixture::apri<DettagliPage>(PageId::kDettagliPage); }
  // The four line options as shown.
  std::vector<QString> opzioni() const {
    std::vector<QString> testi;
    for (int r = kTraguardo; r <= kSplit3; ++r) testi.push_back(value(r));
    return testi;
  }
  // The cursor to a selectable row (PageRows index).
  void vaiA(int indice) {
    while (cursor() != indice) press("d");
  }
  Track salvato(const std::string& nome) const {
    // A second TrackManager reads the file again, so the tests see what reached the disk and not
    // what the library holds in memory.
    return TrackManager(root() + "/home/root/circuiti.txt").getTrack(Track(nome));
  }
};

TEST_F(DettagliPageTest, TheCircuitsFiguresNameAndLines) {
  // Set beforehand, or the check after opening would pass without the page doing anything.
  cockpit->autotraguardo = true;
  apri();
  EXPECT_FALSE(cockpit->autotraguardo) << "showing the page switches it off";
  EXPECT_EQ(value(kGiri), "  7");
  EXPECT_EQ(value(kBest), "01:41.50");
  EXPECT_EQ(value(kIdeal), "01:39.90");
  EXPECT_EQ(value(kVelocita), "187.3 Kmh");
  EXPECT_EQ(value(kNome), "Pista");
  EXPECT_EQ(opzioni(), (std::vector<QString>{"Presente", "Presente", "Presente", "Presente"}));
  EXPECT_EQ(cursor(), kRimuovi);
  // The small picture holds the trace: white on black.
  QImage mappa;
  // The picture is known by its width of 290 pixels. If no label has it, the image stays empty
  // with height 0 and the next ASSERT stops the test.
  for (const QLabel* l : top()->findChildren<QLabel*>())
    if (!l->pixmap(Qt::ReturnByValue).isNull() && l->pixmap(Qt::ReturnByValue).width() == 290)
      mappa = l->pixmap(Qt::ReturnByValue).toImage();
  ASSERT_EQ(mappa.height(), 182);
  int bianchi = 0;
  for (int y = 0; y < mappa.height(); ++y)
    for (int x = 0; x < mappa.width(); ++x) bianchi += mappa.pixelColor(x, y) == Qt::white;
  EXPECT_GT(bianchi, 200);
  screenshot("page04_DettagliPage");
}

// The lines depend on one another in order: the first missing one reads "Assente" and those after
// it show dashes, even if the circuit has them stored, as in the case with latitude 0 and three
// splits.
TEST_F(DettagliPageTest, TheLoadRuleOfTheLineOptions) {
  const struct {
    const char* what;
    TrackLine finish;
    int splits;
    std::vector<QString> shown;
  } cases[] = {
      {"all four lines", linea(27642100, 7946200), 3, {"Presente", "Presente", "Presente", "Presente"}},
      {"a finish line only", linea(27642100, 7946200), 0, {"Presente", "Assente", "--------", "--------"}},
      {"split 1 without split 2",
       linea(27642100, 7946200),
       1,
       {"Presente", "Presente", "Assente", "--------"}},
      {"a finish line at latitude 0 counts as absent",
       linea(0, 7946200),
       3,
       {"Assente", "--------", "--------", "--------"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Track t = circuito("Pista", c.splits);
    t.setFinishLine(c.finish);
    libreria().replaceTrack(t);
    carica("Pista");
    apri();
    EXPECT_EQ(opzioni(), c.shown);
    // Leaves the page, so that the next case opens it anew on the circuit just loaded.
    press("U");
  }
  cockpit->scaricaCircuito();
  apri();
  EXPECT_EQ(value(kNome), "-----");
  EXPECT_EQ(opzioni(), (std::vector<QString>{"-----", "-----", "-----", "-----"}));
  EXPECT_EQ(value(kBest), "--:--.--");
  EXPECT_EQ(value(kGiri), "  0");
  // One step down from the trace row is the name row, where DN long would start editing.
  press("dD");
  EXPECT_FALSE(isEditing(kNome)) << "nothing to edit without a circuit";
}

TEST_F(DettagliPageTest, AbsentSplitOneDeletesTheThreeSplitsAtOnce) {
  apri();
  vaiA(kSplit1);
  press("D");
  EXPECT_TRUE(isEditing(kSplit1));
  press("u");  // Presente, the last of 4 options, wraps to Assente
  EXPECT_EQ(value(kSplit1), "Assente");
  press("U");
  EXPECT_FALSE(isEditing(kSplit1));
  EXPECT_EQ(opzioni(), (std::vector<QString>{"Presente", "Assente", "--------", "--------"}));
  EXPECT_EQ(box(), nullptr) << "no confirmation for the splits";
  // Read from the file right after the key: leaving the row with "Assente" both deletes and saves.
  const Track t = salvato("Pista");
  EXPECT_FALSE(t.getSplit1Line().isValid());
  EXPECT_FALSE(t.getSplit2Line().isValid());
  EXPECT_FALSE(t.getSplit3Line().isValid());
  EXPECT_TRUE(t.getFinishLine().isValid());
  EXPECT_EQ(t.getIdealLap(), noTime()) << "the sectors mean nothing any more";
  EXPECT_FALSE(cockpit->trackCorrente->getSplit1Line().isValid()) << "the current circuit is the library's";

  // Splits 2 and 3 stay unavailable until split 1 exists.
  press("dD");
  // On split 1 a single step changed the text; here two steps leave the dashes as they are.
  press("uu");
  EXPECT_EQ(value(kSplit1 + 1), "--------");
  press("U");
}

// The finish line takes the three splits and the best lap with it, so unlike the splits it is
// deleted only after a confirmation.
TEST_F(DettagliPageTest, AbsentFinishLineAsksFirst) {
  apri();
  vaiA(kTraguardo);
  press("D");
  press("u");  // Presente (5 options) wraps to Assente
  EXPECT_EQ(value(kTraguardo), "Assente");
  press("U");
  EXPECT_EQ(boxText(),
            "<P ALIGN=CENTER>Eliminare il traguardo?<br> Premere DN per confermare <br>UP per annullare</P>");
  // Cancelling must also put the option back to "Presente", since "Assente" was already on show
  // while the box was open.
  press("u");
  EXPECT_EQ(box(), nullptr);
  EXPECT_EQ(value(kTraguardo), "Presente") << "cancelled";
  EXPECT_TRUE(cockpit->trackCorrente->getFinishLine().isValid());

  // DN long enters the row, one short step wraps to "Assente" and UP long leaves the row, which
  // brings the box up again.
  press("DuU");
  ASSERT_NE(box(), nullptr);
  press("d");
  EXPECT_EQ(box(), nullptr);
  EXPECT_EQ(opzioni(), (std::vector<QString>{"Assente", "--------", "--------", "--------"}));
  const Track t = salvato("Pista");
  // Index 0 is the finish line, 1 to 3 the splits.
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(LapPages::presente(LapPages::linea(t, k))) << k;
  EXPECT_EQ(t.getBestLap(), noTime());
}

TEST_F(DettagliPageTest, AutoSwitchesTheAutomaticFinishLineOnAndKeepsTheLine) {
  apri();
  vaiA(kTraguardo);
  press("Dd");  // Presente, the last of 5 options, one step back to Auto
  EXPECT_EQ(value(kTraguardo), "Auto");
  // The first UP long only closes the row; the next one leaves the page.
  press("U");
  EXPECT_TRUE(cockpit->autotraguardo);
  EXPECT_TRUE(cockpit->trackCorrente->getFinishLine().isValid()) << "the stored line stays";
  press("U");
  controller->goToPage(PageId::kDettagliPage);
  EXPECT_FALSE(cockpit->autotraguardo) << "re-opening the page switches it off";
  EXPECT_EQ(value(kTraguardo), "Presente");
}

TEST_F(DettagliPageTest, MapOnASplitOpensTheMapPageForThatLine) {
  apri();
  vaiA(kSplit1 + 1);
  press("D");
  while (value(kSplit1 + 1) != "Mappa") press("u");
  press("U");
  // The splits count from 1 here: row kSplit1 + 1 is split 2.
  EXPECT_EQ(cockpit->splitInModifica, 2);
  EXPECT_EQ(current(), PageId::kMappaPage);
}

TEST_F(DettagliPageTest, LinesFromTheGpsFix) {
  apri();
  vaiA(kSplit1);
  // The refused fix comes first, while split 1 still has its old position; after the accepted one
  // that could no longer be told.
  const struct {
    const char* what;
    TrackLine posizione;
    QString notice;
    bool assegnata;
  } cases[] = {
      {"no usable fix", TrackLine(),
       "<P ALIGN=CENTER> Coordinate non assegnate,<br> controllare  il segnale GPS <br>e  la velocit  minima "
       "(>10kmh)</P>",
       false},
      {"a fix while riding", TrackLine(Position(Latitude(27642555), Longitude(7946666)), 123), kAssegnate,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole list of notices is compared below, so the one of the previous case has to go.
    notices->texts.clear();
    cockpit->lineaPosizione = c.posizione;
    press("D");
    while (value(kSplit1) != "Modifica") press("u");
    press("U");
    EXPECT_EQ(boxText(),
              "<P ALIGN=CENTER>SPLIT1<br> Premere DN per fissare le  <br>coordinate correnti,<br>UP per "
              "annullare</P>");
    // The box opens with or without a usable fix; whether the coordinates can be taken is decided
    // only on this confirmation.
    press("d");
    EXPECT_EQ(box(), nullptr);
    EXPECT_EQ(notices->texts, std::vector<QString>{c.notice});
    // Holds in both cases, as the circuit already had a split 1 before the refused fix.
    EXPECT_EQ(value(kSplit1), "Presente") << "the options of the circuit again";
    const TrackLine s1 = salvato("Pista").getSplit1Line();
    // Compared with the expected flag, so that the refused case also proves the old latitude is
    // still in the file.
    EXPECT_EQ(s1.position().latitude().value() == 27642555, c.assegnata);
    if (c.assegnata) {
      EXPECT_TRUE(s1.isValid());
      EXPECT_EQ(s1.heading(), 123);
    }
  }
  // UP short cancels the box: nothing changes.
  press("D");
  while (value(kSplit1) != "Modifica") press("u");
  press("Uu");
  EXPECT_EQ(value(kSplit1), "Presente");
  EXPECT_FALSE(isEditing(kSplit1));
}

// A circuits file that cannot be replaced: the rider is told of the error,
// not that the line is assigned.
TEST_F(DettagliPageTest, ALineFromTheFixThatCouldNotBeSavedIsNotToldAssigned) {
  apri();
  vaiA(kSplit1);
  cockpit->lineaPosizione = TrackLine(Position(Latitude(27642555), Longitude(7946666)), 123);
  // Done after the page is open and before the row is edited, so that the save made on confirming
  // is the one that fails.
  blockSave("/home/root/circuiti.txt");
  press("D");
  while (value(kSplit1) != "Modifica") press("u");
  press("Ud");
  EXPECT_EQ(notices->texts, std::vector<QString>{"Errore"});
  // The failed save does not undo the assignment: the circuit in use keeps the new line although
  // no file holds it.
  EXPECT_EQ(cockpit->trackCorrente->getSplit1Line().position().latitude().value(), 27642555);
  EXPECT_FALSE(exists("/home/root/circuiti.txt"));
}

TEST_F(DettagliPageTest, RenamingRefusesBlanksAndTakenNames) {
  apri();
  vaiA(kNome);
  // Enters the name row, types and closes it, then returns the name shown. A refused name falls
  // back to the old one, so each call can start from "Pista" again.
  const auto rinomina = [this](const std::string& keys) {
    press("D" + keys + "U");
    return value(kNome);
  };
  EXPECT_EQ(rinomina(tasti("Pista", "Adria")), "Pista") << "another circuit's name";
  EXPECT_EQ(rinomina(""), "Pista") << "the unchanged name";
  EXPECT_EQ(rinomina(tasti("Pista", "")), "Pista") << "blanks only";
  // None of the three refusals may leave a trace in the list of names; only the accepted one adds
  // an entry, checked below.
  EXPECT_TRUE(cockpit->nomiCircuito.empty());
  EXPECT_EQ(rinomina(tasti("Pista", "Pistb")), "Pistb");
  EXPECT_TRUE(libreria().contains(Track("Pistb")));
  EXPECT_FALSE(libreria().contains(Track("Pista")));
  // Sessions are looked up by circuit, so a renaming that left them under the old name would lose
  // the laps.
  EXPECT_EQ(libreria().getSessions(Track("Pistb")).size(), 1u) << "the sessions go with it";
  EXPECT_EQ(cockpit->trackCorrente->getName(), "Pistb");
  EXPECT_EQ(cockpit->nomiCircuito.back(), "Pistb");
  EXPECT_EQ(salvato("Pistb").getName(), "Pistb");
}

TEST_F(DettagliPageTest, RemovingTheTraceAsksAndClearsIt) {
  apri();
  // No vaiA is needed: the page opens with the cursor on the trace row.
  press("D");
  EXPECT_EQ(boxText(),
            "<P ALIGN=CENTER> Rimuovere la mappa del circuito?<br>DN per confermare UP per annullare</P>");
  press("u");
  EXPECT_TRUE(cockpit->trackCorrente->hasMap());
  press("Dd");
  EXPECT_EQ(box(), nullptr);
  EXPECT_FALSE(cockpit->trackCorrente->hasMap());
  EXPECT_EQ(salvato("Pista").getMapPointCount(), 0u);
  // Success is silent: the rider is not shown a notice.
  EXPECT_TRUE(notices->texts.empty());
}

// The PC's 20 circuits arrive while an action waits on the page: the
// circuit shown is gone, so the key that would finish the action only shows
// what is current; no circuit is written back, none is added.
TEST_F(DettagliPageTest, AnUploadUnderThePageDropsWhatWaited) {
  const struct {
    const char* what;
    int riga;
    std::string prima;  // keys that start the action
    std::string dopo;   // the key that would finish it
  } casi[] = {
      {"removing the trace", kRimuovi, "D", "d"},
      {"deleting the finish line", kTraguardo, "DuU", "d"},
      {"a split line from the GPS fix", kSplit1, "DuuU", "d"},
      {"deleting the split lines", kSplit1, "Du", "U"},
      {"renaming", kNome, "D" + tasti("Pista", "Pistb"), "U"},
  };
  // A usable fix, so that in the split case only the upload can be the reason why nothing is
  // assigned.
  cockpit->lineaPosizione = TrackLine(Position(Latitude(27642555), Longitude(7946666)), 123);
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    // The case before left the 20 uploaded circuits here; each case starts from a library with
    // "Pista" alone.
    libreria() = TrackManager();
    Track pista = circuito("Pista", 3);
    pista.addMapPoint(Position(Latitude(27642000), Longitude(7946000)));
    pista.setHasMap();
    libreria().addTrack(pista);
    carica("Pista");
    apri();
    notices->texts.clear();
    vaiA(c.riga);
    // Stops one key short: the box is open, or the row is still being edited, when the upload
    // comes.
    press(c.prima);
    circuitiDalPc();
    // Taken after the upload and before the finishing key, so that a write caused by that key
    // shows as a difference.
    const std::vector<std::string> ricevuti = nelFile();
    press(c.dopo);
    EXPECT_EQ(nelFile(), ricevuti) << "the 20 circuits received, and no other";
    EXPECT_EQ(libreria().getTrackCount(), 20u);
    EXPECT_EQ(box(), nullptr);
    EXPECT_TRUE(notices->texts.empty());
    // The same dashes as without a circuit: the page no longer holds on to the one it was opened
    // with.
    EXPECT_EQ(value(kNome), "-----") << "no circuit of the library is current";
    EXPECT_FALSE(isEditing(c.riga));
    // Moves to another row and tries to act on it, to show that the whole page is idle and not
    // just the row that waited.
    press("dD");
    EXPECT_EQ(box(), nullptr) << "nothing to act on";
    press("U");
    EXPECT_EQ(current(), PageId::kMenuCronoPage);
  }
}

TEST_F(DettagliPageTest, TheCursorRowSurvivesLeaving) {
  apri();
  // From the trace row, index 4, to the finish line, index 6.
  press("dd");
  const int riga = cursor();
  press("U");
  EXPECT_EQ(current(), PageId::kMenuCronoPage);
  controller->goToPage(PageId::kDettagliPage);
  EXPECT_EQ(cursor(), riga);
  press("u");
  press("u");
  press("u");
  // From index 6 three steps up pass 5 and 4 and wrap to 9, the last of the six selectable rows.
  EXPECT_EQ(cursor(), kSplit3) << "row 1 wraps to row 6";
}

}  // namespace
