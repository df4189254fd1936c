#pragma once

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <string>

// Each test gets a fresh, empty root folder standing for the board's file
// system; board paths resolve under it for the length of the test.
class RootTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The root folder itself, without a trailing slash.
  std::string root() const;
  // The file at a board path under the root: its whole content, or "" if absent.
  std::string readFile(const std::string& boardPath) const;
  // Writes a file at a board path under the root, creating its folders.
  void writeFile(const std::string& boardPath, const std::string& content) const;
  bool exists(const std::string& boardPath) const;
  // While blocked, every save of the file at a board path fails, whoever
  // runs the test: a folder stands where the save writes its new file.
  void blockSave(const std::string& boardPath, bool blocked = true) const;

 private:
  QTemporaryDir folder_;
  std::string previousRoot_;
};

// A fixture file under tests/data, read whole.
std::string testData(const std::string& name);
