#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "can/CanPresets.h"
#include "can/ConfigurazioneCan.h"
#include "can/DecodificatoreCan.h"
#include "sim/PianoFrameCan.h"

namespace {

// Every channel and MD entry of the model's presets in the lists.
ConfigurazioneCan tuttiIPreset(int tipoMoto) {
  TabellaDefault tabella;
  TabellaMd md;
  compilaTabellePreset(tipoMoto, tabella, md);
  CanaliImpostati canali;
  for (int c = 8; c < NUMERO_CANALI_CAN; ++c)
    if (tabella[c].presente) canali[c].tipo = 10;
  return costruisciConfigurazione(tipoMoto, canali, tabella, md);
}

CanFrame frameDi(const PianoFrameCan& piano, const PianoFrameCan::Gruppo& g, const Ride::Stato& stato,
                 std::uint32_t ms) {
  CanFrame f;
  f.identificatore = g.identificatore;
  f.lunghezza = 8;
  piano.componi(g, stato, ms, f.dati);
  f.tempoUs = static_cast<std::int64_t>(ms) * 1000;
  return f;
}

// The simulator's frames of every model, decoded by the dashboard's decoder,
// give back what the simulator meant to send.
TEST(PianoFrameCan, EveryModelDecodesToTheRideValues) {
  const Ride::Stato stati[] = {{0, 0, 1300, 0}, {87.5, 3, 9120, 0}, {251, 6, 13950, 0}};
  for (int tipoMoto = 0; tipoMoto <= 110; ++tipoMoto) {
    if (presetModello(tipoMoto) == nullptr) continue;
    SCOPED_TRACE("model " + std::to_string(tipoMoto));
    const PianoFrameCan piano(tipoMoto);
    ASSERT_FALSE(piano.gruppi().empty());
    for (const Ride::Stato& stato : stati) {
      const std::uint32_t ms = 123456;
      DecodificatoreCan d;
      d.costruisciElenchi(tuttiIPreset(tipoMoto));
      // Model 96's rear-speed filter needs a few hundred frames to settle.
      for (int ripetizione = 0; ripetizione < (tipoMoto == 96 ? 400 : 1); ++ripetizione)
        for (const PianoFrameCan::Gruppo& g : piano.gruppi())
          d.elaboraFrame(frameDi(piano, g, stato, ms), g.bus);
      std::unique_ptr<std::vector<DatiTempoT*>> elenco(d.prendiElencoPacchetti());
      for (DatiTempoT* r : *elenco) delete r;

      for (const PianoFrameCan::Gruppo& g : piano.gruppi()) {
        for (const PianoFrameCan::Valore& v : g.valori) {
          SCOPED_TRACE((v.md ? "MD " : "channel ") + std::to_string(v.indice));
          // The ride's own values never share bits with another preset.
          if (!v.md && v.indice <= 3) {
            EXPECT_FALSE(v.condiviso);
          }
          if (v.condiviso) continue;
          if (v.md) {
            int atteso = PianoFrameCan::valoreMd(v, ms);
            atteso = elaboraValoreMD(atteso, v.indice, tipoMoto);
            // A gain above 1 reaches only some values.
            const double passo = std::ceil(std::abs(v.campo.guadagno) / v.campo.campo.divisore);
            EXPECT_NEAR(d.getValoreCanaleMD(v.indice), atteso, std::max(0.0, passo - 1));
            continue;
          }
          const int decodificato = d.getValoreCanale(v.indice);
          ASSERT_NE(decodificato, -1);
          if (v.indice == 7) {
            EXPECT_EQ(decodificato * v.campo.guadagno + v.campo.offset, stato.marcia);
            continue;
          }
          if (v.indice == 3 && tipoMoto == 96) {
            EXPECT_NEAR(decodificato, 128.0 * piano.contoCanale(v, stato, ms), 128);
          } else {
            EXPECT_EQ(static_cast<std::uint32_t>(decodificato), piano.contoCanale(v, stato, ms));
          }
          if (v.indice <= 3) {
            // Engine speed and wheel speeds come through within one step of the field.
            const double ingegneria = decodificato * static_cast<double>(v.campo.guadagno) + v.campo.offset;
            const double atteso = PianoFrameCan::valoreCanale(v.indice, stato, ms);
            const double passo = std::abs(v.campo.guadagno) * (tipoMoto == 96 && v.indice == 3 ? 128 : 1);
            EXPECT_NEAR(ingegneria, atteso, passo) << decodificato;
          }
        }
      }
    }
  }
}

TEST(PianoFrameCan, GroupsAndRates) {
  const PianoFrameCan piano(61);
  EXPECT_EQ(piano.bitrate(1), 500000);
  int trovati = 0;
  for (const PianoFrameCan::Gruppo& g : piano.gruppi()) {
    if (g.identificatore == 36) {
      // Engine speed, gear, clutch and an MD entry share one 100 Hz frame.
      EXPECT_EQ(g.periodoMs, 10);
      EXPECT_EQ(g.valori.size(), 4u);
      ++trovati;
    }
    if (g.identificatore == 336) {
      EXPECT_EQ(g.periodoMs, 100);  // rate code 1
      ++trovati;
    }
    EXPECT_EQ(g.bus, 1);
  }
  EXPECT_EQ(trovati, 2);

  // Multiplexed values go out as one frame per selector value.
  const PianoFrameCan motec(89);
  EXPECT_EQ(motec.bitrate(1), 1000000);
  int conSelettore = 0;
  for (const PianoFrameCan::Gruppo& g : motec.gruppi())
    if (g.identificatore == 1520) {
      EXPECT_EQ(g.byteMultiplex, 1);
      ++conSelettore;
    }
  EXPECT_EQ(conSelettore, 6);  // selector values 0, 1, 2, 3, 6, 7

  const PianoFrameCan honda(90);
  EXPECT_EQ(honda.bitrate(2), 1000000);
  bool suCan1 = false;
  for (const PianoFrameCan::Gruppo& g : honda.gruppi()) suCan1 = suCan1 || g.bus == 2;
  EXPECT_TRUE(suCan1);

  EXPECT_TRUE(PianoFrameCan(8).gruppi().empty());
}

}  // namespace
