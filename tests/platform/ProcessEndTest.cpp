#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/ProcessEnd.h"
#include "tests/support/RootTest.h"

namespace {

// Stands for the global settings objects that the worker threads read.
struct GlobalObject {
  ~GlobalObject() { std::fprintf(stderr, "destroyed under a live thread\n"); }
};

class ProcessEndTest : public RootTest {};

constexpr const char* kFileVariable = "PROCESS_END_TEST_FILE";

// The power-off's end: no destructor runs under the threads that are never
// stopped, and what the program wrote reaches its files first.
TEST_F(ProcessEndTest, NoDestructorRunsAndWhatWasWrittenIsKept) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  // The child runs the test again from its start, with a root of its own:
  // it writes where the parent looks, named in the environment it inherits.
  if (std::getenv(kFileVariable) == nullptr) ::setenv(kFileVariable, (root() + "/written.txt").c_str(), 1);
  const std::string path = std::getenv(kFileVariable);
  EXPECT_EXIT(
      {
        static GlobalObject global;
        std::thread([] {
          for (;;) std::this_thread::yield();
        }).detach();
        FILE* file = std::fopen(path.c_str(), "w");
        std::fputs("the last line\n", file);  // still in the stream's buffer
        endProcess(3);
      },
      testing::ExitedWithCode(3), testing::Not(testing::HasSubstr("destroyed")));
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "the last line\n");
}

}  // namespace
