/*
 * Copies recorded sessions from the device folder to a simulated USB key and checks what arrives
 * there. Each test writes part files, has carica() index them, calls one of the scarica methods
 * and then compares the key's files, the error text or the progress window. The key must be
 * mounted and its Dati folder present before a copy, which the fixture arranges. Expectations
 * about progress differ between the data logger edition and the other, because the former leaves
 * the window alone.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <algorithm>
#include <string>

#include "acquisition/DataFileManager.h"
#include "acquisition/UsbKeyMount.h"
#include "core/AcquisitionSettings.h"
#include "core/Edition.h"
#include "platform/Mount.h"
#include "platform/RootFolder.h"
#include "sim/SimulatedUsbKey.h"
#include "tests/support/GlobalVehicleTest.h"

namespace {

const std::string kDati = "/home/root/dati/";
const std::string kGiorno = "/media/usbkey/Dati/Mugello_12052019/";

// Recorded sessions on the device and the simulated key mounted, with its
// Dati folder, as the download page leaves it before a copy.
class SessionDownloadTest : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    // Written while nothing is mounted yet, so it goes to the mount point and not through a
    // mounted key.
    writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
    key_.inserisci();
    ASSERT_TRUE(UsbKeyMount::montaChiavetta());
    ASSERT_EQ(::mkdir(RootFolder::resolve("/media/usbkey/Dati").c_str(), 0775), 0);
    indice.setProgressDialog(&progress);
  }
  void TearDown() override {
    // Unmounted first, while the root folder that holds the mount point is still in place.
    Mount::unmountAllSimulated();
    GlobalVehicleTest::TearDown();
  }
  // A part of n bytes of its own pattern.
  std::string part(const std::string& name, std::size_t n, char first) {
    // The bytes cycle through seven letters from the given one. Starting at a, h and p gives
    // ranges that do not overlap, so a swapped or missing part shows in the comparison.
    std::string content(n, first);
    for (std::size_t i = 0; i < n; ++i) content[i] = static_cast<char>(first + i % 7);
    writeFile(kDati + name, content);
    return content;
  }
  QStringList keyFolder(const std::string& folder) const {
    return QDir(QString::fromStdString(root() + folder)).entryList(QDir::Files);
  }

  SimulatedUsbKey key_{root()};
  QProgressDialog progress;
  DataFileManager indice;
};

TEST_F(SessionDownloadTest, APartedSessionBecomesOneFileOfItsPartsInOrder) {
  const std::string expected = part("Mugello_12052019_101500_7.dat", 40000, 'a') +
                               part("Mugello_12052019_101500_7_1.dat", 20000, 'h') +
                               part("Mugello_12052019_101500_7_2.dat", 5, 'p');
  // An earlier session of the same day, which must stay out of the copy of session 7. The index
  // lists the newest first, so session 7 is entry 0 and this one entry 1.
  part("Mugello_12052019_090000_6.dat", 100, 'z');
  indice.carica();
  // The peak is caught from the signal, so the check does not depend on the value the bar is left
  // with after the copy.
  int highest = 0;
  QObject::connect(progress.findChild<QProgressBar*>(), &QProgressBar::valueChanged,
                   [&highest](int value) { highest = std::max(highest, value); });
  ASSERT_EQ(indice.eventi().size(), 2u);
  ASSERT_EQ(indice.eventi()[0].session, 7);
  std::string error;
  ASSERT_TRUE(indice.scaricaEvento(0, error)) << error;
  const std::string copy = kGiorno + "7_Ostrel_Mugello_12052019_101500.dat";
  EXPECT_EQ(readFile(copy), expected);
  // The data logger's copies leave the window alone (they report over the cable).
  if (!Edition::dataLogger) {
    EXPECT_EQ(progress.labelText(), "Download: Mugello_12052019_101500_7.dat");
    // Progress runs over the whole session, not per part: 40000 + 20000 + 5 = 60005 bytes.
    EXPECT_EQ(highest, static_cast<int>(expected.size()));
    EXPECT_EQ(progress.maximum(), static_cast<int>(expected.size()));
    EXPECT_EQ(progress.findChild<QPushButton*>(), nullptr) << "no cancel button";
  } else {
    EXPECT_EQ(highest, 0);
  }
  EXPECT_FALSE(progress.isVisible());

  // Again: one file, the same bytes; then the whole day beside it.
  ASSERT_TRUE(indice.scaricaEvento(0, error));
  ASSERT_TRUE(indice.scaricaGiorno(0, error));
  EXPECT_EQ(readFile(copy), expected);
  EXPECT_EQ(keyFolder(kGiorno),
            (QStringList{"6_Ostrel_Mugello_12052019_090000.dat", "7_Ostrel_Mugello_12052019_101500.dat"}));
}

TEST_F(SessionDownloadTest, AFailedCopyNamesTheSessionAndLeavesNothingPartial) {
  // Each case lets the 60000-byte session fail midway: a key of 30000 bytes, a key pulled after
  // the first progress report, or a file size limit of 20000 bytes. A refused write is reported
  // with the same reason as a full key.
  enum Fault { kFull, kPulled, kRefused };
  const struct {
    const char* what;
    Fault fault;
    const char* reason;
  } cases[] = {{"full key", kFull, "chiavetta piena"},
               {"key pulled out during the copy", kPulled, "chiavetta scollegata"},
               {"write refused", kRefused, "chiavetta piena"}};
  part("Mugello_12052019_101500_7.dat", 40000, 'a');
  part("Mugello_12052019_101500_7_1.dat", 20000, 'h');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    indice.carica();
    // Kept so that the limit can be put back straight after the copy; it applies to the whole test
    // process.
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    QProgressBar* bar = progress.findChild<QProgressBar*>();
    switch (c.fault) {
      case kFull:
        writeFile("/dev/sda1.capacity", "30000");
        break;
      case kPulled:
        // After the first block, as the rider pulls it while the window shows
        // (the data logger's copy says where it got on the cable instead).
        QObject::connect(bar, &QProgressBar::valueChanged, bar, [this](int value) {
          if (value > 0) key_.estrai();
        });
        // Both hooks are set, and whichever one the edition reports through pulls the key.
        indice.setPercentuale([this](int) { key_.estrai(); });
        break;
      case kRefused: {
        ::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered, so the process may raise it again. With SIGXFSZ ignored,
        // a write beyond it fails with an error instead of ending the process.
        rlimit limit = before;
        limit.rlim_cur = 20000;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        break;
      }
    }
    std::string error;
    EXPECT_FALSE(indice.scaricaEvento(0, error));
    ::setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_EQ(error, std::string("7_Ostrel_Mugello_12052019_101500.dat: ") + c.reason);
    EXPECT_FALSE(progress.isVisible());
    // Read from the key's own storage, since a pulled key can no longer be seen through the mount
    // point.
    EXPECT_EQ(
        QDir(QString::fromStdString(key_.contenuto() + "/Dati/Mugello_12052019")).entryList(QDir::Files),
        QStringList{});
    // The cases share one fixture: a leftover capacity file or pull hook would make the next case
    // fail for the wrong reason.
    QFile::remove(QString::fromStdString(root() + "/dev/sda1.capacity"));
    QObject::disconnect(bar, &QProgressBar::valueChanged, nullptr, nullptr);
    indice.setPercentuale([](int) {});
    if (c.fault == kPulled) {
      // The pulled key must be unmounted, inserted and mounted again before the next case can
      // copy.
      Mount::unmountAllSimulated();
      key_.inserisci();
      ASSERT_TRUE(UsbKeyMount::montaChiavetta());
    }
  }
}

TEST_F(SessionDownloadTest, TheNewestSessionsFollowTheLastSavedOne) {
  // The session number is also the second digit of the hour, so session 4 starts at 14:00:00 and
  // session 8 at 18:00:00.
  for (int session = 4; session <= 8; ++session)
    part("Mugello_12052019_1" + std::to_string(session) + "0000_" + std::to_string(session) + ".dat", 10,
         'a');
  indice.carica();
  std::string error;
  // With -1 as the last saved session the call succeeds but copies nothing. With 5 it copies 6, 7
  // and 8, leaving out 5 itself.
  acquisitionSettings.setUltimaSessioneSalvata(-1);
  ASSERT_TRUE(indice.scaricaUltimeSessioni(error));
  EXPECT_TRUE(keyFolder("/media/usbkey/Dati/Mugello_12052019").isEmpty());
  acquisitionSettings.setUltimaSessioneSalvata(5);
  ASSERT_TRUE(indice.scaricaUltimeSessioni(error));
  EXPECT_EQ(keyFolder("/media/usbkey/Dati/Mugello_12052019"),
            (QStringList{"6_Ostrel_Mugello_12052019_160000.dat", "7_Ostrel_Mugello_12052019_170000.dat",
                         "8_Ostrel_Mugello_12052019_180000.dat"}));
}

}  // namespace
