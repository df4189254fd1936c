// Gives the whole test process a root folder of its own before any global
// object is built, so that not even the static settings objects can read or
// write the real /home/root.
#include <unistd.h>
#include <cstdlib>
#include <string>

namespace {

struct ProcessRoot {
  ProcessRoot() {
    char pattern[] = "/tmp/kelvra-test-XXXXXX";
    const char* folder = ::mkdtemp(pattern);
    if (folder == nullptr) std::abort();
    path = folder;
    ::setenv("KELVRA_ROOT", folder, 1);
  }
  ~ProcessRoot() {
    const std::string command = "rm -rf '" + path + "'";
    if (std::system(command.c_str()) != 0) {
    }
  }
  std::string path;
};

__attribute__((init_priority(101))) ProcessRoot processRoot;

}  // namespace
