/*
 * Checks the quick copy of the newest recorded session to a USB key, first alone and then through
 * the race screen's keys. downloadRapido() mounts the key and marks the copy as requested; a later
 * ciclo() does the work, so the tests call them in that order and can change the clock, the key or
 * the open-file state in between. The first fixture hands the copy callbacks that read or record
 * its own fields, and finita() checks the state that a finished copy must leave, whether it
 * succeeded or failed. The second fixture reaches the same copy through a key action and lets the
 * screen's refresh drive it.
 */
#include "display/QuickSessionCopy.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "acquisition/DataFileManager.h"
#include "acquisition/NomeFileDati.h"
#include "acquisition/UsbKeyMount.h"
#include "core/OpzioniSettings.h"
#include "platform/Mount.h"
#include "sim/SimulatedUsbKey.h"
#include "tests/display/RaceScreenFixture.h"
#include "tests/support/GlobalVehicleTest.h"
#include "tests/support/NoticeRecorder.h"
#include "ui/PageId.h"

namespace {

// The notices are compared as whole strings, so the padding spaces and the markup are part of what
// is expected.
const QString kCopiato = "   File Copiato correttamente   ";
const QString kNessuna = "<P ALIGN=CENTER><br>   Nessuna sessione da copiare   <br></P>";
const QString kNonAccessibile =
    "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Chiavetta non accessibile.<br>Collegare la "
    "chiavetta e attendere <br>qualche secondo prima di riprovare</P>";
QString fallita(const char* motivo) {
  return QString("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Copia non riuscita<br>%1</P>")
      .arg(motivo);
}

// Recorded sessions on the board, the simulated key (plugged in unless the
// test says otherwise) and the quick copy over a screen, its notices and
// the states it hands on recorded.
class QuickSessionCopyTest : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
    // Makes the data folder exist without a session in it, so a test that records nothing meets an
    // empty folder and not a missing one.
    writeFile("/home/root/dati/.keep", "");
    key.inserisci();
    QuickSessionCopy::Azioni a;
    // Time stands still unless a test changes adesso, which is how the wait for an open file can
    // be checked to the millisecond.
    a.trascorsoMs = [this] { return adesso; };
    a.mostraCopiaInCorso = [this](bool m) { avviso.push_back(m); };
    a.downloadInCorso = [this](bool d) { occupato.push_back(d); };
    a.fileInScrittura = [this] { return inScrittura; };
    copia = std::make_unique<QuickSessionCopy>(&schermo, &indice, std::move(a));
  }
  void TearDown() override {
    // The copy holds pointers to the screen and the index and callbacks into this fixture, so it
    // goes first, before the simulated mounts and the base fixture's state are taken down.
    copia.reset();
    Mount::unmountAllSimulated();
    GlobalVehicleTest::TearDown();
  }
  void sessione(const std::string& nome, std::size_t byte) {
    writeFile("/home/root/dati/" + nome, std::string(byte, 'd'));
  }
  // Reads the folder behind the simulated key and not the mount point, so it also works after the
  // copy has unmounted the key. A folder that was never created gives an empty list.
  QStringList sullaChiavetta(const std::string& cartella) const {
    return QDir(QString::fromStdString(key.contenuto() + "/Dati/" + cartella)).entryList(QDir::Files);
  }
  // The copy is over: key unmounted, screen working, busy state handed back.
  void finita() {
    EXPECT_FALSE(copia->isInCorso());
    EXPECT_FALSE(copia->isRichiesta());
    EXPECT_FALSE(UsbKeyMount::isMontata());
    // Exactly one switch on and one off, in that order. A test that runs more than one copy must
    // clear occupato and avviso before the next, or the older pair makes this fail.
    EXPECT_EQ(occupato, (std::vector<bool>{true, false}));
    EXPECT_EQ(avviso, (std::vector<bool>{true, false}));
  }

  SimulatedUsbKey key{root()};
  DataFileManager indice;
  QWidget schermo;
  NoticeRecorder avvisi;
  std::unique_ptr<QuickSessionCopy> copia;
  std::int64_t adesso = 1000000;
  bool inScrittura = false;
  // Easily confused with avvisi: this one records the copy-in-progress window going on and off,
  // while avvisi collects the texts of the notices.
  std::vector<bool> avviso;
  std::vector<bool> occupato;
};

