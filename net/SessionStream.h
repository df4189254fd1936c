#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <string>
#include <vector>

// A session on its way to the PC, a piece at a time: pieces are written
// only while the link's send queue holds less than kInCoda bytes, so memory
// stays flat however large the session, and the GUI thread goes back to its
// event loop between pieces. The bytes are the lines of the part files in
// part order, each ended by a line feed: a line is sent up to a NUL byte in
// it, a last line without its line feed is not sent, and a part that does
// not open is skipped. Then the end line "FineDownloadFile\n".
class SessionStream {
 public:
  static constexpr qint64 kInCoda = 256 * 1024;
  static constexpr qint64 kPezzo = 64 * 1024;

  explicit SessionStream(std::vector<std::string> parti);

  // Writes while the queue allows; true once the end line is written.
  bool avanza(QIODevice& uscita);
  bool isFinito() const { return finito_; }

 private:
  // The next part that opens; false when none is left.
  bool apriProssima();
  // The complete lines of a piece read, as they go out.
  QByteArray righe(const QByteArray& letto);

  std::vector<std::string> parti_;
  std::size_t prossima_ = 0;
  QFile file_;
  // A line begun in the previous piece.
  QByteArray resto_;
  bool finito_ = false;
};
