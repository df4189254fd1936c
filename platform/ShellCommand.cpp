#include "platform/ShellCommand.h"

#include <sys/wait.h>
#include <QDebug>
#include <cstdlib>
#include <mutex>

#include "platform/RootFolder.h"

namespace {

std::mutex& recordMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<std::string>& recordedLines() {
  static std::vector<std::string> lines;
  return lines;
}

}  // namespace

namespace ShellCommand {

int run(const std::string& line) {
  if (RootFolder::isSimulation()) {
    qDebug("SHELL: %s", line.c_str());
    std::lock_guard<std::mutex> lock(recordMutex());
    recordedLines().push_back(line);
    return 0;
  }
  const int status = std::system(line.c_str());
  if (status == -1) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quote(const std::string& argument) {
  std::string quoted = "'";
  for (char c : argument) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  quoted += "'";
  return quoted;
}

std::vector<std::string> recorded() {
  std::lock_guard<std::mutex> lock(recordMutex());
  return recordedLines();
}

void clearRecorded() {
  std::lock_guard<std::mutex> lock(recordMutex());
  recordedLines().clear();
}

}  // namespace ShellCommand
