/*
 * Starts an external player on the chosen recording when the page loads, and kills it when the
 * page is left.
 */
#include "pages/video/VideoPlayerPage.h"

#include <QDebug>
#include <string>

#include "core/Paths.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"

VideoPlayerPage::VideoPlayerPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(controller, parent), cockpit(cockpit) {
  setAutoFillBackground(true);
}

// filesrc reads the file, the caps declare it as 800x448 JPEG images, jpegdec decodes them and the
// sink shows them. With sync=false the frames are not held back to match their timestamps.
QStringList VideoPlayerPage::argomenti(const QString& file) {
  // One argument each: a file name cannot add elements to the pipeline.
  return {QStringLiteral("filesrc"),
          QStringLiteral("location=") + file,
          QStringLiteral("do-timestamp=true"),
          QStringLiteral("!"),
          QStringLiteral("image/jpeg,width=800,height=448"),
          QStringLiteral("!"),
          QStringLiteral("jpegdec"),
          QStringLiteral("!"),
          QStringLiteral("imxipuvideosink"),
          QStringLiteral("sync=false")};
}

void VideoPlayerPage::loadPageData() {
  qDebug("Play Video");
  const QString file = cockpit->getNomeVideo();
  // Without a file no player starts, but the page stays until UP long.
  if (file.isEmpty()) {
    qDebug("Play Video: nessun file scelto");
    return;
  }
  lettore.start(std::string(PATH_USR_BIN.boardText()) + "gst-launch-1.0", argomenti(file));
}

void VideoPlayerPage::handleKeyUpLong() {
  lettore.kill();
  controller->back();
}
