#pragma once

#include <QThread>
#include <cstdint>

#include "acquisition/AttesaInterrompibile.h"
#include "core/SensorDataPacket.h"

class I2C;
class OrologioAcquisizione;

// The time base of the acquisition: ticks every 50 ms locked to the wall
// clock, reads one packet from the board on every even tick and emits it,
// asks for an engine-speed refresh on every odd one, and watches the board's
// power state for shutdown and stand-by. The schedule is anchored to an
// absolute origin, so a slow read shortens the next sleep instead of
// shifting every later tick. A read tick that had to poll the board for a
// new buffer moves the schedule to just after the board's buffers.
class DataAcquisitionThread : public QThread {
  Q_OBJECT
 public:
  static constexpr std::uint32_t TICK_MS = 50;
  static constexpr std::uint32_t SALTO_OROLOGIO_MS = 1000;  // a larger step is a clock change
  static constexpr std::uint32_t RITARDO_MASSIMO_MS = 390;  // further behind: skip ahead
  static constexpr int LETTURE_PER_SEGNALARE = 7;
  // After polling, the next read falls this long after the board's next buffer.
  static constexpr std::uint32_t kRelockMarginMs = TICK_MS / 2;

  // Starts at once at time-critical priority.
  explicit DataAcquisitionThread(I2C* link);
  // Not started: the caller plays the schedule with inizia() and ciclo() on
  // its own clock (tests).
  DataAcquisitionThread(I2C* link, OrologioAcquisizione* orologio);
  // Ends the loop and waits for it; the board never destroys the thread.
  ~DataAcquisitionThread() override;

  // Sets the schedule's origin and sleeps the first 100 ms.
  void inizia();
  // One cycle: a read or a refresh tick, then the sleep to the next tick.
  void ciclo();

 signals:
  void dataReady(SensorDataPacket data);
  // true: the board asks for stand-by (key off); false: it is back on.
  void sospendi(bool sospendi);
  void spegni();
  void aggiornaRpm();

 protected:
  void run() override;

 private:
  std::uint32_t adesso();
  void dormi(std::uint32_t ms);
  std::uint32_t dovuto() const { return t0_ + TICK_MS * n_; }
  void leggi(std::uint32_t programmato);
  void sorvegliaAlimentazione();

  I2C* link_;
  OrologioAcquisizione* orologio_ = nullptr;
  AttesaInterrompibile attesa_;

  std::uint32_t t0_ = 0;
  std::uint32_t n_ = 0;
  std::uint32_t ultimo_ = 0;
  bool letturaCompleta_ = true;
  bool scartaProssimo_ = false;
  bool polling_ = false;           // the read tick n already found no new buffer
  std::uint32_t statoUltimo_ = 0;  // word 14 of sample 0 of the last packet read
  int contatoreSpento_ = 0;
  bool spegniSegnalato_ = false;
  int contatoreChiave_ = 0;
  bool standbySegnalato_ = false;
  bool ripresaSegnalata_ = false;
};
