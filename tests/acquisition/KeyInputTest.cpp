// Key presses from sequences of readings, and the value file of a key.
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>
#include <string>

#include "acquisition/InputKeyReadingThread.h"
#include "acquisition/PinStateReader.h"
#include "sim/SimulatedKeys.h"
#include "tests/support/QueuedSignals.h"
#include "tests/support/RootTest.h"

namespace {

struct Presses {
  int corte;
  int lunghe;
};

// Readings as text: 'P' pressed, '.' released, one per 50 ms.
Presses play(const std::string& letture, bool veloce = false) {
  // No pin reader and no start(): the readings go straight into elabora, so the result depends on
  // their number and not on real time. A new thread object for each sequence means no press
  // carries over.
  InputKeyReadingThread thread(nullptr);
  thread.setPressioneBreve(veloce);
  QSignalSpy corte(&thread, &InputKeyReadingThread::keyShort);
  QSignalSpy lunghe(&thread, &InputKeyReadingThread::keyLong);
  // elabora takes true for released, the same sense as isReleased().
  for (char c : letture) thread.elabora(c != 'P');
  return {static_cast<int>(corte.count()), static_cast<int>(lunghe.count())};
}

// In normal mode 2 to 11 pressed readings make a short press, reported at the release; the 12th,
// 600 ms at 50 ms each, makes it a long one and the release then adds nothing.
TEST(KeyPresses, FromSequencesOfReadings) {
  struct Case {
    const char* what;
    const char* letture;
    bool veloce;
    int corte, lunghe;
  } cases[] = {
      {"one pressed reading is too short", ".P.", false, 0, 0},
      {"two readings: short at the release", ".PP.", false, 1, 0},
      {"fast mode: one reading is enough", ".P.", true, 1, 0},
      {"released on the 11th reading: short", ".PPPPPPPPPPP.", false, 1, 0},
      {"the 12th reading: long, nothing at release", ".PPPPPPPPPPPP.", false, 0, 1},
      {"held 2 s: one long, no repeat", ".PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP.", false, 0, 1},
      {"still held: the short waits for the release", ".PPP", false, 0, 0},
      {"two presses, two shorts", ".PP..PPP.", false, 2, 0},
      {"a short then a long", "PP.PPPPPPPPPPPPP.", false, 1, 1},
  };
  for (const Case& c : cases) {
    const Presses p = play(c.letture, c.veloce);
    EXPECT_EQ(p.corte, c.corte) << c.what;
    EXPECT_EQ(p.lunghe, c.lunghe) << c.what;
  }
}

TEST(KeyPresses, ThresholdFollowsFastMode) {
  InputKeyReadingThread thread(nullptr);
  EXPECT_EQ(thread.pressioneBreve(), 2);
  thread.setPressioneBreve(true);
  EXPECT_EQ(thread.pressioneBreve(), 1);
  thread.setPressioneBreve(false);
  EXPECT_EQ(thread.pressioneBreve(), 2);
}

class PinFile : public RootTest {};

TEST_F(PinFile, ZeroIsPressedAnythingElseOrNothingIsReleased) {
  const std::string path = "/sys/class/gpio/gpio8/value";
  // The constructor prints as it goes, so its output is captured both to compare it and to keep it
  // out of the test's own.
  testing::internal::CaptureStdout();
  // A file that cannot be opened: no reader (and so no thread) at all.
  EXPECT_THROW(PinStateReader missing(path), std::runtime_error);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "costruttore PinStateReader\nErrore apertura pin " + path + "\n");
  writeFile(path, "0\n");
  testing::internal::CaptureStdout();
  PinStateReader reader(path);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "costruttore PinStateReader\naperto " + path + "\nfine costruttore PinStateReader\n");
  EXPECT_FALSE(reader.isReleased());
  // The same reader must see the new content: the state is read at each call, not kept from the
  // opening.
  writeFile(path, "1\n");
  EXPECT_TRUE(reader.isReleased());
  // An empty file gives zero bytes; counting that as released keeps a failed read from passing for
  // a press.
  writeFile(path, "");
  testing::internal::CaptureStdout();
  EXPECT_TRUE(reader.isReleased());
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "errore nella lettura dello stato del pin. byte letti  = 0\n");
}

// The thread on the simulator's value file, over a few real readings.
TEST_F(PinFile, TheThreadReportsASimulatedShortPress) {
  SimulatedKeys keys(root());
  // Has to come before the reader, whose constructor throws if the value file cannot be opened.
  ASSERT_TRUE(keys.prepara());
  testing::internal::CaptureStdout();
  PinStateReader reader("/sys/class/gpio/gpio6/value");
  // Declared after the reader it points to, so it is destroyed first and never outlives it.
  InputKeyReadingThread thread(&reader);
  const QueuedSignals<> corte(&thread, &InputKeyReadingThread::keyShort);
  thread.start();
  keys.imposta(SimulatedKeys::DN, true);
  // About 5 readings of 50 ms: above the 2 of a short press and well below the 12 of a long one,
  // even if a few come early or late.
  QThread::msleep(250);
  keys.imposta(SimulatedKeys::DN, false);
  // The press may be reported before a wait() could start: wait for the count.
  const bool riportata = QTest::qWaitFor([&] { return corte.count() == 1; }, 2000);
  // The capture ends before the check, so that a failure message still reaches the output.
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(riportata);
}

}  // namespace
