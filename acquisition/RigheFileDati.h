#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Date.h"

class CanSettings;
class ConversionSettings;
class GPS_RMC;

// The lines of a session data file, each without its line feed. Numbers are
// written the same whatever the process locale: reals as C's "%f" in the C
// locale, integers in decimal.

// The real with `decimali` decimals, as "%.*f" in the C locale.
std::string testoReale(double valore, int decimali = 6);

// The session header before the channel lines: a blank line, "$NEW SESSION",
// "$TYPE_KELVRA," ("$TYPE_VANDREL," in the data logger), "$DATE,", "$FUSO,",
// "$PILOTA,", "$TIPO,0,", each ended by a line feed. The pilot text is
// written on one line.
std::string righeIntestazione(const Date& data, int fuso, const std::string& pilota);

// "$SETTAGGICANALI,": id, name, minimum and maximum of every logged channel.
std::string rigaSettaggiCanali(const ConversionSettings& conversione, const CanSettings& can);

// "$SETTAGGIBASE,": model, the six gears (6 down to 1), both speed sensors.
std::string rigaSettaggiBase(const ConversionSettings& conversione);

// The rate code (1..4 for 10, 100, 200, 500 lines a second) of CAN settings
// channel 8..135, 0 when the channel is off; other codes log in no group.
int codiceFrequenza(const CanSettings& can, int canale);

// The ids a group's lines carry, in order: the board channels the
// acquisition frequency puts in it, then the CAN channels of its rate code.
// codici[c] is the rate code of CAN settings channel c (codiceFrequenza).
std::vector<int> idGruppo(int gruppo, unsigned frequenza, const std::array<int, 136>& codici);

// "$CANALI,<group>," and the ids, each followed by a comma.
std::string rigaCanali(int gruppo, const std::vector<int>& ids);

// "$GPS," and the fix: stamp, status, latitude and longitude as received,
// knots, UTC time shifted by `fuso` hours, altitude.
std::string rigaGps(const GPS_RMC& rmc, float altezza, int fuso);

// "$VAL,<group>,<stamp>," and valori[i] for each i of `indici`, into `riga`.
void rigaVal(std::string& riga, int gruppo, std::uint32_t ms, const std::int32_t* valori,
             const std::vector<int>& indici);
