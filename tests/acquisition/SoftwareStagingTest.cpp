/*
 * Checks that an update is copied from the USB key into /home/root and that the boot script can
 * install it from there. The tests write files below root(), call stage() and read back what it
 * left. A refused update must leave the earlier staged program untouched. The last test goes one
 * step further and runs the embedded run.sh on the staged file.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <string>

#include "acquisition/SoftwareStaging.h"
#include "core/Paths.h"
#include "tests/support/RootTest.h"

namespace {

// The edition's program on the key.
const std::string kKeyProgram = PATH_USB_PROGRAM.boardText();
const std::string kKeyTranslation = "/media/usbkey/Tevrano_06_en.qm";
const std::string kStaged = "/home/root/Tevrano_new";
const std::string kTranslation = "/home/root/Tevrano_06_en.qm";

class SoftwareStagingTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    QDir().mkpath(QString::fromStdString(root() + "/home/root"));
  }
  bool stage() {
    std::string reason;
    return SoftwareStaging::preparaAggiornamento(reason);
  }
  // Lists the visible plain files by name, so a leftover under an unexpected name shows up too.
  QStringList home() const {
    return QDir(QString::fromStdString(root() + "/home/root")).entryList(QDir::Files);
  }
};

TEST_F(SoftwareStagingTest, TheKeysFilesAreStagedWhole) {
  const std::string program(300000, 'P');
  writeFile(kKeyProgram, program);
  writeFile(kKeyTranslation, "qm");
  // An older translation is already in place, so staging has to replace it.
  writeFile(kTranslation, "old qm");
  EXPECT_TRUE(stage());
  EXPECT_EQ(readFile(kStaged), program);
  EXPECT_EQ(readFile(kTranslation), "qm");

  // Program only: the device's translation stays. Translation only: no update.
  QFile::remove(QString::fromStdString(root() + kKeyTranslation));
  writeFile(kKeyProgram, "second");
  EXPECT_TRUE(stage());
  EXPECT_EQ(readFile(kStaged), "second");
  EXPECT_EQ(readFile(kTranslation), "qm");
  // With the program gone from the key, staging fails and the earlier copy, "second", is kept.
  QFile::remove(QString::fromStdString(root() + kKeyProgram));
  EXPECT_FALSE(stage());
  EXPECT_EQ(readFile(kStaged), "second");
}

TEST_F(SoftwareStagingTest, ADamagedProgramIsRefusedAndTheEarlierStagingStays) {
  writeFile(kStaged, "earlier update");
  struct Case {
    const char* what;
    std::string program;
    bool cutShort;
  } cases[] = {{"empty program", "", false}, {"copy cut short", std::string(100000, 'P'), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(kKeyProgram, c.program);
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    // The key's program is written before the limit drops, so it is the copy that fails: 100000
    // bytes against 50000. SIGXFSZ ends the process by default; once ignored, the write fails with
    // EFBIG instead. Only the soft limit is lowered, so it can be raised again afterwards.
    if (c.cutShort) {
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit limit = before;
      limit.rlim_cur = 50000;
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    EXPECT_FALSE(stage());
    ::setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_EQ(readFile(kStaged), "earlier update");
    EXPECT_EQ(home(), QStringList{"Tevrano_new"});
  }
}

// The boot script compiled into the program installs what the update stages.
TEST_F(SoftwareStagingTest, TheBootScriptInstallsTheStagedProgram) {
  QFile resource(":/gui/res/run.sh");
  ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
  writeFile("/home/root/run.sh", resource.readAll().toStdString());
  // The installed program: a script that notes its arguments.
  const std::string program = "#!/bin/sh\necho \"$0 $*\" > \"$KELVRA_ROOT/started\"\n";
  // Had the boot script started this old program, /started would hold "old".
  writeFile("/usr/local/tevrano/Tevrano_06", "#!/bin/sh\necho old > \"$KELVRA_ROOT/started\"\n");
  writeFile(kKeyProgram, program);
  ASSERT_TRUE(stage());

  QProcess boot;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("KELVRA_ROOT", QString::fromStdString(root()));
  boot.setProcessEnvironment(environment);
  boot.start("/bin/sh", {QString::fromStdString(root() + "/home/root/run.sh")});
  ASSERT_TRUE(boot.waitForFinished(10000));
  EXPECT_EQ(readFile("/usr/local/tevrano/Tevrano_06"), program);
  struct stat info {};
  ASSERT_EQ(::stat((root() + "/usr/local/tevrano/Tevrano_06").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  EXPECT_FALSE(exists(kStaged));
  EXPECT_FALSE(exists("/usr/local/tevrano/Tevrano_new"));
  // The new program wrote this line itself: $0 is its installed path, $* the argument -qws, and
  // echo adds the newline.
  EXPECT_EQ(readFile("/started"), root() + "/usr/local/tevrano/Tevrano_06 -qws\n");
}

}  // namespace
