#pragma once

#include <cstddef>
#include <cstdint>

// The bus access layer of the link to the acquisition board: open and close
// the bus, the board's raw buffer and its decoding, and the write commands.
// One module state shared by every caller: call only with the I2C link's
// mutex held (the power state alone may be read without it). Failures are
// answered with -1 and described on standard error.

constexpr int I2C_BUS_SCHEDA = 2;
constexpr int I2C_INDIRIZZO_SCHEDA = 0x55;

// The raw board buffer (little-endian) and the part of it the short read moves.
constexpr int BUFFER_SCHEDA = 384;
constexpr int BUFFER_SCHEDA_BREVE = 352;
constexpr int OFFSET_STATO = 260;  // status word; its low byte is the new-data flag
constexpr int OFFSET_ALIMENTAZIONE = 264;
constexpr int OFFSET_VERSIONE_1 = 265;
constexpr int OFFSET_VERSIONE_2 = 266;
constexpr int OFFSET_CAMPI_ALTI = 268;  // h17..h20 of the ten records, 8 bytes each

// Ten decoded records of fields h0..h20 with the board state.
struct BloccoDecodificato {
  static constexpr int CAMPI = 21;
  std::uint16_t h[10][CAMPI];
  std::uint32_t stato;
  std::uint16_t alimentazione;  // bit 1 power off, bit 0 key off
  std::uint16_t versione1;      // byte 265 of the last full read
  std::uint16_t versione2;      // byte 266
};

// Decodes a raw buffer of BUFFER_SCHEDA bytes into the records. The power
// state comes from the status word when it carries 0x80 + state in byte 262,
// else from byte 264 on a full read; a short read keeps statoPrecedente. Only
// a full read takes the version bytes (the short one leaves them as they are).
void decodificaBufferScheda(const std::uint8_t* buffer, bool completa, std::uint16_t statoPrecedente,
                            BloccoDecodificato& blocco);

// Finds a bus by number or adapter name: its number, or -1 (no match), -2
// (number out of range), -3 (out of memory), -4 (name not unique).
int lookup_i2c_bus(const char* i2cbus_arg);
// Opens "/dev/i2c/%d", or "/dev/i2c-%d" when the first does not exist;
// filename receives the board path tried last. Answers the descriptor or -1.
int open_i2c_dev(int i2cbus, char* filename, std::size_t size, int quiet);
// Answers 0, or minus the error number.
int impostaIndirizzoI2c(int file, int address, int force);

// Opens bus 2 and selects the board's address: 0, or -1. silenzioso: the
// failure is not reported on standard error (the caller counts it).
int apriBusI2c(bool silenzioso = false);
void chiudiBusI2c();

// Read the board's buffer (12 or 11 blocks) and decode it: the bytes read, or -1.
int leggiBufferCompleto();
int leggiBuffer();

// The last decoded records, the last receive buffer's new-data flag.
const BloccoDecodificato& bloccoDecodificato();
bool nuoviDatiScheda();

// 2 power off, 1 key off, 0 on; from the last decoded state, without a lock.
int statoAlimentazione();
int versioneFirmwareMaggiore();
int versioneFirmwareMinore();

// Write commands: each sets its bytes at the start of page 0 of the transmit
// area (the other bytes keep what earlier commands left) and sends the whole
// 32-byte page. Each answers 0, or -1 when the transfer failed.
int scriviComando80(int v);
int scriviComando81();
int scriviComando82(int a, int b, int c, int d, int e);
int scriviProfiloCan(int profilo);
int scriviComando83(int a, int b, int c, int d, int e, int f, int g);
int scriviRapportiCambio(int c1, int c2, int c3, int c4, int c5, int c6);
int scriviComando84(int a, int b, int c);
int scriviComando88(int a, int b, int c);
int scriviComando89(int a);
int scriviComando8A(int a, int b, int c);
int scriviComando8E(int a, int b);
