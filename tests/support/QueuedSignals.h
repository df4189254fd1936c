#pragma once

#include <QObject>
#include <Qt>
#include <tuple>
#include <vector>

// The emissions of a signal that a running thread emits, received queued in
// the test's thread, as the controller receives them: each with its first
// arguments (Args; none to count only). Only the test's thread touches the
// record, so reading it takes no lock; it grows while the test's event loop
// runs (QTest::qWaitFor, QTest::qWait). A QSignalSpy would record in the
// emitting thread while the test reads.
template <typename... Args>
class QueuedSignals : public QObject {
 public:
  template <typename Sender, typename Signal>
  QueuedSignals(const Sender* sender, Signal signal) {
    QObject::connect(
        sender, signal, this, [this](Args... args) { received_.emplace_back(args...); },
        Qt::QueuedConnection);
  }

  int count() const { return static_cast<int>(received_.size()); }
  const std::tuple<Args...>& operator[](int i) const { return received_.at(static_cast<std::size_t>(i)); }

 private:
  std::vector<std::tuple<Args...>> received_;
};
