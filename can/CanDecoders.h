#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "can/CanFrame.h"
#include "can/CanValueLocation.h"

// How a raw count is cut out of the payload.
enum class FormatoCampo : std::uint8_t {
  Mascherato,  // 16-bit word, masked, divided by a power of two
  Byte8,       // low byte only, offset-binary around 128
  Parola8,     // 16-bit word, offset-binary around 128 (formats other than 0..2)
  Parola16,    // 16-bit word, offset-binary around 32768
};

// Where one channel sits in the frames of its identifier, in the form the
// decoders use: texts already read, divisor already formed.
struct CampoCan {
  int linea = 0;          // 1 can0, 2 can1; 0 either bus
  int byteMultiplex = 8;  // 0..7; anything else: no multiplexer
  int valoreMultiplex = 0;
  int byteLsb = 0;
  int byteMsb = 1;
  FormatoCampo formato = FormatoCampo::Mascherato;
  std::uint32_t maschera = 0xFFFF;
  std::uint32_t divisore = 1;
};

// An MD entry: the field, then value = trunc(raw × gain + offset) / divisor.
struct CampoMd {
  CampoCan campo;
  float guadagno = 1.0f;
  float offset = 0.0f;
};

// The decimal identifier of a channel record; text that does not read is 0.
int identificatoreDaTesto(const std::string& testo);
// A mask written in 0/1 digits; text that does not read, or does not fit a
// signed 32-bit number, gives 0.
std::uint32_t mascheraDaTesto(const std::string& testo);
// 2 to the power `divisione`, saturating at 4294967295. Below 0 it is 1:
// a divisor of 0 would stop the program on the first frame.
std::uint32_t divisoreDa(int divisione);

// A user channel's field from its record: `formato` 0 Unsigned, 1 Signed8,
// 2 Signed16, any other value the 16-bit word biased by 128.
CampoCan campoUtente(int linea, int byteMultiplex, int valoreMultiplex, int byteLsb, int byteMsb, int formato,
                     const std::string& maschera, int divisione);
// A preset field: the 16-bit word, either signed (offset-binary) or masked.
CampoCan campoPreset(int linea, int byteMultiplex, int valoreMultiplex, int byteLsb, int byteMsb,
                     bool signed16, const std::string& maschera, int divisione);

// The same from a location, on bus `linea` (its own `lineaCan` is the
// caller's to read: a preset of channels 0..6 and an MD entry ignore it).
CampoCan campoUtente(const CanValueLocation& posizione, int linea);
// A preset's `formato` is its Signed16 flag: anything but 0 sets it.
CampoCan campoPreset(const CanValueLocation& posizione, int linea);

// The raw count of a channel in one frame received on `bus`, or nothing when
// the frame does not carry it (other bus, other multiplexer value, bytes past
// the payload).
std::optional<int> decodificaCampo(const CanFrame& frame, const CampoCan& campo, int bus);
// The value of an MD entry in one frame (read from either bus).
std::optional<int> decodificaMd(const CanFrame& frame, const CampoMd& md);

// What an ECU that codes its gear sends for gear 0..6 (model 60 and the BMW
// models), or -1.
int codiceMarcia(int tipoMoto, int marcia);

// The per-model corrections of preset values (`filtroVelocita` is the state
// of the rear-speed filter of model 96) and of MD values.
int elaboraValoreModello(int valore, int canale, int tipoMoto, float& filtroVelocita);
int elaboraValoreMD(int valore, int indice, int tipoMoto);
