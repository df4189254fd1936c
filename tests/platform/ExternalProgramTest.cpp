/*
 * Runs a shell script through ExternalProgram and follows it by the files it leaves under the root
 * and by the finished signal. The tests cover arguments and input reaching the program unchanged,
 * a kill that takes its children along, and a program that does not exist. Waiting runs the Qt
 * event loop, which delivers the signals.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <QTest>
#include <string>

#include "platform/ExternalProgram.h"
#include "tests/support/QueuedSignals.h"
#include "tests/support/RootTest.h"

namespace {

// A program of the board, stood in under the root by a script of the test's.
class ExternalProgramTest : public RootTest {
 protected:
  // The script first goes two folders up from /usr/bin, to the root, so relative names such as
  // "args" are found by readFile("/args").
  void program(const std::string& body) {
    writeFile("/usr/bin/prova", "#!/bin/sh\ncd \"$(dirname \"$0\")/../..\"\n" + body);
    ::chmod((root() + "/usr/bin/prova").c_str(), 0755);
  }
  bool waitFor(const std::string& file) {
    return QTest::qWaitFor([&] { return exists(file); }, 10000);
  }
};

TEST_F(ExternalProgramTest, EachArgumentArrivesAsItIsAndTheInputWrittenBeforeItRunsReachesIt) {
  program("for a in \"$@\"; do printf '[%s]' \"$a\" >> args; done\nread -r l; echo \"$l\" > input\n");
  ExternalProgram p;
  // Connected before the start, so that even an immediate end is counted.
  const QueuedSignals<> ended(&p, &ExternalProgram::finished);
  ASSERT_TRUE(p.start("/usr/bin/prova", {"a b", "$(touch hacked)", "'; rm -rf /'", "x ! y"}));
  EXPECT_EQ(p.program().toStdString(), root() + "/usr/bin/prova") << "looked up under the root";
  EXPECT_TRUE(p.write("setfn /media/sd1/VIDEO/video.mkv\n"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, 10000));
  // The brackets show where each argument ends: "a b" stayed one, and no shell expanded the
  // others.
  EXPECT_EQ(readFile("/args"), "[a b][$(touch hacked)]['; rm -rf /'][x ! y]");
  EXPECT_FALSE(exists("/hacked"));
  EXPECT_EQ(readFile("/input"), "setfn /media/sd1/VIDEO/video.mkv\n");
  EXPECT_TRUE(p.isNotRunning());
  EXPECT_FALSE(p.write("late\n"));
}

TEST_F(ExternalProgramTest, AKillEndsWhatTheProgramStartedToo) {
  // The script records the pid of its background sleep and then waits, so both are running when
  // the kill comes.
  program("sleep 1000 &\necho $! > child\nwait\n");
  ExternalProgram p;
  const QueuedSignals<> ended(&p, &ExternalProgram::finished);
  ASSERT_TRUE(p.start("/usr/bin/prova"));
  ASSERT_TRUE(waitFor("/child"));
  EXPECT_FALSE(p.start("/usr/bin/prova")) << "one at a time";
  const pid_t child = std::stoi(readFile("/child"));
  p.kill();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, 10000));
  // Signal 0 only asks whether the process exists. A killed one still answers until it is reaped,
  // hence the wait.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ::kill(child, 0) != 0; }, 10000))
      << "the pipeline's child as well";
}

TEST_F(ExternalProgramTest, AProgramThatIsNotThereEndsAtOnce) {
  ExternalProgram p;
  const QueuedSignals<> ended(&p, &ExternalProgram::finished);
  // The start itself reports success; that the program is missing shows only in the finished
  // signal.
  ASSERT_TRUE(p.start("/usr/bin/record_high"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, 10000));
  EXPECT_TRUE(p.isNotRunning());
}

}  // namespace
