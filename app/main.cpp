#include <QApplication>
#include <QDebug>
#include <QStackedWidget>
#include <QTranslator>

#include "app/ArrowKeys.h"
#include "app/ScreenCapture.h"
#include "app/WindowClose.h"
#include "controller/Cockpit.h"
#include "core/Edition.h"
#include "core/OpzioniSettings.h"
#include "core/Paths.h"
#include "platform/ProcessEnd.h"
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

  // In simulation: the screen as a picture for tools/demo, from its first
  // paint in the controller's start-up on.
  const ScreenCapture schermata;
  // The controller builds the running system; it lives until power-off.
  Cockpit* cockpit = new Cockpit();
  // In simulation: the arrow keys as the board's keys, the window's close
  // as the power switch.
  const ArrowKeys frecce;
  const WindowClose chiusura([cockpit] { cockpit->shutdown(); });

  QApplication::setOverrideCursor(Qt::BlankCursor);
  // The event loop ends only with the simulated power-off. The threads are
  // never stopped, so nothing may be destroyed under them: leave at once.
  endProcess(app.exec());
}
