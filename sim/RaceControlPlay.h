#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "sim/BufferScheda.h"

// What a board with a lap-timing transponder and a race-direction receiver
// adds to its buffer, played on scenario times. A transponder event puts
// its code in field h19 of record 1 and its value (hundredths, low byte
// first) in h19 of records 2 to 4, for three buffers, then code 0 again, so
// that the next event is new. Which code a crossing gives follows the
// transponder type set on the dashboard (I,TRANSPONDER): types 2 and 4 give
// the finish code, 3 and 5 the lap code, 4 and 5 the split codes, 4 to 6
// the pit code; other types give nothing. The race-direction words w5..w9
// go in h19 of records 5 to 9 and w1 in h12 of record 1 (the battery field,
// read raw on these vehicles), held until the next race-direction event.
// Scenario lines (see Scenario):
//   at SECONDS transponder finish|split1|split2|split3|pit [HUNDREDTHS]
//     the value defaults to the UTC time of day at the event
//   at SECONDS race-direction W5 W6 W7 W8 W9 W1   (decimal or 0x hex)
// Thread-safe: events come from the event loop, buffers are made in the
// board's thread.
class RaceControlPlay {
 public:
  enum class Evento { Finish, Split1, Split2, Split3, Pit };
  static constexpr int kBufferEvento = 3;
  static constexpr std::uint16_t kCodiceFinish = 30;
  static constexpr std::uint16_t kCodiceLap = 34;
  static constexpr std::uint16_t kCodiceSplit[3] = {22, 24, 26};
  static constexpr std::uint16_t kCodicePit = 3;

  // One scenario event of this kind.
  struct Comando {
    bool direzione = false;  // race-direction words, else a transponder event
    Evento evento = Evento::Finish;
    long long centesimi = -1;      // -1: the time of day at the event
    std::uint32_t parole[6] = {};  // w5, w6, w7, w8, w9, w1
  };

  // Reads the words after "at SECONDS" of a scenario line whose event word
  // (p[2]) is "transponder" or "race-direction". False for a bad line.
  static bool leggi(const std::vector<std::string>& p, Comando& comando);
  static bool isComando(const std::string& parola);
  // The code of a transponder event for a transponder type; 0 for none.
  static std::uint16_t codice(Evento evento, unsigned tipo);
  // The dashboard's transponder type under the root folder.
  static unsigned tipoTransponder(const std::string& root);

  // Plays a command now, with the dashboard's transponder type.
  void esegui(const Comando& comando, unsigned tipo);
  // Writes what is held into the fields of a new buffer.
  void applica(std::uint16_t (&campi)[10][BufferScheda::CAMPI]);

 private:
  std::mutex mutex_;
  std::uint16_t codice_ = 0;
  std::uint32_t valore_ = 0;
  int bufferRimasti_ = 0;
  bool direzione_ = false;
  std::uint32_t parole_[6] = {};
};
