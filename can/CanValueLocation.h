#pragma once

#include <string>

// Where one CAN value sits in the frames of the motorcycle: its identifier
// and bus, the two bytes of its raw word, the mask and power-of-two division
// that cut it out, the multiplexer byte and value that select the frame, and
// the word's format. A channel record, a preset entry and an MD entry each
// hold one; the decoders are built from it.
struct CanValueLocation {
  // Decimal digits, as stored.
  std::string indirizzo = "0000";
  // Line 1 or 2: can0 and can1 (the other way round in the data logger).
  int lineaCan = 1;
  int byteLsb = 0;
  int byteMsb = 1;
  // 16 characters of 0 and 1, most significant bit first.
  std::string maschera = "1111111111111111";
  int divisione = 0;
  // 0..7; 8 means no multiplexer.
  int byteMultiplex = 8;
  int valoreMultiplex = 0;
  // 0 Unsigned (masked and divided), 1 Signed8, 2 Signed16. A preset or MD
  // entry holds 0 or 2: anything but 0 there is its Signed16 flag.
  int formato = 0;
};
