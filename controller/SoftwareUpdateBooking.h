#pragma once

#include <cstdint>

// The program update booked by the options pages: it starts on the first
// sensor packet that arrives more than a second after the booking, so that
// the update page is on screen first. GUI thread.
class SoftwareUpdateBooking {
 public:
  static constexpr std::int64_t kRitardoMs = 1000;

  void prenota(std::int64_t oraMs) {
    prenotatoMs_ = oraMs;
    prenotato_ = true;
  }
  bool isPrenotato() const { return prenotato_; }
  // True once: at the first call more than kRitardoMs after the booking.
  bool daAvviare(std::int64_t oraMs) {
    if (!prenotato_ || prenotatoMs_ + kRitardoMs >= oraMs) return false;
    prenotato_ = false;
    return true;
  }

 private:
  bool prenotato_ = false;
  std::int64_t prenotatoMs_ = 0;
};
