// The benchmarks' report is theirs alone on standard output: the program's
// own log lines (printf, as on the board) go to standard error, so that a
// report asked for as JSON is JSON. Linked into every benchmark program.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <streambuf>

namespace {

// Standard output as the benchmark was given it, for std::cout alone.
class ReportStream : public std::streambuf {
 public:
  explicit ReportStream(int fd) : fd_(fd) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    std::streamsize done = 0;
    while (done < n) {
      const ssize_t w = ::write(fd_, s + done, static_cast<size_t>(n - done));
      if (w <= 0) break;
      done += w;
    }
    return done;
  }

 private:
  int fd_;
};

struct ReportOnStdout {
  ReportOnStdout() {
    std::fflush(stdout);
    const int report = ::dup(STDOUT_FILENO);
    if (report < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return;
    static ReportStream stream(report);
    std::cout.rdbuf(&stream);
  }
};
const ReportOnStdout kReportOnStdout;

}  // namespace
