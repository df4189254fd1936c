/*
 * Drives the download page by key presses over real files in a test folder, and checks what
 * reaches a simulated USB key. SetUp writes the session files and plugs the key in. openPage then
 * picks the list by session or by day and enters through the acquisition page, so that UP long has
 * a page to return to. The tests read the table, the selection line and the action labels from the
 * widgets, and the copied files from the key's own storage.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QTableWidget>
#include <string>

#include "acquisition/DataFileManager.h"
#include "core/AcquisitionSettings.h"
#include "pages/setup/DownloadPage.h"
#include "platform/Mount.h"
#include "sim/SimulatedUsbKey.h"
#include "tests/support/BoardPageFixture.h"
#include "ui/PageId.h"

namespace {

const std::string kDati = "/home/root/dati/";

// Page 9 over the acquisition page, two sessions on one day and one on
// another, the simulated key plugged in.
class DownloadPageTest : public BoardPageFixture {
 protected:
  // Session 7 is in two parts, 30000 and 2000 bytes, so that the tests can see both copied,
  // counted and deleted as one.
  void SetUp() override {
    BoardPageFixture::SetUp();
    // Lies in the mount folder itself, so it is visible only while no key is mounted over it. The
    // copy test looks for it to prove that the key was unmounted.
    writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
    writeFile(kDati + "Mugello_12052019_101500_7.dat", std::string(30000, 'a'));
    writeFile(kDati + "Mugello_12052019_101500_7_1.dat", std::string(2000, 'b'));
    writeFile(kDati + "Mugello_12052019_090000_6.dat", std::string(3000, 'c'));
    writeFile(kDati + "Vallelunga_01062019_140000_5.dat", std::string(1000, 'd'));
    key.inserisci();
    registerPage<DownloadPage>(PageId::kDownloadPage, &dati);
    standIns();
  }
  void TearDown() override {
    // Mounts are undone before the base fixture goes down, so that a test that stops halfway does
    // not leave one to the next.
    Mount::unmountAllSimulated();
    BoardPageFixture::TearDown();
  }
  void openPage(bool sessions) {
    // Has to come before the page is opened, since the rows are expected to be by session or by
    // day from the first show.
    acquisitionSettings.setMostraSessioni(sessions);
    open(PageId::kAcquisizionePage);
    controller->goToPage(PageId::kDownloadPage);
    ASSERT_EQ(current(), PageId::kDownloadPage);
  }
  QTableWidget* table() const { return top()->findChild<QTableWidget*>(); }
  // The row must exist: item() gives null for a cell that was not filled, which is why the tests
  // check rowCount first.
  QString cellText(int row, int column) const { return table()->item(row, column)->text(); }
  // The selection line and the action labels, by their texts.
  QString selection() const {
    for (QLabel* label : top()->findChildren<QLabel*>())
      if (label->text().startsWith("File Sel") || label->text().startsWith("Evento Sel") ||
          label->text().contains("in corso"))
        return label->text();
    return QString();
  }
  QStringList actions() const {
    QStringList texts;
    for (QLabel* label : top()->findChildren<QLabel*>()) {
      const QString t = label->text().toLower();
      // Whole texts are compared, so that "download" does not also match "download tutto". The
      // original case is what gets returned, because capitals mark the action under the cursor.
      if (t == "download" || t == "cancella" || t == "download tutto" || t == "cancella tutto")
        texts << label->text();
    }
    return texts;
  }
  QStringList onKey(const std::string& folder) const {
    // Reads the key's contents directly, so it works after the unmount. A folder that was not
    // created gives an empty list.
    return QDir(QString::fromStdString(key.contenuto() + folder)).entryList(QDir::Files);
  }

  DataFileManager dati;
  // Built with the fixture, before SetUp runs, so root() must already be valid at that point.
  SimulatedUsbKey key{root()};
};

TEST_F(DownloadPageTest, SessionsSelectCopyAndTheirColumns) {
  openPage(true);
  ASSERT_EQ(table()->rowCount(), 3);
  EXPECT_EQ(cellText(0, 0), " 2019/05/12");
  EXPECT_EQ(cellText(0, 1), " 10:15.00");
  EXPECT_EQ(cellText(0, 2), "  Mugello");
  // Agrees with each part cut to whole KB of 1024 bytes and then added: 29 + 1. The day row below
  // gives 29 + 1 + 2 = 32 the same way.
  EXPECT_EQ(cellText(0, 3), "  30 KB");
  EXPECT_EQ(cellText(0, 4), " 0");
  EXPECT_EQ(cellText(0, 5), "7");
  EXPECT_EQ(cellText(2, 4), " 2");
  EXPECT_EQ(actions(), (QStringList{"download", "cancella", "download tutto", "cancella tutto"}));

  // No row is current at first, so this DN lands on row 0. The long DN then selects it and opens
  // the action bar on the first action.
  press("d");
  press("D");
  EXPECT_EQ(selection(), "File Selezionato: Mugello_12052019_101500_7.dat");
  EXPECT_EQ(actions()[0], "DOWNLOAD");
  screenshot("page09_DownloadPage");
  QString during;
  // Runs while the notice is up, the one moment at which the progress text can be seen; afterwards
  // the selection line is back.
  notices->duringNotice = [&] { during = selection(); };
  press("D");
  ASSERT_EQ(notices->texts, std::vector<QString>{"<P ALIGN=CENTER>File copiato"});
  EXPECT_EQ(during, "Copia in corso... ");
  EXPECT_EQ(selection(), "File Selezionato: Mugello_12052019_101500_7.dat");
  EXPECT_EQ(onKey("/Dati/Mugello_12052019"), QStringList{"7_Ostrel_Mugello_12052019_101500.dat"});
  // 30000 + 2000 bytes: the two parts are joined into one file on the key.
  EXPECT_EQ(QFile(QString::fromStdString(key.contenuto() +
                                         "/Dati/Mugello_12052019/7_Ostrel_Mugello_12052019_101500.dat"))
                .size(),
            32000);
  EXPECT_TRUE(exists("/media/usbkey/verificaMontaggioChiavetta.abc")) << "unmounted";

  // UP long: the rows again, the selection kept; everything to the key.
  press("U");
  EXPECT_EQ(actions()[0], "download");
  EXPECT_EQ(table()->currentRow(), 0);
  press("dD");
  EXPECT_EQ(selection(), "File Selezionato: Mugello_12052019_090000_6.dat");
  EXPECT_EQ(actions()[0], "download") << "moved, the bar still shut";
  // With a selection already made, long DN on another row only moved it. This one opens the bar,
  // and two short DN go from the first action to the third.
  press("Ddd");
  EXPECT_EQ(actions()[2], "DOWNLOAD TUTTO");
  press("D");
  EXPECT_EQ(notices->texts.back(), "<P ALIGN=CENTER>File copiati");
  EXPECT_EQ(onKey("/Dati/Mugello_12052019").size(), 2);
  EXPECT_EQ(onKey("/Dati/Vallelunga_01062019").size(), 1);
}

TEST_F(DownloadPageTest, AFullKeyIsToldWithTheSessionAndLeavesNothing) {
  // Leaves the simulated key room for 10000 bytes, less than the 32000 of the session.
  writeFile("/dev/sda1.capacity", "10000");
  openPage(true);
  press("dD");
  press("D");
  ASSERT_EQ(notices->texts.size(), 1u);
  EXPECT_EQ(notices->texts[0],
            "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Copia non riuscita<br>"
            "7_Ostrel_Mugello_12052019_101500.dat: chiavetta piena</P>");
  // The part written before the space ran out must not stay behind as a truncated session.
  EXPECT_TRUE(onKey("/Dati/Mugello_12052019").isEmpty());
  EXPECT_EQ(selection(), "File Selezionato: Mugello_12052019_101500_7.dat");
}

TEST_F(DownloadPageTest, DaysAndDeletionWithItsConfirmation) {
  openPage(false);
  ASSERT_EQ(table()->rowCount(), 2);
  EXPECT_EQ(cellText(1, 0), " 2019/05/12");
  EXPECT_EQ(cellText(1, 2), "  Mugello");
  EXPECT_EQ(cellText(1, 3), "  32 KB");
  press("ddD");
  EXPECT_EQ(selection(), "Evento Selezionato: Mugello_12052019.dat");
  press("dD");
  EXPECT_EQ(actions()[1], "CANCELLA");
  ASSERT_NE(top()->findChild<QDialog*>(), nullptr);
  EXPECT_TRUE(top()->findChild<QDialog*>()->isVisible());
  // Short UP cancels and short DN confirms. The dialog is hidden and stays a child of the page, so
  // visibility is tested and not existence.
  press("u");
  EXPECT_FALSE(top()->findChild<QDialog*>()->isVisible());
  EXPECT_EQ(actions()[1], "CANCELLA") << "cancelled: the bar stays";
  EXPECT_TRUE(exists(kDati + "Mugello_12052019_090000_6.dat"));
  press("D");
  screenshot("page09_DownloadPage_confirm");
  press("d");
  EXPECT_EQ(notices->texts.back(), "<P ALIGN=CENTER>File cancellato");
  // Deleting a day takes all its sessions with all their parts, so session 6 and the second part
  // of session 7 both go.
  EXPECT_FALSE(exists(kDati + "Mugello_12052019_090000_6.dat"));
  EXPECT_FALSE(exists(kDati + "Mugello_12052019_101500_7_1.dat"));
  EXPECT_EQ(table()->rowCount(), 1);
  EXPECT_EQ(selection(), "Evento Selezionato:");
  press("U");
  EXPECT_EQ(current(), PageId::kAcquisizionePage);
}

TEST_F(DownloadPageTest, WithoutDataOnlyUpLongDoesAnything) {
  dati.cancellaTutto();
  // The files are also removed by name, so the folder is empty whatever the manager left there.
  // Removing a missing file just returns false.
  for (const char* name : {"Mugello_12052019_101500_7.dat", "Mugello_12052019_101500_7_1.dat",
                           "Mugello_12052019_090000_6.dat", "Vallelunga_01062019_140000_5.dat"})
    QFile::remove(QString::fromStdString(root() + kDati + name));
  openPage(true);
  EXPECT_EQ(table()->rowCount(), 0);
  press("udDdD");
  EXPECT_TRUE(notices->texts.empty());
  EXPECT_EQ(actions()[0], "download");
  press("U");
  EXPECT_EQ(current(), PageId::kAcquisizionePage);
}

}  // namespace
