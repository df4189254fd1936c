#include "app/WindowClose.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

#include "platform/RootFolder.h"

WindowClose::WindowClose(std::function<void()> spegni, QObject* parent)
    : QObject(parent), spegni_(std::move(spegni)) {
  if (RootFolder::isSimulation()) qApp->installEventFilter(this);
}

bool WindowClose::eventFilter(QObject* oggetto, QEvent* evento) {
  if (evento->type() != QEvent::Close || !oggetto->isWidgetType())
    return QObject::eventFilter(oggetto, evento);
  const auto* finestra = static_cast<QWidget*>(oggetto);
  if (!finestra->isWindow() || finestra->parentWidget() != nullptr)
    return QObject::eventFilter(oggetto, evento);
  // Refused: the window is the screen until the power goes. The shutdown
  // lets events through while it waits, so it does not run inside this one.
  evento->ignore();
  QTimer::singleShot(0, this, [this] { spegni_(); });
  return true;
}
