#pragma once

#include <cstdint>

// The messages that stand for i2c-dev calls when the bus node under the root
// folder is a Unix-domain socket (the board simulator listens on it). One
// request, one answer, both of fixed size, on a stream socket.
namespace I2cSimProtocol {

constexpr int DATI = 32;  // data bytes of one I2C block transfer

// Request: operation, argument, 32 data bytes.
enum Operazione : std::uint8_t {
  INDIRIZZO = 'A',  // argument: 7-bit slave address; data[0]: 1 when forced
  SCRIVI = 'W',     // argument: command byte; data: the block sent
  LEGGI = 'R',      // argument: command byte; data: ignored
};
constexpr int RICHIESTA = 2 + DATI;

// Answer: status (0, or the errno the ioctl would have failed with), then 32
// data bytes (the block read; zero for the other operations).
constexpr int RISPOSTA = 1 + DATI;

}  // namespace I2cSimProtocol
