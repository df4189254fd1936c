#pragma once

#include <string>

#include "can/CanValueLocation.h"

// One CAN channel as the settings file keeps it: the fifteen fields of its
// record (file order: tipo, nome, frequenza, minimo, massimo, tipoSensore,
// then the location's indirizzo, byteLsb, byteMsb, maschera, divisione,
// formato, byteMultiplex, valoreMultiplex, lineaCan). The member defaults are
// the values a channel takes when its record is unusable (its name aside,
// see canChannelResetRecord).
struct CanChannelRecord : CanValueLocation {
  // A channel's reset identifier is "000", a cleared preset's "0000".
  CanChannelRecord() { indirizzo = "000"; }

  int tipo = 0;
  std::string nome;
  int frequenza = 1;
  float minimo = 0.0f;
  float massimo = 1023.0f;
  int tipoSensore = 0;
};

// The reset values of channel `canale`: named "canale%d" after its user
// channel number (index − 7, so channels 0..7 get −7..0).
CanChannelRecord canChannelResetRecord(int canale);

// The record as one line of text: fifteen comma-separated fields, the two
// floats with six decimals, written the same whatever the process locale.
std::string canChannelRecordToText(const CanChannelRecord& record);

// Reads a record of channel `canale`. Fields 12..15 may be missing (records
// of older files have eleven). A number that does not read, or fewer than
// eleven fields, gives the channel's reset values; a text field or a byte
// position that no setter would accept gets that field's reset value alone.
CanChannelRecord canChannelRecordFromText(const std::string& text, int canale);

// What a record may hold without shifting its fields at the next load or
// indexing outside a frame's payload.
bool isValidCanName(const std::string& nome);             // no comma, CR or LF
bool isValidCanIdentifier(const std::string& indirizzo);  // decimal digits only
bool isValidCanMask(const std::string& maschera);         // 16 characters of 0 and 1
bool isValidCanBytePosition(int posizione);               // 0..7
bool isValidCanMultiplexPosition(int posizione);          // 0..7, or 8 for none
bool isValidCanScale(float valore);                       // finite: "%f" of nan or inf does not read back
