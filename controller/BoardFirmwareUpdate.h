#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

#include "acquisition/FirmwareUpload.h"

class I2C;

// The controller's run of the board firmware upload, for the data-exchange
// command "$UpdateFirmware": the key's HEX file, checked whole, through the
// board's bootloader on serial line 2, the bootloader command sent at once,
// the progress reported to the USB cable as "$Perc,%d,\n" (on a change of
// the percentage, or after 500 ms) and the end as "$UpdateConcluso\n", or
// "$ErroreUpdateFirmware\n" when the upload fails on the way. While it runs
// serial line 2 carries nothing else, the board link reads no packets and
// the keys use the fast short press; its end restores the three and
// unmounts the key. GUI thread.
class BoardFirmwareUpdate : public QObject {
  Q_OBJECT
 public:
  static constexpr std::int64_t kIntervalloProgressoMs = 500;

  struct Azioni {
    std::function<void(bool)> setModalitaFirmware;
    std::function<void(bool)> setTastiVeloci;
    std::function<void(const QString&)> scriviCavo;
    std::function<void()> smontaChiavetta;
    // A monotonic clock: the progress lines are spaced on it.
    std::function<std::int64_t()> trascorsoMs;
  };

  BoardFirmwareUpdate(I2C* board, Azioni azioni);

  // False, with nothing changed, when the file is missing or damaged or
  // serial line 2 is not open.
  bool aggiornaFirmwareScheda(bool serialeAperta, int fd);
  // The next item: connected to the board's requests.
  void avanzaRiga();
  bool isInCorso() const { return upload_.isInCorso(); }

 private:
  void progresso(int inviati, int totale);
  void fine(const char* rigaCavo);

  I2C* board_;
  Azioni azioni_;
  FirmwareUpload upload_;
  int ultimaPercentuale_ = 0;
  std::int64_t ultimoProgressoMs_ = 0;
};
