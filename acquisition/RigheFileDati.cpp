/*
 * Formats the text lines of a session data file from the settings, the GPS fix and the sampled
 * values. The settings lines describe the channels by id. codiceFrequenza() gives the rate codes
 * from which idGruppo() picks a group's ids, and rigaCanali() lists those ids. The lines from
 * rigaVal() carry no ids, so their values can be matched to channels only by position, and the
 * caller's indices must keep the same order.
 */
#include "acquisition/RigheFileDati.h"

#include <charconv>
#include <cmath>

#include "acquisition/NomeFileDati.h"
#include "can/CanSettings.h"
#include "core/Edition.h"
#include "core/GPS_RMC.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr int kPrimoCanaleCan = 8;
constexpr int kUltimoCanaleCan = 135;
// Settings channels 8 to 135 become file ids 66 to 193, just after the last board id, 65.
constexpr int kScartoIdCan = 58;  // file id = CAN settings channel + 58
constexpr int kTipoPreset = 10;

template <typename Intero>
void aggiungiIntero(std::string& testo, Intero valore) {
  // Room for any 64-bit integer, which needs at most 20 characters with its sign.
  char cifre[24];
  const auto fine = std::to_chars(cifre, cifre + sizeof cifre, valore).ptr;
  testo.append(cifre, fine);
}

// "<id>;<name>;<min>;<max>,"
void aggiungiCanale(std::string& riga, int id, const std::string& nome, double minimo, double massimo) {
  aggiungiIntero(riga, id);
  riga += ';';
  // A line break inside a name would cut the settings line in two.
  riga += unaRiga(nome);
  riga += ';';
  riga += testoReale(minimo);
  riga += ';';
  riga += testoReale(massimo);
  riga += ',';
}

void aggiungiIngresso(std::string& riga, int id, const ConversionSettings& conversione, int ingresso) {
  const DatiCanaleAnalogico dati = conversione.canaleAnalogico(ingresso);
  aggiungiCanale(riga, id, dati.nome, dati.minimo, dati.massimo);
}

// Gives the rate code of a group, or 0 for a group that has none; idGruppo() relies on that 0 to
// add no CAN channels.
int codiceGruppo(int gruppo) {
  switch (gruppo) {
    case 10:
      return 1;
    case 100:
      return 2;
    case 200:
      return 3;
    case 500:
      return 4;
    default:
      return 0;
  }
}

}  // namespace

std::string testoReale(double valore, int decimali) {
  // NaN and infinity are spelled out here, keeping the sign even of a NaN, so the conversion below
  // sees finite values only.
  if (std::isnan(valore)) return std::signbit(valore) ? "-nan" : "nan";
  if (std::isinf(valore)) return valore < 0 ? "-inf" : "inf";
  // The largest double has 309 digits before the point; with sign, point and the default 6
  // decimals that is 317 characters. About 200 decimals is the limit for such a value.
  char cifre[512];
  const auto fine =
      std::to_chars(cifre, cifre + sizeof cifre, valore, std::chars_format::fixed, decimali).ptr;
  return std::string(cifre, fine);
}

std::string righeIntestazione(const Date& data, int fuso, const std::string& pilota) {
  // The data logger marks its files with its own word.
  const char* const tipo = Edition::dataLogger ? "$TYPE_VANDREL," : "$TYPE_KELVRA,";
  std::string testo = std::string("\n$NEW SESSION\n") + tipo + "\n$DATE," + data.toString(0) + ",\n$FUSO,";
  aggiungiIntero(testo, fuso);
  testo += ",\n$PILOTA," + unaRiga(pilota) + ",\n$TIPO,0,\n";
  return testo;
}

std::string rigaSettaggiCanali(const ConversionSettings& conversione, const CanSettings& can) {
  std::string riga = "$SETTAGGICANALI,1;Rpm;0.0;1023.0,2;Vel1;0.0;1023.0,3;Vel2;0.0;1023.0,";
  // Analog inputs 1 to 8 take ids 4 to 11; inputs 9 to 12 follow below as 43, 44, 58 and 59.
  for (int n = 1; n <= 8; ++n) aggiungiIngresso(riga, n + 3, conversione, n);
  for (int j = 1; j <= 10; ++j) {
    aggiungiIntero(riga, j + 27);
    riga += ";Multi";
    aggiungiIntero(riga, j);
    riga += ";0.0;1023.0,";
  }
  aggiungiIngresso(riga, 43, conversione, 9);
  aggiungiIngresso(riga, 44, conversione, 10);
  riga += "57;Heart;0.0;1023.0,";
  aggiungiIngresso(riga, 58, conversione, 11);
  aggiungiIngresso(riga, 59, conversione, 12);
  riga += "62;P.Ant;0.0;1023.0,63;T.Ant;0.0;1023.0,64;P.Post;0.0;1023.0,65;T.Post;0.0;1023.0,";
  for (int c = kPrimoCanaleCan; c <= kUltimoCanaleCan; ++c) {
    const int tipo = can.getTipoCanale(c);
    if (tipo == 0) continue;
    const float minimo = can.getMinimo(c);
    const float massimo = can.getMassimo(c);
    // These types store real limits, written as they are. For the other types the same two fields
    // hold a gain and an offset.
    if (tipo >= 1 && tipo <= 8) {
      aggiungiCanale(riga, c + kScartoIdCan, can.getNomeCanale(c), minimo, massimo);
      continue;
    }
    // Decoded from CAN: a reader maps 0 and 1023 linearly onto these two.
    const float guadagno = minimo;
    const float offset = massimo;
    const int formato = can.getFormato(c);
    // The raw value that stands for zero: 128 for format 1, 32768 for format 2, otherwise 0; a
    // preset ignores its format. With gain 2, offset 10 and format 1, the limits become 10 - 256 =
    // -246 and 10 + 2046 - 256 = 1800.
    const float k = tipo == kTipoPreset ? 0.0f : formato == 1 ? 128.0f : formato == 2 ? 32768.0f : 0.0f;
    aggiungiCanale(riga, c + kScartoIdCan, can.getNomeCanale(c), offset - k * guadagno,
                   offset + 1023.0f * guadagno - k * guadagno);
  }
  return riga;
}

