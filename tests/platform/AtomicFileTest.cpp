#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/Mount.h"
#include "platform/RootFolder.h"
#include "tests/support/RootTest.h"

namespace {

// A file on the simulated USB key, mounted as the program mounts it.
class AtomicFileTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    writeFile("/media/usbkey/marker.abc", "");
    writeFile("/dev/sda1/old.dat", "old copy");
    ASSERT_EQ(Mount::mount("/dev/sda1", "/media/usbkey/", "vfat", 0), 0);
  }
  void TearDown() override {
    Mount::unmountAllSimulated();
    RootTest::TearDown();
  }
  std::string onKey(const std::string& name) const { return RootFolder::resolve("/media/usbkey/" + name); }
  // The key's files wherever the key is now.
  QStringList keyFiles(const std::string& folder) const {
    return QDir(QString::fromStdString(root() + folder)).entryList(QDir::Files);
  }
};

TEST_F(AtomicFileTest, TheNameShowsTheNewContentOnlyOnceItIsWhole) {
  AtomicFileWriter writer(onKey("old.dat"));
  ASSERT_TRUE(writer.open());
  ASSERT_TRUE(writer.write("new ", 4));
  EXPECT_EQ(readFile("/media/usbkey/old.dat"), "old copy");
  ASSERT_TRUE(writer.write("copy", 4));
  ASSERT_TRUE(writer.commit());
  EXPECT_EQ(readFile("/media/usbkey/old.dat"), "new copy");
  EXPECT_EQ(keyFiles("/dev/sda1"), QStringList{"old.dat"});
}

TEST_F(AtomicFileTest, FailuresKeepTheOldFileAndLeaveNoTemporary) {
  struct Case {
    const char* what;
    int error;
  } cases[] = {{"full key", ENOSPC}, {"key pulled out", EIO}, {"write refused", EFBIG}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 8 bytes taken by the old copy: room for 15 more.
    if (c.error == ENOSPC) writeFile("/dev/sda1.capacity", "23");
    AtomicFileWriter writer(onKey("old.dat"));
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(writer.write("0123456789", 10));
    if (c.error == EIO) {
      ASSERT_TRUE(QDir().rename(QString::fromStdString(root() + "/dev/sda1"),
                                QString::fromStdString(root() + "/pulled")));
    }
    rlimit before{};
    if (c.error == EFBIG) {
      // A write the kernel refuses: past the process's file size limit.
      ::signal(SIGXFSZ, SIG_IGN);
      ::getrlimit(RLIMIT_FSIZE, &before);
      rlimit limit = before;
      limit.rlim_cur = 10;
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    EXPECT_FALSE(writer.write("0123456789", 10));
    if (c.error == EFBIG) ::setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_EQ(writer.error(), c.error);
    EXPECT_FALSE(writer.commit());
    const std::string folder = c.error == EIO ? "/pulled" : "/dev/sda1";
    EXPECT_EQ(keyFiles(folder), QStringList{"old.dat"});
    EXPECT_EQ(readFile(folder + "/old.dat"), "old copy");
    if (c.error == EIO) {
      ASSERT_TRUE(QDir().rename(QString::fromStdString(root() + "/pulled"),
                                QString::fromStdString(root() + "/dev/sda1")));
    }
    QFile::remove(QString::fromStdString(root() + "/dev/sda1.capacity"));
  }
}

TEST_F(AtomicFileTest, ACopyChecksEveryByteOfItsSource) {
  const std::string content(100000, 'x');
  writeFile("/home/root/source.bin", content);
  int error = 0;
  ASSERT_TRUE(copyFileAtomically(RootFolder::resolve("/home/root/source.bin"), onKey("copy.bin"), error));
  EXPECT_EQ(readFile("/media/usbkey/copy.bin"), content);

  writeFile("/dev/sda1.capacity", "50000");
  EXPECT_FALSE(copyFileAtomically(RootFolder::resolve("/home/root/source.bin"), onKey("big.bin"), error));
  EXPECT_EQ(error, ENOSPC);
  EXPECT_FALSE(exists("/media/usbkey/big.bin"));
  EXPECT_FALSE(copyFileAtomically(RootFolder::resolve("/home/root/none.bin"), onKey("none.bin"), error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_FALSE(exists("/media/usbkey/none.bin"));
}

}  // namespace
