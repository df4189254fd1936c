#pragma once

#include <cstdint>
#include <string>

#include "core/SensorDataPacket.h"
#include "sim/BufferScheda.h"
#include "tests/support/BoardPageFixture.h"
#include "tests/support/QtPrinters.h"
#include "vehicle/ConversionSettings.h"

// A page fixture for the live pages: packets read by the board link from the
// board played in-process, and the analog inputs' names and scales.
class LivePageFixture : public BoardPageFixture {
 protected:
  // The board's buffer with field f of record i from campo(i, f), read as
  // the acquisition thread reads it. The words the pages read come from the
  // fields: word 18 from field 11, word 20 from field 14, word 13 from 20.
  template <typename Campo>
  SensorDataPacket pacchettoDallaScheda(Campo campo) {
    std::uint16_t campi[10][BufferScheda::CAMPI];
    for (int i = 0; i < 10; ++i)
      for (int f = 0; f < BufferScheda::CAMPI; ++f) campi[i][f] = static_cast<std::uint16_t>(campo(i, f));
    std::uint8_t buffer[BufferScheda::DIMENSIONE];
    BufferScheda::codifica(campi, BufferScheda::Stato(), buffer);
    board->pubblica(buffer);
    i2c->aggiornaTipoMoto();
    return i2c->leggiDati(0, true, true);
  }

  static void analogico(int n, const std::string& nome, float minimo, float massimo) {
    DatiCanaleAnalogico dati;
    dati.nome = nome;
    dati.minimo = minimo;
    dati.massimo = massimo;
    conversionSettings.setCanaleAnalogico(n, dati);
  }
};
