/*
 * Watches the whole application for notices being shown, through an event filter that stays
 * installed for the recorder's life.
 */
#include "tests/support/NoticeRecorder.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

#include "ui/TimeoutMessageDialog.h"

NoticeRecorder::NoticeRecorder() {
  TimeoutMessageDialog::setTimeScale(0);
  qApp->installEventFilter(this);
}

NoticeRecorder::~NoticeRecorder() {
  qApp->removeEventFilter(this);
  TimeoutMessageDialog::setTimeScale(1.0);
}

bool NoticeRecorder::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    if (auto* notice = qobject_cast<TimeoutMessageDialog*>(watched)) {
      const auto* label = notice->findChild<QLabel*>();
      // Stored before the callback runs, so duringNotice already finds this notice as the last
      // entry; one without a label gives an empty text.
      texts.push_back(label != nullptr ? label->text() : QString());
      if (duringNotice) duringNotice();
    }
  }
  return QObject::eventFilter(watched, event);
}
