// The full dashboard on boardsim in real time (its ride faster): a session
// recorded by speed records its video with boardsim's GStreamer recorder;
// the video pages list it and copy it to the USB key.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "controller/Cockpit.h"
#include "core/AcquisitionSettings.h"
#include "core/Edition.h"
#include "core/Paths.h"
#include "peripherals/video/VideoRecorder.h"
#include "sim/GpsSimulator.h"
#include "sim/SimulatedVideo.h"
#include "tests/support/BoardsimCockpitTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PortaBusVirtuale.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"

namespace {

class VideoBoardsim : public BoardsimCockpitTest {
 protected:
  // boardsim riding one lap, faster than real time, with the key plugged in
  // at once; the dashboard set to record data and video by speed.
  void avvia() {
    ASSERT_FALSE(SimulatedVideo::gstreamer().empty()) << "GStreamer (tools/install-deps)";
    writeFile(
        "/home/root/settings/acquisitionSettings.cfg",
        "recordingActive=1\nautoStartCriteria=1\nminSpeed=20\nrecordingVideoActive=1\nqualitaVideo=1\n");
    acquisitionSettings = AcquisitionSettings(PATH_SETTINGS_DIR + "acquisitionSettings.cfg");
    writeFile("/scenario.txt", "at 1 usb in\n");
    std::string errore;
    ASSERT_TRUE(sim_.avvia(KELVRA_BOARDSIM, root(), root() + "/scenario.txt", usaPortaBusVirtuale(), errore,
                           {"--gps-laps", "1", "--gps-hold", "4", "--gps-pace", "4"}))
        << errore;
    cockpit_ = std::make_unique<Cockpit>();
  }
  // What GStreamer makes of a file.
  static QString scoperta(const std::string& file) {
    QProcess scopritore;
    scopritore.start(QStringLiteral("gst-discoverer-1.0"), {QString::fromStdString(file)});
    return scopritore.waitForFinished(30000) ? scopritore.readAllStandardOutput() : QString();
  }
  QStringList videos() const {
    return QDir(QString::fromStdString(root() + "/dev/mmcblk2p3/VIDEO")).entryList(QDir::Files);
  }
  QByteArray contenuto(const std::string& percorso) const {
    QFile f(QString::fromStdString(percorso));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST_F(VideoBoardsim, ARecordedSessionHasItsVideoWhichThePagesListAndCopyToTheKey) {
  if (Edition::dataLogger) GTEST_SKIP() << "the data logger records no video";
  avvia();
  if (HasFatalFailure()) return;

  // Riding: the recording starts by speed, and its video with it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return cockpit_->isRegistrazioneAttiva(); }, 60000));
  EXPECT_TRUE(cockpit_->video().isVideoInRegistrazione());
  const QString nome = cockpit_->video().comandoRinomina().section('/', -1);
  EXPECT_TRUE(nome.startsWith(QString(GpsSimulator::kCircuitName) + "_")) << nome.toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return videos().contains("video.mkv"); }, 15000));

  // Standing still at the end of the lap: both stop, the video gets its name.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cockpit_->isRegistrazioneAttiva(); }, 90000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cockpit_->video().isFermoInCorso(); }, 35000));
  ASSERT_EQ(videos(), QStringList{nome});
  const std::string sulCard = root() + "/dev/mmcblk2p3/VIDEO/" + nome.toStdString();
  const QString rapporto = scoperta(sulCard);
  EXPECT_TRUE(rapporto.contains("container #0: Matroska")) << rapporto.toStdString();
  EXPECT_TRUE(rapporto.contains("video #1: JPEG")) << rapporto.toStdString();
  EXPECT_FALSE(QDir(QString::fromStdString(root() + "/home/root/dati")).entryList({"*.dat"}).isEmpty())
      << "the session's data beside it";

  // The video menu (its parent, the acquisition page, is another part's) and the list.
  notices_ = std::make_unique<NoticeRecorder>();
  gui().showPage(PageId::kVideoMenuPage);
  ASSERT_EQ(gui().currentPageId(), PageId::kVideoMenuPage);
  press("ddddD");
  ASSERT_EQ(gui().currentPageId(), PageId::kDownloadVideoPage);
  const auto* tabella = cockpit_->finestra()->currentWidget()->findChild<QTableWidget*>();
  ASSERT_NE(tabella, nullptr);
  ASSERT_EQ(tabella->rowCount(), 1);
  EXPECT_EQ(tabella->item(0, 1)->text(), QString("  ") + GpsSimulator::kCircuitName);

  // Selected, copied to the key: byte for byte.
  press("DD");
  ASSERT_EQ(notices_->texts, std::vector<QString>{"<P ALIGN=CENTER>File copiato"});
  const QStringList sullaChiave =
      QDir(QString::fromStdString(root() + "/dev/sda1/Video")).entryList(QDir::Files);
  ASSERT_EQ(sullaChiave.size(), 1);
  EXPECT_TRUE(sullaChiave[0].endsWith(nome.section('_', -2))) << sullaChiave[0].toStdString();
  const QByteArray copia = contenuto(root() + "/dev/sda1/Video/" + sullaChiave[0].toStdString());
  EXPECT_GT(copia.size(), 10000);
  EXPECT_TRUE(copia == contenuto(sulCard)) << "byte for byte";
}

TEST_F(VideoBoardsim, APowerOffDuringARecordingSavesFirstAndReleasesTheSdCardOnceTheVideoIsWhole) {
  if (Edition::dataLogger) GTEST_SKIP() << "the data logger records no video";
  avvia();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(QTest::qWaitFor([&] { return cockpit_->video().isVideoInRegistrazione(); }, 60000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return videos().contains("video.mkv"); }, 15000));
  const QString nome = cockpit_->video().comandoRinomina().section('/', -1);
  // Some video: frames of 320x176 are a few KB each.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return QFileInfo(QString::fromStdString(root() + "/dev/mmcblk2p3/VIDEO/video.mkv")).size() > 50000;
      },
      15000));

  LogCapture log;
  cockpit_->shutdown();
  EXPECT_TRUE(cockpit_->video().isFermoInCorso()) << "the recorder closes its file while the saves are done";
  EXPECT_TRUE(exists("/home/root/circuiti.txt"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains("eseguito poweroff"); }, 40000));
  EXPECT_EQ(readFile("/home/root/apertureChiusure.txt").back(), 'T');
  const std::vector<std::string> righe = log.lines();
  const auto dove = [&](const std::string& testo) {
    for (std::size_t i = 0; i < righe.size(); ++i)
      if (righe[i].find(testo) != std::string::npos) return static_cast<int>(i);
    return -1;
  };
  EXPECT_LT(dove("salvati contatori"), dove("Cockpit: video rinominato"));
  EXPECT_LT(dove("Cockpit: video rinominato"), dove("Smontata chiavetta"));
  EXPECT_FALSE(exists("/media/sd1/sd.txt")) << "the SD card released";
  ASSERT_EQ(videos(), QStringList{nome});
  const QString rapporto = scoperta(root() + "/dev/mmcblk2p3/VIDEO/" + nome.toStdString());
  EXPECT_TRUE(rapporto.contains("Seekable: yes")) << "ended with its stream: " << rapporto.toStdString();
}

}  // namespace
