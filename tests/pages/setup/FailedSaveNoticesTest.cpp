#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/DataFileManager.h"
#include "core/AlarmSettings.h"
#include "core/ContatoriSettings.h"
#include "core/Paths.h"
#include "pages/setup/AcquisizionePage.h"
#include "pages/setup/AllarmiPage.h"
#include "pages/setup/AutoPage.h"
#include "pages/setup/PotenziometriPage.h"
#include "tests/support/BoardPageFixture.h"
#include "tests/support/QtPrinters.h"
#include "ui/PageId.h"
#include "vehicle/SbkSettings.h"

namespace {

const QString kFailedSave =
    "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Impostazioni non salvate:<br>memoria non "
    "scrivibile</P>";

// The setup pages that tell the rider a save is done, on settings files of
// the test's own.
class FailedSaveNoticesTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    QDir().mkpath(QString::fromStdString(PATH_DATI_DIR.str()));
    CockpitAccess* access = cockpit.get();
    registerPage<AcquisizionePage>(PageId::kAcquisizionePage, access, &files);
    registerPage<AutoPage>(PageId::kAutoPage, i2c.get(), access);
    registerPage<PotenziometriPage>(PageId::kPotenziometriPage, i2c.get(), access);
    registerPage<AllarmiPage>(PageId::kAllarmiPage, i2c.get(), access);
    standIns();
  }
  void unwritable(const std::string& file) { blockSave("/home/root/settings/" + file); }
  // Each case on a fresh page stack and an empty root folder.
  void again() {
    TearDown();
    std::filesystem::remove_all(root());
    std::filesystem::create_directories(root());
    SetUp();
  }
  bool promptShown() const {
    for (QDialog* box : top()->findChildren<QDialog*>())
      if (box->isVisible()) return true;
    return false;
  }

  DataFileManager files;
};

TEST_F(FailedSaveNoticesTest, ASaveNotWrittenIsToldOnceAndNothingElse) {
  const struct {
    const char* what;
    int from;
    int page;
    const char* file;  // the settings file that cannot be written
    std::function<void()> given;
    const char* keys;
  } cases[] = {
      // Rows 2..9 from row 0 (the memory row is skipped), then the reset.
      {"recording: session reset, counters file", PageId::kMenuPage, PageId::kAcquisizionePage,
       "contatoriSettings.cfg", nullptr, "ddddddddD"},
      {"recording: session reset, acquisition file", PageId::kMenuPage, PageId::kAcquisizionePage,
       "acquisitionSettings.cfg", nullptr, "ddddddddD"},
      // Type 5 from type 0, then the start row.
      {"auto-calibration: brake pressure 50 bar at once", PageId::kMenuConfiguraPage, PageId::kAutoPage,
       "conversionSettings.cfg", nullptr, "dDuuuuuUdD"},
      {"auto-calibration: potentiometer zero prompt", PageId::kMenuConfiguraPage, PageId::kAutoPage,
       "conversionSettings.cfg", nullptr, "ddDd"},
      {"auto-calibration: throttle closed and open", PageId::kMenuConfiguraPage, PageId::kAutoPage,
       "conversionSettings.cfg", nullptr, "dDuuuuUdDdd"},
      // Input 8 is the fuel level; both readings 0, which would also warn.
      {"auto-calibration: fuel level", PageId::kMenuConfiguraPage, PageId::kAutoPage,
       "conversionSettings.cfg", nullptr, "DuuuuuuuuUddDdd"},
      // Type 13 is before type 0: its span is stored at the start.
      {"auto-calibration: brake pressure 100 bar", PageId::kMenuConfiguraPage, PageId::kAutoPage,
       "conversionSettings.cfg", nullptr, "dDdUdD"},
      {"potentiometer calibration", PageId::kAutoPage, PageId::kPotenziometriPage, "conversionSettings.cfg",
       nullptr, "ddDddd"},
      {"alarms: the top row configured as the rev light", PageId::kMenuPage, PageId::kAllarmiPage,
       "alarmSettings.cfg", [] { alarmSettings.setModRpm(1); }, "dDuU"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    again();
    if (c.given) c.given();
    open(c.from);
    controller->goToPage(c.page);
    ASSERT_EQ(current(), c.page);
    unwritable(c.file);
    press(c.keys);
    EXPECT_EQ(notices->texts, std::vector<QString>{kFailedSave});
    EXPECT_FALSE(promptShown()) << "nothing waits for a key";
    EXPECT_FALSE(exists("/home/root/settings/" + std::string(c.file)));
  }
}

}  // namespace