// Misano's session 1 of 13 May wins over Mugello's session 5 of 12 May, since the date counts
// before the number. Its two files, the second with an extra _1, arrive as one of 300 + 50 = 350
// bytes. On the key the session number moves to the front of the name, and the folder is named
// after circuit and date.
TEST_F(QuickSessionCopyTest, TheNewestSessionGoesToTheKey) {
  sessione("Mugello_12052019_101500_3.dat", 100);
  sessione("Mugello_12052019_141500_5.dat", 200);
  sessione("Misano_13052019_091000_1.dat", 300);
  sessione("Misano_13052019_091000_1_1.dat", 50);
  copia->downloadRapido();
  EXPECT_TRUE(UsbKeyMount::isMontata());
  EXPECT_TRUE(copia->isInCorso());
  EXPECT_TRUE(copia->isRichiesta()) << "the copy waits for the next refresh";
  EXPECT_TRUE(avvisi.texts.empty());
  copia->ciclo();
  EXPECT_EQ(avvisi.texts, std::vector<QString>{kCopiato});
  EXPECT_EQ(sullaChiavetta("Misano_13052019"), QStringList{"1_Ostrel_Misano_13052019_091000.dat"});
  EXPECT_EQ(QFileInfo(QString::fromStdString(key.contenuto() +
                                             "/Dati/Misano_13052019/1_Ostrel_Misano_13052019_091000.dat"))
                .size(),
            350);
  finita();
}

