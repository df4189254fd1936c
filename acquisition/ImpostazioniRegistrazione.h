#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "vehicle/ConversionSettings.h"

class CanSettings;

// What one recording reads of the settings, copied when it starts: the GUI
// thread may change or replace the settings objects whole (import, factory
// reset, model change) while the logger thread writes, and the lines of a
// file must stay those its header describes.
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

  const ConversionSettings& conversione() const { return conversione_; }
  // Channel 0..135 of the CAN settings; any other reads as off.
  int tipoCanale(int canale) const;
  bool presetPresente(int canale) const;
  // Whether the model's CAN value i (0..14) replaces analog input i.
  bool mdPresente(int i) const;
  float soglia(int i) const { return soglie_.at(i); }
  // Temperatures in degrees Celsius (the unit option 0 or 2).
  bool celsius() const { return celsius_; }

  unsigned frequenza() const { return frequenza_; }
  const std::string& prefisso() const { return prefisso_; }
  int fuso() const { return fuso_; }
  const std::string& settaggiCanali() const { return settaggiCanali_; }
  const std::string& settaggiBase() const { return settaggiBase_; }
  // Groups 10, 100, 200 and 500, in that order.
  const std::array<Gruppo, 4>& gruppi() const { return gruppi_; }

 private:
  ConversionSettings conversione_;
  std::array<int, kCanali> tipi_{};
  std::array<bool, kCanali> preset_{};
  std::array<bool, kMd> md_{};
  std::array<float, kSoglie> soglie_{};
  bool celsius_ = true;
  unsigned frequenza_ = 10;
  std::string prefisso_;
  int fuso_ = 0;
  std::string settaggiCanali_;
  std::string settaggiBase_;
  std::array<Gruppo, 4> gruppi_;
};
