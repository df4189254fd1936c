/*
 * Checks how board paths turn into real ones under the folder named by KELVRA_ROOT, and how that
 * same variable decides between board and simulation. The path constants follow the variable as it
 * changes, so the tests set it and read them again. In a simulation shell commands are only
 * recorded, and quoting is checked as text alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Paths.h"
#include "platform/RootFolder.h"
#include "platform/ShellCommand.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RootTest.h"

namespace {

class RootFolderTest : public RootTest {};

TEST_F(RootFolderTest, BoardPathsResolveUnderTheRoot) {
  EXPECT_TRUE(RootFolder::isSimulation());
  EXPECT_EQ(PATH_SETTINGS_DIR.str(), root() + "/home/root/settings/");
  EXPECT_EQ(PATH_SETTINGS_DIR + "opzioniSettings.cfg", root() + "/home/root/settings/opzioniSettings.cfg");
  // boardText gives the path as the board knows it, without the root; str and the conversion to
  // QString put the root in front.
  EXPECT_STREQ(PATH_USB_DEVICE.boardText(), "/dev/sda1");
  const QString text = PATH_GPS_SERIAL;
  EXPECT_EQ(text.toStdString(), root() + "/dev/ttymxc2");
}

// A root made only of slashes counts as none, so paths stay as they are.
TEST_F(RootFolderTest, UnsetEmptyOrSlashMeansTheBoard) {
  for (const char* value : {"", "/", "//"}) {
    ::setenv("KELVRA_ROOT", value, 1);
    EXPECT_FALSE(RootFolder::isSimulation()) << value;
    EXPECT_EQ(RootFolder::resolve("/dev/sda1"), "/dev/sda1");
  }
  ::unsetenv("KELVRA_ROOT");
  EXPECT_EQ(PATH_CIRCUITI.str(), "/home/root/circuiti.txt");
  ::setenv("KELVRA_ROOT", "/tmp/x/", 1);
  // The root's trailing slash is dropped: "/tmp/x/" and "/home/root/circuiti.txt" join with a
  // single slash.
  EXPECT_EQ(PATH_CIRCUITI.str(), "/tmp/x/home/root/circuiti.txt");
}

TEST_F(RootFolderTest, TheStartLineSaysTheRootAndWhetherThisIsTheBoard) {
  struct Case {
    const char* what;
    const char* root;  // null: unset
    std::string line;
  } cases[] = {
      {"simulation", "/tmp/demo-root/",
       "Root folder /tmp/demo-root (KELVRA_ROOT): simulation, the board's paths lie under it and shell "
       "commands are logged, not run"},
      {"the board, unset", nullptr, "Root folder /: running on the board"},
      {"the board, slash", "/", "Root folder /: running on the board"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.root != nullptr)
      ::setenv("KELVRA_ROOT", c.root, 1);
    else
      ::unsetenv("KELVRA_ROOT");
    // The capture begins after the variable is set, and the whole list is compared: exactly one
    // line may be logged.
    const LogCapture log;
    RootFolder::logAtStart();
    EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
  }
}

TEST_F(RootFolderTest, SimulatedCommandsAreRecordedNotRun) {
  ShellCommand::clearRecorded();
  // A touch that really ran would create this file, so its absence shows that the command was only
  // recorded.
  const std::string marker = root() + "/ran";
  EXPECT_EQ(ShellCommand::run("touch " + marker), 0);
  EXPECT_EQ(ShellCommand::run("poweroff"), 0);
  EXPECT_FALSE(exists("/ran"));
  const std::vector<std::string> expected = {"touch " + marker, "poweroff"};
  EXPECT_EQ(ShellCommand::recorded(), expected);
  ShellCommand::clearRecorded();
  EXPECT_TRUE(ShellCommand::recorded().empty());
}

TEST(ShellQuote, OutsideTextStaysOneArgument) {
  EXPECT_EQ(ShellCommand::quote("plain"), "'plain'");
  EXPECT_EQ(ShellCommand::quote("a b;rm -rf /"), "'a b;rm -rf /'");
  // A single quote cannot be escaped inside single quotes, so the text is closed, an escaped quote
  // added and the text reopened: 'it', \', 's'.
  EXPECT_EQ(ShellCommand::quote("it's"), "'it'\\''s'");
  // Without the quotes an empty text would vanish from the command line instead of being an empty
  // argument.
  EXPECT_EQ(ShellCommand::quote(""), "''");
}

}  // namespace
