/*
 * Runs command lines through the system shell on the board; in simulation it records them and
 * imitates the effect of those it recognises. A simulated line is split into words, and simulate
 * passes it on to Mount, CanBusAccess, SimWifiWorld or the power-off handler. runProgram takes
 * separate arguments instead: on the board it starts the program without a shell, and in
 * simulation it just records the line. The record is shared between threads under its own mutex.
 */
#include "platform/ShellCommand.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDebug>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/CanBusAccess.h"
#include "platform/Mount.h"
#include "platform/RootFolder.h"
#include "platform/SimWifiWorld.h"

namespace {

std::mutex& recordMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<std::string>& recordedLines() {
  static std::vector<std::string> lines;
  return lines;
}

std::function<void()>& powerOffHandler() {
  // Until another handler is set, a simulated power-off ends the Qt event loop, if there is an
  // application.
  static std::function<void()> handler = [] {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::exit(0);
  };
  return handler;
}

// The exit status mount(8) gives for a failed mount.
constexpr int kMountFailed = 32;

// The words of a line as the shell would split them, quotes removed.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> result;
  std::string word;
  // Tells an empty quoted word from no word at all: a "" b gives three words, while extra blanks
  // between words give none.
  bool inWord = false;
  char quote = 0;
  for (char c : line) {
    if (quote != 0) {
      if (c == quote)
        quote = 0;
      else
        word += c;
    } else if (c == '"' || c == '\'') {
      quote = c;
      inWord = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) result.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) result.push_back(word);
  return result;
}

bool underKernelFiles(const std::string& path) {
  return path.rfind("/proc/", 0) == 0 || path.rfind("/sys/", 0) == 0;
}

// The effect of a line inside the root folder; its exit status.
int simulate(const std::vector<std::string>& w) {
  if (w.empty()) return 0;
  // The third word is itself a command line, so it is split again and simulated in turn.
  if (w[0] == "sh" && w.size() == 3 && w[1] == "-c") return simulate(words(w[2]));
  if (w[0] == "poweroff" && w.size() == 1) {
    powerOffHandler()();
    return 0;
  }
  if (w[0] == "mount") {
    std::vector<std::string> operands;
    unsigned long flags = 0;
    for (std::size_t i = 1; i < w.size(); ++i) {
      // For "mount -t vfat -o nosuid,nodev DEV DIR" the options set the flags, the values after -t
      // and -o are skipped, and DEV and DIR remain as the two operands.
      if (w[i] == "-o" && i + 1 < w.size()) flags |= Mount::flagsOfOptions(w[i + 1]);
      if (w[i] == "-o" || w[i] == "-t")
        ++i;
      else
        operands.push_back(w[i]);
    }
    if (operands.size() != 2) return kMountFailed;
    return Mount::mount(operands[0], operands[1], "", flags) == 0 ? 0 : kMountFailed;
  }
  if (w[0] == "umount" && w.size() == 2) return Mount::unmount(w[1]) == 0 ? 0 : kMountFailed;
  if (w.size() >= 6 && w[0] == "ip" && w[1] == "link" && w[2] == "set" && w[3] == "up" && w[5] == "type") {
    bool listenOnly = false;
    // The setting is read as a pair of neighbouring words; a line without "listen-only on" turns
    // listen-only off.
    for (std::size_t i = 6; i + 1 < w.size(); ++i)
      listenOnly = listenOnly || (w[i] == "listen-only" && w[i + 1] == "on");
    CanBusAccess::setListenOnly(QString::fromStdString(w[4]), listenOnly);
    return 0;
  }
  int status = 0;
  // A true result means the line was handled there and status holds its exit status; otherwise the
  // checks go on.
  if (SimWifiWorld::run(w, status)) return status;
  if (w[0] == "echo" && w.size() >= 4 && w[w.size() - 2] == ">" && underKernelFiles(w.back())) {
    std::string text;
    // Joins the words between echo and ">": for "echo 1 > /sys/x" the text is "1". Only targets
    // under /proc/ and /sys/ are written.
    for (std::size_t i = 1; i + 2 < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
    const std::filesystem::path file(RootFolder::resolve(w.back()));
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::trunc);
    out << text << '\n';
    return out ? 0 : 1;
  }
  // A line that nothing above recognises has no effect and counts as a success.
  return 0;
}

}  // namespace

namespace ShellCommand {

int run(const std::string& line) {
  if (RootFolder::isSimulation()) {
    qDebug("SHELL: %s", line.c_str());
    {
      // The lock ends before simulate runs, so a power-off handler may call recorded() without a
      // deadlock.
      std::lock_guard<std::mutex> lock(recordMutex());
      recordedLines().push_back(line);
    }
    return simulate(words(line));
  }
  const int status = std::system(line.c_str());
  if (status == -1) return -1;
  // A command ended by a signal has no exit status and gives -1, as does a failure to start the
  // shell.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string lineOf(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += ' ';
    line += argument.find_first_of(" \t'\"") == std::string::npos ? argument : quote(argument);
  }
  return line;
}

int runProgram(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return -1;
  if (RootFolder::isSimulation()) {
    const std::string line = lineOf(arguments);
    qDebug("SHELL: %s", line.c_str());
    std::lock_guard<std::mutex> lock(recordMutex());
    recordedLines().push_back(line);
    // Unlike run, this does not simulate the command's effect: a recorded program always succeeds.
    return 0;
  }
  std::vector<char*> argv;
  // The pointers refer into arguments, which outlives the spawn; the cast is there because
  // posix_spawnp takes non-const pointers.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  // A signal may interrupt the wait, which is then resumed so the child is still reaped.
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Inside single quotes the shell takes everything literally except the quote itself, so that one
// is closed, escaped and reopened: it's becomes 'it'\''s'.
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

void setPowerOffHandler(std::function<void()> handler) { powerOffHandler() = std::move(handler); }

std::vector<std::string> recorded() {
  // The list is copied under the lock, so the caller's copy is unaffected by later commands.
  std::lock_guard<std::mutex> lock(recordMutex());
  return recordedLines();
}

void clearRecorded() {
  std::lock_guard<std::mutex> lock(recordMutex());
  recordedLines().clear();
}

}  // namespace ShellCommand
