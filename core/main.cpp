#include <QApplication>
#include <QDebug>
#include <QPalette>
#include <QTranslator>
#include <QWidget>

#include "core/Edition.h"
#include "core/OpzioniSettings.h"
#include "core/Paths.h"
#include "platform/RootFolder.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  RootFolder::logAtStart();
  QCoreApplication::setApplicationName(Edition::name);
  QTranslator translator;
  {
    // The language must be known before the first text is translated.
    const OpzioniSettings options(PATH_SETTINGS_DIR + "opzioniSettings.cfg");
    if (options.getLanguage() == 1) {
      qDebug("Inglese");
      const std::string folder = RootFolder::resolve("/home/root/");
      if (translator.load("Tevrano_06_en_qm", QString::fromStdString(folder)))
        qDebug("Lingua caricata");
      else
        qDebug("Lingua NON caricata");
    }
  }
  app.installTranslator(&translator);

  // The race screen's controller builds the running system here.
  QWidget window;
  window.setFixedSize(800, 480);
  // A palette, not a style sheet: a sheet would override the palettes and
  // fonts of every notice shown over this window.
  QPalette black = window.palette();
  black.setColor(QPalette::Window, Qt::black);
  window.setPalette(black);
  window.setAutoFillBackground(true);
  if (RootFolder::isSimulation())
    window.show();
  else
    window.showFullScreen();

  QApplication::setOverrideCursor(Qt::BlankCursor);
  return app.exec();
}
