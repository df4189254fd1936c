#pragma once

#include <QThread>
#include <atomic>

// The reader of serial line 2 during a board firmware upload: the board's
// one-byte requests, 'a' for the next item and 'b' when it has finished;
// other bytes are ignored. Started by its constructor; it ends on 'b', on a
// line that fails or closes (never taken for a request), or when ferma asks,
// so that at most one reader takes the board's bytes.
class FirmwareThread : public QThread {
  Q_OBJECT
 public:
  explicit FirmwareThread(int fd);
  // Stops and waits for the loop.
  ~FirmwareThread() override;

  // Ends the loop within one poll period and waits for it.
  void ferma();

 signals:
  void avanzaRiga();
  // 'b' from the board: the upload is over on its side.
  void smontaChiavetta();
  // The line failed or was closed: no further request can come.
  void letturaFallita();

 protected:
  void run() override;

 private:
  const int fd_;
  std::atomic<bool> fermo_{false};
};
