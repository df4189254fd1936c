#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/PseudoTerminal.h"

// The acquisition board's end of serial line 2: a pseudo-terminal linked at
// "/dev/ttymxc1" under the root folder. Every sentence the dashboard sends
// (the bytes up to each carriage return) goes to the log, one line each:
//   <ms since the simulator started> <length with the CR> <text without the CR>
// The line can be opened late and closed at any time, as a board whose
// serial port is missing or goes away.
//
// The board's bootloader: the sentence "Bootloader Kelvra" starts it. It
// answers 'a' to ask for each item, reads the Intel HEX records that follow
// one by one (a record's length tells where it ends; the line breaks between
// them are skipped), checks each checksum, and after the end record answers
// 'a' once more and then 'b', and leaves. A damaged record is answered with
// 'b'. Every byte received while it runs is kept in the image file (the
// file's lines without their line feeds), so that a test can compare it
// with the file sent. On request it stays silent from one item on (0: the
// command itself) or gives up ('b') at one record.
class SimulatedSerial2 {
 public:
  SimulatedSerial2(const std::string& root, const std::string& logPath);
  ~SimulatedSerial2();
  SimulatedSerial2(const SimulatedSerial2&) = delete;
  SimulatedSerial2& operator=(const SimulatedSerial2&) = delete;

  // The first call opens at once and answers whether it worked; later calls
  // (scenario events) take effect within 50 ms.
  bool apri();
  void chiudi();
  bool isAperta() const { return aperta_; }
  // Before apri: the image file, and the bootloader's misbehaviour
  // (-1/0: none).
  void setImmagineFirmware(const std::string& percorso) { immagine_ = percorso; }
  void setBootloaderSilenteDa(int elemento) { silenteDa_ = elemento; }
  void setBootloaderFallisceA(int record) { fallisceA_ = record; }
  const std::string& percorso() const { return percorso_; }

 private:
  void leggi();
  void registra(const std::string& frase);
  void avviaBootloader();
  void bootloader(char byte);
  void rispondi(char byte);

  const std::string percorso_;
  const std::string logPath_;
  const std::chrono::steady_clock::time_point avvio_;
  std::FILE* log_ = nullptr;
  PseudoTerminal terminale_;
  std::atomic<bool> voluta_{false};
  std::atomic<bool> aperta_{false};
  std::atomic<bool> fine_{false};
  std::thread lettore_;
  std::string frase_;
  std::string immagine_;
  int silenteDa_ = -1;
  int fallisceA_ = 0;
  // The bootloader's state (the reader thread's only).
  bool inBootloader_ = false;
  std::FILE* ricevuto_ = nullptr;
  std::string record_;
  int records_ = 0;
  std::chrono::steady_clock::time_point fineAlle_{};
  bool fineInAttesa_ = false;
};
