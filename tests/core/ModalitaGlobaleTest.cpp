/*
 * Checks that a mode number is kept in a one-line file and that loading it also points
 * currentVisualSettings at the matching settings object. Each test prepares the file or the
 * globals, calls the load or save function, then compares the two sides. The globals outlive a
 * test, so the fixture resets them before and after each one.
 */
#include <gtest/gtest.h>
#include <QDir>

#include "core/ModalitaGlobale.h"
#include "core/VisualSettings.h"
#include "tests/support/RootTest.h"

namespace {

const char* const kFile = "/home/root/settings/modalitaGlobale.cfg";

class ModalitaGlobaleTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    modalitaGlobale = 0;
    currentVisualSettings = &visualSettingsPista;
  }
  void TearDown() override {
    modalitaGlobale = 0;
    currentVisualSettings = &visualSettingsPista;
    RootTest::TearDown();
  }
};

TEST_F(ModalitaGlobaleTest, FirstStartCreatesTheFileInTrackMode) {
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(root() + "/home/root/settings")));
  caricaModalitaGlobale();
  EXPECT_EQ(readFile(kFile), "0\n");
  EXPECT_EQ(modalitaGlobale, 0);
  EXPECT_EQ(currentVisualSettings.get(), &visualSettingsPista);
}

TEST_F(ModalitaGlobaleTest, FileContentChoosesTheMode) {
  // Leading blanks and trailing text do not matter, so "1abc" reads as 1. Numbers other than 1,
  // text without a number and 99999999999, too large for a 32-bit int, all give mode 0.
  const struct {
    const char* content;
    int mode;
  } cases[] = {
      {"1", 1}, {"1\n", 1},  {"1abc\n", 1}, {"  1\n", 1}, {"0\n", 0},           {"2\n", 0},
      {"7", 0}, {"-1\n", 0}, {"", 0},       {"abc", 0},   {"99999999999\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    // Start from the other mode, so that every read has to choose.
    modalitaGlobale = 1 - c.mode;
    currentVisualSettings = c.mode == 1 ? &visualSettingsPista : &visualSettingsStrada;
    writeFile(kFile, c.content);
    caricaModalitaGlobale();
    EXPECT_EQ(modalitaGlobale, c.mode);
    EXPECT_EQ(currentVisualSettings.get(), c.mode == 1 ? &visualSettingsStrada : &visualSettingsPista);
    // A bad file is left as it is until the next save.
    EXPECT_EQ(readFile(kFile), c.content);
  }
}

TEST_F(ModalitaGlobaleTest, SaveWritesTheModeAndALineFeed) {
  // The old file is longer than the new text, so a save that did not truncate would leave some of
  // it behind.
  writeFile(kFile, "0\nold text\n");
  modalitaGlobale = 1;
  salvaModalitaGlobale();
  EXPECT_EQ(readFile(kFile), "1\n");
}

TEST_F(ModalitaGlobaleTest, UnwritableFileChangesOnlyTheMemory) {
  // No settings folder: nothing can be written, nothing is reported.
  modalitaGlobale = 1;
  salvaModalitaGlobale();
  EXPECT_FALSE(exists(kFile));
  caricaModalitaGlobale();
  // With no file to read, the load keeps the mode in memory and does not fall back to 0.
  EXPECT_EQ(modalitaGlobale, 1);
}

}  // namespace
