#pragma once

#include <QObject>
#include <functional>

// In simulation only, closing the dashboard's window (its window manager's
// close button) is the board's power switched off: the window stays, and
// the controller's own shutdown runs, ending with the simulated power-off,
// so that the next start finds a clean end in its journal. The dashboard's
// window is the one window without a parent: the notices lie over it, and
// nothing else that has no parent is ever shown. On the board no window
// manager closes anything.
class WindowClose : public QObject {
  Q_OBJECT
 public:
  // spegni: the controller's shutdown, run once the close event is over.
  explicit WindowClose(std::function<void()> spegni, QObject* parent = nullptr);

 protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  std::function<void()> spegni_;
};
