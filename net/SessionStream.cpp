/*
 * Streams part files to a device as whole lines: avanza() opens them through apriProssima(), reads
 * blocks and passes each to righe(), which holds an unfinished line back until the next block
 * completes it.
 */
#include "net/SessionStream.h"

#include <utility>

SessionStream::SessionStream(std::vector<std::string> parti) : parti_(std::move(parti)) {}

bool SessionStream::apriProssima() {
  file_.close();
  // Drops the unfinished last line of the part before, which would otherwise run into the next
  // part's first line.
  resto_.clear();
  while (prossima_ < parti_.size()) {
    file_.setFileName(QFile::decodeName(parti_[prossima_++].c_str()));
    if (file_.open(QIODevice::ReadOnly)) return true;
  }
  return false;
}

QByteArray SessionStream::righe(const QByteArray& letto) {
  const QByteArray dati = resto_.isEmpty() ? letto : resto_ + letto;
  QByteArray uscita;
  uscita.reserve(dati.size());
  int inizio = 0;
  int nul = dati.indexOf('\0');
  for (int fine = dati.indexOf('\n'); fine >= 0; fine = dati.indexOf('\n', inizio)) {
    // Searched again only once the NUL found lies behind this line; "ab\0cd\n" goes out as "ab\n".
    if (nul >= 0 && nul < inizio) nul = dati.indexOf('\0', inizio);
    uscita.append(dati.constData() + inizio, (nul >= 0 && nul < fine ? nul : fine) - inizio);
    uscita.append('\n');
    inizio = fine + 1;
  }
  resto_ = dati.mid(inizio);
  return uscita;
}

bool SessionStream::avanza(QIODevice& uscita) {
  while (!finito_ && uscita.bytesToWrite() < kInCoda) {
    if (!file_.isOpen() && !apriProssima()) {
      uscita.write("FineDownloadFile\n");
      finito_ = true;
      break;
    }
    const QByteArray letto = file_.read(kPezzo);
    if (letto.isEmpty()) {
      // The end of this part: a last line without its line feed stays behind.
      file_.close();
      continue;
    }
    uscita.write(righe(letto));
  }
  return finito_;
}
