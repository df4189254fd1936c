#include "acquisition/UsbKeyThread.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QTest>

#include "sim/SimulatedUsbKey.h"
#include "tests/support/QueuedSignals.h"
#include "tests/support/RootTest.h"

namespace {

class UsbKey : public RootTest {};

// Short grace and period stand for the 5 s and 1 s of the board. The thread
// starts in its constructor: its grace must outlast the spy's connection
// even when the machine stalls the test for a while.
TEST_F(UsbKey, OnlyChangesAreSignalled) {
  SimulatedUsbKey key(root());
  key.inserisci();
  UsbKeyThread thread(nullptr, 500, 10);
  const QueuedSignals<> collegata(&thread, &UsbKeyThread::chiavettaCollegata);
  const QueuedSignals<> scollegata(&thread, &UsbKeyThread::chiavettaScollegata);
  ASSERT_TRUE(QTest::qWaitFor([&] { return collegata.count() == 1; }, 3000))
      << "a key present from the start";
  QTest::qWait(60);
  EXPECT_EQ(collegata.count(), 1);
  // The thread may see a change before wait() starts: wait for the count.
  key.estrai();
  ASSERT_TRUE(QTest::qWaitFor([&] { return scollegata.count() == 1; }, 2000));
  key.inserisci();
  ASSERT_TRUE(QTest::qWaitFor([&] { return collegata.count() == 2; }, 2000));
  QTest::qWait(60);
  EXPECT_EQ(collegata.count(), 2);
  EXPECT_EQ(scollegata.count(), 1);
}

TEST_F(UsbKey, NothingDuringTheGraceTime) {
  SimulatedUsbKey key(root());
  key.inserisci();
  QElapsedTimer clock;
  clock.start();
  UsbKeyThread thread(nullptr, 300, 10);
  const QueuedSignals<> collegata(&thread, &UsbKeyThread::chiavettaCollegata);
  // Counted, not awaited: a stalled test may find it there already.
  ASSERT_TRUE(QTest::qWaitFor([&] { return collegata.count() == 1; }, 3000));
  EXPECT_GE(clock.elapsed(), 300);
}

}  // namespace
