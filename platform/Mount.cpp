/*
 * Mounts and unmounts through the system calls or, in simulation, by swapping folders under the
 * root. A simulated mount renames the mount point's folder to a hidden sibling, puts a symlink to
 * the device's folder in its place and adds a line to the table file; unmounting reverses this.
 * The table file is the sole record of what is mounted, read afresh for an operation and rewritten
 * whole. The functions in namespace Mount therefore take the table mutex, and the simulated
 * helpers expect it to be held already.
 */
#include "platform/Mount.h"

#include <sys/mount.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/RootFolder.h"

namespace fs = std::filesystem;

namespace {

// mount() hands its flags to the system call unchanged, so the header's own constants must equal
// the kernel's; a mismatch stops the build here.
static_assert(Mount::kNoSetUserId == MS_NOSUID, "mount flag");
static_assert(Mount::kNoDevices == MS_NODEV, "mount flag");
static_assert(Mount::kNoExec == MS_NOEXEC, "mount flag");
static_assert(Mount::kLegacyMagic == MS_MGC_VAL, "mount magic");

// Threads of one process mount one at a time; the table file is shared with
// other processes, which mount other things.
std::mutex& tableMutex() {
  // Not recursive: simulatedMount and simulatedUnmount run with it held and must not lock it
  // again.
  static std::mutex mutex;
  return mutex;
}

struct Entry {
  std::string device;
  std::string target;
  std::string options;
};

// The order here is the order of the names in optionsText: flags 0x8 | 0x2 give "nosuid,noexec".
const struct {
  unsigned long flag;
  const char* name;
} kOptions[] = {{Mount::kNoSetUserId, "nosuid"}, {Mount::kNoDevices, "nodev"}, {Mount::kNoExec, "noexec"}};

// Table entries are compared as text, so "/media/usb/" and "/media/usb" must become the same
// string. The size test leaves "/" itself whole.
std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

fs::path tablePath() { return fs::path(RootFolder::resolve("/etc/mtab")); }

std::vector<Entry> readTable() {
  std::vector<Entry> entries;
  std::ifstream in(tablePath());
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Entry entry;
    // A line without both a device and a target is skipped. A missing table file yields no lines
    // at all, which reads as nothing mounted.
    if (!(fields >> entry.device >> entry.target)) continue;
    if (!(fields >> entry.options)) entry.options = "-";
    entries.push_back(entry);
  }
  return entries;
}

void writeTable(const std::vector<Entry>& entries) {
  std::error_code ignored;
  fs::create_directories(tablePath().parent_path(), ignored);
  std::ofstream out(tablePath(), std::ios::trunc);
  for (const Entry& entry : entries)
    out << entry.device << ' ' << entry.target << ' ' << entry.options << '\n';
}

// Where the mount point's own folder waits while a device is mounted on it.
fs::path hiddenPath(const fs::path& mountPoint) {
  // "/media/usb" waits as "/media/.usb.mountpoint". Staying in the same parent keeps the move a
  // plain rename. The path must have no trailing slash, or filename() would be empty.
  return mountPoint.parent_path() / ("." + mountPoint.filename().string() + ".mountpoint");
}

int simulatedMount(const std::string& device, const std::string& target, unsigned long flags) {
  const std::string boardTarget = withoutTrailingSlash(target);
  const fs::path point(RootFolder::resolve(boardTarget));
  const fs::path source(RootFolder::resolve(withoutTrailingSlash(device)));
  std::vector<Entry> table = readTable();
  // Refused before anything is renamed: a second mount on the same target would otherwise move the
  // first one's symlink to the hidden name.
  for (const Entry& entry : table)
    if (entry.target == boardTarget) return EBUSY;
  std::error_code error;
  if (!fs::is_directory(source, error) || !fs::is_directory(point, error)) return ENOENT;
  fs::rename(point, hiddenPath(point), error);
  if (error) return error.value();
  fs::create_directory_symlink(source, point, error);
  // The mount point has already been moved away, so it is put back before the failure is reported;
  // the table has not been touched yet.
  if (error) {
    std::error_code ignored;
    fs::rename(hiddenPath(point), point, ignored);
    return error.value();
  }
  const std::string options = Mount::optionsText(flags);
  table.push_back({withoutTrailingSlash(device), boardTarget, options.empty() ? "-" : options});
  writeTable(table);
  return 0;
}

