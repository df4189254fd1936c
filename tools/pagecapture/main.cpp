// kelvra_pagecapture PAGE OUT.png [MS [OPEN_MS]]: runs the full dashboard on
// the root folder of KELVRA_ROOT (where boardsim plays the board), opens page
// PAGE through the page controller OPEN_MS milliseconds after the start
// (default 0: at once; later, for a page that shows what a ride left), lets
// it refresh for MS milliseconds (default 1500) and writes what the rider
// sees, 800x480, to OUT.png.
#include <QApplication>
#include <QPixmap>
#include <QStackedWidget>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "controller/Cockpit.h"
#include "platform/RootFolder.h"
#include "platform/ShellCommand.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc < 3 || !RootFolder::isSimulation()) {
    std::fputs("usage: KELVRA_ROOT=DIR kelvra_pagecapture PAGE OUT.png [MS [OPEN_MS]]\n", stderr);
    return 2;
  }
  const int page = std::atoi(argv[1]);
  const QString out = QString::fromLocal8Bit(argv[2]);
  const int refreshMs = argc > 3 ? std::atoi(argv[3]) : 1500;
  const int openMs = argc > 4 ? std::atoi(argv[4]) : 0;
  if (!PageId::isScreen(page)) {
    std::fprintf(stderr, "kelvra_pagecapture: no page %d\n", page);
    return 2;
  }
  // A power-off from the simulated board must not end the capture early.
  ShellCommand::setPowerOffHandler([] {});
  auto* cockpit = new Cockpit();
  if (openMs <= 0)
    cockpit->guiController()->showPage(page);
  else
    QTimer::singleShot(openMs, [&] { cockpit->guiController()->showPage(page); });
  int status = 1;
  QTimer::singleShot(std::max(openMs, 0) + refreshMs, [&] {
    QStackedWidget* window = cockpit->finestra();
    if (cockpit->guiController()->currentPageId() != page) {
      std::fprintf(stderr, "kelvra_pagecapture: page %d did not open\n", page);
    } else if (window->grab().save(out, "PNG")) {
      status = 0;
    } else {
      std::fprintf(stderr, "kelvra_pagecapture: cannot write %s\n", argv[2]);
    }
    app.exit(status);
  });
  app.exec();
  // The controller's threads are never stopped: leave without destroying anything under them.
  std::fflush(nullptr);
  std::_Exit(status);
}
