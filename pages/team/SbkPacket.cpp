/*
 * Decodes the team's values from a packet and maps message codes to priorities, pictures and
 * texts. The functions keep no state. One word position carries different values in different
 * samples, so the sample number matters as much as the word: the ACQUA word is the temperature in
 * sample 0 and the switches in 1 and 2. Competing codes go through scegliMessaggio, and the chosen
 * code then indexes the picture and text tables.
 */
#include "pages/team/SbkPacket.h"

#include "core/SensorDataPacket.h"

namespace SbkPacket {

namespace {

std::uint32_t w(const SensorDataPacket& p, int campione, int parola) { return p.parola(campione, parola); }

// Priorities by code; there is no code 8.
constexpr int kPriorita[] = {0, 90, 92, 91, 93, 99, 98, 95, 0, 100, 96, 86, 85, 84, 83, 87, 97, 88, 89};
// The tables below share this size and are indexed by code, so a new code needs an entry at the
// same position in each. A forgotten trailing entry would silently become a null pointer.
constexpr int kCodici = int(sizeof kPriorita / sizeof kPriorita[0]);

// The flag bits in order: sample, bit, code.
struct Bandiera {
  int campione;
  int bit;
  int codice;
};
// The order of the rows does not affect the outcome, because these codes have distinct priorities.
constexpr Bandiera kBandiere[] = {
    {3, 0, 1}, {3, 1, 7}, {3, 2, 3},  {3, 3, 2},  {3, 4, 9},  {4, 0, 5},
    {4, 1, 6}, {4, 2, 4}, {4, 3, 17}, {5, 0, 16}, {5, 1, 10}, {5, 2, 18},
};

const char* const kImmagini[kCodici] = {
    nullptr,
    ":gui/res/bandieraVerde.png",
    ":gui/res/bandieraBianca.png",
    ":gui/res/bandieraCroce.png",
    ":gui/res/bandieraBlu.png",
    ":gui/res/bandieraNera.png",
    ":gui/res/bandieraNeraTondo.png",
    ":gui/res/bandieraGiallaRossa.png",
    nullptr,
    ":gui/res/bandieraRossa.png",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    ":gui/res/bandieraScacchi.png",
    nullptr,
};

const char* const kTesti[kCodici] = {
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "BACK POSITION",
    "WAITING FR. ZERO",
    "WAITING RR. ZERO",
    "FRONT ZERO",
    "REAR ZERO",
    "SUSPENS. MODE",
    "RIDE THROUGH",
    "",
    "LAP DELATED",
};

}  // namespace

unsigned giri(const SensorDataPacket& p) { return w(p, 9, SensorSample::MOTORE); }
unsigned velocita(const SensorDataPacket& p) { return w(p, 9, SensorSample::VELOCITA_1); }
int acqua(const SensorDataPacket& p) { return int(w(p, 0, SensorSample::ACQUA)); }
int switchA(const SensorDataPacket& p) { return int(w(p, 1, SensorSample::ACQUA)); }
int switchD(const SensorDataPacket& p) { return int(w(p, 2, SensorSample::ACQUA)); }

// High part first, the reverse of the data pages' pairs: 1, 95 and 144 give 65536 + 24320 + 144 =
// 90000.
unsigned tempoGiro(const SensorDataPacket& p) { return 65536u * w(p, 1, 3) + 256u * w(p, 2, 3) + w(p, 3, 3); }

unsigned migliorGiro(const SensorDataPacket& p) {
  return 65536u * w(p, 5, 3) + 256u * w(p, 6, 3) + w(p, 7, 3);
}

// 4 and 210 give 1234.
int tempoPit(const SensorDataPacket& p) { return int(256u * w(p, 8, 3) + w(p, 9, 3)); }

unsigned codiceStop(const SensorDataPacket& p) { return w(p, 4, 4); }

std::uint32_t indicatori(const SensorDataPacket& p) { return w(p, 7, SensorSample::OLIO); }

double pressioneOlio(const SensorDataPacket& p) { return double(float(w(p, 1, SensorSample::OLIO))) / 10.0; }

float batteria(const SensorDataPacket& p) { return float(w(p, 9, SensorSample::BATTERIA)) / 10.0f; }

// The result has 17 characters in every case: eight from word 1, a space, eight from word 2. Zero
// bytes become spaces so that later characters keep their column.
QString testoMessaggio(const SensorDataPacket& p) {
  QString testo;
  for (int parola : {1, 2}) {
    if (parola == 2) testo += QLatin1Char(' ');
    for (int campione = 0; campione < 8; ++campione) {
      const auto c = static_cast<unsigned char>(w(p, campione, parola) & 0xFF);
      testo += QChar::fromLatin1(c == 0 ? ' ' : char(c));
    }
  }
  return testo;
}

bool messaggioPresente(const SensorDataPacket& p) {
  bool carattere = false;
  for (int campione = 0; campione < 8; ++campione)
    carattere = carattere || (w(p, campione, 1) & 0xFF) != 0 || (w(p, campione, 2) & 0xFF) != 0;
  // Needs both a non-zero character in samples 0 to 7 and a non-zero word in sample 8; text alone
  // is not shown. A space counts as a character.
  return carattere && (w(p, 8, 1) != 0 || w(p, 8, 2) != 0);
}

// Keeps the strongest of the flags that are set: a sample 3 word of 5 sets codes 1 and 3, with
// priorities 90 and 91, so 3 is returned. No flag gives 0.
int codiceBandiere(const SensorDataPacket& p) {
  int codice = 0;
  for (const Bandiera& b : kBandiere)
    if ((w(p, b.campione, SensorSample::OLIO) >> b.bit) & 1u) codice = scegliMessaggio(b.codice, codice);
  return codice;
}

int codiceSospensioni(const SensorDataPacket& p) {
  switch (w(p, 8, SensorSample::OLIO)) {
    case 2:
      // Compared with code 0, so the code passes only while its priority is above 0.
      return scegliMessaggio(15, 0);
    case 3:
      return scegliMessaggio(13, 0);
    case 4:
      return scegliMessaggio(11, 0);
    case 5:
      return scegliMessaggio(14, 0);
    case 6:
      return scegliMessaggio(12, 0);
    default:
      return 0;
  }
}

// Unknown codes rank 0, like code 0, so they can never displace a current one.
int prioritaMessaggio(int codice) { return codice >= 0 && codice < kCodici ? kPriorita[codice] : 0; }

// On a tie the current code stays. A new 5 (99) does not replace 9 (100), but it does replace 6
// (98).
int scegliMessaggio(int nuovo, int attuale) {
  return prioritaMessaggio(nuovo) > prioritaMessaggio(attuale) ? nuovo : attuale;
}

const char* immagineCodice(int codice) {
  // A null result tells the overlay to show the code's text instead.
  return codice >= 0 && codice < kCodici ? kImmagini[codice] : nullptr;
}

QString testoCodice(int codice) {
  return codice >= 0 && codice < kCodici ? QString::fromLatin1(kTesti[codice]) : QString();
}

// Minutes do not roll over into hours: 90000 gives 1:30.000 and 3600000 gives 60:00.000.
QString formattaTempo(unsigned ms) {
  return QString::asprintf("%01u:%02u.%03u", ms / 60000u, (ms / 1000u) % 60u, ms % 1000u);
}

}  // namespace SbkPacket
