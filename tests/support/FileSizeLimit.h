#pragma once

#include <sys/resource.h>
#include <csignal>

// A full store, in-process: while it lives, no regular file of this process
// grows past `bytes`. A write that crosses the limit is cut short and the
// next one fails (EFBIG), as on a medium that fills mid-write; the signal the
// kernel sends for it is ignored. The limit is the process's: tests that use
// it run in a process of their own (one per test under ctest).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = SIG_DFL;
};
