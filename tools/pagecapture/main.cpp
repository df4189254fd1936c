// kelvra_pagecapture PAGE OUT.png [MS [OPEN_MS]]: runs the dashboard on
// the root folder of KELVRA_ROOT (where boardsim plays the board), opens page
// PAGE through the page controller once the start-up is over and OPEN_MS
// milliseconds have passed since the program started (default 0; later, for
// a page that shows what a ride left; the box pages once the ride's session
// has started), lets it refresh for MS milliseconds
// (default 1500) and writes what the rider sees, 800x480, to OUT.png. A page
// that does not open is reported with the reason found.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>
#include <QTextDocumentFragment>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "controller/Cockpit.h"
#include "core/Paths.h"
#include "platform/RootFolder.h"
#include "platform/ShellCommand.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/TimeoutMessageDialog.h"

namespace {

// The start-up stages take about 8 s; a page is opened after them, or after this.
constexpr qint64 kStartUpMs = 30000;

// The box pages make way for the race screen when a session starts (the
// bike leaves the pit): they are opened once boardsim's ride has started
// its session, or after this.
constexpr qint64 kSessionStartMs = 40000;

// The notices shown while the page opens, by their plain text: a page that
// refuses to open says why in one.
class Notices : public QObject {
 public:
  Notices() { qApp->installEventFilter(this); }
  QStringList texts;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* notice = qobject_cast<TimeoutMessageDialog*>(watched)) {
        if (const auto* label = notice->findChild<QLabel*>())
          texts << QTextDocumentFragment::fromHtml(label->text()).toPlainText().simplified();
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

// Pages that close at once when they have nothing to show, and what makes
// them show something.
const char* whatItNeeds(int page) {
  switch (page) {
    case PageId::kOnlinePageQuor:
      return "it shows the enabled CAN user channels and none is enabled: give a canSettings.cfg that "
             "enables one (tools/scenes/pages/settings) in SCREENSHOT_SETTINGS";
    case PageId::kFirmwarePage: {
      static const std::string firmware = std::string("it sends ") + PATH_USB_FIRMWARE.boardText() +
                                          " from the mounted USB key to the board's bootloader at once, "
                                          "and closes without it";
      return firmware.c_str();
    }
    case PageId::kMeccanicoPage:
      return "it shows the box pages and every cell of them is empty: give a visualSettingsPista.cfg with "
             "sceltaPagina-P-C- cells (tools/scenes/pages/settings) in SCREENSHOT_SETTINGS";
    default:
      return nullptr;
  }
}

}  // namespace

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
  const Notices notices;
  int status = 1;
  bool built = false;
  const auto capture = [&] {
    QStackedWidget* window = cockpit->finestra();
    const int shown = cockpit->guiController()->currentPageId();
    if (shown != page) {
      std::fprintf(stderr, "kelvra_pagecapture: page %d did not open (page %d is shown): ", page, shown);
      const char* needs = whatItNeeds(page);
      if (!built)
        std::fprintf(stderr, "the program builds no page %d yet\n", page);
      else if (!notices.texts.isEmpty())
        std::fprintf(stderr, "it closed, saying \"%s\"%s%s\n", qPrintable(notices.texts.join(" / ")),
                     needs != nullptr ? "; " : "", needs != nullptr ? needs : "");
      else if (needs != nullptr)
        std::fprintf(stderr, "it closed: %s\n", needs);
      else
        std::fprintf(stderr, "it closed by itself; its log is in the dashboard's output above\n");
    } else if (window->grab().save(out, "PNG")) {
      status = 0;
    } else {
      std::fprintf(stderr, "kelvra_pagecapture: cannot write %s\n", argv[2]);
    }
    app.exit(status);
  };
  // The page as the running system shows it: once the start-up stages are
  // over (the CAN buses, for one, are connected only at their end).
  QElapsedTimer startUp;
  startUp.start();
  bool sessionStarted = false;
  QObject::connect(cockpit, &Cockpit::nuovaSessione, [&] { sessionStarted = true; });
  QTimer waiting;
  QObject::connect(&waiting, &QTimer::timeout, [&] {
    if (cockpit->isAvvioInCorso() && startUp.elapsed() < kStartUpMs) return;
    if (startUp.elapsed() < openMs) return;
    if (page == PageId::kMeccanicoPage && !sessionStarted && startUp.elapsed() < kSessionStartMs) return;
    waiting.stop();
    if (cockpit->isAvvioInCorso()) std::fprintf(stderr, "kelvra_pagecapture: the start-up did not end\n");
    const int pagesBefore = cockpit->finestra()->count();
    cockpit->guiController()->showPage(page);
    built = page == PageId::kRaceWidgetQuor || cockpit->finestra()->count() > pagesBefore;
    QTimer::singleShot(refreshMs, capture);
  });
  waiting.start(50);
  app.exec();
  // The controller's threads are never stopped: leave without destroying anything under them.
  std::fflush(nullptr);
  std::_Exit(status);
}
