// The channel value table on plain packets and records.
#include <gtest/gtest.h>

#include "acquisition/ImpostazioniRegistrazione.h"
#include "acquisition/TabellaValoriCanali.h"
#include "tests/acquisition/RegistrazioneDiProva.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr std::uint32_t kT = 50000;

class TabellaValori : public RegistrazioneDiProva {
 protected:
  // The table on the settings as they are now.
  void prepara() {
    impostazioni = ImpostazioniRegistrazione::correnti();
    tabella.setImpostazioni(*impostazioni);
    tabella.azzera();
  }
  // Multi value n after one update at kT with a record of these values.
  std::int32_t multi(int n, std::initializer_list<std::pair<int, int>> valori,
                     const SensorDataPacket& p = pacchettoTipico(kT)) {
    prepara();
    DatiTempoT record(kT);
    for (const auto& [canale, valore] : valori) record.inserisci(canale, valore);
    tabella.aggiornaValoriCorrenti(p, &record, kT, 0);
    return tabella.valore(TabellaValoriCanali::MULTI + n);
  }
  std::unique_ptr<ImpostazioniRegistrazione> impostazioni;
  TabellaValoriCanali tabella;
};

TEST(TabellaValoriId, EveryFileIdHasItsEntry) {
  const std::pair<int, int> casi[] = {{1, 140},  {2, 141},  {3, 142},  {4, 128},   {11, 135}, {28, 143},
                                      {37, 152}, {43, 136}, {44, 137}, {57, 153},  {58, 138}, {59, 139},
                                      {62, 154}, {65, 157}, {66, 0},   {193, 127}, {0, -1},   {12, -1},
                                      {27, -1},  {38, -1},  {45, -1},  {56, -1},   {60, -1},  {194, -1}};
  for (const auto& [id, indice] : casi) EXPECT_EQ(TabellaValoriCanali::indiceDaId(id), indice) << id;
}

TEST(TabellaValoriAnalogico, EachMillisecondReadsTheSampleThatCoversIt) {
  const SensorDataPacket p = RegistrazioneDiProva::pacchettoTipico(kT);
  const std::pair<std::int32_t, std::int32_t> casi[] = {{-101, -1}, {-100, 100}, {-90, 100}, {-89, 101},
                                                        {-80, 101}, {-79, 102},  {-10, 108}, {-9, 109},
                                                        {0, 109},   {5, 109}};
  for (const auto& [d, atteso] : casi)
    EXPECT_EQ(TabellaValoriCanali::valoreAnalogico(p, 0, kT + d), atteso) << d;
  EXPECT_EQ(TabellaValoriCanali::valoreAnalogico(p, 11, kT), 1209);
  EXPECT_EQ(TabellaValoriCanali::valoreAnalogico(p, 12, kT), 6452);
  EXPECT_EQ(TabellaValoriCanali::valoreAnalogico(p, 13, kT), 2742);
  EXPECT_EQ(TabellaValoriCanali::valoreAnalogico(p, 14, kT), 2784);
  EXPECT_EQ(TabellaValoriCanali::valoreAnalogico(p, 15, kT), -1);
  // Across the 32-bit wrap of the clock.
  const SensorDataPacket dopo = RegistrazioneDiProva::pacchettoTipico(40);
  EXPECT_EQ(TabellaValoriCanali::valoreAnalogico(dopo, 0, 4294967295u - 50), 100);
  EXPECT_EQ(TabellaValoriCanali::valoreAnalogico(dopo, 0, 4294967295u - 70), -1);
  EXPECT_EQ(TabellaValoriCanali::valorePneumatico(p, 0), 0);
  EXPECT_EQ(TabellaValoriCanali::valorePneumatico(p, 2), 30);
  EXPECT_EQ(TabellaValoriCanali::valorePneumatico(p, 3), 40);
}

