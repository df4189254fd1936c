#pragma once

#include <cstdint>

class CockpitAccess;

// The air/fuel analysis: the running mean of the mixture channel for each
// throttle band (10 bands of 10 %, the last also above 100) and engine-speed
// band (16 bands of 1000 rpm, the last also above 16000). The controller owns
// the one matrix and feeds it once per sensor packet while the analysis is
// on; the air/fuel pages read, clear and export it. It lives in memory only.
// A plain record; GUI thread only.
class AfrMatrix {
 public:
  static constexpr int kRighe = 10;
  static constexpr int kColonne = 16;
  // The analysis channel indexes: 0..11 analog inputs 1..12, 12..139 CAN
  // channels 0..127, 140 none.
  static constexpr int kCanali = 141;

  AfrMatrix();

  void clear();
  // At most one sample of this packet's values: the mixture channel's value
  // in the cell of the throttle and engine speed. Nothing while the engine
  // stands or the throttle closes.
  void addSample(const CockpitAccess& cockpit);
  // Indexes outside the matrix count as its nearest edge.
  void updateCell(int riga, int colonna, float x);
  float value(int riga, int colonna) const;

  // The value of an analysis channel index; any index outside 0..140 reads
  // analog input 1.
  static float valoreCanale(const CockpitAccess& cockpit, int indice);

  float mean[kRighe][kColonne];
  std::int32_t count[kRighe][kColonne];
  // The throttle of the packet before, while the engine runs; 0 after clearing.
  float lastThrottle;
};
