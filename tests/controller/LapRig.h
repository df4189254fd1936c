#pragma once

#include <QString>
#include <QTime>
#include <memory>
#include <string>
#include <vector>

#include "controller/LapTiming.h"
#include "controller/PredictiveLap.h"
#include "controller/TransponderTiming.h"
#include "gps/StopWatch.h"
#include "gps/TrackManager.h"
#include "tests/controller/SerialeDiProva.h"
#include "tests/support/GlobalVehicleTest.h"
#include "tests/support/LinePasses.h"

// Lap timing with the parts that hang on it as the controller wires them:
// the predictive lap on its two hooks and the transponder timing, on a
// circuit of the library, an injected clock and serial line 2 on a pipe.
// What reaches the session file and the sentences are recorded.
class LapRig : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    seriale.apri();
  }
  void TearDown() override {
    transponder.reset();
    predittivo.reset();
    giri.reset();
    GlobalVehicleTest::TearDown();
  }

  // A new library holding the circuit, lap timing on it, nothing recorded yet.
  void crea(const Track& circuito) {
    transponder.reset();
    predittivo.reset();
    giri.reset();
    libreria = std::make_unique<TrackManager>();
    split.clear();
    giriEmessi.clear();
    log.clear();
    etichetta = 0;
    libreria->addTrack(circuito);
    puntatore = libreria.get();
    LapTiming::Azioni a;
    a.adessoMs = [this] { return adesso; };
    a.trascorsoMs = [this] { return adesso; };
    a.nuovoSplit = [this](int n, unsigned t) { split.push_back({n, t}); };
    a.nuovoTragardo = [this](unsigned t, double) { giriEmessi.push_back(t); };
    a.etichettaSettore = [this](int s) { etichetta = s; };
    a.finishGps = [this](const LapTimer::Event& e) {
      predittivo->preparaPredictive(e.outcome != LapTimer::Outcome::SessionStarted, e.interval);
    };
    a.fixTemporizzato = [this] { predittivo->calcolaPuntoPredictive(); };
    giri = std::make_unique<LapTiming>(&puntatore, seriale.linea, cronometro, std::move(a));
    giri->caricaCircuito(libreria->getTrack(circuito));

    PredictiveLap::Azioni p;
    p.trascorsoMs = [this] { return adesso; };
    p.circuito = [this] { return giri->circuito(); };
    p.dataUltimoFix = [this] { return dataFix; };
    predittivo = std::make_unique<PredictiveLap>(giri->timer(), std::move(p));
    predittivo->creaCheckpointPredictive();

    TransponderTiming::Azioni x2;
    x2.avvioInCorso = [this] { return avvio; };
    x2.logString = [this](const QString& s) { log.push_back(s.toStdString()); };
    transponder = std::make_unique<TransponderTiming>(*giri, std::move(x2));
  }

  // One valid fix at x at ms, handed to lap timing as the GPS handling does.
  void fix(std::int64_t ms, std::int32_t x) {
    ASSERT_TRUE(giri->timer().addFix(linePasses::fixAt(ms, x)));
    giri->logicaGiroGps(true);
  }

  struct Split {
    int n;
    unsigned tempo;
  };

  std::int64_t adesso = 1000000000;
  Date dataFix{7, 3, 2024};
  bool avvio = false;
  SerialeDiProva seriale;
  StopWatch cronometro{[] { return std::int64_t{36000000}; }};
  std::unique_ptr<TrackManager> libreria;
  TrackManager* puntatore = nullptr;
  std::unique_ptr<LapTiming> giri;
  std::unique_ptr<PredictiveLap> predittivo;
  std::unique_ptr<TransponderTiming> transponder;
  std::vector<Split> split;
  std::vector<unsigned> giriEmessi;
  int etichetta = 0;
  std::vector<std::string> log;
};
