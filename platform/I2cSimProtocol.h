#pragma once

#include <cstdint>

// The messages that stand for i2c-dev transfers when the bus node under the
// root folder is a Unix-domain socket (the board simulator listens on it).
// One request, one answer, both of fixed size, on a stream socket that the
// process keeps open from one opening of the node to the next. The slave
// address travels in every request: selecting it puts nothing on the wire.
namespace I2cSimProtocol {

constexpr int DATI = 32;  // data bytes of one I2C block transfer

// Request: operation, slave address, command byte, 32 data bytes.
enum Operazione : std::uint8_t {
  SCRIVI = 'W',  // data: the block sent
  LEGGI = 'R',   // data: ignored
};
constexpr std::uint8_t NESSUN_INDIRIZZO = 0xFF;  // no slave address selected yet
constexpr int RICHIESTA = 3 + DATI;

// Answer: status (0, or the errno the ioctl would have failed with), then 32
// data bytes (the block read; zero for a write).
constexpr int RISPOSTA = 1 + DATI;

}  // namespace I2cSimProtocol
