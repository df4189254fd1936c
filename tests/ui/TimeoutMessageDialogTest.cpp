#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QThread>
#include <QTimer>

#include "ui/TimeoutMessageDialog.h"

namespace {

// Real time-outs run a hundred times faster here.
constexpr double kScale = 0.01;

class TimeoutMessageDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { TimeoutMessageDialog::setTimeScale(kScale); }
  void TearDown() override { TimeoutMessageDialog::setTimeScale(1.0); }
};

// What the notice looked like while it was up.
struct Seen {
  bool shown = false;
  bool modal = false;
  bool noTitleBar = false;
  QSize size;
  QString text;
  QFont font;
  QColor background;
  QColor textColour;
  QColor highlight;
};

TEST_F(TimeoutMessageDialogTest, ShowsModallyAndClosesItselfAfterItsTime) {
  Seen seen;
  QTimer::singleShot(5, [&seen] {
    auto* dialog = qobject_cast<TimeoutMessageDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen.shown = dialog->isVisible();
    seen.modal = dialog->isModal();
    seen.noTitleBar = dialog->windowFlags().testFlag(Qt::CustomizeWindowHint) &&
                      !dialog->windowFlags().testFlag(Qt::WindowTitleHint);
    seen.size = dialog->size();
    seen.font = dialog->font();
    seen.background = dialog->palette().color(QPalette::Window);
    seen.textColour = dialog->palette().color(QPalette::WindowText);
    seen.highlight = dialog->palette().color(QPalette::Highlight);
    if (const auto* label = dialog->findChild<QLabel*>()) seen.text = label->text();
  });
  QElapsedTimer clock;
  clock.start();
  const QString text = "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Prova</P>";
  TimeoutMessageDialog(text, nullptr, 3000, true);
  const qint64 elapsed = clock.elapsed();
  EXPECT_GE(elapsed, 3000 * kScale - 1);
  EXPECT_LT(elapsed, 3000);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(seen.shown);
  EXPECT_TRUE(seen.modal);
  EXPECT_TRUE(seen.noTitleBar);
  EXPECT_EQ(seen.size, QSize(500, 160));
  EXPECT_EQ(seen.text, text);
  EXPECT_EQ(seen.font.family(), "Bitstream Vera Sans");
  EXPECT_EQ(seen.font.pixelSize(), 26);
  EXPECT_TRUE(seen.font.bold());
  EXPECT_EQ(seen.background, QColor(Qt::black));
  EXPECT_EQ(seen.textColour, QColor(Qt::white));
  // The black highlight, not the transparent one.
  EXPECT_EQ(seen.highlight, QColor(Qt::black));
}

TEST_F(TimeoutMessageDialogTest, WithoutFixedSizeALongTextGivesALargerNotice) {
  QSize small, large;
  const auto measure = [](QSize* into) {
    QTimer::singleShot(5, [into] {
      if (QWidget* dialog = QApplication::activeModalWidget()) *into = dialog->size();
    });
  };
  measure(&small);
  TimeoutMessageDialog("Ok", nullptr, 2000, false);
  measure(&large);
  TimeoutMessageDialog("<P ALIGN=CENTER>Una riga molto lunga di testo<br>e una seconda<br>e una terza</P>",
                       nullptr, 2000, false);
  ASSERT_TRUE(small.isValid());
  EXPECT_GT(large.width(), small.width());
  EXPECT_GT(large.height(), small.height());
}

// A source thread keeps emitting while the notice is up, as the acquisition
// thread does with its packets.
class Source : public QObject {
  Q_OBJECT
 signals:
  void packet(int n);
};

class Sink : public QObject {
 public:
  int duringNotice = 0;
  void packet(int) {
    if (QApplication::activeModalWidget() != nullptr) ++duringNotice;
  }
};

TEST_F(TimeoutMessageDialogTest, QueuedSignalsAreDeliveredWhileItIsUp) {
  // Once the notice is up, a running thread sends a burst of packets; the
  // notice's own event loop must deliver every one of them before it closes.
  constexpr int kBurst = 10;
  QThread thread;
  Source source;
  source.moveToThread(&thread);
  Sink sink;
  QObject::connect(&source, &Source::packet, &sink, &Sink::packet, Qt::QueuedConnection);
  thread.start();
  QTimer::singleShot(0, [&source] {
    QMetaObject::invokeMethod(&source, [&source] {
      for (int n = 1; n <= kBurst; ++n) emit source.packet(n);
    });
  });
  // 200 ms at the test's scale: ample for one round trip between threads.
  TimeoutMessageDialog("Attendere", nullptr, 20000, true);
  const int delivered = sink.duringNotice;
  thread.quit();
  thread.wait();
  EXPECT_EQ(delivered, kBurst);
}

}  // namespace

#include "TimeoutMessageDialogTest.moc"
