// The full dashboard on boardsim in real time (its ride faster): a session
// recorded by speed records its video with boardsim's GStreamer recorder;
// the video pages list it and copy it to the USB key.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <memory>
#include <string>

#include "controller/Cockpit.h"
#include "core/AcquisitionSettings.h"
#include "core/Paths.h"
#include "peripherals/video/VideoRecorder.h"
#include "sim/GpsSimulator.h"
#include "sim/SimulatedVideo.h"
#include "tests/support/BoardsimCockpitTest.h"
#include "tests/support/PortaBusVirtuale.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"

namespace {

class VideoBoardsim : public BoardsimCockpitTest {
 protected:
  QStringList videos() const {
    return QDir(QString::fromStdString(root() + "/dev/mmcblk2p3/VIDEO")).entryList(QDir::Files);
  }
  QByteArray contenuto(const std::string& percorso) const {
    QFile f(QString::fromStdString(percorso));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST_F(VideoBoardsim, ARecordedSessionHasItsVideoWhichThePagesListAndCopyToTheKey) {
  ASSERT_FALSE(SimulatedVideo::gstreamer().empty()) << "GStreamer (tools/install-deps)";
  writeFile("/home/root/settings/acquisitionSettings.cfg",
            "recordingActive=1\nautoStartCriteria=1\nminSpeed=20\nrecordingVideoActive=1\nqualitaVideo=1\n");
  acquisitionSettings = AcquisitionSettings(PATH_SETTINGS_DIR + "acquisitionSettings.cfg");
  writeFile("/scenario.txt", "at 1 usb in\n");
  std::string errore;
  ASSERT_TRUE(sim_.avvia(KELVRA_BOARDSIM, root(), root() + "/scenario.txt", usaPortaBusVirtuale(), errore,
                         {"--gps-laps", "1", "--gps-hold", "4", "--gps-pace", "4"}))
      << errore;
  cockpit_ = std::make_unique<Cockpit>();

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
  QProcess scopritore;
  scopritore.start(QStringLiteral("gst-discoverer-1.0"), {QString::fromStdString(sulCard)});
  ASSERT_TRUE(scopritore.waitForFinished(30000));
  const QString rapporto = scopritore.readAllStandardOutput();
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

}  // namespace
