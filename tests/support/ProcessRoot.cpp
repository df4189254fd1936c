// Gives the whole test process a root folder of its own before any global
// object is built, so that not even the static settings objects can read or
// write the real /home/root. It is made under TMPDIR (else /tmp); benchmarks
// and fuzz targets keep their files in it too. The data-exchange server of
// a test, and of the programs it starts, listens on a port the system
// picks, never the board's fixed one.
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct ProcessRoot {
  ProcessRoot() {
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = temporary != nullptr && *temporary != '\0' ? temporary : "/tmp";
    pattern += "/kelvra-test-XXXXXX";
    const char* folder = ::mkdtemp(pattern.data());
    if (folder == nullptr) std::abort();
    path = folder;
    ::setenv("KELVRA_ROOT", folder, 1);
    ::setenv("KELVRA_EXCHANGE_PORT", "0", 0);
  }
  ~ProcessRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

__attribute__((init_priority(101))) ProcessRoot processRoot;

}  // namespace
