/*
 * Keeps at most one value per channel in a vector sorted by channel number; lookups and insertions
 * share the same binary search, so each insertion must preserve that order.
 */
#include "can/DatiTempoT.h"

#include <algorithm>

namespace {
bool primaDi(const std::pair<int, int>& voce, int canale) { return voce.first < canale; }
}  // namespace

bool DatiTempoT::contiene(int canale) const {
  const auto it = std::lower_bound(valori_.begin(), valori_.end(), canale, primaDi);
  return it != valori_.end() && it->first == canale;
}

void DatiTempoT::inserisci(int canale, int valore) {
  // Finds the first entry not below canale, which is also where a new one belongs.
  const auto it = std::lower_bound(valori_.begin(), valori_.end(), canale, primaDi);
  if (it != valori_.end() && it->first == canale)
    it->second = valore;
  else
    valori_.insert(it, {canale, valore});
}

int DatiTempoT::getValore(int canale) const {
  const auto it = std::lower_bound(valori_.begin(), valori_.end(), canale, primaDi);
  return it != valori_.end() && it->first == canale ? it->second : 0;
}
