/*
 * Checks how SerialLine2 pads sentences to sixty bytes, writes them and reports whether they went
 * out. Most tests use a pseudo-terminal: the controller's side writes through the descriptor given
 * to apri, and the board's side reads the bytes back. The last test also gives it plain files, to
 * provoke writes that fail or stop halfway.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <string>

#include "controller/SerialLine2.h"
#include "platform/PseudoTerminal.h"
#include "platform/SerialLine.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RootTest.h"

namespace {

// Spaces go in before the carriage return, which stays last: "$ERASE," is 7 characters, so 52
// spaces and the return make 60. An empty text gains a return as well.
TEST(SerialLine2Padding, ShortTextsReachSixtyLongOnesStayAsTheyAre) {
  const std::string long75 = std::string(74, 'X') + "\r";
  const std::string exact60 = std::string(59, 'Y') + "\r";
  const struct {
    const char* what;
    std::string in;
    std::string out;
  } cases[] = {
      {"erase", "$ERASE,\r", "$ERASE," + std::string(52, ' ') + "\r"},
      {"sixty", exact60, exact60},
      {"seventy-five", long75, long75},
      {"one character", "\r", std::string(59, ' ') + "\r"},
      {"empty", "", std::string(59, ' ') + "\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SerialLine2::paddaFrase(QString::fromStdString(c.in), 60).toStdString(), c.out);
  }
}

// The board's end of the line: what the controller wrote, as it arrived.
class SerialLine2Test : public RootTest {
 protected:
  // The board's end comes first, since line_ opens the same device path.
  void SetUp() override {
    RootTest::SetUp();
    ASSERT_TRUE(board_.open(root() + "/dev/ttymxc1"));
    ASSERT_TRUE(line_.open());
  }
  // Reads until nothing more comes, so each call returns only what arrived since the one before.
  std::string received() {
    std::string bytes;
    char buffer[512];
    long n = 0;
    while ((n = board_.read(buffer, sizeof buffer, 100)) > 0)
      bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
  }

  PseudoTerminal board_;
  SerialLine line_{root() + "/dev/ttymxc1"};
  SerialLine2 serial_;
};

TEST_F(SerialLine2Test, EverySentenceGoesOutSixtyBytesEndingInCarriageReturn) {
  serial_.invia("$ERASE,\r");
  EXPECT_EQ(received(), "") << "closed: dropped";
  serial_.apri(line_.descriptor());
  for (const char* sentence : {"$ERASE,\r", "$BST1\r", "$LER,4,7,\r"}) serial_.invia(sentence);
  const std::string bytes = received();
  // Three sentences of 60; a fourth would mean that the one sent while closed had been kept.
  ASSERT_EQ(bytes.size(), 180u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(bytes[i * 60 + 59], '\r') << i;
  EXPECT_EQ(bytes.substr(0, 7), "$ERASE,");
  EXPECT_EQ(bytes.substr(60, 5), "$BST1");
}

TEST_F(SerialLine2Test, MutedLineDropsSentencesButNotTheCarriageReturns) {
  serial_.apri(line_.descriptor());
  serial_.setMuto(true);
  serial_.invia("$ERASE,\r");
  serial_.inviaRitorniCarrello();
  // Only the 15 bare returns arrive, without a trace of the muted sentence.
  EXPECT_EQ(received(), std::string(15, '\r'));
  serial_.setMuto(false);
  serial_.invia("$FLAG_ON\r");
  EXPECT_EQ(received().size(), 60u);
}

// A sender says the sentence went out only when the board's line took all
// of it: closed, muted, refused and cut-short writes all answer false.
TEST_F(SerialLine2Test, ASentenceIsSentOnlyWhenTheWholeOfItWasWritten) {
  EXPECT_FALSE(serial_.invia("$ERASE,\r")) << "closed";
  serial_.apri(line_.descriptor());
  EXPECT_TRUE(serial_.invia("$ERASE,\r")) << "open";
  serial_.setMuto(true);
  EXPECT_FALSE(serial_.invia("$ERASE,\r")) << "muted";
  serial_.setMuto(false);

  const std::string file = root() + "/line.bin";
  // The first descriptor is read-only, so the write fails outright. The second starts from an
  // emptied file with a 30-byte size limit, so only half the sentence fits.
  const struct {
    const char* what;
    int flags;
    rlim_t limit;
  } refused[] = {
      {"a line that takes no writes", O_RDONLY | O_CREAT, RLIM_INFINITY},
      {"a line that takes 30 of the 60 bytes", O_WRONLY | O_CREAT | O_TRUNC, 30},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    const int fd = ::open(file.c_str(), c.flags, 0644);
    ASSERT_GE(fd, 0);
    SerialLine2 line;
    line.apri(fd);
    // Starts as true, so a false can come only from invia.
    bool sent = true;
    {
      // Kept to this block, so the limit covers the write alone and not the test's own output.
      const FileSizeLimit limit(c.limit);
      sent = line.invia("$ERASE,\r");
    }
    EXPECT_FALSE(sent);
    ::close(fd);
  }
}

}  // namespace
