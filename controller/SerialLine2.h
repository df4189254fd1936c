#pragma once

#include <QString>

// The controller's end of serial line 2, its command channel to the
// acquisition board: the one writer of the line. Every sentence ends with a
// carriage return and goes out padded with spaces to 60 characters, in one
// write, only while the line is open and not muted; nothing is queued or
// retried. The descriptor comes from the start-up thread, which opens the
// line; the line is never closed. GUI thread only.
class SerialLine2 {
 public:
  static constexpr int kLarghezza = 60;

  // The padding rule: a text shorter than the width loses its last
  // character (its carriage return), then gets spaces up to one short of
  // the width and a carriage return. Longer texts are left as they are.
  static QString paddaFrase(const QString& frase, int larghezza);

  // The line is open on this descriptor from now on.
  void apri(int descrittore);
  bool isAperta() const { return aperta_; }
  int descrittore() const { return descrittore_; }

  // Muted during a board firmware upload, which drives the line itself.
  void setMuto(bool muto) { muto_ = muto; }
  bool isMuto() const { return muto_; }

  // One sentence ending with "\r"; dropped while closed or muted. True only
  // when the whole padded sentence went out in its one write.
  bool invia(const QString& frase);
  // "\r" 15 times, one byte a write, while the line is open, muted or not:
  // it wakes the board's command reader before a software update.
  void inviaRitorniCarrello();

 private:
  bool aperta_ = false;
  bool muto_ = false;
  int descrittore_ = -1;
};
