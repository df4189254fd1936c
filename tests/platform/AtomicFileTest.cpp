/*
 * Replaces files atomically and makes the replacement fail in several ways, checking each time
 * that the old content survives and no temporary stays behind. The first fixture works on a
 * simulated USB key: a device folder mounted at the mount point, so one file can be read by either
 * path. The second saves straight under the test root, through one call that writes and replaces
 * together. Errors are provoked by a capacity file beside the device, by moving the device folder
 * away, or by lowering the process's own file size limit.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <memory>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/Mount.h"
#include "platform/RootFolder.h"
#include "tests/support/RootTest.h"

namespace {

// A file larger than the process may write: the write itself fails half-way.
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous);
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can raise
    // the soft one again without privileges.
    rlimit limit = previous;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Past the limit a write fails with EFBIG instead of killing the process.
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  }
  // The limit goes back before the signal handler, so the low limit is never in force while
  // SIGXFSZ could end the process.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
  }
  // Both settings belong to the whole process: while this object lives, every other file written
  // by the test is held to the limit too.
  rlimit previous;
  void (*previousHandler)(int);
};

// A file on the simulated USB key, mounted as the program mounts it.
class AtomicFileTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    writeFile("/media/usbkey/marker.abc", "");
    writeFile("/dev/sda1/old.dat", "old copy");
    // A fatal failure in SetUp skips the test body, so no test writes to an unmounted key.
    ASSERT_EQ(Mount::mount("/dev/sda1", "/media/usbkey/", "vfat", 0), 0);
  }
  void TearDown() override {
    // The mount is held by Mount and not by the fixture, so it is undone here, before the base
    // class tears down.
    Mount::unmountAllSimulated();
    RootTest::TearDown();
  }
  std::string onKey(const std::string& name) const { return RootFolder::resolve("/media/usbkey/" + name); }
  // The key's files wherever the key is now.
  QStringList keyFiles(const std::string& folder) const {
    // QDir::Files leaves out folders and hidden files, and a folder that does not exist gives an
    // empty list.
    return QDir(QString::fromStdString(root() + folder)).entryList(QDir::Files);
  }
};

TEST_F(AtomicFileTest, TheNameShowsTheNewContentOnlyOnceItIsWhole) {
  AtomicFileWriter writer(onKey("old.dat"));
  ASSERT_TRUE(writer.open());
  ASSERT_TRUE(writer.write("new ", 4));
  // Read between the two writes: four of the eight new bytes are handed over, yet the name still
  // gives the old file.
  EXPECT_EQ(readFile("/media/usbkey/old.dat"), "old copy");
  ASSERT_TRUE(writer.write("copy", 4));
  ASSERT_TRUE(writer.commit());
  EXPECT_EQ(readFile("/media/usbkey/old.dat"), "new copy");
  // Comparing the whole list finds a leftover without the test having to know the temporary's
  // name.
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
    // These ten bytes must pass in every case. On the full key they bring the use to 8 + 10 = 18
    // of 23, and the next ten no longer fit in the 5 left.
    ASSERT_TRUE(writer.write("0123456789", 10));
    if (c.error == EIO) {
      // Renaming a folder leaves descriptors open in it usable, so EIO has to come from the
      // platform code and not from the kernel.
      ASSERT_TRUE(QDir().rename(QString::fromStdString(root() + "/dev/sda1"),
                                QString::fromStdString(root() + "/pulled")));
    }
    {
      // A write the kernel refuses: past the process's file size limit.
      std::unique_ptr<FileSizeLimit> limit;
      // The limit equals the ten bytes already written, so the next ten are past it. It ends with
      // this block, before commit and the later cases run.
      if (c.error == EFBIG) limit = std::make_unique<FileSizeLimit>(10);
      EXPECT_FALSE(writer.write("0123456789", 10));
    }
    EXPECT_EQ(writer.error(), c.error);
    // A failed write is final: commit refuses too, and does not put the ten good bytes in the old
    // file's place.
    EXPECT_FALSE(writer.commit());
    const std::string folder = c.error == EIO ? "/pulled" : "/dev/sda1";
    // The writer is still alive here, so the temporary must be gone by the end of the failed
    // commit, even from a folder that has moved; the destructor cannot be what removed it.
    EXPECT_EQ(keyFiles(folder), QStringList{"old.dat"});
    EXPECT_EQ(readFile(folder + "/old.dat"), "old copy");
    // The next case opens its file through the same mount, which needs the device folder back in
    // its place.
    if (c.error == EIO) {
      ASSERT_TRUE(QDir().rename(QString::fromStdString(root() + "/pulled"),
                                QString::fromStdString(root() + "/dev/sda1")));
    }
    // The capacity would bind the later cases as well. Where no such file was written, the removal
    // simply returns false.
    QFile::remove(QString::fromStdString(root() + "/dev/sda1.capacity"));
  }
}

TEST_F(AtomicFileTest, ACopyChecksEveryByteOfItsSource) {
  const std::string content(100000, 'x');
  writeFile("/home/root/source.bin", content);
  int error = 0;
  ASSERT_TRUE(copyFileAtomically(RootFolder::resolve("/home/root/source.bin"), onKey("copy.bin"), error));
  EXPECT_EQ(readFile("/media/usbkey/copy.bin"), content);

  // The key already holds 100008 bytes, old.dat and copy.bin, so a capacity of 50000 leaves no
  // room for big.bin.
  writeFile("/dev/sda1.capacity", "50000");
  EXPECT_FALSE(copyFileAtomically(RootFolder::resolve("/home/root/source.bin"), onKey("big.bin"), error));
  EXPECT_EQ(error, ENOSPC);
  EXPECT_FALSE(exists("/media/usbkey/big.bin"));
  // The key is still full, but the missing source is what gets reported.
  EXPECT_FALSE(copyFileAtomically(RootFolder::resolve("/home/root/none.bin"), onKey("none.bin"), error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_FALSE(exists("/media/usbkey/none.bin"));
}

// Saves of the program's own files, outside the key.
class AtomicSaveTest : public RootTest {
 protected:
  std::string path() const { return root() + "/settings.cfg"; }
  // Gives 0 when there is no file, a value none of the tests expects. The mask drops the file type
  // and keeps the permission and special bits.
  mode_t mode() const {
    struct stat st;
    return ::stat(path().c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
  }
};

TEST_F(AtomicSaveTest, AFailedSaveKeepsWhatWasThereAndLeavesNoTemporary) {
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
    // In the second case this also creates /folder, and a file cannot be renamed over a folder:
    // all the content is written and only the last step fails.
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

TEST_F(AtomicSaveTest, TheReplacedFileKeepsItsPermissionBits) {
  // The new content arrives in a new file, so the bits have to be carried over. 0664 tells this
  // apart from fresh creation, which under a umask of 022 would give 0644.
  for (const mode_t bits : {0600, 0640, 0664, 0755}) {
    // The trace prints the bits in decimal: 0600 shows as 384.
    SCOPED_TRACE(bits);
    writeFile("/settings.cfg", "old\n");
    ASSERT_EQ(::chmod(path().c_str(), bits), 0);
    ASSERT_TRUE(writeFileAtomically(path(), "new\n"));
    EXPECT_EQ(readFile("/settings.cfg"), "new\n");
    EXPECT_EQ(mode(), bits);
  }
}

TEST_F(AtomicSaveTest, ANewFileGetsTheUsualBits) {
  // The umask is fixed so that the result does not depend on who runs the test: 0666 without 022
  // is 0644.
  const mode_t previous = ::umask(022);
  ASSERT_TRUE(writeFileAtomically(path(), "new\n"));
  ::umask(previous);
  EXPECT_EQ(readFile("/settings.cfg"), "new\n");
  EXPECT_EQ(mode(), 0644u);
  EXPECT_FALSE(exists("/settings.cfg.new"));
}

}  // namespace

namespace {

TEST_F(AtomicSaveTest, AGivenModeReplacesWhateverTheOldFileHad) {
  // A secret written over a file anyone could read is then readable by root alone.
  for (const mode_t old : {0644, 0777}) {
    SCOPED_TRACE(old);
    writeFile("/settings.cfg", "old\n");
    ASSERT_EQ(::chmod(path().c_str(), old), 0);
    // With an empty umask nothing is masked away, so 0600 can only come from the mode passed in.
    const mode_t previous = ::umask(0);
    ASSERT_TRUE(writeFileAtomically(path(), "secret\n", 0600u));
    ::umask(previous);
    EXPECT_EQ(readFile("/settings.cfg"), "secret\n");
    EXPECT_EQ(mode(), 0600u);
  }
}

}  // namespace
