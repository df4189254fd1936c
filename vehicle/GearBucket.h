#pragma once

#include <cstdint>

// One cluster of engine-to-wheel ratios: their running mean and how many
// were counted in it.
class GearBucket {
 public:
  GearBucket(float media, std::int32_t conteggio) : media_(media), conteggio_(conteggio) {}

  // Within 3 % of x, both bounds excluded.
  bool contiene(float x) const { return media_ > 0.97f * x && media_ < 1.03f * x; }
  void aggiornaMedia(float x);
  void aggiungiConteggio(std::int32_t n) { conteggio_ += n; }

  float getMedia() const { return media_; }
  std::int32_t getConteggio() const { return conteggio_; }

  static bool confrontaConteggio(const GearBucket& a, const GearBucket& b) {
    return a.conteggio_ > b.conteggio_;
  }
  static bool confrontaMedia(const GearBucket& a, const GearBucket& b) { return a.media_ > b.media_; }

 private:
  float media_;
  std::int32_t conteggio_;
};
