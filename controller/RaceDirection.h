#pragma once

#include <QString>

// What race direction tells the rider, decoded from the race-direction
// words of a sensor packet: w5..w9 are word 12 of samples 5 to 9, w1 word
// 17 of sample 1. Each word is a set of bits; the first bit set in a fixed
// order of precedence gives the flag, another order the message. Bits not
// known give nothing.
struct ComunicazioneX2 {
  // The race screen's flag type: 0 none, 1 green .. 12 chequered.
  int bandiera = 0;
  // Empty when there is no message.
  QString messaggio;

  bool haMessaggio() const { return !messaggio.isEmpty(); }
  // The flag and the message share the frame.
  bool isDoppia() const { return bandiera != 0 && haMessaggio(); }
};

ComunicazioneX2 decodificaComunicazioniX2(unsigned w5, unsigned w6, unsigned w7, unsigned w8, unsigned w9,
                                          unsigned w1);
