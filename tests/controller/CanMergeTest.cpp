#include <gtest/gtest.h>

#include <QCanBusFrame>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "can/CanSettings.h"
#include "can/DatiTempoT.h"
#include "can/gestorecanbus.h"
#include "controller/CanMerge.h"
#include "controller/ChannelTable.h"
#include "core/Edition.h"
#include "core/SensorDataPacket.h"
#include "tests/support/DeviceCanFinto.h"
#include "tests/support/GlobalVehicleTest.h"

namespace {

constexpr quint32 kIndirizzo = 1280;

// The CAN merge on a CAN manager whose two buses are test devices, on the
// test's clock; what it hands to the logger, logs and shows is recorded.
class CanMergeTest : public GlobalVehicleTest {
 protected:
  struct Consegna {
    bool conPacchetto;
    int tempo;  // the packet's, -1 without one
    bool gruppi;
  };

  // The user's own CAN decoding of a channel: bytes 0 and 1 of the frame, on can0.
  static void canaleCan(int canale, int formato = 0) {
    canSettings.setTipoCanale(canale, canale < 8 ? 2 : 9);
    canSettings.setIndirizzo(canale, std::to_string(kIndirizzo));
    canSettings.setLineaCan(canale, 1);
    canSettings.setByteLsb(canale, 0);
    canSettings.setByteMsb(canale, 1);
    canSettings.setFormato(canale, formato);
    canSettings.setMaschera(canale, "1111111111111111");
    canSettings.setDivisione(canale, 0);
  }

  void crea() {
    AmbienteCan ambiente;
    ambiente.adessoMs = [this] { return adesso; };
    ambiente.dopo = [this](int ms, QObject*, std::function<void()> azione) {
      riavvii.emplace_back(ms, std::move(azione));
    };
    ambiente.pluginPresente = [] { return true; };
    ambiente.creaDevice = [this](const QString& nome) -> QCanBusDevice* {
      auto* d = new DeviceCanFinto;
      // can0 and can1 stand for lines 1 and 2 (the data logger serves them the other way round).
      (nome == (Edition::dataLogger ? "can1" : "can0") ? can0 : can1) = d;
      return d;
    };
    can = std::make_unique<gestorecanbus>(ambiente);
    can->connettiDevice();

    CanMerge::Azioni a;
    a.adessoMs = [this] { return adesso + orologioSpostato; };
    a.trascorsoMs = [this] { return adesso; };
    a.registrazioneAttiva = [this] { return registrando; };
    a.inStandby = [this] { return standby; };
    a.logString = [this](const QString& s) { log.push_back(s.toStdString()); };
    a.nuoviDatiCan = [this](std::vector<DatiTempoT*>* g) { prendi(g, nullptr); };
    a.nuoviDati = [this](std::vector<DatiTempoT*>* g, const SensorDataPacket& p) { prendi(g, &p); };
    a.azzeraOpzione = [this] { ++opzioniAzzerate; };
    a.avviso = [this](const QString& t) { avvisi.push_back(t.toStdString()); };
    a.dopo = [this](int ms, std::function<void()> f) { verifiche.emplace_back(ms, std::move(f)); };
    merge = std::make_unique<CanMerge>(*can, tabella, std::move(a));
  }

  // As the logger does: it owns what it is handed.
  void prendi(std::vector<DatiTempoT*>* gruppi, const SensorDataPacket* p) {
    consegne.push_back({p != nullptr, p != nullptr ? p->tempo : -1, gruppi != nullptr});
    if (gruppi == nullptr) return;
    for (DatiTempoT* d : *gruppi) delete d;
    delete gruppi;
  }

  // A frame on can0 whose bytes 0 and 1 carry the value, low byte first.
  void frame(unsigned valore) {
    QByteArray dati(8, 0);
    dati[0] = char(valore & 0xFF);
    dati[1] = char(valore >> 8);
    QCanBusFrame f(kIndirizzo, dati);
    f.setTimeStamp(QCanBusFrame::TimeStamp(adesso / 1000, adesso % 1000 * 1000));
    can0->ricevi({f});
  }
  // A frame read by the manager's own poll, between packets.
  void frameLetto(unsigned valore) {
    frame(valore);
    can->leggiCan();
  }

  // A packet 100 ms after the last, its engine word set.
  void pacchetto(std::uint32_t motore = 1000) {
    adesso += 100;
    SensorDataPacket p;
    p.tempo = ++numero;
    p.campioni[0].parole[SensorSample::MOTORE] = motore;
    p.campioni[9].parole[SensorSample::MULTIPLEX] = 2;
    merge->unisciCanali(p);
  }

