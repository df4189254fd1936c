/*
 * Checks a start/stop journal through its file: each start appends a line break and S, an orderly
 * stop adds T to that line, and an existing file not ending in T means the last run was cut short.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "controller/OpenCloseJournal.h"
#include "tests/support/RootTest.h"

namespace {

class OpenCloseJournalTest : public RootTest {};

TEST_F(OpenCloseJournalTest, LastLineWithoutTheCloseMarkIsAnUncleanShutdown) {
  const struct {
    const char* what;
    // nullopt leaves the file absent, which counts as clean; an empty string creates an empty
    // file, which counts as unclean.
    std::optional<std::string> before;
    bool unclean;
    std::string after;
  } cases[] = {
      {"first start", std::nullopt, false, "\nS"},
      {"clean", "\nST\nST", false, "\nST\nST\nS"},
      {"power lost", "\nST\nS", true, "\nST\nS\nS"},
      {"empty file", "", true, "\nS"},
      {"ends with a line break", "\nST\n", true, "\nST\n\nS"},
      {"lower-case mark", "\nSt", true, "\nSt\nS"},
  };
  writeFile("/home/root/.keep", "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = std::string("/home/root/") + c.what + ".txt";
    if (c.before) writeFile(path, *c.before);
    const OpenCloseJournal journal(path);
    // Must be asked before segnaApertura(), whose trailing S would make even "\nST" look unclean.
    EXPECT_EQ(journal.chiusuraPrecedenteMancante(), c.unclean);
    journal.segnaApertura();
    EXPECT_EQ(readFile(path), c.after);
  }
}

TEST_F(OpenCloseJournalTest, OrderlyShutdownClosesTheLineOfThisStart) {
  writeFile("/home/root/apertureChiusure.txt", "");
  const OpenCloseJournal journal("/home/root/apertureChiusure.txt");
  journal.segnaApertura();
  journal.segnaChiusuraCorretta();
  EXPECT_EQ(readFile("/home/root/apertureChiusure.txt"), "\nST");
  // The same journal began on an empty file, so the answer follows the file's present content.
  EXPECT_FALSE(journal.chiusuraPrecedenteMancante());
}

}  // namespace