TEST_F(TabellaValori, TheGearFromAVoltageIsTheNearestThreshold) {
  const float soglie[7] = {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f};
  for (int i = 0; i < 7; ++i) canSettings.setSoglia(i, soglie[i]);
  prepara();
  const std::pair<int, int> casi[] = {{205, 0}, {0, 1}, {102, 1}, {307, 2}, {716, 6}, {1023, 6}, {511, 4}};
  for (const auto& [raw, marcia] : casi) EXPECT_EQ(tabella.marciaDaTensione(raw), marcia) << raw;
  // Halfway between two thresholds the lower index wins, whichever is higher.
  for (int i = 0; i < 7; ++i) canSettings.setSoglia(i, 100.0f);
  canSettings.setSoglia(2, 1.0f);
  canSettings.setSoglia(3, -1.0f);
  prepara();
  EXPECT_EQ(tabella.marciaDaTensione(0), 2);
  canSettings.setSoglia(2, -1.0f);
  canSettings.setSoglia(3, 1.0f);
  prepara();
  EXPECT_EQ(tabella.marciaDaTensione(0), 2);
}

TEST_F(TabellaValori, TheGearByModelAndSource) {
  EXPECT_EQ(multi(6, {{7, 3}}), 0);  // model 8, own preset missing
  canSettings.setTipoCanale(7, 2);
  EXPECT_EQ(multi(6, {{7, 3}}), 0);  // a CAN input without the model's preset
  canSettings.setTipoCanale(7, 1);
  for (int i = 0; i < 7; ++i) canSettings.setSoglia(i, 0.5f * (i + 1));
  // Word 13 of sample 9 is 90: 0.44 V, first gear.
  EXPECT_EQ(multi(6, {}), 1);

  conversionSettings.setTipoMoto(89);
  EXPECT_EQ(multi(6, {{7, 32767}}), 0);
  EXPECT_EQ(multi(6, {{7, 32769}}), 1);
  EXPECT_EQ(multi(6, {}), 0);  // no key: the entry keeps what it held (0 after the reset)
  canSettings.setTipoCanale(7, 2);
  EXPECT_EQ(multi(6, {{7, 4}}), 4);

  conversionSettings.setTipoMoto(15);
  LogCapture log;
  const std::pair<int, int> bmw[] = {{1, 1}, {4, 2}, {7, 3}, {8, 4}, {11, 5}, {13, 6}, {12, 0}, {0, 0}};
  for (const auto& [valore, marcia] : bmw) EXPECT_EQ(multi(6, {{7, valore}}), marcia) << valore;
  // A gear for every record the logger applies: no line for any of them.
  EXPECT_FALSE(log.contains("Scrivo marce"));

  conversionSettings.setTipoMoto(70);
  canSettings.setTipoCanale(7, 0);
  EXPECT_EQ(multi(6, {}, pacchetto(kT, [](int s, int w) { return s == 7 && w == 18 ? 5u : 0u; })), 5);
}

TEST_F(TabellaValori, WaterAtTwentyDegreesByModelAndUnit) {
  // Channel 4 read from CAN as degrees C, one for one.
  canSettings.setTipoCanale(4, 2);
  canSettings.setMinimo(4, 1.0f);
  canSettings.setMassimo(4, 0.0f);
  const unsigned tutti[] = {8, 15, 44, 81, 108, 55};
  for (unsigned unita : {0u, 2u}) {
    visualSettingsPista.setUnitaVel(unita);
    for (unsigned modello : tutti) {
      conversionSettings.setTipoMoto(modello);
      canSettings.setTipoCanale(4, 2);
      EXPECT_EQ(multi(0, {{4, 20}}), 80) << modello << " unit " << unita;
    }
  }
  const std::pair<unsigned, int> fahrenheit[] = {{44, 156}, {81, 156}, {15, 128}, {108, 128}, {8, 80}};
  for (unsigned unita : {1u, 3u}) {
    visualSettingsPista.setUnitaVel(unita);
    for (const auto& [modello, atteso] : fahrenheit) {
      conversionSettings.setTipoMoto(modello);
      canSettings.setTipoCanale(4, 2);
      EXPECT_EQ(multi(0, {{4, 20}}), atteso) << modello << " unit " << unita;
    }
  }
  // Without the key the entry is left alone.
  EXPECT_EQ(multi(0, {}), 0);
}

