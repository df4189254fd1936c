#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes a file so that its name only ever shows a complete content: the
// bytes go to a temporary file beside it ("NAME.new"), every write checked,
// the file is synced and then renamed over NAME, keeping the permission bits
// of the file it replaces (a new file gets 0644 less the umask). The board
// loses power with the ignition key and the USB key may be pulled at any
// time: a failure at any step removes the temporary file (when the medium
// still allows it) and leaves the old file as it was. GUI or worker thread;
// one writer per file.
//
// Simulation (a root other than "/"): a write to a folder that has gone (a
// USB key pulled while mounted) fails with EIO, as on the board; a simulated
// device may have a capacity (Mount::simulatedSpaceLeft), past which writes
// fail with ENOSPC.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::string path);
  // Discards an uncommitted temporary file.
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // The file gets exactly these permission bits, whatever the file it
  // replaces had (a secret, a script only root may run). Before open().
  void setMode(unsigned mode) { mode_ = static_cast<int>(mode); }
  // Creates the temporary file (an old one is replaced). False on failure.
  bool open();
  // Writes all bytes or fails; false after any failure.
  bool write(const char* data, std::size_t size);
  // Syncs, renames over the file, syncs its folder. False on failure, the
  // temporary file then removed.
  bool commit();
  // Removes the temporary file; the file keeps its old content.
  void discard();

  std::uint64_t written() const { return written_; }
  // The error number of the first failure (0 while none).
  int error() const { return error_; }
  std::string errorText() const;
  const std::string& path() const { return path_; }

 private:
  bool fail(int error);

  std::string path_;
  std::string name_;
  std::string temporaryName_;
  int folder_ = -1;
  int fd_ = -1;
  int error_ = 0;
  int mode_ = -1;
  std::uint64_t written_ = 0;
  // Simulation: bytes the device may still take, negative for no limit.
  long long spaceLeft_ = -1;
};

// Replaces the file at path with content as a whole (AtomicFileWriter), then
// syncs the file systems. Logs and answers false when the file could not be
// replaced; the old file is then left as it was.
bool writeFileAtomically(const std::string& path, const std::string& content);
// The same, with the error number of the failure in error (0 on success),
// for callers that tell the rider why a file could not be written.
bool writeFileAtomically(const std::string& path, const std::string& content, int& error);
// The same with the file's permission bits set to mode (AtomicFileWriter::setMode).
bool writeFileAtomically(const std::string& path, const std::string& content, unsigned mode);

// Copies the file at source to destination through AtomicFileWriter in
// blocks, checking that every byte of the source arrived (a source cut
// short, or read with an error, fails the copy). False with the error
// number in error, and nothing at destination but what was there before.
bool copyFileAtomically(const std::string& source, const std::string& destination, int& error);
