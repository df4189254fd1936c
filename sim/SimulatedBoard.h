#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/BufferScheda.h"

class Ride;

// The acquisition board as a slave on the simulated I2C bus: it listens on
// the Unix-domain socket that stands for the bus node under the root folder,
// answers block reads from its 384-byte buffer (a new one every 100 ms from
// the ride, or the buffers a test publishes), records every write command
// with its bytes, and plays the board's power states and faults. It serves
// the bus in a thread of its own.
class SimulatedBoard {
 public:
  static constexpr int INDIRIZZO = 0x55;
  static constexpr int PERIODO_MS = 100;

  // The node is "/dev/i2c-2" under root. An empty log path records nothing.
  SimulatedBoard(const std::string& root, const std::string& logPath);
  ~SimulatedBoard();
  SimulatedBoard(const SimulatedBoard&) = delete;
  SimulatedBoard& operator=(const SimulatedBoard&) = delete;

  // Builds a new buffer every 100 ms from this ride (not owned). Without a
  // ride the board holds the buffers given to pubblica.
  void setRide(const Ride* ride);
  // What the other devices of the board (the ECU, the transponder, race
  // direction) add to each buffer made from the ride, after the ride's
  // fields; fineMs is the end of the buffer's 100 ms.
  using Aggiunta = std::function<void(std::uint32_t fineMs, std::uint16_t (&campi)[10][BufferScheda::CAMPI])>;
  void setAggiunta(Aggiunta aggiunta);
  // What the other devices do with each write command, as it arrives (in
  // the board's thread).
  using Comando = std::function<void(std::uint8_t comando, const std::uint8_t (&dati)[32])>;
  void setComando(Comando comando);
  // Creates the socket and starts serving. False (with a message) on failure.
  bool avvia();

  // A new buffer, its new-data flag set until the next read of block 0.
  void pubblica(const std::uint8_t (&buffer)[BufferScheda::DIMENSIONE]);

  void setChiaveSpenta(bool spenta);
  void setAlimentazioneSpenta(bool spenta);
  // Signal the power state as 0x80 + state in byte 262 of the status word too.
  void setAlimentazioneNellaParolaDiStato(bool si);
  void setVersioneFirmware(std::uint8_t v1, std::uint8_t v2);
  // Answers each transfer after the time its bytes take on a bus of this
  // clock (9 bits a byte); 0 answers at once.
  void setVelocitaBus(int khz);
  // Faults: the next n transfers fail; no transfer is acknowledged for a
  // while (a silent board); no new buffer for a while (stale data).
  void falliscePerTrasferimenti(int n);
  void silenziosaPer(int ms);
  void senzaDatiNuoviPer(int ms);

  // The write commands received so far, each the command and its 32 bytes.
  struct Scrittura {
    std::uint8_t comando;
    std::uint8_t dati[32];
  };
  std::vector<Scrittura> scritture() const;
  int letture() const;
  // The connections programs hold on the bus node: a program's stays open
  // until it ends.
  int connessi() const { return connessi_.load(); }

  // The bus node's path.
  const std::string& percorso() const { return percorso_; }

 private:
  struct Cliente {
    int fd;
    int ricevuti;
    std::uint8_t richiesta[35];
  };

  void servi();
  void generaSeDovuto(std::chrono::steady_clock::time_point adesso);
  void rispondi(Cliente& cliente);
  std::uint8_t esegui(const Cliente& cliente, std::uint8_t (&dati)[32]);
  std::uint32_t msDallAvvio() const;

  const std::string percorso_;
  std::FILE* log_ = nullptr;
  int ascolto_ = -1;
  int svegliaLettura_ = -1;
  int svegliaScrittura_ = -1;
  std::thread thread_;
  const std::chrono::steady_clock::time_point avvio_;
  std::chrono::steady_clock::time_point prossimoBuffer_;
  std::vector<Cliente> clienti_;
  std::atomic<int> connessi_{0};  // clienti_'s size, for other threads

  mutable std::mutex mutex_;  // everything below
  const Ride* ride_ = nullptr;
  Aggiunta aggiunta_;
  Comando comando_;
  std::uint8_t buffer_[BufferScheda::DIMENSIONE] = {};
  std::uint8_t inLettura_[BufferScheda::DIMENSIONE] = {};
  BufferScheda::Stato stato_;
  int trasferimentiFalliti_ = 0;
  std::chrono::steady_clock::time_point silenziosaFino_;
  std::chrono::steady_clock::time_point vecchiaFino_;
  std::vector<Scrittura> scritture_;
  int letture_ = 0;
  int busKhz_ = 0;
};