  std::int64_t adesso = 1000000000;
  // How far the system clock was set from the monotonic one.
  std::int64_t orologioSpostato = 0;
  bool registrando = false;
  bool standby = false;
  int numero = 0;
  DeviceCanFinto* can0 = nullptr;
  DeviceCanFinto* can1 = nullptr;
  std::unique_ptr<gestorecanbus> can;
  ChannelTable tabella;
  std::unique_ptr<CanMerge> merge;
  std::vector<Consegna> consegne;
  std::vector<std::string> log;
  std::vector<std::string> avvisi;
  int opzioniAzzerate = 0;
  std::vector<std::pair<int, std::function<void()>>> riavvii;
  std::vector<std::pair<int, std::function<void()>>> verifiche;
};

TEST_F(CanMergeTest, PacketsReachTheLoggerSixBehindAndTheQueueEmptiesAtTheEnd) {
  canaleCan(8);
  crea();
  // Not recording: the groups are freed, nothing is handed over.
  frame(10);
  pacchetto();
  EXPECT_TRUE(consegne.empty());
  EXPECT_EQ(tabella.can[0], 10);

  registrando = true;
  merge->svuotaCoda();
  const int primo = numero + 1;
  for (int i = 0; i < 7; ++i) {
    frame(20 + i);
    pacchetto();
  }
  ASSERT_EQ(consegne.size(), 7u);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(consegne[std::size_t(i)].conPacchetto) << "the first five bring CAN groups only";
    EXPECT_TRUE(consegne[std::size_t(i)].gruppi);
  }
  EXPECT_EQ(consegne[5].tempo, primo) << "the sixth brings the first packet";
  EXPECT_EQ(consegne[6].tempo, primo + 1);
  EXPECT_EQ(merge->pacchettiInCoda(), 5u);

  // The end of a recording: the five packets still queued, in order.
  consegne.clear();
  merge->scaricaCoda();
  ASSERT_EQ(consegne.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(consegne[std::size_t(i)].tempo, primo + 2 + i);
    EXPECT_FALSE(consegne[std::size_t(i)].gruppi);
  }
  EXPECT_EQ(merge->pacchettiInCoda(), 0u);
}

TEST_F(CanMergeTest, SilentCanZeroesEngineSpeedAndSpeedOnlyWhenTheyComeFromCan) {
  struct Caso {
    const char* what;
    int tipoGiri;  // CAN settings channel 1
    std::int32_t atteso;
  } casi[] = {
      {"engine speed from CAN falls to 0 after 7 s", 2, 0},
      {"engine speed from the board follows word 14", 1, 777},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.what);
    canaleCan(1);
    canSettings.setTipoCanale(1, c.tipoGiri);
    canaleCan(8);
    crea();
    registrando = true;
    log.clear();
    frameLetto(4500);
    pacchetto(777);
    const std::int32_t primo = tabella.grezzi[ChannelTable::kGiri];
    EXPECT_EQ(primo, c.tipoGiri == 2 ? 4500 : 777);
    // 7 s without a value: CAN values keep theirs.
    for (int i = 0; i < 69; ++i) pacchetto(777);
    EXPECT_EQ(tabella.grezzi[ChannelTable::kGiri], primo);
    EXPECT_TRUE(merge->canVisto());
    pacchetto(777);
    pacchetto(777);
    EXPECT_FALSE(merge->canVisto());
    EXPECT_EQ(tabella.grezzi[ChannelTable::kGiri], c.atteso);
    EXPECT_EQ(tabella.can[0], 4500) << "other CAN channels keep their last value";
    for (int i = 0; i < 30; ++i) pacchetto(777);
    int note = 0;
    for (const std::string& riga : log) note += riga.rfind("Cockpit:  can non attivo ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(note, 1) << "once per silence";
    // CAN back: seen again.
    frameLetto(4600);
    pacchetto(777);
    EXPECT_TRUE(merge->canVisto());
  }
}

// The GPS sets the system clock: the 7 s CAN watchdog runs on the monotonic
// clock whichever way it jumps.
TEST_F(CanMergeTest, ASetOfTheSystemClockNeitherHoldsNorHastensTheCanWatchdog) {
  const struct {
    const char* what;
    std::int64_t salto;
  } casi[] = {{"set back an hour", -3600000}, {"set forward an hour", 3600000}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    canaleCan(1);
    canSettings.setTipoCanale(1, 2);
    canaleCan(8);
    orologioSpostato = 0;
    crea();
    frameLetto(4500);
    pacchetto(777);
    orologioSpostato = c.salto;
    for (int i = 0; i < 69; ++i) pacchetto(777);
    EXPECT_TRUE(merge->canVisto()) << "6.9 s without a value";
    EXPECT_EQ(tabella.grezzi[ChannelTable::kGiri], 4500);
    pacchetto(777);
    pacchetto(777);
    EXPECT_FALSE(merge->canVisto()) << "7.1 s without a value";
    EXPECT_EQ(tabella.grezzi[ChannelTable::kGiri], 0);
  }
}

