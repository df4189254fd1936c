#pragma once

#include <cstdint>

// The I2C character device of the board's bus, as the link to the
// acquisition board uses it: open, slave address, 32-byte block transfers,
// close. On the board these are the Linux i2c-dev calls. When the node under
// the root folder is a Unix-domain socket, each transfer becomes one message
// to the board simulator instead, on one connection the process keeps from
// one opening of the node to the next (a new simulator on the node gets a new
// one); the same binary does both.
namespace I2cBus {

constexpr int BLOCCO = 32;

// Opens the node at a board path (resolved under the root folder) for
// reading and writing. Answers the descriptor, or -1 with errno set.
int apri(const char* boardPath);

// Selects the 7-bit slave address (ioctl I2C_SLAVE, or I2C_SLAVE_FORCE when
// forced). Answers 0, or -1 with errno set.
int impostaSlave(int fd, int indirizzo, bool forzato);

// One SMBus "I2C block" transfer of 32 bytes with a command byte and no
// length byte on the wire (I2C_SMBUS_I2C_BLOCK_BROKEN). A write sends dati; a
// read fills it. Answers the number of bytes moved, or -1 with errno set.
int trasferisci(int fd, bool lettura, std::uint8_t comando, std::uint8_t dati[BLOCCO]);

void chiudi(int fd);

// How long a simulated transfer waits for its answer before it fails, so
// that a simulator that hangs is a failed transfer, as a stuck bus would be.
constexpr int ATTESA_RISPOSTA_MS = 200;

}  // namespace I2cBus
