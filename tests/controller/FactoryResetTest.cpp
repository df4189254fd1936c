/*
 * Puts changed settings, recordings, videos and circuit files under a root of the test's own, runs
 * FactoryReset::ripristina on them and checks both the objects in memory and the files on disk.
 * Each test first writes the state it wants, then calls the fixture's reset(), which builds the
 * counters, the two file managers and a circuit library and returns that library for inspection.
 * The settings objects and the display mode are globals shared between tests, so the fixture puts
 * back those that its base class may not know. Shell commands are checked through their recorded
 * text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "acquisition/DataFileManager.h"
#include "controller/FactoryReset.h"
#include "core/AlarmSettings.h"
#include "core/Contatori.h"
#include "core/ContatoriSettings.h"
#include "core/ModalitaGlobale.h"
#include "core/OpzioniSettings.h"
#include "core/Paths.h"
#include "core/VisualSettings.h"
#include "gps/TrackManager.h"
#include "peripherals/video/FileVideoManager.h"
#include "platform/ShellCommand.h"
#include "tests/support/GlobalVehicleTest.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/SbkSettings.h"

namespace {

// The reset on a root of the test's own, every settings object there.
class FactoryResetTest : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    // The first test searches the recorded commands for one that the reset runs, so commands left
    // by earlier tests must not be in the list.
    ShellCommand::clearRecorded();
  }
  void TearDown() override {
    // These two globals outlive the fixture. Without this a test that chose the road screens would
    // hand them to the next one.
    modalitaGlobale = 0;
    currentVisualSettings = &visualSettingsPista;
    GlobalVehicleTest::TearDown();
  }
  // The reset on a library that pages already hold: the same object comes
  // back. written: what the reset answered.
  std::unique_ptr<TrackManager> reset(bool* written = nullptr) {
    // The managers are loaded here and not in SetUp, so a test has to write its recordings before
    // it calls reset().
    Contatori contatori;
    DataFileManager dati;
    dati.carica();
    FileVideoManager video;
    video.load();
    // The library starts with one default track, so neither the empty library nor the full one
    // that the tests expect can be the starting state left untouched.
    auto library = std::make_unique<TrackManager>(std::vector<Track>{Track()});
    const TrackManager* held = library.get();
    const bool scritto = FactoryReset::ripristina(contatori, dati, video, *library);
    if (written != nullptr) *written = scritto;
    EXPECT_EQ(library.get(), held);
    return library;
  }
};

TEST_F(FactoryResetTest, EverythingBackToTheFactoryButTheShutdownCount) {
  // The values set here differ from those expected afterwards: vehicle 17 becomes 8, contrast 3
  // becomes 10, the first schedule hour 6 becomes 24 and the zone -4 becomes 1. The shutdown count
  // 7 alone has to survive.
  alarmSettings.setSpegnimenti(7);
  conversionSettings.impostaTipoMoto(17);
  opzioniSettings.setContrast(3);
  opzioniSettings.setTempoT(0, 6);
  opzioniSettings.setFuso(-4);
  modalitaGlobale = 1;
  currentVisualSettings = &visualSettingsStrada;
  writeFile("/home/root/dati/Pista_05062021_140307_12.dat", "$NEW SESSION\n");
  writeFile("/media/sd1/VIDEO/Pista_05062021_140307.mkv", "video");
  writeFile("/media/sd1/VIDEO/video.mkv", "a recording without its name");
  // The factory list and the rider's own list differ, so the track counts below show which of the
  // two the reset took.
  writeFile("/home/root/circuitiOriginali.txt", testData("circuiti_completo.txt"));
  writeFile("/home/root/circuiti.txt", "Mio;\n");

  const std::unique_ptr<TrackManager> library = reset();

  // A new AlarmSettings reads the count back from the file, while the next check looks at the
  // global object. Both must still say 7.
  EXPECT_EQ(AlarmSettings(PATH_SETTINGS_DIR + "alarmSettings.cfg").getSpegnimenti(), 7u);
  EXPECT_EQ(alarmSettings.getSpegnimenti(), 7u);
  EXPECT_EQ(conversionSettings.getTipoMoto(), 8u);
  const DatiCanaleAnalogico lambda = conversionSettings.canaleAnalogico(5);
  EXPECT_EQ(lambda.nome, "LAMBDA INT.");
  EXPECT_FLOAT_EQ(lambda.minimo, 8);
  EXPECT_FLOAT_EQ(lambda.massimo, 22);
  // The options' cached values follow their file at once: the board and the
  // options page see the default backlight and schedule.
  EXPECT_EQ(opzioniSettings.getContrast(), 10u);
  EXPECT_EQ(opzioniSettings.getTempoT(0), 24u);
  EXPECT_EQ(opzioniSettings.getFuso(), 1);
  // Position 0 means that the contrast is the first line of the file. A missing entry gives npos
  // and fails too.
  EXPECT_EQ(readFile("/home/root/settings/opzioniSettings.cfg").find("contrast=10\n"), 0u);
  EXPECT_EQ(modalitaGlobale, 0);
  EXPECT_EQ(currentVisualSettings.get(), &visualSettingsPista) << "the track screens at once";
  EXPECT_FALSE(exists("/home/root/dati/Pista_05062021_140307_12.dat"));
  EXPECT_FALSE(exists("/media/sd1/VIDEO/Pista_05062021_140307.mkv"));
  EXPECT_FALSE(exists("/media/sd1/VIDEO/video.mkv")) << "the working file too";
  const std::vector<std::string> lines = ShellCommand::recorded();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "rm -f /home/root/bluetoothPaired.tar"), lines.end());
  EXPECT_EQ(library->getTrackCount(), TrackManager(PATH_CIRCUITI_ORIGINALI.str()).getTrackCount());
  // Without this check the equal counts would also hold if both lists had been read as empty.
  EXPECT_GT(library->getTrackCount(), 0u);
  EXPECT_EQ(TrackManager(PATH_CIRCUITI.str()).getTrackCount(), library->getTrackCount());
}

// Each file the reset writes, made impossible to replace (a folder where its
// temporary file goes; the mode file, written in place, a folder itself):
// the reset answers false and restores everything else all the same.
TEST_F(FactoryResetTest, AFileNotWrittenIsAnsweredAndTheRestIsResetAllTheSame) {
  const struct {
    const char* what;
    const char* blocked;  // a folder made at this path, "" for none
    bool written;
  } cases[] = {
      {"every file written", "", true},
      {"acquisition settings", "/home/root/settings/acquisitionSettings.cfg.new", false},
      {"alarm settings", "/home/root/settings/alarmSettings.cfg.new", false},
      {"vehicle settings", "/home/root/settings/conversionSettings.cfg.new", false},
      {"options", "/home/root/settings/opzioniSettings.cfg.new", false},
      {"counters", "/home/root/settings/contatoriSettings.cfg.new", false},
      {"CAN channels", "/home/root/settings/canSettings.cfg.new", false},
      {"road screens", "/home/root/settings/visualSettingsStrada.cfg.new", false},
      {"track screens", "/home/root/settings/visualSettingsPista.cfg.new", false},
      {"team settings", "/home/root/settings/sbkSettings.cfg.new", false},
      {"display mode", "/home/root/settings/modalitaGlobale.cfg", false},
      {"circuits", "/home/root/circuiti.txt.new", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The test framework has already run SetUp once and will run TearDown once more at the end, so
    // calling them in this order inside the loop keeps the pairs balanced.
    TearDown();
    // The folder that blocked the previous case would otherwise still be there, and a case could
    // fail for a file other than its own.
    std::filesystem::remove_all(root());
    SetUp();
    writeFile("/home/root/dati/Pista_05062021_140307_12.dat", "$NEW SESSION\n");
    if (*c.blocked != '\0') {
      // create_directories answers true when it has made a folder, so the assertion also stops a
      // case whose path was already taken.
      ASSERT_TRUE(std::filesystem::create_directories(root() + c.blocked));
    }
    // It starts as the opposite of the expected answer, so a result that was never stored cannot
    // pass.
    bool written = !c.written;
    reset(&written);
    EXPECT_EQ(written, c.written);
    EXPECT_FALSE(exists("/home/root/dati/Pista_05062021_140307_12.dat")) << "the reset went on";
  }
}

// No circuitiOriginali.txt is written, while the current list is full and reset() starts with one
// track. Zero in memory and zero in the file therefore show that the old circuits were dropped
// from both.
TEST_F(FactoryResetTest, WithoutTheFactoryCircuitsTheLibraryIsEmpty) {
  writeFile("/home/root/circuiti.txt", testData("circuiti_completo.txt"));
  const std::unique_ptr<TrackManager> library = reset();
  EXPECT_EQ(library->getTrackCount(), 0u);
  EXPECT_EQ(TrackManager(PATH_CIRCUITI.str()).getTrackCount(), 0u);
}

}  // namespace
