#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

// The notices (TimeoutMessageDialog) shown while it lives, by their text;
// they close at once instead of after their time.
class NoticeRecorder : public QObject {
 public:
  NoticeRecorder();
  ~NoticeRecorder() override;

  std::vector<QString> texts;
  // Called while a notice is up (keys pressed meanwhile, for example).
  std::function<void()> duringNotice;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
