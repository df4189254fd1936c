/*
 * Builds the lists of selectable codes afresh from the model flags and CAN channel types at each
 * call, and keeps no state between calls. A step first passes the backward exceptions in passo,
 * then passoInLista finds the neighbour in the list.
 */
#include "pages/setup/DisplayItemCycles.h"

#include <algorithm>

#include "can/CanSettings.h"
#include "display/DisplayItems.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/InsiemeModelli.h"

namespace DisplayItemCycles {

namespace {

constexpr int kPredittivo = 165;
constexpr int kTemperaturaMotore = 25;
constexpr int kAngolo = 26;
constexpr int kIngressiAlti = 27;
constexpr int kUltimoPneumatico = 34;
constexpr int kCanaleMarcia = 7;
// Codes 35..162 stand for the CAN channels code - 27.
constexpr int kScartoCan = 27;
constexpr InsiemeModelli kTuttiICentrali = {59, 71, 77, 91, 99};

// The switched-on CAN channels' codes, ascending.
std::vector<int> codiciCan() {
  std::vector<int> e;
  for (int codice = DisplayItem::kPrimoCan; codice <= DisplayItem::kUltimoCan; ++codice) {
    // Code 35 reads channel 8 and code 162 reads channel 135; type 0 means switched off.
    if (canSettings.getTipoCanale(codice - kScartoCan) != 0) e.push_back(codice);
  }
  return e;
}

// The model's extra codes.
std::vector<int> codiciExtra() {
  // The second flag is tested first because its list includes the code of the other; with both
  // set, two codes are offered.
  if (conversionSettings.hasVoceExtra2()) return {kTemperaturaMotore, kAngolo};
  if (conversionSettings.hasVoceExtra1()) return {kTemperaturaMotore};
  return {};
}

// A step over an ordered list with wrap-around; from a value outside it,
// the nearest member beyond the value in that direction, or the list's
// other end.
int passoInLista(const std::vector<int>& lista, int valore, bool avanti) {
  // The list must not be empty, since n is a divisor and front() and back() are read. The callers'
  // lists have at least three entries.
  const int n = int(lista.size());
  const auto trovato = std::find(lista.begin(), lista.end(), valore);
  if (trovato != lista.end()) {
    const int i = int(trovato - lista.begin());
    // Adding n - 1 steps back without a negative index: with n = 4, index 0 gives 3.
    return lista[avanti ? (i + 1) % n : (i + n - 1) % n];
  }
  int scelto = avanti ? lista.front() : lista.back();
  bool visto = false;
  for (int v : lista) {
    const bool oltre = avanti ? v > valore : v < valore;
    // The whole list is scanned because it need not be ascending. From 3 in {0, 1, 2, 4}, forward
    // gives 4 and back gives 2; in {0, 1, 2}, forward finds nothing larger and gives 0.
    if (oltre && (!visto || (avanti ? v < scelto : v > scelto))) {
      scelto = v;
      visto = true;
    }
  }
  return scelto;
}

}  // namespace

std::vector<int> codici(Ciclo ciclo) {
  std::vector<int> lista;
  for (int codice = 0; codice <= 6; ++codice) lista.push_back(codice);
  // This code sits between 6 and 7, so list order is not numeric order.
  if (ciclo != Ciclo::C) lista.push_back(kPredittivo);
  for (int codice = 7; codice <= 23; ++codice) lista.push_back(codice);
  if (ciclo != Ciclo::B) lista.push_back(DisplayItem::kAcqua);
  for (int codice : codiciExtra()) lista.push_back(codice);
  for (int codice = kIngressiAlti; codice <= kUltimoPneumatico; ++codice) lista.push_back(codice);
  for (int codice : codiciCan()) lista.push_back(codice);
  return lista;
}

int passo(Ciclo ciclo, int codice, bool avanti) {
  if (!avanti) {
    // The list itself would give kAcqua here, which stands just before 25 in cycle C; forward
    // steps still pass through it.
    if (ciclo == Ciclo::C && codice == kTemperaturaMotore && !codiciExtra().empty()) return 23;
    const std::vector<int> e = codiciCan();
    // With codes 35, 37 and 39 switched on, a step back from 35 gives 39 and not 34.
    if (!e.empty() && codice == e.front()) return e.back();
  }
  return passoInLista(codici(ciclo), codice, avanti);
}

bool mancaSorgenteMarcia() {
  return canSettings.getTipoCanale(kCanaleMarcia) == 0 && !canSettings.isDefaultPresente(kCanaleMarcia);
}

std::vector<int> valoriCentrali() {
  // Tested before the gear source, so these models keep value 4 even without one.
  if (kTuttiICentrali.contiene(conversionSettings.getTipoMoto())) return {0, 1, 2, 3, 4};
  if (mancaSorgenteMarcia()) return {0, 1, 2};
  return {0, 1, 2, 4};
}

int passoCentrale(int valore, bool avanti) { return passoInLista(valoriCentrali(), valore, avanti); }

}  // namespace DisplayItemCycles