TEST_F(TabellaValori, EachChannelTakesItsOwnSource) {
  canSettings.setTipoCanale(8, 9);   // user CAN channel
  canSettings.setTipoCanale(9, 3);   // copies analog input 3
  canSettings.setTipoCanale(10, 0);  // off
  canSettings.setTipoCanale(1, 2);   // engine speed from CAN
  prepara();
  const SensorDataPacket p = pacchettoTipico(kT);
  DatiTempoT record(kT - 20);
  record.inserisci(8, 1234);
  record.inserisci(10, 99);
  record.inserisci(1, 6000);
  tabella.aggiornaValoriCorrenti(p, &record, kT, 64);
  EXPECT_EQ(tabella.valore(0), 1234);
  EXPECT_EQ(tabella.valore(1), 309);  // sample 9 of input 3 at kT
  EXPECT_EQ(tabella.valore(2), 0);
  EXPECT_EQ(tabella.valore(TabellaValoriCanali::RPM), conversionSettings.rawDaRpm(6000));
  EXPECT_EQ(tabella.valore(TabellaValoriCanali::VEL1), 2742);
  // Analog inputs at the record's own time: sample 7.
  EXPECT_EQ(tabella.valore(TabellaValoriCanali::ANALOGICI), 107);
  EXPECT_EQ(tabella.valore(TabellaValoriCanali::CUORE), 64);
  EXPECT_EQ(tabella.valore(TabellaValoriCanali::PNEUMATICI + 1), 10);

  // A millisecond before the packet's 100 ms: board values keep theirs, CAN ones move on.
  DatiTempoT vecchio(kT - 300);
  vecchio.inserisci(8, 77);
  tabella.aggiornaValoriCorrenti(pacchettoTipico(kT + 1000), &vecchio, kT - 300, 64);
  EXPECT_EQ(tabella.valore(0), 77);
  EXPECT_EQ(tabella.valore(1), 309);
  EXPECT_EQ(tabella.valore(TabellaValoriCanali::ANALOGICI), 107);
  EXPECT_EQ(tabella.valore(TabellaValoriCanali::VEL1), 2742);
}

TEST_F(TabellaValori, StartValuesFromTheController) {
  canSettings.setTipoCanale(7, 2);
  prepara();
  std::vector<int> valori(32, 0);
  for (int i = 0; i < 8; ++i) valori[i] = 10 + i;
  for (int i = 20; i < 24; ++i) valori[i] = 100 + i;
  valori[12] = 55;
  valori[19] = 3;
  std::vector<int> can(128);
  for (int i = 0; i < 128; ++i) can[i] = 1000 + i;
  tabella.impostaValoriIniziali(valori, can);
  EXPECT_EQ(tabella.valore(TabellaValoriCanali::ANALOGICI + 7), 17);
  EXPECT_EQ(tabella.valore(TabellaValoriCanali::ANALOGICI + 8), 120);
  EXPECT_EQ(tabella.valore(TabellaValoriCanali::MULTI + 1), 55);
  EXPECT_EQ(tabella.valore(TabellaValoriCanali::MULTI + 6), 3);
  EXPECT_EQ(tabella.valore(127), 1127);
  // Shorter vectors set what they hold and read nothing beyond.
  tabella.impostaValoriIniziali({1, 2}, {9});
  EXPECT_EQ(tabella.valore(TabellaValoriCanali::ANALOGICI), 1);
  EXPECT_EQ(tabella.valore(TabellaValoriCanali::ANALOGICI + 2), 12);
  EXPECT_EQ(tabella.valore(0), 9);
  EXPECT_EQ(tabella.valore(1), 1001);
}

}  // namespace
