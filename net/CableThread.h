#pragma once

#include <QByteArray>
#include <QMutex>
#include <QReadWriteLock>
#include <QString>
#include <QThread>
#include <atomic>
#include <string>

#include "core/RepeatedLog.h"
#include "core/RepeatedLogs.h"
#include "net/LineBuffer.h"

// The PC application's USB serial cable: owns the device, opens it and opens
// it again when it goes, cuts what arrives into lines (ended by CR or LF)
// and hands the lines it knows to the data-exchange server through queued
// signals: settings lines and command lines, each with its terminator.
// Other lines are dropped. A line longer than 10000 bytes is dropped whole
// (its rest too, up to its line end); every opening starts with an empty
// line, so a line cut by a pulled cable is never glued to the next; a read
// error is a pulled cable. Each command word received is logged at most once
// a second (with the count of those that were not), each line cut to its
// beginning.
//
// A line handed on is the only one out: the next is handed on, and the
// device read again, once its receiver calls rigaEseguita() and the
// replies queued meanwhile have left. So the PC's own flow holds what it
// sends while the dashboard is busy or the PC reads slowly, the dashboard
// takes its commands at the pace it serves them, and no queue grows with
// what the PC sends. With nobody connected to the two signals, lines are
// not held.
//
// The replies leave in this thread too: scriviFrase only queues them, so a
// PC side that does not read never holds the GUI thread. A reply goes out
// whole or cut where the queue could take no more, its later lines dropped
// too. It runs until the process ends (a test ends it by deleting the
// object).
class CableThread : public QThread {
  Q_OBJECT

 public:
  static constexpr int kBufferMax = 10000;
  static constexpr unsigned long kAttesaMs = 1000;
  // A reply line that would queue beyond this is dropped with the rest of
  // its reply: the PC side is not reading (while it reads, the queue holds
  // one line's replies).
  static constexpr int kCodaMax = 4 * 1024 * 1024;

  // The device under the root folder, and the time between attempts to open
  // it and after an opening (1 s on the board). The owner starts the thread
  // once its signals are connected, so that the first opening is heard.
  explicit CableThread(std::string dispositivo, unsigned long attesaMs = kAttesaMs);
  CableThread();
  ~CableThread() override;

  // Opens the device read-write, not as the controlling terminal, and sets
  // its line; true when it is open.
  bool apriCavo(const std::string& dispositivo);
  bool isCollegato() const;
  // The line handed on last has been run (any thread may call it).
  void rigaEseguita();
  // Reply bytes queued and not yet handed to the device.
  int inAttesa() const;

  // Whether a line is one of the cable's settings lines or commands.
  static bool isRigaSettaggi(const QByteArray& riga);
  static bool isComando(const QByteArray& riga);

 public slots:
  // The text as UTF-8 followed by CR, when the cable is connected; else
  // dropped.
  void scriviFrase(QString frase);

 signals:
  void settingsArrived(QString s);
  void commandArrived(QString s);
  void cavoCollegato();
  void cavoScollegato();
  void aggiornaSfondo();

 protected:
  void run() override;

 private:
  // Reads and writes until the device goes or the thread ends.
  void servi();
  // No line out, and its replies gone.
  bool libero() const;
  // Hands on the lines read, up to the first that is held.
  void consegna();
  void riga(const QByteArray& riga);
  bool scrivi();
  void chiudi();
  void sveglia();
  // Sleeps ms; returns early when the thread ends.
  void attendi(unsigned long ms);

  const std::string dispositivo_;
  const unsigned long attesaMs_;
  int fd_ = -1;
  int sveglia_[2] = {-1, -1};
  std::atomic<bool> fine_{false};
  mutable QReadWriteLock lock_;
  bool collegato_ = false;
  // A line handed on and not run yet.
  std::atomic<bool> inCorso_{false};
  mutable QMutex codaMutex_;
  QByteArray coda_;
  // The reply being queued is being dropped, from the line that did not fit
  // to its end: told once a reply, and that at most once a second (under
  // codaMutex_).
  bool scartando_ = false;
  RepeatedLog logScarto_{"ATTENZIONE: cavo: il PC non legge, risposte scartate"};
  LineBuffer linee_{"\r\n", kBufferMax};
  // What the PC's lines make this thread log, by kind; used by this thread only.
  RepeatedLogs log_;
};
