/*
 * Points KELVRA_ROOT at a temporary folder for the length of a test and puts the earlier value
 * back afterwards. The file helpers join a board path straight onto that folder, so board paths
 * start with a slash.
 */
#include "tests/support/RootTest.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <fstream>
#include <sstream>

void RootTest::SetUp() {
  ASSERT_TRUE(folder_.isValid());
  const char* previous = std::getenv("KELVRA_ROOT");
  // Copied at once, since the setenv below may invalidate the pointer getenv gave.
  previousRoot_ = previous != nullptr ? previous : "";
  ::setenv("KELVRA_ROOT", folder_.path().toStdString().c_str(), 1);
}

void RootTest::TearDown() { ::setenv("KELVRA_ROOT", previousRoot_.c_str(), 1); }

std::string RootTest::root() const { return folder_.path().toStdString(); }

std::string RootTest::readFile(const std::string& boardPath) const {
  std::ifstream in(root() + boardPath, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void RootTest::writeFile(const std::string& boardPath, const std::string& content) const {
  const std::string path = root() + boardPath;
  // An ofstream creates the file but not the folders above it.
  QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
  std::ofstream out(path, std::ios::binary);
  out << content;
}

bool RootTest::exists(const std::string& boardPath) const {
  return QFileInfo::exists(QString::fromStdString(root() + boardPath));
}

void RootTest::blockSave(const std::string& boardPath, bool blocked) const {
  const QString nuovo = QString::fromStdString(root() + boardPath + ".new");
  // Unblocking uses rmdir, which fails when no folder is there. ASSERT_TRUE then records the
  // failure but returns only from this helper, so the calling test goes on.
  ASSERT_TRUE(blocked ? QDir().mkpath(nuovo) : QDir().rmdir(nuovo)) << boardPath;
}

std::string testData(const std::string& name) {
  std::ifstream in(std::string(KELVRA_TEST_DATA) + "/" + name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}
