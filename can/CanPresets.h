#pragma once

#include <array>
#include <string>
#include <vector>

#include "can/CanPresetRecord.h"
#include "can/MdPresetRecord.h"

// The CAN channels (0 general, 1..7 the fixed channels, 8..135 the user
// channels) and the MD entries (analog inputs taken from CAN).
inline constexpr int NUMERO_CANALI_CAN = 136;
inline constexpr int NUMERO_CANALI_MD = 15;

using TabellaDefault = std::array<CanPresetRecord, NUMERO_CANALI_CAN>;
using TabellaMd = std::array<MdPresetRecord, NUMERO_CANALI_MD>;

// A Default entry as a model's built-in set gives it. Name and rate code are
// written into the table only when the set gives them.
struct VocePreset {
  int canale = 0;
  CanPresetRecord record;
  bool conNome = false;
  bool conFrequenza = false;
};

struct VoceMd {
  int indice = 0;
  MdPresetRecord record;
};

// Everything one model code brings: its entries in ascending order and the
// bitrate codes it writes into channel 0 (-1: left as they are).
struct PresetModello {
  std::vector<VocePreset> canali;
  std::vector<VoceMd> md;
  int bitrateCan0 = -1;
  int bitrateCan1 = -1;
};

// The built-in set of a model code, or null for a code without presets.
// Immutable and built once, so any thread may read it.
const PresetModello* presetModello(int tipoMoto);

// The set the data logger takes for a model code: its own for the HRC
// models (90 and 101), whose basic channels it reads from the frames of the
// extended ones, every channel on line 1 at 1000000 bit/s; else the model's.
const PresetModello* presetModelloDatalogger(int tipoMoto);

// Clears both tables (Default entries keep their name and rate code) and
// writes the entries of the model's set, or of the set given.
void compilaTabellePreset(int tipoMoto, TabellaDefault& tabellaDefault, TabellaMd& tabellaMd);
void compilaTabellePreset(const PresetModello* preset, TabellaDefault& tabellaDefault, TabellaMd& tabellaMd);

// Reads entries written in the tables' notation, separated by semicolons:
// `8 "AX" id 592 b1/0 m00FF >>1 S16 ×0.001 -7 r2 L2 mux b0=6`.
// False, with `errore` set, on the first entry that does not read.
bool leggiVociDefault(const std::string& testo, std::vector<VocePreset>& voci, std::string& errore);
bool leggiVociMd(const std::string& testo, std::vector<VoceMd>& voci, std::string& errore);
