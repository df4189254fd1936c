#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

class FirmwareThread;

// One upload of a board firmware image through the board's bootloader on
// serial line 2: first the bootloader command "Bootloader Kelvra\r", then
// the image's lines, one item per request of the board, each in full and
// each write checked. The owner (the firmware page, the controller's upload
// for the USB cable) decides when to send an item: it calls avanzaRiga on
// every request and whenever it wants one sent unprompted. GUI thread.
//
// The upload ends with concluso once every line went and the board asked
// for more (or said it had finished), and with fallito when a write fails,
// the line fails, the board gives up before the last line, or no request
// comes within kAttesaRichiestaMs of an item sent: a silent board never
// holds the link. After either signal the reader has stopped.
class FirmwareUpload : public QObject {
  Q_OBJECT
 public:
  static constexpr int kAttesaRichiestaMs = 5000;
  static constexpr const char* kComando = "Bootloader Kelvra\r";

  explicit FirmwareUpload(QObject* parent = nullptr);
  ~FirmwareUpload() override;

  // Tests shorten the wait for a request.
  void setAttesaRichiestaMs(int ms) { attesa_.setInterval(ms); }

  // The checked image (HexFile::leggi).
  void setRighe(std::vector<std::string> righe) { righe_ = std::move(righe); }
  // Items of the upload, the command counting as the first.
  int numeroElementi() const { return static_cast<int>(righe_.size()) + 1; }
  // Items sent so far.
  int inviati() const { return inviati_; }
  bool isInCorso() const { return inCorso_; }

  // Starts the reader on the line's descriptor; what the board sent before
  // is dropped, so that a stale request cannot move this upload. Nothing is
  // sent yet.
  void avvia(int fd);
  // Sends the next item, or ends the upload when every line has gone. With
  // manuale the log lines lose their "TX: " (the DN key's own step).
  void avanzaRiga(bool manuale = false);
  // Ends the upload without a signal (the rider's abort).
  void interrompi();

 signals:
  // A request of the board: the owner sends the next item.
  void richiesta();
  void progresso(int inviati, int totale);
  void concluso();
  void fallito(const QString& motivo);

 private:
  void termina();
  void fallisci(const QString& motivo);
  void fineScheda();

  std::vector<std::string> righe_;
  std::unique_ptr<FirmwareThread> lettore_;
  QTimer attesa_;
  int fd_ = -1;
  int inviati_ = 0;
  bool inCorso_ = false;
  // The reader of the current upload: requests queued by an earlier one are dropped.
  int generazione_ = 0;
};
