#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "can/CanSettings.h"
#include "vehicle/ConversionSettings.h"

// What one recording reads of the settings, frozen when it starts: the
// vehicle and CAN settings, the unit option, the time zone, the rate and the
// file prefix. The GUI thread may change or replace the settings objects
// whole (import, factory reset, model change) while the logger thread
// writes, and a session file must describe itself: its lines are made with
// the settings its header describes, and an edit reaches the next session.
// The vehicle copy's conversions are bound to the CAN copy and the unit
// here, so nothing the logger converts reads a live setting.
class ImpostazioniRegistrazione {
 public:
  static constexpr int kCanali = 136;
  static constexpr int kMd = 15;
  static constexpr int kSoglie = 7;

  // One rate group: its number, the file ids its lines carry and the table
  // entries that hold them.
  struct Gruppo {
    int numero = 0;
    std::vector<int> ids;
    std::vector<int> indici;
  };

  // The global settings objects, each copied under its own lock.
  static std::unique_ptr<ImpostazioniRegistrazione> correnti();

  ImpostazioniRegistrazione(const ConversionSettings& conversione, const CanSettings& can, unsigned frequenza,
                            const std::string& prefisso, int fuso, unsigned unitaVel);
  // The vehicle copy converts with this object's CAN copy.
  ImpostazioniRegistrazione(const ImpostazioniRegistrazione&) = delete;
  ImpostazioniRegistrazione& operator=(const ImpostazioniRegistrazione&) = delete;

  const ConversionSettings& conversione() const { return conversione_; }
  const CanSettings& can() const { return can_; }
  // Channel 0..135 of the CAN settings; any other reads as off.
  int tipoCanale(int canale) const;
  bool presetPresente(int canale) const;
  // Whether the model's CAN value i (0..14) replaces analog input i.
  bool mdPresente(int i) const;
  float soglia(int i) const { return soglie_.at(i); }
  // Temperatures in degrees Celsius (the unit option 0 or 2).
  bool celsius() const { return celsius_; }
  unsigned unitaVel() const { return unitaVel_; }

  unsigned frequenza() const { return frequenza_; }
  const std::string& prefisso() const { return prefisso_; }
  int fuso() const { return fuso_; }
  const std::string& settaggiCanali() const { return settaggiCanali_; }
  const std::string& settaggiBase() const { return settaggiBase_; }
  // Groups 10, 100, 200 and 500, in that order.
  const std::array<Gruppo, 4>& gruppi() const { return gruppi_; }

 private:
  CanSettings can_;
  ConversionSettings conversione_;
  std::array<int, kCanali> tipi_{};
  std::array<bool, kCanali> preset_{};
  std::array<bool, kMd> md_{};
  std::array<float, kSoglie> soglie_{};
  unsigned unitaVel_ = 0;
  bool celsius_ = true;
  unsigned frequenza_ = 10;
  std::string prefisso_;
  int fuso_ = 0;
  std::string settaggiCanali_;
  std::string settaggiBase_;
  std::array<Gruppo, 4> gruppi_;
};
