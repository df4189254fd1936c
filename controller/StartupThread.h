#pragma once

#include <QReadWriteLock>
#include <QString>
#include <QThread>
#include <memory>

#include "acquisition/AttesaInterrompibile.h"
#include "platform/SerialLine.h"

class DataFileManager;
class FileVideoManager;
class TrackManager;

// The slow part of the start, off the GUI thread: the circuit library, the
// first attempt at serial line 2, the data-file and video-file indexes and
// the WLAN check,
// each announced by its signal; caricamentoTerminato starts the controller's
// finishing stages. A serial line 2 that does not open holds nothing up: the
// thread goes on with the rest and keeps trying the line every 2 s after
// it, without limit, until it opens. The thread then ends; the line stays
// open for the controller.
class StartupThread : public QThread {
  Q_OBJECT
 public:
  // The controller's pointer members that run fills. The two file indexes
  // exist already (created empty; the video index may be absent); the
  // library is created here.
  StartupThread(TrackManager** libreria, DataFileManager** fileManager, FileVideoManager** video = nullptr);
  // Interrupts the waits and ends the thread (the program never does).
  ~StartupThread() override;

  // Waits of the board: between attempts at the line and after it opens,
  // and around the USB hub's reset. Tests shorten them.
  void setAttese(unsigned long serialeMs, unsigned long hubMs);

  bool apriSeriale(const QString& percorso);
  void chiudiSeriale();
  bool isSeriale2Aperta() const;

  // The library of the circuits file (records that cannot be read skipped,
  // and the file then kept beside it as circuiti.txt.danneggiato, as is a
  // file too large to be read), the SD backup when the file gives no
  // circuit, else an empty one; the log says which.
  static TrackManager* caricaCircuiti();

 signals:
  void circuitiCaricati();
  void fileManagerCaricati();
  void caricamentoTerminato();
  void seriale2Aperta(int dev);

 protected:
  void run() override;

 private:
  // One attempt; on success waits, logs and emits seriale2Aperta.
  bool tentaSeriale2();
  void controllaWlan();

  TrackManager** libreria_;
  DataFileManager** fileManager_;
  FileVideoManager** video_;
  std::unique_ptr<SerialLine> seriale_;
  mutable QReadWriteLock lock_;
  bool seriale2Aperta_ = false;
  unsigned long serialeMs_ = 2000;
  unsigned long hubMs_ = 1000;
  AttesaInterrompibile attesa_;
};