std::string rigaSettaggiBase(const ConversionSettings& conversione) {
  std::string riga = "$SETTAGGIBASE,";
  aggiungiIntero(riga, conversione.getTipoMoto());
  riga += ',';
  for (int n = 6; n >= 1; --n) {
    const float marcia = conversione.leggiGears(n);
    // A gear of 80 is written as 2.000000. A gear of 0 is written as 1, which avoids the division
    // by zero.
    riga += testoReale(marcia == 0.0f ? 1.0f : 160.0f / marcia) + ",";
  }
  aggiungiIntero(riga, conversione.leggiVeloc1Pign());
  riga += ',';
  aggiungiIntero(riga, conversione.leggiVeloc1Coro());
  riga += "," + testoReale(conversione.leggiVeloc1Circ()) + ",";
  aggiungiIntero(riga, conversione.leggiVeloc2Pign());
  riga += ',';
  aggiungiIntero(riga, conversione.leggiVeloc2Coro());
  riga += "," + testoReale(conversione.leggiVeloc2Circ()) + ",";
  return riga;
}

int codiceFrequenza(const CanSettings& can, int canale) {
  const int tipo = can.getTipoCanale(canale);
  if (tipo == 0) return 0;
  // A preset takes its default rate when it has one; otherwise it uses the stored code like the
  // other types.
  if (tipo == kTipoPreset && can.isDefaultPresente(canale)) return can.getFrequenzaDefault(canale);
  const int codice = can.getFrequenza(canale);
  // A channel that is on but has no rate falls back to code 1, the 10 group, since 0 would mean
  // off.
  return codice == 0 ? 1 : codice;
}

std::vector<int> idGruppo(int gruppo, unsigned frequenza, const std::array<int, 136>& codici) {
  std::vector<int> ids;
  const auto intervallo = [&](int da, int a) {
    for (int id = da; id <= a; ++id) ids.push_back(id);
  };
  // At frequency 10 the board channels all go in group 10. At 100, ids 1 to 11, 43, 44, 58 and 59
  // move to group 100 and the rest stay in group 10.
  if (gruppo == 10 && frequenza == 10) {
    intervallo(1, 11);
    intervallo(28, 37);
    ids.insert(ids.end(), {43, 44, 57, 58, 59});
    intervallo(62, 65);
  } else if (gruppo == 10) {
    intervallo(28, 37);
    ids.push_back(57);
    intervallo(62, 65);
  } else if (gruppo == 100 && frequenza == 100) {
    intervallo(1, 11);
    ids.insert(ids.end(), {43, 44, 58, 59});
  }
  const int codice = codiceGruppo(gruppo);
  // Channels that are off also have code 0, so without the test on codice an unknown group would
  // list them all.
  for (int c = kPrimoCanaleCan; c <= kUltimoCanaleCan; ++c)
    if (codice != 0 && codici[c] == codice) ids.push_back(c + kScartoIdCan);
  return ids;
}

std::string rigaCanali(int gruppo, const std::vector<int>& ids) {
  std::string riga = "$CANALI,";
  aggiungiIntero(riga, gruppo);
  riga += ',';
  for (int id : ids) {
    aggiungiIntero(riga, id);
    riga += ',';
  }
  return riga;
}

std::string rigaGps(const GPS_RMC& rmc, float altezza, int fuso) {
  std::string riga = "$GPS,";
  // The receive time is split into tenths: 12345 is written as 1234.5.
  aggiungiIntero(riga, rmc.getReceiveTime() / 10);
  riga += '.';
  aggiungiIntero(riga, rmc.getReceiveTime() % 10);
  riga += ',';
  riga += static_cast<char>(rmc.getStatus());
  riga += "," + rmc.getPosition().latitude().text() + "," + rmc.getPosition().longitude().text() + ",";
  riga +=
      testoReale(rmc.getSpeed(), 2) + "," + rmc.getTime().toString(10, fuso) + "," + testoReale(altezza, 2);
  return riga;
}

void rigaVal(std::string& riga, int gruppo, std::uint32_t ms, const std::int32_t* valori,
             const std::vector<int>& indici) {
  // assign() drops the previous line but can reuse the string's storage, which helps a caller that
  // passes the same string for every sample.
  riga.assign("$VAL,");
  aggiungiIntero(riga, gruppo);
  riga += ',';
  aggiungiIntero(riga, ms / 10);
  riga += '.';
  riga += static_cast<char>('0' + ms % 10);
  riga += ',';
  // The indices are not checked: each must lie within the array behind valori.
  for (int i : indici) {
    aggiungiIntero(riga, valori[i]);
    riga += ',';
  }
}
