#pragma once

#include <QString>

// The channels an alarm slot can watch, by catalogue index 0..154: the
// analog inputs 1..8 (0..7) and 9..12 (17..20) under their names, engine
// speed, the two speeds, the four lamps' values, the lap comparisons (15,
// 16, 25, 26), the tyre values (21..24) and the CAN channels 8..135 of the
// CAN settings (27..154). Each has the decimals its threshold is written
// with. The names and the analog inputs' decimals are read again by load.
class AlarmChannelCatalogue {
 public:
  static constexpr int kCanali = 155;
  static constexpr int kRpm = 8;
  static constexpr int kPrimoCan = 27;
  // The catalogue index of a CAN entry less this is its CAN settings record.
  static constexpr int kScartoCan = 19;

  AlarmChannelCatalogue();

  // Names and decimals of the analog inputs and the CAN names from the
  // settings now.
  void load();

  // Outside the catalogue: an empty name and 0 decimals.
  QString nome(int canale) const;
  int decimali(int canale) const;
  static bool analogico(int canale);
  static bool confrontoGiro(int canale);

  // The threshold as the page shows it: without decimals for direction 4,
  // otherwise with the channel's decimals.
  QString testoSoglia(int canale, int direzione, float soglia) const;

  // The next and the previous channel in the rider's order (0..16, 25, 26,
  // 17..24, then the CAN channels that are on), wrapping; a channel outside
  // that order (a CAN channel since switched off) steps to its neighbours.
  static int successivo(int canale);
  static int precedente(int canale);

  // The decimals of an analog input's scale: the finer its step, the more.
  static int decimaliScala(float minimo, float massimo);

 private:
  QString nomi_[kCanali];
  int decimali_[kCanali] = {};
};
