/*
 * Copies recordings to a simulated USB key and deletes them from the card through the download
 * page, checking the notices, the table and the files on both sides. DN long on the table opens
 * the action row, where short keys choose and DN long starts the action; a deletion then waits for
 * a DN short in its confirmation box. Notices are collected in notices->texts, and duringNotice
 * runs code while one is up. The page mounts and unmounts the key itself, so the tests read the
 * key's contents directly rather than through the mount point.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTableWidget>
#include <memory>
#include <string>
#include <vector>

#include "pages/video/DownloadVideoPage.h"
#include "platform/Mount.h"
#include "sim/SimulatedUsbKey.h"
#include "tests/pages/video/VideoPageFixture.h"
#include "ui/PageId.h"

namespace {

// Compared as a whole with the notice shown, so markup, line breaks and spaces all count.
const QString kChiaveAssente =
    "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Chiavetta non accessibile.<br>Collegare la "
    "chiavetta e attendere <br>qualche secondo prima di riprovare</P>";

// Page 38 over the video menu, three recordings on the card, the key plugged in.
class DownloadVideoPageTest : public VideoPageFixture {
 protected:
  void SetUp() override {
    VideoPageFixture::SetUp();
    // Lies in the mount point's own folder, so it is hidden while the key is mounted there.
    // Finding it again proves the unmount.
    writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
    // The name holds the place, then day, month, year and time. The three are written out of date
    // order, so a table in folder or creation order would not pass.
    video("Mugello_01052019_100000.mkv", 3000);
    video("Le_Mans_02052019_090000.mkv", 2048);
    video("Vallelunga_30042019_235959.mkv", 5000);
    key.inserisci();
    registerPage<DownloadVideoPage>(PageId::kDownloadVideoPage, static_cast<VideoIndexAccess*>(&indice),
                                    access());
    standIns();
  }
  void TearDown() override {
    // TearDown also runs after a failed assertion, so a mount left behind by a test does not
    // outlast it.
    Mount::unmountAllSimulated();
    VideoPageFixture::TearDown();
  }
  void openPage() {
    // The video menu comes first so that leaving the download page has it to return to.
    open(PageId::kVideoMenuPage);
    controller->goToPage(PageId::kDownloadVideoPage);
    ASSERT_EQ(current(), PageId::kDownloadVideoPage);
  }
  QTableWidget* table() const { return top()->findChild<QTableWidget*>(); }
  QString cell(int row, int column) const { return table()->item(row, column)->text(); }
  // The same search finds the chosen file's name and the text shown during a copy. An empty string
  // means that neither label is there.
  QString selection() const {
    for (QLabel* label : top()->findChildren<QLabel*>())
      if (label->text().startsWith("File Sel") || label->text().contains("in corso")) return label->text();
    return QString();
  }
  // Labels are matched in lower case but returned as shown, because the chosen action is written
  // in capitals. "DOWNLOAD" at index 0 therefore means that the action row is open on the first
  // action. The trailing spaces are part of the label.
  QStringList actions() const {
    QStringList texts;
    for (QLabel* label : top()->findChildren<QLabel*>()) {
      const QString t = label->text().toLower();
      if (t == "download" || t == "cancella" || t == "download tutto   " || t == "cancella tutto")
        texts << label->text();
    }
    return texts;
  }
  QDialog* confirmation() const {
    // A QProgressDialog is a QDialog too, so the copy's window has to be left out.
    for (QDialog* d : top()->findChildren<QDialog*>())
      if (d->isVisible() && qobject_cast<QProgressDialog*>(d) == nullptr) return d;
    return nullptr;
  }
  QStringList onKey() const {
    return QDir(QString::fromStdString(key.contenuto() + "/Video")).entryList(QDir::Files);
  }
  QStringList onCard() const {
    return QDir(QString::fromStdString(root() + kCartella)).entryList(QDir::Files);
  }

  SimulatedUsbKey key{root()};
};

TEST_F(DownloadVideoPageTest, TheNewestFirstWhateverTheFolderOrder) {
  // The oldest recording is added last. Its size is 1048576 * 1024 bytes, which the table must
  // show as 1048576 KB.
  video("Grande_29042019_080000.mkv", 1048576LL * 1024, true);
  openPage();
  ASSERT_EQ(table()->rowCount(), 4);
  // Sorting the day-first names as text would put 30042019 on top; by date, 2 May comes before 1
  // May and 30 April.
  EXPECT_EQ(cell(0, 0), " 2019/05/02  09:00:00");
  EXPECT_EQ(cell(0, 1), "  Le_Mans");
  EXPECT_EQ(cell(0, 2), "  2 KB");
  EXPECT_EQ(cell(1, 0), " 2019/05/01  10:00:00");
  EXPECT_EQ(cell(2, 0), " 2019/04/30  23:59:59");
  EXPECT_EQ(cell(3, 2), "  1048576 KB") << "no separators";
  EXPECT_EQ(selection(), "File Selezionato: ");
  EXPECT_EQ(actions(), (QStringList{"download", "cancella", "download tutto   ", "cancella tutto"}));
  screenshot("page38_DownloadVideoPage");
}

TEST_F(DownloadVideoPageTest, ASelectedVideoReachesTheKeyByteForByteAndThenAllOfThem) {
  openPage();
  // No row current: DN long selects the top one and opens the action row.
  press("D");
  EXPECT_EQ(selection(), "File Selezionato: Le_Mans_02052019_090000.mkv");
  EXPECT_EQ(actions()[0], "DOWNLOAD");
  screenshot("page38_DownloadVideoPage_actions");
  QString during;
  // Read while the notice is still up: the page counts the copy as running until the notice is
  // closed.
  notices->duringNotice = [&] { during = selection(); };
  press("D");
  ASSERT_EQ(notices->texts, std::vector<QString>{"<P ALIGN=CENTER>File copiato"});
  EXPECT_EQ(during, "Copia ancora in corso, attendere... ");
  EXPECT_EQ(selection(), "File Selezionato: Le_Mans_02052019_090000.mkv");
  // On the key the name gains a prefix, and the underscore inside the place becomes a hyphen,
  // leaving underscores just between the parts.
  EXPECT_EQ(onKey(), QStringList{"Ostrel_Le-Mans_02052019_090000.mkv"});
  EXPECT_EQ(readFile("/dev/sda1/Video/Ostrel_Le-Mans_02052019_090000.mkv"),
            readFile(kCartella + "Le_Mans_02052019_090000.mkv"));
  EXPECT_TRUE(exists("/media/usbkey/verificaMontaggioChiavetta.abc")) << "unmounted";
  EXPECT_EQ(actions()[0], "DOWNLOAD") << "the action row stays";

  // Two steps from the first action reach "download tutto". The recording copied before does not
  // appear twice, so the key ends with three files.
  press("ddD");
  EXPECT_EQ(notices->texts.back(), "<P ALIGN=CENTER>File copiati");
  EXPECT_EQ(onKey().size(), 3);
}

// Pulls the key out as the copy's progress first moves: the page's window
// exists only while it copies.
class PullOnProgress : public QObject {
 public:
  // The filter sits on the whole application because the progress window does not exist yet; the
  // page creates it inside the key press that starts the copy.
  explicit PullOnProgress(SimulatedUsbKey& key) : key_(key) { qApp->installEventFilter(this); }
  ~PullOnProgress() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QProgressDialog*>(watched);
    if (window != nullptr && event->type() == QEvent::Show)
      connect(window->findChild<QProgressBar*>(), &QProgressBar::valueChanged, this, [this](int value) {
        // A value of 0 is no progress yet. Waiting for more means the key goes once the copy is
        // under way, not before it starts.
        if (value > 0) key_.estrai();
      });
    return QObject::eventFilter(watched, event);
  }

 private:
  // Not owned: the key must outlive this object.
  SimulatedUsbKey& key_;
};

TEST_F(DownloadVideoPageTest, EveryFailureOfACopyIsToldAsItIs) {
  enum Fault { kNoKey, kSmallKey, kPulled };
  const struct {
    const char* what;
    Fault fault;
    QString notice;
  } cases[] = {
      {"no key: that notice alone", kNoKey, kChiaveAssente},
      {"a key too small", kSmallKey, "<P ALIGN=CENTER>Spazio su chiavetta insufficiente"},
      {"the key pulled out during the copy", kPulled,
       "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Copia non riuscita<br>"
       "Vallelunga_30042019_235959.mkv: chiavetta scollegata</P>"},
  };
  // Replaces the 5000-byte recording with 200000 bytes, too many for the small key's 100000.
  video("Vallelunga_30042019_235959.mkv", 200000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with the key unmounted and out, whatever the one before it left.
    Mount::unmountAllSimulated();
    key.estrai();
    if (c.fault != kNoKey) key.inserisci();
    key.setCapacita(c.fault == kSmallKey ? 100000 : -1);
    openPage();
    // With no row current the first DN short goes to the top row, so three reach the third and
    // oldest recording; DN long then opens its actions.
    press("dddD");
    ASSERT_EQ(selection(), "File Selezionato: Vallelunga_30042019_235959.mkv");
    notices->texts.clear();
    {
      // The inner block removes the event filter as soon as the copy has ended, before the checks
      // and the next case.
      std::unique_ptr<PullOnProgress> pull;
      if (c.fault == kPulled) pull = std::make_unique<PullOnProgress>(key);
      press("D");
    }
    EXPECT_EQ(notices->texts, std::vector<QString>{c.notice});
    EXPECT_EQ(selection(), "File Selezionato: Vallelunga_30042019_235959.mkv");
    Mount::unmountAllSimulated();
    // Plugged in again so that its contents can be listed after a pull as well.
    key.inserisci();
    EXPECT_TRUE(onKey().isEmpty()) << "nothing, whole or partial";
    controller->back();
  }
}

TEST_F(DownloadVideoPageTest, DeletionAsksFirstAndSaysWhatHappened) {
  openPage();
  press("DdD");
  QDialog* box = confirmation();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->findChild<QLabel*>()->text(),
            "<P ALIGN=CENTER> Cancellare definitivamente?<br>DN per confermare UP per annullare</P>");
  screenshot("page38_DownloadVideoPage_confirm");
  press("u");
  EXPECT_EQ(confirmation(), nullptr);
  EXPECT_EQ(actions()[1], "CANCELLA") << "still in the action row";
  EXPECT_EQ(onCard().size(), 3);

  // The box is opened again from the same action, and this time DN short confirms.
  press("Dd");
  EXPECT_EQ(notices->texts, std::vector<QString>{"<P ALIGN=CENTER>File cancellato"});
  EXPECT_FALSE(exists(kCartella + "Le_Mans_02052019_090000.mkv"));
  EXPECT_EQ(table()->rowCount(), 2) << "rebuilt";
  EXPECT_EQ(selection(), "File Selezionato: ");
  EXPECT_EQ(actions(), (QStringList{"download", "cancella", "download tutto   ", "cancella tutto"}));

  // A file the system will not remove: said so, the page stays where it was.
  ::unlink((root() + kCartella + "Mugello_01052019_100000.mkv").c_str());
  // A folder under the recording's name cannot be removed as a file, which makes the deletion
  // fail.
  QDir().mkpath(QString::fromStdString(root() + kCartella + "Mugello_01052019_100000.mkv"));
  notices->texts.clear();
  // The rebuilt table has no current row, so DN long takes the top one, now Mugello.
  press("DdDd");
  EXPECT_EQ(notices->texts, std::vector<QString>{"Si e' verificato un errore"});
  EXPECT_EQ(selection(), "File Selezionato: Mugello_01052019_100000.mkv");
  EXPECT_EQ(table()->rowCount(), 2);
  QDir(QString::fromStdString(root() + kCartella + "Mugello_01052019_100000.mkv")).removeRecursively();

  notices->texts.clear();
  // The action row is still on "cancella", so two steps reach "cancella tutto". The table still
  // lists Mugello, whose folder has just been removed, and the deletion must cope with that.
  press("ddDd");
  EXPECT_EQ(notices->texts, std::vector<QString>{"<P ALIGN=CENTER>File cancellati"});
  EXPECT_EQ(table()->rowCount(), 0);
  EXPECT_TRUE(onCard().isEmpty());
}

TEST_F(DownloadVideoPageTest, KeysThatArriveDuringACopyOrItsNoticeStartNothing) {
  openPage();
  press("D");
  int nested = 0;
  // A key that started another copy would bring up another notice and run this again, raising the
  // count above 1.
  notices->duringNotice = [&] {
    ++nested;
    // What the key threads may deliver while the notice's loop runs.
    press("dDdDD");
  };
  press("D");
  EXPECT_EQ(nested, 1) << "one copy, one notice";
  EXPECT_EQ(confirmation(), nullptr);
  EXPECT_EQ(actions()[0], "DOWNLOAD");
  EXPECT_EQ(onCard().size(), 3);
}

TEST_F(DownloadVideoPageTest, AnEmptyFolderOnlyLetsTheRiderLeave) {
  for (const QString& name : onCard()) QFile::remove(QString::fromStdString(root() + kCartella) + name);
  openPage();
  ASSERT_EQ(table()->rowCount(), 0);
  press("Ddu");
  EXPECT_EQ(current(), PageId::kDownloadVideoPage);
  // Small letters show that DN long did not open the action row, as there is no recording to
  // choose.
  EXPECT_EQ(actions()[0], "download");
  EXPECT_TRUE(notices->texts.empty());
  press("U");
  EXPECT_EQ(current(), PageId::kVideoMenuPage);
}

}  // namespace
