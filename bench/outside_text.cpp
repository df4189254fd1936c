// Text that comes from outside, at its worst: a mail subject of encoded-word
// openings that never close (as anyone who knows the address can send), the
// header block that carries it, and a flood of line feeds into the line
// buffer of the data-exchange server and the mail clients. The time per byte
// stays flat as the input grows: every one is linear.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <vector>

#include "net/LineBuffer.h"
#include "net/mail/ImapSyntax.h"

namespace {

QByteArray openings(int bytes) {
  QByteArray field;
  while (field.size() < bytes) field += "=?a?B? ";
  return field;
}

// The subject field alone, decoded.
void BM_DecodeSubjectOfOpenings(benchmark::State& state) {
  const QByteArray field = openings(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ImapSyntax::decodificaCampo(field));
  state.SetBytesProcessed(state.iterations() * field.size());
}
BENCHMARK(BM_DecodeSubjectOfOpenings)->Arg(50 << 10)->Arg(200 << 10)->Arg(600 << 10);

// The fetched header as the mail reader takes it: the subject folded into
// lines of 70 bytes, then the sender.
void BM_ReadHeaderOfOpenings(benchmark::State& state) {
  const QByteArray field = openings(static_cast<int>(state.range(0)));
  std::vector<QByteArray> lines = {"* 3 FETCH (BODY[HEADER.FIELDS (SUBJECT FROM)] {1}\r\n"};
  lines.push_back("Subject: 1234 " + field.left(70) + "\r\n");
  for (int i = 70; i < field.size(); i += 70) lines.push_back(" " + field.mid(i, 70) + "\r\n");
  lines.push_back("From: Box <box@team.test>\r\n");
  lines.push_back(")\r\n");
  for (auto _ : state) {
    ImapSyntax::LettoreIntestazione reader;
    for (const QByteArray& line : lines) reader.aggiungi(line);
    benchmark::DoNotOptimize(reader.leggi());
  }
  state.SetBytesProcessed(state.iterations() * field.size());
}
BENCHMARK(BM_ReadHeaderOfOpenings)->Arg(50 << 10)->Arg(200 << 10)->Arg(600 << 10);

// Line feeds alone, as a peer floods them, appended in pieces of the given
// size (the server reads 64 KB at a time) and taken line by line.
void BM_LineFeedFlood(benchmark::State& state) {
  const QByteArray flood(static_cast<int>(state.range(0)), '\n');
  const int piece = static_cast<int>(state.range(1));
  for (auto _ : state) {
    LineBuffer lines("\n", 64 * 1024);
    QByteArray line;
    int taken = 0;
    for (int i = 0; i < flood.size(); i += piece) {
      lines.append(flood.constData() + i, std::min(piece, flood.size() - i));
      while (lines.next(line)) ++taken;
    }
    benchmark::DoNotOptimize(taken);
  }
  state.SetBytesProcessed(state.iterations() * flood.size());
}
BENCHMARK(BM_LineFeedFlood)
    ->Args({256 << 10, 64 << 10})
    ->Args({1 << 20, 64 << 10})
    ->Args({4 << 20, 64 << 10})
    ->Args({1 << 20, 1 << 20})
    ->Args({4 << 20, 4 << 20});

}  // namespace
