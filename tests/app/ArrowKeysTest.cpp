/*
 * Sends arrow key events to a widget and watches two GPIO value files, which read 0 while an arrow
 * is held and 1 once it is let go. The widget counts the events that reach it, so its counter
 * tells an arrow taken on the way from a key passed on. A release shows in the file only later, so
 * the tests run the event loop until it does.
 */
#include "app/ArrowKeys.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QWidget>

#include "core/Paths.h"
#include "tests/support/RootTest.h"

namespace {

// A widget that counts the key events it receives.
class Tastiera : public QWidget {
 public:
  int ricevuti = 0;

 protected:
  void keyPressEvent(QKeyEvent*) override { ++ricevuti; }
  void keyReleaseEvent(QKeyEvent*) override { ++ricevuti; }
};

class ArrowKeysTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    writeFile(PATH_GPIO8_VALUE.boardText(), "1\n");
    writeFile(PATH_GPIO6_VALUE.boardText(), "1\n");
  }
  void invia(QEvent::Type tipo, int tasto, bool ripetuto = false) {
    QKeyEvent evento(tipo, tasto, Qt::NoModifier, QString(), ripetuto);
    QCoreApplication::sendEvent(&finestra, &evento);
  }
  std::string su() const { return readFile(PATH_GPIO8_VALUE.boardText()); }
  std::string giu() const { return readFile(PATH_GPIO6_VALUE.boardText()); }
  // Runs the event loop until the condition holds, at most 2 s.
  template <typename F>
  bool finche(F condizione) {
    QDeadlineTimer limite(2000);
    while (!condizione() && !limite.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more after the loop, so a condition met by the last round of events still counts.
    return condizione();
  }
  Tastiera finestra;
};

TEST_F(ArrowKeysTest, TheArrowsHoldTheBoardsKeyFilesAsLongAsTheyAreHeld) {
  const ArrowKeys frecce;
  invia(QEvent::KeyPress, Qt::Key_Down);
  EXPECT_EQ(giu(), "0\n");
  EXPECT_EQ(su(), "1\n");
  // The last argument marks auto-repeat: such press and release pairs arrive while the key is
  // still down, so the file must stay at 0.
  invia(QEvent::KeyPress, Qt::Key_Down, true);
  invia(QEvent::KeyRelease, Qt::Key_Down, true);
  EXPECT_EQ(giu(), "0\n") << "auto-repeat is no release";
  invia(QEvent::KeyRelease, Qt::Key_Down);
  ASSERT_TRUE(finche([this] { return giu() == "1\n"; })) << "released, once held long enough";
  EXPECT_EQ(finestra.ricevuti, 0) << "the window takes no arrow key itself";

  // A tap shorter than the key threads' two readings is held until they see it.
  invia(QEvent::KeyPress, Qt::Key_Up);
  invia(QEvent::KeyRelease, Qt::Key_Up);
  EXPECT_EQ(su(), "0\n");
  EXPECT_TRUE(finche([this] { return su() == "1\n"; }));

  invia(QEvent::KeyPress, Qt::Key_Left);
  EXPECT_EQ(finestra.ricevuti, 1) << "other keys reach the window";
}

TEST_F(ArrowKeysTest, OnTheBoardTheArrowsAreNoKeys) {
  // Unset before the object is built, so it never lives under a simulation root here.
  qunsetenv("KELVRA_ROOT");
  const ArrowKeys frecce;
  invia(QEvent::KeyPress, Qt::Key_Up);
  EXPECT_EQ(finestra.ricevuti, 1);
}

}  // namespace
