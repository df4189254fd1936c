/*
 * Feeds LineBuffer byte pieces as a link would deliver them and checks the lines it cuts, the
 * lines it drops and the work it does. Each test appends a piece and then calls next() until it
 * returns false, so finished lines are taken out before more bytes arrive. A line longer than the
 * cap given at construction is discarded up to its end and counted once.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <vector>

#include "net/LineBuffer.h"

namespace {

TEST(LineBufferTest, LinesAsTheLinksCutThem) {
  const QByteArray wifi = "\n";
  const QByteArray cavo = "\r\n";
  const struct {
    const char* what;
    QByteArray terminatori;
    // The cap counts the line's end too: with 4, "abc\n" fits exactly and "abcd\n", at 5 bytes, is
    // dropped.
    int cap;
    std::vector<QByteArray> pezzi;
    std::vector<QByteArray> righe;
    // Counts lines, not pieces: "abcde", "fgh" and "ij\n" are one dropped line.
    int scartate;
  } casi[] = {
      {"a line keeps its LF", wifi, 64, {"ListaFile\n"}, {"ListaFile\n"}, 0},
      {"two lines in one piece", wifi, 64, {"a\nb\n"}, {"a\n", "b\n"}, 0},
      {"a line over three pieces", wifi, 64, {"Lis", "taF", "ile\n"}, {"ListaFile\n"}, 0},
      {"no line before its end", wifi, 64, {"ListaFile"}, {}, 0},
      {"CR is no end on WiFi", wifi, 64, {"a\rb\n"}, {"a\rb\n"}, 0},
      {"CR and LF end a cable line", cavo, 64, {"a\rb\n"}, {"a\r", "b\n"}, 0},
      {"CR LF: a line and an LF alone", cavo, 64, {"a\r\n"}, {"a\r", "\n"}, 0},
      {"a NUL ends the text", wifi, 64, {QByteArray("Ready\0junk\n", 11)}, {"Ready"}, 0},
      {"the cap is the longest line", wifi, 4, {"abc\n"}, {"abc\n"}, 0},
      {"a longer line goes whole", wifi, 4, {"abcd\nok\n"}, {"ok\n"}, 1},
      {"its rest too, when it came in pieces", wifi, 4, {"abcde", "fgh", "ij\nok\n"}, {"ok\n"}, 1},
      {"the rest's end in a piece of its own", wifi, 4, {"abcde", "\n", "ok\n"}, {"ok\n"}, 1},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    LineBuffer linee(c.terminatori, c.cap);
    std::vector<QByteArray> righe;
    for (const QByteArray& pezzo : c.pezzi) {
      linee.append(pezzo);
      for (QByteArray r; linee.next(r);) righe.push_back(r);
    }
    EXPECT_EQ(righe, c.righe);
    EXPECT_EQ(linee.takeDropped(), c.scartate);
  }
}

TEST(LineBufferTest, ASenderThatNeverEndsALineHoldsNoMoreThanTheCap) {
  LineBuffer linee("\n", 1024);
  QByteArray r;
  for (int i = 0; i < 1000; ++i) {
    linee.append(QByteArray(1000, 'x'));
    EXPECT_FALSE(linee.next(r));
    // What is held may exceed the cap by the piece just appended, at most 1024 + 1000 bytes,
    // although a million arrive in all.
    ASSERT_LE(linee.pending(), 1024 + 1000);
  }
  // "tail" still belongs to the endless line, so its line feed closes the dropped one and the next
  // line is whole again.
  linee.append("tail\nListaFile\n");
  ASSERT_TRUE(linee.next(r));
  EXPECT_EQ(r, "ListaFile\n");
  EXPECT_EQ(linee.takeDropped(), 1);
}

// Whatever the stream and however it is cut, each byte costs a bounded
// amount of work: a flood of line feeds costs what its length costs.
TEST(LineBufferTest, TheWorkIsLinearInWhatArrives) {
  const auto ripetuto = [](const QByteArray& pezzo, int volte) {
    QByteArray tutto;
    for (int i = 0; i < volte; ++i) tutto += pezzo;
    return tutto;
  };
  const struct {
    const char* what;
    QByteArray flusso;
    int pezzo;  // bytes appended at a time
    int righe;
  } casi[] = {
      {"line feeds in one piece", QByteArray(200000, '\n'), 200000, 200000},
      {"line feeds 64 KB at a time", QByteArray(200000, '\n'), 65536, 200000},
      {"short lines in one piece", ripetuto("ab\n", 70000), 210000, 70000},
      {"a byte at a time", ripetuto("Traguardi\n", 5000), 1, 5000},
      {"lines over the cap among short ones", ripetuto(QByteArray(300, 'x') + "\nok\n", 500), 7, 500},
      {"one line that never ends", QByteArray(200000, 'x'), 1000, 0},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    LineBuffer linee("\n", 256);
    int righe = 0;
    for (int i = 0; i < c.flusso.size(); i += c.pezzo) {
      // mid() shortens the last piece: 200000 bytes taken 65536 at a time end with a piece of
      // 3392.
      linee.append(c.flusso.mid(i, c.pezzo));
      for (QByteArray r; linee.next(r);) ++righe;
    }
    EXPECT_EQ(righe, c.righe);
    // At most four units of work per byte, so 800000 for 200000 line feeds. Shifting the remaining
    // bytes down after every line would take about 20 billion moves.
    EXPECT_LE(linee.work(), 4 * qint64(c.flusso.size()));
  }
}

}  // namespace
