#pragma once

#include <QString>
#include <cstdint>

class SensorDataPacket;

// The superbike team's data in the packet: for this motorcycle the board
// puts every quantity into fixed words of fixed samples, wider ones made
// of byte-sized words of consecutive samples (whole words are added: each
// is expected to hold one byte). Shared by the race and pit pages.
namespace SbkPacket {

unsigned giri(const SensorDataPacket& p);
// Compared unsigned: 49 or less hands the race page over to the pit page,
// above 50 the pit and data pages back.
unsigned velocita(const SensorDataPacket& p);
int acqua(const SensorDataPacket& p);
int switchA(const SensorDataPacket& p);
int switchD(const SensorDataPacket& p);
unsigned tempoGiro(const SensorDataPacket& p);
// 599999: no best lap.
unsigned migliorGiro(const SensorDataPacket& p);
constexpr unsigned kNessunGiro = 599999;
// Hundredths of a second; shown when above 0.
int tempoPit(const SensorDataPacket& p);
unsigned codiceStop(const SensorDataPacket& p);
std::uint32_t indicatori(const SensorDataPacket& p);
double pressioneOlio(const SensorDataPacket& p);
float batteria(const SensorDataPacket& p);

// The 16 characters, 8 and 8 with a blank between them, a 0 byte a blank.
QString testoMessaggio(const SensorDataPacket& p);
// Some character not 0, and the board's enable word set.
bool messaggioPresente(const SensorDataPacket& p);

// Message codes (0: none): the race direction's flags on the race page,
// the suspension state on the pit page; each the raised code of highest
// priority.
int codiceBandiere(const SensorDataPacket& p);
int codiceSospensioni(const SensorDataPacket& p);
int prioritaMessaggio(int codice);
// The new code when its priority is strictly greater, else the current one.
int scegliMessaggio(int nuovo, int attuale);
// A code's picture, or null for a code shown as text.
const char* immagineCodice(int codice);
QString testoCodice(int codice);

// "m:ss.mmm", the minutes in full.
QString formattaTempo(unsigned ms);

}  // namespace SbkPacket