TEST_F(CanMergeTest, GearFromTheUsersCanDecodingTakesItsGainOffsetAndBias) {
  canaleCan(7, 1);
  canSettings.setMinimo(7, 1);
  canSettings.setMassimo(7, 0);
  crea();
  frame(3);  // an 8-bit offset-binary byte 3: the decoder gives 131
  pacchetto();
  EXPECT_EQ(can->getValoreCanale(7), -1) << "the period's values are closed";
  EXPECT_EQ(tabella.grezzi[ChannelTable::kMarcia], 3);
  pacchetto();
  EXPECT_EQ(tabella.grezzi[ChannelTable::kMarcia], 3) << "no new value: it stays";
  canSettings.setTipoCanale(7, 1);
  pacchetto();
  EXPECT_EQ(tabella.grezzi[ChannelTable::kMarcia], 2) << "own input: word 13 of sample 9";
}

TEST_F(CanMergeTest, BoardWordsFillTheirChannels) {
  crea();
  SensorDataPacket p;
  for (int s = 0; s < 10; ++s)
    for (int w = 0; w < SensorSample::NUMERO_PAROLE; ++w)
      p.campioni[s].parole[w] = std::uint32_t(100 * s + w);
  for (int c = 1; c <= 7; ++c) canSettings.setTipoCanale(c, 1);
  merge->unisciCanali(p);
  const struct {
    int grezzo;
    std::uint32_t parola;
  } casi[] = {{0, 900},  {7, 907},  {8, 14},   {9, 16},   {10, 15},  {11, 18},
              {12, 20},  {13, 19},  {14, 17},  {15, 13},  {16, 113}, {17, 313},
              {18, 413}, {19, 913}, {20, 908}, {23, 911}, {24, 900}, {31, 907}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.grezzo);
    EXPECT_EQ(tabella.grezzi[std::size_t(c.grezzo)], std::int32_t(c.parola));
  }
  EXPECT_EQ(tabella.rssi(true), 613);
  EXPECT_EQ(tabella.rssi(false), 713);
}

TEST_F(CanMergeTest, TheCanCheckRestartsADeadBusOnceThenWarnsWithTheRestartsCode) {
  canaleCan(8);
  crea();
  // A working bus: confirmed, no restart, no notice.
  frame(1);
  can->leggiCan();
  merge->verificaCanBus();
  EXPECT_TRUE(merge->isControlloConfermato());
  EXPECT_TRUE(riavvii.empty());

  // After a stand-by, on a dead bus: one restart, then 2 s after it the notice with its code.
  merge->ripresa();
  can->resetCanFunzionante();
  merge->verificaCanBus();
  EXPECT_FALSE(merge->isControlloConfermato());
  ASSERT_EQ(riavvii.size(), 1u);
  merge->verificaRiavvioCanBus(2);
  ASSERT_EQ(verifiche.size(), 1u);
  EXPECT_EQ(verifiche[0].first, CanMerge::kAttesaVerificaMs);
  verifiche[0].second();
  EXPECT_TRUE(merge->isControlloConfermato());
  EXPECT_EQ(opzioniAzzerate, 1);
  ASSERT_EQ(avvisi.size(), 1u);
  EXPECT_NE(avvisi[0].find("Il Can Bus non è inizializzato correttamente"), std::string::npos);
  EXPECT_NE(avvisi[0].find("CODE:2</P>"), std::string::npos);
  // The notice shows once.
  merge->verificaCanBus();
  EXPECT_EQ(avvisi.size(), 1u);

  // In stand-by the check does nothing.
  merge->ripresa();
  standby = true;
  merge->verificaCanBus();
  EXPECT_FALSE(merge->isControlloConfermato());
}

TEST_F(CanMergeTest, ASilentCanZeroIsRestartedOnceASecondWithItsNotes) {
  canaleCan(8);
  crea();
  frame(1);
  can->leggiCan();
  merge->verificaCanBus();  // confirmed: restarts may run from now on
  can->chiudiElencoPacchetto();
  registrando = true;
  adesso += 6000;  // past the manager's 5 s spacing of restarts
  for (int i = 0; i < 25; ++i) pacchetto();
  std::vector<std::string> note;
  for (const std::string& r : log)
    if (r.find("riavvio can") != std::string::npos) note.push_back(r.substr(0, r.rfind(' ')));
  ASSERT_GE(note.size(), 2u);
  EXPECT_EQ(note[0], "Cockpit: Inizio riavvio can");
  EXPECT_EQ(note[1], "Cockpit: riavvio can");
  EXPECT_EQ(riavvii.size(), 1u) << "the manager restarts at most once in 5 s";

  // Frames again: the restart is over.
  for (auto& r : riavvii) r.second();
  frame(2);
  for (int i = 0; i < 11; ++i) pacchetto();
  EXPECT_EQ(log.back().substr(0, log.back().rfind(' ')), "Cockpit: fine riavvio can");
}

}  // namespace
