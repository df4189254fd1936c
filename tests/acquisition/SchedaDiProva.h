#pragma once

#include <cstring>
#include <memory>

#include "acquisition/BusI2c.h"
#include "sim/BufferScheda.h"
#include "sim/SimulatedBoard.h"
#include "tests/support/RootTest.h"

// A test with the acquisition board played in-process on the bus node under
// its own root folder. The board holds the buffers the test publishes.
class SchedaDiProva : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    scheda = std::make_unique<SimulatedBoard>(root(), "");
    ASSERT_TRUE(scheda->avvia());
    statoIniziale(0);
  }
  void TearDown() override {
    scheda.reset();
    RootTest::TearDown();
  }

  // Ten records whose every field is f(record, field); the state as given.
  template <typename F>
  void pubblica(F campo, BufferScheda::Stato stato = BufferScheda::Stato()) {
    std::uint16_t campi[10][BufferScheda::CAMPI];
    for (int i = 0; i < 10; ++i)
      for (int f = 0; f < BufferScheda::CAMPI; ++f) campi[i][f] = static_cast<std::uint16_t>(campo(i, f));
    std::uint8_t buffer[BufferScheda::DIMENSIONE];
    BufferScheda::codifica(campi, stato, buffer);
    scheda->pubblica(buffer);
  }
  // Every field of every record the same value.
  void pubblicaUniforme(int valore, BufferScheda::Stato stato = BufferScheda::Stato()) {
    pubblica([valore](int, int) { return valore; }, stato);
  }

  // The bus layer's state lives as long as the process: start each test
  // from a full read of a board in this power state.
  void statoIniziale(int alimentazione) {
    BufferScheda::Stato stato;
    stato.alimentazione = static_cast<std::uint8_t>(alimentazione);
    pubblicaUniforme(0, stato);
    ASSERT_EQ(apriBusI2c(), 0);
    ASSERT_EQ(leggiBufferCompleto(), BufferScheda::DIMENSIONE);
    chiudiBusI2c();
  }

  std::unique_ptr<SimulatedBoard> scheda;
};
