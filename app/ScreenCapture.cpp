#include "app/ScreenCapture.h"

#include <QApplication>
#include <QBuffer>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "platform/AtomicFile.h"
#include "platform/RootFolder.h"

ScreenCapture::ScreenCapture(QObject* parent)
    : QObject(parent), percorso_(qEnvironmentVariable("KELVRA_SCREEN_PNG")) {
  if (!RootFolder::isSimulation() || percorso_.isEmpty()) return;
  connect(&timer_, &QTimer::timeout, this, &ScreenCapture::scrivi);
  qApp->installEventFilter(this);
}

bool ScreenCapture::eventFilter(QObject* watched, QEvent* event) {
  // Shown, not painted: pictures drawn once from widgets without a parent
  // (the LCD digits, say) paint windows that are never shown.
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    if (w->isWindow() && w->parentWidget() == nullptr) {
      // Found: watching every event of the program ends here.
      qApp->removeEventFilter(this);
      finestra_ = w;
      QTimer::singleShot(0, this, &ScreenCapture::scrivi);
      timer_.start(kPeriodoMs);
    }
  }
  return QObject::eventFilter(watched, event);
}

namespace {

// A notice is a window of its own whose parent lies in the screen's window.
bool sopraLoSchermo(const QWidget* finestra, const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget())
    if (p == finestra) return true;
  return false;
}

}  // namespace

bool ScreenCapture::scrivi() {
  if (finestra_ == nullptr) return false;
  QPixmap schermo = finestra_->grab();
  {
    // The notices are windows of their own, over the screen.
    QPainter p(&schermo);
    const QPoint origine = finestra_->mapToGlobal(QPoint(0, 0));
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || !sopraLoSchermo(finestra_, w)) continue;
      p.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - origine, w->grab());
    }
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!schermo.save(&buffer, "PNG")) return false;
  AtomicFileWriter file(percorso_.toStdString());
  return file.open() && file.write(png.constData(), std::size_t(png.size())) && file.commit();
}