int simulatedUnmount(const std::string& targetOrDevice) {
  const std::string name = withoutTrailingSlash(targetOrDevice);
  std::vector<Entry> table = readTable();
  for (auto it = table.begin(); it != table.end(); ++it) {
    // The first entry whose target or device matches is taken, so either name works.
    if (it->target != name && it->device != name) continue;
    const fs::path point(RootFolder::resolve(it->target));
    std::error_code error;
    // Removes the symlink, not the device's folder behind it. The rename then overwrites this
    // call's error, so the result tells whether the mount point's own folder came back. The entry
    // leaves the table in both cases.
    fs::remove(point, error);
    fs::rename(hiddenPath(point), point, error);
    table.erase(it);
    writeTable(table);
    return error ? error.value() : 0;
  }
  return EINVAL;
}

}  // namespace

namespace Mount {

int mount(const std::string& device, const std::string& target, const std::string& type,
          unsigned long flags) {
  if (RootFolder::isSimulation()) {
    std::lock_guard<std::mutex> lock(tableMutex());
    return simulatedMount(device, target, flags);
  }
  if (::mount(device.c_str(), target.c_str(), type.c_str(), flags, "") == 0) return 0;
  return errno;
}

int unmount(const std::string& target) {
  if (RootFolder::isSimulation()) {
    std::lock_guard<std::mutex> lock(tableMutex());
    return simulatedUnmount(target);
  }
  if (::umount(target.c_str()) == 0) return 0;
  return errno;
}

std::string errorText(int error) { return std::strerror(error); }

std::string optionsText(unsigned long flags) {
  std::string text;
  for (const auto& option : kOptions) {
    if ((flags & option.flag) == 0) continue;
    if (!text.empty()) text += ',';
    text += option.name;
  }
  return text;
}

unsigned long flagsOfOptions(const std::string& options) {
  unsigned long flags = 0;
  std::istringstream names(options);
  for (std::string name; std::getline(names, name, ',');)
    for (const auto& option : kOptions)
      if (name == option.name) flags |= option.flag;
  return flags;
}

void unmountAllSimulated() {
  if (!RootFolder::isSimulation()) return;
  std::lock_guard<std::mutex> lock(tableMutex());
  // The table is read again each round because simulatedUnmount rewrites it; the lock is held for
  // the whole loop.
  while (true) {
    const std::vector<Entry> table = readTable();
    if (table.empty()) break;
    simulatedUnmount(table.front().target);
  }
}

long long simulatedSpaceLeft(const std::string& path) {
  if (!RootFolder::isSimulation()) return -1;
  std::vector<Entry> table;
  {
    // The lock covers just the table read, so a long walk over the device's files does not hold up
    // other mounts.
    std::lock_guard<std::mutex> lock(tableMutex());
    table = readTable();
  }
  for (const Entry& entry : table) {
    // The added slash keeps a mount at "/media/usb" from claiming files under "/media/usb2".
    const std::string point = RootFolder::resolve(entry.target) + "/";
    if (path.compare(0, point.size(), point) != 0) continue;
    const fs::path device(RootFolder::resolve(entry.device));
    std::ifstream in(device.string() + ".capacity");
    long long capacity = -1;
    // A missing, unreadable or negative capacity means no limit.
    if (!(in >> capacity) || capacity < 0) return -1;
    // Stepped with an error code: a folder removed meanwhile by another
    // thread or by boardsim ends the count instead of throwing out of the
    // writer that asked.
    std::error_code walk;
    long long used = 0;
    for (fs::recursive_directory_iterator file(device, walk), end; !walk && file != end;
         file.increment(walk)) {
      // A file that vanishes between being listed and being measured is left out of the sum.
      std::error_code gone;
      const std::uintmax_t size = file->is_regular_file(gone) ? file->file_size(gone) : 0;
      if (!gone) used += static_cast<long long>(size);
    }
    // With a capacity of 1000 and files of 300 and 200 bytes, 500 is left; with 1200 bytes used
    // the answer is 0, since a negative one would mean no limit.
    return capacity > used ? capacity - used : 0;
  }
  return -1;
}

}  // namespace Mount
