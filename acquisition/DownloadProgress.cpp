/*
 * Counts written blocks, turning them into periodic syncs and percentage reports through the
 * callbacks it is given.
 */
#include "acquisition/DownloadProgress.h"

#include <utility>

// A total under one block becomes 1, so bloccoScritto never divides by zero.
DownloadProgress::DownloadProgress(std::int64_t byteTotali, Azioni azioni)
    : azioni_(std::move(azioni)),
      totale_(byteTotali >= kByteBlocco ? std::uint64_t(byteTotali / kByteBlocco) : 1u),
      ultimoRiportoMs_(azioni_.trascorsoMs()) {}

void DownloadProgress::bloccoScritto() {
  // Taken before the increment: with totale_ 4, four calls give 0, 25, 50, 75.
  const std::uint64_t percentuale = 100u * blocchi_ / totale_;
  ++blocchi_;
  if (blocchi_ % kBlocchiPerSync == 0) azioni_.sincronizza();
  const std::int64_t adesso = azioni_.trascorsoMs();
  // An unchanged percentage is repeated only after more than kRipetizioneMs.
  if (percentuale == ultimaPercentuale_ && adesso - ultimoRiportoMs_ <= kRipetizioneMs) return;
  ultimoRiportoMs_ = adesso;
  ultimaPercentuale_ = percentuale;
  azioni_.riporta(static_cast<int>(percentuale));
}
