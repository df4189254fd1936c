#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#include <memory>
#include <string>

#include "tests/support/RootTest.h"

namespace {

class AtomicFileTest : public RootTest {
 protected:
  std::string path() const { return root() + "/settings.cfg"; }
  mode_t mode() const {
    struct stat st;
    return ::stat(path().c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
  }
};

// A file larger than the process may write: the write itself fails half-way.
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limit = previous;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Past the limit a write fails with EFBIG instead of killing the process.
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
  }
  rlimit previous;
  void (*previousHandler)(int);
};

TEST_F(AtomicFileTest, AFailedSaveKeepsWhatWasThereAndLeavesNoTemporary) {
  struct Case {
    const char* what;
    const char* target;  // board path saved to
    const char* kept;    // a file whose content "old\n" must survive
    rlim_t sizeLimit;    // 0: none
  } cases[] = {
      {"the write fails half-way", "/settings.cfg", "/settings.cfg", 4096},
      {"the rename fails: a folder stands at the path", "/folder", "/folder/inside", 0},
  };
  const std::string content(100000, 'x');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(c.kept, "old\n");
    bool saved = true;
    {
      std::unique_ptr<FileSizeLimit> limit;
      if (c.sizeLimit > 0) limit = std::make_unique<FileSizeLimit>(c.sizeLimit);
      saved = writeFileAtomically(root() + c.target, content);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(c.kept), "old\n");
    EXPECT_FALSE(exists(std::string(c.target) + ".new"));
  }
}

TEST_F(AtomicFileTest, TheReplacedFileKeepsItsPermissionBits) {
  for (const mode_t bits : {0600, 0640, 0664, 0755}) {
    SCOPED_TRACE(bits);
    writeFile("/settings.cfg", "old\n");
    ASSERT_EQ(::chmod(path().c_str(), bits), 0);
    ASSERT_TRUE(writeFileAtomically(path(), "new\n"));
    EXPECT_EQ(readFile("/settings.cfg"), "new\n");
    EXPECT_EQ(mode(), bits);
  }
}

TEST_F(AtomicFileTest, ANewFileGetsTheUsualBits) {
  const mode_t previous = ::umask(022);
  ASSERT_TRUE(writeFileAtomically(path(), "new\n"));
  ::umask(previous);
  EXPECT_EQ(readFile("/settings.cfg"), "new\n");
  EXPECT_EQ(mode(), 0644u);
  EXPECT_FALSE(exists("/settings.cfg.new"));
}

}  // namespace
