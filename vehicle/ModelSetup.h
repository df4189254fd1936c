#pragma once

#include <array>
#include <optional>
#include <vector>

class ConversionSettings;

// The ready set-up a motorcycle model brings when it is chosen: names and
// scales of analog inputs, the fuel and oil alarm inputs, wheel, pulse and
// gear data, and for a few models the race screen, the shift lights and the
// recording. One row per group of model codes; a code in no row has none.
struct ModelSetup {
  // One analog input; a few names have an English form.
  struct Input {
    int n;
    const char* nome;
    float minimo;
    float massimo;
    const char* nomeInglese = nullptr;
  };
  // Direction and threshold of the fuel or oil alarm input.
  struct AlarmInput {
    bool verso;
    unsigned soglia;
  };
  struct Gearing {
    unsigned pignone;
    unsigned corona;
  };
  // The team displays: Dravok brings its inputs' channels, power levels,
  // shift lights and automatic recording; GMT94 is a display switch.
  enum class Team { None, Dravok, Gmt94 };
  // The race screen, written to the track and the road settings.
  enum class Screen { None, Dravok, TestBike, Mectronik, Motec };

  std::vector<unsigned> codes;
  // The code stored instead of the one chosen (older models are stored as
  // their family); 0 keeps the chosen one.
  unsigned storedAs = 0;
  Team team = Team::None;
  std::vector<Input> inputs;
  std::optional<AlarmInput> fuel;
  std::optional<AlarmInput> oil;
  // Pinion and crown of speed input 1, and whether input 2 has both at 1.
  std::optional<Gearing> gearing1;
  bool unitGearing2 = false;
  std::optional<unsigned> enginePulses;
  std::optional<unsigned> wheel1Pulses;
  std::optional<unsigned> wheel2Pulses;
  std::optional<std::array<float, 6>> ratios;
  Screen screen = Screen::None;
  // Whether the vehicle settings are saved at the end.
  bool save = true;
};

// The row of a model code as the vehicle settings read it, or null.
const ModelSetup* modelSetup(unsigned code);

// Applies a row to the vehicle settings (the code chosen already stored),
// and to the visual, alarm and acquisition settings the row names, each
// saved.
void applyModelSetup(const ModelSetup& setup, ConversionSettings& settings);
