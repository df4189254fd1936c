/*
 * Replaces a file in three steps: open creates a temporary file in the target's folder, write
 * fills it, and commit syncs it and renames it over the target. Errors in these steps go through
 * fail, which keeps the first error number and discards the temporary file, so later calls answer
 * false. The free functions run the whole sequence for a string or for the content of another
 * file.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDebug>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/Mount.h"
#include "platform/RootFolder.h"

namespace {

constexpr std::size_t kBlock = 16384;
constexpr mode_t kNewFileMode = 0644;
constexpr mode_t kPermissionBits = 07777;

// "/a/b" gives "/a" and "b", "/b" gives "/" and "b", and a bare "b" gives "." and "b".
void splitPath(const std::string& path, std::string& folder, std::string& name) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    folder = ".";
    name = path;
    return;
  }
  folder = slash == 0 ? "/" : path.substr(0, slash);
  name = path.substr(slash + 1);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string path) : path_(std::move(path)) {}

AtomicFileWriter::~AtomicFileWriter() {
  // Must come before the folder is closed, since the temporary file is removed through its
  // descriptor.
  discard();
  if (folder_ >= 0) ::close(folder_);
}

std::string AtomicFileWriter::errorText() const { return std::strerror(error_); }

// Callers pass errno as the argument, so it is read before discard can change it. A zero becomes
// EIO, because error_ at 0 means that nothing failed.
bool AtomicFileWriter::fail(int error) {
  if (error_ == 0) error_ = error != 0 ? error : EIO;
  discard();
  return false;
}

bool AtomicFileWriter::open() {
  if (fd_ >= 0 || error_ != 0) return false;
  std::string folder;
  splitPath(path_, folder, name_);
  const std::string temporary = name_ + ".new";
  // Every later step names the files through the folder: a folder renamed
  // or unmounted meanwhile cannot make them land anywhere else.
  folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) return fail(errno);
  ::unlinkat(folder_, temporary.c_str(), 0);
  const mode_t mode = mode_ >= 0 ? static_cast<mode_t>(mode_) & kPermissionBits : kNewFileMode;
  // O_EXCL makes sure that the file is newly created here: a file or link of that name that
  // appears after the removal makes the open fail.
  fd_ = ::openat(folder_, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd_ < 0) return fail(errno);
  // Set only once the file exists, so a failure before this point does not make discard remove a
  // file that this writer did not create.
  temporaryName_ = temporary;
  if (mode_ >= 0) {
    // Exactly these bits, whatever the umask left.
    if (::fchmod(fd_, mode) != 0) return fail(errno);
    if (RootFolder::isSimulation()) spaceLeft_ = Mount::simulatedSpaceLeft(path_);
    return true;
  }
  // The replaced file keeps its permission bits; a new one gets the usual
  // ones. Modes are only changed when they differ: a FAT key refuses most.
  struct stat old {};
  struct stat made {};
  // For example, an old file with 0600 and a temporary one made with 0644 lead to a change to
  // 0600. With no old file the test stops at the first call.
  if (::fstatat(folder_, name_.c_str(), &old, 0) == 0 && S_ISREG(old.st_mode) && ::fstat(fd_, &made) == 0 &&
      (made.st_mode & kPermissionBits) != (old.st_mode & kPermissionBits) &&
      ::fchmod(fd_, old.st_mode & kPermissionBits) != 0)
    return fail(errno);
  if (RootFolder::isSimulation()) spaceLeft_ = Mount::simulatedSpaceLeft(path_);
  return true;
}

bool AtomicFileWriter::write(const char* data, std::size_t size) {
  if (fd_ < 0) return false;
  if (RootFolder::isSimulation()) {
    struct stat info {};
    std::string folder, name;
    splitPath(path_, folder, name);
    // A key pulled out leaves its mount point pointing at nothing.
    if (::stat(folder.c_str(), &info) != 0) return fail(EIO);
    // The block is refused as a whole: with room for 100 bytes and 90 written, 20 more fail before
    // any is stored.
    if (spaceLeft_ >= 0 && static_cast<long long>(written_ + size) > spaceLeft_) return fail(ENOSPC);
  }
  // A write may take only part of the data: if 4 of 10 bytes go, the next round offers the other
  // 6.
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    if (n == 0) return fail(EIO);
    data += n;
    size -= static_cast<std::size_t>(n);
    written_ += static_cast<std::uint64_t>(n);
  }
  return true;
}

bool AtomicFileWriter::commit() {
  if (fd_ < 0) return false;
  // The data must be on the medium before the rename; otherwise a power cut could leave the name
  // on incomplete content.
  if (::fsync(fd_) != 0) return fail(errno);
  const int fd = fd_;
  // Cleared before the close, so that a failing close does not make discard close the same number
  // again.
  fd_ = -1;
  if (::close(fd) != 0) return fail(errno);
  if (::renameat(folder_, temporaryName_.c_str(), folder_, name_.c_str()) != 0) return fail(errno);
  ::fsync(folder_);
  temporaryName_.clear();
  return true;
}

void AtomicFileWriter::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporaryName_.empty()) ::unlinkat(folder_, temporaryName_.c_str(), 0);
  temporaryName_.clear();
}

bool writeFileAtomically(const std::string& path, const std::string& content) {
  int error = 0;
  return writeFileAtomically(path, content, error);
}

bool writeFileAtomically(const std::string& path, const std::string& content, int& error) {
  AtomicFileWriter writer(path);
  const bool replaced = writer.open() && writer.write(content.data(), content.size()) && writer.commit();
  error = writer.error();
  if (!replaced) qWarning("ERROR: cannot write %s: %s", path.c_str(), writer.errorText().c_str());
  ::sync();
  return replaced;
}

// Pass the mode as a literal or an unsigned: an int variable would select the overload above,
// which takes it as the place for the error number.
bool writeFileAtomically(const std::string& path, const std::string& content, unsigned mode) {
  AtomicFileWriter writer(path);
  writer.setMode(mode);
  const bool replaced = writer.open() && writer.write(content.data(), content.size()) && writer.commit();
  if (!replaced) qWarning("ERROR: cannot write %s: %s", path.c_str(), writer.errorText().c_str());
  ::sync();
  return replaced;
}

bool copyFileAtomically(const std::string& source, const std::string& destination, int& error) {
  error = 0;
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    error = errno;
    return false;
  }
  struct stat info {};
  if (::fstat(in, &info) != 0) {
    error = errno;
    ::close(in);
    return false;
  }
  AtomicFileWriter writer(destination);
  bool ok = writer.open();
  char block[kBlock];
  std::uint64_t read = 0;
  while (ok) {
    const ssize_t n = ::read(in, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      ok = false;
      break;
    }
    if (n == 0) break;
    read += static_cast<std::uint64_t>(n);
    ok = writer.write(block, static_cast<std::size_t>(n));
  }
  ::close(in);
  // A source that shrank while it was read (a key pulled out) is no copy.
  if (ok && read != static_cast<std::uint64_t>(info.st_size)) {
    error = EIO;
    ok = false;
  }
  if (ok) ok = writer.commit();
  if (!ok) {
    // An error of the source is already set here and takes precedence over the writer's.
    if (error == 0) error = writer.error();
    writer.discard();
  }
  return ok;
}
