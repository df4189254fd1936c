/*
 * Checks the page that deletes the times of the current circuit, by kind or all at once. The
 * fixture stores a circuit with every kind of time and two sessions, loads it and opens the page;
 * a long D then asks for confirmation, d confirms and u cancels. Results are looked up in the
 * library, in the circuits file read anew and in the cockpit's current circuit, because a deletion
 * must reach all three.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>

#include "pages/laps/CancellaPage.h"
#include "tests/pages/laps/LapPageFixture.h"

namespace {

const QString kEseguita = "<P ALIGN=CENTER>Cancellazione eseguita</P>";
const QString kAiuto = "Premere Dn a lungo per selezionare, Up a lungo per uscire";

class CancellaPageTest : public LapPageFixture {
 protected:
  void SetUp() override {
    LapPageFixture::SetUp();
    Track pista = circuito("Pista", 2);
    // Each kind of time gets a value, so that an empty one later can only come from the deletion.
    pista.setBestLap(centesimi(10150));
    pista.setIdealLap(centesimi(9990));
    pista.setBestSplit(centesimi(3000), 1);
    pista.setBestLapSplit(centesimi(3010), 1);
    pista.setMaxSpeed(210);
    pista.addMapPoint(Position(Latitude(27642000), Longitude(7946000)));
    pista.setHasMap();
    pista.setPredictiveBest({1000, 2000});
    libreria().addTrack(pista);
    // Three laps and two make the five that the confirmation test counts.
    sessione(pista, giri(3));
    sessione(pista, giri(2));
    carica("Pista");
    apri<CancellaPage>(PageId::kCancellaPage);
  }
  // Confirms the deletion of a row.
  void cancella(int row) {
    while (cursor() != row) press("d");
    // D brings up the confirmation and d accepts it. The loop above ends for rows 0 to 3, as the
    // cursor wraps.
    press("Dd");
  }
  // Compares the text alone, not whether the label is visible: true as soon as one label carries
  // the help text.
  bool aiutoVisibile() const {
    for (const QLabel* l : top()->findChildren<QLabel*>())
      if (l->text() == kAiuto) return true;
    return false;
  }
  // Here the label may exist while hidden, so the result is its visibility and not just its text.
  // isVisible() is also false while the page itself is not shown.
  bool confermaVisibile() const {
    for (const QLabel* l : top()->findChildren<QLabel*>())
      if (l->text().startsWith("Premere DN  per confermare")) return l->isVisible();
    return false;
  }
};

TEST_F(CancellaPageTest, EachRowDeletesItsKindOfTimes) {
  // The three flags say which kinds the row must clear; a false one means that kind must survive.
  const struct {
    const char* what;
    int row;
    bool best, sessions, ideal;
  } cases[] = {
      {"Solo Best", 0, true, false, false},
      {"Solo elenco tempi", 1, false, true, false},
      {"Solo Ideal", 2, false, false, true},
      {"Tutti i tempi", 3, true, true, true},
  };
  // Copies taken before the first deletion. Each round puts them back and loads the circuit again,
  // since the round before has emptied part of it.
  const Track prima = libreria().getTrack(Track("Pista"));
  const auto sessioniPrima = libreria().getSessions(prima);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    libreria().replaceTrack(prima);
    libreria().setSessions(prima, sessioniPrima);
    carica("Pista");
    notices->texts.clear();
    // The counter runs on through all rounds, so only the difference is compared.
    const int giriAggiornati = cockpit->numeroGiriAggiornato;
    cancella(c.row);
    EXPECT_EQ(notices->texts, std::vector<QString>{kEseguita});
    // Reads the file with a new manager, so the checks prove that the deletion was saved and not
    // only made in memory.
    const Track t = TrackManager(root() + "/home/root/circuiti.txt").getTrack(Track("Pista"));
    // Comparing with the flag tests both ways at once: a chosen kind must be empty, and a kind not
    // chosen must still have its value.
    EXPECT_EQ(t.getBestLap() == noTime(), c.best);
    EXPECT_EQ(t.getBestLapSplit(1) == noTime(), c.best);
    EXPECT_EQ(t.getPredictiveBestCount() == 0, c.best);
    EXPECT_EQ(t.getIdealLap() == noTime(), c.ideal);
    EXPECT_EQ(t.getBestSplit(1) == noTime(), c.ideal);
    EXPECT_EQ(libreria().getLapCount(t) == 0, c.sessions);
    EXPECT_EQ(t.getMaxSpeed() == 0, c.sessions) << "the top speed goes with the laps";
    EXPECT_EQ(cockpit->numeroGiriAggiornato - giriAggiornati, c.sessions ? 1 : 0);
    EXPECT_TRUE(t.hasMap()) << "the trace stays";
    // The current circuit is the library's: its next lap does not bring back what was deleted.
    EXPECT_EQ(cockpit->trackCorrente->getMaxSpeed(), t.getMaxSpeed());
    EXPECT_EQ(cockpit->trackCorrente->getBestLap(), t.getBestLap());
  }
}

TEST_F(CancellaPageTest, TheConfirmationHoldsTheKeys) {
  press("D");
  EXPECT_TRUE(confermaVisibile());
  EXPECT_FALSE(aiutoVisibile());
  press("UD");
  EXPECT_EQ(current(), PageId::kCancellaPage) << "UP long does nothing while confirming";
  press("u");
  EXPECT_FALSE(confermaVisibile());
  EXPECT_TRUE(aiutoVisibile());
  EXPECT_TRUE(notices->texts.empty());
  EXPECT_EQ(libreria().getLapCount(Track("Pista")), 5u);
  press("u");
  EXPECT_EQ(cursor(), 3) << "row 0 wraps to row 3";
  screenshot("page12_CancellaPage");
  press("D");
  screenshot("page12_CancellaPage_conferma");
  // The first u closes the confirmation; without it the long U would be ignored and the page would
  // stay.
  press("u");
  press("U");
  EXPECT_EQ(current(), PageId::kMenuCronoPage);
  controller->goToPage(PageId::kCancellaPage);
  EXPECT_EQ(cursor(), 3) << "the row survives leaving";
}

TEST_F(CancellaPageTest, DeletingTwiceAndWithoutALoadedCircuit) {
  // The second time there are no sessions left to remove, and the page still reports the deletion
  // as done.
  cancella(1);
  cancella(1);
  EXPECT_EQ(notices->texts, (std::vector<QString>{kEseguita, kEseguita}));
  // The page takes this flag being off as no circuit loaded, even though the library still holds
  // the circuit.
  cockpit->registraMappa = false;
  cancella(3);
  EXPECT_EQ(notices->texts.back(), "<P ALIGN=CENTER>Nessun circuito caricato</P>");
  EXPECT_NE(libreria().getTrack(Track("Pista")).getBestLap(), noTime()) << "nothing deleted";
}

TEST_F(CancellaPageTest, ACircuitsFileThatCannotBeWrittenSaysError) {
  // A folder with the file's name makes the write fail, which leads to the error notice.
  QFile::remove(QString::fromStdString(root() + "/home/root/circuiti.txt"));
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(root() + "/home/root/circuiti.txt")));
  cancella(0);
  EXPECT_EQ(notices->texts, std::vector<QString>{"Errore"});
  EXPECT_EQ(libreria().getTrack(Track("Pista")).getBestLap(), noTime()) << "the change stays in memory";
}

}  // namespace