// sessioneRecente() returns an index into the list, or -1 when it is empty. For sessions 3, 5 and
// 4 of one day it gives 1, the place of the 5. Two equal entries also give 1, so a tie goes to the
// later one.
TEST_F(QuickSessionCopyTest, TheNewestByDateThenNumber) {
  const auto entry = [](int d, int m, int y, int session) {
    EventEntry e;
    e.date = Date(d, m, y);
    e.session = session;
    return e;
  };
  struct Case {
    const char* what;
    std::vector<EventEntry> eventi;
    int scelta;
  } cases[] = {
      {"none", {}, -1},
      {"same day: the higher number",
       {entry(12, 5, 2019, 3), entry(12, 5, 2019, 5), entry(12, 5, 2019, 4)},
       1},
      {"a later day wins over numbers",
       {entry(12, 5, 2019, 3), entry(13, 5, 2019, 1), entry(12, 5, 2019, 5)},
       1},
      {"a later year", {entry(31, 12, 2019, 9), entry(1, 1, 2020, 1)}, 1},
      {"a full tie: the later entry", {entry(12, 5, 2019, 3), entry(12, 5, 2019, 3)}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(QuickSessionCopy::sessioneRecente(c.eventi), c.scelta);
  }
}

// A missing key is refused inside downloadRapido() itself: the notice comes at once, no request is
// left for ciclo(), and neither the busy state nor the progress window is ever switched on.
TEST_F(QuickSessionCopyTest, WithoutAKeyNothingStarts) {
  key.estrai();
  sessione("Mugello_12052019_101500_3.dat", 100);
  copia->downloadRapido();
  EXPECT_EQ(avvisi.texts, std::vector<QString>{kNonAccessibile});
  EXPECT_FALSE(copia->isInCorso());
  EXPECT_FALSE(copia->isRichiesta());
  EXPECT_TRUE(occupato.empty());
  EXPECT_TRUE(avviso.empty());
}

TEST_F(QuickSessionCopyTest, EachFailureHasItsOwnNoticeAndLeavesNoPartialCopy) {
  struct Case {
    const char* what;
    std::size_t byte;
    long long capacita;
    bool estrai;
    QString avviso;
  } cases[] = {
      {"no session recorded", 0, -1, false, kNessuna},
      {"a full key", 40000, 30000, false, fallita("1_Ostrel_Jerez_14052019_100000.dat: chiavetta piena")},
      {"the key pulled during the copy", 100000, -1, true,
       fallita("1_Ostrel_Jerez_14052019_100000.dat: chiavetta scollegata")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the previous case's session, which would otherwise still be there to copy, and then
    // creates the empty folder again.
    QDir(QString::fromStdString(root() + "/home/root/dati")).removeRecursively();
    writeFile("/home/root/dati/.keep", "");
    if (c.byte > 0) sessione("Jerez_14052019_100000_1.dat", c.byte);
    key.setCapacita(c.capacita);
    avvisi.texts.clear();
    avviso.clear();
    occupato.clear();
    copia->downloadRapido();
    // As the rider pulls it while the copy's window shows.
    if (c.estrai) QTimer::singleShot(0, &schermo, [this] { key.estrai(); });
    // The zero timer can fire only when events are processed, so the key is pulled during this
    // call, after the copy was requested with the key still mounted.
    copia->ciclo();
    EXPECT_EQ(avvisi.texts, std::vector<QString>{c.avviso});
    finita();
    if (c.estrai) key.inserisci();
    // Looked up after the key is back in, so what is checked is the content the interrupted copy
    // left behind. A cut-short file under the final name would pass for a complete session.
    EXPECT_FALSE(sullaChiavetta("Jerez_14052019").contains("1_Ostrel_Jerez_14052019_100000.dat"));
    key.setCapacita(-1);
  }
}

TEST_F(QuickSessionCopyTest, AFileStillBeingWrittenIsWaitedFor) {
  sessione("Mugello_12052019_101500_3.dat", 100);
  inScrittura = true;
  copia->downloadRapido();
  for (int ciclo = 0; ciclo < 5; ++ciclo) {
    adesso += 100;
    copia->ciclo();
  }
  EXPECT_TRUE(copia->isRichiesta());
  EXPECT_TRUE(avvisi.texts.empty());
  inScrittura = false;
  copia->ciclo();
  EXPECT_EQ(avvisi.texts, std::vector<QString>{kCopiato});
  finita();

  // A file that never closes: the copy gives up rather than copy it cut short.
  inScrittura = true;
  avviso.clear();
  occupato.clear();
  avvisi.texts.clear();
  copia->downloadRapido();
  // The wait is counted from the request. One millisecond before the limit the copy still waits in
  // silence; at exactly kAttesaChiusuraMs it gives up with a notice.
  adesso += QuickSessionCopy::kAttesaChiusuraMs - 1;
  copia->ciclo();
  EXPECT_TRUE(avvisi.texts.empty());
  adesso += 1;
  copia->ciclo();
  EXPECT_EQ(avvisi.texts, std::vector<QString>{fallita("file della sessione ancora aperto")});
  finita();
}

TEST_F(QuickSessionCopyTest, TheKeysFolderIsOneSafeName) {
  // Each forbidden character becomes one dash, so the length stays the same: five of them give
  // five dashes. A dot or space at the end is replaced too, while spaces inside the name and
  // accented letters stay. An empty name becomes UNKNOWN.
  struct Case {
    const char* circuito;
    const char* sicuro;
  } cases[] = {
      {"Le Mans: Bugatti?", "Le Mans- Bugatti-"},
      {"..", "--"},
      {"a/b\\c", "a-b-c"},
      {"<\"*|>", "-----"},
      {"Monza. ", "Monza--"},
      {"", "UNKNOWN"},
      {"Jerez \xC3\xA1ngel", "Jerez \xC3\xA1ngel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.circuito);
    EXPECT_EQ(nomeSicuroChiavetta(c.circuito), c.sicuro);
  }
  sessione("Le Mans: Bugatti?_12052019_101500_3.dat", 100);
  copia->downloadRapido();
  copia->ciclo();
  EXPECT_EQ(avvisi.texts, std::vector<QString>{kCopiato});
  EXPECT_EQ(sullaChiavetta("Le Mans- Bugatti-_12052019"),
            QStringList{"3_Ostrel_Le Mans- Bugatti-_12052019_101500.dat"});
}

// On the race screen: key action 0, the shared notice window, and the screen
// frozen while the copy is pending.
class RaceScreenCopyTest : public RaceScreenFixture {
 protected:
  void SetUp() override {
    RaceScreenFixture::SetUp();
    writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
    key.inserisci();
  }
  void TearDown() override {
    Mount::unmountAllSimulated();
    RaceScreenFixture::TearDown();
  }
  SimulatedUsbKey key{root()};
};

TEST_F(RaceScreenCopyTest, KeyActionZeroFreezesTheScreenUntilTheCopyEnds) {
  NoticeRecorder avvisi;
  opzioniSettings.setTastoUpCorto(0);
  opzioniSettings.setTastoUpLungo(1);
  opzioniSettings.setTastoDnLungo(3);
  cockpit->registrazioneAttiva = true;
  race->handleKeyUpShort();
  EXPECT_EQ(cockpit->fermaRegistrazioneCalls, 1) << "the action stops the recording first";
  // The cockpit double does not change this flag when told to stop recording, so the test does it
  // by hand.
  cockpit->registrazioneAttiva = false;
  ASSERT_TRUE(race->isCopiaInCorso());
  EXPECT_EQ(cockpit->downloadInCorso, std::vector<bool>{true});
  const auto* finestra = race->findChild<QDialog*>("dialogoAvviso");
  ASSERT_NE(finestra, nullptr);
  EXPECT_TRUE(finestra->isVisible());
  EXPECT_EQ(finestra->findChild<QLabel*>()->text(),
            "<P ALIGN=CENTER><br>    Copia file in corso...    <br></P>");

  // The file is still being closed: the keys and the screen wait.
  cockpit->chiusuraFileInCorso = true;
  // The long press down is left out here because it still works during a copy, as the last test
  // checks.
  race->handleKeyUpShort();
  race->handleKeyUpLong();
  race->handleKeyDownShort();
  EXPECT_EQ(current(), PageId::kRaceWidgetQuor);
  cockpit->ultimoGiro = "01:44.00";
  visualSettingsPista.setVisualItemArea(1, 1);  // the last lap in area 1
  refresh();
  EXPECT_NE(race->testoArea(1), "01:44.00");
  EXPECT_TRUE(race->isCopiaRichiesta());

  // Closed: the next refresh copies (nothing recorded here) and ends.
  cockpit->chiusuraFileInCorso = false;
  refresh();
  EXPECT_FALSE(race->isCopiaInCorso());
  EXPECT_FALSE(finestra->isVisible());
  EXPECT_EQ(cockpit->downloadInCorso, (std::vector<bool>{true, false}));
  EXPECT_EQ(avvisi.texts, std::vector<QString>{kNessuna});
  // The window is reused and not created anew: there is still one dialog after the copy, and the
  // potentiometer notice below goes into that same one.
  EXPECT_EQ(race->findChildren<QDialog*>("dialogoAvviso").size(), 1);
  refresh();
  EXPECT_EQ(race->testoArea(1), "01:44.00") << "the screen works again";

  // The potentiometer notice takes the same window.
  opzioniSettings.setTastoUpCorto(2);
  race->handleKeyUpShort();
  EXPECT_EQ(race->findChildren<QDialog*>("dialogoAvviso").size(), 1);
  EXPECT_TRUE(finestra->isVisible());
  EXPECT_TRUE(finestra->findChild<QLabel*>()->text().contains("Azzeramento potenziometri"));
}

TEST_F(RaceScreenCopyTest, DnLongStillWorksDuringTheCopy) {
  opzioniSettings.setTastoUpCorto(0);
  opzioniSettings.setTastoDnLungo(3);
  cockpit->chiusuraFileInCorso = true;
  race->handleKeyUpShort();
  ASSERT_TRUE(race->isCopiaInCorso());
  race->handleKeyDownLong();
  EXPECT_EQ(current(), PageId::kMeccanicoPage);
}

}  // namespace
